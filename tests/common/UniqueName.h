#pragma once

#include "platform/win/String.h"
#include "platform/win/Threads.h"

// Same-named mutexes are shared by every process of the user, parallel test runs included.
inline CString UniqueName(const char* base)
{
    CString name;
    name.Format("%s %u", base, static_cast<unsigned>(GetCurrentProcessId()));
    return name;
}
