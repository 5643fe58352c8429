#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Base64.h"

namespace
{
std::vector<BYTE> Decode(const CString& text)
{
    int count = -1;
    std::unique_ptr<BYTE[]> bytes(Base64Decode(text, text.GetLength(), &count));
    if (!bytes)
        return {};
    return std::vector<BYTE>(bytes.get(), bytes.get() + count);
}

CString Encode(const std::string& text)
{
    return Base64Encode(reinterpret_cast<const BYTE*>(text.data()), static_cast<int>(text.size()));
}
} // namespace

TEST(Base64Test, KnownVectors)
{
    const struct
    {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xFB\xFF\xBF", "+/+/"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Encode(c.plain), c.encoded) << c.plain;
        if (*c.encoded)
        {
            const std::vector<BYTE> decoded = Decode(c.encoded);
            EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.plain) << c.encoded;
        }
    }
}

TEST(Base64Test, RoundTripsBinaryDataOfEveryLength)
{
    std::mt19937 random(12345);
    std::vector<int> lengths;
    for (int n = 0; n <= 12; ++n)
        lengths.push_back(n);
    lengths.push_back(4096 + 1);
    for (const int length : lengths)
    {
        std::vector<BYTE> data(static_cast<std::size_t>(length));
        for (auto& byte : data)
            byte = static_cast<BYTE>(random());
        const CString text = Base64Encode(data.data(), length);
        EXPECT_EQ(text.GetLength(), Base64EncodedLength(length));
        EXPECT_EQ(text.GetLength() % 4, 0);
        EXPECT_EQ(text.FindOneOf("\r\n"), -1);
        if (length > 0)
        {
            EXPECT_EQ(Decode(text), data) << length;
        }
    }
    std::vector<BYTE> every(256);
    for (int i = 0; i < 256; ++i)
        every[static_cast<std::size_t>(i)] = static_cast<BYTE>(i);
    EXPECT_EQ(Decode(Base64Encode(every.data(), 256)), every);
}

TEST(Base64Test, DecodedCountFollowsThePadding)
{
    EXPECT_EQ(Decode("Zm9vYg==").size(), 4u);
    EXPECT_EQ(Decode("Zm9vYmE=").size(), 5u);
    EXPECT_EQ(Decode("Zm9vYmFy").size(), 6u);
    // Without the padding the last group still gives its bytes.
    const std::vector<BYTE> unpadded = Decode("Zm9vYmE");
    EXPECT_EQ(std::string(unpadded.begin(), unpadded.end()), "fooba");
    EXPECT_EQ(Decode("Zm9vY").size(), 3u);
    EXPECT_TRUE(Decode("=").empty());
}

TEST(Base64Test, EncodedLengthAndMissingArguments)
{
    EXPECT_EQ(Base64EncodedLength(0), 0);
    EXPECT_EQ(Base64EncodedLength(1), 4);
    EXPECT_EQ(Base64EncodedLength(3), 4);
    EXPECT_EQ(Base64EncodedLength(4), 8);
    EXPECT_EQ(Base64EncodedLength(-1), -1);
    EXPECT_EQ(Base64EncodedLength(2000000000), -1);
    EXPECT_TRUE(Base64Encode(nullptr, 3).IsEmpty());

    int count = 7;
    EXPECT_EQ(Base64Decode(nullptr, 4, &count), nullptr);
    EXPECT_EQ(Base64Decode("", 0, &count), nullptr);
    EXPECT_EQ(Base64Decode("Zm9v", 4, nullptr), nullptr);
    // Characters outside the alphabet are not refused, and stay inside their group.
    std::unique_ptr<BYTE[]> bytes(Base64Decode("Zm9v*!!!Zm9v", 12, &count));
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(count, 9);
    EXPECT_EQ(std::string(bytes.get(), bytes.get() + 3), "foo");
    EXPECT_EQ(std::string(bytes.get() + 6, bytes.get() + 9), "foo");
}
