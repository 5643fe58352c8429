#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "curves/CurveDrawingSettings.h"
#include "data/CurveProfile.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"

namespace
{
// 5 rows x 11 columns, 1 unit a pixel; the value 100 r^2 + c tells rows, columns and their means apart.
std::unique_ptr<CImageSTM> MakeProfileImage(const char* pszLateralUnit = "nm")
{
    auto pImage = MakeTestImageOf(
        5, 11, [](int r, int c) { return 100.0 * r * r + c; }, pszLateralUnit);
    pImage->SetRelativeZValue(false);
    return pImage;
}

void SetPolyline(CGraphicLayerProfiles& layer, std::initializer_list<CPoint> points)
{
    CArray<CPoint> polyline;
    for (const CPoint& point : points)
        polyline.Add(point);
    layer.SetPoints(polyline);
}

std::vector<double> Line(const double* pValues, int n)
{
    return std::vector<double>(pValues, pValues + n);
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "at " << i;
}

std::vector<double> Steps(double first, double step, int n)
{
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back(first + i * step);
    return values;
}
} // namespace

TEST(ImageSTMProfiles, AHorizontalLineRunsOverTheDistanceAndDropsRepeatedPoints)
{
    auto pImage = MakeProfileImage();
    CGraphicLayerProfiles layer;
    SetPolyline(layer, {CPoint(0, 2), CPoint(0, 2), CPoint(10, 2)});
    std::unique_ptr<CCurveProfile> pCurve(pImage->BuildProfile(&layer, false));
    ASSERT_TRUE(pCurve);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 11);
    EXPECT_EQ(Line(pCurve->GetXLine(0), 11), Steps(0.0, 1.0, 11));
    // Display x 0 is the rightmost matrix column.
    EXPECT_EQ(Line(pCurve->GetYLine(0), 11), Steps(410.0, -1.0, 11));
    EXPECT_EQ(pCurve->GetXUnit(), "nm");
    EXPECT_EQ(pCurve->GetYUnit(), "nm");
    ASSERT_EQ(layer.GetPoints().GetSize(), 2) << "the duplicate is dropped";
    EXPECT_EQ(layer.GetPoints()[1], CPoint(10, 2));
    ASSERT_EQ(layer.GetSignificantPoints().GetSize(), 11);
    EXPECT_EQ(layer.GetSignificantPoints()[0], CPoint(0, 2));

    // With relative heights the smallest value is 0.
    pImage->SetRelativeZValue(true);
    std::unique_ptr<CCurveProfile> pRelative(pImage->BuildProfile(&layer, false));
    ASSERT_TRUE(pRelative);
    EXPECT_EQ(Line(pRelative->GetYLine(0), 11), Steps(10.0, -1.0, 11));
}

TEST(ImageSTMProfiles, ALineDrawnRightToLeftOnScanPositionsComesBackReversed)
{
    auto pImage = MakeProfileImage("V");
    CGraphicLayerProfiles layer;
    SetPolyline(layer, {CPoint(10, 2), CPoint(0, 2)});
    std::unique_ptr<CCurveProfile> pCurve(pImage->BuildProfile(&layer, false));
    ASSERT_TRUE(pCurve);
    // X is the scan position of the display column: 11 V over columns 0 .. 10.
    ExpectNear(Line(pCurve->GetXLine(0), 11), Steps(0.0, 1.1, 11));
    EXPECT_EQ(Line(pCurve->GetYLine(0), 11), Steps(410.0, -1.0, 11));
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    ASSERT_EQ(layer.GetPoints().GetSize(), 2);
    EXPECT_EQ(layer.GetPoints()[0], CPoint(0, 2));
    EXPECT_EQ(layer.GetPoints()[1], CPoint(10, 2));
}

TEST(ImageSTMProfiles, ColumnMeansAndInfluenceStatisticsReplaceSinglePixels)
{
    auto pImage = MakeProfileImage();
    CGraphicLayerProfiles layer;
    SetPolyline(layer, {CPoint(0, 2), CPoint(10, 2)});
    // The mean of 100 r^2 over five rows is 600.
    std::unique_ptr<CCurveProfile> pMeans(pImage->BuildProfile(&layer, true));
    ASSERT_TRUE(pMeans);
    EXPECT_EQ(Line(pMeans->GetYLine(0), 11), Steps(610.0, -1.0, 11));
    EXPECT_EQ(layer.GetSignificantPoints().GetSize(), 0);

    layer.SetUsingInfluenceRadius(true);
    layer.SetInfluenceRadius(1);
    layer.SetInfluenceRadiusLookFor(CGraphicLayerProfiles::LOOK_FOR_MAXIMUM);
    std::unique_ptr<CCurveProfile> pMaxima(pImage->BuildProfile(&layer, false));
    ASSERT_TRUE(pMaxima);
    // Across a horizontal walk the run goes along the column: rows 1 to 3, the largest in row 3.
    EXPECT_EQ(Line(pMaxima->GetYLine(0), 11), Steps(910.0, -1.0, 11));
    ASSERT_EQ(layer.GetSignificantPoints().GetSize(), 11);
    EXPECT_EQ(layer.GetSignificantPoints()[0], CPoint(0, 3));
}

TEST(ImageSTMProfiles, ShortAndDegeneratePolylines)
{
    auto pImage = MakeProfileImage();
    CGraphicLayerProfiles layer;
    SetPolyline(layer, {CPoint(3, 1)});
    EXPECT_EQ(pImage->BuildProfile(&layer, false), nullptr);
    EXPECT_EQ(pImage->BuildProfile(nullptr, false), nullptr);

    // Two equal points stay a segment of one sample, whose step is 0.
    SetPolyline(layer, {CPoint(3, 1), CPoint(3, 1)});
    std::unique_ptr<CCurveProfile> pPoint(pImage->BuildProfile(&layer, false));
    ASSERT_TRUE(pPoint);
    ASSERT_EQ(pPoint->GetNumberOfPoints(0), 1);
    EXPECT_EQ(pPoint->GetXLine(0)[0], 0.0);
    EXPECT_EQ(pPoint->GetYLine(0)[0], 107.0);

    // A diagonal in mixed units: the length is in "a.u." over unconverted pitches.
    auto pMixed = MakeProfileImage();
    pMixed->SetYAmplitude(CMeasure(5.0, "V"));
    SetPolyline(layer, {CPoint(0, 0), CPoint(4, 4)});
    int count = 0;
    const CMeasure length = pMixed->SampleProfileSegment(0, 0, 0, 4, 4, &count, false, nullptr, nullptr);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(length.GetUnit(), "a.u.");
    EXPECT_DOUBLE_EQ(length.GetValue(""), std::sqrt(32.0));
    // The same in one unit runs along the polyline.
    std::unique_ptr<CCurveProfile> pDiagonal(pImage->BuildProfile(&layer, false));
    ASSERT_TRUE(pDiagonal);
    EXPECT_DOUBLE_EQ(pDiagonal->GetXLine(0)[4], std::sqrt(32.0));
}

TEST(ImageSTMProfiles, SlantedSegmentsFollowTheirLineInEveryDirection)
{
    auto pImage = MakeProfileImage();
    CGraphicLayerProfiles layer;
    // Display x 0 is matrix column 10, so a line drawn left to right walks towards smaller columns.
    struct Case_t
    {
        CPoint from, to;
        std::vector<double> values;
    };
    const Case_t cases[] = {
        {CPoint(0, 0), CPoint(10, 4), {10, 9, 108, 107, 406, 405, 404, 903, 902, 1601, 1600}},
        {CPoint(0, 4), CPoint(2, 0), {1610, 910, 409, 109, 8}},
    };
    for (const Case_t& test : cases)
    {
        SetPolyline(layer, {test.from, test.to});
        std::unique_ptr<CCurveProfile> pCurve(pImage->BuildProfile(&layer, false));
        ASSERT_TRUE(pCurve);
        const int n = pCurve->GetNumberOfPoints(0);
        EXPECT_EQ(Line(pCurve->GetYLine(0), n), test.values);
    }

    // From the centre of a 21 x 21 image to a point of each octant and back: every sample lies
    // within half a pixel of the line, and the walk starts and ends at the segment's points.
    auto pSquare = MakeTestImageOf(
        21, 21, [](int r, int c) { return 100.0 * r + c; }, "nm");
    const CPoint centre(10, 10);
    const CPoint ends[] = {CPoint(19, 13), CPoint(13, 19), CPoint(7, 19), CPoint(1, 13),
                           CPoint(1, 7),   CPoint(7, 1),   CPoint(13, 1), CPoint(19, 7)};
    for (const CPoint& end : ends)
        for (const auto& [from, to] : {std::pair(centre, end), std::pair(end, centre)})
        {
            SCOPED_TRACE(testing::Message()
                         << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ")");
            SetPolyline(layer, {from, to});
            std::unique_ptr<CCurveProfile> pCurve(pSquare->BuildProfile(&layer, false));
            ASSERT_TRUE(pCurve);
            const CArray<CPoint>& samples = layer.GetSignificantPoints();
            ASSERT_EQ(samples.GetSize(), std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) + 1);
            EXPECT_EQ(samples[0], from);
            EXPECT_EQ(samples[samples.GetSize() - 1], to);
            const double dx = to.x - from.x;
            const double dy = to.y - from.y;
            for (int i = 0; i < samples.GetSize(); ++i)
            {
                const double distance =
                    std::abs(dy * (samples[i].x - from.x) - dx * (samples[i].y - from.y)) /
                    std::hypot(dx, dy);
                EXPECT_LE(distance, 0.5 + 1e-9) << "sample " << i;
            }
        }
}

TEST(ImageSTMProfiles, AProfileMadeAfterAnotherIsDrawnAsThatOneAndOwnsItsOwnSettings)
{
    auto pImage = MakeProfileImage();
    CGraphicLayerProfiles layer;
    SetPolyline(layer, {CPoint(0, 2), CPoint(10, 2)});
    std::unique_ptr<CCurveProfile> pLook(pImage->BuildProfile(&layer, false));
    ASSERT_TRUE(pLook);
    pLook->GetDrawingSettings()->SetBackgroundColor(RGB(10, 20, 30));
    pLook->GetDrawingSettings()->SetMaxTicks(1, 7);
    pLook->GetDrawingSettings()->SetReversed(true);
    SetPolyline(layer, {CPoint(0, 1), CPoint(10, 3)});
    std::unique_ptr<CCurveProfile> pCurve(pImage->BuildProfile(&layer, false, pLook.get()));
    ASSERT_TRUE(pCurve);
    const CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    ASSERT_NE(pSettings, pLook->GetDrawingSettings());
    EXPECT_EQ(pSettings->GetOwner(), pCurve.get());
    EXPECT_EQ(pSettings->GetBackgroundColor(), RGB(10, 20, 30));
    EXPECT_EQ(pSettings->GetMaxTicks(1), 7);
    EXPECT_TRUE(pSettings->IsReversed());
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 11);
    EXPECT_EQ(pCurve->GetXUnit(), "nm");
    pLook.reset();
    EXPECT_EQ(pSettings->GetBackgroundColor(), RGB(10, 20, 30));
}
