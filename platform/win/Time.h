#pragma once

#include <ctime>

#include "platform/win/TimeSpan.h"
#include "platform/win/Types.h"

// Milliseconds of a monotonic clock; a test may install a hook that stands for the clock.
using ClockHook = ULONGLONG (*)();
// Fills the local time; a test may install a hook that stands for it.
using LocalTimeHook = void (*)(SYSTEMTIME* time);
// Stands for Sleep's pause, so that a test can shorten or skip the fixed pauses of a protocol.
using SleepHook = void (*)(DWORD milliseconds);

ULONGLONG GetTickCount64();
DWORD GetTickCount();
// Milliseconds since the process started: what the program reads where it was designed to read
// clock() (which on this system counts processor time, not elapsed time).
int GetProcessClock();
void GetLocalTime(LPSYSTEMTIME time);
void Sleep(DWORD milliseconds);

void SetClockHook(ClockHook hook);
void SetLocalTimeHook(LocalTimeHook hook);
void SetSleepHook(SleepHook hook);

// The framework's time: seconds since 1970 (UTC), built from and read as local date and time.
class CTime
{
public:
    CTime() = default;
    explicit CTime(LONGLONG time) : m_time(time) {}
    // With nDST -1 the C library decides whether daylight saving applies; a date it cannot convert gives -1.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    LONGLONG GetTime() const { return m_time; }
    // The local broken-down time; FALSE for a time before 1970 or one the library cannot convert.
    BOOL GetLocalTm(std::tm* pTm) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }

private:
    LONGLONG m_time = 0;
};
