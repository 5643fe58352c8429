#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Interpolation.h"

namespace
{

constexpr double kNatural = 1e30;

// 1-based arrays: element 0 is unused.
struct DoubleSpline
{
    std::vector<double> x, y, y2;
    DoubleSpline(std::vector<double> knots, std::vector<double> values, double yp1, double ypn)
        : x(std::move(knots)), y(std::move(values)), y2(x.size())
    {
        EXPECT_EQ(SplineSecondDerivatives(x.data(), y.data(), Count(), yp1, ypn, y2.data()), 0);
    }
    int Count() const { return static_cast<int>(x.size()) - 1; }
    double At(double t) const
    {
        double value = -12345;
        EXPECT_EQ(SplineValue(x.data(), y.data(), y2.data(), Count(), t, &value), 0);
        return value;
    }
};

struct ShortSpline
{
    std::vector<short> x, y;
    std::vector<float> y2;
    ShortSpline(std::vector<short> knots, std::vector<short> values, float yp1, float ypn)
        : x(std::move(knots)), y(std::move(values)), y2(x.size())
    {
        EXPECT_EQ(SplineSecondDerivatives(x.data(), y.data(), Count(), yp1, ypn, y2.data()), 0);
    }
    int Count() const { return static_cast<int>(x.size()) - 1; }
    float At(float t) const
    {
        float value = -12345;
        EXPECT_EQ(SplineValue(x.data(), y.data(), y2.data(), Count(), t, &value), 0);
        return value;
    }
};

} // namespace

TEST(InterpolationTest, NaturalEndsHaveNoCurvature)
{
    const DoubleSpline doubles({0, 0, 1, 2}, {0, 0, 1, 0}, kNatural, kNatural);
    EXPECT_EQ(doubles.y2[1], 0.0);
    EXPECT_DOUBLE_EQ(doubles.y2[2], -3.0);
    EXPECT_EQ(doubles.y2[3], 0.0);

    const ShortSpline shorts({0, 0, 1, 2}, {0, 0, 1, 0}, 1e30f, 1e30f);
    EXPECT_EQ(shorts.y2[1], 0.0f);
    EXPECT_FLOAT_EQ(shorts.y2[2], -3.0f);
    EXPECT_EQ(shorts.y2[3], 0.0f);
}

TEST(InterpolationTest, ZeroEndSlopesGiveFlatEnds)
{
    // Through 0, 1, 0 the spline is 3t^2 - 2t^3 on [0, 1] and its mirror on [1, 2].
    const DoubleSpline doubles({0, 0, 1, 2}, {0, 0, 1, 0}, 0, 0);
    EXPECT_DOUBLE_EQ(doubles.y2[1], 6.0);
    EXPECT_DOUBLE_EQ(doubles.y2[2], -6.0);
    EXPECT_DOUBLE_EQ(doubles.y2[3], 6.0);
    EXPECT_DOUBLE_EQ(doubles.At(0.5), 0.5);
    EXPECT_DOUBLE_EQ(doubles.At(0.75), 0.84375);

    const double h = 1e-6;
    const DoubleSpline uneven({0, 0, 0.5, 2, 2.5, 4}, {0, 3, -1, 2, 5, 1}, 0, 0);
    EXPECT_NEAR((uneven.At(h) - uneven.At(0)) / h, 0.0, 1e-4);
    EXPECT_NEAR((uneven.At(4) - uneven.At(4 - h)) / h, 0.0, 1e-4);

    const ShortSpline shorts({0, 0, 10, 20, 30}, {0, 100, -200, 300, 50}, 0, 0);
    const float step = 1.0f / 256;
    EXPECT_NEAR((shorts.At(step) - shorts.At(0)) / step, 0.0f, 0.1f);
    EXPECT_NEAR((shorts.At(30) - shorts.At(30 - step)) / step, 0.0f, 0.1f);
}

TEST(InterpolationTest, GivenEndSlopesAreTakenAtTheEnds)
{
    const DoubleSpline spline({0, 0, 1, 3, 4}, {0, 1, 0, 2, 2}, 2.5, -1.5);
    const double h = 1e-6;
    EXPECT_NEAR((spline.At(h) - spline.At(0)) / h, 2.5, 1e-4);
    EXPECT_NEAR((spline.At(4) - spline.At(4 - h)) / h, -1.5, 1e-4);
}

TEST(InterpolationTest, NaturalSplineOfAStraightLineIsTheLine)
{
    // Unevenly spaced knots: the second differences are formed over each interval's own width.
    const DoubleSpline doubles({0, 0, 1, 3, 4, 7}, {0, -2, 1, 7, 10, 19}, kNatural, kNatural);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(doubles.y2[k], 0.0, 1e-12) << k;
    for (double t : {-1.0, 0.3, 2.0, 3.5, 6.9, 8.0})
        EXPECT_NEAR(doubles.At(t), 3 * t - 2, 1e-12) << t;

    // With the line's own slope at both ends the clamped spline is the line too.
    const ShortSpline shorts({0, 0, 2, 3, 7}, {0, 5, 9, 11, 19}, 2, 2);
    for (float t : {0.0f, 1.0f, 2.5f, 6.0f})
        EXPECT_NEAR(shorts.At(t), 2 * t + 5, 1e-4f) << t;
}

TEST(InterpolationTest, SplineValueAtAKnotIsTheKnotValue)
{
    const DoubleSpline doubles({0, -1, 0.5, 2, 2.25, 5}, {0, 3.5, -1.25, 8, 0.125, 4}, 1, kNatural);
    for (int k = 1; k <= doubles.Count(); ++k)
        EXPECT_DOUBLE_EQ(doubles.At(doubles.x[k]), doubles.y[k]) << k;
    const ShortSpline shorts({0, 0, 10, 20, 30}, {0, 100, -200, 300, 50}, 0, 1e30f);
    for (int k = 1; k <= shorts.Count(); ++k)
        EXPECT_FLOAT_EQ(shorts.At(shorts.x[k]), shorts.y[k]) << k;
}

TEST(InterpolationTest, SplineFunctionsRejectFewerThanTwoKnotsAndMissingOutputs)
{
    const double x[] = {0, 1, 2};
    const double y[] = {0, 4, 5};
    double y2[] = {7, 7, 7};
    EXPECT_EQ(SplineSecondDerivatives(x, y, 1, 0, 0, y2), -1);
    EXPECT_EQ(y2[1], 7.0);
    EXPECT_EQ(SplineSecondDerivatives(x, y, 2, 0, 0, nullptr), -1);
    double value = 9;
    EXPECT_EQ(SplineValue(x, y, y2, 1, 1.0, &value), -1);
    EXPECT_EQ(value, 9.0);
    EXPECT_EQ(SplineValue(x, y, y2, 2, 1.0, nullptr), -1);
    const short sx[] = {0, 1, 2};
    float sy2[3] = {};
    float sValue = 0;
    EXPECT_EQ(SplineSecondDerivatives(sx, sx, 0, 0.0f, 0.0f, sy2), -1);
    EXPECT_EQ(SplineValue(sx, sx, sy2, 2, 1.0f, nullptr), -1);
    EXPECT_EQ(SplineValue(sx, sx, sy2, 1, 1.0f, &sValue), -1);
}

TEST(InterpolationTest, BilinearInterpolateClampsTheCell)
{
    // value = 2 row + 3 column + 1 row column on the grid: bilinear, not planar.
    CMx<double> matrix(4, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r][c] = 2 * r + 3 * c + r * c;
    EXPECT_EQ(BilinearInterpolate(matrix, 2, 3), matrix[2][3]);
    EXPECT_EQ(BilinearInterpolate(matrix, 0, 0), 0.0);
    // Cell (1, 2): z00 = 10, z01 = 14, z10 = 14, z11 = 19.
    EXPECT_DOUBLE_EQ(BilinearInterpolate(matrix, 1.25, 2.5), 10 + 0.5 * 4 + 0.25 * 5);
    EXPECT_DOUBLE_EQ(BilinearInterpolate(matrix, 1.75, 2.5), 10 + 0.75 * 4 + 0.5 * 5);
    // Past the last row or column, and before the first, the nearest cell's triangle extends.
    EXPECT_DOUBLE_EQ(BilinearInterpolate(matrix, 2.5, 3.5), 10 + 1.5 * 4 + 1.5 * 5);
    // Cell (0, 0): z00 = 0, z01 = 3, z10 = 2, z11 = 6; fy -0.5 > fx -1 takes the second triangle.
    EXPECT_DOUBLE_EQ(BilinearInterpolate(matrix, -0.5, -1.0), -0.5 * 2 - 1.0 * 4);
    EXPECT_DOUBLE_EQ(matrix.GetValueAt(2.5, 1.25), 10 + 0.5 * 4 + 0.25 * 5);

    CMx<double> row(3, 1);
    row[0][0] = 1;
    row[0][1] = 3;
    row[0][2] = 4;
    EXPECT_DOUBLE_EQ(BilinearInterpolate(row, 0.7, 1.5), 3.5);
    EXPECT_EQ(BilinearInterpolate(CMx<double>(0, 4), 0, 0), 0.0);
}

TEST(InterpolationTest, StraightLines)
{
    EXPECT_DOUBLE_EQ(LineValueAt(1, 2, 3, 6, 2), 4.0);
    EXPECT_DOUBLE_EQ(LineValueAt(1, 2, 3, 6, -1), -2.0);
    EXPECT_EQ(LineValueAt(1, 2, 1 + 1e-17, 6, 5), 0.0);

    double value = 99;
    EXPECT_EQ(InterpolateLinear(1, 3, 2.5, 2, 6, &value), 0);
    EXPECT_DOUBLE_EQ(value, 5.0);
    value = 99;
    EXPECT_EQ(InterpolateLinear(1, 1, 2.5, 2, 6, &value), -1);
    EXPECT_EQ(value, 99.0);
    EXPECT_EQ(InterpolateLinear(1, 3, 2.5, 2, 6, nullptr), -1);
}

TEST(InterpolationTest, EvaluatePolynomial)
{
    const double c[] = {1, -2, 3};
    EXPECT_EQ(EvaluatePolynomial(5, 0, c), 1.0);
    EXPECT_EQ(EvaluatePolynomial(2, 1, c), -3.0);
    EXPECT_EQ(EvaluatePolynomial(2, 2, c), 9.0);
    EXPECT_EQ(EvaluatePolynomial(2, -1, c), 0.0);
}

TEST(TableInterpolationTest, TheFirstBracketingSegmentOrTheLastOneExtrapolating)
{
    const double ascending[] = {0, 1, 2, 4, 8, 16};
    const double y[] = {0, 10, 20, 40, 80, 160};
    const double descending[] = {16, 8, 4, 2, 1, 0};
    struct Case
    {
        const double* x;
        double xValue;
        int iSegment;
        double value;
    } const cases[] = {
        {ascending, 0.5, 0, 5},    {ascending, 1, 0, 10},   {ascending, 3, 2, 30},  {ascending, 12, 4, 120},
        {ascending, 20, 4, 200},   {ascending, -1, 4, -10}, {descending, 12, 0, 5}, {descending, 3, 2, 30},
        {descending, 0.5, 4, 120}, {descending, 16, 0, 0},
    };
    for (const Case& c : cases)
    {
        double value = -99;
        EXPECT_EQ(InterpolateInTable(c.x, y, c.xValue, &value, 6), c.iSegment) << c.xValue;
        EXPECT_DOUBLE_EQ(value, c.value) << c.xValue;
    }
    double value = -99;
    EXPECT_EQ(InterpolateInTable(ascending, y, 5, &value, 1), 0);
    EXPECT_EQ(value, 0);
    value = -99;
    EXPECT_EQ(InterpolateInTable(ascending, y, 5, &value, 0), -1);
    EXPECT_EQ(InterpolateInTable(ascending, y, 5, nullptr, 6), -1);
    EXPECT_EQ(InterpolateInTable(ascending, y, std::nan(""), &value, 6), -1);
    EXPECT_EQ(value, -99);
}

TEST(TableInterpolationTest, FractionsOfTheSamplesStayWithinThem)
{
    const double samples[] = {10, 20, 30, 40};
    struct Case
    {
        double t;
        int iLower;
        double value;
    } const cases[] = {
        {0, 0, 10},    {0.125, 0, 15}, {0.5, 2, 30},  {0.6, 2, 34},
        {0.75, 3, 40}, {1, 3, 40},     {-0.5, 0, 10}, {2, 3, 40},
    };
    for (const Case& c : cases)
    {
        double value = -99;
        EXPECT_EQ(InterpolateAtFraction(samples, c.t, &value, 4), c.iLower) << c.t;
        EXPECT_NEAR(value, c.value, 1e-12) << c.t;
    }
    double value = -99;
    EXPECT_EQ(InterpolateAtFraction(samples, 0.5, &value, 0), -1);
    EXPECT_EQ(InterpolateAtFraction(samples, std::nan(""), &value, 4), -1);
    EXPECT_EQ(InterpolateAtFraction(samples, HUGE_VAL, &value, 4), -1);
    EXPECT_EQ(value, -99);
}
