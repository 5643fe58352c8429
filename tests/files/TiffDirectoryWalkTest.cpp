#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "files/ParserRegistration.h"
#include "files/TiffDirectories.h"
#include "files/TiffParser.h"
#include "formats/TiffBytes.h"

using namespace tiff_bytes;
#include "foundation/ZoltStream.h"

namespace
{
// The directories asked for, with the multi-directory flag, and the answer each gets.
std::vector<std::string> g_calls;
std::vector<int> g_results;
int g_iVariantMissing = -1;

class CRecordingTiff : public CTiffParser
{
public:
    int ReadTiffImage(CCommonStreamInterface*, const TiffDirectoryInfo_t* pInfo, int iDirectory,
                      bool bLittleEndian, bool bMultiDirectory, CImageSTM** ppImage,
                      bool* pbVariantMissing) override
    {
        g_calls.push_back(std::to_string(iDirectory) + (bLittleEndian ? " II" : " MM") +
                          (bMultiDirectory ? " multi" : "") + " of " + std::to_string(pInfo->m_iDirectories));
        const auto i = static_cast<std::size_t>(iDirectory);
        const int iResult = i < g_results.size() ? g_results[i] : GRAPH_READ_OK;
        *pbVariantMissing = iDirectory == g_iVariantMissing;
        if (iResult != GRAPH_READ_OK)
            return iResult;
        *ppImage = new CImageSTM();
        (*ppImage)->SetSize(1, 1);
        (*ppImage)->m_mxData[0][0] = 1.0;
        return GRAPH_READ_OK;
    }
};

std::unique_ptr<CTiffParser> MakeRecordingTiff()
{
    return std::make_unique<CRecordingTiff>();
}

class TiffDirectoryWalkTest : public GraphsReadFixture
{
protected:
    void SetUp() override
    {
        GraphsReadFixture::SetUp();
        g_calls.clear();
        g_results.clear();
        g_iVariantMissing = -1;
        CParserRegistration<CTiffParser>::SetMaker(&MakeRecordingTiff);
    }
    void TearDown() override
    {
        CParserRegistration<CTiffParser>::SetMaker(nullptr);
        GraphsReadFixture::TearDown();
    }
    // A file of that many grey directories in the byte order.
    static std::string Directories(bool bLittle, int nDirectories)
    {
        Tiff_t file;
        file.bLittle = bLittle;
        for (int d = 0; d < nDirectories; ++d)
            file.directories.push_back(GreyDirectory(&file, 1, 1, "\x01"));
        return file.Bytes();
    }
};
} // namespace

TEST_F(TiffDirectoryWalkTest, EachRowReadsTheDirectoriesOfItsByteOrderAndPassesOverMissingVariants)
{
    const struct
    {
        const char* label;
        bool bLittle;
        int nDirectories;
        std::vector<int> results;
        int iVariantMissing;
        int iCode;
        std::vector<std::string> calls;
        int nGraphs;
    } cases[] = {
        {"little-endian, three directories",
         true,
         3,
         {},
         -1,
         GRAPH_READ_OK,
         {"0 II of 3", "1 II of 3", "2 II of 3"},
         3},
        {"big-endian, three directories: the first is not an image",
         false,
         3,
         {},
         -1,
         GRAPH_READ_OK,
         {"1 MM multi of 3", "2 MM multi of 3"},
         2},
        {"big-endian, one directory", false, 1, {}, -1, GRAPH_READ_OK, {"0 MM of 1"}, 1},
        {"little-endian: an unreadable directory is passed over",
         true,
         2,
         {GRAPH_READ_UNREADABLE},
         -1,
         GRAPH_READ_PARTIAL,
         {"0 II of 2", "1 II of 2"},
         1},
        {"little-endian: a colour image ends the read with its code",
         true,
         2,
         {GRAPH_READ_FULL_COLOR_TIFF},
         -1,
         GRAPH_READ_FULL_COLOR_TIFF,
         {"0 II of 2"},
         0},
        {"big-endian: a failing directory refuses the file",
         false,
         3,
         {GRAPH_READ_OK, GRAPH_READ_UNREADABLE},
         -1,
         GRAPH_READ_UNREADABLE,
         {"1 MM multi of 3"},
         0},
        {"big-endian: a missing variant is passed over",
         false,
         3,
         {GRAPH_READ_OK, GRAPH_READ_UNREADABLE, GRAPH_READ_OK},
         1,
         GRAPH_READ_PARTIAL,
         {"1 MM multi of 3", "2 MM multi of 3"},
         1},
        {"no directory gives an image",
         true,
         1,
         {GRAPH_READ_UNREADABLE},
         -1,
         GRAPH_READ_UNREADABLE,
         {"0 II of 1"},
         0},
    };
    for (const auto& c : cases)
    {
        g_results = c.results;
        g_iVariantMissing = c.iVariantMissing;
        const std::string file = Directories(c.bLittle, c.nDirectories);
        EXPECT_EQ(Count("scan.tif", file),
                  c.bLittle || c.nDirectories == 1 ? c.nDirectories : c.nDirectories - 1)
            << c.label;
        g_calls.clear();
        EXPECT_EQ(ReadAll("scan.tif", file), c.iCode) << c.label;
        EXPECT_EQ(g_calls, c.calls) << c.label;
        EXPECT_EQ(m_graphs.GetSize(), c.nGraphs) << c.label;
    }
    // Only the first graph wanted: one directory is read.
    g_results.clear();
    g_calls.clear();
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("first.tif", Directories(true, 3)).c_str())));
    CGraph* pGraph = nullptr;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, -1), GRAPH_READ_OK);
    delete pGraph;
    EXPECT_EQ(g_calls.size(), 1u);
}
