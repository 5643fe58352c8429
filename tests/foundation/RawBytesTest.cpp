#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "foundation/RawBytes.h"
#include "foundation/StringStream.h"

TEST(RawBytesTest, SwapBytesReversesEveryWordOrRefuses)
{
    const struct
    {
        unsigned byteCount;
        unsigned wordSize;
        bool bResult;
        std::vector<unsigned char> after;
    } cases[] = {
        {4, 2, true, {2, 1, 4, 3, 5, 6, 7, 8}},  {4, 4, true, {4, 3, 2, 1, 5, 6, 7, 8}},
        {8, 8, true, {8, 7, 6, 5, 4, 3, 2, 1}},  {8, 1, true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {6, 4, false, {1, 2, 3, 4, 5, 6, 7, 8}}, {6, 3, false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {4, 0, false, {1, 2, 3, 4, 5, 6, 7, 8}}, {0, 2, true, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases)
    {
        std::vector<unsigned char> data = {1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(SwapBytes(data.data(), c.byteCount, c.wordSize), c.bResult)
            << c.byteCount << "/" << c.wordSize;
        EXPECT_EQ(data, c.after) << c.byteCount << "/" << c.wordSize;
    }
    EXPECT_FALSE(SwapBytes(nullptr, 4, 2));
}

TEST(RawBytesTest, Real48Values)
{
    const struct
    {
        unsigned char bytes[6];
        double value;
    } cases[] = {
        {{0x81, 0, 0, 0, 0, 0}, 1.0},  {{0x81, 0, 0, 0, 0, 0x80}, -1.0}, {{0x82, 0, 0, 0, 0, 0x20}, 2.5},
        {{0x7F, 0, 0, 0, 0, 0}, 0.25}, {{0x84, 0, 0, 0, 0, 0x20}, 10.0}, {{0, 0, 0, 0, 0, 0}, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Real48ToDouble(c.bytes), c.value);
    // An exponent of 0 with a mantissa is tiny, not zero.
    const unsigned char tiny[6] = {0, 1, 0, 0, 0, 0};
    EXPECT_GT(Real48ToDouble(tiny), 0.0);
    EXPECT_LT(Real48ToDouble(tiny), 1e-38);
}

TEST(RawBytesTest, ReadBytesSpacesToNulClearsPaddingAndRefusesShortFields)
{
    CStringStream stream{CString("AB  CDE")};
    char field[6];
    std::memset(field, 'z', sizeof field);
    EXPECT_EQ(ReadBytesSpacesToNul(&stream, field, 5), 0);
    EXPECT_EQ(std::string(field, 5), std::string("AB\0\0C", 5));
    EXPECT_EQ(field[5], 'z');
    EXPECT_EQ(ReadBytesSpacesToNul(&stream, field, 5), -1);
    EXPECT_EQ(ReadBytesSpacesToNul(&stream, nullptr, 5), -1);
    EXPECT_EQ(ReadBytesSpacesToNul(nullptr, field, 5), -1);
}

TEST(RawBytesTest, SumBytesCountsOnlyTheLow16BitsOfTheLength)
{
    std::vector<unsigned char> data(65538, 0x10);
    data[0] = 0xFF;
    data[1] = 0x01;
    EXPECT_EQ(SumBytes(data.data(), 2), 256);
    EXPECT_EQ(SumBytes(data.data(), 65538), 256);
    EXPECT_EQ(SumBytes(data.data(), 65536), 0);
    EXPECT_EQ(SumBytes(data.data(), 3), 256 + 0x10);
    EXPECT_EQ(SumBytes(nullptr, 2), 0);
}

TEST(RawBytesTest, ColourWords)
{
    EXPECT_EQ(ColorRefToArgb(RGB(255, 128, 0), 255), 0xFFFF8000u);
    EXPECT_EQ(ColorRefToArgb(RGB(1, 2, 3), 0x40), 0x40010203u);
    EXPECT_EQ(SwapRedBlue(RGB(255, 128, 0)), 0x00FF8000u);
    EXPECT_EQ(SwapRedBlue(RGB(1, 2, 3) | 0xFF000000u), 0x00010203u);
}

TEST(RawBytesTest, NegateThirdCoefficient)
{
    float coefficients[4] = {1.0f, 2.0f, 3.5f, 4.0f};
    NegateThirdCoefficient(coefficients);
    EXPECT_EQ(coefficients[2], -3.5f);
    EXPECT_EQ(coefficients[1], 2.0f);
    EXPECT_EQ(coefficients[3], 4.0f);
    NegateThirdCoefficient(nullptr);
}

TEST(RawBytesTest, ReadReversedStoresTheBlockBackwardsOnlyWhenWhole)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.WriteFile("big-endian.bin", std::string("\x12\x34\x56\x78\x9A", 5));
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    unsigned value = 0;
    EXPECT_EQ(ReadReversed(file, &value, 4), 4u);
    EXPECT_EQ(value, 0x12345678u);
    unsigned char rest[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ReadReversed(file, rest, 4), 1u);
    EXPECT_EQ(rest[0], 0xEE);
}
