#include <gtest/gtest.h>

#include "platform/win/String.h"

TEST(CStringTest, FormatsNumbersInTheCLocale)
{
    CString text;
    text.Format("%g %.3f %s %d", 1.5, 2.25, "x", 7);
    EXPECT_STREQ(text, "1.5 2.250 x 7");
    CString longText;
    longText.Format("%0300d|%g", 1, 0.5);
    EXPECT_EQ(longText.GetLength(), 304);
    EXPECT_EQ(longText.Right(4), "|0.5");
}

TEST(CStringTest, FindsAndCuts)
{
    const CString text("a.b.c");
    EXPECT_EQ(text.Find('.'), 1);
    EXPECT_EQ(text.Find('.', 2), 3);
    EXPECT_EQ(text.Find("b.c"), 2);
    EXPECT_EQ(text.Find('x'), -1);
    EXPECT_EQ(text.Find('.', 99), -1);
    EXPECT_EQ(text.ReverseFind('.'), 3);
    EXPECT_EQ(text.Mid(2), "b.c");
    EXPECT_EQ(text.Mid(2, 100), "b.c");
    EXPECT_EQ(text.Mid(9), "");
    EXPECT_EQ(text.Left(-1), "");
    EXPECT_EQ(text.Left(3), "a.b");
    EXPECT_EQ(text.Right(10), "a.b.c");
    EXPECT_EQ(text.Right(1), "c");
}

TEST(CStringTest, TrimsReplacesAndFoldsAsciiOnly)
{
    CString text(" \t x y \r\n");
    EXPECT_EQ(text.Trim(), "x y");
    CString chars("--ab--");
    EXPECT_EQ(chars.Trim('-'), "ab");
    CString set("[x]");
    EXPECT_EQ(set.Trim("[]"), "x");
    CString replaced("aaa");
    EXPECT_EQ(replaced.Replace("a", "aa"), 3);
    EXPECT_EQ(replaced, "aaaaaa");
    // "Å" (0xC5) and "å" (0xE5) are different bytes: only ASCII letters fold.
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_NE(CString("\xC5").CompareNoCase("\xE5"), 0);
    EXPECT_LT(CString("a").Compare("\xB5"), 0);
}

TEST(CStringTest, BufferRoundTrip)
{
    CString text("abc");
    char* buffer = text.GetBuffer(10);
    buffer[3] = 'd';
    buffer[4] = '\0';
    text.ReleaseBuffer();
    EXPECT_EQ(text, "abcd");
    text.GetBuffer(2);
    text.ReleaseBuffer(2);
    EXPECT_EQ(text, "ab");
}

TEST(CStringTest, Tokenizes)
{
    const CString text(",a,,b;c");
    int position = 0;
    EXPECT_EQ(text.Tokenize(",;", position), "a");
    EXPECT_EQ(text.Tokenize(",;", position), "b");
    EXPECT_EQ(text.Tokenize(",;", position), "c");
    EXPECT_EQ(text.Tokenize(",;", position), "");
    EXPECT_EQ(position, -1);
}
