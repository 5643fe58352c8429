#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "common/ProcessLogTest.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstFor.h"
#include "litho/instructions/LithoInstLine.h"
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
// Called on the run thread at each simulated wait step.
std::atomic<void (*)()> s_pOnWaitStep{nullptr};

ULONGLONG FakeClock()
{
    return s_ulNow;
}

void CountingSleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 200)
    {
        ++s_iWaitSteps;
        if (void (*pOnWaitStep)() = s_pOnWaitStep)
            pOnWaitStep();
    }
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
        s_pOnWaitStep = nullptr;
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

namespace
{
// The run in the middle of the tip's travel hands over to the test thread until it has done what a
// window being closed does.
std::atomic<bool> s_bTravelling{false};
std::atomic<bool> s_bResumed{false};

void HoldTheTravel()
{
    if (s_bTravelling.exchange(true))
        return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!s_bResumed && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
}
} // namespace

// A line from (-400, -400) to (400, 400) followed by a 400 ms sleep, run in simulation at
// 1000 nm/s with a design view kept open, closed while the tip travels, or never opened.
TEST_F(LithoThreadTest, ALineRunsWhetherTheDesignViewStaysClosesMidwayOrIsAbsent)
{
    enum class View_t
    {
        Kept,
        ClosedWhileTravelling,
        Absent
    };
    for (const View_t view : {View_t::Kept, View_t::ClosedWhileTravelling, View_t::Absent})
    {
        SCOPED_TRACE(static_cast<int>(view));
        CLithoSettings settings;
        settings.SetXYSpeed(1000.0);
        SetLithoSettings(&settings);
        std::unique_ptr<CLithoDesignView> pView;
        if (view != View_t::Absent)
        {
            pView = std::make_unique<CLithoDesignView>();
            pView->SetDesignSize(settings.GetSize());
            SetLithoDesignView(pView.get());
        }
        s_bTravelling = false;
        s_bResumed = false;
        s_iWaitSteps = 0;
        s_pOnWaitStep = view == View_t::ClosedWhileTravelling ? HoldTheTravel : nullptr;

        auto* pLine = new CLithoInstLine();
        pLine->SetStartPoint(-400.0, -400.0);
        pLine->SetEndPoint(400.0, 400.0);
        auto* pSleep = new CLithoInstSimple(LITHO_SIMPLE_SLEEP);
        pSleep->SetArgument(0, NewIntegerMember(400));
        auto* pRoot = new CLithoInstBlock();
        pRoot->AddChild(pLine);
        pRoot->AddChild(pSleep);
        m_thread.SetProgram(pRoot);
        m_thread.Go(true);

        int iStepsAtClose = 0;
        if (view == View_t::ClosedWhileTravelling)
        {
            ASSERT_TRUE(WaitFor([] { return s_bTravelling.load(); }));
            pView.reset();
            iStepsAtClose = s_iWaitSteps;
            s_bResumed = true;
        }
        ASSERT_TRUE(WaitPaused());
        switch (view)
        {
        case View_t::Kept:
            // 566 nm of travel to the start (3 steps of 200 ms), 1131 nm drawn (6 steps), the
            // sleep (2 steps); the tip ends at the line's end, naming it.
            EXPECT_EQ(pView->GetTipPosition().x, 400.0);
            EXPECT_EQ(pView->GetTipPosition().y, 400.0);
            EXPECT_NE(pView->GetTipInstruction(), nullptr);
            EXPECT_EQ(s_iWaitSteps, 3 + 6 + 2);
            break;
        case View_t::ClosedWhileTravelling:
            // The travel under way ends, the drawing has no view to be shown in, the sleep runs.
            EXPECT_EQ(iStepsAtClose, 1);
            EXPECT_EQ(s_iWaitSteps, 3 + 2) << "the run did not go on to the sleep";
            break;
        case View_t::Absent:
            EXPECT_EQ(s_iWaitSteps, 2) << "without a view the tip has nowhere to travel";
            break;
        }
        s_pOnWaitStep = nullptr;
        m_thread.SetProgram(nullptr);
        SetLithoDesignView(nullptr);
        SetLithoSettings(nullptr);
    }
}

// A manipulation whose run cannot follow (no board) still ends: the thread pauses, forgets the
// manipulation and the ramp's channels, so that the window's run does not wait for ever.
TEST_F(LithoThreadTest, AManipulationThatCannotRunEndsAndForgetsItsRampChannels)
{
    CManipulationSettings settings;
    settings.m_iRampInputChannel = 2;
    settings.m_iRampOutputChannel = 3;
    SetManipulationSettings(&settings);
    m_thread.SetProgram(SleepingProgram());
    m_thread.RunManipulation();
    EXPECT_TRUE(WaitFor([this] { return m_thread.IsPaused() && !m_thread.IsManipulationRun(); }));
    EXPECT_EQ(settings.m_iRampInputChannel, -1);
    EXPECT_EQ(settings.m_iRampOutputChannel, -1);
    EXPECT_EQ(s_iWaitSteps, 0) << "the program ran without a board";
    SetManipulationSettings(nullptr);
}
