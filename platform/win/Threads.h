#pragma once

#include <cstddef>

#include "platform/win/KernelObject.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// Starts the routine on a new thread, held before its first instruction when the flags hold
// CREATE_SUSPENDED. The handle is signalled when the routine has returned and stays valid until
// closed; closing it does not stop the thread. The stack size is left to the system.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
// The suspend count before the call, (DWORD)-1 for a handle that is no thread.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread has not returned (also while it is held suspended).
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// One of the THREAD_PRIORITY_* values. It is applied to the thread as its nice value as far as the
// system lets this user; the value set is the one read back.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
