#include "platform/kits/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win/LogSink.h"

namespace
{
bool SystemResolver(const char* pszHost, std::vector<std::uint32_t>& addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResult = nullptr;
    if (getaddrinfo(pszHost, nullptr, &hints, &pResult) != 0 || !pResult)
        return false;
    for (const addrinfo* pEntry = pResult; pEntry; pEntry = pEntry->ai_next)
        if (pEntry->ai_family == AF_INET)
            addresses.push_back(reinterpret_cast<const sockaddr_in*>(pEntry->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(pResult);
    return !addresses.empty();
}

std::atomic<CHostLookup::Resolver_t> g_pResolver{nullptr};
std::atomic<int> g_iRunning{0};

// What the look-up's thread and its caller share; whichever ends last frees it.
struct Answer_t
{
    std::mutex mutex;
    std::condition_variable done;
    bool bDone = false;
    bool bFound = false;
    std::vector<std::uint32_t> addresses;
};
} // namespace

bool CHostLookup::Find(const std::string& strHost, DWORD dwBoundMs, std::vector<std::uint32_t>& addresses)
{
    addresses.clear();
    in_addr numeric{};
    if (inet_pton(AF_INET, strHost.c_str(), &numeric) == 1)
    {
        addresses.push_back(numeric.s_addr);
        return true;
    }
    if (g_iRunning.fetch_add(1) >= MAX_RUNNING)
    {
        g_iRunning.fetch_sub(1);
        LogMessage("[CHostLookup::Find] %s not looked up: %d look-ups are still running", strHost.c_str(),
                   MAX_RUNNING);
        return false;
    }
    Resolver_t pResolver = g_pResolver.load();
    if (!pResolver)
        pResolver = SystemResolver;
    auto pAnswer = std::make_shared<Answer_t>();
    try
    {
        std::thread(
            [pAnswer, pResolver, strHost]
            {
                std::vector<std::uint32_t> found;
                const bool bFound = pResolver(strHost.c_str(), found);
                {
                    // Counted out before the answer is seen, so that a caller that has its answer
                    // finds its look-up no longer running.
                    g_iRunning.fetch_sub(1);
                    const std::lock_guard<std::mutex> lock(pAnswer->mutex);
                    pAnswer->bFound = bFound;
                    pAnswer->addresses = std::move(found);
                    pAnswer->bDone = true;
                }
                pAnswer->done.notify_all();
            })
            .detach();
    }
    catch (const std::system_error&)
    {
        g_iRunning.fetch_sub(1);
        LogMessage("[CHostLookup::Find] %s not looked up: no thread", strHost.c_str());
        return false;
    }
    std::unique_lock<std::mutex> lock(pAnswer->mutex);
    if (!pAnswer->done.wait_for(lock, std::chrono::milliseconds(dwBoundMs), [&] { return pAnswer->bDone; }))
    {
        LogMessage("[CHostLookup::Find] The look-up of %s took longer than %lu ms: abandoned",
                   strHost.c_str(), static_cast<unsigned long>(dwBoundMs));
        return false;
    }
    if (!pAnswer->bFound)
        return false;
    addresses = pAnswer->addresses;
    return !addresses.empty();
}

void CHostLookup::SetResolverForTests(Resolver_t pResolver)
{
    g_pResolver.store(pResolver);
}

int CHostLookup::GetRunningCount()
{
    return g_iRunning.load();
}
