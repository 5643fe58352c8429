#pragma once

#include <atomic>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonThread;
class CDump;

// A worker's function: it reads m_pData, polls m_bStopThread, calls KeepAlive in its loop; its
// result is the thread's exit code.
using CommonThreadFunction = UINT (*)(CCommonThread* pThread);

// Bound of the waits for a run to end (Stop with waiting, a new Start, the destructor), for the
// worker's own work until it sees its stop flag; its way out (GetWayOutBound) comes on top.
inline constexpr DWORD COMMON_THREAD_STOP_TIMEOUT_MS = 30000;
// Exit code of a run whose function ended by an exception (the code of an uncaught C++ exception).
inline constexpr DWORD COMMON_THREAD_EXCEPTION_EXIT_CODE = 0xE06D7363;

// The one worker-thread wrapper: runs a function on a thread of its own, started suspended and
// resumed once the stop flag is cleared, with a cooperative stop flag, a priority and a keep-alive
// clock. Every instance is listed in the thread registry for the whole of its life. Its mutex 0,
// named after the thread, is shared by all threads of the same name.
// A run that has not ended within the stop bound is lost: an owner that must not wait longer ends
// the thread with EndAndDelete, which then keeps the object instead of freeing it under the run.
class CCommonThread : public CObjectWithMutex
{
public:
    explicit CCommonThread(const CString& name);
    // Does not set the stop flag: a run still going is waited for (bounded) first. Only for a
    // thread whose run has ended or never started; EndAndDelete is the way to end a running one.
    ~CCommonThread() override;

    // Asks the run to end (AskToEnd), waits within the stop bound and deletes the thread. A run
    // still going then is lost: the thread is marked lost and kept with what it holds, never
    // freed (KeepForLostWorker), with one log line, and FALSE is returned.
    static BOOL EndAndDelete(CCommonThread* pThread);

    // Stores both; starts nothing.
    void SetFunction(CommonThreadFunction pFunction, void* pData);
    // FALSE without a function, when the previous run did not end in time, or when no thread
    // could be made.
    BOOL Start();
    // Sets the stop flag when a run exists; with bWait waits for its end. FALSE when that wait ran
    // out.
    BOOL Stop(BOOL bWait);
    BOOL IsStopped();
    // Used from the next start on, and at once during a run.
    void SetPriority(int iPriority);
    // Milliseconds since the process started.
    int GetClock();
    void KeepAlive();
    int GetTimeSinceLastKeepAlive();

    // Writes the members under the parent node of a state dump.
    void Dump(CDump* pDump, const CString& strParent);

    void SetStopTimeout(DWORD dwMilliseconds) { m_dwStopTimeout = dwMilliseconds; }
    // The bound of every wait for a run to end: the stop time-out plus the worker's way out.
    DWORD GetStopBound() const;
    // How long a run may still take once it has seen its stop flag: the sum of the bounds of the
    // waits its way out may still make. 0 for a worker whose way out does not wait.
    virtual DWORD GetWayOutBound() const { return 0; }
    // Sets the stop flag; a worker with a way of its own to be told also uses that.
    virtual void AskToEnd() { m_bStopThread = TRUE; }
    // Keeps the thread for the rest of the process: its run outlived its bound.
    void MarkLost();
    BOOL IsLost() const { return m_bLost; }
    // The current run's thread; null before the first start.
    HANDLE GetThreadHandle() const { return m_hThread; }

    CString m_strName;
    void* m_pData = nullptr;
    std::atomic<BOOL> m_bStopThread{FALSE};

private:
    static DWORD ThreadProc(LPVOID pParameter);
    BOOL WaitForEndAndDelete(const char* caller);

    HANDLE m_hThread = nullptr;
    CommonThreadFunction m_pFunction = nullptr;
    int m_iPriority = 0;
    std::atomic<int> m_iLastKeepAlive{0};
    std::atomic<DWORD> m_dwStopTimeout{COMMON_THREAD_STOP_TIMEOUT_MS};
    std::atomic<BOOL> m_bLost{FALSE};
};
