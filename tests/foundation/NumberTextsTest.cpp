#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/NumberTexts.h"

namespace
{
constexpr double INF = std::numeric_limits<double>::infinity();
const double NOT_A_NUMBER = std::nan("");

std::vector<double> Numbers(const char* text, bool bFirstOnly = false)
{
    CArray<double> numbers;
    EXPECT_EQ(ExtractNumbers(text, bFirstOnly, &numbers), &numbers);
    return std::vector<double>(numbers.begin(), numbers.end());
}
} // namespace

TEST(NumberTextsTest, ExtractNumbersFindsEveryNumberInOrder)
{
    const struct
    {
        const char* text;
        std::vector<double> expected;
    } cases[] = {
        {"x=1.5e-3, y=-2 and .5", {0.0015, -2, 0.5}},
        {"1,5", {1, 5}},
        {"10-20 nm", {10, 20}},
        {"1e", {1}},
        {"e5", {5}},
        {"1.2.5", {1.2, 0.5}},
        {"-2-3", {-2, -3}},
        {"2-3", {2, 3}},
        {"+2+3", {2, 3}},
        {"100nm", {100}},
        {"2.5 V", {2.5}},
        {"-.5", {-0.5}},
        {"3E+2x", {300}},
        {"no numbers", {}},
        {"", {}},
        // Only the decimal form is read: no hexadecimal, no "inf".
        {"0x1A", {0, 1}},
        {"inf nan", {}},
    };
    for (const auto& c : cases)
    {
        const std::vector<double> found = Numbers(c.text);
        ASSERT_EQ(found.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_DOUBLE_EQ(found[i], c.expected[i]) << c.text << " #" << i;
    }
}

TEST(NumberTextsTest, ExtractNumbersWithFirstOnlyStopsAfterOneNumber)
{
    EXPECT_EQ(Numbers("x=1.5e-3, y=-2 and .5", true), std::vector<double>{0.0015});
    EXPECT_EQ(Numbers("1.2.5", true), std::vector<double>{1.2});
    EXPECT_TRUE(Numbers("none", true).empty());
}

TEST(NumberTextsTest, ExtractNumbersAppendsToTheGivenArrayOrMakesOne)
{
    CArray<double> numbers;
    numbers.Add(42);
    ExtractNumbers("7 8", false, &numbers);
    ASSERT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(numbers[0], 42);
    EXPECT_EQ(numbers[2], 8);

    std::unique_ptr<CArray<double>> made(ExtractNumbers("a 1 b 2", false));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSize(), 2);
}

TEST(NumberTextsTest, ExtractNumbersSurvivesHostileText)
{
    EXPECT_TRUE(std::isinf(Numbers("1e999")[0]));
    EXPECT_EQ(Numbers("1e-999")[0], 0.0);
    const CString digits('9', 100000);
    const std::vector<double> huge = Numbers(digits);
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_TRUE(std::isinf(huge[0]));
    const CString signs('-', 1000);
    EXPECT_TRUE(Numbers(signs).empty());
    EXPECT_EQ(Numbers("1e+").size(), 1u);
    EXPECT_EQ(Numbers("+.").size(), 1u);
    EXPECT_EQ(Numbers("....5....").size(), 1u);
}

TEST(NumberTextsTest, SingleNumbersFromText)
{
    EXPECT_EQ(StringToDouble("abc"), 0.0);
    EXPECT_EQ(StringToDouble("size 12 nm, 3 px"), 12.0);
    EXPECT_EQ(GetNumberFromString("1 2 3", 7), 3.0);
    EXPECT_EQ(GetNumberFromString("1 2 3", -1), 3.0);
    EXPECT_EQ(GetNumberFromString("1 2 3", 1), 2.0);
    EXPECT_EQ(GetNumberFromString("none", 0), 0.0);
}

TEST(NumberTextsTest, IsNumberText)
{
    const struct
    {
        const char* text;
        bool expected;
        bool hasPoint;
    } cases[] = {
        {"", false, false},   {"-", false, false},   {"-12.5", true, true}, {"5.", true, true},
        {".", true, true},    {"1e5", false, false}, {"+1", false, false},  {"1.2.3", false, true},
        {"007", true, false}, {"1 2", false, false},
    };
    for (const auto& c : cases)
    {
        bool hasPoint = !c.hasPoint;
        EXPECT_EQ(IsNumberText(c.text, &hasPoint), c.expected) << c.text;
        EXPECT_EQ(hasPoint, c.hasPoint) << c.text;
    }
    EXPECT_TRUE(IsNumberText("3", nullptr));
}

TEST(NumberTextsTest, ParseMeasureSplitsNumberAndUnit)
{
    const struct
    {
        const char* text;
        double value;
        const char* unit;
    } cases[] = {
        {"  12.5nm ", 12.5, "nm"}, {"12.5 nm", 12.5, " nm"}, {"1e-9 m", 1, "e-9 m"},
        {"nm", 0, "nm"},           {"-3", -3, ""},           {"", 0, ""},
    };
    for (const auto& c : cases)
    {
        const CMeasure measure = ParseMeasure(c.text);
        EXPECT_EQ(measure.GetValue(""), c.value) << c.text;
        EXPECT_EQ(measure.GetUnit(), CString(c.unit)) << c.text;
    }
}

TEST(NumberTextsTest, CompareDoublesSortsAscendingWithNaNsLast)
{
    double values[] = {3, NOT_A_NUMBER, -1, INF, 2, NOT_A_NUMBER, -INF, 2};
    std::qsort(values, std::size(values), sizeof(double), CompareDoubles);
    EXPECT_EQ(values[0], -INF);
    EXPECT_EQ(values[1], -1);
    EXPECT_EQ(values[2], 2);
    EXPECT_EQ(values[3], 2);
    EXPECT_EQ(values[4], 3);
    EXPECT_EQ(values[5], INF);
    EXPECT_TRUE(std::isnan(values[6]));
    EXPECT_TRUE(std::isnan(values[7]));
    const double a = 1;
    const double b = 2;
    EXPECT_EQ(CompareDoubles(&a, &b), -1);
    EXPECT_EQ(CompareDoubles(&b, &a), 1);
    EXPECT_EQ(CompareDoubles(&a, &a), 0);
}

TEST(NumberTextsTest, FormatNumber)
{
    const struct
    {
        double x;
        int n;
        const char* expected;
    } cases[] = {
        {1234.5678, 3, "1230"},
        {0.012345, 3, "0.0123"},
        {0.0012345, 3, "1.23e-3"},
        {12345, 3, "1.23e4"},
        {-5, 3, "-5"},
        {0, 3, "0"},
        {3.14159, 0, "3.141590"},
        {3.14159, 16, "3.141590"},
        {INF, 3, "0"},
        {NOT_A_NUMBER, 3, "0"},
        {-0.5, 2, "-0.5"},
        {9999.6, 3, "1e4"},
        {0.00999, 2, "0.01"},
        {0.00994, 2, "9.9e-3"},
        {-123456789, 4, "-1.235e8"},
        {1e300, 2, "1e300"},
        {5e-324, 1, "5e-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.x, c.n), CString(c.expected)) << c.x << " " << c.n;
}

TEST(NumberTextsTest, FormatWithSignificantDigits)
{
    const struct
    {
        double x;
        int n;
        const char* expected;
    } cases[] = {
        {0.5, 3, "0.5"},
        {100, 3, "100"},
        {1, 3, "1"},
        {0, 3, "0"},
        {-2.345, 2, "-2.3"},
        {123456, 2, "120000"},
        {0.0123, 3, "0.0123"},
        {1.5, 0, "1.500000"},
        {INF, 3, "inf"},
        {-INF, 3, "-inf"},
        // Below 0.01 the decimals grow with the leading zeros, so no significant digit is lost.
        {0.0012345, 3, "0.00123"},
        {0.00001, 2, "0.00001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatWithSignificantDigits(c.x, c.n), CString(c.expected)) << c.x << " " << c.n;
    EXPECT_EQ(FormatWithSignificantDigits(NOT_A_NUMBER, 3).Find("nan") >= 0, true);
}

TEST(NumberTextsTest, FormatScientific)
{
    const struct
    {
        double x;
        int n;
        const char* expected;
    } cases[] = {
        {5, 2, "5e0"},
        {10, 2, "1e1"},
        {0.25, 2, "2.5e-1"},
        {-0.25, 2, "-2.5e-1"},
        {0, 2, "0"},
        {INF, 2, "0"},
        {NOT_A_NUMBER, 2, "0"},
        {99.96, 3, "1e2"},
        {1e23, 3, "1e23"},
        {1234, 16, "1234.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatScientific(c.x, c.n), CString(c.expected)) << c.x << " " << c.n;
}

TEST(NumberTextsTest, Int64ToZeroPaddedString)
{
    EXPECT_EQ(Int64ToZeroPaddedString(-42, 5), CString("-00042"));
    EXPECT_EQ(Int64ToZeroPaddedString(123456, 3), CString("123456"));
    EXPECT_EQ(Int64ToZeroPaddedString(0, 0), CString("0"));
    EXPECT_EQ(Int64ToZeroPaddedString(7, -3), CString("7"));
    EXPECT_EQ(Int64ToZeroPaddedString(std::numeric_limits<LONGLONG>::min(), 1),
              CString("-9223372036854775808"));
}

TEST(NumberTextsTest, FormatNameWithIndex)
{
    EXPECT_EQ(FormatNameWithIndex("Image", 7), CString("Image 0007"));
    EXPECT_EQ(FormatNameWithIndex("", 12), CString("0012"));
    EXPECT_EQ(FormatNameWithIndex("Curve", 12345), CString("Curve 12345"));
}

TEST(NumberTextsTest, FormatFixedDecimals)
{
    const struct
    {
        double value;
        int n;
        bool trim;
        const char* expected;
    } cases[] = {
        {1.5, 2, false, "1.50"},
        {1.5, 2, true, "1.5"},
        {-0.05, 2, false, "-0.05"},
        {2.0, 3, true, "2"},
        {123, 0, false, "123."},
        {123, 0, true, "123"},
        {2.5, 0, true, "3"},
        {-2.5, 0, true, "-2"},
        {-0.004, 2, false, "0.00"},
        {0.125, 1, false, "0.1"},
        {1e18, 3, false, "1000000000000000000."},
        {12345, -2, false, "123."},
        {0, 2, false, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixedDecimals(c.value, c.n, c.trim), CString(c.expected))
            << c.value << " " << c.n << " " << c.trim;
}

TEST(NumberTextsTest, FormatFixedDecimalsRefusesValuesBeyondInt64)
{
    EXPECT_TRUE(FormatFixedDecimals(INF, 2, false).IsEmpty());
    EXPECT_TRUE(FormatFixedDecimals(NOT_A_NUMBER, 2, false).IsEmpty());
    EXPECT_TRUE(FormatFixedDecimals(1e19, 0, false).IsEmpty());
    EXPECT_TRUE(FormatFixedDecimals(9223372036854775808.0, 0, false).IsEmpty());
}

TEST(NumberTextsTest, FormatFixedDecimalsWithHugeDecimalCountsEnds)
{
    // 10^n overflows here; the decimals given up must not loop forever.
    const CString many = FormatFixedDecimals(1e10, 100000, true);
    EXPECT_EQ(many.Left(11), CString("10000000000"));
    EXPECT_EQ(FormatFixedDecimals(0.5, 1000000, true), CString("0.5"));
    EXPECT_EQ(FormatFixedDecimals(1.5, -2000000000, true), CString("0"));
}

TEST(NumberTextsTest, FormatNumberDecimals)
{
    const struct
    {
        double value;
        int n;
        const char* expected;
    } cases[] = {
        {12.3456, 2, "12.35"},    {0.5, 2, "0.5"},   {0, 2, "0"},       {123456, 2, "1.23e5"},
        {0.001234, 2, "1.23e-3"}, {-1.5, 1, "-1.5"}, {10000, 1, "1e4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberDecimals(c.value, c.n), CString(c.expected)) << c.value << " " << c.n;
}
