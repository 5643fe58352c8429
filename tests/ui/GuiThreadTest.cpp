#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <memory>

#include "common/GuiTest.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"

namespace
{
using GuiThreadTest = GuiTest;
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
