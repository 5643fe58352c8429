#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "common/MessageBoxRecorder.h"
#include "common/ProcessLogTest.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/CurveProcesses.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Wnd.h"

namespace
{
using Line = std::vector<double>;
constexpr const char* GENERAL = "General Info";

std::unique_ptr<CCurve> Make(const std::vector<Line>& xs, const std::vector<Line>& ys,
                             const char* xUnit = "nm", const char* yUnit = "nA")
{
    auto pCurve = std::make_unique<CCurve>(xUnit, yUnit, 0);
    size_t points = 0;
    for (const Line& x : xs)
        points = std::max(points, x.size());
    pCurve->SetSize(static_cast<int>(xs.size()), static_cast<int>(points), true);
    for (int i = 0; i < static_cast<int>(xs.size()); ++i)
    {
        const int count = static_cast<int>(xs[i].size());
        // A shorter line repeats its last point up to the width.
        for (int j = 0; j < static_cast<int>(points); ++j)
            pCurve->SetPoint(i, j, xs[i][std::min(j, count - 1)], ys[i][std::min(j, count - 1)]);
        pCurve->SetNumberOfPoints(i, count);
    }
    pCurve->UpdateLimits(false);
    return pCurve;
}

Line XOf(const CCurve& curve, int line)
{
    Line x;
    for (int j = 0; j < curve.GetNumberOfPoints(-1); ++j)
        x.push_back(curve.GetX(line, j));
    return x;
}

Line YOf(const CCurve& curve, int line)
{
    Line y;
    for (int j = 0; j < curve.GetNumberOfPoints(-1); ++j)
        y.push_back(curve.GetY(line, j));
    return y;
}

void ExpectLine(const Line& actual, const Line& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
}

// The application's document opening: keeps every graph it is given, or refuses.
class FakeOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CWnd* OpenGraphInNewDocument(CGraph* pGraph, bool bModified) override
    {
        if (m_bRefuse)
            return nullptr;
        m_graphs.emplace_back(pGraph);
        m_modified.push_back(bModified);
        return &m_view;
    }

    bool m_bRefuse = false;
    std::vector<std::unique_ptr<CGraph>> m_graphs;
    std::vector<bool> m_modified;
    CWnd m_view;
};

class CurveDerivedTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        SetGraphDocumentOpener(&m_opener);
        RecordMessageBoxes(&m_messages);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetGraphDocumentOpener(nullptr);
        ProcessLogTest::TearDown();
    }
    CCurve* Opened(size_t index) const { return static_cast<CCurve*>(m_opener.m_graphs.at(index).get()); }

    FakeOpener m_opener;
    std::vector<CString> m_messages;
};
} // namespace

TEST_F(CurveDerivedTest, ZoomByXKeepsTheRangeOfEveryLineInANewDocument)
{
    auto pCurve = Make({{0, 1, 2, 3, 4}, {0, 1, 2, 3}}, {{0, 10, 20, 30, 40}, {5, 6, 7, 8}});
    pCurve->SetTitle("Spectrum");
    // Increasing X: from the point before the first X above 1 to the first X above 3.
    ASSERT_TRUE(pCurve->Zoom(1.0, 3.0, 0));
    ASSERT_EQ(m_opener.m_graphs.size(), 1u);
    EXPECT_TRUE(m_opener.m_modified[0]);
    EXPECT_EQ(pCurve->GetZoomView(), &m_opener.m_view);
    const CCurve* pZoom = Opened(0);
    EXPECT_EQ(pZoom->GetNumberOfPoints(-1), 4);
    ExpectLine(XOf(*pZoom, 0), {1, 2, 3, 4});
    // Line 1 ends at 3: its range is 1 .. 3, padded with its last point.
    EXPECT_EQ(pZoom->GetNumberOfPoints(1), 3);
    ExpectLine(XOf(*pZoom, 1), {1, 2, 3, 3});
    ExpectLine(YOf(*pZoom, 1), {6, 7, 8, 8});
    EXPECT_EQ(pZoom->GetTitle(), "Spectrum :Zoom");
    EXPECT_EQ(pZoom->GetHeader()->GetString(GENERAL, "Curve processes"), "Zoom");
    EXPECT_EQ(pCurve->GetNumberOfPoints(-1), 5) << "the source stays";
    EXPECT_EQ(pCurve->GetTitle(), "Spectrum");
}

TEST_F(CurveDerivedTest, ZoomOfOneXOrOfAFallingCurve)
{
    auto pCurve = Make({{0, 1, 2, 3, 4}}, {{0, 1, 2, 3, 4}});
    ASSERT_TRUE(pCurve->Zoom(2.5, 2.5, 0xFFFFFFFF)) << "equal limits still search";
    ExpectLine(XOf(*Opened(0), 0), {2, 3});

    // Falling X: the start searches below x2 and the end below x1.
    auto pFalling = Make({{4, 3, 2, 1, 0}}, {{40, 30, 20, 10, 0}});
    ASSERT_TRUE(pFalling->Zoom(1.0, 3.0, 0));
    ExpectLine(XOf(*Opened(1), 0), {3, 2, 1, 0});

    // Limits that are not numbers take the packed indices: start 1, end 3.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(pCurve->Zoom(nan, nan, 1u | (3u << 16)));
    ExpectLine(XOf(*Opened(2), 0), {1, 2, 3});
}

TEST_F(CurveDerivedTest, ZoomOutsideALineOrWithoutDocumentIsRefused)
{
    auto pCurve = Make({{0, 1, 2, 3, 4}}, {{0, 1, 2, 3, 4}});
    EXPECT_FALSE(pCurve->Zoom(10.0, 20.0, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(pCurve->Zoom(nan, nan, 1u | (9u << 16))) << "an end index beyond the line";
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0], "Zoomed region must have part of all the curves");
    EXPECT_TRUE(m_opener.m_graphs.empty());

    m_opener.m_bRefuse = true;
    EXPECT_FALSE(pCurve->Zoom(1.0, 3.0, 0));
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_messages[2], "Cannot create a new curve");
}

TEST_F(CurveDerivedTest, ResampledAverageOfInterleavedLinesHasOnePointPerDistinctX)
{
    // y = x at 0, 2, 4 and y = 10 at 1, 3, 5: each X of either line is a step; a line counts
    // where the X lies within its range.
    auto pCurve = Make({{0, 2, 4}, {1, 3, 5}}, {{0, 2, 4}, {10, 10, 10}});
    EXPECT_FALSE(pCurve->IsAverageValid());
    ASSERT_TRUE(CCurve::ComputeResampledAverage(pCurve.get(), false, nullptr));
    EXPECT_TRUE(pCurve->IsAverageValid());
    ASSERT_EQ(pCurve->GetNumberOfPoints(-1), 6) << "the curve widens to the steps";
    const Line expectedX = {0, 1, 2, 3, 4, 5};
    const Line expectedY = {0, 5.5, 6, 6.5, 7, 10};
    for (int j = 0; j < 6; ++j)
    {
        EXPECT_NEAR(pCurve->GetAverageX(j), expectedX[j], 1e-12) << j;
        EXPECT_NEAR(pCurve->GetAverageY(j), expectedY[j], 1e-12) << j;
    }
    // The lines keep their points and repeat the last one into the new slots.
    ExpectLine(XOf(*pCurve, 0), {0, 2, 4, 4, 4, 4});
    ExpectLine(YOf(*pCurve, 1), {10, 10, 10, 10, 10, 10});

    // A line whose X lies nearer the next point than the last is not passed over: 10 is a step.
    auto pUneven = Make({{0, 10, 20}, {0, 4, 6, 20}}, {{0, 10, 20}, {0, 8, 12, 40}});
    ASSERT_TRUE(CCurve::ComputeResampledAverage(pUneven.get(), false, nullptr));
    ASSERT_EQ(pUneven->GetNumberOfPoints(-1), 5);
    const Line unevenX = {0, 4, 6, 10, 20};
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_NEAR(pUneven->GetAverageX(j), unevenX[j], 1e-12) << j;
        EXPECT_NEAR(pUneven->GetAverageY(j), 1.5 * unevenX[j], 1e-12) << j;
    }

    // Even steps: the width plus one, from the smallest X to the largest.
    auto pEven = Make({{0, 2, 4}, {0, 1, 4}}, {{0, 2, 4}, {0, 2, 8}});
    ASSERT_TRUE(CCurve::ComputeResampledAverage(pEven.get(), true, nullptr));
    ASSERT_EQ(pEven->GetNumberOfPoints(-1), 4);
    // At 4/3 line 0 gives 4/3 and line 1 2 + (4/3 - 1) x 6 / 3 = 8/3.
    EXPECT_NEAR(pEven->GetAverageX(1), 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(pEven->GetAverageY(1), (4.0 / 3.0 + 8.0 / 3.0) / 2.0, 1e-12);
    EXPECT_NEAR(pEven->GetAverageX(3), 4.0, 1e-12);
    EXPECT_NEAR(pEven->GetAverageY(3), 6.0, 1e-12);

    CCurve empty("nm", "nA", 0);
    EXPECT_TRUE(CCurve::ComputeResampledAverage(&empty, false, nullptr));
    EXPECT_FALSE(empty.IsAverageValid());
}

TEST_F(CurveDerivedTest, AverageOpensTheAverageLineAsANewCurve)
{
    auto pCurve = Make({{0, 2, 4}, {1, 3, 5}}, {{0, 2, 4}, {10, 10, 10}});
    pCurve->SetTitle("Series");
    pCurve->SetNumberOfPoints(1, 2);
    _sCurveProcessArgs_t args;
    args.strName = "Average";
    ASSERT_TRUE(CCurve::ApplyProcess(args, pCurve.get()));
    ASSERT_EQ(m_opener.m_graphs.size(), 1u);
    const CCurve* pAverage = Opened(0);
    EXPECT_EQ(pAverage->GetTitle(), "Average line from Series");
    ASSERT_EQ(pAverage->GetNumberOfLines(), 1);
    EXPECT_TRUE(pAverage->IsLineVisible(0));
    // Line 1 owns 1 and 3 only: 5 is no step, and the average ends at 4.
    ExpectLine(XOf(*pAverage, 0), {0, 1, 2, 3, 4});
    ExpectLine(YOf(*pAverage, 0), {0, 5.5, 6, 6.5, 4});
    EXPECT_EQ(pAverage->GetNumberOfPoints(0), 5);
    EXPECT_EQ(pCurve->GetNumberOfPoints(-1), 3) << "the source keeps its size";
    EXPECT_EQ(pCurve->GetNumberOfPoints(1), 2) << "and its own point counts";

    m_opener.m_bRefuse = true;
    EXPECT_TRUE(pCurve->Average());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The new document couldn't be created.");
}

TEST_F(CurveDerivedTest, ExtractLineCopiesOneLineOrTheStoredAverage)
{
    auto pCurve = Make({{0, 1, 2}, {0, 1, 2}}, {{1, 2, 3}, {5, 6, 7}});
    pCurve->SetTitle("Pair");
    std::unique_ptr<CCurve> pLine(pCurve->ExtractLine(1));
    ASSERT_TRUE(pLine);
    EXPECT_EQ(pLine->GetNumberOfLines(), 1);
    ExpectLine(YOf(*pLine, 0), {5, 6, 7});
    EXPECT_EQ(pLine->GetTitle(), "Pair");
    std::unique_ptr<CCurve> pAverage(pCurve->ExtractLine(-1));
    ASSERT_TRUE(pAverage);
    ExpectLine(YOf(*pAverage, 0), {3, 4, 5});

    // Without a valid average the arrays are taken as they are.
    auto pApart = Make({{0, 1, 2}, {5, 6, 7}}, {{1, 2, 3}, {5, 6, 7}});
    ASSERT_FALSE(pApart->IsAverageValid());
    pApart->SetAverageX(1, 42.0);
    pApart->SetAverageY(1, -1.0);
    std::unique_ptr<CCurve> pStored(pApart->ExtractLine(-1));
    ASSERT_TRUE(pStored);
    EXPECT_EQ(pStored->GetX(0, 1), 42.0);
    EXPECT_EQ(pStored->GetY(0, 1), -1.0);
    EXPECT_EQ(pCurve->ExtractLine(2), nullptr);
}

TEST_F(CurveDerivedTest, MergeConvertsIntoTheUnitsOfTheFirstCurve)
{
    auto pNano = Make({{0, 1, 2}}, {{1, 2, 3}}, "nm", "nA");
    pNano->SetTitle("A");
    pNano->SetXAxisText(CFormattedString("Z[#x]", false));
    auto pMicro = Make({{0.001, 0.002}, {0.003, 0.004}}, {{1, 2}, {3, 4}}, "\xB5m", "pA");
    pMicro->SetTitle("B");
    CArray<CCurve*> curves;
    curves.Add(pNano.get());
    curves.Add(pMicro.get());
    std::unique_ptr<CCurve> pMerged(CCurve::MergeCurves(curves));
    ASSERT_TRUE(pMerged);
    EXPECT_EQ(pMerged->GetTitle(), "Merged Curves");
    EXPECT_EQ(pMerged->GetXUnit(), "nm");
    EXPECT_EQ(pMerged->GetXAxisText(false).GetText(), "Z[#x]");
    ASSERT_EQ(pMerged->GetNumberOfLines(), 3);
    ASSERT_EQ(pMerged->GetNumberOfPoints(-1), 3);
    ExpectLine(XOf(*pMerged, 1), {1, 2, 2}, 1e-9);
    ExpectLine(YOf(*pMerged, 2), {0.003, 0.004, 0.004}, 1e-12);
    EXPECT_EQ(pMerged->GetNumberOfPoints(1), 2);
    EXPECT_EQ(pMerged->GetLineName(0), "Line 0 from A");
    EXPECT_EQ(pMerged->GetLineName(2), "Line 1 from B");

    // Units that do not convert keep their values (a factor of -1 would turn them over).
    auto pSeconds = Make({{5, 6}}, {{1, 2}}, "s", "nA");
    curves.Add(pSeconds.get());
    std::unique_ptr<CCurve> pMixed(CCurve::MergeCurves(curves));
    ASSERT_TRUE(pMixed);
    ExpectLine(XOf(*pMixed, 3), {5, 6, 6});
    EXPECT_EQ(CCurve::MergeCurves(CArray<CCurve*>()), nullptr);
}

TEST_F(CurveDerivedTest, ImageOfThreeDModesResamplesEveryLineOnOneGrid)
{
    auto pCurve = Make({{0, 1, 2, 3}, {0, 1, 2, 3}}, {{0, 1, 2, 3}, {0, 10, 20, 30}});
    CImageSTM image;
    image.SetSize(4, 2);
    // Steps of (3 - 0) / 4 from the smallest X.
    ASSERT_TRUE(pCurve->CopyToImage3DModes(&image, true));
    const Line expected = {0, 0.75, 1.5, 2.25};
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_NEAR(image.m_mxData[j][0], expected[j], 1e-12) << j;
        EXPECT_NEAR(image.m_mxData[j][1], 10 * expected[j], 1e-12) << j;
    }
    ASSERT_TRUE(pCurve->CopyToImage3DModes(&image, false));
    EXPECT_NEAR(image.m_mxData[3][0], 22.5, 1e-12) << "line 1 in the first column";

    auto pOnePoint = Make({{1}}, {{2}});
    EXPECT_FALSE(pOnePoint->CopyToImage3DModes(&image, true));
    CImageSTM small;
    small.SetSize(2, 2);
    EXPECT_FALSE(pCurve->CopyToImage3DModes(&small, true)) << "an image too small for the lines";
}

TEST_F(CurveDerivedTest, CurveToImagePutsTheLinesIntoRowsWithTheLargestXInColumnZero)
{
    auto pCurve = Make({{0, 1, 2, 3}, {0, 1, 2, 3}}, {{0, 1, 2, 3}, {10, 11, 12, 13}});
    pCurve->SetTitle("Lines");
    std::unique_ptr<CImageSTM> pImage(CCurve::CurveToImage(pCurve.get()));
    ASSERT_TRUE(pImage);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 4);
    // Column centres 0.375, 1.125, 1.875, 2.625; column 3 holds the first.
    const Line centres = {0.375, 1.125, 1.875, 2.625};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(pImage->m_mxData[0][3 - k], centres[k], 1e-12) << k;
        EXPECT_NEAR(pImage->m_mxData[1][3 - k], 10 + centres[k], 1e-12) << k;
    }
    EXPECT_NE(pImage->GetTitle().Find("transform curve to image"), -1) << pImage->GetTitle().GetString();
    EXPECT_EQ(pImage->GetXAmplitude().GetValue(""), 3.0);

    // Lines of their own X: each row from its own line; outside a line its nearer end.
    auto pApart = Make({{0, 1}, {2, 3}}, {{0, 1}, {5, 7}});
    std::unique_ptr<CImageSTM> pApartImage(CCurve::CurveToImage(pApart.get()));
    ASSERT_TRUE(pApartImage);
    // Width 2 over 0 .. 3: centres 0.75 and 2.25.
    EXPECT_NEAR(pApartImage->m_mxData[0][1], 0.75, 1e-12);
    EXPECT_NEAR(pApartImage->m_mxData[0][0], 1.0, 1e-12);
    EXPECT_NEAR(pApartImage->m_mxData[1][1], 5.0, 1e-12);
    EXPECT_NEAR(pApartImage->m_mxData[1][0], 5.5, 1e-12);
    EXPECT_EQ(CCurve::CurveToImage(nullptr), nullptr);
}
