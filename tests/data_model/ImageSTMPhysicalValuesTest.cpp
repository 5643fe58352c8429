#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/ImageSTM.h"
#include "data/LatticeCorrection.h"
#include "data_model/ImageTestImages.h"

TEST(ImageSTMPhysicalValues, ValuesAndPhysicalValuesFollowTheRelativeFlag)
{
    auto pImage = MakeTestImage(2, 2, {2, 4, 6, 10});
    pImage->SetZAmplitude(CMeasure(16.0, "nm"));
    pImage->SetRelativeZValue(true);
    EXPECT_EQ(pImage->GetValueAt(1, 1), CMeasure(8.0, "nm"));
    EXPECT_EQ(pImage->GetPhysicalValue(6.0).GetValue("nm"), 8.0);
    pImage->SetRelativeZValue(false);
    EXPECT_EQ(pImage->GetValueAt(1, 1).GetValue("nm"), 10.0);
    EXPECT_EQ(pImage->GetPhysicalValue(6.0).GetValue("nm"), 12.0);
    for (auto [column, row] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-1, 0}})
    {
        const CMeasure outside = pImage->GetValueAt(column, row);
        EXPECT_EQ(outside.GetValue(""), -1.0);
        EXPECT_EQ(outside.GetUnit(), "Error");
    }
    // A flat image has no range to share the amplitude over.
    auto pFlat = MakeTestImage(2, 2, {3, 3, 3, 3});
    const CMeasure flat = pFlat->GetPhysicalValue(3.0);
    EXPECT_EQ(flat.GetValue(""), -1.0);
    EXPECT_EQ(flat.GetUnit(), "Error");
}

TEST(ImageSTMPhysicalValues, SizeTextKeepsTwoSignificantDigits)
{
    struct Case_t
    {
        CMeasure x;
        CMeasure y;
        const char* pszText;
    } cases[] = {
        {CMeasure(123.4, "nm"), CMeasure(5.67, "nm"), "120nm x 5.7nm"},
        {CMeasure(0.5, "\xB5m"), CMeasure(1234.0, "nm"), "500nm x 1.2\xB5m"},
        // Rounding may carry into the next format.
        {CMeasure(9.96, "nm"), CMeasure(0.456, "a.u."), "10nm x 0.46a.u."},
        {CMeasure(std::numeric_limits<double>::quiet_NaN(), "nm"), CMeasure(2.0, "V"), " x 2.0V"},
    };
    for (const Case_t& test : cases)
    {
        CImageSTM image;
        image.SetXAmplitude(test.x);
        image.SetYAmplitude(test.y);
        EXPECT_EQ(image.GetSizeText(), test.pszText);
    }
}

TEST(ImageSTMPhysicalValues, PixelsForALengthAreZeroWithoutAmplitude)
{
    auto pImage = MakeTestImage(50, 100, {});
    pImage->SetXAmplitude(CMeasure(200.0, "nm"));
    pImage->SetYAmplitude(CMeasure(25.0, "nm"));
    EXPECT_EQ(pImage->ColumnsForLength(50.0), 25.0);
    EXPECT_EQ(pImage->RowsForLength(5.0), 10.0);
    pImage->SetXAmplitude(CMeasure(0.0, "nm"));
    pImage->SetYAmplitude(CMeasure(0.0, "nm"));
    EXPECT_EQ(pImage->ColumnsForLength(50.0), 0.0);
    EXPECT_EQ(pImage->RowsForLength(5.0), 0.0);
}

TEST(ImageSTMPhysicalValues, RunStatisticsVisitTheCentreThenPairsAndClampAtTheBorder)
{
    // Row 1 holds 5 7 9 7 1; columns 1 and 3 tie for the maximum around the centre 2 when 9 is lowered.
    auto pImage = MakeTestImage(3, 5, {0, 0, 0, 0, 0, 5, 7, 9, 7, 1, 0, 0, 0, 0, 0});
    CPoint found(-1, -1);
    EXPECT_EQ(pImage->GetRunStatistic(2, 1, false, CImageSTM::RUN_MAXIMUM, 2, &found), 9.0);
    EXPECT_EQ(found, CPoint(2, 1));
    pImage->m_mxData[1][2] = 0.0;
    EXPECT_EQ(pImage->GetRunStatistic(2, 1, false, CImageSTM::RUN_MAXIMUM, 2, &found), 7.0);
    EXPECT_EQ(found, CPoint(1, 1)) << "the pixel before comes first";
    EXPECT_EQ(pImage->GetRunStatistic(2, 1, false, CImageSTM::RUN_MINIMUM, 2, &found), 0.0);
    EXPECT_EQ(found, CPoint(2, 1));
    EXPECT_DOUBLE_EQ(pImage->GetRunStatistic(2, 1, false, CImageSTM::RUN_MEAN, 2, nullptr), 20.0 / 5.0);
    // Along the column of the edge, clamped: rows -1 and 3 read rows 0 and 2.
    EXPECT_EQ(pImage->GetRunStatistic(0, 1, true, CImageSTM::RUN_MAXIMUM, 2, &found), 5.0);
    EXPECT_EQ(pImage->GetRunStatistic(0, 1, true, 7, 2, &found), 0.0);
}

TEST(ImageSTMPhysicalValues, LinearRegressionFitsALineAndStaysDefinedOnEqualX)
{
    const double x[] = {0, 1, 2, 3};
    const double y[] = {1, 3, 5, 7};
    double slope = 0.0;
    double intercept = 0.0;
    CImageSTM::LinearRegression(x, y, 4, &slope, &intercept);
    EXPECT_DOUBLE_EQ(slope, 2.0);
    EXPECT_DOUBLE_EQ(intercept, 1.0);
    const double same[] = {2, 2, 2};
    const double values[] = {1, 2, 6};
    CImageSTM::LinearRegression(same, values, 3, &slope, &intercept);
    EXPECT_EQ(slope, 0.0);
    EXPECT_DOUBLE_EQ(intercept, 3.0);
}

TEST(ImageSTMPhysicalValues, ScanOffsetsComeFromTheSourcePositions)
{
    auto pSource = MakeTestImage(11, 11, {});
    pSource->SetXAmplitude(CMeasure(1000.0, "nm"));
    pSource->SetYAmplitude(CMeasure(100.0, "nm"));
    pSource->SetFastScanOffset(CMeasure(100.0, "nm"));
    CImageSTM target;
    target.SetXAmplitude(CMeasure(10.0, "nm"));
    target.SetYAmplitude(CMeasure(10.0, "nm"));
    target.SetFastScanOffset(CMeasure(3.0, "nm"));
    target.SetSlowScanOffset(CMeasure(4.0, "nm"));
    // Column 2 counts from the other side: source column 8 lies at 100 + 800 nm.
    target.CopyScanOffsetsFrom(pSource.get(), 2, 5);
    EXPECT_DOUBLE_EQ(target.GetFastScanOffset().GetValue("nm"), 900.0);
    EXPECT_DOUBLE_EQ(target.GetSlowScanOffset().GetValue("nm"), 4.0) << "the source has no slow offset";
}

TEST(ImageSTMPhysicalValues, APointMapTakesTheSecondSetOntoTheFirstInMatrixPositions)
{
    // Drawn at its own size, a picture position is a display column and a row from the top.
    auto pImage = MakeTestImage(11, 11, {});
    pImage->m_sizeDrawn = SIZE{11, 11};
    // The first set lies 2 pixels right of and 1 pixel above the second in the picture: in the
    // matrix, 2 columns less (columns run against the picture) and 1 row more.
    const int secondX[] = {1, 5, 8, 3, 7};
    const int secondY[] = {2, 6, 3, 8, 7};
    int firstX[5];
    int firstY[5];
    for (int i = 0; i < 5; ++i)
    {
        firstX[i] = secondX[i] + 2;
        firstY[i] = secondY[i] - 1;
    }
    CLatticeCorrection map;
    EXPECT_EQ(pImage->FitPointMap(firstX, firstY, secondX, secondY, 5, &map), 0);
    // Columns, then rows, interleaved: constants, row terms, column terms.
    const double expected[6] = {-2.0, 1.0, 0.0, 1.0, 1.0, 0.0};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(map.m_lfCoefficients[k], expected[k], 1e-9) << k;

    // Points in a line, too many pairs or no map: the map is left as it was, and the answer is 0.
    CLatticeCorrection kept;
    kept.m_lfCoefficients[0] = 7.0;
    const int line[] = {1, 2, 3};
    EXPECT_EQ(pImage->FitPointMap(line, line, line, line, 3, &kept), 0);
    std::vector<int> many(CImageSTM::MAX_MAP_POINTS + 1, 1);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int>(i % 11);
    std::vector<int> manyY(many.rbegin(), many.rend());
    EXPECT_EQ(pImage->FitPointMap(many.data(), manyY.data(), many.data(), manyY.data(),
                                  static_cast<int>(many.size()), &kept),
              0);
    EXPECT_EQ(kept.m_lfCoefficients[0], 7.0);
    EXPECT_EQ(pImage->FitPointMap(firstX, firstY, secondX, secondY, 5, nullptr), 0);
}
