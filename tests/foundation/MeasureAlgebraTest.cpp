#include <cmath>

#include <gtest/gtest.h>

#include "foundation/Measure.h"
#include "foundation/MeasureTexts.h"
#include "foundation/UnitAlgebra.h"

namespace
{
void ExpectMeasure(const CMeasure& measure, double value, const char* unit)
{
    EXPECT_DOUBLE_EQ(measure.GetValue(""), value);
    EXPECT_STREQ(measure.GetUnit(), unit);
}
} // namespace

TEST(MeasureAlgebraTest, ScalarOperationsKeepTheUnit)
{
    const CMeasure measure(-2.5, "nm");
    ExpectMeasure(-measure, 2.5, "nm");
    ExpectMeasure(measure * 4.0, -10.0, "nm");
    ExpectMeasure(measure / 2.0, -1.25, "nm");
    ExpectMeasure(measure.Abs(), 2.5, "nm");
    // A zero divisor gives the floating-point infinity, never a trap.
    EXPECT_TRUE(std::isinf((measure / 0.0).GetValue("")));
}

TEST(MeasureAlgebraTest, SumsConvertIntoTheLeftUnit)
{
    const struct
    {
        CMeasure left;
        CMeasure right;
        double sum;
        const char* sumUnit;
        double difference;
    } cases[] = {
        {{1.0, "mm"}, {1.0, "m"}, 1001.0, "mm", -999.0},  {{1.0, "m"}, {1.0, "mm"}, 1.001, "m", 0.999},
        {{5.0, "V"}, {2.0, "mV"}, 5.002, "V", 4.998},     {{1.0, "V"}, {1.0, "s"}, 2.0, "a.u.", 0.0},
        {{1.0, ""}, {2.0, "m"}, 3.0, "a.u.", -1.0},       {{1.0, ""}, {2.0, ""}, 3.0, "", -1.0},
        {{2.0, "\xC5"}, {1.0, "nm"}, 12.0, "\xC5", -8.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.left.GetUnit() + " and " + c.right.GetUnit());
        const CMeasure sum = c.left + c.right;
        EXPECT_NEAR(sum.GetValue(""), c.sum, 1e-9);
        EXPECT_STREQ(sum.GetUnit(), c.sumUnit);
        const CMeasure difference = c.left - c.right;
        EXPECT_NEAR(difference.GetValue(""), c.difference, 1e-9);
        EXPECT_STREQ(difference.GetUnit(), c.sumUnit);
    }
}

TEST(MeasureAlgebraTest, CompoundAssignmentChangesTheLeftOperand)
{
    CMeasure left(1.0, "mm");
    const CMeasure returned = (left += CMeasure(1.0, "m"));
    ExpectMeasure(left, 1001.0, "mm");
    ExpectMeasure(returned, 1001.0, "mm");
    const CMeasure after = (left -= CMeasure(1.0, "mm"));
    ExpectMeasure(left, 1000.0, "mm");
    ExpectMeasure(after, 1000.0, "mm");
    left += CMeasure(1.0, "s");
    ExpectMeasure(left, 1001.0, "a.u.");
}

TEST(MeasureAlgebraTest, ProductsAndQuotientsComposeTheirUnits)
{
    const struct
    {
        CMeasure left;
        char op;
        CMeasure right;
        double value;
        const char* unit;
    } cases[] = {
        {{2.0, "mm"}, '*', {3.0, "m"}, 6000.0, "mm\xB2"},
        {{2.0, "V"}, '*', {3.0, ""}, 6.0, "V"},
        {{2.0, ""}, '*', {3.0, "s"}, 6.0, "s"},
        {{2.0, ""}, '*', {3.0, ""}, 6.0, ""},
        {{2.0, "V"}, '*', {3.0, "s"}, 6.0, "V\xB7s"},
        {{2.0, "nm"}, '*', {3.0, "{1/nm}"}, 6.0, ""},
        {{2.0, "mV/nm"}, '*', {3.0, "nm"}, 6.0, "mV"},
        {{3.0, "nm"}, '/', {2.0, "V"}, 1.5, "{nm/V}"},
        {{1.0, "V"}, '/', {1.0, "mV"}, 1000.0, ""},
        {{4.0, ""}, '/', {2.0, "s"}, 2.0, "{1/s}"},
        {{4.0, "m"}, '/', {2.0, ""}, 2.0, "m"},
        {{4.0, ""}, '/', {2.0, ""}, 2.0, ""},
        {{6.0, "m"}, '/', {2.0, "s\xB2"}, 3.0, "{m/s\xB2}"},
        {{1.0, "\xB5m"}, '/', {4.0, "V\xB7s"}, 0.25, "{\xB5m/(V\xB7s)}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.left.GetUnit() + CString(c.op) + c.right.GetUnit());
        const CMeasure result = c.op == '*' ? c.left * c.right : c.left / c.right;
        EXPECT_DOUBLE_EQ(result.GetValue(""), c.value);
        EXPECT_STREQ(result.GetUnit(), c.unit);
    }
    EXPECT_TRUE(std::isinf((CMeasure(1.0, "m") / CMeasure(0.0, "s")).GetValue("")));
}

TEST(UnitAlgebraTest, CombinesUnitTexts)
{
    const struct
    {
        CString result;
        const char* expected;
    } cases[] = {
        {MultiplyUnits("nm", "nm"), "nm\xB2"},
        {MultiplyUnits("m", "m", "m"), "m\xB3"},
        {MultiplyUnits("m", "s"), "m\xB7s"},
        {MultiplyUnits("", "", "m"), "m"},
        {MultiplyUnits("", "m", ""), "m"},
        {MultiplyUnits("m", "", ""), "m"},
        {MultiplyUnits("", "", ""), ""},
        {MultiplyUnits("", "V", "s"), "V\xB7s"},
        // Nothing is converted: mm and m stay side by side.
        {MultiplyUnits("mm", "m"), "mm\xB7m"},
        {MultiplyUnits("V/nm", "nm"), "V"},
        {DivideUnits("V", "nm"), "{V/nm}"},
        {DivideUnits("m", "m"), ""},
        {DivideUnits("", "s"), "{1/s}"},
        {DivideUnits("m", ""), "m"},
        {DivideUnits("V", "nm\xB7s"), "{V/(nm\xB7s)}"},
        {InvertUnit("s"), "{1/s}"},
        {InvertUnit("{1/s}"), "s"},
        {InvertUnit(""), ""},
        {PowerUnit("m", 2.0f), "m\xB2"},
        {PowerUnit("m", 3.0f), "m\xB3"},
        {PowerUnit("m", -2.0f), "{1/m\xB2}"},
        {PowerUnit("m", 0.5f), "m"},
        {PowerUnit("m", 0.4f), ""},
        {PowerUnit("{V/nm}", 2.0f), "{V\xB2/nm\xB2}"},
        {GetUnitNumerator("\xB5m/s"), "\xB5m"},
        {GetUnitNumerator("{nm/V}"), "nm"},
        {GetUnitNumerator("nm"), "nm"},
        {GetUnitNumerator(""), ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.result, c.expected);
}

TEST(MeasureTextsTest, FormatsTimesAndOtherMeasures)
{
    const struct
    {
        double value;
        const char* unit;
        BOOL clock;
        const char* expected;
    } cases[] = {
        {90.0, "s", FALSE, "01 min 30 s "},
        {90.0, "s", TRUE, "00:01:30"},
        {0.0, "ms", FALSE, "00 s "},
        {0.0, "ms", TRUE, "00:00:00"},
        {3723400.0, "ms", FALSE, "01 h 02 min 03.4 s "},
        {3723400.0, "ms", TRUE, "01:02:03"},
        {3600.0, "s", FALSE, "01 h 00 min 00 s "},
        {2.5, "min", FALSE, "02 min 30 s "},
        {3.04, "s", FALSE, "03 s "},
        {3.05, "s", FALSE, "03.1 s "},
        // Tenths that round up carry into the seconds instead of reading ".10".
        {59.96, "s", FALSE, "01 min 00 s "},
        {59.96, "s", TRUE, "00:00:59"},
        // Whole days stay in the hours.
        {25.0 * 3600.0, "s", FALSE, "25 h 00 min 00 s "},
        {24.0 * 3600.0, "s", FALSE, "24 h 00 min 00 s "},
        {25.0 * 3600.0, "s", TRUE, "25:00:00"},
        {-1.5, "s", FALSE, "-01.5 s "},
        {-90.0, "s", TRUE, "-00:01:30"},
        // Beyond the range of 32-bit milliseconds.
        {30.0 * 86400.0, "s", FALSE, "720 h 00 min 00 s "},
        {2.0, "h", FALSE, "2.000000 h"},
        {1500.0, "nm", FALSE, "1.500000 \xB5m"},
        {0.005, "m", TRUE, "5.000000 mm"},
        {3.0, "a.u.", FALSE, "3.000000 a.u."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatMeasureAsTime(CMeasure(c.value, c.unit), c.clock), c.expected)
            << c.value << " " << c.unit << (c.clock ? " clock" : "");
    EXPECT_STREQ(FormatMeasureAsTime(CMeasure(NAN, "s"), FALSE), "00 s ");
}
