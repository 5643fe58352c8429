#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Rounding.h"

namespace
{
constexpr double INF = std::numeric_limits<double>::infinity();
const double NOT_A_NUMBER = std::nan("");
} // namespace

TEST(RoundingTest, NearestIntSendsHalvesUp)
{
    const struct
    {
        double x;
        int expected;
    } cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {0.5, 1},
        {-0.5, 0},
        {2.4999, 2},
        {-2.5001, -3},
        {7.0, 7},
        {-7.0, -7},
        {0.0, 0},
        // Next to the halves and to zero, where a floor taken from a truncation could slip.
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {-1e-300, 0},
        {-3.5, -3},
        {-1.0000000000000002, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToNearestInt(c.x), c.expected) << c.x;
}

TEST(RoundingTest, NearestIntSaturatesOutsideTheIntRange)
{
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    const struct
    {
        double x;
        int expected;
    } cases[] = {
        {1e300, MAX},
        {-INF, MIN},
        {INF, MAX},
        {2147483646.5, MAX},
        {2147483647.4, MAX},
        {2147483648.0, MAX},
        {-2147483648.4, MIN},
        {-2147483648.5, MIN},
        {-2147483649.0, MIN},
        {8.9e15 + 0.5, MAX},
        {-9.1e15, MIN},
        {2147483645.5, 2147483646},
        {-2147483647.5, -2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToNearestInt(c.x), c.expected) << c.x;
    EXPECT_EQ(RoundToNearestInt(NOT_A_NUMBER), 0);
}

TEST(RoundingTest, NearestIntAgreesWithTheFloorOfEveryValue)
{
    // Values of every size and sign, halves and their neighbours among them: the nearest integer
    // is the floor, or the next one from a fraction of a half up.
    for (int i = -4000; i <= 4000; ++i)
    {
        const double base = std::ldexp(static_cast<double>(i), i % 24 - 12) / 7.0;
        for (const double x : {base, std::nextafter(base, INF), std::nextafter(base, -INF),
                               std::floor(base) + 0.5, std::nextafter(std::floor(base) + 0.5, -INF)})
        {
            const double floor = std::floor(x);
            const double expected = x - floor >= 0.5 ? floor + 1.0 : floor;
            EXPECT_EQ(RoundToNearestInt(x), static_cast<int>(expected)) << x;
        }
    }
}

TEST(RoundingTest, RoundToDecimals)
{
    const struct
    {
        double x;
        int n;
        double expected;
    } cases[] = {
        {1234.5, -2, 1200.0}, {1250.0, -2, 1300.0}, {3.14159, 2, 3.14}, {-3.145, 0, -3.0},
        {-2.5, 0, -2.0},      {0.125, 2, 0.13},     {7.0, 0, 7.0},      {1.23456789, 6, 1.234568},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.x, c.n), c.expected) << c.x << " to " << c.n;
    // 1.005 is held as slightly less than 1.005: the product 100.49999999999999 rounds down.
    EXPECT_DOUBLE_EQ(RoundToDecimals(1.005, 2), 1.0);
}

TEST(RoundingTest, RoundToSignificantDigits)
{
    const struct
    {
        double x;
        int n;
        double expected;
    } cases[] = {
        {0.0123456, 3, 0.0123},
        {5.0, 0, 5.0},
        {5.0, -3, 5.0},
        {0.0, 4, 0.0},
        {123456.0, 2, 120000.0},
        {-987.65, 3, -988.0},
        {0.1 + 0.2, 40, 0.1 + 0.2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToSignificantDigits(c.x, c.n), c.expected) << c.x << " to " << c.n;
}

TEST(RoundingTest, RoundToMultipleGivesTheFactor)
{
    int count = 0;
    EXPECT_DOUBLE_EQ(RoundToMultiple(0.25, 1.1, &count), 1.0);
    EXPECT_EQ(count, 4);
    EXPECT_DOUBLE_EQ(RoundToMultiple(5.0, -12.5), -10.0);
    EXPECT_DOUBLE_EQ(RoundToMultiple(5.0, 12.5, &count), 15.0);
    EXPECT_EQ(count, 3);
}

TEST(RoundingTest, DecimalsForSignificantDigits)
{
    const struct
    {
        double x;
        int n;
        int expected;
    } cases[] = {
        {0.0, 3, 0}, {123.0, 3, 0}, {12345.0, 3, 0}, {0.0123, 3, 4}, {-1.5, 3, 2}, {9.99, 2, 1}, {INF, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalsForSignificantDigits(c.x, c.n), c.expected) << c.x << " with " << c.n;
}

TEST(RoundingTest, CountIntegerDigits)
{
    const struct
    {
        double x;
        int expected;
    } cases[] = {
        {10.0, 1},  {11.0, 2},   {100.0, 2}, {0.5, 0},          {1.0, 0},
        {-11.0, 2}, {1000.0, 3}, {INF, 1},   {NOT_A_NUMBER, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountIntegerDigits(c.x), c.expected) << c.x;
}

TEST(RoundingTest, CountSignificantDigitsDropsTheOuterZeros)
{
    const struct
    {
        double x;
        int n;
        int expected;
    } cases[] = {
        {10.0, 3, 1},    {0.012, 3, 3},   {1200.0, 6, 2}, {-1.25, 5, 3},        {0.0, 3, 0},
        {123.456, 6, 6}, {123.456, 4, 4}, {INF, 3, 1},    {NOT_A_NUMBER, 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountSignificantDigits(c.x, c.n), c.expected) << c.x << " with " << c.n;
}

TEST(RoundingTest, CountSignificantDigitsBoundsHugeDigitCounts)
{
    EXPECT_EQ(CountSignificantDigits(0.5, std::numeric_limits<int>::max()), 1);
    EXPECT_EQ(CountSignificantDigits(1e22, 3), 1);
}

TEST(RoundingTest, PowersOfTwo)
{
    const struct
    {
        int a;
        int log2Ceil;
        bool power;
    } cases[] = {
        {0, -1, false},
        {1, 0, true},
        {2, 1, true},
        {3, 2, false},
        {5, 3, false},
        {8, 3, true},
        {-4, -1, false},
        {1 << 30, 30, true},
        {(1 << 30) + 1, 31, false},
        {std::numeric_limits<int>::max(), 31, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Log2Ceil(c.a), c.log2Ceil) << c.a;
        EXPECT_EQ(IsPowerOfTwo(c.a) != FALSE, c.power) << c.a;
    }
}
