#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Bound of the wait for the short-lived intermediate process of StartDetachedProcess.
inline constexpr DWORD DETACHED_START_TIMEOUT_MS = 30000;

// TRUE while a process of that id exists (a process of another user counts as existing).
BOOL IsProcessAlive(DWORD dwProcessId);

// Starts the program arguments[0] (looked up in PATH when it holds no "/") with exactly these
// arguments, through no shell, so no argument is ever read as a command. The program runs
// detached: nobody waits for it, its input is /dev/null, and it outlives this process. FALSE, with
// the reason in GetLastError, when it could not be found or started.
BOOL StartDetachedProcess(const CArray<CString>& arguments);
