#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/ImageSTM.h"
#include "data/RandomInterpol.h"

namespace
{
struct Samples_t
{
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> z;

    void Add(double px, double py, double pz)
    {
        x.push_back(px);
        y.push_back(py);
        z.push_back(pz);
    }
    int Count() const { return static_cast<int>(x.size()); }
};

// n samples spread over width x height by a fixed pseudo-random sequence, with the corners
// present so the extents are exact; z = x + y.
Samples_t Spread(int n, double width, double height)
{
    Samples_t samples;
    samples.Add(0.0, 0.0, 0.0);
    samples.Add(width, height, width + height);
    unsigned int state = 12345u;
    auto next = [&state]() { return ((state = state * 1103515245u + 12345u) >> 8) / 16777216.0; };
    while (samples.Count() < n)
    {
        const double px = next() * width;
        const double py = next() * height;
        samples.Add(px, py, px + py);
    }
    return samples;
}

bool Grid(CRandomInterpol& interpol, const Samples_t& samples, int rows, int columns)
{
    return interpol.SetPoints(samples.x.data(), samples.y.data(), samples.z.data(), samples.Count()) &&
           interpol.Interpolate(false, rows, columns);
}

TEST(RandomInterpolTest, TheAutomaticGridHoldsAboutOneCellPerSampleWithTheSamplesAspect)
{
    struct Case_t
    {
        const char* pszName;
        int n;
        double width;
        double height;
        int rows;
        int columns;
        int expectedColumns;
        int expectedRows;
    };
    const Case_t cases[] = {{"square", 100, 50.0, 50.0, -1, -1, 10, 10},
                            {"twice as wide", 100, 100.0, 50.0, -1, -1, 14, 7},
                            {"the caller's size", 100, 100.0, 50.0, 3, 5, 5, 3},
                            {"one of the two given", 100, 50.0, 50.0, 3, -1, 10, 10},
                            {"a thin strip, capped", 1000, 1e6, 1.0, -1, -1, CRandomInterpol::MAX_SIDE, 1}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CRandomInterpol interpol;
        ASSERT_TRUE(Grid(interpol, Spread(test.n, test.width, test.height), test.rows, test.columns));
        EXPECT_EQ(interpol.GetColumns(), test.expectedColumns);
        EXPECT_EQ(interpol.GetRows(), test.expectedRows);
    }
}

TEST(RandomInterpolTest, RefusesNoSamplesSamplesOnALineAndSizesOutsideTheLimit)
{
    CRandomInterpol interpol;
    EXPECT_FALSE(Grid(interpol, Samples_t(), -1, -1));
    Samples_t column;
    for (int i = 0; i < 5; ++i)
        column.Add(1.0, i, i);
    EXPECT_FALSE(Grid(interpol, column, -1, -1));
    Samples_t row;
    for (int i = 0; i < 5; ++i)
        row.Add(i, 2.0, i);
    EXPECT_FALSE(Grid(interpol, row, -1, -1));
    EXPECT_EQ(interpol.GetColumns(), 0);
    const Samples_t samples = Spread(20, 10.0, 10.0);
    EXPECT_FALSE(Grid(interpol, samples, 0, 4));
    EXPECT_FALSE(Grid(interpol, samples, 4, CRandomInterpol::MAX_SIDE + 1));
    CImageSTM image;
    interpol.ToImage(&image);
    EXPECT_EQ(image.GetRows(), 0);
}

// On a grid of one cell per unit (extent samples at (0, 0) and (20, 20), far from the rest), a
// sample spreads exp(-5 d^2) of its weight to a node d cells away.
TEST(RandomInterpolTest, ASampleOneCellAwayWeighsExpMinusFive)
{
    Samples_t samples;
    samples.Add(0.0, 0.0, 5.0);
    samples.Add(20.0, 20.0, 5.0);
    samples.Add(10.0, 10.0, 0.0);
    samples.Add(11.0, 10.0, 1.0);
    CRandomInterpol interpol;
    ASSERT_TRUE(Grid(interpol, samples, 20, 20));
    const double w1 = std::exp(-5.0);
    EXPECT_DOUBLE_EQ(interpol.GetValue(10, 10), w1 / (1.0 + w1));
    EXPECT_DOUBLE_EQ(interpol.GetValue(11, 10), 1.0 / (1.0 + w1));
    // Two cells away: exp(-20) against exp(-5) of the nearer sample.
    const double w2 = std::exp(-20.0);
    EXPECT_DOUBLE_EQ(interpol.GetValue(12, 10), w1 / (w1 + w2));
}

TEST(RandomInterpolTest, SamplesClusteredInACornerStillFillTheWholeGrid)
{
    // Thirty samples within a cell of the corner and one at the far corner: cells in the middle
    // lie more than 10 cells from any sample, where exp(-5 d^2) alone underflows to 0.
    Samples_t samples;
    for (int k = 0; k < 30; ++k)
        samples.Add(0.02 * k, 0.015 * k, 3.0);
    samples.Add(40.0, 40.0, 3.0);
    CRandomInterpol interpol;
    ASSERT_TRUE(Grid(interpol, samples, 40, 40));
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i)
            ASSERT_NEAR(interpol.GetValue(j, i), 3.0, 1e-12) << j << ", " << i;
}

TEST(RandomInterpolTest, AGapTakesTheWeightedMeanOfItsNearestFilledCells)
{
    // Samples on every node of a 21 x 21 grid but a 9 x 9 hole in the middle, z = the column.
    Samples_t samples;
    for (int j = 0; j <= 20; ++j)
        for (int i = 0; i <= 20; ++i)
            if (std::abs(j - 10) > 4 || std::abs(i - 10) > 4)
                samples.Add(j, i, j);
    CRandomInterpol interpol;
    ASSERT_TRUE(Grid(interpol, samples, 20, 20));
    // Only the centre lies more than 4 cells from every sample: it takes the mean of its eight
    // neighbours, those at 1 cell weighing 1 and the diagonal ones exp(-5 (2 - 1)).
    double sumW = 0.0;
    double sumWZ = 0.0;
    for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di)
            if (dj != 0 || di != 0)
            {
                const double w = dj != 0 && di != 0 ? std::exp(-5.0) : 1.0;
                sumW += w;
                sumWZ += w * interpol.GetValue(10 + dj, 10 + di);
            }
    EXPECT_NEAR(interpol.GetValue(10, 10), sumWZ / sumW, 1e-12);
    EXPECT_NEAR(interpol.GetValue(10, 10), 10.0, 1e-9);

    CImageSTM image;
    interpol.ToImage(&image);
    ASSERT_EQ(image.GetColumns(), 20);
    ASSERT_EQ(image.GetRows(), 20);
    // Grid column 0, the smallest x, is the image's last column.
    EXPECT_EQ(image.m_mxData[3][19], interpol.GetValue(0, 3));
    EXPECT_EQ(image.m_mxData[3][0], interpol.GetValue(19, 3));
    EXPECT_GE(image.GetMaximum(), interpol.GetValue(19, 3));
}

TEST(RandomInterpolTest, ScatteredPointsBecomeAnImageWithTheirExtents)
{
    struct Case_t
    {
        double width;
        int columns;
        int rows;
    };
    const Case_t cases[] = {{50.0, 10, 10}, {100.0, 14, 7}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.width);
        const Samples_t samples = Spread(100, test.width, 50.0);
        CArray<CImageSTM::CScatteredPoint*> points;
        for (int k = 0; k < samples.Count(); ++k)
            points.Add(new CImageSTM::CScatteredPoint(samples.x[k], samples.y[k], samples.z[k]));
        CImageSTM image;
        ASSERT_TRUE(image.InterpolateScattered(points, "nm", "nm", "pA", true, false, false, -1, -1));
        EXPECT_EQ(image.GetColumns(), test.columns);
        EXPECT_EQ(image.GetRows(), test.rows);
        EXPECT_EQ(image.GetXAmplitude().GetValue("nm"), test.width);
        EXPECT_EQ(image.GetYAmplitude().GetValue("nm"), 50.0);
        EXPECT_EQ(image.GetZAmplitude().GetUnit(), CString("pA"));
        // z = x + y rises towards the image's first column and its last row.
        EXPECT_GT(image.m_mxData[test.rows - 1][0], image.m_mxData[0][test.columns - 1]);
    }
}
} // namespace
