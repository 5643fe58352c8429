#include <gtest/gtest.h>

#include <string>

#include "platform/win/CodePage.h"

namespace
{
struct HighByte
{
    unsigned char byte;
    char16_t unit;
};

// The whole 0x80 to 0x9F block; the five undefined bytes keep their C1 code points.
constexpr HighByte WINDOWS_1252_HIGH[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178}};

std::u16string Widen(UINT codePage, const std::string& text)
{
    const int needed =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string result(static_cast<std::size_t>(needed), u'\0');
    if (needed > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), needed);
    return result;
}

std::string Narrow(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr)
{
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                           0, nullptr, usedDefault);
    std::string result(static_cast<std::size_t>(needed), '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), needed,
                            nullptr, usedDefault);
    return result;
}
} // namespace

TEST(CodePageTest, Windows1252HighBlockMapsBothWays)
{
    for (const HighByte& entry : WINDOWS_1252_HIGH)
    {
        const std::string byte(1, static_cast<char>(entry.byte));
        EXPECT_EQ(Widen(CP_ACP, byte), std::u16string(1, entry.unit)) << int(entry.byte);
        EXPECT_EQ(Narrow(CP_ACP, std::u16string(1, entry.unit)), byte) << int(entry.byte);
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(CString(byte))), CString(byte)) << int(entry.byte);
    }
}

TEST(CodePageTest, EveryByteSurvivesTheRoundTrips)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const CString text(all);
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(text)), text);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(text)), text);
    EXPECT_EQ(Narrow(1252, Widen(1252, all)), all);
    EXPECT_EQ(Narrow(CP_UTF8, Widen(CP_ACP, all)), AnsiToUtf8(text));
}

TEST(CodePageTest, Utf8OfTheProgramsSigns)
{
    EXPECT_EQ(AnsiToUtf8(CString("5 \xB5m")), "5 \xC2\xB5m");
    EXPECT_EQ(AnsiToUtf8(CString("\x80")), "\xE2\x82\xAC");
    EXPECT_EQ(AnsiToUtf8(CString("\xC5\xB7")), "\xC3\x85\xC2\xB7");
    EXPECT_EQ(Utf8ToAnsi("\xC3\x85 \xC2\xB2"), CString("\xC5 \xB2"));
}

TEST(CodePageTest, UnmappableCharactersBecomeQuestionMarksExceptMu)
{
    // Greek small mu is the micro sign; capital omega, a CJK letter and an emoji have no byte.
    EXPECT_EQ(Utf16ToAnsi(u"\u03BCm"), CString("\xB5m"));
    EXPECT_EQ(Utf8ToAnsi("\xCE\xBCm"), CString("\xB5m"));
    EXPECT_EQ(Utf16ToAnsi(u"1 \u03A9"), CString("1 ?"));
    EXPECT_EQ(Utf8ToAnsi("\xE6\xBC\xA2|\xF0\x9F\x98\x80|"), CString("?|?|"));
    EXPECT_EQ(Utf16ToAnsi(u"\U0001F600"), CString("?"));

    BOOL usedDefault = FALSE;
    EXPECT_EQ(Narrow(CP_ACP, u"a\u03BC", &usedDefault), "a\xB5");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(Narrow(CP_ACP, u"a\u0100", &usedDefault), "a?");
    EXPECT_TRUE(usedDefault);
    char out[4] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0100", 1, out, 4, "#", nullptr), 1);
    EXPECT_EQ(out[0], '#');
}

TEST(CodePageTest, InvalidUtf8BecomesReplacementCharacters)
{
    // A stray continuation byte, a truncated sequence, an overlong form and an encoded surrogate.
    EXPECT_EQ(Widen(CP_UTF8, "a\x80"
                             "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Widen(CP_UTF8, "a\xE2\x82"), u"a\uFFFD");
    EXPECT_EQ(Widen(CP_UTF8, "\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(Widen(CP_UTF8, "\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToAnsi("x\xFFy"), CString("x?y"));
}

TEST(CodePageTest, SurrogatesInUtf8)
{
    EXPECT_EQ(Widen(CP_UTF8, "\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(Narrow(CP_UTF8, u"\U0001F600"), "\xF0\x9F\x98\x80");
    const std::u16string lone(1, char16_t(0xD800));
    EXPECT_EQ(Narrow(CP_UTF8, lone), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToAnsi(lone), CString("?"));
}

TEST(CodePageTest, BufferSizesAndArgumentsFollowTheSystemFunctions)
{
    // With -1 the terminator is converted and counted.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    WCHAR wide[4] = {1, 1, 1, 1};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC2\xB5", 2, nullptr, 0), 1);

    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00B5", -1, nullptr, 0, nullptr, nullptr), 3);
    char narrow[2] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00B5", 1, narrow, 1, nullptr, nullptr), 0);
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 2, nullptr, &usedDefault), 0);

    EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 4), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 1, nullptr, 4, nullptr, nullptr), 0);
}

TEST(CodePageTest, EmbeddedZeroBytesAreKept)
{
    const CString text(std::string_view("a\0b", 3));
    EXPECT_EQ(AnsiToUtf8(text), std::string("a\0b", 3));
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(text)).GetLength(), 3);
}
