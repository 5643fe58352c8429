#include "platform/win/Version.h"

#include <cstring>

namespace
{
constexpr DWORD MAJOR_VERSION = 10;
constexpr DWORD MINOR_VERSION = 0;
} // namespace

DWORD GetVersion()
{
    return MAJOR_VERSION | (MINOR_VERSION << 8);
}

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA))
        return FALSE;
    info->dwMajorVersion = MAJOR_VERSION;
    info->dwMinorVersion = MINOR_VERSION;
    info->dwBuildNumber = 0;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
