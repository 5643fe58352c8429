#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "data/Curve.h"
#include "data/CurveLineSearch.h"

namespace
{
// The plain search the ordered one must answer as.
int PointByPoint(const std::vector<double>& x, double value, int kFrom)
{
    for (int k = std::max(0, kFrom); k + 1 < static_cast<int>(x.size()); ++k)
        if ((x[k] - value) * (x[k + 1] - value) <= 0.0)
            return k;
    return -1;
}

// Every point's value, the midpoints, values beyond both ends, from every start.
void ExpectSameAnswersAsPointByPoint(const std::vector<double>& x, const char* pszWhat)
{
    const int n = static_cast<int>(x.size());
    const CurveLineOrder_e order = OrderOfLine(x.data(), n);
    std::vector<double> values = {-1e9, 1e9, std::numeric_limits<double>::quiet_NaN()};
    for (int k = 0; k < n; ++k)
    {
        values.push_back(x[k]);
        if (k + 1 < n)
            values.push_back((x[k] + x[k + 1]) / 2.0);
    }
    for (double value : values)
        for (int kFrom = -1; kFrom <= n; ++kFrom)
            ASSERT_EQ(FirstBracketingPair(x.data(), n, value, kFrom, order), PointByPoint(x, value, kFrom))
                << pszWhat << ": value " << value << " from " << kFrom;
}
} // namespace

TEST(CurveLineSearchTest, TheOrderOfALineIsFoundFromItsValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        std::vector<double> x;
        CurveLineOrder_e order;
    } cases[] = {
        {{}, CurveLineOrder_e::RISING},
        {{3.0}, CurveLineOrder_e::RISING},
        {{2.0, 2.0, 2.0}, CurveLineOrder_e::RISING},
        {{0.0, 1.0, 1.0, 2.0}, CurveLineOrder_e::RISING},
        {{5.0, 4.0, 4.0, -1.0}, CurveLineOrder_e::FALLING},
        {{0.0, 1.0, 0.5}, CurveLineOrder_e::UNORDERED},
        {{0.0, 1.0, nan, 2.0}, CurveLineOrder_e::UNORDERED},
        {{nan, nan}, CurveLineOrder_e::UNORDERED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderOfLine(c.x.data(), static_cast<int>(c.x.size())), c.order) << c.x.size();
}

TEST(CurveLineSearchTest, AnOrderedLineIsSearchedToTheSameFirstPairAsPointByPoint)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::vector<double>, const char*>> lines = {
        {{0.0, 1.0}, "two points"},
        {{0.0, 1.0, 2.0, 3.0, 4.0}, "rising"},
        {{4.0, 3.0, 2.0, 1.0, 0.0}, "falling"},
        {{0.0, 1.0, 1.0, 1.0, 2.0, 2.0, 3.0}, "rising with steps"},
        {{3.0, 3.0, 2.0, 2.0, 2.0, 1.0}, "falling with steps"},
        {{2.0, 2.0, 2.0, 2.0}, "flat"},
        {{-inf, 0.0, 1.0, inf}, "infinite ends"},
        {{1e-170, 2e-170, 3e-170, 4e-170}, "products below the smallest double"},
    };
    for (const auto& [x, pszWhat] : lines)
        ExpectSameAnswersAsPointByPoint(x, pszWhat);
    std::mt19937 random(53);
    std::uniform_int_distribution<int> step(0, 3);
    for (int i = 0; i < 20; ++i)
    {
        std::vector<double> x(1 + i * 3);
        double value = -5.0;
        for (double& v : x)
            v = value += step(random) * 0.5;
        ExpectSameAnswersAsPointByPoint(x, "random rising");
        for (double& v : x)
            v = -v;
        ExpectSameAnswersAsPointByPoint(x, "random falling");
    }
}

TEST(CurveLineSearchTest, ACurveFindsItsLinesOrderAgainOnceItsValuesOrCountsChange)
{
    CCurve curve("V", "nA", 0);
    ASSERT_TRUE(curve.SetSize(2, 5, true));
    for (int j = 0; j < 5; ++j)
    {
        curve.SetPoint(0, j, j, 0.0);
        curve.SetPoint(1, j, -j, 0.0);
    }
    EXPECT_EQ(curve.GetXOrder(0), CurveLineOrder_e::RISING);
    EXPECT_EQ(curve.GetXOrder(1), CurveLineOrder_e::FALLING);
    EXPECT_EQ(curve.GetXOrder(2), CurveLineOrder_e::UNORDERED);
    EXPECT_EQ(curve.GetXOrder(-1), CurveLineOrder_e::UNORDERED);
    // A value turned back through the curve's store.
    curve.SetX(0, 2, 10.0);
    EXPECT_EQ(curve.GetXOrder(0), CurveLineOrder_e::UNORDERED);
    // The same line counted up to the point before the turn.
    curve.SetNumberOfPoints(0, 3);
    EXPECT_EQ(curve.GetXOrder(0), CurveLineOrder_e::RISING);
    // A writable line counts as changed.
    curve.SetNumberOfPoints(0, 5);
    curve.GetXLine(0)[2] = 2.0;
    EXPECT_EQ(curve.GetXOrder(0), CurveLineOrder_e::RISING);
}
