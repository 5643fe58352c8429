#include <cfloat>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/MessageBoxRecorder.h"
#include "data/GraphicLayerCenters.h"
#include "data/GraphicLayerPerimeters.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/MessageBox.h"
#include "process/DialogFlooding.h"
#include "process/ImageSTMFlooded.h"

namespace
{
// A rows x columns image of height 1 nm, 1 nm a pixel (100 Å² of area).
std::unique_ptr<CImageSTM> MakeFlatImage(int rows, int columns, double height = 1.0)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++)
            pImage->m_mxData[r][c] = height;
    pImage->SetXAmplitude(CMeasure(columns, "nm"));
    pImage->SetYAmplitude(CMeasure(rows, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    return pImage;
}

void SetBlock(CImageSTM* pImage, int row, int column, int size, double value)
{
    for (int r = row; r < row + size; r++)
        for (int c = column; c < column + size; c++)
            pImage->m_mxData[r][c] = value;
}

// Two 3 x 3 pits of depth 1 (one on the border) and a one-pixel pit, first in scan order.
std::unique_ptr<CImageSTM> MakePitsImage()
{
    auto pImage = MakeFlatImage(32, 32);
    SetBlock(pImage.get(), 10, 10, 3, 0.0);
    SetBlock(pImage.get(), 0, 20, 3, 0.0);
    pImage->m_mxData[20][5] = 0.0;
    pImage->UpdateLimits();
    return pImage;
}

// Records the texts of the boxes shown and presses OK.
class DialogFloodingTest : public ::testing::Test
{
protected:
    void SetUp() override { RecordMessageBoxes(&m_messages); }
    void TearDown() override { SetMessageBoxTestHook({}); }

    std::vector<CString> m_messages;
};
} // namespace

TEST_F(DialogFloodingTest, HolesAreCountedMeasuredAndDescribed)
{
    auto pImage = MakePitsImage();
    CDialogFlooding dialog(nullptr, pImage.get());
    dialog.m_lfMaxHeight = 0.5;
    dialog.m_bViewPerimeters = TRUE;
    dialog.m_bViewCenters = TRUE;
    dialog.Calculate(false);
    ASSERT_EQ(dialog.m_nFeatures, 3);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(dialog.m_strNumberOfFeatures, "3");
    EXPECT_EQ(dialog.m_strVolume, "9.5 nm\xB3");
    const FloodingResults_t* pResults = dialog.GetResults();
    EXPECT_EQ(pResults->m_strAreaUnit, "nm\xB2");
    // Features in column order: the single pixel, the inner pit, the border pit.
    const double expectedAreas[] = {1.0, 9.0, 9.0};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_DOUBLE_EQ(pResults->m_pArea[k],
                         dialog.m_measPixelArea.GetValue("") * pResults->m_pNumPoints[k]);
        EXPECT_DOUBLE_EQ(pResults->m_pArea[k], expectedAreas[k]);
        EXPECT_DOUBLE_EQ(pResults->m_pAverageHeight[k], 0.5);
    }
    const double lfDiagonal = std::sqrt(2.0) * 10.0;
    EXPECT_EQ(pResults->m_strPerimeterUnit, "\xC5");
    EXPECT_NEAR(pResults->m_pPerimeter[0], 2.0 * lfDiagonal, 1e-9);
    // A 3 x 3 outline: four corners of half a width, a height and a diagonal each, two widths and
    // two heights along the sides.
    EXPECT_NEAR(pResults->m_pPerimeter[1], 4.0 * 10.0 + 4.0 * 10.0 + 2.0 * lfDiagonal, 1e-9);
    const CRealPoint* pCenters = dialog.GetCentersLayer()->GetCenters();
    EXPECT_DOUBLE_EQ(pCenters[1].x, 11.0 / 31.0);
    EXPECT_DOUBLE_EQ(pCenters[1].y, 11.0 / 31.0);
    // The surface left under the water over the whole surface: a small share of it, read in the C
    // locale as the text is written.
    const CString bearing = dialog.m_strBearingRatio;
    const int open = bearing.Find(" (");
    ASSERT_GT(open, 0) << bearing.GetString();
    EXPECT_EQ(bearing.Right(2), "%)");
    double lfPercent = 0.0;
    std::from_chars(bearing.GetString() + open + 2, bearing.GetString() + bearing.GetLength(), lfPercent);
    EXPECT_GT(lfPercent, 0.0);
    EXPECT_LT(lfPercent, 10.0);
    EXPECT_TRUE(dialog.m_bCanCreateResults);
    EXPECT_TRUE(dialog.m_bCanShowHistograms);
    EXPECT_TRUE(dialog.m_bCanShowDepthHistograms);
    EXPECT_NE(dialog.GetFloodedImage()->GetLabelImage(), nullptr);
    // Background of the flooded picture at the water level, features keep their heights.
    EXPECT_EQ(dialog.GetFloodedImage()->m_mxData[5][5], 0.5);
    EXPECT_EQ(dialog.GetFloodedImage()->m_mxData[11][11], 0.0);

    const CString table = dialog.GetFeatureTable();
    EXPECT_EQ(table.Find("Flodding Information: Holes\r\n"), 0);
    EXPECT_GE(table.Find("Index\tArea[nm\xB2]\tVolume[nm\xB3]\tPerimeter[\xC5]\tAverage Height[nm]\tMaximum "
                         "Height[nm]\tNum Points\tX[nm]\tY[nm]\r\n"),
              0);
    EXPECT_GE(table.Find("\r\n2\t9.000000\t4.500000\t"), 0);

    dialog.m_bIgnoreBorders = TRUE;
    dialog.Calculate(false);
    EXPECT_EQ(dialog.m_nFeatures, 2);
}

TEST_F(DialogFloodingTest, InfoAndParametersSectionsFollowTheType)
{
    auto pImage = MakePitsImage();
    CDialogFlooding dialog(nullptr, pImage.get());
    dialog.m_lfMaxHeight = 0.5;
    dialog.m_lfMinHeight = 0.25;
    struct Case_t
    {
        int iType;
        std::vector<CString> infoKeys;
        std::vector<CString> parameterKeys;
        const char* pszTypeText;
    } cases[] = {
        {0,
         {"Flooding Min. Size", "Flooding Max. Height"},
         {"Min Size", "Flooding Maximum Height", "Flooding Type"},
         "Find Holes"},
        {1,
         {"Flooding Min. Size", "Flooding Min. Height"},
         {"Min Size", "Flooding Minimum Height", "Flooding Type"},
         "Find Hills"},
        {2,
         {"Flooding Min. Size", "Flooding Min. Height", "Flooding Max. Height"},
         {"Min Size", "Flooding Maximum Height", "Flooding Minimum Height", "Flooding Type"},
         "Find Interval"},
    };
    for (const auto& test : cases)
    {
        dialog.m_iFloodingType = test.iType;
        dialog.Calculate(false);
        std::unique_ptr<CImageHeader> pInfo(dialog.CreateFloodingInfoHeader());
        ASSERT_NE(pInfo, nullptr);
        for (const CString& key : test.infoKeys)
            EXPECT_TRUE(pInfo->HasKey(CDialogFlooding::SECTION_FLOODING_INFO, key)) << key.GetString();
        EXPECT_EQ(pInfo->GetSectionKeys(CDialogFlooding::SECTION_FLOODING_INFO).GetSize(),
                  static_cast<int>(test.infoKeys.size()));
        CImageHeader parameters;
        dialog.WriteFloodingParameters(&parameters);
        for (const CString& key : test.parameterKeys)
            EXPECT_TRUE(parameters.HasKey(CDialogFlooding::SECTION_FLOODING_PARAMETERS, key))
                << key.GetString();
        EXPECT_EQ(parameters.GetString(CDialogFlooding::SECTION_FLOODING_PARAMETERS, "Flooding Type"),
                  test.pszTypeText);
    }
    CImageHeader parameters;
    dialog.m_iFloodingType = 0;
    dialog.WriteFloodingParameters(&parameters);
    EXPECT_EQ(parameters.GetString(CDialogFlooding::SECTION_FLOODING_PARAMETERS, "Flooding Maximum Height"),
              "0.50 nm");
    std::unique_ptr<CImageHeader> pInfo(dialog.CreateFloodingInfoHeader());
    EXPECT_EQ(pInfo->GetString(CDialogFlooding::SECTION_FLOODING_INFO, "Flooding Max. Height"), "0.5 nm");
}

TEST_F(DialogFloodingTest, HillsAndSections)
{
    auto pImage = MakeFlatImage(16, 16, 0.0);
    SetBlock(pImage.get(), 4, 4, 2, 1.0);
    SetBlock(pImage.get(), 10, 10, 2, 0.6);
    pImage->UpdateLimits();
    CDialogFlooding dialog(nullptr, pImage.get());
    dialog.m_iFloodingType = 1;
    dialog.m_lfMinHeight = 0.5;
    dialog.Calculate(false);
    ASSERT_EQ(dialog.m_nFeatures, 2);
    EXPECT_EQ(dialog.m_strNumberLabel, "Number of Hills");
    EXPECT_DOUBLE_EQ(dialog.GetResults()->m_pMaximumHeight[0], 0.5);
    EXPECT_NEAR(dialog.GetResults()->m_pMaximumHeight[1], 0.1, 1e-12);

    dialog.m_iFloodingType = 2;
    dialog.m_lfMinHeight = 0.5;
    dialog.m_lfMaxHeight = 0.8;
    dialog.Calculate(false);
    ASSERT_EQ(dialog.m_nFeatures, 1);
    EXPECT_EQ(dialog.m_strVolume, "Not calculated");
    EXPECT_EQ(dialog.m_strPerimeters, "Not calculated");
    EXPECT_EQ(dialog.GetResults()->m_pAverageHeight[0], 0.0);
    EXPECT_EQ(dialog.GetResults()->m_pMaximumHeight[0], 2.2250738585072014e-308);
    EXPECT_EQ(dialog.GetResults()->m_pNumPoints[0], 4);
    EXPECT_FALSE(dialog.m_bCanShowHistograms);
    EXPECT_FALSE(dialog.m_bCanShowDepthHistograms);
}

TEST_F(DialogFloodingTest, IncludeHillsInHolesFillsOnlyIslandsInsideOneFeature)
{
    auto pImage = MakeFlatImage(20, 20);
    // A 5 x 5 pit with an island in its middle, and a pit on the border whose island touches it.
    SetBlock(pImage.get(), 5, 5, 5, 0.0);
    pImage->m_mxData[7][7] = 1.0;
    SetBlock(pImage.get(), 0, 12, 5, 0.0);
    pImage->m_mxData[0][14] = 1.0;
    pImage->UpdateLimits();
    CDialogFlooding dialog(nullptr, pImage.get());
    dialog.m_lfMaxHeight = 0.5;
    dialog.Calculate(false);
    ASSERT_EQ(dialog.m_nFeatures, 2);
    EXPECT_EQ(dialog.GetResults()->m_pNumPoints[0], 24);
    EXPECT_EQ(dialog.GetResults()->m_pNumPoints[1], 24);

    dialog.m_bFillHolesInHoles = TRUE;
    dialog.Calculate(false);
    ASSERT_EQ(dialog.m_nFeatures, 2);
    EXPECT_EQ(dialog.GetResults()->m_pNumPoints[0], 25);
    EXPECT_EQ(dialog.GetResults()->m_pNumPoints[1], 24);
    // The island's depth is -0.5: 24 x 0.5 - 0.5.
    EXPECT_NEAR(dialog.GetResults()->m_pVolume[0], 11.5, 1e-12);
    EXPECT_NEAR(dialog.GetResults()->m_pAverageHeight[0], 11.5 / 25.0, 1e-12);
}

TEST_F(DialogFloodingTest, AnIslandBetweenTwoFeaturesStaysOpen)
{
    auto pImage = MakeFlatImage(7, 7);
    CDialogFlooding dialog(nullptr, pImage.get());
    // Labels by hand: a ring of one feature whose right column is another.
    CImageSTM labels(pImage.get());
    for (int r = 0; r < 7; r++)
        for (int c = 0; c < 7; c++)
            labels.m_mxData[r][c] = CImageSTM::LABEL_BACKGROUND;
    for (int r = 1; r <= 5; r++)
        for (int c = 1; c <= 5; c++)
            labels.m_mxData[r][c] = c == 5 ? 16381 : 16382;
    labels.m_mxData[3][3] = CImageSTM::LABEL_BACKGROUND;
    labels.m_mxData[3][4] = CImageSTM::LABEL_BACKGROUND;
    CImageSTM enclosed(&labels);
    dialog.FillEnclosedRegions(&labels);
    EXPECT_EQ(labels.m_mxData[3][3], CImageSTM::LABEL_BACKGROUND);
    EXPECT_EQ(labels.m_mxData[3][4], CImageSTM::LABEL_BACKGROUND);

    // The same island inside one feature is filled.
    for (int r = 1; r <= 5; r++)
        enclosed.m_mxData[r][5] = 16382;
    dialog.FillEnclosedRegions(&enclosed);
    EXPECT_EQ(enclosed.m_mxData[3][3], 16382);
    EXPECT_EQ(enclosed.m_mxData[3][4], 16382);
}

TEST_F(DialogFloodingTest, TooManyHolesLeavesNoResults)
{
    auto pImage = MakeFlatImage(512, 512);
    SetBlock(pImage.get(), 100, 100, 3, 0.0);
    SetBlock(pImage.get(), 200, 200, 3, 0.0);
    pImage->UpdateLimits();
    CDialogFlooding dialog(nullptr, pImage.get());
    dialog.m_lfMaxHeight = 0.5;
    dialog.m_measMinSize = CMeasure(0.0, dialog.m_measPixelArea.GetUnit());
    dialog.Calculate(false);
    ASSERT_EQ(dialog.m_nFeatures, 2);
    ASSERT_TRUE(dialog.m_bCanShowHistograms);

    for (int r = 0; r < 512; r += 2)
        for (int c = 0; c < 512; c += 2)
            dialog.GetImage()->m_mxData[r][c] = 0.0;
    dialog.Calculate(false);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "There are too many holes.");
    EXPECT_EQ(dialog.m_nFeatures, -1);
    EXPECT_EQ(dialog.GetResults()->m_pArea, nullptr);
    EXPECT_FALSE(dialog.m_bCanShowHistograms);
    EXPECT_FALSE(dialog.m_bCanShowDepthHistograms);
    // The texts keep the earlier calculation's results.
    EXPECT_EQ(dialog.m_strNumberOfFeatures, "2");
    EXPECT_EQ(dialog.GetFeatureTable().Find("\r\n1\t"), -1);
}

TEST_F(DialogFloodingTest, PerimeterCodesAndTheirSteps)
{
    auto pImage = MakeFlatImage(4, 4);
    CDialogFlooding dialog(nullptr, pImage.get());
    struct Case_t
    {
        int code;
        double a, b, c;
    } cases[] = {{0, 0, 0, 2}, {24, 2, 0, 0}, {66, 0, 2, 0}, {255, 0, 0, 0}, {256 + 24, 2, 0, 0}};
    for (const auto& test : cases)
    {
        double a = -1, b = -1, c = -1;
        dialog.GetPerimeterStep(test.code, &a, &b, &c);
        EXPECT_EQ(a, test.a) << test.code;
        EXPECT_EQ(b, test.b) << test.code;
        EXPECT_EQ(c, test.c) << test.code;
    }
    // A pixel's code and its share: alone, in a horizontal strip, in a vertical one, inside.
    auto pLabels = MakeFlatImage(7, 7, CImageSTM::LABEL_BACKGROUND);
    pLabels->m_mxData[1][1] = 16382;
    for (int c = 2; c <= 4; c++)
        pLabels->m_mxData[5][c] = 16381;
    for (int r = 1; r <= 3; r++)
        pLabels->m_mxData[r][5] = 16380;
    EXPECT_EQ(CGraphicLayerPerimeters::GetNeighbourCode(1, 1, pLabels.get(), 16382), 0);
    EXPECT_EQ(CGraphicLayerPerimeters::GetNeighbourCode(3, 5, pLabels.get(), 16381), 24);
    EXPECT_EQ(CGraphicLayerPerimeters::GetNeighbourCode(5, 2, pLabels.get(), 16380), 66);
    auto pFull = MakeFlatImage(3, 3, 16382);
    EXPECT_EQ(CGraphicLayerPerimeters::GetNeighbourCode(1, 1, pFull.get(), -1), 255);
    // An edge pixel counts the outside as its own.
    EXPECT_EQ(CGraphicLayerPerimeters::GetNeighbourCode(0, 0, pFull.get(), -1), 255);
}

TEST_F(DialogFloodingTest, SelectedFeatureShowsItsOwnValues)
{
    auto pImage = MakePitsImage();
    CDialogFlooding dialog(nullptr, pImage.get());
    dialog.m_lfMaxHeight = 0.5;
    dialog.Calculate(false);
    ASSERT_EQ(dialog.m_nFeatures, 3);
    dialog.SelectFeature(CImageSTM::LABEL_FIRST_REGION - 1);
    EXPECT_EQ(dialog.m_nFeatures, 1);
    EXPECT_EQ(dialog.m_nSelectedFeature, 1);
    EXPECT_EQ(dialog.m_strNumberOfFeatures, "1");
    EXPECT_EQ(dialog.m_strNeighbours, "Not calculated");
    EXPECT_EQ(dialog.m_strArea, "9.00 nm\xB2 (0.88%)");
    EXPECT_EQ(dialog.m_strVolume, "4.50 nm\xB3");
    EXPECT_FALSE(dialog.m_bCanShowHistograms);
    EXPECT_EQ(dialog.GetFloodedImage()->GetLabelImage()->CountValue(CImageSTM::LABEL_FIRST_REGION), 0);
    const CString table = dialog.GetFeatureTable();
    EXPECT_GE(table.Find("\r\n2\t9.000000\t"), 0);
    EXPECT_EQ(table.Find("\r\n1\t"), -1);
}

TEST_F(DialogFloodingTest, DistancesAndRatiosOfFewFeatures)
{
    // One feature: no neighbour; two: their distance.
    auto pOne = MakeFlatImage(11, 11);
    pOne->m_mxData[5][5] = 0.0;
    pOne->UpdateLimits();
    CDialogFlooding one(nullptr, pOne.get());
    one.m_lfMaxHeight = 0.5;
    one.Calculate(false);
    ASSERT_EQ(one.m_nFeatures, 1);
    EXPECT_EQ(one.m_strNeighbours.Find("0 "), 0);
    EXPECT_EQ(one.m_strPerimeters, "Not calculated");
    EXPECT_EQ(one.m_strAreaPerimeterRatio, "Not calculated");
    EXPECT_EQ(one.GetResults()->m_pPerimeter[0], 0.0);

    auto pTwo = MakeFlatImage(11, 11);
    pTwo->m_mxData[5][2] = 0.0;
    pTwo->m_mxData[5][8] = 0.0;
    pTwo->UpdateLimits();
    CDialogFlooding two(nullptr, pTwo.get());
    two.m_lfMaxHeight = 0.5;
    two.Calculate(false);
    ASSERT_EQ(two.m_nFeatures, 2);
    // Columns 2 and 8 of 11 over 11 nm: 6 x 1.1 nm apart.
    EXPECT_EQ(two.m_strNeighbours, "6.6 nm");

    // No feature at all: no bearing ratio.
    auto pNone = MakeFlatImage(8, 8);
    CDialogFlooding none(nullptr, pNone.get());
    none.m_lfMaxHeight = 0.5;
    none.Calculate(false);
    EXPECT_EQ(none.m_nFeatures, 0);
    EXPECT_EQ(none.m_strBearingRatio, "Not Calculated");
}
