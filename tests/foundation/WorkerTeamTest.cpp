#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "foundation/WorkerTeam.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Threads.h"

namespace
{
constexpr DWORD BOUND_MS = 10000;

int Processors()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}
} // namespace

TEST(WorkerTeamTest, HasNoMoreThreadsThanAskedProcessorsOrItsBound)
{
    const int processors = Processors();
    for (const int asked : {-3, 0, 1, 2, 3, 64})
    {
        const CWorkerTeam team(asked);
        EXPECT_EQ(team.GetThreadCount(),
                  std::clamp(asked, 1, std::min(processors, CWorkerTeam::MOST_THREADS)))
            << asked;
    }
}

TEST(WorkerTeamTest, RunsEveryPartOnceInEveryRun)
{
    CWorkerTeam team(4);
    for (const int parts : {0, 1, 2, 3, 4, 5, 37, 200})
    {
        SCOPED_TRACE(parts);
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
        const std::function<void(int)> job = [&](int part) { ++runs[static_cast<std::size_t>(part)]; };
        EXPECT_TRUE(team.Run(parts, job));
        for (int part = 0; part < parts; ++part)
            EXPECT_EQ(runs[static_cast<std::size_t>(part)].load(), 1) << "part " << part;
    }
}

TEST(WorkerTeamTest, OnePartOrOneThreadStaysOnTheCaller)
{
    const DWORD caller = GetCurrentThreadId();
    std::atomic<int> elsewhere{0};
    const std::function<void(int)> job = [&](int)
    {
        if (GetCurrentThreadId() != caller)
            ++elsewhere;
    };
    CWorkerTeam team(4);
    EXPECT_TRUE(team.Run(1, job));
    CWorkerTeam alone(1);
    EXPECT_TRUE(alone.Run(50, job));
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(WorkerTeamTest, PartsRunAtTheSameTimeOnSeveralThreads)
{
    if (Processors() < 2)
        GTEST_SKIP() << "one processor";
    // Whichever thread takes part 0 waits for part 1, which only another thread can run.
    HANDLE hSecondRan = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bFirstSawSecond{false};
    const std::function<void(int)> job = [&](int part)
    {
        if (part == 1)
            SetEvent(hSecondRan);
        else
            bFirstSawSecond = WaitForSingleObject(hSecondRan, BOUND_MS) == WAIT_OBJECT_0;
    };
    CWorkerTeam team(2);
    ASSERT_EQ(team.GetThreadCount(), 2);
    EXPECT_TRUE(team.Run(2, job));
    EXPECT_TRUE(bFirstSawSecond);
    CloseHandle(hSecondRan);
}
