#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "files/ParserRegistration.h"
#include "files/Rhk5Parser.h"
#include "formats/Rhk5Bytes.h"
#include "foundation/CommonStreamInterface.h"

using namespace rhk5_bytes;

namespace
{
// What the format table asked of the page builders.
struct Sm4Call_t
{
    char cKind = '?';
    // Image pages: the data size; line pages: the first value at the data offset; grids: the
    // length of the description text at the position table.
    LONGLONG llSeen = 0;
    int nPages = 0;
    int iPage = 0;
    int iLineType = 0;
    CString strLabel;
    CString astrUnits[3];
    const CCurve* pCurve = nullptr;
};
std::vector<Sm4Call_t> g_calls;
bool g_bRefuseImages = false;

template <class T> T ValueAt(CCommonStreamInterface* pStream, LONGLONG llAt)
{
    T value{};
    if (pStream->Seek(llAt, 0) == llAt)
        pStream->Read(&value, sizeof(value));
    return value;
}

class CRecordingRhkSm4 : public CRhk5Parser
{
public:
    CImageSTM* BuildRHKSM4ImagePage(CCommonStreamInterface*, const RHKPageHeader& record, LONGLONG llDataSize,
                                    int nPages, int iPage, const CString& strLabel,
                                    CGraphReaderContext*) override
    {
        Record('I', record, llDataSize, nPages, iPage, strLabel);
        if (g_bRefuseImages)
            return nullptr;
        auto* pImage = new CImageSTM();
        pImage->SetSize(1, 1);
        pImage->m_mxData[0][0] = 1.0;
        return pImage;
    }
    CCurve* BuildRHKSM4LinePage(CCommonStreamInterface* pStream, const RHKPageHeader& record, LONGLONG llData,
                                int iLineType, const CString& strLabel, CGraphReaderContext*) override
    {
        Record('L', record, ValueAt<std::int32_t>(pStream, llData), 0, 0, strLabel).iLineType = iLineType;
        auto* pCurve = new CCurve("V", "V", 0);
        pCurve->SetSize(1, 2, true);
        pCurve->SetPoint(0, 0, 0.0, 0.0);
        pCurve->SetPoint(0, 1, 1.0, 1.0);
        m_pLastCurve = pCurve;
        return pCurve;
    }
    CImageSpectroscopyImaging* BuildRHKSM4GridImaging(CCommonStreamInterface* pStream,
                                                      const RHKPageHeader& record, const CCurve* pCurve,
                                                      LONGLONG llPositions, int nPages,
                                                      const CString& strLabel, CGraphReaderContext*) override
    {
        Record('G', record, ValueAt<std::uint16_t>(pStream, llPositions + 16), nPages, 0, strLabel).pCurve =
            pCurve;
        EXPECT_EQ(pCurve, m_pLastCurve) << "the grid is built over its page's curve";
        auto* pMap = new CImageSpectroscopyImaging();
        pMap->Reshape(1, 1, 2);
        return pMap;
    }

private:
    static Sm4Call_t& Record(char cKind, const RHKPageHeader& record, LONGLONG llSeen, int nPages, int iPage,
                             const CString& strLabel)
    {
        Sm4Call_t call;
        call.cKind = cKind;
        call.llSeen = llSeen;
        call.nPages = nPages;
        call.iPage = iPage;
        call.strLabel = strLabel;
        for (int i = 0; i < 3; ++i)
            call.astrUnits[i] = record.astrUnits[i];
        g_calls.push_back(call);
        return g_calls.back();
    }

    const CCurve* m_pLastCurve = nullptr;
};

std::unique_ptr<CRhk5Parser> MakeRecordingRhkSm4()
{
    return std::make_unique<CRecordingRhkSm4>();
}

class RhkSm4PageWalkTest : public GraphsReadFixture
{
protected:
    void SetUp() override
    {
        GraphsReadFixture::SetUp();
        g_calls.clear();
        g_bRefuseImages = false;
        CParserRegistration<CRhk5Parser>::SetMaker(&MakeRecordingRhkSm4);
    }
    void TearDown() override
    {
        CParserRegistration<CRhk5Parser>::SetMaker(nullptr);
        GraphsReadFixture::TearDown();
    }
};
} // namespace

TEST_F(RhkSm4PageWalkTest, EachPageGoesToItsBuilderWithItsLabelUnitsAndData)
{
    // An image page of twelve strings, a grid page of spectra and a line page whose grid has no
    // columns, with only its label and X unit.
    Rhk5Page_t image;
    image.strings = {"Topography", "a", "b", "c", "d", "e", "f", "m", "nm", "A", "extra", "more"};
    Rhk5Page_t grid = Spectra(7, 4, 3);
    grid.values[0] = 4242;
    grid.iGridColumns = 2;
    grid.iGridRows = 2;
    grid.positions = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    grid.strDescription = "points";
    Rhk5Page_t line = Spectra(5, 1, 3);
    line.values[0] = 77;
    line.iGridColumns = 0;
    line.iGridRows = 4;
    line.strings = {"Line", "", "", "", "", "", "", "V"};
    const std::string file = Rhk5File({image, grid, line});
    EXPECT_EQ(Count("pages.sm4", file), 4);
    g_calls.clear();
    ASSERT_EQ(ReadAll("pages.sm4", file), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    ASSERT_EQ(g_calls.size(), 4u);

    EXPECT_EQ(g_calls[0].cKind, 'I');
    EXPECT_EQ(g_calls[0].llSeen, 24) << "the page's data size";
    EXPECT_EQ(g_calls[0].nPages, 3);
    EXPECT_EQ(g_calls[0].iPage, 0);
    EXPECT_EQ(g_calls[0].strLabel, "Topography");
    EXPECT_EQ(g_calls[0].astrUnits[0], "m");
    EXPECT_EQ(g_calls[0].astrUnits[1], "nm");
    EXPECT_EQ(g_calls[0].astrUnits[2], "A");

    EXPECT_EQ(g_calls[1].cKind, 'L');
    EXPECT_EQ(g_calls[1].llSeen, 4242) << "the page's data object points at its values";
    EXPECT_EQ(g_calls[1].iLineType, 7);
    EXPECT_EQ(g_calls[1].strLabel, "Spectrum");
    EXPECT_EQ(g_calls[2].cKind, 'G');
    EXPECT_EQ(g_calls[2].llSeen, 6) << "the fourth object points at the position table";
    EXPECT_EQ(g_calls[2].nPages, 3);
    EXPECT_NE(g_calls[2].pCurve, nullptr);
    EXPECT_TRUE(dynamic_cast<CCurve*>(m_graphs[1]));
    EXPECT_TRUE(dynamic_cast<CImageSpectroscopyImaging*>(m_graphs[2]));

    EXPECT_EQ(g_calls[3].cKind, 'L') << "grid sizes 0 and 4 give no grid";
    EXPECT_EQ(g_calls[3].llSeen, 77);
    EXPECT_EQ(g_calls[3].iLineType, 5);
    EXPECT_EQ(g_calls[3].astrUnits[0], "V");
    EXPECT_EQ(g_calls[3].astrUnits[1], "a.u.") << "units beyond the strings stay arbitrary";
    EXPECT_EQ(g_calls[3].astrUnits[2], "a.u.");
}

TEST_F(RhkSm4PageWalkTest, EmptySequentialAndUnbuiltPagesAndAMissingBuilderRefuseTheFile)
{
    Rhk5Page_t sequential;
    sequential.iDataType = 6;
    const struct
    {
        const char* label;
        std::string file;
        bool bRefuseImages;
        int iCode;
    } cases[] = {
        {"a page count of 0", Rhk5File({Rhk5Page_t()}, 0), false, GRAPH_READ_UNREADABLE},
        {"a page of sequential data", Rhk5File({Rhk5Page_t(), sequential}), false, GRAPH_READ_UNREADABLE},
        {"an image page its builder cannot build", Rhk5File({Rhk5Page_t()}), true, GRAPH_READ_UNREADABLE},
    };
    for (const auto& c : cases)
    {
        g_bRefuseImages = c.bRefuseImages;
        EXPECT_EQ(ReadAll("pages.sm4", c.file), c.iCode) << c.label;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.label;
    }
    CParserRegistration<CRhk5Parser>::SetMaker(nullptr);
    EXPECT_EQ(ReadAll("pages.sm4", Rhk5File({Rhk5Page_t()})), GRAPH_READ_IMPORT_DISABLED);
}
