#include "platform/win/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/FileSizeLimit.h"
#include "common/TemporaryFolder.h"

namespace
{

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CFixedHandler : public CPrivateProfileHandler
{
public:
    UINT GetProfileInt(LPCSTR, LPCSTR, int) override { return 77; }
    BOOL WriteProfileString(LPCSTR, LPCSTR key, LPCSTR) override
    {
        m_strLastKey = key ? key : "<null>";
        return TRUE;
    }
    CString m_strLastKey;
};

} // namespace

TEST(PrivateProfile, PlainFileReadsAndWrites)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.WriteFile("Plain.ini", "[Window]\r\nWidth = 640\r\nName=\"quoted\"\r\n"
                                                           "Neg=-12abc\r\n\r\n[Other]\r\nx=1\r\n");
    const char* file = path.c_str();
    EXPECT_EQ(GetPrivateProfileIntA("window", "WIDTH", 5, file), 640u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Window", "Neg", 5, file)), -12);
    EXPECT_EQ(GetPrivateProfileIntA("Window", "Absent", 5, file), 5u);
    EXPECT_EQ(GetPrivateProfileIntA("Window", "Width", 5, (path + ".none").c_str()), 5u);

    char buffer[64];
    EXPECT_EQ(GetPrivateProfileStringA("Window", "Name", "", buffer, sizeof buffer, file), 6u);
    EXPECT_STREQ(buffer, "quoted");
    EXPECT_EQ(GetPrivateProfileStringA("Window", "None", "dflt  ", buffer, sizeof buffer, file), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetPrivateProfileStringA("Window", "Name", "", buffer, 4, file), 3u);
    EXPECT_STREQ(buffer, "quo");
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, file), 13u);
    EXPECT_EQ(std::string(buffer, 14), std::string("Window\0Other\0\0", 14));
    EXPECT_EQ(GetPrivateProfileStringA("Other", nullptr, "", buffer, sizeof buffer, file), 2u);
    EXPECT_EQ(std::string(buffer, 3), std::string("x\0\0", 3));

    EXPECT_TRUE(WritePrivateProfileStringA("Window", "Width", "800", file));
    EXPECT_TRUE(WritePrivateProfileStringA("Window", "Height", "600", file));
    EXPECT_TRUE(WritePrivateProfileStringA("Window", "Neg", nullptr, file));
    EXPECT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, file));
    EXPECT_TRUE(WritePrivateProfileStringA("New", "k", "v", file));
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", file));
    EXPECT_EQ(ReadFile(path),
              "[Window]\r\nWidth=800\r\nName=\"quoted\"\r\nHeight=600\r\n\r\n[New]\r\nk=v\r\n");
    EXPECT_FALSE(
        WritePrivateProfileStringA("S", "k", "v", (folder.Path() / "no" / "x.ini").string().c_str()));
}

TEST(PrivateProfile, WriteFailingHalfWayLeavesThePreviousFileAndNoTemporaryFile)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string previous = "[Window]\r\nWidth=640\r\n";
    const std::string path = folder.WriteFile("Plain.ini", previous);
    BOOL bWritten = TRUE;
    {
        CFileSizeLimit limit(previous.size());
        ASSERT_TRUE(limit.IsSet());
        bWritten = WritePrivateProfileStringA("Window", "Height", "480", path.c_str());
    }
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(ReadFile(path), previous);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(PrivateProfile, RegisteredPathIsServedByItsHandler)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.WriteFile("Served.ini", "[S]\r\nk=1\r\n");
    CFixedHandler handler;
    RegisterPrivateProfileHandler(path.c_str(), &handler);
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 0, path.c_str()), 77u);
    EXPECT_TRUE(WritePrivateProfileStringA("S", nullptr, nullptr, path.c_str()));
    EXPECT_EQ(handler.m_strLastKey, "<null>");
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=1\r\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, path.c_str()), 1u);

    std::string upper = path;
    upper.replace(upper.size() - 10, 10, "SERVED.INI");
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 3, upper.c_str()), 3u);

    UnregisterPrivateProfileHandler(path.c_str(), &handler);
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 0, path.c_str()), 1u);
}
