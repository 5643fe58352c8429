#pragma once

#include "platform/win/Types.h"

// Milliseconds of a monotonic clock; a test may install a hook that stands for the clock.
using ClockHook = ULONGLONG (*)();
// Fills the local time; a test may install a hook that stands for it.
using LocalTimeHook = void (*)(SYSTEMTIME* time);

ULONGLONG GetTickCount64();
DWORD GetTickCount();
// Milliseconds since the process started: what the program reads where it was designed to read
// clock() (which on this system counts processor time, not elapsed time).
int GetProcessClock();
void GetLocalTime(LPSYSTEMTIME time);
void Sleep(DWORD milliseconds);

void SetClockHook(ClockHook hook);
void SetLocalTimeHook(LocalTimeHook hook);
