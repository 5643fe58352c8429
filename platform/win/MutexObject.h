#pragma once

#include <pthread.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/win/KernelObject.h"
#include "platform/win/SharedMutexRegion.h"

// A mutex with the desktop platform's semantics: recursive for its owner, released only by its
// owner, and abandoned when its owner ends holding it (the next waiter gets WAIT_ABANDONED and
// owns it). A named mutex is one object for every handle of that name in the process and is shared
// with every process of the same user; an unnamed one is private to the process.
class CMutexObject : public CKernelObject
{
public:
    // Null when the mutex cannot be made. bInitialOwner gives the calling thread the mutex only
    // when this call made it.
    static std::shared_ptr<CMutexObject> Create(const char* name, BOOL bInitialOwner);
    ~CMutexObject() override;

    DWORD Wait(DWORD milliseconds) override;
    BOOL IsOwnedByItsWaiter() const override { return TRUE; }
    BOOL Release();

private:
    CMutexObject(pthread_mutex_t* pMutex, std::unique_ptr<CSharedMutexRegion> pShared, std::string name);
    static std::shared_ptr<CMutexObject> CreateNamed(const char* name, BOOL bInitialOwner);

    pthread_mutex_t* m_pMutex;
    std::unique_ptr<CSharedMutexRegion> m_pShared;
    const std::string m_strName;
    // Locks held by threads of this process; while any is held the mutex memory must stay.
    std::atomic<int> m_iHolds{0};
};
