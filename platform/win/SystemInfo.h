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
