#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/ProcessLogTest.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstFor.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/run/LithoThread.h"
#include "platform/win/Time.h"

namespace
{
// The simulated waits sleep in 200 ms steps; the thread's polling sleeps 1 ms. The clock moves
// only by these sleeps.
std::atomic<int> s_iWaitSteps{0};
std::atomic<int> s_iPolls{0};
std::atomic<ULONGLONG> s_ulNow{0};

ULONGLONG FakeClock()
{
    return s_ulNow;
}

void CountingSleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 200)
        ++s_iWaitSteps;
    else
        ++s_iPolls;
    s_ulNow += dwMilliseconds;
    std::this_thread::yield();
}

// The run thread started over a code manager, with time through the sleep hook.
class LithoThreadTest : public ProcessLogTest
{
protected:
    static constexpr std::chrono::seconds BOUND{10};

    void SetUp() override
    {
        ProcessLogTest::SetUp();
        s_iWaitSteps = 0;
        s_iPolls = 0;
        SetClockHook(FakeClock);
        SetSleepHook(CountingSleep);
        SetLithoCodeManager(&m_manager);
        SetLithoThread(&m_thread);
        ASSERT_TRUE(m_thread.Start());
    }
    void TearDown() override
    {
        EXPECT_TRUE(m_thread.StopAndWait());
        SetLithoThread(nullptr);
        SetLithoCodeManager(nullptr);
        SetSleepHook(nullptr);
        SetClockHook(nullptr);
        ProcessLogTest::TearDown();
    }

    // Bounded by the real clock: the hooked one stands still while the thread works.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + BOUND;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
    bool WaitPaused()
    {
        return WaitFor([this] { return m_thread.IsPaused(); });
    }

    // A program that waits 400 ms: two wait steps each time it runs.
    static CLithoInstBlock* SleepingProgram()
    {
        auto* pBlock = new CLithoInstBlock();
        auto* pSleep = new CLithoInstSimple(LITHO_SIMPLE_SLEEP);
        pSleep->SetArgument(0, NewIntegerMember(400));
        pBlock->AddChild(pSleep);
        return pBlock;
    }

    CLithoCodeManager m_manager;
    CLithoThread m_thread;
};
} // namespace

TEST_F(LithoThreadTest, GoInSimulationRunsToTheEndAndStartsOver)
{
    m_thread.SetProgram(SleepingProgram());
    ASSERT_TRUE(m_manager.HasCompiledProgram());
    ASSERT_NE(m_manager.GetRuntimeRecord()->m_pRoot, nullptr);
    m_thread.Go(true);
    ASSERT_TRUE(WaitPaused());
    EXPECT_EQ(s_iWaitSteps, 2);
    EXPECT_EQ(m_thread.m_pNext, nullptr);
    // Reset at the end, the next Go runs the program again from its start.
    m_thread.Go(true);
    ASSERT_TRUE(WaitPaused());
    EXPECT_EQ(s_iWaitSteps, 4);
    // Stepping over the one instruction runs it and leaves nothing next.
    m_thread.StepOver(true);
    ASSERT_TRUE(WaitPaused());
    EXPECT_EQ(s_iWaitSteps, 6);
}

TEST_F(LithoThreadTest, GoAndStepOverWithoutAProgram)
{
    // Go runs nothing and pauses.
    m_thread.Go(true);
    ASSERT_TRUE(WaitPaused());
    EXPECT_EQ(s_iWaitSteps, 0);
    // A step has nothing to step: the thread polls on until a program comes.
    m_thread.StepOver(true);
    const int polls = s_iPolls;
    ASSERT_TRUE(WaitFor([polls] { return s_iPolls > polls + 20; }));
    EXPECT_FALSE(m_thread.IsPaused());
    m_thread.SetProgram(SleepingProgram());
    EXPECT_TRUE(m_thread.IsPaused());
    EXPECT_EQ(s_iWaitSteps, 0);
}

TEST_F(LithoThreadTest, TheDspNamesInstructionsByTheirPlaceInTheWalk)
{
    CompilerValue_t zero;
    ValueSetInteger(&zero, 0);
    const int a = SymbolTableAdd(m_manager.GetSymbolTable(), "a", &zero, 0, 0);
    const int n = SymbolTableAdd(m_manager.GetSymbolTable(), "n", &zero, 0, 0);
    auto assign = [](int iVariable, int iValue)
    {
        auto* pAssign = new CLithoInstSimple(LITHO_SIMPLE_ASSIGNMENT);
        pAssign->SetArgument(0, NewVariableMember(iVariable, "v"));
        pAssign->SetArgument(1, NewIntegerMember(iValue));
        return pAssign;
    };
    auto* pBody = new CLithoInstBlock();
    pBody->AddChild(assign(a, 2));
    auto* pFor = new CLithoInstFor();
    pFor->SetVariable(n);
    pFor->SetFrom(NewIntegerMember(1));
    pFor->SetTo(NewIntegerMember(3));
    pFor->SetBody(pBody);
    auto* pRoot = new CLithoInstBlock();
    pRoot->AddChild(assign(a, 1));
    pRoot->AddChild(pFor);
    m_thread.SetProgram(pRoot);
    ASSERT_NE(m_manager.GetRuntimeRecord()->m_pRoot, nullptr);
    // Blocks are not numbered: the first assignment, the loop, the assignment in its body.
    ASSERT_EQ(m_manager.GetHostInstructionCount(), 3);
    const int kinds[] = {LITHO_NODE_SIMPLE, LITHO_NODE_FOR, LITHO_NODE_SIMPLE};
    for (int i = 0; i < 3; ++i)
    {
        const CLithoInstruction* pInstruction = m_thread.GetInstructionByIndex(i);
        ASSERT_NE(pInstruction, nullptr);
        EXPECT_EQ(pInstruction->GetNode()->m_iId, i);
        EXPECT_EQ(pInstruction->GetNode()->m_iKind, kinds[i]);
    }
    EXPECT_LT(m_manager.GetRuntimeRecord()->m_pRoot->m_iId, 0);
    EXPECT_EQ(m_thread.GetInstructionByIndex(3), nullptr);
    EXPECT_EQ(m_thread.GetInstructionByIndex(-1), nullptr);
    // A new program empties the list; none leaves no run tree.
    m_thread.SetProgram(nullptr);
    EXPECT_EQ(m_manager.GetHostInstructionCount(), 0);
    EXPECT_EQ(m_manager.GetRuntimeRecord()->m_pRoot, nullptr);
    EXPECT_TRUE(m_manager.IsModified());
}
