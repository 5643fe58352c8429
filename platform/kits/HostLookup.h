#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Types.h"

// The IPv4 addresses of a host, found within a bound. The system's resolver has no time-out of its
// own that a caller can set (a dead name server holds it for many seconds), so a name is looked up
// on a thread of its own and abandoned when the bound expires; the abandoned look-up ends by
// itself. Only a few look-ups may be left running at once, so that a peer sending names that never
// resolve cannot pile up threads. A numeric address is parsed without the resolver.
class CHostLookup
{
public:
    // Addresses in network order. The look-up that overruns its bound is logged.
    using Resolver_t = bool (*)(const char* pszHost, std::vector<std::uint32_t>& addresses);

    // The most look-ups running at once, the caller's included.
    static constexpr int MAX_RUNNING = 4;

    // False when the host is unknown, its look-up took longer than the bound, or too many
    // look-ups are still running; the addresses are then empty.
    static bool Find(const std::string& strHost, DWORD dwBoundMs, std::vector<std::uint32_t>& addresses);

    // Tests stand in for the system's resolver; null restores it.
    static void SetResolverForTests(Resolver_t pResolver);
    // Look-ups started and not yet ended, abandoned ones included.
    static int GetRunningCount();
};
