#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/sis/SisReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
std::string Record(int iType, const std::string& strPayload, int iLength = -1)
{
    return Le16(static_cast<unsigned>(iType)) +
           Le16(static_cast<unsigned>(iLength < 0 ? static_cast<int>(strPayload.size()) : iLength) & 0xFFFF) +
           strPayload;
}

struct SisImage_t
{
    int iColumns = 3;
    int iRows = 2;
    std::vector<int> samples = {1, 2, 3, 4, 5, 32767};
};

struct SisBlock_t
{
    int iCode = 1;
    int iDirection = 1;
    std::vector<SisImage_t> images = {SisImage_t()};
    int iCount = -1;
};

// A SIS file: the signature and its text up to 0x1A, the counts, the parameter records, the extra
// block and the channel blocks of 16-bit images.
struct SisFile_t
{
    std::vector<std::string> records = {
        Record(0, "first text"),  Record(1, "second text"), Record(2, LeDouble(500)),
        Record(3, LeDouble(250)), Record(4, LeDouble(100)), Record(6, Le16(2)),
        Record(24, LeDouble(20)), Record(25, LeDouble(25)), Record(7, std::string(10, 'x')),
    };
    int iParameters = -1;
    // Only the field of an extra block of 1000 bytes or more is written.
    std::int32_t iExtra = 5;
    std::vector<SisBlock_t> blocks = {SisBlock_t(), SisBlock_t()};
    bool bTextEnd = true;

    std::string Bytes() const
    {
        std::string strBytes = "SIS&STB scanning probe file\r\nsample: gold\r\n";
        if (!bTextEnd)
            return strBytes;
        strBytes += std::string("\x1A") + "ab" + Le32(99) + "cdef" +
                    Le16(static_cast<unsigned>(iParameters < 0 ? records.size() : iParameters) & 0xFFFF) +
                    Le16(static_cast<unsigned>(blocks.size()));
        for (const std::string& strRecord : records)
            strBytes += strRecord;
        strBytes += "zz" + Le32(static_cast<std::uint32_t>(iExtra)) +
                    std::string(iExtra > 0 && iExtra < 1000 ? iExtra : 0, 'e');
        for (const SisBlock_t& block : blocks)
        {
            strBytes +=
                std::string(6, 'h') + Le16(static_cast<unsigned>(block.iCode)) + "hh" +
                Le16(static_cast<unsigned>(block.iDirection)) +
                Le16(static_cast<unsigned>(block.iCount < 0 ? block.images.size() : block.iCount) & 0xFFFF) +
                std::string(8, 'h');
            for (const SisImage_t& image : block.images)
            {
                strBytes += std::string(22, 'i') + Le16(static_cast<unsigned>(image.iColumns) & 0xFFFF) +
                            Le16(static_cast<unsigned>(image.iRows) & 0xFFFF) + "ii" + "iiii";
                for (int sample : image.samples)
                    strBytes += Le16(static_cast<unsigned>(sample) & 0xFFFF);
            }
        }
        return strBytes;
    }
};

CString Value(const CImageSTM* pImage, const char* pszSection, const char* pszKey)
{
    return pImage->GetHeader()->GetString(pszSection, pszKey);
}
} // namespace

class SisReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes, int* pCount = nullptr) { return ReadAll("image.sis", bytes, pCount); }
};

TEST_F(SisReaderTest, TwoBlocksOfOneImageGiveTwoImagesWithTheParametersOfTheFile)
{
    SisFile_t file;
    file.blocks[1].iCode = 6;
    file.blocks[1].iDirection = 0;
    int nCount = 0;
    ASSERT_EQ(Read(file.Bytes(), &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pImage = Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // Rows and columns both reversed: the first sample is the last of the last row, 32767 of a
    // range of 100 nm the first of the first.
    EXPECT_NEAR(pImage->m_mxData[1][2], 100.0 / 65535, 1e-12);
    EXPECT_NEAR(pImage->m_mxData[0][0], 49.99923, 1e-5);
    EXPECT_NEAR(pImage->m_mxData[0][2], 4 * 100.0 / 65535, 1e-12);
    EXPECT_EQ(Value(pImage, "Control", "X Amplitude"), "500 nm");
    EXPECT_EQ(Value(pImage, "Control", "Y Amplitude"), "250 nm");
    // Feedback mode 2: 20 nm less 25 %.
    EXPECT_EQ(Value(pImage, "Control", "Set Point"), "15 nm");
    EXPECT_EQ(pImage->GetComments(), "first text\nsecond text");
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
    EXPECT_EQ(Value(pImage, "General Info", "X scanning direction"), "Forward");
    EXPECT_EQ(Image(1)->GetAcquisitionChannel(), "Phase");
    EXPECT_EQ(Value(Image(1), "General Info", "X scanning direction"), "Backward");
}

TEST_F(SisReaderTest, ChannelCodesAndFeedbackModesAsTheyAreNamed)
{
    const struct
    {
        int iCode;
        const char* pszName;
    } codes[] = {{1, "Topography"},  {2, "Field contrast"}, {8, "Amplitude"},  {13, "User"},
                 {14, "Elasticity"}, {0, "Elasticity"},     {-1, "Elasticity"}};
    for (const auto& c : codes)
        EXPECT_EQ(CSisReader::GetSisChannelName(c.iCode), c.pszName) << c.iCode;

    SisFile_t force;
    force.records = {Record(6, Le16(1)), Record(14, LeDouble(3)), Record(0, std::string(150, 't'))};
    ASSERT_EQ(Read(force.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_EQ(Value(Image(0), "Control", "Set Point"), "3 nN");
    // A text field keeps 99 characters and the records after it are read in place.
    EXPECT_EQ(Image(0)->GetComments(), CString(std::string(99, 't').c_str()) + "\n");

    SisFile_t none;
    none.records = {Record(6, Le16(0))};
    ASSERT_EQ(Read(none.Bytes()), GRAPH_READ_OK);
    EXPECT_FALSE(Image(0)->GetHeader()->HasKey("Control", "Set Point"));
}

TEST_F(SisReaderTest, ADamagedFileGivesThreeWithinItsOwnSize)
{
    const auto Damaged = [](auto change)
    {
        SisFile_t file;
        change(file);
        return file.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int iResult;
    } cases[] = {
        {"no text end", Damaged([](SisFile_t& f) { f.bTextEnd = false; }), GRAPH_READ_UNKNOWN_FORMAT},
        {"a negative parameter count", Damaged([](SisFile_t& f) { f.iParameters = 0x8000; }),
         GRAPH_READ_UNREADABLE},
        {"parameters beyond the file", Damaged([](SisFile_t& f) { f.iParameters = 30000; }),
         GRAPH_READ_UNREADABLE},
        {"a record beyond the file", Damaged([](SisFile_t& f) { f.records.push_back(Record(7, "", 30000)); }),
         GRAPH_READ_UNREADABLE},
        {"a negative record length",
         Damaged([](SisFile_t& f) { f.records.push_back(Record(7, "", 0xFFF0)); }), GRAPH_READ_UNREADABLE},
        {"a negative extra block", Damaged([](SisFile_t& f) { f.iExtra = -8; }), GRAPH_READ_UNREADABLE},
        {"an extra block of 2^31 - 1", Damaged([](SisFile_t& f) { f.iExtra = 2147483647; }),
         GRAPH_READ_UNREADABLE},
        {"images beyond the file", Damaged([](SisFile_t& f) { f.blocks[0].images[0].iRows = 30000; }),
         GRAPH_READ_UNREADABLE},
        {"negative columns", Damaged([](SisFile_t& f) { f.blocks[0].images[0].iColumns = 0xFFFD; }),
         GRAPH_READ_UNREADABLE},
        {"an image count beyond the file", Damaged([](SisFile_t& f) { f.blocks[0].iCount = 32767; }),
         GRAPH_READ_PARTIAL},
        {"cut in the samples of the second image",
         SisFile_t().Bytes().substr(0, SisFile_t().Bytes().size() - 3), GRAPH_READ_PARTIAL},
        {"cut in a block header", SisFile_t().Bytes().substr(0, 200), GRAPH_READ_UNREADABLE},
        {"garbage after the text", "SIS&STB\x1a" + std::string(40, '\xff'), GRAPH_READ_UNREADABLE},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), c.iResult) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        EXPECT_LE(m_graphs.GetSize(), c.iResult == GRAPH_READ_PARTIAL ? 1 : 0) << c.pszCase;
    }
}

class SisOpenTest : public ForeignOpenTest
{
};

TEST_F(SisOpenTest, FileOpenGivesEveryImageOfTheFile)
{
    const std::vector<const CGraph*> graphs = Open(WriteData("image.sis", SisFile_t().Bytes()));
    ASSERT_EQ(graphs.size(), 2u);
    for (const CGraph* pGraph : graphs)
        EXPECT_TRUE(pGraph->IsImageSTM());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
