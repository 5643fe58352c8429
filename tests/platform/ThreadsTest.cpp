#include <gtest/gtest.h>

#include <atomic>

#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"

namespace
{
constexpr DWORD BOUND_MS = 10000;

struct CThreadProbe
{
    HANDLE hGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bRan{false};
    std::atomic<DWORD> dwSeenId{0};
    std::atomic<DWORD> dwSeenIdAfterGo{0};
    DWORD dwResult = 7;

    ~CThreadProbe()
    {
        CloseHandle(hGo);
        CloseHandle(hDone);
        CloseHandle(hStarted);
    }
};

DWORD RunProbe(LPVOID parameter)
{
    auto* pProbe = static_cast<CThreadProbe*>(parameter);
    pProbe->bRan = true;
    pProbe->dwSeenId = GetCurrentThreadId();
    SetEvent(pProbe->hStarted);
    const DWORD result = WaitForSingleObject(pProbe->hGo, BOUND_MS) == WAIT_OBJECT_0 ? pProbe->dwResult : 99;
    pProbe->dwSeenIdAfterGo = GetCurrentThreadId();
    SetEvent(pProbe->hDone);
    return result;
}
} // namespace

TEST(EventTest, ManualResetReleasesEveryWaitUntilReset)
{
    HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(hEvent, nullptr);
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(hEvent));
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(hEvent));
    EXPECT_EQ(WaitForSingleObject(hEvent, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(hEvent));
}

TEST(EventTest, AutoResetReleasesOneWait)
{
    HANDLE hEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(hEvent, nullptr);
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_TIMEOUT);
    SetEvent(hEvent);
    EXPECT_EQ(WaitForSingleObject(hEvent, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_TIMEOUT);
    CloseHandle(hEvent);
}

TEST(EventTest, NamedEventsAreRefused)
{
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "shared"), nullptr);
}

TEST(KernelObjectTest, ClosedAndUnknownHandlesFail)
{
    HANDLE hEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_TRUE(CloseHandle(hEvent));
    EXPECT_FALSE(CloseHandle(hEvent));
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(hEvent));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    // An event is not a thread, nor a mutex.
    HANDLE hOther = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD dwCode = 0;
    EXPECT_FALSE(GetExitCodeThread(hOther, &dwCode));
    EXPECT_EQ(ResumeThread(hOther), static_cast<DWORD>(-1));
    EXPECT_FALSE(ReleaseMutex(hOther));
    CloseHandle(hOther);
}

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterResumeAndKeepsItsExitCode)
{
    CThreadProbe probe;
    probe.dwResult = 42;
    DWORD dwId = 0;
    HANDLE hThread = CreateThread(nullptr, 0, RunProbe, &probe, CREATE_SUSPENDED, &dwId);
    ASSERT_NE(hThread, nullptr);
    EXPECT_NE(dwId, 0u);

    DWORD dwCode = 0;
    EXPECT_EQ(WaitForSingleObject(hThread, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(probe.bRan);
    ASSERT_TRUE(GetExitCodeThread(hThread, &dwCode));
    EXPECT_EQ(dwCode, STILL_ACTIVE);

    EXPECT_EQ(ResumeThread(hThread), 1u);
    EXPECT_EQ(ResumeThread(hThread), 0u);
    // Running but waiting for the go: still active.
    ASSERT_TRUE(GetExitCodeThread(hThread, &dwCode));
    EXPECT_EQ(dwCode, STILL_ACTIVE);
    SetEvent(probe.hGo);

    ASSERT_EQ(WaitForSingleObject(hThread, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.bRan);
    EXPECT_EQ(probe.dwSeenId.load(), dwId);
    EXPECT_NE(GetCurrentThreadId(), dwId);
    // The ended thread's handle stays waitable until it is closed.
    EXPECT_EQ(WaitForSingleObject(hThread, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(hThread, &dwCode));
    EXPECT_EQ(dwCode, 42u);
    EXPECT_TRUE(CloseHandle(hThread));
    EXPECT_EQ(WaitForSingleObject(hThread, 0), WAIT_FAILED);
}

TEST(ThreadTest, ClosingTheHandleDoesNotStopTheThread)
{
    CThreadProbe probe;
    HANDLE hThread = CreateThread(nullptr, 0, RunProbe, &probe, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    EXPECT_TRUE(CloseHandle(hThread));
    SetEvent(probe.hGo);
    EXPECT_EQ(WaitForSingleObject(probe.hDone, BOUND_MS), WAIT_OBJECT_0);
}

TEST(ThreadTest, PriorityIsKeptAndInvalidValuesAreRefused)
{
    CThreadProbe probe;
    HANDLE hThread = CreateThread(nullptr, 0, RunProbe, &probe, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(hThread, nullptr);
    EXPECT_EQ(GetThreadPriority(hThread), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(hThread, THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(hThread), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_FALSE(SetThreadPriority(hThread, 7));
    EXPECT_EQ(GetThreadPriority(hThread), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(hThread);
    EXPECT_TRUE(SetThreadPriority(hThread, THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(GetThreadPriority(hThread), THREAD_PRIORITY_LOWEST);
    SetEvent(probe.hGo);
    EXPECT_EQ(WaitForSingleObject(hThread, BOUND_MS), WAIT_OBJECT_0);
    CloseHandle(hThread);
    EXPECT_EQ(GetThreadPriority(hThread), THREAD_PRIORITY_ERROR_RETURN);
}

TEST(ThreadTest, ThreadIdentifiersDifferAndStayTheSame)
{
    // Both threads are alive together, so neither can reuse the other's identifier.
    CThreadProbe first;
    CThreadProbe second;
    DWORD dwFirstId = 0;
    DWORD dwSecondId = 0;
    HANDLE hFirst = CreateThread(nullptr, 0, RunProbe, &first, 0, &dwFirstId);
    HANDLE hSecond = CreateThread(nullptr, 0, RunProbe, &second, 0, &dwSecondId);
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(WaitForSingleObject(first.hStarted, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second.hStarted, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_NE(dwFirstId, 0u);
    EXPECT_NE(dwSecondId, 0u);
    EXPECT_NE(first.dwSeenId.load(), second.dwSeenId.load());
    EXPECT_NE(first.dwSeenId.load(), GetCurrentThreadId());
    EXPECT_NE(second.dwSeenId.load(), GetCurrentThreadId());
    EXPECT_EQ(first.dwSeenId.load(), dwFirstId);
    EXPECT_EQ(second.dwSeenId.load(), dwSecondId);
    SetEvent(first.hGo);
    SetEvent(second.hGo);
    EXPECT_EQ(WaitForSingleObject(hFirst, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hSecond, BOUND_MS), WAIT_OBJECT_0);
    CloseHandle(hFirst);
    CloseHandle(hSecond);
    // Each thread read the same identifier before and after its wait.
    EXPECT_EQ(first.dwSeenIdAfterGo.load(), first.dwSeenId.load());
    EXPECT_EQ(second.dwSeenIdAfterGo.load(), second.dwSeenId.load());

    EXPECT_NE(GetCurrentProcessId(), 0u);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}
