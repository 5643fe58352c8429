#include "platform/win/SystemInfo.h"

#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

BOOL GetSystemVersion(SystemVersion_t* pVersion)
{
    struct utsname names = {};
    if (!pVersion || uname(&names) != 0)
        return FALSE;
    pVersion->strSystem = names.sysname;
    pVersion->strRelease = names.release;
    pVersion->strMachine = names.machine;
    return TRUE;
}

namespace
{
// "MemAvailable" of /proc/meminfo in bytes: what can be had without swapping; 0 when unknown.
ULONGLONG ReadAvailableMemory()
{
    FILE* pFile = std::fopen("/proc/meminfo", "r");
    if (!pFile)
        return 0;
    char line[256];
    ULONGLONG ullKilobytes = 0;
    while (std::fgets(line, sizeof(line), pFile))
    {
        static constexpr char KEY[] = "MemAvailable:";
        if (std::strncmp(line, KEY, sizeof(KEY) - 1) == 0)
        {
            ullKilobytes = std::strtoull(line + sizeof(KEY) - 1, nullptr, 10);
            break;
        }
    }
    std::fclose(pFile);
    return ullKilobytes * 1024;
}
} // namespace

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* pStatus)
{
    if (!pStatus || pStatus->dwLength != sizeof(MEMORYSTATUSEX))
        return FALSE;
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return FALSE;
    const ULONGLONG unit = info.mem_unit ? info.mem_unit : 1;
    pStatus->ullTotalPhys = info.totalram * unit;
    pStatus->ullAvailPhys = ReadAvailableMemory();
    if (pStatus->ullAvailPhys == 0)
        pStatus->ullAvailPhys = (info.freeram + info.bufferram) * unit;
    pStatus->ullTotalPageFile = (info.totalram + info.totalswap) * unit;
    pStatus->ullAvailPageFile = (info.freeram + info.freeswap) * unit;
    pStatus->ullTotalVirtual = 0x7FFFFFFFFFFFull;
    pStatus->ullAvailVirtual = pStatus->ullTotalVirtual;
    pStatus->ullAvailExtendedVirtual = 0;
    pStatus->dwMemoryLoad =
        pStatus->ullTotalPhys ? static_cast<DWORD>(100 - pStatus->ullAvailPhys * 100 / pStatus->ullTotalPhys)
                              : 0;
    return TRUE;
}

void GetSystemInfo(SYSTEM_INFO* pInfo)
{
    if (!pInfo)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    long processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (processors < 1)
        processors = sysconf(_SC_NPROCESSORS_ONLN);
    pInfo->dwNumberOfProcessors = processors < 1 ? 1 : static_cast<DWORD>(processors);
}
