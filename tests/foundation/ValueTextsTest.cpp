#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ValueTexts.h"

TEST(ValueTextsTest, RgbColorTexts)
{
    EXPECT_EQ(ParseRgbColor("rgb(255, 128, 0)"), 0x000080FFu);
    EXPECT_EQ(RgbColorToText(RGB(255, 128, 0)), CString("rgb(255, 128, 0)"));
    for (COLORREF color : {RGB(0, 0, 0), RGB(1, 2, 3), RGB(255, 255, 255), RGB(12, 200, 99)})
        EXPECT_EQ(ParseRgbColor(RgbColorToText(color)), color);

    const struct
    {
        const char* text;
        COLORREF expected;
    } cases[] = {
        {"rgb(256,0,0)", 0},
        {"#FF0000", 0},
        {"rgb( 1 , 2 , 3 )", RGB(1, 2, 3)},
        {"rgb(,,)", 0},
        {"rgb(,5,)", RGB(0, 5, 0)},
        {"rgb(1,2,3) trailing", RGB(1, 2, 3)},
        {"rgb(1,2,3", 0},
        {"rgb(1,2)", 0},
        {"rgb(1;2;3)", 0},
        {"RGB(1,2,3)", 0},
        {"rgb(99999999999999999999,0,0)", 0},
        {"rgb(", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRgbColor(c.text), c.expected) << c.text;
}

TEST(ValueTextsTest, RealRectTexts)
{
    CRealRect rect;
    ASSERT_TRUE(ParseRealRect("(1, 2.5, 3, 4e-3)", &rect));
    EXPECT_EQ(rect.GetLeft(), 1);
    EXPECT_EQ(rect.GetTop(), 2.5);
    EXPECT_EQ(rect.GetRight(), 3);
    EXPECT_FLOAT_EQ(static_cast<float>(rect.GetBottom()), 0.004f);

    const CRealRect kept(9, 9, 9, 9);
    for (const char* bad : {"(1, 2, 3)", "", "garbage", "(1, 2, 3, x)", "1, 2, 3, 4"})
    {
        CRealRect target = kept;
        EXPECT_FALSE(ParseRealRect(bad, &target)) << bad;
        EXPECT_EQ(target, kept) << bad;
    }
    EXPECT_FALSE(ParseRealRect("(1, 2, 3, 4)", nullptr));

    const CRealRect original(-1.5, 2, 1024, 0.125);
    EXPECT_EQ(RealRectToText(original), CString("(-1.5, 2, 1024, 0.125)"));
    ASSERT_TRUE(ParseRealRect(RealRectToText(original), &rect));
    EXPECT_EQ(rect, original);
}

TEST(ValueTextsTest, HugeRectangleNumbersDoNotCrash)
{
    CRealRect rect;
    EXPECT_TRUE(ParseRealRect("(1e999, -1e999, 0, 0)", &rect));
    EXPECT_TRUE(std::isinf(rect.GetLeft()));
}

TEST(ValueTextsTest, RealPointWithUnitsTexts)
{
    const CRealPointWithUnits point = ParseRealPointWithUnits("(1.5 nm, -2 nm)");
    EXPECT_EQ(point.x.GetValue(""), 1.5);
    EXPECT_EQ(point.x.GetUnit(), CString("nm"));
    EXPECT_EQ(point.y.GetValue(""), -2);
    EXPECT_EQ(point.y.GetUnit(), CString("nm"));

    for (const char* bad : {"1.5 nm, 2 nm", "", "(1 nm 2 nm)", ")1 nm, 2 nm(", "(1 nm, 2 nm"})
    {
        const CRealPointWithUnits fallback = ParseRealPointWithUnits(bad);
        EXPECT_EQ(fallback.x.GetValue(""), 0) << bad;
        EXPECT_EQ(fallback.x.GetUnit(), CString("a.u.")) << bad;
        EXPECT_EQ(fallback.y.GetUnit(), CString("a.u.")) << bad;
    }

    const CRealPointWithUnits original(CMeasure(12.5, "\xB5m"), CMeasure(-0.25, "V"));
    const CString text = RealPointWithUnitsToText(original);
    EXPECT_EQ(text, CString("(12.5 \xB5m, -0.25 V)"));
    const CRealPointWithUnits read = ParseRealPointWithUnits("  " + text + " ");
    EXPECT_EQ(read.x.GetValue(""), 12.5);
    EXPECT_EQ(read.x.GetUnit(), CString("\xB5m"));
    EXPECT_EQ(read.y.GetValue(""), -0.25);
    EXPECT_EQ(read.y.GetUnit(), CString("V"));
}

TEST(ValueTextsTest, RealPointTexts)
{
    EXPECT_EQ(ParseRealPoint(" ( 1.5 ,  -2 ) "), CRealPoint(1.5, -2));
    EXPECT_EQ(ParseRealPoint("1.5, -2"), CRealPoint(0, 0));
    EXPECT_EQ(ParseRealPoint("(1.5; -2)"), CRealPoint(0, 0));
    EXPECT_EQ(ParseRealPoint(""), CRealPoint(0, 0));
    EXPECT_EQ(RealPointToText(CRealPoint(1.23456789, -2)), CString("(1.23457, -2)"));
    const CRealPoint original(-0.001, 65536);
    EXPECT_EQ(ParseRealPoint(RealPointToText(original)), original);
}

TEST(ValueTextsTest, MatrixTexts)
{
    CMx<double> matrix;
    ASSERT_TRUE(MatrixFromText("1 2 3 4 5 6", 2, 3, &matrix));
    ASSERT_EQ(matrix.GetWidth(), 3);
    ASSERT_EQ(matrix.GetHeight(), 2);
    EXPECT_EQ(matrix[0][0], 1);
    EXPECT_EQ(matrix[0][2], 3);
    EXPECT_EQ(matrix[1][0], 4);
    EXPECT_EQ(matrix[1][2], 6);
    EXPECT_EQ(MatrixToText(&matrix), CString("1.00 2.00 3.00 4.00 5.00 6.00 "));

    EXPECT_FALSE(MatrixFromText("1 2 3 4 5 6 7", 2, 3, &matrix));
    EXPECT_FALSE(MatrixFromText("1", -1, -1, &matrix));
    EXPECT_FALSE(MatrixFromText("1 2", 1, 2, nullptr));
    EXPECT_EQ(matrix.GetWidth(), 3);
    EXPECT_EQ(matrix[1][2], 6);

    CMx<double> identity(2, 2);
    identity[0][0] = identity[1][1] = 1;
    identity[0][1] = identity[1][0] = 0;
    EXPECT_EQ(MatrixToText(&identity), CString("1.00 0.00 0.00 1.00 "));
    const CMx<double> empty;
    EXPECT_TRUE(MatrixToText(&empty).IsEmpty());
    EXPECT_TRUE(MatrixToText(nullptr).IsEmpty());

    CMx<double> read;
    ASSERT_TRUE(MatrixFromText(MatrixToText(&identity), 2, 2, &read));
    EXPECT_EQ(read[1][1], 1);
    EXPECT_EQ(read[0][1], 0);
}
