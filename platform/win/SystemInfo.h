#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The operating system the program runs on, as the kernel names it.
struct SystemVersion_t
{
    CString strSystem;
    CString strRelease;
    CString strMachine;
};

// FALSE, the record untouched, when the system cannot be asked.
BOOL GetSystemVersion(SystemVersion_t* pVersion);

// The memory of the machine, in bytes; the virtual sizes describe the process's address space.
struct MEMORYSTATUSEX
{
    DWORD dwLength;
    DWORD dwMemoryLoad;
    ULONGLONG ullTotalPhys;
    ULONGLONG ullAvailPhys;
    ULONGLONG ullTotalPageFile;
    ULONGLONG ullAvailPageFile;
    ULONGLONG ullTotalVirtual;
    ULONGLONG ullAvailVirtual;
    ULONGLONG ullAvailExtendedVirtual;
};

// FALSE unless dwLength is the size of the record, or when the system cannot be asked. The
// available physical memory counts the memory the system can free at once (its caches) too.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* pStatus);

// The processors of the machine as far as the program uses them.
struct SYSTEM_INFO
{
    // Those the process may run on (its affinity), at least 1.
    DWORD dwNumberOfProcessors;
};

void GetSystemInfo(SYSTEM_INFO* pInfo);
