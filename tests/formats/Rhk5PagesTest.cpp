#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/Rhk5Bytes.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;
using namespace rhk5_bytes;

class Rhk5PagesTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes, int* pCount = nullptr) { return ReadAll("scan.sm4", bytes, pCount); }
};

TEST_F(Rhk5PagesTest, ImagePagesArePlacedByTheSignsOfTheirScales)
{
    Rhk5Page_t mirrored;
    mirrored.afValues[1] = -1e-9F;
    Rhk5Page_t inOrder;
    inOrder.afValues[0] = -1e-9F;
    inOrder.iScanDirection = 3;
    inOrder.strings[0] = "Current";
    int nCount = 0;
    ASSERT_EQ(Read(Rhk5File({mirrored, inOrder}), &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pMirrored = Image(0);
    ASSERT_EQ(pMirrored->GetRows(), 2);
    ASSERT_EQ(pMirrored->GetColumns(), 3);
    // X above 0 and Y below: both turned; the values in metres.
    EXPECT_NEAR(pMirrored->m_mxData[1][2], 1e-10, 1e-16);
    EXPECT_NEAR(pMirrored->m_mxData[0][0], 6e-10, 1e-16);
    const CImageSTM* pInOrder = Image(1);
    EXPECT_NEAR(pInOrder->m_mxData[0][0], 1e-10, 1e-16);
    EXPECT_NEAR(pInOrder->m_mxData[1][2], 6e-10, 1e-16);

    EXPECT_NEAR(pMirrored->GetXAmplitude().GetValue("nm"), 3, 1e-5);
    EXPECT_EQ(pMirrored->GetXAmplitude().GetUnit(), "nm");
    EXPECT_NEAR(pMirrored->GetYAmplitude().GetValue("nm"), 2, 1e-5);
    EXPECT_NEAR(pMirrored->GetZAmplitude().GetValue("m"), 5e-10, 1e-15);
    EXPECT_NEAR(pMirrored->GetHeader()->GetMeasure("Control", "Topography Bias").GetValue("V"), 0.5, 1e-6);
    // 1 / (2 x 1 ms x 3 columns).
    EXPECT_NEAR(pMirrored->GetHeader()->GetMeasure("Control", "X-Frequency").GetValue("Hz"), 1000.0 / 6,
                1e-3);
    EXPECT_EQ(pMirrored->GetHeader()->GetString("General Info", "X scanning direction"), "Forward");
    EXPECT_EQ(pInOrder->GetHeader()->GetString("General Info", "Y scanning direction"), "Down");
    // Several pages are titled by page and label.
    EXPECT_GE(pMirrored->GetTitle().Find("Topography: Forward"), 0) << pMirrored->GetTitle().GetString();
    EXPECT_GE(pInOrder->GetTitle().Find("Current: Down"), 0) << pInOrder->GetTitle().GetString();

    ASSERT_EQ(Read(Rhk5File({inOrder})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Image(0)->GetTitle().Find("Current"), -1) << Image(0)->GetTitle().GetString();
    EXPECT_GE(Image(0)->GetTitle().Find("scan"), 0) << Image(0)->GetTitle().GetString();
}

TEST_F(Rhk5PagesTest, LinePagesGiveCurvesOfTheirLineType)
{
    // 4 points of 0.25 V from 0.5 V; 1000 counts of 2 pA from 2 pA.
    Rhk5Page_t iv = Spectra(7, 1, 4);
    iv.afValues[0] = 0.25F;
    iv.afValues[2] = 2e-12F;
    iv.afValues[3] = 0.5F;
    iv.afValues[5] = 2e-12F;
    iv.iZMin = -500;
    iv.iZMax = 500;
    iv.strings = {"I-V", "", "", "", "", "", "", "V", "", "A"};
    ASSERT_EQ(Read(Rhk5File({iv})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CCurve* pCurve = Curve(0);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_TRUE(pCurve->IsCurveIV());
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 4);
    // The points span the extent: 1 V over 3 steps.
    EXPECT_NEAR(pCurve->GetX(0, 0), 0.5, 1e-6);
    EXPECT_NEAR(pCurve->GetX(0, 3), 1.5, 1e-6);
    EXPECT_NEAR(pCurve->GetY(0, 2), 2 * 0.002 + 0.002, 1e-7);
    EXPECT_GE(pCurve->GetTitle().Find("I-V"), 0);

    const struct
    {
        const char* pszCase;
        Rhk5Page_t page;
        bool bIV;
        const char* pszXUnit;
        const char* pszYUnit;
    } kinds[] = {
        {"no X unit",
         []
         {
             Rhk5Page_t p = Spectra(7, 1, 4);
             p.strings[7] = "";
             return p;
         }(),
         true, "V", "nA"},
        {"current-distance", Spectra(8, 1, 4), false, "V", "V"},
        {"other line", Spectra(5, 2, 4), false, "V", "V"},
    };
    for (const auto& c : kinds)
    {
        SCOPED_TRACE(c.pszCase);
        ASSERT_EQ(Read(Rhk5File({c.page})), GRAPH_READ_OK);
        ASSERT_EQ(m_graphs.GetSize(), 1);
        EXPECT_EQ(Curve(0)->IsCurveIV(), c.bIV);
        EXPECT_EQ(Curve(0)->GetXUnit(), c.pszXUnit);
        EXPECT_EQ(Curve(0)->GetYUnit(), c.pszYUnit);
    }
    EXPECT_FALSE(Curve(0)->IsCurveIZ());
    EXPECT_EQ(Curve(0)->GetNumberOfLines(), 2);

    // One point stands at the offset, in the unit of the extent of 500 mV; a flat range keeps the
    // counts.
    Rhk5Page_t single = Spectra(6, 2, 1);
    single.iZMax = 0;
    ASSERT_EQ(Read(Rhk5File({single})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Curve(0)->GetXUnit(), "mV");
    EXPECT_NEAR(Curve(0)->GetX(1, 0), -1000, 1e-3);
    EXPECT_NEAR(Curve(0)->GetY(1, 0), 100, 1e-6);
}

TEST_F(Rhk5PagesTest, AGridPageAlsoGivesTheMeanSpectrumOfEveryPoint)
{
    // 3 columns and 2 rows of grid points, two spectra each.
    Rhk5Page_t grid = Spectra(7, 12, 3);
    grid.iGridColumns = 3;
    grid.iGridRows = 2;
    for (int p = 0; p < 6; ++p)
        for (int s = 0; s < 2; ++s)
            grid.positions.push_back({1e-9F * static_cast<float>(p % 3), 2e-9F * static_cast<float>(p / 3)});
    int nCount = 0;
    ASSERT_EQ(Read(Rhk5File({grid}), &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    ASSERT_NE(Curve(0), nullptr);
    const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[1]);
    ASSERT_NE(pMap, nullptr);
    ASSERT_EQ(pMap->GetNumberOfPointsPerRamp(), 3);
    ASSERT_EQ(pMap->GetNumberOfRows(), 2);
    ASSERT_EQ(pMap->GetNumberOfColumns(), 3);
    // Grid point (row 1, column 2) is the mean of spectra 10 and 11, the first grid row the last.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(pMap->GetDataValue(2, 0, i, true), (1000 + 1100) / 2.0 * 0.001 + i * 0.001, 1e-6) << i;
        EXPECT_NEAR(pMap->GetDataValue(0, 1, i, true), 50 * 0.001 + i * 0.001, 1e-6) << i;
        EXPECT_NEAR(pMap->GetRampValue(i).GetValue("V"), -1 + 0.75 * i, 1e-6) << i;
    }
    EXPECT_NEAR(pMap->GetXAmplitude().GetValue("nm"), 2, 1e-5);
    EXPECT_NEAR(pMap->GetYAmplitude().GetValue("nm"), 2, 1e-5);
    EXPECT_GE(pMap->GetTitle().Find("Spectrum: grid"), 0) << pMap->GetTitle().GetString();

    // Fewer spectra than grid points: the curve only.
    Rhk5Page_t sparse = grid;
    sparse.iGridColumns = 4;
    sparse.iGridRows = 4;
    ASSERT_EQ(Read(Rhk5File({sparse}), &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 1);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_NE(Curve(0), nullptr);

    // A table that ends early keeps the curve.
    Rhk5Page_t cut = grid;
    cut.positions.resize(7);
    EXPECT_EQ(Read(Rhk5File({cut})), GRAPH_READ_PARTIAL);
    EXPECT_EQ(m_graphs.GetSize(), 1);
}

TEST_F(Rhk5PagesTest, StringsBeyondTheUnitsArePassedOverAndMissingUnitsStayArbitrary)
{
    Rhk5Page_t twelve = Spectra(5, 1, 4);
    twelve.strings = {"Spectrum", "1", "2", "3", "4", "5", "6", "V", "", "A", "ten", "eleven"};
    Rhk5Page_t labelOnly = Spectra(5, 1, 4);
    labelOnly.strings = {"Spectrum"};
    Rhk5Page_t image;
    image.strings = {"Topography"};
    // A grid needs both sizes: one of 0 gives the curve alone.
    Rhk5Page_t halfGrid = Spectra(7, 1, 4);
    halfGrid.iGridColumns = 0;
    halfGrid.iGridRows = 4;
    const struct
    {
        const char* pszCase;
        std::vector<Rhk5Page_t> pages;
        const char* pszXUnit;
        const char* pszYUnit;
    } cases[] = {
        {"twelve strings", {twelve, twelve}, "V", "A"},
        {"a label alone", {labelOnly}, "a.u.", "a.u."},
        {"a grid of no columns", {halfGrid}, "V", "V"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        ASSERT_EQ(Read(Rhk5File(c.pages)), GRAPH_READ_OK);
        ASSERT_EQ(m_graphs.GetSize(), static_cast<int>(c.pages.size()));
        const CCurve* pCurve = Curve(static_cast<int>(c.pages.size()) - 1);
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->GetXUnit(), c.pszXUnit);
        EXPECT_EQ(pCurve->GetYUnit(), c.pszYUnit);
        EXPECT_EQ(pCurve->GetNumberOfPoints(0), 4);
    }
    // The second page of twelve strings is found where the first one's strings end.
    ASSERT_EQ(Read(Rhk5File({twelve, image})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_GE(Image(1)->GetTitle().Find("Topography"), 0) << Image(1)->GetTitle().GetString();
    EXPECT_EQ(Image(1)->GetZAmplitude().GetUnit(), "a.u.");

    // A file of no page reads no graph, which the table reports as unreadable.
    EXPECT_EQ(Read(Rhk5File({})), GRAPH_READ_UNREADABLE);
    EXPECT_EQ(m_graphs.GetSize(), 0);
}

TEST_F(Rhk5PagesTest, DamagedFilesAreRefusedWithinTheirSize)
{
    const auto Page = [](auto change)
    {
        Rhk5Page_t page;
        change(page);
        return page;
    };
    std::string strCut = Rhk5File({Rhk5Page_t(), Rhk5Page_t()});
    strCut.resize(strCut.size() - 5);
    // The page index's own offset, the header of page 0 and the grid's position table turned back.
    std::string strBackIndex = Rhk5File({Rhk5Page_t()});
    strBackIndex.replace(90, 4, Le32(60));
    std::string strBackHeader = Rhk5File({Rhk5Page_t()});
    strBackHeader.replace(98 + 36, 4, Le32(98));
    Rhk5Page_t grid = Spectra(7, 2, 3);
    grid.iGridColumns = 2;
    grid.iGridRows = 1;
    grid.positions = {{0, 0}, {1e-9F, 0}};
    std::string strBackPositions = Rhk5File({grid});
    strBackPositions.replace(98 + 80 + 180 + 36 + 4, 4, Le32(0));
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int iResult;
        int nGraphs;
    } cases[] = {
        {"sequential data", Rhk5File({Rhk5Page_t(), Page([](Rhk5Page_t& p) { p.iDataType = 6; })}),
         GRAPH_READ_UNREADABLE, 0},
        {"a page count beyond the index", Rhk5File({Rhk5Page_t()}, 0x7FFFFFFF), GRAPH_READ_UNREADABLE, 0},
        {"a negative page count", Rhk5File({Rhk5Page_t()}, 0xFFFFFFFF), GRAPH_READ_UNREADABLE, 0},
        {"objects beyond the file", Rhk5File({Page([](Rhk5Page_t& p) { p.llObjects = 0x10000000; })}),
         GRAPH_READ_UNREADABLE, 0},
        {"a negative object count", Rhk5File({Page([](Rhk5Page_t& p) { p.llObjects = 0xFFFFFFFF; })}),
         GRAPH_READ_UNREADABLE, 0},
        {"values of 2 bytes", Rhk5File({Page([](Rhk5Page_t& p) { p.llDataSize = 12; })}),
         GRAPH_READ_UNREADABLE, 0},
        {"rows x columns beyond the data", Rhk5File({Page([](Rhk5Page_t& p) { p.iRows = 0x10000; })}),
         GRAPH_READ_UNREADABLE, 0},
        {"no columns", Rhk5File({Page([](Rhk5Page_t& p) { p.iColumns = 0; })}), GRAPH_READ_UNREADABLE, 0},
        {"a curve beyond its data",
         Rhk5File({Page(
             [](Rhk5Page_t& p)
             {
                 p = Spectra(7, 1000, 1000);
                 p.values.resize(4);
             })}),
         GRAPH_READ_UNREADABLE, 0},
        {"cut in the second page", strCut, GRAPH_READ_PARTIAL, 1},
        {"the page index behind its entry", strBackIndex, GRAPH_READ_UNREADABLE, 0},
        {"a page header behind its entry", strBackHeader, GRAPH_READ_UNREADABLE, 0},
        {"a position table behind its entry", strBackPositions, GRAPH_READ_UNREADABLE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), c.iResult);
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE);
        EXPECT_LE(m_graphs.GetSize(), c.nGraphs);
    }
}

class Rhk5OpenTest : public ForeignOpenTest
{
};

TEST_F(Rhk5OpenTest, FileOpenGivesTheImagesCurvesAndMapsOfTheFile)
{
    Rhk5Page_t grid = Spectra(7, 2, 3);
    grid.iGridColumns = 2;
    grid.iGridRows = 1;
    grid.positions = {{0, 0}, {1e-9F, 0}};
    const std::vector<const CGraph*> graphs = Open(WriteData("scan.sm4", Rhk5File({Rhk5Page_t(), grid})));
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
