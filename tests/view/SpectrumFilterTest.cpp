#include <gtest/gtest.h>

#include <cmath>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "view/SpectrumFilter.h"

namespace
{
CImageSTM MakeImage(int rows, int columns)
{
    CImageSTM image;
    image.SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.m_mxData[r][c] = std::sin(0.7 * r + 0.3 * c * c) + 0.1 * r * c;
    image.UpdateLimits();
    return image;
}
} // namespace

// The spectrum's layout undone gives the transform's own order, cell for cell.
TEST(SpectrumFilterTest, UnshiftingUndoesTheSpectrumLayoutExactly)
{
    struct Case_t
    {
        int rows;
        int columns;
    };
    for (const Case_t& size : {Case_t{8, 8}, Case_t{16, 4}, Case_t{4, 32}, Case_t{6, 10}})
    {
        const CImageSTM image = MakeImage(size.rows, size.columns);
        CMx<double> real;
        CMx<double> imaginary;
        CMx<double> workReal;
        CMx<double> workImaginary;
        ASSERT_TRUE(image.PrepareFFT(real, imaginary, workReal, workImaginary, CImageSTM::FFT_2D,
                                     size.columns, size.rows, true));
        CMx<double> unshiftedReal;
        CMx<double> unshiftedImaginary;
        ASSERT_TRUE(CImageMovie::SwapFFTQuadrants(unshiftedReal, unshiftedImaginary, size.columns, size.rows,
                                                  real, imaginary));
        // PrepareFFT leaves the plain transform in its work matrices.
        for (int r = 0; r < size.rows; ++r)
            for (int c = 0; c < size.columns; ++c)
            {
                EXPECT_EQ(unshiftedReal[r][c], workReal[r][c]) << size.rows << "x" << size.columns;
                EXPECT_EQ(unshiftedImaginary[r][c], workImaginary[r][c]) << size.rows << "x" << size.columns;
            }
    }
    CMx<double> a(4, 4);
    CMx<double> b(4, 2);
    CMx<double> outA;
    CMx<double> outB;
    EXPECT_FALSE(CImageMovie::SwapFFTQuadrants(outA, outB, 4, 4, a, b));
}

TEST(SpectrumFilterTest, RectangleMarksTheWholeBoxAndEllipseOnlyTheInscribedOne)
{
    CMx<double> rectangle(16, 16);
    rectangle.Fill(0.0);
    MarkShape(rectangle, 2, 3, 6, 7, FILTER_WINDOW_RECTANGLE);
    CMx<double> ellipse(16, 16);
    ellipse.Fill(0.0);
    MarkShape(ellipse, 2, 3, 6, 7, FILTER_WINDOW_ELLIPSE);
    for (int j = 3; j <= 7; ++j)
        for (int i = 2; i <= 6; ++i)
        {
            EXPECT_EQ(rectangle[j][i], 1.0);
            // The twin sits point-symmetric about the zero frequency (7, 7).
            EXPECT_EQ(rectangle[14 - j][14 - i], 1.0);
        }
    EXPECT_EQ(rectangle[2][2], 0.0);
    EXPECT_EQ(ellipse[5][4], 1.0);
    EXPECT_EQ(ellipse[3][2], 0.0) << "a corner lies outside the ellipse";
    EXPECT_EQ(ellipse[14 - 3][14 - 2], 0.0);
    EXPECT_EQ(ellipse[5][2], 1.0) << "the end of an axis lies on the boundary";
}

// Marks of no width or no height, and a single cell, keep every window finite in 0..1 with the
// centre at 1; the tapered windows fall to 0 at the boundary.
TEST(SpectrumFilterTest, EveryWindowStaysFiniteInZeroToOne)
{
    struct Mark_t
    {
        int x0;
        int y0;
        int x1;
        int y1;
    };
    for (int window = 0; window < FILTER_WINDOW_COUNT; ++window)
        for (const Mark_t& mark : {Mark_t{5, 5, 5, 5}, Mark_t{2, 6, 10, 6}, Mark_t{6, 1, 6, 9},
                                   Mark_t{1, 2, 12, 9}, Mark_t{-3, -2, 4, 3}})
        {
            CMx<double> mask(16, 16);
            mask.Fill(0.0);
            MarkShape(mask, mark.x0, mark.y0, mark.x1, mark.y1, window);
            for (int r = 0; r < 16; ++r)
                for (int c = 0; c < 16; ++c)
                {
                    ASSERT_TRUE(std::isfinite(mask[r][c])) << window;
                    ASSERT_GE(mask[r][c], 0.0);
                    ASSERT_LE(mask[r][c], 1.0);
                }
            const int cx = static_cast<int>(std::trunc((mark.x0 + mark.x1) * 0.5));
            const int cy = static_cast<int>(std::trunc((mark.y0 + mark.y1) * 0.5));
            if (cx >= 0 && cy >= 0)
            {
                EXPECT_EQ(mask[cy][cx], 1.0) << "window " << window;
            }
        }
    for (int window = FILTER_WINDOW_BLACKMAN; window < FILTER_WINDOW_COUNT; ++window)
    {
        EXPECT_DOUBLE_EQ(FilterWindowValue(window, 0.0, 4.0), 1.0) << window;
        EXPECT_EQ(FilterWindowValue(window, 4.5, 4.0), 0.0) << window;
    }
    EXPECT_NEAR(FilterWindowValue(FILTER_WINDOW_HANN_2, 2.0, 4.0), 0.5, 1e-7);
    EXPECT_NEAR(FilterWindowValue(FILTER_WINDOW_HAMMING, 4.0, 4.0), 0.08, 1e-7);
    EXPECT_EQ(FilterWindowValue(FILTER_WINDOW_RECTANGLE, 9.0, 4.0), 1.0);
}

TEST(SpectrumFilterTest, ZoomTakesTheNearestCellAroundTheCentre)
{
    CMx<double> source(8, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            source[r][c] = 10 * r + c;
    CMx<double> target(8, 8);
    ZoomSpectrum(source, target, 1.0, 0);
    EXPECT_EQ(target[5][6], 56.0);
    ZoomSpectrum(source, target, 2.0, 0);
    // Offsets (1 - 1/2) * 3 + 0.5 = 2: cell i takes 2 + i/2.
    EXPECT_EQ(target[0][0], 22.0);
    EXPECT_EQ(target[3][5], 10 * 3 + 4.0);
    ZoomSpectrum(source, target, 2.0, 1);
    EXPECT_EQ(target[3][5], 10 * 3 + 4.0) << "row spectra zoom only their columns";
    EXPECT_EQ(target[7][0], 72.0);
    EXPECT_EQ(NextPowerOfTwo(100), 128);
    EXPECT_EQ(NextPowerOfTwo(64), 64);
    EXPECT_EQ(NextPowerOfTwo(1), 1);
}
