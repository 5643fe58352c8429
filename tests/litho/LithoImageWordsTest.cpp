#include "litho/run/LithoImageWords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

TEST(LithoImageWords, WordsAndBytesAreWrittenLeastSignificantFirstOrOnlyCounted)
{
    struct
    {
        int (*pfnWrite)(BYTE*, bool);
        std::array<BYTE, 4> expected;
    } const arrCases[] = {
        {[](BYTE* p, bool bCount) { return SerializeBool(p, false, bCount); }, {0xDD, 0xDD, 0xDD, 0xDD}},
        {[](BYTE* p, bool bCount) { return SerializeBool(p, true, bCount); }, {0xAA, 0xAA, 0xAA, 0xAA}},
        {[](BYTE* p, bool bCount) { return SerializeInt(p, 0x01020304, bCount); }, {0x04, 0x03, 0x02, 0x01}},
        {[](BYTE* p, bool bCount) { return SerializeInt(p, -2, bCount); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {[](BYTE* p, bool bCount) { return SerializeFloat(p, 1.0, bCount); }, {0x00, 0x00, 0x80, 0x3F}},
        {[](BYTE* p, bool bCount) { return SerializeBytes(p, "abcd", 4, bCount); }, {'a', 'b', 'c', 'd'}},
    };
    for (const auto& test : arrCases)
    {
        std::array<BYTE, 4> buffer = {0x11, 0x11, 0x11, 0x11};
        EXPECT_EQ(test.pfnWrite(buffer.data(), true), 4);
        EXPECT_EQ(buffer, (std::array<BYTE, 4>{0x11, 0x11, 0x11, 0x11}));
        // Counting needs no destination.
        EXPECT_EQ(test.pfnWrite(nullptr, true), 4);
        EXPECT_EQ(test.pfnWrite(buffer.data(), false), 4);
        EXPECT_EQ(buffer, test.expected);
    }
    EXPECT_EQ(SerializeBytes(nullptr, nullptr, 0, false), 0);
}
