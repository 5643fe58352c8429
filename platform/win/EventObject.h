#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/win/KernelObject.h"

// An event within the process: a manual-reset event stays signalled until reset and releases every
// waiter; an auto-reset event releases one waiter and resets itself.
class CEventObject : public CKernelObject
{
public:
    CEventObject(BOOL bManualReset, BOOL bInitialState);

    DWORD Wait(DWORD milliseconds) override;
    void Set();
    void Reset();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const bool m_bManualReset;
    bool m_bSignalled;
};
