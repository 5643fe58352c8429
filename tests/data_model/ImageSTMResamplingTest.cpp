#include <gtest/gtest.h>

#include <cmath>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"

namespace
{
void FillRamp(CImageSTM& image, int rows, int columns)
{
    image.SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.m_mxData[r][c] = 10.0 * r + c;
    image.UpdateLimits();
}

// Points on a raster of columns x rows with steps 2 and 3, X running fast.
CArray<CImageSTM::CScatteredPoint*> Raster(int columns, int rows, bool bXFast, bool bDescending = false)
{
    CArray<CImageSTM::CScatteredPoint*> points;
    for (int slow = 0; slow < (bXFast ? rows : columns); ++slow)
        for (int fast = 0; fast < (bXFast ? columns : rows); ++fast)
        {
            const int c = bXFast ? (bDescending ? columns - 1 - fast : fast) : slow;
            const int r = bXFast ? slow : fast;
            points.Add(new CImageSTM::CScatteredPoint(2.0 * c, 3.0 * r, 100.0 * r + c));
        }
    return points;
}
} // namespace

TEST(ImageResamplingTest, IdentityCorrectionKeepsTheInteriorAndSetsTheLastRowAndColumnToTheMean)
{
    CImageSTM image;
    FillRamp(image, 4, 5);
    const double mean = image.GetMeanValue();
    ASSERT_TRUE(image.ApplyAffineCorrection({0, 0, 0, 1, 1, 0}, false));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
        {
            const double expected = (r == 3 || c == 4) ? mean : 10.0 * r + c;
            EXPECT_NEAR(image.m_mxData[r][c], expected, 1e-12) << r << "," << c;
        }
    // A shift by one column: each pixel takes its left neighbour's value.
    CImageSTM shifted;
    FillRamp(shifted, 4, 5);
    CArray<CImageSTM::AffineCorrection_t> corrections;
    corrections.Add({1, 0, 0, 1, 1, 0});
    ASSERT_TRUE(shifted.ApplyAffineCorrections(corrections, false));
    EXPECT_NEAR(shifted.m_mxData[1][2], 11.0, 1e-12);
    EXPECT_NEAR(shifted.m_mxData[1][0], mean, 1e-12);
    // A singular map leaves every pixel at the mean.
    CImageSTM flat;
    FillRamp(flat, 3, 3);
    const double flatMean = flat.GetMeanValue();
    ASSERT_TRUE(flat.ApplyAffineCorrection({0, 0, 0, 0, 0, 0}, false));
    EXPECT_DOUBLE_EQ(flat.m_mxData[1][1], flatMean);
}

TEST(ImageResamplingTest, LinearizingWithTheIdentityLawReproducesTheImage)
{
    CImageSTM image;
    FillRamp(image, 5, 6);
    std::unique_ptr<CImageSTM> pResult(image.Linearize({0, 1, 0}, {0, 1, 0}));
    ASSERT_TRUE(pResult);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(pResult->m_mxData[r][c], image.m_mxData[r][c], 1e-12) << r << "," << c;

    // Stretching the columns by 2: whole steps land on even columns, half steps between.
    std::unique_ptr<CImageSTM> pStretched(image.Linearize({0, 2, 0}, {0, 1, 0}));
    ASSERT_TRUE(pStretched);
    EXPECT_NEAR(pStretched->m_mxData[2][2], image.m_mxData[2][1], 1e-12);
    EXPECT_NEAR(pStretched->m_mxData[2][1], image.m_mxData[2][0] + 0.5, 1e-12);
}

TEST(ImageResamplingTest, LinearizingACalibrationImageMovesOnlyItsMarks)
{
    CImageSTM image;
    image.SetSize(4, 4);
    image.m_mxData.Fill(0.0);
    image.m_mxData[1][1] = 1.0;
    image.UpdateLimits();
    image.SetLinearCalibrationImage();
    const double mean = image.GetMeanValue();
    std::unique_ptr<CImageSTM> pResult(image.Linearize({0, 2, 0}, {0, 1, 0}));
    ASSERT_TRUE(pResult);
    EXPECT_EQ(pResult->m_mxData[1][2], 1.0);
    EXPECT_DOUBLE_EQ(pResult->m_mxData[1][1], mean + 0.5);
    EXPECT_DOUBLE_EQ(pResult->m_mxData[0][0], mean + 0.5);
}

TEST(ImageResamplingTest, RegularRastersBecomeImagesAndOthersAreRefused)
{
    CImageSTM image;
    CArray<CImageSTM::CScatteredPoint*> points = Raster(4, 3, true);
    ASSERT_TRUE(image.InterpolateScattered(points, "nm", "nm", "pA", true, false, false, -1, -1));
    EXPECT_EQ(image.GetRows(), 3);
    EXPECT_EQ(image.GetColumns(), 4);
    EXPECT_EQ(image.m_mxData[2][3], 203.0);
    EXPECT_EQ(points[0], nullptr);
    EXPECT_EQ(image.GetXAmplitude().GetValue("nm"), 6.0);
    EXPECT_EQ(image.GetYAmplitude().GetValue("nm"), 6.0);
    EXPECT_EQ(image.GetZAmplitude().GetValue("pA"), 203.0);
    EXPECT_EQ(image.GetZAmplitude().GetUnit(), CString("pA"));

    // Y fast, both axes reversed.
    CImageSTM columns;
    CArray<CImageSTM::CScatteredPoint*> byColumns = Raster(4, 3, false);
    ASSERT_TRUE(columns.InterpolateScattered(byColumns, "nm", "nm", "nm", true, true, true, -1, -1));
    EXPECT_EQ(columns.GetRows(), 3);
    EXPECT_EQ(columns.GetColumns(), 4);
    EXPECT_EQ(columns.m_mxData[0][0], 203.0);

    // One line: a row of all the points.
    CArray<CImageSTM::CScatteredPoint*> line;
    for (int i = 0; i < 5; ++i)
        line.Add(new CImageSTM::CScatteredPoint(i, 7.0, i));
    CImageSTM row;
    ASSERT_TRUE(row.InterpolateScattered(line, "nm", "nm", "nm", true, false, false, -1, -1));
    EXPECT_EQ(row.GetRows(), 1);
    EXPECT_EQ(row.GetColumns(), 5);

    // X decreasing inside the rows: no raster, so the points are gridded, into the size asked.
    CArray<CImageSTM::CScatteredPoint*> descending = Raster(4, 3, true, true);
    CImageSTM scattered;
    EXPECT_TRUE(scattered.InterpolateScattered(descending, "nm", "nm", "nm", true, false, false, 5, 2));
    EXPECT_EQ(scattered.GetColumns(), 5);
    EXPECT_EQ(scattered.GetRows(), 2);
    EXPECT_EQ(scattered.GetXAmplitude().GetValue("nm"), 6.0);
    CArray<CImageSTM::CScatteredPoint*> none;
    EXPECT_FALSE(scattered.InterpolateScattered(none, "nm", "nm", "nm", true, false, false, -1, -1));
}
