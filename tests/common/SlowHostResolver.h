#pragma once

#include <poll.h>

#include <atomic>

#include "platform/kits/HostLookup.h"
#include "platform/win/Time.h"

// Stands in for the system's resolver while it lives: every name is looked up as by a dead name
// server, which answers nothing until the stand-in is released (or 10 s have passed). Its end
// releases the look-ups and waits, bounded, for their threads.
class CSlowHostResolver
{
public:
    CSlowHostResolver()
    {
        Released().store(false);
        Calls().store(0);
        CHostLookup::SetResolverForTests(Resolve);
    }
    ~CSlowHostResolver()
    {
        Released().store(true);
        const ULONGLONG ulEnd = GetTickCount64() + 10000;
        while (CHostLookup::GetRunningCount() > 0 && GetTickCount64() < ulEnd)
            poll(nullptr, 0, 2);
        CHostLookup::SetResolverForTests(nullptr);
    }
    CSlowHostResolver(const CSlowHostResolver&) = delete;
    CSlowHostResolver& operator=(const CSlowHostResolver&) = delete;

    // The look-ups that reached the resolver.
    static int GetCalls() { return Calls().load(); }

private:
    static std::atomic<bool>& Released()
    {
        static std::atomic<bool> bReleased{false};
        return bReleased;
    }
    static std::atomic<int>& Calls()
    {
        static std::atomic<int> iCalls{0};
        return iCalls;
    }
    static bool Resolve(const char*, std::vector<std::uint32_t>&)
    {
        Calls().fetch_add(1);
        const ULONGLONG ulEnd = GetTickCount64() + 10000;
        while (!Released().load() && GetTickCount64() < ulEnd)
            poll(nullptr, 0, 2);
        return false;
    }
};
