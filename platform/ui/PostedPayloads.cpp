#include "platform/ui/PostedPayloads.h"

#include <mutex>
#include <unordered_map>

namespace
{
std::mutex g_mutexDeleters;

std::unordered_map<UINT, PostedPayloadDeleter_t>& Deleters()
{
    static std::unordered_map<UINT, PostedPayloadDeleter_t> s_deleters;
    return s_deleters;
}
} // namespace

void RegisterPostedPayload(UINT message, PostedPayloadDeleter_t pfnDelete)
{
    const std::lock_guard<std::mutex> lock(g_mutexDeleters);
    if (pfnDelete)
        Deleters()[message] = pfnDelete;
    else
        Deleters().erase(message);
}

PostedPayloadDeleter_t GetPostedPayloadDeleter(UINT message)
{
    const std::lock_guard<std::mutex> lock(g_mutexDeleters);
    const auto found = Deleters().find(message);
    return found == Deleters().end() ? nullptr : found->second;
}
