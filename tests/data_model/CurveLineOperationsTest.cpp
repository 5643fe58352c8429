#include "data/CurveLineOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/ProcessLogTest.h"
#include "foundation/LeastSquaresFits.h"

namespace
{
using Values = std::vector<double>;

void ExpectValues(const Values& actual, const Values& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
}

Values Range(int n, double first = 0.0, double step = 1.0)
{
    Values values(n);
    for (int i = 0; i < n; ++i)
        values[i] = first + i * step;
    return values;
}

class CurveLineOperationsTest : public ProcessLogTest
{
};
} // namespace

TEST_F(CurveLineOperationsTest, LinearRegressionFitsTheLineAndStaysFiniteOnOneX)
{
    const Values x = {0, 1, 2, 3};
    const Values y = {0, 2, 1, 3};
    double slope = 0;
    double intercept = 0;
    LinearRegression(x.data(), y.data(), 4, &slope, &intercept);
    // Sx 6, Sy 6, Sxx 14, Sxy 13: slope (52 - 36) / 20, intercept (84 - 78) / 20.
    EXPECT_DOUBLE_EQ(slope, 0.8);
    EXPECT_DOUBLE_EQ(intercept, 0.3);

    const Values same = {2, 2, 2};
    const Values values = {1, 2, 6};
    LinearRegression(same.data(), values.data(), 3, &slope, &intercept);
    EXPECT_EQ(slope, 0.0);
    EXPECT_DOUBLE_EQ(intercept, 3.0) << "the mean of y";
}

TEST_F(CurveLineOperationsTest, SmoothingAveragesThreeInputValues)
{
    struct Case
    {
        Values input;
        Values expected;
    };
    const Case cases[] = {
        {{1, 2, 6, 2, 1}, {1, 3, 10.0 / 3.0, 3, 1}},
        // Each mean takes the values before the call, not the smoothed neighbour.
        {{0, 3, 0, 3, 0, 3}, {0, 1, 2, 1, 2, 3}},
        {{4, 8}, {4, 8}},
        {{5}, {5}},
    };
    for (const Case& c : cases)
    {
        Values y = c.input;
        ASSERT_EQ(SmoothMovingAverage(y.data(), static_cast<int>(y.size()), 3), 0);
        ExpectValues(y, c.expected);
    }
}

TEST_F(CurveLineOperationsTest, OffsetsSubtractTheValueAtZeroOrAtAnEnd)
{
    Values x = {-1, 1};
    Values y = {0, 2};
    SubtractValueAtZeroCrossing(x.data(), y.data(), 2);
    // The chord's value at x = 0 is 1.
    ExpectValues(y, {-1, 1});

    x = {-2, 0, 2};
    y = {5, 7, 9};
    SubtractValueAtZeroCrossing(x.data(), y.data(), 3);
    ExpectValues(y, {-2, 0, 2});

    // A sweep that ends at 0.
    x = {-2, -1, 0};
    y = {5, 7, 9};
    SubtractValueAtZeroCrossing(x.data(), y.data(), 3);
    ExpectValues(y, {-4, -2, 0});
    x = {0};
    y = {3};
    SubtractValueAtZeroCrossing(x.data(), y.data(), 1);
    ExpectValues(y, {0});

    x = {1, 2, 3};
    y = {4, 5, 6};
    SubtractValueAtZeroCrossing(x.data(), y.data(), 3);
    // No zero, no change.
    ExpectValues(y, {4, 5, 6});

    x = {3, 2, 1};
    y = {10, 20, 30};
    SubtractValueAtMinX(x.data(), y.data(), 3);
    ExpectValues(y, {-20, -10, 0});
    y = {10, 20, 30};
    SubtractValueAtMaxX(x.data(), y.data(), 3);
    ExpectValues(y, {0, 10, 20});
}

TEST_F(CurveLineOperationsTest, SimpsonIntegralWeighsOneFourTwoFourOne)
{
    struct Case
    {
        Values x;
        Values y;
        double expected;
    };
    const Case cases[] = {
        // x^2 over 0..2: 1/3 (0 + 4 + 4 x 1) = 8/3, exact.
        {{0, 1, 2}, {0, 1, 4}, 8.0 / 3.0},
        // x^3 over 0..4: 1/3 (0 + 64 + 4 x 1 + 2 x 8 + 4 x 27) = 64, exact for cubics.
        {{0, 1, 2, 3, 4}, {0, 1, 8, 27, 64}, 64.0},
        // Two points: the ends only, 1/3 (1 + 3).
        {{0, 1}, {1, 3}, 4.0 / 3.0},
        // The step is taken from the first two points, whatever the direction.
        {{2, 1, 0}, {0, 1, 4}, 8.0 / 3.0},
        {{0}, {5}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SimpsonIntegral(c.x.data(), c.y.data(), static_cast<int>(c.x.size())), c.expected, 1e-12);
}

TEST_F(CurveLineOperationsTest, DerivativeTakesTheSlopeOfEachLocalWindow)
{
    const Values x = Range(5);
    struct Case
    {
        int window;
        Values expected;
    };
    // y = x^2. Window 2: points (i - 1, i), point 0 with point 1. Window 3: (i - 1 .. i + 1) clipped,
    // a centred three-point fit gives 2i, the ends the chords 1 and 7.
    const Case cases[] = {{2, {1, 1, 3, 5, 7}}, {3, {1, 2, 4, 6, 7}}, {1, {1, 1, 3, 5, 7}}};
    for (const Case& c : cases)
    {
        Values y = {0, 1, 4, 9, 16};
        ASSERT_EQ(DerivativeByLocalSlope(x.data(), y.data(), 5, c.window), 0);
        ExpectValues(y, c.expected);
    }

    // Window -1 on 100 points is 100 / 14 = 7, a window centred on i: the slope of x^2 is 2i exactly.
    const Values x100 = Range(100);
    Values y100(100);
    for (int i = 0; i < 100; ++i)
        y100[i] = x100[i] * x100[i];
    ASSERT_EQ(DerivativeByLocalSlope(x100.data(), y100.data(), 100, -1), 0);
    EXPECT_NEAR(y100[50], 100.0, 1e-9);
    EXPECT_NEAR(y100[20], 40.0, 1e-9);
}

TEST_F(CurveLineOperationsTest, LinesOutsideTheLimitsAreRefusedUnchanged)
{
    Values x = {0, 1};
    Values y = {3, 4};
    EXPECT_EQ(DerivativeByLocalSlope(x.data(), y.data(), 2, -1), -1);
    ExpectValues(y, {3, 4});
    EXPECT_EQ(NormalizedDerivative(x.data(), y.data(), 2, -1), -1);
    ExpectValues(y, {3, 4});

    const int n = CURVE_LINE_MAX_POINTS + 1;
    Values xLong = Range(n, 1.0);
    Values yLong = Range(n, 2.0, 2.0);
    const Values before = yLong;
    EXPECT_EQ(DerivativeByLocalSlope(xLong.data(), yLong.data(), n, -1), -1);
    EXPECT_EQ(NormalizedDerivative(xLong.data(), yLong.data(), n, -1), -1);
    EXPECT_EQ(NormalizedDerivativeRealSpace(xLong.data(), yLong.data(), n, 0.1, 0.0, -1), -1);
    EXPECT_EQ(NormalizedDerivativeFFT(xLong.data(), yLong.data(), n, 0.1, 0.0, -1), -1);
    EXPECT_EQ(MeanAbsRatioInWindow(xLong.data(), yLong.data(), n, 1), -1);
    EXPECT_EQ(BroadenedIVRealSpace(xLong.data(), yLong.data(), n, 0.1, 0.0), -1);
    EXPECT_EQ(BroadenedIVFFT(xLong.data(), yLong.data(), n, 0.1, 0.0), -1);
    EXPECT_EQ(yLong, before);
    EXPECT_TRUE(LogContains("longer than 4096"));

    // The longest line the routines take.
    const int m = CURVE_LINE_MAX_POINTS;
    EXPECT_EQ(DerivativeByLocalSlope(xLong.data(), yLong.data(), m, -1), 0);
    EXPECT_NEAR(yLong[m / 2], 2.0, 1e-9);
}

TEST_F(CurveLineOperationsTest, MeanRatioLeavesOutThePointsAtZeroVoltage)
{
    Values x = {1, 2, 4};
    Values y = {2, 2, 2};
    // Ratios 2, 1, 0.5: the means over (0, 1), (0, 1, 2) and (1, 2).
    ASSERT_EQ(MeanAbsRatioInWindow(x.data(), y.data(), 3, 1), 0);
    ExpectValues(y, {1.5, 3.5 / 3.0, 0.75});

    x = {-1, 0, 1};
    y = {-1, 0, 1};
    ASSERT_EQ(MeanAbsRatioInWindow(x.data(), y.data(), 3, 1), 0);
    ExpectValues(y, {1, 1, 1});
    EXPECT_EQ(MeanAbsRatioInWindow(x.data(), y.data(), 3, 2), -1) << "half-width above n / 2";
    EXPECT_EQ(MeanAbsRatioInWindow(x.data(), y.data(), 3, -1), -1);
}

TEST_F(CurveLineOperationsTest, NormalizedDerivativeOfAnOhmicLineIsOneThroughZeroVoltage)
{
    // I = 3 V: dI/dV = 3 and I/V = 3 everywhere, also where V = 0, which has no ratio of its own.
    const Values x = {-2, -1, 0, 1, 2};
    Values y = {-6, -3, 0, 3, 6};
    // Window -1: slopes over two points and I/V over the half-width 5 / 28, raised to 1.
    ASSERT_EQ(NormalizedDerivative(x.data(), y.data(), 5, -1), 0);
    ExpectValues(y, {1, 1, 1, 1, 1});
    for (double v : y)
        EXPECT_FALSE(std::isnan(v));

    // A line that is 0 everywhere has no ratio at all: 0, never NaN.
    Values zeros = {0, 0, 0, 0, 0};
    ASSERT_EQ(NormalizedDerivative(x.data(), zeros.data(), 5, -1), 0);
    Values wide = {-6, -3, 0, 3, 6};
    EXPECT_EQ(NormalizedDerivative(x.data(), wide.data(), 5, 3), -1) << "a half-width of 3 is above 5 / 2";
    ExpectValues(wide, {-6, -3, 0, 3, 6});
    ExpectValues(zeros, {0, 0, 0, 0, 0});
}

TEST_F(CurveLineOperationsTest, RealSpaceBroadeningIsTheKernelWeightedSimpsonIntegral)
{
    const Values x = {1, 2, 3};
    const double dV = 1.0;
    // I = 2 V, so I/V = 2 at every point; with alpha 0 the result at i is
    // 1/3 (f0 + 4 f1 + f2), f_j = 2 exp(-|x_j - x_i| / dV).
    const double e1 = std::exp(-1.0);
    const double e2 = std::exp(-2.0);
    const Values expected = {(2 + 8 * e1 + 2 * e2) / 3.0, (2 * e1 + 8 + 2 * e1) / 3.0,
                             (2 * e2 + 8 * e1 + 2) / 3.0};
    Values y = {2, 4, 6};
    ASSERT_EQ(BroadenedIVRealSpace(x.data(), y.data(), 3, dV, 0.0), 0);
    ExpectValues(y, expected, 1e-12);

    // Exponential scaling: f_j gains exp(-alpha |x_j|) and the result exp(alpha |x_i|).
    const double alpha = 0.5;
    const double far = 1e12;
    Values scaled = {2, 4, 6};
    ASSERT_EQ(BroadenedIVRealSpace(x.data(), scaled.data(), 3, far, alpha), 0);
    const double integral = (2 * std::exp(-0.5) + 8 * std::exp(-1.0) + 2 * std::exp(-1.5)) / 3.0;
    ExpectValues(scaled, {integral * std::exp(0.5), integral * std::exp(1.0), integral * std::exp(1.5)},
                 1e-9);

    Values refused = {2, 4, 6};
    EXPECT_EQ(BroadenedIVRealSpace(x.data(), refused.data(), 3, 0.0, 0.0), -1) << "a kernel without width";
    ExpectValues(refused, {2, 4, 6});
}

TEST_F(CurveLineOperationsTest, FourierBroadeningKeepsAConstantRatio)
{
    // Eight points, a power of two: a constant I/V has only its zero frequency, which the filter
    // 1 / (1 + k dV / L) keeps.
    const Values x = Range(8, 1.0);
    Values y(8);
    for (int i = 0; i < 8; ++i)
        y[i] = -2.5 * x[i];
    ASSERT_EQ(BroadenedIVFFT(x.data(), y.data(), 8, 0.5, 0.0), 0);
    ExpectValues(y, Values(8, 2.5), 1e-9);

    const Values flat = {1, 1, 1};
    Values refused = {1, 2, 3};
    EXPECT_EQ(BroadenedIVFFT(flat.data(), refused.data(), 3, 0.5, 0.0), -1) << "voltages that span nothing";
    ExpectValues(refused, {1, 2, 3});
}

TEST_F(CurveLineOperationsTest, EvenSmoothingWindowsBecomeTheNextOddOne)
{
    const Values input = {1, 2, 6, 2, 1, 8, 3};
    for (const int even : {2, 4})
    {
        Values smoothed = input;
        Values odd = input;
        ASSERT_EQ(SmoothMovingAverage(smoothed.data(), 7, even), 0);
        ASSERT_EQ(SmoothMovingAverage(odd.data(), 7, even + 1), 0);
        ExpectValues(smoothed, odd);
    }
    Values five = input;
    ASSERT_EQ(SmoothMovingAverage(five.data(), 7, 4), 0);
    ExpectValues(five, {1, 2, 12.0 / 5, 19.0 / 5, 4, 8, 3});
    Values unchanged = input;
    ASSERT_EQ(SmoothMovingAverage(unchanged.data(), 7, 1), 0);
    ASSERT_EQ(SmoothMovingAverage(unchanged.data(), 7, 0), 0);
    ExpectValues(unchanged, input);
}

TEST_F(CurveLineOperationsTest, MeanRatioOfAWindowAtZeroVoltageOnlyIsOne)
{
    const Values x = {0, 0, 0, 5};
    Values y = {3, 4, 5, 10};
    ASSERT_EQ(MeanAbsRatioInWindow(x.data(), y.data(), 4, 1), 0);
    ExpectValues(y, {1, 1, 2, 2});
}

TEST_F(CurveLineOperationsTest, ForwardDifferenceGivesTheLastValueADifferenceFromBefore)
{
    struct Case
    {
        std::vector<float> input;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{1, 2, 4, 8, 16}, {1, 2, 4, 8, 4}},
        {{0, 3, 1}, {3, -2, 3}},
        {{2, 7}, {5, 5}},
        {{9}, {0}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> values = c.input;
        ASSERT_EQ(ForwardDifference(values.data(), static_cast<int>(values.size())), 0);
        EXPECT_EQ(values, c.expected);
    }
    std::vector<float> longLine(CURVE_LINE_MAX_POINTS + 1, 1.0f);
    EXPECT_EQ(ForwardDifference(longLine.data(), CURVE_LINE_MAX_POINTS + 1), -1);
    EXPECT_EQ(longLine.front(), 1.0f);
    EXPECT_EQ(ForwardDifference(nullptr, 3), -1);
}

TEST_F(CurveLineOperationsTest, ChannelFiltersByTheirMenuNames)
{
    std::vector<float> line(100);
    for (int i = 0; i < 100; ++i)
        line[static_cast<std::size_t>(i)] = 0.5f * i - 3.0f + (i % 3 == 0 ? 0.0f : 40.0f);
    float slope = 9;
    float intercept = 9;
    float offset = 9;
    int count = 100;

    // "Plane" fits every third sample (100 / 32), which lie on the line, and changes nothing.
    std::vector<float> values = line;
    ASSERT_EQ(ApplyChannelFilter(values.data(), &count, "Plane", &slope, &intercept, &offset), 0);
    EXPECT_NEAR(slope, 0.5f, 1e-5);
    EXPECT_NEAR(intercept, -3.0f, 1e-3);
    EXPECT_EQ(offset, 0.0f);
    EXPECT_EQ(values, line);
    EXPECT_EQ(count, 100);

    ASSERT_EQ(ApplyChannelFilter(values.data(), &count, "Offset", &slope, &intercept, &offset), 0);
    double sum = 0;
    for (float v : line)
        sum += v;
    EXPECT_NEAR(offset, sum / 100, 1e-4);
    EXPECT_EQ(slope, 0.0f);
    EXPECT_EQ(values, line);

    for (const char* name : {"None", "Unknown"})
    {
        ASSERT_EQ(ApplyChannelFilter(values.data(), &count, name, &slope, &intercept, &offset), 0);
        EXPECT_EQ(values, line);
        EXPECT_EQ(offset, 0.0f);
    }
    ASSERT_EQ(ApplyChannelFilter(values.data(), &count, "Deri", &slope, &intercept, &offset), 0);
    EXPECT_EQ(values[1], line[2] - line[1]);
    ASSERT_EQ(ApplyChannelFilter(values.data(), &count, "Gnd", &slope, &intercept, &offset), 0);
    EXPECT_EQ(values, std::vector<float>(100, 0.0f));

    // "FFT" of 256 samples of a sine of 16 periods: 128 powers, the largest at 16.
    std::vector<float> wave(256);
    for (int i = 0; i < 256; ++i)
        wave[static_cast<std::size_t>(i)] = 5.0f + std::sin(2 * 3.14159265 * 16 * i / 256);
    count = 256;
    ASSERT_EQ(ApplyChannelFilter(wave.data(), &count, "FFT", &slope, &intercept, &offset), 0);
    EXPECT_EQ(count, 128);
    EXPECT_EQ(std::max_element(wave.begin(), wave.begin() + 128) - wave.begin(), 16);
    EXPECT_LT(wave[0], wave[16] * 1e-3) << "the mean is taken away first";

    // A line of 3 samples is no power of two: a plain transform of its length.
    std::vector<float> three = {1, -1, 1};
    count = 3;
    ASSERT_EQ(ApplyChannelFilter(three.data(), &count, "FFT", &slope, &intercept, &offset), 0);
    EXPECT_EQ(count, 1);

    std::vector<float> longLine(CURVE_LINE_MAX_POINTS + 1, 1.0f);
    count = CURVE_LINE_MAX_POINTS + 1;
    EXPECT_EQ(ApplyChannelFilter(longLine.data(), &count, "FFT", &slope, &intercept, &offset), -1);
    EXPECT_EQ(count, CURVE_LINE_MAX_POINTS + 1);
    count = 0;
    EXPECT_EQ(ApplyChannelFilter(values.data(), &count, "Gnd", &slope, &intercept, &offset), -1);
    count = 3;
    EXPECT_EQ(ApplyChannelFilter(values.data(), &count, nullptr, &slope, &intercept, &offset), -1);
}
