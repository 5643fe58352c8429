#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <memory>

#include "common/GuiTest.h"
#include "common/OtherThread.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/WindowlessThread.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"

namespace
{
using GuiThreadTest = GuiTest;

// A worker that takes the mutex, sets hHeld, and lets the mutex go once hRelease is set; without
// hRelease it ends holding it.
struct MutexHolder
{
    HANDLE hMutex;
    HANDLE hHeld;
    HANDLE hRelease;
};

HANDLE StartHolding(MutexHolder* pHolder)
{
    const auto hold = [](LPVOID parameter) -> DWORD
    {
        const auto* pHolder = static_cast<const MutexHolder*>(parameter);
        if (WaitForSingleObject(pHolder->hMutex, 10000) != WAIT_OBJECT_0)
            return 1;
        SetEvent(pHolder->hHeld);
        if (!pHolder->hRelease)
            return 0;
        if (WaitForSingleObject(pHolder->hRelease, 10000) != WAIT_OBJECT_0)
            return 2;
        return ReleaseMutex(pHolder->hMutex) ? 0 : 3;
    };
    HANDLE hThread = CreateThread(nullptr, 0, hold, pHolder, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(pHolder->hHeld, 10000), WAIT_OBJECT_0);
    return hThread;
}

DWORD EndOf(HANDLE hThread)
{
    DWORD dwExitCode = WAIT_FAILED;
    if (WaitForSingleObject(hThread, 10000) == WAIT_OBJECT_0)
        GetExitCodeThread(hThread, &dwExitCode);
    CloseHandle(hThread);
    return dwExitCode;
}

// What another thread's wait for the mutex gives; it lets the mutex go again.
DWORD WaitOfAnotherThread(HANDLE hMutex)
{
    return RunOnOtherThread(
        [hMutex]
        {
            const DWORD dwResult = WaitForSingleObject(hMutex, 10000);
            ReleaseMutex(hMutex);
            return dwResult;
        });
}
} // namespace

TEST_F(GuiThreadTest, WorkAskedByAWorkerRunsOnTheGuiThread)
{
    EXPECT_TRUE(IsGuiThread());
    EXPECT_EQ(RunOnWorkerWithEvents([] { return static_cast<DWORD>(IsGuiThread()); }), DWORD(FALSE));

    const DWORD dwGuiThread = GetCurrentThreadId();
    auto pdwRanOn = std::make_shared<std::atomic<DWORD>>(0);
    EXPECT_EQ(RunOnWorkerWithEvents(
                  [pdwRanOn] {
                      return static_cast<DWORD>(
                          RunOnGuiThread([pdwRanOn] { *pdwRanOn = GetCurrentThreadId(); }, 10000));
                  }),
              DWORD(TRUE));
    EXPECT_EQ(pdwRanOn->load(), dwGuiThread);
}

TEST_F(GuiThreadTest, WorkNotStartedWithinTheBoundIsDropped)
{
    struct Shared
    {
        std::atomic<bool> bRan{false};
        std::atomic<BOOL> bResult{TRUE};
    };
    auto pShared = std::make_shared<Shared>();
    const auto worker = [](LPVOID parameter) -> DWORD
    {
        const std::unique_ptr<std::shared_ptr<Shared>> pOwned(
            static_cast<std::shared_ptr<Shared>*>(parameter));
        const std::shared_ptr<Shared> pState = *pOwned;
        pState->bResult = RunOnGuiThread([pState] { pState->bRan = true; }, 50);
        return 0;
    };
    HANDLE hThread = CreateThread(nullptr, 0, worker, new std::shared_ptr<Shared>(pShared), 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    // The GUI thread waits without delivering events, so the work cannot start in time.
    ASSERT_EQ(WaitForSingleObject(hThread, 10000), WAIT_OBJECT_0);
    CloseHandle(hThread);
    EXPECT_FALSE(pShared->bResult.load());
    QCoreApplication::processEvents();
    EXPECT_FALSE(pShared->bRan.load());
}

TEST_F(GuiThreadTest, WaitWithEventsEndsWithTheObjectOrTheBound)
{
    HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObjectWithEvents(hEvent, 20), WAIT_TIMEOUT);
    PostToGuiThread([hEvent] { SetEvent(hEvent); });
    EXPECT_EQ(WaitForSingleObjectWithEvents(hEvent, 10000), WAIT_OBJECT_0);
    CloseHandle(hEvent);
    EXPECT_EQ(WaitForSingleObjectWithEvents(hEvent, 20), WAIT_FAILED);
}

TEST_F(GuiThreadTest, AMutexGotWhileDeliveringEventsBelongsToTheCaller)
{
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(hMutex, nullptr);
    EXPECT_EQ(WaitForSingleObjectWithEvents(hMutex, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObjectWithEvents(hMutex, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    EXPECT_TRUE(ReleaseMutex(hMutex));
    EXPECT_FALSE(ReleaseMutex(hMutex));
    EXPECT_EQ(WaitOfAnotherThread(hMutex), WAIT_OBJECT_0);

    // Held by a worker until an event the GUI thread delivers during its wait.
    HANDLE hHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hRelease = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    MutexHolder holder{hMutex, hHeld, hRelease};
    HANDLE hThread = StartHolding(&holder);
    ASSERT_NE(hThread, nullptr);
    EXPECT_EQ(WaitForSingleObjectWithEvents(hMutex, 20), WAIT_TIMEOUT);
    PostToGuiThread([hRelease] { SetEvent(hRelease); });
    EXPECT_EQ(WaitForSingleObjectWithEvents(hMutex, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(EndOf(hThread), 0u);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    EXPECT_EQ(WaitOfAnotherThread(hMutex), WAIT_OBJECT_0);
    CloseHandle(hRelease);
    CloseHandle(hHeld);
    CloseHandle(hMutex);
}

TEST_F(GuiThreadTest, AnAbandonedMutexGotWhileDeliveringEventsBelongsToTheCaller)
{
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, nullptr);
    HANDLE hHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    MutexHolder holder{hMutex, hHeld, nullptr};
    ASSERT_EQ(EndOf(StartHolding(&holder)), 0u);
    EXPECT_EQ(WaitForSingleObjectWithEvents(hMutex, 10000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    EXPECT_EQ(WaitOfAnotherThread(hMutex), WAIT_OBJECT_0);
    CloseHandle(hHeld);
    CloseHandle(hMutex);
}

TEST_F(GuiThreadTest, AThreadMarkedWindowlessIsCaughtAtEachWindowCallButMayPostAndAsk)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Receiver", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    const HWND hWnd = wnd.GetSafeHwnd();
    struct Call_t
    {
        const char* pszName;
        std::function<void()> call;
        LONG lCaught;
    };
    const Call_t calls[] = {
        {"the widget of a window", [&wnd] { (void)wnd.GetWidget(); }, 1},
        {"the window of a handle", [hWnd] { (void)CWnd::FromHandle(hWnd); }, 1},
        {"a message sent", [hWnd] { SendMessage(hWnd, WM_NULL, 0, 0); }, 1},
        {"the cursor", [] { SetCursor(nullptr); }, 1},
        {"a message posted", [hWnd] { PostMessage(hWnd, WM_NULL, 0, 0); }, 0},
        {"whether the window exists", [hWnd] { (void)IsWindow(hWnd); }, 0},
    };
    for (const Call_t& entry : calls)
    {
        const LONG lBefore = GetWindowCallsOnWindowlessThreads();
        const std::function<void()> call = entry.call;
        EXPECT_EQ(RunOnWorkerWithEvents(
                      [call]
                      {
                          MarkThreadWindowless();
                          call();
                          return static_cast<DWORD>(IsThreadWindowless());
                      }),
                  DWORD(TRUE));
        EXPECT_EQ(GetWindowCallsOnWindowlessThreads() - lBefore, entry.lCaught) << entry.pszName;
    }

    // Other workers and the GUI thread are not marked.
    const LONG lBefore = GetWindowCallsOnWindowlessThreads();
    EXPECT_EQ(RunOnWorkerWithEvents(
                  [hWnd]
                  {
                      (void)CWnd::FromHandle(hWnd);
                      return static_cast<DWORD>(IsThreadWindowless());
                  }),
              DWORD(FALSE));
    (void)wnd.GetWidget();
    EXPECT_FALSE(IsThreadWindowless());
    EXPECT_EQ(GetWindowCallsOnWindowlessThreads(), lBefore);
    wnd.DestroyWindow();
}
