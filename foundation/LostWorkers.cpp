#include "foundation/LostWorkers.h"

#include <new>
#include <vector>

#include "foundation/Logger.h"
#include "platform/win/CriticalSection.h"

namespace
{
struct KeptObjects_t
{
    CRITICAL_SECTION lock;
    std::vector<const void*> arrObjects;
};

// Never destroyed: what it lists must outlive every static object a late worker may still reach.
KeptObjects_t& Kept()
{
    static KeptObjects_t* pKept = new KeptObjects_t;
    return *pKept;
}
} // namespace

void KeepForLostWorker(const void* pObject)
{
    if (!pObject)
        return;
    KeptObjects_t& kept = Kept();
    EnterCriticalSection(&kept.lock);
    try
    {
        kept.arrObjects.push_back(pObject);
    }
    catch (const std::bad_alloc&)
    {
        // Still never freed; only no longer listed.
        LogMessage("[KeepForLostWorker] Out of memory listing an object kept for a lost worker");
    }
    LeaveCriticalSection(&kept.lock);
}

int GetKeptForLostWorkers()
{
    KeptObjects_t& kept = Kept();
    EnterCriticalSection(&kept.lock);
    const int iCount = static_cast<int>(kept.arrObjects.size());
    LeaveCriticalSection(&kept.lock);
    return iCount;
}
