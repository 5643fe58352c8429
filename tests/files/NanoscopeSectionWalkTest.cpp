#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "files/NanoscopeParser.h"
#include "files/ParserRegistration.h"
#include "foundation/ZoltStream.h"

namespace
{
// The builder calls of a walk: kind, section and the scan section handed over.
std::vector<std::string> g_calls;

// Keeps the header's star lines as sections and its "\key: value" lines as their values, and
// answers a small graph for every section it is asked to build.
class CRecordingNanoscope : public CNanoscopeParser
{
public:
    int CountNanoscopeGraphs(CCommonStreamInterface*) override { return 1; }
    void AddHeaderLine(const CString& strLine) override
    {
        if (strLine.Left(2) == "\\*")
            m_sections.push_back({strLine, {}});
        else if (!m_sections.empty())
            m_sections.back().values.push_back(strLine);
    }
    int GetSectionCount() const override { return static_cast<int>(m_sections.size()); }
    CString GetSectionTitle(int i) const override { return m_sections[static_cast<std::size_t>(i)].title; }
    CString GetSectionString(int i, const CString& strKey) const override
    {
        for (const CString& line : m_sections[static_cast<std::size_t>(i)].values)
            if (line.Left(strKey.GetLength() + 2) == strKey + ": ")
                return line.Mid(strKey.GetLength() + 2);
        return CString();
    }
    CImageSTM* ReadNanoscopeImage(CCommonStreamInterface*, const CString&, int i,
                                  const CString& scan) override
    {
        Record("image", i, scan);
        auto* pImage = new CImageSTM();
        pImage->SetSize(1, 1);
        pImage->m_mxData[0][0] = 1.0;
        return pImage;
    }
    CCurve* ReadNanoscopeCurves(CCommonStreamInterface*, const CString&, int i, const CString& scan) override
    {
        Record("curves", i, scan);
        auto* pCurve = new CCurve("V", "nA", 0);
        pCurve->SetSize(1, 2, true);
        pCurve->SetPoint(0, 1, 1.0, 1.0);
        return pCurve;
    }
    CImageSpectroscopyImaging* ReadNanoscopeForceVolume(CCommonStreamInterface*, const CString&, int i,
                                                        const CString& scan, int iPart) override
    {
        Record(iPart == 1 ? "volume 1" : "volume 0", i, scan);
        auto* pVolume = new CImageSpectroscopyImaging();
        pVolume->Reshape(1, 1, 2);
        return pVolume;
    }
    CImageSTM* BuildDataFileImage(CCommonStreamInterface*) override { return nullptr; }
    int CountBinaryImages(CCommonStreamInterface*) override { return 0; }

private:
    static void Record(const char* pszKind, int i, const CString& scan)
    {
        g_calls.push_back(std::string(pszKind) + " " + std::to_string(i) + " " + scan.GetString());
    }

    struct Section_t
    {
        CString title;
        std::vector<CString> values;
    };
    std::vector<Section_t> m_sections;
};

std::unique_ptr<CNanoscopeParser> MakeRecordingNanoscope()
{
    return std::make_unique<CRecordingNanoscope>();
}

class NanoscopeSectionWalkTest : public GraphsReadFixture
{
protected:
    void SetUp() override
    {
        GraphsReadFixture::SetUp();
        CParserRegistration<CNanoscopeParser>::SetMaker(&MakeRecordingNanoscope);
    }
    void TearDown() override
    {
        CParserRegistration<CNanoscopeParser>::SetMaker(nullptr);
        GraphsReadFixture::TearDown();
    }
};
} // namespace

TEST_F(NanoscopeSectionWalkTest, EachSectionGoesToTheBuilderOfItsTitleWithTheScanSectionBeforeIt)
{
    const std::string scanned =
        "\\*File list\r\n\\*Ciao scan list\r\n\\*Ciao image list\r\n\\*Equipment list\r\n"
        "\\*Ciao image list\r\n\\*Ciao force image list\r\n\\*File list end\r\n";
    const std::string volume = "\\*Force file list\r\n\\start context: FVOL\r\n\\*Ciao image list\r\n"
                               "\\*Ciao force image list\r\n\\start context: FVOL:0\r\n\\*File list end\r\n";
    const struct
    {
        const char* label;
        std::string header;
        std::vector<std::string> calls;
    } cases[] = {
        {"images and curves after a scan list",
         scanned,
         {"image 2 \\*Ciao scan list", "image 4 \\*Ciao scan list", "curves 5 \\*Ciao scan list"}},
        {"a force volume: its images are its scan",
         volume,
         {"volume 1 2 \\*Ciao image list", "volume 0 2 \\*Ciao image list"}},
        {"the end-of-text byte ends the header",
         "\\*File list\r\n\\*Ciao image list\r\n\x1A\r\n\\*Image list\r\n",
         {"image 1 "}},
        {"a header without its end line ends with the file",
         "\\*File list\r\n\\*Scanner list\r\n\\*Image list",
         {"image 2 \\*Scanner list"}},
    };
    for (const auto& c : cases)
    {
        g_calls.clear();
        ASSERT_EQ(ReadFile("list.001", c.header), GRAPH_READ_OK) << c.label;
        EXPECT_EQ(g_calls, c.calls) << c.label;
        EXPECT_EQ(m_graphs.GetSize(), static_cast<int>(c.calls.size())) << c.label;
    }
    // Only the first graph wanted: the walk ends after it.
    g_calls.clear();
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("first.001", scanned).c_str())));
    CGraph* pGraph = nullptr;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, -1), GRAPH_READ_OK);
    delete pGraph;
    EXPECT_EQ(g_calls.size(), 1u);
}
