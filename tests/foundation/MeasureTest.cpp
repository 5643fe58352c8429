#include <gtest/gtest.h>

#include "foundation/Measure.h"

TEST(MeasureTest, ConstructionAndAccess)
{
    const CMeasure empty;
    EXPECT_EQ(empty.GetValue(""), 0.0);
    EXPECT_EQ(empty.GetUnit(), CString(""));
    EXPECT_EQ(empty.GetUnit(false), CString("1"));

    CMeasure measure(2.0, CString("mm"));
    EXPECT_EQ(measure.GetUnit(false), CString("mm"));
    EXPECT_EQ(measure.GetValue(""), 2.0);
    EXPECT_DOUBLE_EQ(measure.GetValue("m"), 0.002);
    EXPECT_DOUBLE_EQ(measure.GetValue("\xB5m"), 2000.0);
    // A unit it cannot be converted to leaves the value as stored.
    EXPECT_EQ(measure.GetValue("s"), 2.0);

    const CMeasure copy = measure;
    measure.Set(3.0, "V");
    EXPECT_EQ(copy.GetUnit(), CString("mm"));
    EXPECT_EQ(measure.GetUnit(), CString("V"));
    measure.SetValue(4.0);
    measure.SetUnit("mV");
    EXPECT_EQ(measure.GetValue(""), 4.0);
    EXPECT_EQ(measure.GetUnit(), CString("mV"));
}

TEST(MeasureTest, SimplifyUnit)
{
    const struct
    {
        double value;
        const char* unit;
        BOOL convert;
        double expectedValue;
        const char* expectedUnit;
    } cases[] = {
        {6.0, "(mm)\xB7(m)", TRUE, 6000.0, "mm\xB2"},
        {1.0, "(V)/(mV)", TRUE, 1000.0, ""},
        {6.0, "(mm)\xB7(m)", FALSE, 6.0, "mm\xB7m"},
        {2.0, "m\xB7m", FALSE, 2.0, "m\xB2"},
        {3.0, "2\xB7m", TRUE, 3.0, "m"},
        {1.0, "s\xB7s^-1", FALSE, 1.0, ""},
        {5.0, "m/(s\xB7s)", FALSE, 5.0, "{m/s\xB2}"},
        {1.0, "\xC5\xB7nm", TRUE, 10.0, "\xC5\xB2"},
        {1.0, "mV/nm", TRUE, 1.0, "{mV/nm}"},
        {7.0, "", TRUE, 7.0, ""},
    };
    for (const auto& c : cases)
    {
        CMeasure measure(c.value, c.unit);
        measure.SimplifyUnit(c.convert);
        EXPECT_DOUBLE_EQ(measure.GetValue(""), c.expectedValue) << c.unit;
        EXPECT_EQ(measure.GetUnit(), CString(c.expectedUnit)) << c.unit;
    }
}

TEST(MeasureTest, ParseUnitTermsOfTheOwnUnit)
{
    const CUnitTermArray terms = CMeasure(1.0, "m\xB2\xB7s^-1").ParseUnitTerms();
    ASSERT_EQ(terms.GetSize(), 2);
    EXPECT_EQ(terms[0].strBase, CString("m"));
    EXPECT_EQ(terms[0].fExponent, 2.0f);
    EXPECT_EQ(terms[1].strBase, CString("s"));
    EXPECT_EQ(terms[1].fExponent, -1.0f);
}

TEST(MeasureTest, NormalisationPicksTheBestPrefix)
{
    const struct
    {
        double value;
        const char* unit;
        double expectedValue;
        const char* expectedUnit;
    } cases[] = {
        {1500.0, "nm", 1.5, "\xB5m"}, {-0.002, "V", -2.0, "mV"},         {3.0, "s", 3.0, "s"},
        {250.0, "pm", 2.5, "\xC5"},   {1e-15, "m", 0.001, "pm"},         {0.005, "m", 5.0, "mm"},
        {5e-10, "m", 5.0, "\xC5"},    {1500.0, "mV/nm", 1.5, "{V/nm}"},  {0.0, "V", 0.0, "pV"},
        {20.0, "\xC5", 2.0, "nm"},    {2.5, "\xC5", 2.5, "\xC5"},        {1500.0, "Hz", 1.5, "KHz"},
        {2000.0, "kHz", 2.0, "MHz"},  {1e6, "nm\xB2", 1.0, "\xB5m\xB2"}, {0.5, "GOhm", 500.0, "MOhm"},
        {1.0, "DAC", 1.0, "DAC"},     {4.0, "a.u.", 4.0, "a.u."},        {2.0, "s\xB7m", 2.0, "s\xB7m"},
        {9.0, "", 9.0, ""},
    };
    for (const auto& c : cases)
    {
        const CMeasure normalized = CMeasure(c.value, c.unit).GetNormalized();
        EXPECT_DOUBLE_EQ(normalized.GetValue(""), c.expectedValue) << c.value << " " << c.unit;
        EXPECT_EQ(normalized.GetUnit(), CString(c.expectedUnit)) << c.value << " " << c.unit;
        EXPECT_EQ(CMeasure(c.value, c.unit).GetNormalizedUnit(), CString(c.expectedUnit));
    }
}

TEST(MeasureTest, Comparisons)
{
    EXPECT_TRUE(CMeasure(1.0, "mm") == CMeasure(1000.0, "\xB5m"));
    EXPECT_FALSE(CMeasure(1.0, "mm") != CMeasure(1000.0, "\xB5m"));
    EXPECT_FALSE(CMeasure(1.0, "V") == CMeasure(1.0, "DAC"));
    EXPECT_TRUE(CMeasure(1.0, "V") != CMeasure(1.0, "DAC"));
    EXPECT_FALSE(CMeasure(1.0, "mm") == CMeasure(1.1, "mm"));

    EXPECT_TRUE(CMeasure(1.0, "m") > CMeasure(1.0, "mm"));
    EXPECT_FALSE(CMeasure(1.0, "m") < CMeasure(1.0, "mm"));
    EXPECT_TRUE(CMeasure(1.0, "mm") < CMeasure(1.0, "m"));
    EXPECT_FALSE(CMeasure(2.0, "nm") > CMeasure(2.0, "nm"));
    EXPECT_FALSE(CMeasure(2.0, "nm") < CMeasure(2.0, "nm"));
    // Units that cannot be converted are neither greater nor smaller.
    EXPECT_FALSE(CMeasure(1.0, "V") > CMeasure(1.0, "s"));
    EXPECT_FALSE(CMeasure(1.0, "V") < CMeasure(1.0, "s"));
}
