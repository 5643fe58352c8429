#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <string>

#include "platform/win/SharedMutexRegion.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"

namespace
{
constexpr DWORD BOUND_MS = 10000;

// Same-named mutexes are shared by every process of the user, test runs in parallel included.
std::string UniqueName(const char* base)
{
    return "zolt test " + std::to_string(getpid()) + " " + base;
}

bool SharedObjectExists(const std::string& name)
{
    struct stat status = {};
    return stat(("/dev/shm" + CSharedMutexRegion::SharedName(name.c_str())).c_str(), &status) == 0;
}

struct CMutexCall
{
    HANDLE hMutex;
    DWORD dwWait;
    int iTakes;
    bool bRelease;
    DWORD dwResult = WAIT_FAILED;
    BOOL bReleased = FALSE;
};

// Waits on the mutex iTakes times, then releases it (or, without bRelease, ends holding it).
DWORD RunMutexCall(LPVOID parameter)
{
    auto* pCall = static_cast<CMutexCall*>(parameter);
    for (int i = 0; i < pCall->iTakes; ++i)
        pCall->dwResult = WaitForSingleObject(pCall->hMutex, pCall->dwWait);
    if (pCall->bRelease)
        pCall->bReleased = ReleaseMutex(pCall->hMutex);
    return 0;
}

CMutexCall OnOtherThread(HANDLE hMutex, DWORD dwWait, int iTakes = 1, bool bRelease = true)
{
    CMutexCall call{hMutex, dwWait, iTakes, bRelease};
    HANDLE hThread = CreateThread(nullptr, 0, RunMutexCall, &call, 0, nullptr);
    EXPECT_NE(hThread, nullptr);
    EXPECT_EQ(WaitForSingleObject(hThread, BOUND_MS), WAIT_OBJECT_0);
    CloseHandle(hThread);
    return call;
}

DWORD TryOnOtherThread(HANDLE hMutex)
{
    return OnOtherThread(hMutex, 0).dwResult;
}

class MutexKindTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_strName = UniqueName("kind");
        m_hMutex = CreateMutexA(nullptr, FALSE, GetParam() ? m_strName.c_str() : nullptr);
        ASSERT_NE(m_hMutex, nullptr);
    }
    void TearDown() override { CloseHandle(m_hMutex); }

    std::string m_strName;
    HANDLE m_hMutex = nullptr;
};
} // namespace

TEST_P(MutexKindTest, HeldMutexTimesOutInAnotherThread)
{
    ASSERT_EQ(WaitForSingleObject(m_hMutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(OnOtherThread(m_hMutex, 30).dwResult, WAIT_TIMEOUT);
    EXPECT_EQ(TryOnOtherThread(m_hMutex), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m_hMutex));
    EXPECT_EQ(TryOnOtherThread(m_hMutex), WAIT_OBJECT_0);
}

TEST_P(MutexKindTest, OwnerTakesItAgainAndMustReleaseItAsOften)
{
    ASSERT_EQ(WaitForSingleObject(m_hMutex, BOUND_MS), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(m_hMutex, BOUND_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m_hMutex));
    EXPECT_EQ(TryOnOtherThread(m_hMutex), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m_hMutex));
    EXPECT_EQ(TryOnOtherThread(m_hMutex), WAIT_OBJECT_0);
    EXPECT_FALSE(ReleaseMutex(m_hMutex));
}

TEST_P(MutexKindTest, OnlyTheOwnerReleases)
{
    ASSERT_EQ(WaitForSingleObject(m_hMutex, 0), WAIT_OBJECT_0);
    const CMutexCall call = OnOtherThread(m_hMutex, 0, 0, true);
    EXPECT_FALSE(call.bReleased);
    EXPECT_EQ(TryOnOtherThread(m_hMutex), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m_hMutex));
}

TEST_P(MutexKindTest, ThreadEndingWhileHoldingAbandonsItToTheNextWaiter)
{
    // The thread takes it twice: the dead owner's nesting does not pass to the next owner. Once
    // the thread's handle is signalled the mutex is abandoned already: no wait is needed.
    EXPECT_EQ(OnOtherThread(m_hMutex, 0, 2, false).dwResult, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(m_hMutex, 0), WAIT_ABANDONED);
    EXPECT_EQ(TryOnOtherThread(m_hMutex), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m_hMutex));
    EXPECT_EQ(TryOnOtherThread(m_hMutex), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(m_hMutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m_hMutex));
}

TEST_P(MutexKindTest, TimedWaitWaitsItsTime)
{
    ASSERT_EQ(WaitForSingleObject(m_hMutex, 0), WAIT_OBJECT_0);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(OnOtherThread(m_hMutex, 100).dwResult, WAIT_TIMEOUT);
    EXPECT_GE(GetTickCount64() - start, 100u);
    ReleaseMutex(m_hMutex);
}

INSTANTIATE_TEST_SUITE_P(NamedAndUnnamed, MutexKindTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Named" : "Unnamed"; });

TEST(MutexTest, HandlesOfOneNameBlockEachOtherAndUnnamedOnesDoNot)
{
    const std::string name = UniqueName("shared");
    HANDLE hFirst = CreateMutexA(nullptr, FALSE, name.c_str());
    HANDLE hSecond = CreateMutexA(nullptr, FALSE, name.c_str());
    HANDLE hOther = CreateMutexA(nullptr, FALSE, UniqueName("other").c_str());
    HANDLE hPrivate = CreateMutexA(nullptr, FALSE, nullptr);
    HANDLE hPrivateToo = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(hFirst, hSecond);
    ASSERT_EQ(WaitForSingleObject(hFirst, 0), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(hPrivate, 0), WAIT_OBJECT_0);
    EXPECT_EQ(TryOnOtherThread(hSecond), WAIT_TIMEOUT);
    EXPECT_EQ(TryOnOtherThread(hOther), WAIT_OBJECT_0);
    EXPECT_EQ(TryOnOtherThread(hPrivateToo), WAIT_OBJECT_0);
    // The owner may release through either handle of the name.
    EXPECT_TRUE(ReleaseMutex(hSecond));
    EXPECT_EQ(TryOnOtherThread(hFirst), WAIT_OBJECT_0);
    ReleaseMutex(hPrivate);
    for (HANDLE h : {hFirst, hSecond, hOther, hPrivate, hPrivateToo})
        CloseHandle(h);
}

TEST(MutexTest, InitialOwnershipGoesOnlyToTheMaker)
{
    const std::string name = UniqueName("initial");
    HANDLE hMade = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(hMade, nullptr);
    EXPECT_EQ(TryOnOtherThread(hMade), WAIT_TIMEOUT);
    HANDLE hJoined = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_TRUE(ReleaseMutex(hJoined));
    // The second call did not take it: one release freed it.
    EXPECT_FALSE(ReleaseMutex(hMade));
    EXPECT_EQ(TryOnOtherThread(hMade), WAIT_OBJECT_0);
    HANDLE hPrivate = CreateMutexA(nullptr, TRUE, nullptr);
    EXPECT_EQ(TryOnOtherThread(hPrivate), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(hPrivate));
    for (HANDLE h : {hMade, hJoined, hPrivate})
        CloseHandle(h);
}

TEST(MutexTest, SharedObjectGoesWithTheLastHandleAndNamesStayInsideTheFolder)
{
    const std::string name = UniqueName("a/../../b (0)");
    const std::string shared = CSharedMutexRegion::SharedName(name.c_str());
    EXPECT_EQ(shared.rfind('/'), 0u);
    EXPECT_NE(shared.find(std::to_string(geteuid())), std::string::npos);

    HANDLE hFirst = CreateMutexA(nullptr, FALSE, name.c_str());
    HANDLE hSecond = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(hFirst, nullptr);
    EXPECT_TRUE(SharedObjectExists(name));
    CloseHandle(hFirst);
    EXPECT_TRUE(SharedObjectExists(name));
    CloseHandle(hSecond);
    EXPECT_FALSE(SharedObjectExists(name));
    // A name used again after it was removed makes a fresh mutex.
    HANDLE hAgain = CreateMutexA(nullptr, FALSE, name.c_str());
    EXPECT_EQ(WaitForSingleObject(hAgain, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(hAgain));
    CloseHandle(hAgain);
}

namespace
{
struct CCloseWhileHeld
{
    std::string name;
    bool bOk = false;
};

DWORD CloseWhileHeld(LPVOID parameter)
{
    auto* pCall = static_cast<CCloseWhileHeld*>(parameter);
    HANDLE hHeld = CreateMutexA(nullptr, TRUE, pCall->name.c_str());
    HANDLE hPrivate = CreateMutexA(nullptr, TRUE, nullptr);
    CloseHandle(hHeld);
    CloseHandle(hPrivate);
    // Both closed mutexes stay in this thread's list of held robust mutexes: taking others must
    // still work.
    HANDLE hNext = CreateMutexA(nullptr, FALSE, (pCall->name + " next").c_str());
    HANDLE hNextPrivate = CreateMutexA(nullptr, FALSE, nullptr);
    pCall->bOk = WaitForSingleObject(hNext, 0) == WAIT_OBJECT_0 && ReleaseMutex(hNext) &&
                 WaitForSingleObject(hNextPrivate, 0) == WAIT_OBJECT_0 && ReleaseMutex(hNextPrivate);
    CloseHandle(hNext);
    CloseHandle(hNextPrivate);
    return 0;
}
} // namespace

TEST(MutexTest, ClosingAHeldMutexLeavesItsOwnerWorking)
{
    CCloseWhileHeld call{UniqueName("closed while held")};
    HANDLE hThread = CreateThread(nullptr, 0, CloseWhileHeld, &call, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(hThread, BOUND_MS), WAIT_OBJECT_0);
    CloseHandle(hThread);
    EXPECT_TRUE(call.bOk);
    EXPECT_FALSE(SharedObjectExists(call.name));
}

namespace
{
bool WaitReadable(int fd, int milliseconds)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, milliseconds) == 1;
}

[[noreturn]] void ChildHoldsUntilKilled(const std::string& name, int signalFd)
{
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, name.c_str());
    const char ok = hMutex && WaitForSingleObject(hMutex, BOUND_MS) == WAIT_OBJECT_0 ? 'y' : 'n';
    if (write(signalFd, &ok, 1) != 1)
        _exit(2);
    for (;;)
        pause();
}
} // namespace

TEST(MutexTest, ProcessKilledWhileHoldingAbandonsItToTheOtherProcess)
{
    const std::string name = UniqueName("killed owner");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ChildHoldsUntilKilled(name, fds[1]);
    close(fds[1]);

    char ok = 0;
    const bool bSignalled = WaitReadable(fds[0], static_cast<int>(BOUND_MS)) && read(fds[0], &ok, 1) == 1;
    close(fds[0]);
    // Opened here only after the child made it: this joins the child's mutex by its name.
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, name.c_str());
    const DWORD dwWhileHeld = WaitForSingleObject(hMutex, 0);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(bSignalled);
    ASSERT_EQ(ok, 'y');
    EXPECT_EQ(dwWhileHeld, WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(hMutex, BOUND_MS), WAIT_ABANDONED);
    EXPECT_EQ(TryOnOtherThread(hMutex), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    EXPECT_EQ(TryOnOtherThread(hMutex), WAIT_OBJECT_0);
    CloseHandle(hMutex);
    // The killed child never left the shared object, so it is left behind: tidy it.
    shm_unlink(CSharedMutexRegion::SharedName(name.c_str()).c_str());
}

TEST(MutexTest, ProcessesMakingAndDroppingOneNameAtOnceShareOneMutex)
{
    const std::string name = UniqueName("race");
    constexpr int CHILDREN = 4;
    constexpr int ROUNDS = 300;
    void* mapping = mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* pCounter = static_cast<volatile long*>(mapping);
    *pCounter = 0;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    pid_t children[CHILDREN];
    for (pid_t& child : children)
    {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(fds[0]);
            int failures = 0;
            for (int round = 0; round < ROUNDS; ++round)
            {
                HANDLE hMutex = CreateMutexA(nullptr, FALSE, name.c_str());
                if (!hMutex || WaitForSingleObject(hMutex, BOUND_MS) != WAIT_OBJECT_0)
                {
                    ++failures;
                    CloseHandle(hMutex);
                    continue;
                }
                const long value = *pCounter;
                sched_yield();
                *pCounter = value + 1;
                ReleaseMutex(hMutex);
                CloseHandle(hMutex);
            }
            _exit(failures == 0 ? 0 : 1);
        }
    }
    close(fds[1]);
    // Every child holds the pipe's writing end: end of file means all of them have ended.
    char unused = 0;
    const bool bEnded = WaitReadable(fds[0], 60000) && read(fds[0], &unused, 1) == 0;
    close(fds[0]);
    int failedChildren = 0;
    for (const pid_t child : children)
    {
        if (!bEnded)
            kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        failedChildren += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(failedChildren, 0);
    EXPECT_EQ(*pCounter, CHILDREN * ROUNDS);
    EXPECT_FALSE(SharedObjectExists(name));
    munmap(mapping, sizeof(long));
}
