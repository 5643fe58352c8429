#include "platform/win/Time.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace
{
std::atomic<ClockHook> g_clockHook{nullptr};
std::atomic<LocalTimeHook> g_localTimeHook{nullptr};
std::atomic<SleepHook> g_sleepHook{nullptr};

ULONGLONG SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<ULONGLONG>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const ULONGLONG g_processStart = SteadyMilliseconds();
} // namespace

ULONGLONG GetTickCount64()
{
    if (const ClockHook hook = g_clockHook.load())
        return hook();
    return SteadyMilliseconds();
}

DWORD GetTickCount()
{
    return static_cast<DWORD>(GetTickCount64());
}

int GetProcessClock()
{
    if (const ClockHook hook = g_clockHook.load())
        return static_cast<int>(hook());
    return static_cast<int>(SteadyMilliseconds() - g_processStart);
}

void GetLocalTime(LPSYSTEMTIME time)
{
    if (!time)
        return;
    if (const LocalTimeHook hook = g_localTimeHook.load())
    {
        hook(time);
        return;
    }
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(milliseconds);
}

void Sleep(DWORD milliseconds)
{
    if (const SleepHook hook = g_sleepHook.load())
    {
        hook(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetClockHook(ClockHook hook)
{
    g_clockHook.store(hook);
}

void SetLocalTimeHook(LocalTimeHook hook)
{
    g_localTimeHook.store(hook);
}

void SetSleepHook(SleepHook hook)
{
    g_sleepHook.store(hook);
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    std::tm fields{};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMin;
    fields.tm_sec = nSec;
    fields.tm_isdst = nDST;
    m_time = static_cast<LONGLONG>(std::mktime(&fields));
}

BOOL CTime::GetLocalTm(std::tm* pTm) const
{
    if (!pTm || m_time < 0)
        return FALSE;
    const std::time_t time = static_cast<std::time_t>(m_time);
    return localtime_r(&time, pTm) != nullptr;
}
