#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "common/ProcessLogTest.h"
#include "common/UniqueName.h"
#include "foundation/CommonThread.h"
#include "foundation/LostWorkers.h"
#include "foundation/ThreadExceptionHook.h"
#include "foundation/ThreadManager.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"

namespace
{
constexpr DWORD BOUND_MS = 10000;

// What a test's thread function sees and is told; the function gets it through m_pData.
struct CWorkerState
{
    HANDLE hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hMayEnd = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> runs{0};
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    std::atomic<int> priority{-99};
    std::atomic<bool> bSawItself{false};

    ~CWorkerState()
    {
        CloseHandle(hStarted);
        CloseHandle(hMayEnd);
        CloseHandle(hEnded);
    }
};

CWorkerState& State(CCommonThread* pThread)
{
    return *static_cast<CWorkerState*>(pThread->m_pData);
}

UINT CountRun(CCommonThread* pThread)
{
    CWorkerState& state = State(pThread);
    const int running = ++state.running;
    if (running > state.mostRunning)
        state.mostRunning = running;
    ++state.runs;
    --state.running;
    return 5;
}

// Polls the stop flag like a real worker, then waits to be allowed to end.
UINT RunUntilStopped(CCommonThread* pThread)
{
    CWorkerState& state = State(pThread);
    state.priority = GetThreadPriority(pThread->GetThreadHandle());
    state.bSawItself = GetCurrentCommonThread() == pThread;
    SetEvent(state.hStarted);
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        Sleep(1);
    }
    WaitForSingleObject(state.hMayEnd, BOUND_MS);
    return 0;
}

// Ignores the stop flag; touches nothing of the thread object after the wait.
UINT RunStuck(CCommonThread* pThread)
{
    CWorkerState& state = State(pThread);
    SetEvent(state.hStarted);
    WaitForSingleObject(state.hMayEnd, BOUND_MS);
    SetEvent(state.hEnded);
    return 0;
}

// Ignores the stop flag until it may end, then looks at its thread object as every worker does.
UINT RunStuckThenLookAtItself(CCommonThread* pThread)
{
    CWorkerState& state = State(pThread);
    SetEvent(state.hStarted);
    WaitForSingleObject(state.hMayEnd, BOUND_MS);
    state.bSawItself = pThread->m_bStopThread && pThread->IsLost() && pThread->m_strName.Find("lost") >= 0;
    SetEvent(state.hEnded);
    return 0;
}

// A worker whose way out waits a little of its own.
class CThreadWithWayOut : public CCommonThread
{
public:
    explicit CThreadWithWayOut(const CString& name) : CCommonThread(name) {}
    DWORD GetWayOutBound() const override { return 30; }
};

UINT ThrowStandard(CCommonThread*)
{
    throw std::runtime_error("worker failed");
}

UINT ThrowOther(CCommonThread*)
{
    throw 5;
}

std::atomic<CCommonThread*> g_pFailedThread{nullptr};
std::atomic<int> g_iExceptionCalls{0};
CString g_strWhat;

void RecordException(CCommonThread* pThread, const char* pszWhat)
{
    g_pFailedThread = pThread;
    g_strWhat = pszWhat;
    ++g_iExceptionCalls;
}

DWORD ExitCode(CCommonThread& thread)
{
    DWORD dwCode = 0;
    GetExitCodeThread(thread.GetThreadHandle(), &dwCode);
    return dwCode;
}

class CommonThreadTest : public ProcessLogTest
{
protected:
    CWorkerState m_state;
};
} // namespace

TEST_F(CommonThreadTest, IsListedInTheRegistryForItsWholeLife)
{
    CCommonThread* pGone = nullptr;
    {
        CCommonThread thread(UniqueName("listed"));
        int index = -1;
        EXPECT_TRUE(GetThreadManager()->Find(&thread, &index));
        EXPECT_EQ(index, 0);
        EXPECT_TRUE(thread.IsStopped());
        pGone = &thread;
    }
    EXPECT_FALSE(GetThreadManager()->Find(pGone, nullptr));
}

TEST_F(CommonThreadTest, StartRunsTheFunctionEachTimeOneRunAfterTheOther)
{
    CCommonThread thread(UniqueName("twice"));
    EXPECT_FALSE(thread.Start());
    EXPECT_EQ(thread.GetThreadHandle(), nullptr);
    thread.SetFunction(CountRun, &m_state);
    EXPECT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Stop(TRUE));
    EXPECT_EQ(m_state.runs, 2);
    EXPECT_EQ(m_state.mostRunning, 1);
    EXPECT_TRUE(thread.IsStopped());
    EXPECT_EQ(ExitCode(thread), 5u);
}

TEST_F(CommonThreadTest, StopBeforeStartDoesNothing)
{
    CCommonThread thread(UniqueName("unstarted"));
    EXPECT_TRUE(thread.Stop(TRUE));
    EXPECT_FALSE(thread.m_bStopThread);
    EXPECT_TRUE(thread.IsStopped());
}

TEST_F(CommonThreadTest, StopWithoutWaitingOnlySetsTheFlag)
{
    CCommonThread thread(UniqueName("stop"));
    thread.SetFunction(RunUntilStopped, &m_state);
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(WaitForSingleObject(m_state.hStarted, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(m_state.bSawItself);
    EXPECT_EQ(GetCurrentCommonThread(), nullptr);
    EXPECT_TRUE(thread.Stop(FALSE));
    EXPECT_TRUE(thread.m_bStopThread);
    EXPECT_FALSE(thread.IsStopped());
    SetEvent(m_state.hMayEnd);
    EXPECT_TRUE(thread.Stop(TRUE));
    EXPECT_TRUE(thread.IsStopped());
    // A new start clears the flag again.
    ResetEvent(m_state.hStarted);
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(WaitForSingleObject(m_state.hStarted, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_FALSE(thread.m_bStopThread);
    EXPECT_TRUE(thread.Stop(TRUE));
}

TEST_F(CommonThreadTest, PriorityAppliesAtStartAndAtOnceDuringARun)
{
    CCommonThread thread(UniqueName("priority"));
    thread.SetFunction(RunUntilStopped, &m_state);
    thread.SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(WaitForSingleObject(m_state.hStarted, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_EQ(m_state.priority, THREAD_PRIORITY_BELOW_NORMAL);
    thread.SetPriority(THREAD_PRIORITY_LOWEST);
    EXPECT_EQ(GetThreadPriority(thread.GetThreadHandle()), THREAD_PRIORITY_LOWEST);
    SetEvent(m_state.hMayEnd);
    EXPECT_TRUE(thread.Stop(TRUE));
    // On an ended run it is only stored.
    thread.SetPriority(THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(GetThreadPriority(thread.GetThreadHandle()), THREAD_PRIORITY_LOWEST);
}

TEST_F(CommonThreadTest, ExceptionEndsOnlyItsThreadWithAFailureCode)
{
    SetThreadExceptionHandler(RecordException);
    const struct
    {
        UINT (*function)(CCommonThread*);
        const char* what;
    } cases[] = {{ThrowStandard, "worker failed"}, {ThrowOther, "an exception of unknown type"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_iExceptionCalls = 0;
        CCommonThread thread(UniqueName("throws"));
        thread.SetFunction(c.function, nullptr);
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(thread.Stop(TRUE));
        EXPECT_EQ(ExitCode(thread), COMMON_THREAD_EXCEPTION_EXIT_CODE);
        EXPECT_EQ(g_iExceptionCalls, 1);
        EXPECT_EQ(g_pFailedThread, &thread);
        EXPECT_EQ(g_strWhat, c.what);
        EXPECT_TRUE(LogContains("ended by an exception"));
    }
    SetThreadExceptionHandler(nullptr);
}

TEST_F(CommonThreadTest, StuckThreadMakesBoundedWaitsFailWithALogLine)
{
    CCommonThread thread(UniqueName("stuck"));
    thread.SetStopTimeout(50);
    thread.SetFunction(RunStuck, &m_state);
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(WaitForSingleObject(m_state.hStarted, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_FALSE(thread.Stop(TRUE));
    EXPECT_TRUE(LogContains("[CCommonThread::Stop] Thread \"stuck"));
    EXPECT_TRUE(LogContains("did not end within 50 ms"));
    // A start while the previous run still goes is refused, and that run is kept.
    const HANDLE hRun = thread.GetThreadHandle();
    EXPECT_FALSE(thread.Start());
    EXPECT_TRUE(LogContains("[CCommonThread::Start] Thread \"stuck"));
    EXPECT_EQ(thread.GetThreadHandle(), hRun);

    SetEvent(m_state.hMayEnd);
    thread.SetStopTimeout(BOUND_MS);
    EXPECT_TRUE(thread.Stop(TRUE));
}

TEST_F(CommonThreadTest, DestroyingARunningThreadWaitsOnlyItsBound)
{
    {
        CCommonThread thread(UniqueName("left running"));
        thread.SetStopTimeout(50);
        thread.SetFunction(RunStuck, &m_state);
        ASSERT_TRUE(thread.Start());
        ASSERT_EQ(WaitForSingleObject(m_state.hStarted, BOUND_MS), WAIT_OBJECT_0);
    }
    EXPECT_TRUE(LogContains("[CCommonThread::~CCommonThread] Thread \"left running"));
    EXPECT_TRUE(LogContains("is left running"));
    SetEvent(m_state.hMayEnd);
    EXPECT_EQ(WaitForSingleObject(m_state.hEnded, BOUND_MS), WAIT_OBJECT_0);
}

TEST_F(CommonThreadTest, ThreadThatOutlivesItsBoundIsLostAndKept)
{
    const int iKept = GetKeptForLostWorkers();
    auto* pThread = new CThreadWithWayOut(UniqueName("lost"));
    pThread->SetStopTimeout(20);
    EXPECT_EQ(pThread->GetStopBound(), 50u);
    pThread->SetFunction(RunStuckThenLookAtItself, &m_state);
    ASSERT_TRUE(pThread->Start());
    ASSERT_EQ(WaitForSingleObject(m_state.hStarted, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_FALSE(CCommonThread::EndAndDelete(pThread));
    EXPECT_TRUE(LogContains("[CCommonThread::EndAndDelete] Thread \"lost"));
    EXPECT_TRUE(LogContains("did not end within 50 ms: it is lost, and it is kept with what it uses"));
    EXPECT_EQ(GetKeptForLostWorkers(), iKept + 1);
    // The run goes on with its object, which was not freed under it.
    SetEvent(m_state.hMayEnd);
    ASSERT_EQ(WaitForSingleObject(m_state.hEnded, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(m_state.bSawItself);
    EXPECT_EQ(WaitForSingleObject(pThread->GetThreadHandle(), BOUND_MS), WAIT_OBJECT_0);
}

TEST_F(CommonThreadTest, ThreadThatEndsInTimeIsDeleted)
{
    const int iKept = GetKeptForLostWorkers();
    auto* pThread = new CCommonThread(UniqueName("ends"));
    pThread->SetFunction(RunUntilStopped, &m_state);
    ASSERT_TRUE(pThread->Start());
    ASSERT_EQ(WaitForSingleObject(m_state.hStarted, BOUND_MS), WAIT_OBJECT_0);
    SetEvent(m_state.hMayEnd);
    EXPECT_TRUE(CCommonThread::EndAndDelete(pThread));
    EXPECT_TRUE(CCommonThread::EndAndDelete(nullptr));
    EXPECT_EQ(GetKeptForLostWorkers(), iKept);
    EXPECT_FALSE(LogContains("is lost"));
}

namespace
{
std::atomic<ULONGLONG> g_clock{0};
ULONGLONG TestClock()
{
    return g_clock;
}
} // namespace

TEST_F(CommonThreadTest, KeepAliveTimeCountsFromConstructionAndFromEachKeepAlive)
{
    g_clock = 1000;
    SetClockHook(TestClock);
    CCommonThread thread(UniqueName("keep alive"));
    g_clock = 1250;
    EXPECT_EQ(thread.GetTimeSinceLastKeepAlive(), 250);
    thread.KeepAlive();
    g_clock = 1300;
    EXPECT_EQ(thread.GetTimeSinceLastKeepAlive(), 50);
    EXPECT_EQ(thread.GetClock(), 1300);
    SetClockHook(nullptr);
}
