#pragma once

#include "platform/win/KernelObject.h"

// Events live within the process: a name is refused (null), since no caller shares one with
// another process.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL bManualReset, BOOL bInitialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// A named mutex is shared with every process of the same user; a null name makes one private to
// the process. bInitialOwner takes the mutex only when this call made it.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL bInitialOwner, LPCSTR name);
// FALSE when the calling thread does not own the mutex.
BOOL ReleaseMutex(HANDLE mutex);
