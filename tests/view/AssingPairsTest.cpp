#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "acquisition/PiezoFile.h"
#include "data/ImageSTM.h"
#include "view/AssingPairs.h"

namespace
{
// A map of marked points: 1.0 at O + p·u + q·w inside the image, 0 elsewhere.
void MarkLattice(CImageSTM& image, int size, CPoint o, CPoint u, CPoint w)
{
    image.SetSize(size, size);
    image.ZeroData();
    for (int p = -40; p < 40; ++p)
        for (int q = -40; q < 40; ++q)
        {
            const int x = o.x + p * u.x + q * w.x;
            const int y = o.y + p * u.y + q * w.y;
            if (x >= 0 && y >= 0 && x < size && y < size)
                image.m_mxData[y][x] = 1.0;
        }
}

// The calibration file registered while the test runs.
class AssingPairsTest : public ::testing::Test
{
protected:
    void SetUp() override { SetPiezoFile(&m_file); }
    void TearDown() override { SetPiezoFile(nullptr); }
    CPiezoFile m_file;
};
} // namespace

TEST_F(AssingPairsTest, EveryPointOfASquareLatticeIsPairedOnceWithItsIndex)
{
    CImageSTM image;
    MarkLattice(image, 128, {20, 20}, {10, 0}, {0, 10});
    CAssingPairs pairs;
    pairs.SetImage(&image);
    pairs.SetVectorPoints(CRealPoint(20, 20), CRealPoint(30, 20), CRealPoint(20, 30));
    pairs.AssignPairs();
    // Columns and rows 0, 10, ... 120.
    ASSERT_EQ(pairs.GetPairCount(), 13 * 13);
    std::set<std::pair<int, int>> measured;
    for (int i = 0; i < pairs.GetPairCount(); ++i)
    {
        CPoint point;
        CRealPoint ideal;
        CPoint index;
        pairs.GetPair(i, &point, &ideal, &index);
        EXPECT_TRUE(measured.insert({point.x, point.y}).second) << point.x << ", " << point.y;
        EXPECT_EQ(point.x, 20 + 10 * index.x);
        EXPECT_EQ(point.y, 20 + 10 * index.y);
        EXPECT_DOUBLE_EQ(ideal.x, point.x);
        EXPECT_DOUBLE_EQ(ideal.y, point.y);
    }
    // An undistorted lattice fits the identity.
    const std::vector<float>& a = pairs.GetCoefficients(0);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_NEAR(a[0], 0.0, 1e-3);
    EXPECT_NEAR(a[1], 1.0, 1e-5);
    EXPECT_NEAR(a[2], 0.0, 1e-7);
}

TEST_F(AssingPairsTest, AStepThatWouldGrowBeyondTheToleranceKeepsItsVectorAndPairsNothing)
{
    CImageSTM image;
    MarkLattice(image, 64, {20, 20}, {10, 0}, {0, 10});
    // The site 10 pixels below the origin holds its point 16 pixels below: 1.6 times the step.
    image.m_mxData[10][20] = 0.0;
    image.m_mxData[4][20] = 1.0;
    CAssingPairs pairs;
    pairs.SetImage(&image);
    pairs.SetVectorPoints(CRealPoint(20, 20), CRealPoint(30, 20), CRealPoint(20, 30));
    pairs.AssignPairs();
    EXPECT_EQ(pairs.FindIdealOfPoint(CPoint(20, 4)).x, CAssingPairs::SENTINEL_REAL);
    // The walk went on with its own step: the next site down finds its point.
    const CRealPoint next = pairs.FindIdealOfPoint(CPoint(20, 0));
    EXPECT_DOUBLE_EQ(next.x, 20.0);
    EXPECT_DOUBLE_EQ(next.y, 0.0);
    EXPECT_EQ(pairs.GetPairCount(), 7 * 7 - 1);
}

TEST_F(AssingPairsTest, WithoutMarkedPointsOrWithVectorsUnderAPixelNothingIsPairedAndTheCalibrationStays)
{
    const float a[3] = {1.0f, 2.0f, 3.0f};
    const float b[3] = {4.0f, 5.0f, 6.0f};
    m_file.SetCoefficients(a, b, a, b);
    CImageSTM image;
    image.SetSize(32, 32);
    image.ZeroData();
    CAssingPairs pairs;
    pairs.SetImage(&image);
    pairs.SetVectorPoints(CRealPoint(5, 5), CRealPoint(10, 5), CRealPoint(5, 10));
    pairs.AssignPairs();
    EXPECT_EQ(pairs.GetPairCount(), 0);
    MarkLattice(image, 32, {5, 5}, {5, 0}, {0, 5});
    pairs.SetVectorPoints(CRealPoint(5, 5), CRealPoint(5.5, 5), CRealPoint(5, 10));
    pairs.AssignPairs();
    EXPECT_EQ(pairs.GetPairCount(), 0);
    float fa[3];
    float fb[3];
    float fia[3];
    float fib[3];
    m_file.GetCoefficients(fa, fb, fia, fib);
    EXPECT_EQ(fa[2], 3.0f);
    EXPECT_EQ(fb[0], 4.0f);
    // An index outside the pairs leaves the outputs.
    CPoint point(7, 7);
    CRealPoint ideal(8, 8);
    pairs.GetPair(0, &point, &ideal);
    pairs.GetPair(-1, &point, &ideal);
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(ideal.y, 8.0);
}

TEST_F(AssingPairsTest, FreeSitesFindThemselvesAndSitesTheirIndexes)
{
    CImageSTM image;
    image.SetSize(64, 64);
    image.ZeroData();
    CAssingPairs pairs;
    pairs.SetImage(&image);
    pairs.SetVectorPoints(CRealPoint(20, 20), CRealPoint(30, 20), CRealPoint(20, 30));
    pairs.ComputeFreeSites();
    // Columns and rows 0, 10, ... 60.
    EXPECT_EQ(pairs.GetFreeSiteCount(), 7 * 7);
    EXPECT_EQ(pairs.FindNearestFreeSite(40, 30), CPoint(40, 30));
    EXPECT_EQ(pairs.FindNearestFreeSite(43, 26), CPoint(40, 30));
    CPoint index(99, 99);
    EXPECT_EQ(pairs.FindSiteIndex(CRealPoint(40, 10), &index), 0);
    EXPECT_EQ(index, CPoint(2, -1));
    EXPECT_EQ(pairs.FindSiteIndex(CRealPoint(41, 10), &index), -1);
    EXPECT_EQ(index, CPoint(2, -1));
    // Removing and adding a point write its marks.
    pairs.MarkPointPresent(3, 4);
    EXPECT_EQ(image.m_mxData[4][3], 1.0);
    EXPECT_EQ(pairs.FindNearestPoint(0, 0, false), CPoint(3, 4));
    pairs.MarkPointRemoved(3, 4);
    EXPECT_EQ(image.m_mxData[4][3], 10000.0);
    EXPECT_EQ(pairs.FindNearestPoint(0, 0, false), CPoint(CAssingPairs::SENTINEL, CAssingPairs::SENTINEL));
}

TEST_F(AssingPairsTest, TheFitsOfAddedPairsRecoverAKnownQuadraticBothWays)
{
    CAssingPairs pairs;
    // Ideal = c0 + c1 t + c2 t^2 of the measured t, in x and in y.
    const double cx[3] = {0.5, 1.02, -0.0001};
    const double cy[3] = {-1.0, 0.98, 0.0002};
    for (int y = 0; y < 128; y += 8)
        for (int x = 0; x < 128; x += 8)
            pairs.AddPair(CPoint(x, y),
                          CRealPoint(cx[0] + cx[1] * x + cx[2] * x * x, cy[0] + cy[1] * y + cy[2] * y * y),
                          CPoint(0, 0));
    ASSERT_TRUE(pairs.FitPolynomials());
    // The fit runs in single precision, as the calibration keeps it: within 5 thousandths of a
    // pixel over the image.
    const std::vector<float>& a = pairs.GetCoefficients(0);
    const std::vector<float>& b = pairs.GetCoefficients(1);
    for (int t = 0; t < 128; ++t)
    {
        EXPECT_NEAR(a[0] + a[1] * t + a[2] * t * t, cx[0] + cx[1] * t + cx[2] * t * t, 5e-3) << t;
        EXPECT_NEAR(b[0] + b[1] * t + b[2] * t * t, cy[0] + cy[1] * t + cy[2] * t * t, 5e-3) << t;
    }
    float fa[3];
    float fb[3];
    float fia[3];
    float fib[3];
    m_file.GetCoefficients(fa, fb, fia, fib);
    EXPECT_FLOAT_EQ(fa[1], pairs.GetCoefficients(0)[1]);
    // The inverse maps the ideal back onto the measured.
    const double ideal = cx[0] + cx[1] * 100 + cx[2] * 100 * 100;
    EXPECT_NEAR(fia[0] + fia[1] * ideal + fia[2] * ideal * ideal, 100.0, 1e-2);
}

TEST_F(AssingPairsTest, ALargeGratingIsPairedWhole)
{
    // 50 x 50 features 20 pixels apart on 1024 x 1024.
    CImageSTM image;
    image.SetSize(1024, 1024);
    image.ZeroData();
    for (int q = 0; q < 50; ++q)
        for (int p = 0; p < 50; ++p)
            image.m_mxData[12 + 20 * q][12 + 20 * p] = 1.0;
    CAssingPairs pairs;
    pairs.SetImage(&image);
    pairs.SetVectorPoints(CRealPoint(12, 12), CRealPoint(32, 12), CRealPoint(12, 32));
    pairs.AssignPairs();
    EXPECT_EQ(pairs.GetPairCount(), 2500);
}
