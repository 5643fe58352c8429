#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"

// A thread started from a routine: it runs while anything references it, so a closed handle does
// not stop it, and it stays waitable after its end for as long as a handle is open.
class CThreadObject : public CKernelObject, public std::enable_shared_from_this<CThreadObject>
{
public:
    CThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool bSuspended);
    ~CThreadObject() override;

    // Starts the system thread; FALSE when the system refuses one.
    BOOL Launch();
    DWORD Wait(DWORD milliseconds) override;
    DWORD Resume();
    DWORD GetExitCode();
    BOOL SetPriority(int priority);
    int GetPriority();
    DWORD GetId() const { return m_dwId; }

    // The identifier of the calling thread, given on first use to threads not made here.
    static DWORD CurrentId();

private:
    void Run();
    void ApplyPriority();
    // Once the routine has returned: waits for the system thread to be gone, by which time the
    // mutexes it still held are marked abandoned, as they are when a thread's handle is signalled.
    void Join();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const LPTHREAD_START_ROUTINE m_pStart;
    const LPVOID m_pParameter;
    const DWORD m_dwId;
    DWORD m_dwSuspendCount;
    bool m_bEnded = false;
    DWORD m_dwExitCode = STILL_ACTIVE;
    int m_iPriority = THREAD_PRIORITY_NORMAL;
    pid_t m_systemId = 0;
    std::mutex m_joinMutex;
    std::thread m_thread;
};
