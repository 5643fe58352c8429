#include "platform/win/MutexObject.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{
// The named mutexes of this process, so that every handle of a name shares one mapping.
struct CNamedMutexes
{
    // Recursive: a mutex object that fails half-made is destroyed while the registry is held.
    std::recursive_mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<CMutexObject>> objects;
};

CNamedMutexes& Named()
{
    static CNamedMutexes named;
    return named;
}

// Private mutexes closed while a thread still held them: their memory stays for that thread.
void Retain(pthread_mutex_t* pMutex)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    try
    {
        // Never destroyed: the memory is kept to the process's very end.
        static auto* pRetained = new std::vector<pthread_mutex_t*>;
        pRetained->push_back(pMutex);
    }
    catch (const std::bad_alloc&)
    {
    }
}

timespec MonotonicDeadline(DWORD milliseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const std::int64_t nanoseconds =
        deadline.tv_nsec + static_cast<std::int64_t>(milliseconds % 1000) * 1000000;
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000 + nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return deadline;
}
} // namespace

std::shared_ptr<CMutexObject> CMutexObject::Create(const char* name, BOOL bInitialOwner)
{
    if (name)
        return CreateNamed(name, bInitialOwner);
    try
    {
        auto pMutex = std::make_unique<pthread_mutex_t>();
        if (!InitialiseRobustRecursiveMutex(pMutex.get(), false))
            return nullptr;
        std::shared_ptr<CMutexObject> object(new CMutexObject(pMutex.release(), nullptr, std::string()));
        if (bInitialOwner)
            object->Wait(0);
        return object;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

std::shared_ptr<CMutexObject> CMutexObject::CreateNamed(const char* name, BOOL bInitialOwner)
{
    CNamedMutexes& named = Named();
    std::lock_guard<std::recursive_mutex> lock(named.mutex);
    bool bMade = false;
    std::unique_ptr<CSharedMutexRegion> pShared;
    try
    {
        std::weak_ptr<CMutexObject>& slot = named.objects[name];
        if (std::shared_ptr<CMutexObject> existing = slot.lock())
            return existing;
        pShared = CSharedMutexRegion::Open(name, bInitialOwner != FALSE, &bMade);
        if (!pShared)
        {
            named.objects.erase(name);
            return nullptr;
        }
        pthread_mutex_t* pMutex = pShared->GetMutex();
        std::shared_ptr<CMutexObject> object(new CMutexObject(pMutex, std::move(pShared), name));
        if (bMade && bInitialOwner)
            object->m_iHolds = 1;
        slot = object;
        return object;
    }
    catch (const std::bad_alloc&)
    {
        if (pShared && bMade && bInitialOwner)
            pthread_mutex_unlock(pShared->GetMutex());
        return nullptr;
    }
}

CMutexObject::CMutexObject(pthread_mutex_t* pMutex, std::unique_ptr<CSharedMutexRegion> pShared,
                           std::string name)
    : m_pMutex(pMutex), m_pShared(std::move(pShared)), m_strName(std::move(name))
{
}

CMutexObject::~CMutexObject()
{
    // A thread of this process that still holds the mutex keeps it in its robust list, which runs
    // through the mutex memory: that memory is left in place.
    const bool bHeld = m_iHolds.load() > 0;
    if (!m_pShared)
    {
        if (bHeld)
            Retain(m_pMutex);
        else
        {
            pthread_mutex_destroy(m_pMutex);
            delete m_pMutex;
        }
        return;
    }
    CNamedMutexes& named = Named();
    std::lock_guard<std::recursive_mutex> lock(named.mutex);
    const auto found = named.objects.find(m_strName);
    if (found != named.objects.end() && found->second.expired())
        named.objects.erase(found);
    if (bHeld)
        m_pShared->KeepMapped();
    // Leaving the shared object under the registry's lock lets a new handle of the name join only
    // once this process has left.
    m_pShared.reset();
}

DWORD CMutexObject::Wait(DWORD milliseconds)
{
    int result = 0;
    if (milliseconds == 0)
        result = pthread_mutex_trylock(m_pMutex);
    else if (milliseconds == INFINITE)
        result = pthread_mutex_lock(m_pMutex);
    else
    {
        const timespec deadline = MonotonicDeadline(milliseconds);
        result = pthread_mutex_clocklock(m_pMutex, CLOCK_MONOTONIC, &deadline);
    }
    switch (result)
    {
    case 0:
        ++m_iHolds;
        return WAIT_OBJECT_0;
    case EOWNERDEAD:
        // The dead owner's nested locks died with it: the new owner holds the mutex once.
        pthread_mutex_consistent(m_pMutex);
        m_iHolds = 1;
        return WAIT_ABANDONED;
    case EBUSY:
    case ETIMEDOUT:
        return WAIT_TIMEOUT;
    default:
        return WAIT_FAILED;
    }
}

BOOL CMutexObject::Release()
{
    if (pthread_mutex_unlock(m_pMutex) != 0)
        return FALSE;
    --m_iHolds;
    return TRUE;
}
