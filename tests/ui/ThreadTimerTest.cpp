#include "platform/ui/ThreadTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/GuiTest.h"
#include "platform/ui/MessagePump.h"

namespace
{
std::atomic<int> s_iTicks{0};
std::atomic<UINT_PTR> s_uLastId{0};

void CountTick(HWND hWnd, UINT uMsg, UINT_PTR uId, DWORD /*dwTime*/)
{
    if (!hWnd && uMsg == WM_TIMER)
        ++s_iTicks;
    s_uLastId = uId;
}

// Pumps the GUI thread's events until the ticks reach the count or the bound runs out.
bool PumpUntilTicks(int iTicks, int iBoundMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iBoundMs);
    while (s_iTicks < iTicks)
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class ThreadTimerTest : public GuiTest
{
};
} // namespace

TEST_F(ThreadTimerTest, TheProcedureRunsOnTheGuiThreadUntilKilled)
{
    s_iTicks = 0;
    const UINT_PTR uId = SetThreadTimer(10, &CountTick);
    ASSERT_NE(uId, 0u);
    ASSERT_TRUE(PumpUntilTicks(2));
    EXPECT_EQ(s_uLastId, uId);
    EXPECT_TRUE(KillThreadTimer(uId));
    const int iTicks = s_iTicks;
    for (int i = 0; i < 20; ++i)
    {
        PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(s_iTicks, iTicks);
    EXPECT_FALSE(KillThreadTimer(uId));
}

TEST_F(ThreadTimerTest, NoTimerOffTheGuiThreadOrWithoutProcedure)
{
    EXPECT_EQ(SetThreadTimer(10, nullptr), 0u);
    UINT_PTR uOther = 1;
    std::thread worker([&uOther] { uOther = SetThreadTimer(10, &CountTick); });
    worker.join();
    EXPECT_EQ(uOther, 0u);
}
