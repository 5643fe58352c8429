#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"

namespace
{
std::vector<std::string> Texts(const CStringArray& array)
{
    std::vector<std::string> texts;
    for (const CString& text : array)
        texts.push_back(text.StdString());
    return texts;
}

using Fields = std::vector<std::string>;

std::string Le32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}

std::string Utf16Le(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Utf16Be(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text)
    {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

std::string Be32(std::int32_t value)
{
    std::string bytes = Le32(value);
    return {bytes.rbegin(), bytes.rend()};
}
} // namespace

TEST(StringHelpersTest, SplitString)
{
    CStringArray tokens;
    SplitString(" a,;b ;, c,", ",; ", &tokens);
    EXPECT_EQ(Texts(tokens), (Fields{"a", "b", "c"}));
    SplitString("x", "", &tokens);
    EXPECT_EQ(Texts(tokens), (Fields{"a", "b", "c", "x"}));
    SplitString(",,,", ",", &tokens);
    EXPECT_EQ(tokens.GetSize(), 4);
    SplitString("a,b", ",", nullptr);
}

TEST(StringHelpersTest, SplitAtTextKeepsEmptyFields)
{
    struct Case
    {
        const char* text;
        const char* separator;
        Fields fields;
    } cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",", ",", {"", ""}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"abc", "", {"abc"}},
        {"x::y::", "::", {"x", "y", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::unique_ptr<CStringArray> fields(SplitAtText(c.text, c.separator));
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(Texts(*fields), c.fields);
    }
}

TEST(StringHelpersTest, GetField)
{
    EXPECT_EQ(GetField("cur|cur|bmp|jpg", 2, "|"), "bmp");
    EXPECT_EQ(GetField("cur|cur|bmp|jpg", 0, "|"), "cur");
    EXPECT_EQ(GetField("cur|cur|bmp|jpg", 3, "|"), "jpg");
    EXPECT_EQ(GetField("cur|cur|bmp|jpg", 4, "|"), "");
    EXPECT_EQ(GetField("cur|cur|bmp|jpg", 5, "|"), "");
    EXPECT_EQ(GetField("cur|cur|bmp|jpg", -1, "|"), "cur|cur|bmp|jpg");
    EXPECT_EQ(GetField("a||b", 1, "|"), "");
    EXPECT_EQ(GetField("a<>b<>c", 1, "<>"), "b");
    EXPECT_EQ(GetField("abc", 1, ""), "abc");
    EXPECT_EQ(GetField("", 1, "|"), "");
}

TEST(StringHelpersTest, SplitAtMarker)
{
    CString before("old");
    CString after("old");
    EXPECT_TRUE(SplitAtMarker("a.b.c", ".", &before, &after, false));
    EXPECT_EQ(before, "a.b");
    EXPECT_EQ(after, "c");
    EXPECT_TRUE(SplitAtMarker("a.b.c", ".", &before, &after, true));
    EXPECT_EQ(before, "a");
    EXPECT_EQ(after, "b.c");
    // The last occurrence is found without overlap: in "aaa" the marker "aa" stands at 0.
    EXPECT_TRUE(SplitAtMarker("aaa", "aa", &before, &after, false));
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "a");
    EXPECT_TRUE(SplitAtMarker("abc", "", &before, &after, true));
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "abc");
    EXPECT_TRUE(SplitAtMarker("abc", "", &before, &after, false));
    EXPECT_EQ(before, "abc");
    EXPECT_EQ(after, "");

    before = "untouched";
    after = "untouched";
    EXPECT_FALSE(SplitAtMarker("abc", "x", &before, &after, true));
    EXPECT_FALSE(SplitAtMarker("abc", "x", &before, &after, false));
    EXPECT_EQ(before, "untouched");
    EXPECT_EQ(after, "untouched");
    EXPECT_TRUE(SplitAtMarker("a=b", "=", nullptr, nullptr, true));
}

TEST(StringHelpersTest, GetTextBetween)
{
    EXPECT_EQ(GetTextBetween("Unit [ nm ] x", "[", "]"), "nm");
    EXPECT_EQ(GetTextBetween("V {m/s}", "{", "}"), "m/s");
    EXPECT_EQ(GetTextBetween("no marker", "{", "}"), "");
    EXPECT_EQ(GetTextBetween("key = 5 V ", "=", ";"), "5 V");
    EXPECT_EQ(GetTextBetween("  all  ", "", "]"), "all");
    EXPECT_EQ(GetTextBetween("a(b)c(d)", "(", ")"), "b");
    EXPECT_EQ(GetTextBetween("ends with [", "[", "]"), "");
    EXPECT_EQ(GetTextBetween("rest [x", "[", ""), "x");
    // With bLastChar the start is the last ch, skipped by as many characters as start is long.
    EXPECT_EQ(GetTextBetween("img.Z.mtrx_01", ".", "_", true, '.'), "mtrx");
    EXPECT_EQ(GetTextBetween("a.b", "..", "", true, '.'), "");
    EXPECT_EQ(GetTextBetween("a-b", ".", "_", true, '.'), "");
}

TEST(StringHelpersTest, StartsWithAndEndsWith)
{
    CString rest("old");
    EXPECT_TRUE(StartsWith("ABC:def", "abc", false, &rest));
    EXPECT_EQ(rest, ":def");
    EXPECT_TRUE(StartsWith("ABC: D e F", "abc", false, &rest, ": "));
    EXPECT_EQ(rest, "def");
    EXPECT_TRUE(StartsWith("ADCs: 1, 2", "ADCs: ", true, &rest));
    EXPECT_EQ(rest, "1, 2");
    EXPECT_FALSE(StartsWith("ABC:def", "abc", true, &rest));
    EXPECT_EQ(rest, "1, 2");
    EXPECT_TRUE(StartsWith("anything", ""));
    EXPECT_FALSE(StartsWith("ab", "abc", false));

    CString before("old");
    EXPECT_TRUE(EndsWith("Scan.STP", ".stp", false, &before));
    EXPECT_EQ(before, "scan");
    EXPECT_FALSE(EndsWith("Scan.STP", ".stp", true, &before));
    EXPECT_TRUE(EndsWith("Scan.STP", ".STP", true, &before));
    EXPECT_EQ(before, "Scan");
    EXPECT_FALSE(EndsWith("P", ".STP"));

    EXPECT_EQ(StripSuffix("image.stp", ".stp"), "image");
    EXPECT_EQ(StripSuffix(".stp", ".stp"), "");
    EXPECT_EQ(StripSuffix("image.bmp", ".stp"), "");
}

TEST(StringHelpersTest, ReplacingAndCounting)
{
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("a.b.c", ".", ""), "abc");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceRange("0123456789", 2, 4, "x"), "01x56789");
    EXPECT_EQ(ReplaceRange("0123", 3, 3, "xy"), "012xy");
    EXPECT_EQ(ReplaceRange("0123", 2, 10, ""), "01");
    EXPECT_EQ(CountChar("a,b,,c", ','), 3);
    EXPECT_EQ(CountOccurrences("aaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("abcabc", "bc"), 2);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
}

TEST(StringHelpersTest, FindMatchingParenthesis)
{
    const char* text = "(a(b)c)";
    EXPECT_EQ(FindMatchingParenthesis(text, 0), 6);
    EXPECT_EQ(FindMatchingParenthesis(text, 6), 0);
    EXPECT_EQ(FindMatchingParenthesis(text, 2), 4);
    EXPECT_EQ(FindMatchingParenthesis(text, 4), 2);
    EXPECT_EQ(FindMatchingParenthesis(text, 1), -1);
    EXPECT_EQ(FindMatchingParenthesis(text, 7), -1);
    EXPECT_EQ(FindMatchingParenthesis(text, -1), -1);
    EXPECT_EQ(FindMatchingParenthesis("((a)", 0), -1);
    EXPECT_EQ(FindMatchingParenthesis("a))", 2), -1);
    EXPECT_EQ(FindMatchingParenthesis(nullptr, 0), -1);
}

TEST(StringHelpersTest, MatchWildcard)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool bMatch;
    } cases[] = {
        {"SCAN.STP", "*.STP", true},
        {"SCAN.STP", "*.stp", false},
        {"SCAN.STP", "?CAN.*", true},
        {"SCAN.STP", "SCAN.ST", false},
        {"SCAN.STP", "*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"abc", "a*c", true},
        {"abc", "a*b", false},
        {"abcbc", "a*bc", true},
        {"ab", "a**b*", true},
        {"abc", "*?", true},
        {"a", "*??", false},
        {"a.b.c", "*.*.c", true},
        {"mississippi", "m*iss*ppi", true},
        {"xay", "*a*a*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.text, c.pattern), c.bMatch) << c.text << " against " << c.pattern;
    EXPECT_FALSE(MatchWildcard(nullptr, "*"));
    EXPECT_FALSE(MatchWildcard("a", nullptr));
}

TEST(StringHelpersTest, TrimTrailingZeros)
{
    EXPECT_EQ(TrimTrailingZeros("1.500"), "1.5");
    EXPECT_EQ(TrimTrailingZeros("2.000"), "2");
    EXPECT_EQ(TrimTrailingZeros("0.0"), "0");
    EXPECT_EQ(TrimTrailingZeros(".000"), "0");
    EXPECT_EQ(TrimTrailingZeros("100"), "100");
    EXPECT_EQ(TrimTrailingZeros("-0.250"), "-0.25");
    // The zeros of an exponent are part of the value.
    EXPECT_EQ(TrimTrailingZeros("1.5e10"), "1.5e10");
    EXPECT_EQ(TrimTrailingZeros("2.0E+00"), "2.0E+00");
}

TEST(StringHelpersTest, NarrowingReversingAndComparingNames)
{
    char out[8] = {};
    EXPECT_EQ(NarrowWideText(u"5 \u03BCm\u00C5", out), out);
    EXPECT_STREQ(out, "5 \xB5m\xC5");
    EXPECT_EQ(NarrowWideText(nullptr, out), nullptr);
    EXPECT_EQ(NarrowWideText(u"a", nullptr), nullptr);

    CString text("abc");
    ReverseText(text);
    EXPECT_EQ(text, "cba");

    EXPECT_EQ(CompareNames("Frequency", "FREQUENCY"), 0);
    EXPECT_EQ(CompareNames("AVeryLongVariableName_1", "averylongvariablenAME_2"), 0);
    EXPECT_NE(CompareNames("AVeryLongVariableN1", "AVeryLongVariableN2"), 0);
    EXPECT_LT(CompareNames("abc", "abd"), 0);
    EXPECT_GT(CompareNames("abcd", "ABC"), 0);
    EXPECT_EQ(TrimString(" \t x y \r\n"), "x y");
}

TEST(StringHelpersTest, ReadWideString)
{
    CStringStream counted(CString(Le32(3) + Utf16Le(u"\u03BCm\u0100") + "rest"));
    EXPECT_EQ(ReadWideString(&counted, -1), CString("\xB5m?"));
    EXPECT_EQ(counted.GetPosition(), 10);

    CStringStream given(CString(Utf16Le(u"abc")));
    EXPECT_EQ(ReadWideString(&given, 2), "ab");
    EXPECT_EQ(given.GetPosition(), 4);

    // Missing units read as zero; a zero unit ends the text; a damaged count is no allocation.
    CStringStream shortText(CString(Utf16Le(u"ab") + "c"));
    EXPECT_EQ(ReadWideString(&shortText, 1000), "abc");
    EXPECT_EQ(shortText.GetPosition(), 5);
    CStringStream zero(CString(Utf16Le(std::u16string(u"a\0b", 3))));
    EXPECT_EQ(ReadWideString(&zero, 3), "a");
    CStringStream damaged(CString(Le32(0x7FFFFFFF) + Utf16Le(u"ab")));
    EXPECT_EQ(ReadWideString(&damaged, -1), "ab");
    CStringStream negative(CString(Le32(-5) + Utf16Le(u"ab")));
    EXPECT_EQ(ReadWideString(&negative, -1), "");
    EXPECT_EQ(ReadWideString(&negative, -3), "");
    EXPECT_EQ(ReadWideString(nullptr, 3), "");
}

TEST(StringHelpersTest, ReadSizedWideString)
{
    CStringStream little(CString(Le32(6) + Utf16Le(u"A\u00B5z") + "!"));
    EXPECT_EQ(ReadSizedWideString(&little, false, false), CString("A\xB5z"));
    EXPECT_EQ(little.GetPosition(), 10);

    // Big-endian: the swap turns the whole block around, the reversal restores the order.
    CStringStream big(CString(Be32(8) + Utf16Be(u"Scan")));
    EXPECT_EQ(ReadSizedWideString(&big, true, true), "Scan");
    EXPECT_EQ(big.GetPosition(), 12);

    CStringStream odd(CString(Le32(5) + Utf16Le(u"ab") + "c"));
    EXPECT_EQ(ReadSizedWideString(&odd, false, false), "ab");
    EXPECT_EQ(odd.GetPosition(), 9);

    CStringStream empty(CString(Le32(0)));
    EXPECT_EQ(ReadSizedWideString(&empty, false, false), "");
    EXPECT_EQ(empty.GetPosition(), 4);

    // A length beyond the stream or below zero leaves the stream at the length field.
    for (std::int32_t length : {7, 1000, -2})
    {
        SCOPED_TRACE(length);
        CStringStream refused(CString("xx" + Le32(length) + Utf16Le(u"abc")));
        refused.Seek(2, 0);
        EXPECT_EQ(ReadSizedWideString(&refused, false, false), "");
        EXPECT_EQ(refused.GetPosition(), 2);
    }
    CStringStream cut(CString("\x02\x00", 2));
    EXPECT_EQ(ReadSizedWideString(&cut, false, false), "");
    EXPECT_EQ(cut.GetPosition(), 0);
}

TEST(StringHelpersTest, ReadSizedWideStringOnTheFileStream)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path =
        folder.WriteFile("wide.bin", Le32(4) + Utf16Le(u"ok") + Le32(100) + Utf16Le(u"no") + "\x01");
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(path.c_str())));
    EXPECT_EQ(ReadSizedWideString(&stream, false, false), "ok");
    EXPECT_EQ(ReadSizedWideString(&stream, false, false), "");
    EXPECT_EQ(stream.GetPosition(), 8);
    // Fewer than four bytes left for the length: the file stream answers 0, the position stays.
    stream.Seek(-2, 2);
    EXPECT_EQ(ReadSizedWideString(&stream, false, false), "");
    EXPECT_EQ(stream.GetPosition(), stream.GetLength() - 2);
    stream.Seek(4, 0);
    EXPECT_EQ(ReadWideString(&stream, 2), "ok");
}
