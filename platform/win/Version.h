#pragma once

#include "platform/win/Types.h"

inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

// The program runs as on a current NT system: version 10.0, the top bit of GetVersion clear.
DWORD GetVersion();
// FALSE unless dwOSVersionInfoSize is the size of the record.
BOOL GetVersionExA(LPOSVERSIONINFOA info);
