#include <cfloat>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "data/FloodingResults.h"
#include "data/ImageSTM.h"
#include "foundation/RealPoint.h"

namespace
{
// An image of rows x columns pixels of one value, 1 nm a pixel, heights in nm.
std::unique_ptr<CImageSTM> MakeImage(int rows, int columns, double value)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++)
            pImage->m_mxData[r][c] = value;
    pImage->SetXAmplitude(CMeasure(columns, "nm"));
    pImage->SetYAmplitude(CMeasure(rows, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->UpdateLimits();
    return pImage;
}

// Marks the pixels listed as (row, column) on a background label image.
std::unique_ptr<CImageSTM> MakeLabels(int rows, int columns,
                                      std::initializer_list<std::pair<int, int>> marked)
{
    auto pLabels = MakeImage(rows, columns, CImageSTM::LABEL_BACKGROUND);
    for (const auto& [r, c] : marked)
        pLabels->m_mxData[r][c] = CImageSTM::LABEL_MARKED;
    return pLabels;
}
} // namespace

TEST(ImageSTMFlooding, MarkThresholdMarksEachKindAndFillsDefaultLevels)
{
    // Values 10, 11, ..., 20 along one row.
    auto pImage = MakeImage(1, 11, 0.0);
    for (int c = 0; c < 11; c++)
        pImage->m_mxData[0][c] = 10.0 + c;
    pImage->UpdateLimits();
    struct Case_t
    {
        int iType;
        double levels[2];
        int marked;
        double expectedLevels[2];
    } cases[] = {
        {CImageSTM::FLOOD_HOLES, {12.0, 0.0}, 3, {12.0, 0.0}},
        {CImageSTM::FLOOD_HILLS, {12.0, 0.0}, 8, {12.0, 0.0}},
        {CImageSTM::FLOOD_SECTIONS, {12.0, 14.0}, 3, {12.0, 14.0}},
        // Defaults: half the sum for holes, a quarter and three quarters of it for sections.
        {CImageSTM::FLOOD_HOLES, {DBL_MAX, 0.0}, 6, {15.0, 0.0}},
        {CImageSTM::FLOOD_SECTIONS, {DBL_MIN, DBL_MAX}, 11, {7.5, 22.5}},
    };
    for (auto& test : cases)
    {
        CImageSTM labels;
        int iEstimate = -1;
        pImage->MarkThreshold(&iEstimate, test.levels, &labels, test.iType);
        int marked = 0;
        for (int c = 0; c < 11; c++)
            marked += labels.m_mxData[0][c] == CImageSTM::LABEL_MARKED ? 1 : 0;
        EXPECT_EQ(marked, test.marked) << "type " << test.iType;
        EXPECT_EQ(test.levels[0], test.expectedLevels[0]);
        EXPECT_EQ(test.levels[1], test.expectedLevels[1]);
        EXPECT_EQ(labels.GetMaximum(), CImageSTM::LABEL_MARKED);
        EXPECT_EQ(labels.GetMinimum(), CImageSTM::LABEL_BACKGROUND);
        EXPECT_EQ(iEstimate, 0);
    }
    // An unknown kind leaves the label image alone.
    auto pLabels = MakeImage(1, 11, 7.0);
    double levels[2] = {15.0, 0.0};
    pImage->MarkThreshold(nullptr, levels, pLabels.get(), 3);
    EXPECT_EQ(pLabels->m_mxData[0][0], 7.0);
}

TEST(ImageSTMFlooding, MarkThresholdEstimatesHundredsOfMarkedPixels)
{
    auto pImage = MakeImage(20, 20, 0.0);
    double levels[2] = {0.5, 0.0};
    int iEstimate = 0;
    pImage->MarkThreshold(&iEstimate, levels, pImage.get(), CImageSTM::FLOOD_HOLES);
    EXPECT_EQ(iEstimate, 4);
    EXPECT_EQ(pImage->m_mxData[19][19], CImageSTM::LABEL_MARKED);
}

TEST(ImageSTMFlooding, FindHolesJoinsCornersAndDropsSmallOrBorderRegions)
{
    // Two pixels touching at a corner are one region.
    auto pCorner = MakeLabels(5, 5, {{1, 1}, {2, 2}});
    EXPECT_EQ(pCorner->FindHoles(false, 0, 0, false), 1);
    EXPECT_EQ(pCorner->m_mxData[1][1], CImageSTM::LABEL_FIRST_REGION);
    EXPECT_EQ(pCorner->m_mxData[2][2], CImageSTM::LABEL_FIRST_REGION);

    // A small region first in scan order is dropped and its label goes to the next one.
    auto pSmall = MakeLabels(6, 6, {{1, 1}, {1, 3}, {2, 3}, {3, 3}});
    EXPECT_EQ(pSmall->FindHoles(false, 2, 0, false), 1);
    EXPECT_EQ(pSmall->m_mxData[1][1], CImageSTM::LABEL_BACKGROUND);
    EXPECT_EQ(pSmall->m_mxData[2][3], CImageSTM::LABEL_FIRST_REGION);

    // One flat region over the whole image touches the border.
    auto pFlat = MakeLabels(3, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}});
    EXPECT_EQ(pFlat->FindHoles(true, 0, 0, false), 0);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(pFlat->m_mxData[r][c], CImageSTM::LABEL_BACKGROUND);
}

TEST(ImageSTMFlooding, FindHolesRunsOutOfLabelsPastTheLastFeature)
{
    // 32766 isolated pixels: one more than the labels allow.
    auto pLabels = MakeImage(2, 2 * 32766, CImageSTM::LABEL_BACKGROUND);
    for (int k = 0; k < 32766; k++)
        pLabels->m_mxData[0][2 * k] = CImageSTM::LABEL_MARKED;
    EXPECT_EQ(pLabels->FindHoles(false, 0, 0, false), CImageSTM::FIND_HOLES_TOO_MANY);

    auto pFits = MakeImage(2, 2 * 32765, CImageSTM::LABEL_BACKGROUND);
    for (int k = 0; k < 32765; k++)
        pFits->m_mxData[0][2 * k] = CImageSTM::LABEL_MARKED;
    EXPECT_EQ(pFits->FindHoles(false, 0, 0, false), CImageSTM::MAX_REGIONS);
    EXPECT_EQ(pFits->m_mxData[0][2 * 32764], CImageSTM::LABEL_FIRST_REGION - 32764);
}

TEST(ImageSTMFlooding, CentroidsAreFractionsAndZeroAlongASinglePixel)
{
    auto pLabels = MakeLabels(5, 9, {{1, 2}, {3, 2}, {4, 8}});
    ASSERT_EQ(pLabels->FindHoles(false, 0, 0, false), 3);
    CRealPoint centroids[3];
    pLabels->GetRegionCentroids(centroids, 3);
    EXPECT_DOUBLE_EQ(centroids[0].x, 2.0 / 8.0);
    EXPECT_DOUBLE_EQ(centroids[0].y, 1.0 / 4.0);
    EXPECT_DOUBLE_EQ(centroids[2].x, 1.0);
    EXPECT_DOUBLE_EQ(centroids[2].y, 1.0);

    auto pRow = MakeLabels(1, 5, {{0, 3}});
    ASSERT_EQ(pRow->FindHoles(false, 0, 0, false), 1);
    CRealPoint single;
    pRow->GetRegionCentroids(&single, 1);
    EXPECT_DOUBLE_EQ(single.x, 3.0 / 4.0);
    EXPECT_EQ(single.y, 0.0);
}

TEST(ImageSTMFlooding, AreasVolumesAndHeightsPerRegion)
{
    // A 4 x 4 image, 1 nm pixels, with a 2-pixel pit of depths 1 and 3 below the level 4.
    auto pHeights = MakeImage(4, 4, 5.0);
    pHeights->m_mxData[1][1] = 3.0;
    pHeights->m_mxData[1][2] = 1.0;
    pHeights->UpdateLimits();
    auto pLabels = MakeLabels(4, 4, {{1, 1}, {1, 2}});
    ASSERT_EQ(pLabels->FindHoles(false, 0, 0, false), 1);

    FloodingResults_t results;
    CMeasure area;
    CMeasure volume;
    double lfPercent = 0.0;
    ASSERT_TRUE(pLabels->FindAreasVolumesHeights(pHeights.get(), CImageSTM::FLOOD_HOLES, 1, &results, &area,
                                                 &lfPercent, &volume, 4.0));
    EXPECT_EQ(results.m_pNumPoints[0], 2);
    EXPECT_DOUBLE_EQ(results.m_pArea[0], 2.0);
    EXPECT_EQ(results.m_strAreaUnit, "nm\xB2");
    EXPECT_DOUBLE_EQ(results.m_pVolume[0], 4.0);
    EXPECT_EQ(results.m_strVolumeUnit, "nm\xB3");
    EXPECT_DOUBLE_EQ(results.m_pAverageHeight[0], 2.0);
    EXPECT_DOUBLE_EQ(results.m_pMaximumHeight[0], 3.0);
    EXPECT_EQ(results.m_strMaximumHeightUnit, "nm");
    EXPECT_DOUBLE_EQ(lfPercent, 2.0 / 16.0 * 100.0);
    EXPECT_DOUBLE_EQ(area.GetValue("nm\xB2"), 2.0);

    // Areas only: volumes and depths stay untouched; every pixel covered gives 100 %.
    auto pAll = MakeLabels(2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    ASSERT_EQ(pAll->FindHoles(false, 0, 0, false), 1);
    auto pFlat = MakeImage(2, 2, 1.0);
    ASSERT_TRUE(pAll->FindAreasVolumesHeights(pFlat.get(), CImageSTM::FLOOD_SECTIONS, 1, &results, &area,
                                              &lfPercent, &volume, 0.0));
    EXPECT_EQ(results.m_pVolume[0], 0.0);
    EXPECT_EQ(results.m_pAverageHeight[0], 0.0);
    EXPECT_EQ(results.m_pMaximumHeight[0], DBL_MIN);
    EXPECT_EQ(results.m_pNumPoints[0], 4);
    EXPECT_DOUBLE_EQ(lfPercent, 100.0);
    CImageSTM::FreeRegionResults(&results);
    EXPECT_EQ(results.m_pArea, nullptr);
    EXPECT_EQ(results.m_pNumPoints, nullptr);
}

TEST(ImageSTMFlooding, FloodedVolumeIsTheMeanDepthOverTheScanArea)
{
    auto pHeights = MakeImage(2, 2, 5.0);
    pHeights->m_mxData[0][0] = 1.0;
    auto pLabels = MakeLabels(2, 2, {{0, 0}});
    ASSERT_EQ(pLabels->FindHoles(false, 0, 0, false), 1);
    CMeasure volume;
    pHeights->GetFloodedVolume(&volume, pLabels.get(), CMeasure(3.0, "nm"), CImageSTM::FLOOD_HOLES);
    // Depth 2 nm over one pixel of four, times 4 nm²: 2 nm³ = 2000 Å³.
    EXPECT_EQ(volume.GetUnit(), "\xC5\xB3");
    EXPECT_NEAR(volume.GetValue(""), 2000.0, 1e-9);

    pHeights->SetZAmplitude(CMeasure(1.0, "V"));
    pHeights->GetFloodedVolume(&volume, pLabels.get(), CMeasure(3.0, "V"), CImageSTM::FLOOD_HILLS);
    EXPECT_NEAR(volume.GetValue(""), -2.0, 1e-12);
}

TEST(ImageSTMFlooding, CountValueComparesSixteenBitValues)
{
    auto pImage = MakeImage(3, 3, 16382.0);
    pImage->m_mxData[1][1] = 16381.0;
    pImage->m_mxData[2][2] = 16382.5;
    EXPECT_EQ(pImage->CountValue(16382), 7);
    EXPECT_EQ(pImage->CountValue(16381), 1);
    EXPECT_EQ(pImage->CountValue(-16384), 0);
}

TEST(ImageSTMMeasurements, PositionsFromTheScanOffset)
{
    auto pImage = MakeImage(11, 101, 0.0);
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetFastScanOffset(CMeasure(100.0, "nm"));
    struct Case_t
    {
        int column;
        bool bRelative;
        double expected;
        const char* pszUnit;
    } cases[] = {
        {0, false, 100.0, "nm"},   {0, true, 0.0, "nm"},        {50, false, 600.0, "nm"},
        {101, true, 1010.0, "nm"}, {102, false, -1.0, "Error"}, {-1, true, -1.0, "Error"},
    };
    for (const auto& test : cases)
    {
        const CMeasure position = pImage->GetXPosition(test.column, test.bRelative);
        EXPECT_NEAR(position.GetValue(""), test.expected, 1e-9) << test.column;
        EXPECT_EQ(position.GetUnit(), test.pszUnit);
    }
    EXPECT_NEAR(pImage->GetYPosition(5, false).GetValue(""), 5.5, 1e-12);

    // A single column sits at the scan's start, with no share of the amplitude to divide.
    auto pColumn = MakeImage(4, 1, 0.0);
    pColumn->SetFastScanOffset(CMeasure(7.0, "nm"));
    EXPECT_EQ(pColumn->GetXPosition(0, false).GetValue(""), 7.0);
    EXPECT_EQ(pColumn->GetSurfaceArea().GetValue(""), 0.0);
}

TEST(ImageSTMMeasurements, SurfaceAreaOfFlatAndTiltedImages)
{
    auto pFlat = MakeImage(5, 9, 2.0);
    const CMeasure flat = pFlat->GetSurfaceArea();
    EXPECT_NEAR(flat.GetValue("nm\xB2"), 9.0 * 5.0, 1e-9);

    // A plane rising 1 nm per column pitch: the area grows by sqrt(1 + slope²).
    auto pTilted = MakeImage(3, 3, 0.0);
    pTilted->SetXAmplitude(CMeasure(2.0, "nm"));
    pTilted->SetYAmplitude(CMeasure(2.0, "nm"));
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            pTilted->m_mxData[r][c] = c;
    EXPECT_NEAR(pTilted->GetSurfaceArea().GetValue("nm\xB2"), 4.0 * std::sqrt(2.0), 1e-9);

    pFlat->SetZAmplitude(CMeasure(1.0, "V"));
    const CMeasure error = pFlat->GetSurfaceArea();
    EXPECT_EQ(error.GetValue(""), -1.0);
    EXPECT_EQ(error.GetUnit(), "a.u.");
}
