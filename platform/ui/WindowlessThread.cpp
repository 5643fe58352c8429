#include "platform/ui/WindowlessThread.h"

#include <atomic>

#include "platform/win/LogSink.h"

namespace
{
thread_local bool t_bWindowless = false;
std::atomic<LONG> g_lWindowCalls{0};
} // namespace

void MarkThreadWindowless()
{
    t_bWindowless = true;
}

BOOL IsThreadWindowless()
{
    return t_bWindowless ? TRUE : FALSE;
}

void CheckWindowCallThread(const char* pszFunction)
{
    if (!t_bWindowless)
        return;
    ++g_lWindowCalls;
    LogMessage("[%s] Called on a thread that must touch no window", pszFunction);
}

LONG GetWindowCallsOnWindowlessThreads()
{
    return g_lWindowCalls.load();
}
