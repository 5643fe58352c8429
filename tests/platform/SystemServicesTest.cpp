#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"
#include "platform/win/Version.h"

TEST(LastErrorTest, SystemTextOfTheLastErrorEndsWithALineBreak)
{
    SetLastError(ENOENT);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    const std::string expected = std::string(std::strerror(ENOENT)) + "\r\n";

    char* pText = nullptr;
    const DWORD dwLength = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                          nullptr, ENOENT, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                          reinterpret_cast<LPSTR>(&pText), 0, nullptr);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(std::string(pText), expected);
    EXPECT_EQ(dwLength, expected.size());
    EXPECT_EQ(LocalFree(pText), nullptr);

    char buffer[256];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ENOENT, 0, buffer, sizeof buffer, nullptr),
              expected.size());
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ENOENT, 0, buffer, 4, nullptr), 0u);
    EXPECT_EQ(FormatMessageA(0, nullptr, ENOENT, 0, buffer, sizeof buffer, nullptr), 0u);
}

TEST(VersionTest, TheSystemIsALaterNtVersion)
{
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
    OSVERSIONINFOA info{};
    EXPECT_FALSE(GetVersionExA(&info));
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(sizeof info, 148u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(GetVersion() & 0xFF, info.dwMajorVersion);
}

TEST(GlobalMemoryTest, BlocksAreZeroedLockedAndFreedThroughTheirHandles)
{
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 3);
    ASSERT_NE(hMemory, nullptr);
    EXPECT_EQ(GlobalSize(hMemory), 3u);
    auto* pBytes = static_cast<unsigned char*>(GlobalLock(hMemory));
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(pBytes[0] | pBytes[1] | pBytes[2], 0);
    EXPECT_EQ(GlobalLock(hMemory), pBytes);
    EXPECT_TRUE(GlobalUnlock(hMemory));
    EXPECT_FALSE(GlobalUnlock(hMemory));
    EXPECT_FALSE(GlobalUnlock(hMemory));
    EXPECT_EQ(GlobalFree(hMemory), nullptr);
    // A freed handle is refused, never followed.
    EXPECT_EQ(GlobalLock(hMemory), nullptr);
    EXPECT_EQ(GlobalSize(hMemory), 0u);
    EXPECT_EQ(GlobalFree(hMemory), hMemory);

    HGLOBAL hEmpty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_EQ(GlobalLock(hEmpty), nullptr);
    EXPECT_EQ(GlobalFree(hEmpty), nullptr);
}
