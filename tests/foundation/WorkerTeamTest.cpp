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

TEST(WorkerTeamTest, RunsEveryChunkOnceInEveryRun)
{
    CWorkerTeam team(4);
    for (const int chunks : {0, 1, 2, 3, 4, 5, 37, 200})
    {
        SCOPED_TRACE(chunks);
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(chunks));
        const std::function<void(int)> job = [&](int chunk) { ++runs[static_cast<std::size_t>(chunk)]; };
        EXPECT_TRUE(team.Run(chunks, job));
        for (int chunk = 0; chunk < chunks; ++chunk)
            EXPECT_EQ(runs[static_cast<std::size_t>(chunk)].load(), 1) << "chunk " << chunk;
    }
}

TEST(WorkerTeamTest, OneChunkOrOneThreadStaysOnTheCaller)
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

TEST(WorkerTeamTest, ChunksRunAtTheSameTimeOnSeveralThreads)
{
    if (Processors() < 2)
        GTEST_SKIP() << "one processor";
    // Whichever thread takes chunk 0 waits for chunk 1, which only another thread can run.
    HANDLE hSecondRan = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bFirstSawSecond{false};
    const std::function<void(int)> job = [&](int chunk)
    {
        if (chunk == 1)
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
