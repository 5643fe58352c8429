#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/ProcessLogTest.h"
#include "data/Curve.h"
#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "foundation/ImageHeader.h"
#include "foundation/Units.h"
#include "process/GraphProcessHelpers.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessPolygonRegion.h"
#include "process/GraphProcessRadialAverage.h"
#include "process/ImageProcessRegistry.h"
#include "process/SubtractPlane.h"

namespace
{
class PlaneRegionRadialTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        RegisterImageProcesses();
    }
    void TearDown() override
    {
        UnregisterImageProcesses();
        ProcessLogTest::TearDown();
    }

    template <class Graph_t> static std::unique_ptr<Graph_t> Run(CGraphProcess& process, CGraph* pInput)
    {
        CGraph* pOutput = nullptr;
        EXPECT_EQ(process.Run(pInput, &pOutput, false), 0);
        auto* pTyped = dynamic_cast<Graph_t*>(pOutput);
        EXPECT_TRUE(pTyped);
        if (!pTyped)
            delete pOutput;
        return std::unique_ptr<Graph_t>(pTyped);
    }
};

double LargestMagnitude(const CImageSTM& image)
{
    double largest = 0.0;
    for (int r = 0; r < image.GetRows(); ++r)
        for (int c = 0; c < image.GetColumns(); ++c)
            largest = std::max(largest, std::fabs(image.m_mxData[r][c]));
    return largest;
}

CArray<CPoint> Polygon(std::initializer_list<CPoint> points)
{
    CArray<CPoint> polygon;
    for (const CPoint& point : points)
        polygon.Add(point);
    return polygon;
}
} // namespace

TEST_F(PlaneRegionRadialTest, ThePlaneOfAPlanarImageLeavesZerosAndAtLeastUnitGain)
{
    auto pImage = MakeTestImageOf(256, 256, [](int r, int c) { return 3.0 + 0.25 * c - 0.5 * r; });
    pImage->SetZGain(0.0);
    CGraphProcessPlane process;
    auto pFlat = Run<CImageSTM>(process, pImage.get());
    ASSERT_TRUE(pFlat);
    EXPECT_LT(LargestMagnitude(*pFlat), 1e-4);
    EXPECT_EQ(pFlat->GetZGain(), 1.0);
    EXPECT_NEAR(pFlat->GetPlaneOffset(), 3.0, 1e-9);
    // The input is never changed.
    EXPECT_EQ(pImage->m_mxData[10][20], 3.0 + 5.0 - 5.0);
    EXPECT_EQ(pImage->GetZGain(), 0.0);

    // A gain above the floor stays.
    pImage->SetZGain(2.5);
    auto pAgain = Run<CImageSTM>(process, pImage.get());
    ASSERT_TRUE(pAgain);
    EXPECT_EQ(pAgain->GetZGain(), 2.5);
}

TEST_F(PlaneRegionRadialTest, ThePlaneFitRoutineFitsItsRectanglesAndReportsTheCoefficients)
{
    // Plane z = 1 + 2c + 3r on the left half, spoiled by a step on the right half.
    auto pImage = MakeTestImageOf(
        20, 20, [](int r, int c) { return 1.0 + 2.0 * c + 3.0 * r + (c >= 10 ? 50.0 : 0.0); });
    double centre = 0.0;
    double columnSlope = 0.0;
    double rowSlope = 0.0;
    int firstColumn = 0;
    int endColumn = 10;
    int firstRow = 0;
    int endRow = 20;
    ImageProcessArguments_t arguments;
    arguments.firstColumn = 1;
    arguments.lastColumn = 20;
    arguments.firstRow = 1;
    arguments.lastRow = 20;
    arguments.pFirstColumns = &firstColumn;
    arguments.pLastColumns = &endColumn;
    arguments.pFirstRows = &firstRow;
    arguments.pLastRows = &endRow;
    arguments.pCoefficients[0] = &centre;
    arguments.pCoefficients[1] = &columnSlope;
    arguments.pCoefficients[2] = &rowSlope;
    std::unique_ptr<CGraph> pOutput(RunImageProcess(IMAGE_PROCESS_PLANE_FIT, pImage.get(), arguments, false));
    auto* pFlat = dynamic_cast<CImageSTM*>(pOutput.get());
    ASSERT_TRUE(pFlat);
    EXPECT_NEAR(columnSlope, 2.0, 1e-9);
    EXPECT_NEAR(rowSlope, 3.0, 1e-9);
    // At the centre of the whole processed area (9.5, 9.5).
    EXPECT_NEAR(centre, 1.0 + 19.0 + 28.5, 1e-9);
    EXPECT_NEAR(pFlat->m_mxData[7][3], 0.0, 1e-4);
    EXPECT_NEAR(pFlat->m_mxData[7][13], 50.0, 1e-4);

    // Through the image's own helpers: the whole image, and a window whose outside is kept.
    std::unique_ptr<CImageSTM> pWhole(pImage->PlaneFlatten(nullptr, &columnSlope, nullptr));
    ASSERT_TRUE(pWhole);
    EXPECT_GT(columnSlope, 2.0);
    int firstColumns[1] = {0};
    int endColumns[1] = {10};
    int firstRows[1] = {0};
    int endRows[1] = {20};
    std::unique_ptr<CImageSTM> pWindow(
        pImage->FitPlaneInRectangles(1, 10, 1, 20, firstColumns, endColumns, firstRows, endRows, 1));
    ASSERT_TRUE(pWindow);
    EXPECT_NEAR(pWindow->m_mxData[4][8], 0.0, 1e-4);
    EXPECT_EQ(pWindow->m_mxData[4][12], pImage->m_mxData[4][12]);
}

TEST_F(PlaneRegionRadialTest, SamplesWithoutAPlaneTakeTheirMeanAway)
{
    auto pImage = MakeTestImageOf(6, 6, [](int r, int c) { return 10.0 * r + c; });
    // One row of samples: its mean (row 2: 20 + 2.5) goes, no slope is guessed.
    const int firstColumns[] = {0, 3};
    const int endColumns[] = {6, 4};
    const int firstRows[] = {2, 0};
    const int endRows[] = {3, 6};
    struct Case_t
    {
        const char* pszName;
        int index;
        double mean;
    };
    for (const Case_t& test : {Case_t{"one row", 0, 22.5}, Case_t{"one column", 1, 28.0}})
    {
        SCOPED_TRACE(test.pszName);
        PlaneSamples_t samples;
        samples.pFirstColumns = &firstColumns[test.index];
        samples.pEndColumns = &endColumns[test.index];
        samples.pFirstRows = &firstRows[test.index];
        samples.pEndRows = &endRows[test.index];
        samples.nRectangles = 1;
        double columnSlope = -1.0;
        std::unique_ptr<CImageSTM> pFlat(
            SubtractPlane(pImage.get(), 1, 6, 1, 6, samples, nullptr, &columnSlope, nullptr));
        ASSERT_TRUE(pFlat);
        EXPECT_EQ(columnSlope, 0.0);
        EXPECT_NEAR(pFlat->m_mxData[5][5], 55.0 - test.mean, 1e-5);
    }
    // No samples at all: nothing to take away.
    PlaneSamples_t none;
    std::unique_ptr<CImageSTM> pSame(
        SubtractPlane(pImage.get(), 1, 6, 1, 6, none, nullptr, nullptr, nullptr));
    ASSERT_TRUE(pSame);
    EXPECT_EQ(pSame->m_mxData[3][4], 34.0);
}

TEST_F(PlaneRegionRadialTest, APolygonKeepsItsInsideAndFillsTheRestBelowIt)
{
    auto pImage = MakeTestImageOf(8, 8, [](int r, int c) { return 100.0 + 8 * r + c; });
    pImage->SetTitle("Topography");
    struct Case_t
    {
        const char* pszName;
        CArray<CPoint> polygon;
        // A pixel expected inside (column, row) and one outside, or -1.
        int insideColumn, insideRow, outsideColumn, outsideRow;
        double smallest, largest;
    };
    const Case_t cases[] = {
        // Vertices beyond the image on every side hold every pixel.
        {"all", Polygon({CPoint(-1, -1), CPoint(9, -1), CPoint(9, 9), CPoint(-1, 9)}), 0, 0, -1, -1, 100.0,
         163.0},
        // x counts from the last column: x 0 .. 3 are columns 7 .. 4, and the region leaves out its
        // right and bottom edges, so column 7 and row 3 stay outside.
        {"right corner", Polygon({CPoint(0, 0), CPoint(3, 0), CPoint(3, 3), CPoint(0, 3)}), 4, 0, 7, 0,
         100.0 + 4, 100.0 + 16 + 6},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CGraphProcessPolygonRegion process(test.polygon);
        auto pOutput = Run<CImageSTM>(process, pImage.get());
        ASSERT_TRUE(pOutput);
        const double fill = test.smallest - (test.largest - test.smallest) * 0.01;
        EXPECT_DOUBLE_EQ(pOutput->GetMinimum(), fill);
        EXPECT_DOUBLE_EQ(pOutput->GetMaximum(), test.largest);
        EXPECT_NEAR(pOutput->GetZAmplitude().GetValue("nm"), test.largest - fill, 1e-9);
        EXPECT_EQ(pOutput->m_mxData[test.insideRow][test.insideColumn],
                  pImage->m_mxData[test.insideRow][test.insideColumn]);
        if (test.outsideColumn >= 0)
        {
            EXPECT_DOUBLE_EQ(pOutput->m_mxData[test.outsideRow][test.outsideColumn], fill);
        }
        EXPECT_EQ(pOutput->GetHeader()->GetString("General Info", "Image processes"), "polygon region");
    }

    // A polygon holding no pixel gives the input's minimum everywhere.
    CArray<CPoint> outside = Polygon({CPoint(20, 20), CPoint(30, 20), CPoint(30, 30)});
    std::unique_ptr<CImageSTM> pEmpty(pImage->PolygonRegion(outside));
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(pEmpty->m_mxData[3][3], 100.0);
    EXPECT_EQ(pEmpty->GetMaximum(), 100.0);
    EXPECT_EQ(pEmpty->GetMinimum(), 100.0);
}

TEST_F(PlaneRegionRadialTest, TheRadialAverageRunsFromTheCentreOutwards)
{
    // A cone around the centre pixel (128, 128): each circle averages to about its radius.
    auto pImage = MakeTestImageOf(256, 256, [](int r, int c) { return std::hypot(r - 128.0, c - 128.0); });
    pImage->SetXAmplitude(CMeasure(256.0, "nm"));
    pImage->SetTitle("cone.stp");
    pImage->SetRelativeZValue(false);
    std::unique_ptr<CGraph> pGraph(pImage->RadialAverage(false));
    auto* pCurve = dynamic_cast<CCurve*>(pGraph.get());
    ASSERT_TRUE(pCurve);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 182);
    EXPECT_EQ(pCurve->GetY(0, 0), 0.0);
    EXPECT_EQ(pCurve->GetX(0, 0), 0.0);
    EXPECT_NEAR(pCurve->GetY(0, 50), 50.0, 0.5);
    // x = amplitude x (r / C0) x 0.5: 256 nm, C0 128.
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 64), 64.0);
    EXPECT_EQ(pCurve->GetXUnit(), "nm");
    EXPECT_EQ(pCurve->GetTitle(), "Radial average from cone");
    // The last radii miss the image on most of their circle, never all of it here: values stay finite.
    EXPECT_TRUE(std::isfinite(pCurve->GetY(0, 181)));

    // Relative heights are shifted by the input minimum.
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            pImage->m_mxData[r][c] += 7.0;
    pImage->UpdateLimits();
    pImage->SetRelativeZValue(true);
    std::unique_ptr<CGraph> pRelative(pImage->RadialAverage(false));
    auto* pShifted = dynamic_cast<CCurve*>(pRelative.get());
    ASSERT_TRUE(pShifted);
    EXPECT_NEAR(pShifted->GetY(0, 0), 0.0, 1e-12);
    EXPECT_NEAR(pShifted->GetY(0, 50), pCurve->GetY(0, 50), 1e-9);
}

TEST_F(PlaneRegionRadialTest, AOnePixelImageHasARadialAverageOfItsOnePoint)
{
    auto pImage = MakeTestImage(1, 1, {4.0});
    pImage->SetRelativeZValue(false);
    std::unique_ptr<CGraph> pGraph(pImage->RadialAverage(false));
    auto* pCurve = dynamic_cast<CCurve*>(pGraph.get());
    ASSERT_TRUE(pCurve);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 1);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 0),
                     4.0 * ConvertUnitFactor(pImage->GetZUnit().GetString(), pCurve->GetYUnit().GetString()));
}

TEST_F(PlaneRegionRadialTest, TheProcessesTakeOnlyImages)
{
    CCurve curve("nm", "nm", 0);
    CGraphProcessPlane plane;
    CGraphProcessRadialAverage radial;
    CGraphProcessPolygonRegion region(Polygon({CPoint(0, 0), CPoint(1, 0), CPoint(1, 1)}));
    for (CGraphProcess* pProcess : std::initializer_list<CGraphProcess*>{&plane, &radial, &region})
    {
        SCOPED_TRACE(pProcess->GetName().GetString());
        CGraph* pOutput = nullptr;
        EXPECT_EQ(pProcess->Run(&curve, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
        EXPECT_EQ(pOutput, nullptr);
        std::unique_ptr<CGraphProcess> pClone(Clone(pProcess));
        ASSERT_TRUE(pClone);
        EXPECT_STREQ(pClone->GetRuntimeClassName(), pProcess->GetRuntimeClassName());
    }
}
