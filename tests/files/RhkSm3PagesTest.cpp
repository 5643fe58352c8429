#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/RhkSm3Parser.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// One call of the supplied builders.
struct PageCall_t
{
    bool bLine;
    bool bFloats;
    int iPage;
    LONGLONG llDataStart;
    CString label;
};

class CTestRhkSm3Parser : public CRhkSm3Parser
{
public:
    CGraph* BuildRhkSm3ImagePage(CCommonStreamInterface*, const CRhkPageRecord& record, LONGLONG llDataStart,
                                 bool bFloats, int iPage) override
    {
        m_calls.push_back({false, bFloats, iPage, llDataStart, record.labels[0]});
        if (record.nFirstSize < 0)
            return nullptr;
        auto* pImage = new CImageSTM();
        pImage->SetSize(1, 1);
        pImage->ZeroData();
        return pImage;
    }
    CGraph* BuildRhkSm3LinePage(CCommonStreamInterface*, const CRhkPageRecord& record, LONGLONG llDataStart,
                                bool bFloats, int iPage, CGraphReaderContext*) override
    {
        m_calls.push_back({true, bFloats, iPage, llDataStart, record.labels[0]});
        return new CCurve("V", "nA", 0);
    }

    std::vector<PageCall_t> m_calls;
};

std::string Text(const std::string& text)
{
    return Le16(static_cast<unsigned>(text.size())) + Utf16Le(text);
}

struct Page_t
{
    int iType = 1;
    int iScanKind = 0;
    int nTexts = 10;
    std::int32_t dataSize = 4;
    int firstSize = 1;
    int headerSize = 170;
};

// One page: the fixed header, the texts (the eighth is the first label), the data and, for an
// image page, its trailer of two bytes.
std::string PageBytes(const Page_t& p)
{
    std::string header =
        Le16(static_cast<unsigned>(p.headerSize)) + Utf16Le("STiMage 004.002") + "\0\0\0\0\0\0";
    header.resize(static_cast<std::size_t>(p.headerSize) + 2, '\0');
    header.replace(38, 2, Le16(static_cast<unsigned>(p.nTexts) & 0xFFFF));
    header.replace(44, 4, Le32(static_cast<std::uint32_t>(p.iType)));
    header.replace(52, 4, Le32(static_cast<std::uint32_t>(p.iScanKind)));
    header.replace(64, 4, Le32(static_cast<std::uint32_t>(p.firstSize)));
    header.replace(88, 4, Le32(static_cast<std::uint32_t>(p.dataSize)));
    std::string texts;
    for (int i = 0; i < std::max(p.nTexts, 0); ++i)
        texts += Text(i == 7 ? "Topography" : "t");
    std::string bytes =
        header + texts + std::string(static_cast<std::size_t>(std::max(p.dataSize, 0) % 4096), 'd');
    const bool bLine = p.iType == 7 || p.iType == 8 || p.iType == 9 || p.iType == 10 || p.iType == 16 ||
                       p.iType == 18 || p.iType == 24;
    return bLine ? bytes : bytes + Le16(2) + "tt";
}

class RhkSm3PagesTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        SetRhkSm3Parser(&m_parser);
    }
    void TearDown() override
    {
        SetRhkSm3Parser(nullptr);
        ZoltAppTest::TearDown();
    }
    int ReadAll(const std::string& bytes, int* pGraphs)
    {
        CZoltStream stream;
        if (!stream.Open(CString(m_folder.WriteFile("pages.sm3", bytes).c_str())))
            return -1;
        CGraphArray graphs;
        const int iResult = GetGraphReader()->ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
        *pGraphs = graphs.GetSize();
        for (CGraph* pGraph : graphs)
            delete pGraph;
        return iResult;
    }

    CTemporaryFolder m_folder;
    CTestRhkSm3Parser m_parser;
};
} // namespace

TEST_F(RhkSm3PagesTest, PagesAreBuiltByTypeWithTheFloatFlagOfTheirOwnLineType)
{
    Page_t line;
    line.iType = 9;
    line.iScanKind = 1;
    line.nTexts = 12;
    Page_t image;
    const std::string first = PageBytes(line);
    int nGraphs = 0;
    ASSERT_EQ(ReadAll(first + PageBytes(image) + PageBytes(image), &nGraphs), GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 3);
    ASSERT_EQ(m_parser.m_calls.size(), 3u);
    EXPECT_TRUE(m_parser.m_calls[0].bLine);
    EXPECT_TRUE(m_parser.m_calls[0].bFloats);
    EXPECT_EQ(m_parser.m_calls[0].label, "Topography");
    EXPECT_EQ(m_parser.m_calls[0].llDataStart, static_cast<LONGLONG>(first.size()) - 4);
    EXPECT_FALSE(m_parser.m_calls[1].bLine);
    EXPECT_FALSE(m_parser.m_calls[1].bFloats);
    EXPECT_EQ(m_parser.m_calls[2].iPage, 2);

    // A version-4 file whose second page has the version-3 header size ends after one page.
    m_parser.m_calls.clear();
    Page_t version3 = image;
    version3.headerSize = 158;
    ASSERT_EQ(ReadAll(PageBytes(image) + PageBytes(version3), &nGraphs), GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 1);
    EXPECT_EQ(m_parser.m_calls.size(), 1u);
}

TEST_F(RhkSm3PagesTest, WithoutTheRhkReaderTheImportIsNotAvailable)
{
    SetRhkSm3Parser(nullptr);
    int nGraphs = 0;
    EXPECT_EQ(ReadAll(PageBytes(Page_t()), &nGraphs), GRAPH_READ_IMPORT_DISABLED);
}

TEST_F(RhkSm3PagesTest, DamagedPagesEndTheWalkWithoutAHang)
{
    auto with = [](auto change)
    {
        Page_t page;
        change(page);
        return PageBytes(page);
    };
    struct Case
    {
        const char* label;
        std::string bytes;
        int nGraphs;
        int iResult;
    } cases[] = {
        {"65535 texts", with([](Page_t& p) { p.nTexts = -1; }), 0, GRAPH_READ_UNREADABLE},
        {"a negative data size", with([](Page_t& p) { p.dataSize = -4; }), 0, GRAPH_READ_UNREADABLE},
        {"a data size of 2^31 - 1", with([](Page_t& p) { p.dataSize = 2147483647; }), 0,
         GRAPH_READ_UNREADABLE},
        {"32767 texts", with([](Page_t& p) { p.nTexts = 32767; }).substr(0, 400), 0, GRAPH_READ_UNREADABLE},
        {"a header cut short", PageBytes(Page_t()).substr(0, 100), 0, GRAPH_READ_UNREADABLE},
        {"texts cut short", PageBytes(Page_t()).substr(0, 180), 0, GRAPH_READ_UNREADABLE},
        {"the second page not built", PageBytes(Page_t()) + with([](Page_t& p) { p.firstSize = -1; }), 1,
         GRAPH_READ_PARTIAL},
    };
    for (const Case& c : cases)
    {
        int nGraphs = -1;
        EXPECT_EQ(ReadAll(c.bytes, &nGraphs), c.iResult) << c.label;
        EXPECT_EQ(nGraphs, c.nGraphs) << c.label;
    }
}
