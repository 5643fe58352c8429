#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include <sys/stat.h>

#include "common/TemporaryFolder.h"
#include "foundation/FileDigest.h"

namespace
{
// The digest md5sum gives for the file, in upper case; empty when md5sum cannot be run.
std::string Md5sumOf(const std::string& path)
{
    const std::string command = "md5sum '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::string();
    char line[256] = {};
    const bool bRead = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    std::string digest = bRead ? std::string(line).substr(0, 32) : std::string();
    for (char& ch : digest)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return digest;
}

bool IsUpperHex32(const CString& digest)
{
    if (digest.GetLength() != 32)
        return false;
    for (int i = 0; i < digest.GetLength(); ++i)
        if (!((digest[i] >= '0' && digest[i] <= '9') || (digest[i] >= 'A' && digest[i] <= 'F')))
            return false;
    return true;
}
} // namespace

TEST(FileDigestTest, FixedContentsGiveTheKnownDigests)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CString digest;
    ASSERT_TRUE(HashFileMD5(folder.WriteFile("empty", "").c_str(), &digest));
    EXPECT_EQ(digest, "D41D8CD98F00B204E9800998ECF8427E");
    ASSERT_TRUE(HashFileMD5(folder.WriteFile("abc", "abc").c_str(), &digest));
    EXPECT_EQ(digest, "900150983CD24FB0D6963F7D28E17F72");
}

TEST(FileDigestTest, DigestsMatchMd5sumAroundTheBlockSizes)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::mt19937 random(4711);
    for (const int size : {1, 55, 56, 63, 64, 65, 1023, 1024, 1025, 2048, 300000})
    {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        const std::string path = folder.WriteFile("file" + std::to_string(size) + ".out", bytes);
        const std::string expected = Md5sumOf(path);
        ASSERT_EQ(expected.size(), 32u) << "md5sum could not be run";
        CString digest;
        ASSERT_TRUE(HashFileMD5(path.c_str(), &digest)) << size;
        EXPECT_TRUE(IsUpperHex32(digest)) << digest.GetString();
        EXPECT_EQ(std::string(digest.GetString()), expected) << size;
    }
}

TEST(FileDigestTest, UnreadableFilesFailAndLeaveTheDigest)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CString digest = "unchanged";
    EXPECT_FALSE(HashFileMD5((folder.Path() / "missing").string().c_str(), &digest));
    EXPECT_FALSE(HashFileMD5(folder.Path().string().c_str(), &digest));
    EXPECT_FALSE(HashFileMD5("", &digest));
    EXPECT_EQ(digest, "unchanged");
    EXPECT_FALSE(HashFileMD5(folder.WriteFile("x", "x").c_str(), nullptr));
}
