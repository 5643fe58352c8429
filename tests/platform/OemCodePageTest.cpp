#include <gtest/gtest.h>

#include <string>

#include "platform/win/CodePage.h"

TEST(OemCodePageTest, Code437BecomesWindows1252)
{
    const struct
    {
        const char* oem;
        const char* ansi;
    } cases[] = {
        {"\xE6m", "\xB5m"}, // micro
        {"\x8F", "\xC5"},   // capital A with ring
        {"\xF8"
         "C",
         "\xB0"
         "C"},                      // degree
        {"\xFD \xF1", "\xB2 \xB1"}, // superscript two, plus-minus
        {"\x81\x84\x94\xE1", "\xFC\xE4\xF6\xDF"},
        {"\x9F", "\x83"},             // florin
        {"\xC4\xB3\xDA\xCD", "-|+="}, // box drawing as look-alikes
        {"\xE0\xEA", "aO"},           // Greek letters Windows-1252 lacks
        {"plain text 123", "plain text 123"},
    };
    for (const auto& test : cases)
    {
        std::string buffer = test.oem;
        ASSERT_TRUE(OemToCharBuffA(buffer.data(), buffer.data(), static_cast<DWORD>(buffer.size())));
        EXPECT_EQ(buffer, test.ansi) << test.oem;
    }
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(OemToCharBuffA("\xE6\xE6", out, 1));
    EXPECT_EQ(out[0], '\xB5');
    EXPECT_EQ(out[1], 'x') << "only the given length";
    EXPECT_FALSE(OemToCharBuffA(nullptr, out, 1));
    EXPECT_FALSE(OemToCharBuffA(out, nullptr, 1));
}
