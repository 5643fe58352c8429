#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/win/Md5.h"

namespace
{
std::string Hex(const BYTE digest[CMd5::DIGEST_SIZE])
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < CMd5::DIGEST_SIZE; ++i)
    {
        text += DIGITS[digest[i] >> 4];
        text += DIGITS[digest[i] & 0xF];
    }
    return text;
}

std::string Digest(const std::string& message)
{
    CMd5 md5;
    md5.Update(message.data(), message.size());
    BYTE digest[CMd5::DIGEST_SIZE];
    md5.Final(digest);
    return Hex(digest);
}
} // namespace

TEST(Md5Test, MatchesTheReferenceSuite)
{
    const struct
    {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Digest(c.message), c.digest) << '"' << c.message << '"';
}

TEST(Md5Test, PiecesGiveTheDigestOfTheWholeAndFinalStartsAfresh)
{
    std::string message;
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>(i * 7 + 3);
    const std::string whole = Digest(message);
    // Pieces that straddle the 64-byte blocks in every way.
    CMd5 md5;
    std::size_t offset = 0;
    for (std::size_t piece = 1; offset < message.size(); ++piece)
    {
        const std::size_t size = std::min(piece, message.size() - offset);
        md5.Update(message.data() + offset, size);
        offset += size;
    }
    BYTE digest[CMd5::DIGEST_SIZE];
    md5.Final(digest);
    EXPECT_EQ(Hex(digest), whole);
    md5.Update("abc", 3);
    md5.Final(digest);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}
