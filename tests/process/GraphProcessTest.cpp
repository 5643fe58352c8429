#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>

#include "common/ProcessLogTest.h"
#include "foundation/LostWorkers.h"
#include "foundation/ThreadManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"
#include "process/GraphProcessContext.h"
#include "process/TestProcess.h"

namespace
{
std::atomic<ULONGLONG> g_now{1000};
ULONGLONG FakeClock()
{
    return g_now;
}

// What the stand-in for the progress dialog saw, and what it answers.
std::atomic<int> g_iDialogCalls{0};
std::atomic<int> g_iDialogDone{-1};
std::atomic<int> g_iDialogTotal{-1};
std::atomic<int> g_iDialogStart{-1};
int CancellingDialog(CGraphProcessContextInterface* pContext, int iStartClock)
{
    ++g_iDialogCalls;
    g_iDialogDone = pContext->GetDone();
    g_iDialogTotal = pContext->GetTotal();
    g_iDialogStart = iStartClock;
    return IDCANCEL;
}

// A step of real work takes a little time.
void SlowStep()
{
    Sleep(1);
}

class GraphProcessTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        g_now = 1000;
        g_iDialogCalls = 0;
        m_iLiveAtStart = CCountedGraph::s_iLive;
    }
    void TearDown() override
    {
        SetClockHook(nullptr);
        CGraphProcess::SetDoingProcessDialog(nullptr);
        EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart) << "an output was leaked or freed twice";
        ProcessLogTest::TearDown();
    }

    int m_iLiveAtStart = 0;
};

TEST_F(GraphProcessTest, RunWaitsForTheWorkerAndHandsOverANewGraph)
{
    CCountedGraph input;
    input.SetTitle("Topo");
    CTestProcess process(5, 1.0);
    std::atomic<bool> bListed{false};
    std::atomic<bool> bNamed{false};
    process.m_onStep = [&](CGraphProcessContextInterface* pContext, int i)
    {
        if (i != 0)
            return;
        bListed = GetThreadManager()->Find(pContext->GetThread(), nullptr);
        bNamed = pContext->GetThread()->m_strName == "Graph Process";
    };

    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(&input, &pOutput, false), GRAPH_PROCESS_RESULT_OK);

    ASSERT_NE(pOutput, nullptr);
    EXPECT_NE(pOutput, &input);
    EXPECT_EQ(pOutput->GetTitle(), "Topo out");
    EXPECT_EQ(input.GetTitle(), "Topo");
    EXPECT_NE(process.m_dwWorkerThreadId.load(), GetCurrentThreadId());
    EXPECT_TRUE(bListed);
    EXPECT_TRUE(bNamed);
    EXPECT_EQ(process.GetThread(), nullptr);
    EXPECT_EQ(process.GetContext(), nullptr);
    delete pOutput;
}

TEST_F(GraphProcessTest, RunningTheSameProcessTwiceGivesTwoIndependentResults)
{
    CCountedGraph input;
    CTestProcess process(3, 1.0);
    CGraph* pFirst = nullptr;
    CGraph* pSecond = nullptr;
    EXPECT_EQ(process.Run(&input, &pFirst, false), GRAPH_PROCESS_RESULT_OK);
    EXPECT_EQ(process.Run(&input, &pSecond, false), GRAPH_PROCESS_RESULT_OK);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_NE(pFirst->GetSerial(), pSecond->GetSerial());
    delete pFirst;
    delete pSecond;
}

TEST_F(GraphProcessTest, RunThreadReturnsAtOnceAndTheResultIsTakenAfterTheEnd)
{
    CCountedGraph input;
    input.SetTitle("Image");
    HANDLE hMayGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestProcess process(2, 1.0);
    process.m_onStep = [&](CGraphProcessContextInterface*, int i)
    {
        if (i == 0)
            WaitForSingleObject(hMayGo, TEST_BOUND_MS);
    };

    EXPECT_TRUE(process.RunThread(&input, nullptr));
    EXPECT_TRUE(process.IsRunning());
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(pOutput, nullptr);

    SetEvent(hMayGo);
    ASSERT_TRUE(WaitForRunEnd(&process));
    EXPECT_FALSE(process.IsRunning());
    ASSERT_NE(process.GetContext(), nullptr);
    EXPECT_EQ(process.GetContext()->GetDone(), 2);
    EXPECT_EQ(process.GetContext()->GetTotal(), 2);
    EXPECT_EQ(process.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_OK);
    ASSERT_NE(pOutput, nullptr);
    EXPECT_EQ(pOutput->GetTitle(), "Image out");

    EXPECT_TRUE(process.StopAndRelease());
    EXPECT_EQ(process.GetContext(), nullptr);
    EXPECT_EQ(process.GetThread(), nullptr);
    EXPECT_EQ(process.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    delete pOutput;
    CloseHandle(hMayGo);
}

TEST_F(GraphProcessTest, StopAndReleaseCancelsARunningProcessCooperatively)
{
    CCountedGraph input;
    HANDLE hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestProcess process(100000, 1.0);
    std::atomic<int> iLastStep{-1};
    process.m_onStep = [&](CGraphProcessContextInterface*, int i)
    {
        iLastStep = i;
        if (i == 1)
            SetEvent(hStarted);
        SlowStep();
    };

    process.RunThread(&input, nullptr);
    ASSERT_EQ(WaitForSingleObject(hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    // The input, the run's copy of it and the output being made.
    EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart + 3);
    EXPECT_TRUE(process.StopAndRelease());

    EXPECT_FALSE(process.IsRunning());
    EXPECT_EQ(process.GetThread(), nullptr);
    EXPECT_EQ(process.GetContext(), nullptr);
    EXPECT_LT(iLastStep.load(), 100000 - 1);
    // Only the input is left: the half-made output and the copy went with the context.
    EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart + 1);
    CloseHandle(hStarted);
}

TEST_F(GraphProcessTest, AStoppedRunRecordsNotFinishedAndHandsOverNothing)
{
    CCountedGraph input;
    HANDLE hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestProcess process(100000, 1.0);
    process.m_onStep = [&](CGraphProcessContextInterface*, int i)
    {
        if (i == 1)
            SetEvent(hStarted);
        SlowStep();
    };

    process.RunThread(&input, nullptr);
    ASSERT_EQ(WaitForSingleObject(hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    ASSERT_TRUE(process.GetThread()->Stop(TRUE));

    EXPECT_EQ(process.GetContext()->GetResult(), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_FALSE(process.GetContext()->IsFinished());
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(pOutput, nullptr);
    CloseHandle(hStarted);
}

TEST_F(GraphProcessTest, CancelInTheProgressDialogStopsTheRunWithNoOutput)
{
    SetClockHook(FakeClock);
    CGraphProcess::SetDoingProcessDialog(CancellingDialog);
    CCountedGraph input;
    CTestProcess process(100000, 1.0);
    process.m_onStep = [](CGraphProcessContextInterface*, int i)
    {
        if (i == 2)
            g_now += 3000;
        SlowStep();
    };

    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(&input, &pOutput, true), GRAPH_PROCESS_RESULT_NOT_FINISHED);

    EXPECT_EQ(pOutput, nullptr);
    EXPECT_EQ(g_iDialogCalls, 1);
    EXPECT_EQ(g_iDialogTotal, 100000);
    EXPECT_GE(g_iDialogDone, 2);
    EXPECT_LT(g_iDialogDone, 50000);
    EXPECT_EQ(g_iDialogStart, 1000);
    EXPECT_EQ(process.GetThread(), nullptr);
    EXPECT_EQ(process.GetContext(), nullptr);
}

TEST_F(GraphProcessTest, AFastRunNeverShowsTheProgressDialog)
{
    SetClockHook(FakeClock);
    CGraphProcess::SetDoingProcessDialog(CancellingDialog);
    CCountedGraph input;
    CTestProcess process(50, 1.0);
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(&input, &pOutput, true), GRAPH_PROCESS_RESULT_OK);
    EXPECT_EQ(g_iDialogCalls, 0);
    delete pOutput;
}

TEST_F(GraphProcessTest, WithoutTheFlagASlowRunShowsNoDialogAndCannotBeCancelled)
{
    SetClockHook(FakeClock);
    CGraphProcess::SetDoingProcessDialog(CancellingDialog);
    CCountedGraph input;
    CTestProcess process(20, 1.0);
    process.m_onStep = [](CGraphProcessContextInterface*, int i)
    {
        if (i == 1)
            g_now += 3000;
    };
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(&input, &pOutput, false), GRAPH_PROCESS_RESULT_OK);
    EXPECT_EQ(g_iDialogCalls, 0);
    EXPECT_NE(pOutput, nullptr);
    delete pOutput;
}

TEST_F(GraphProcessTest, AWorkerSilentForTooLongIsAskedToStop)
{
    SetClockHook(FakeClock);
    CCountedGraph input;
    CTestProcess process(3, 1.0);
    process.m_onStep = [](CGraphProcessContextInterface* pContext, int i)
    {
        if (i != 0)
            return;
        g_now += GRAPH_PROCESS_SILENCE_TIMEOUT_MS + 1;
        // A step that only ends when the worker is told to stop.
        for (int iWait = 0; iWait < static_cast<int>(TEST_BOUND_MS) && !pContext->GetThread()->m_bStopThread;
             ++iWait)
            SlowStep();
    };

    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(&input, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(pOutput, nullptr);
    EXPECT_TRUE(LogContains("[CGraphProcess::Run] \"Test\" made no step for 30000 ms"));
}

TEST_F(GraphProcessTest, AProcessStuckInOneStepIsLostWithTheCopiesItUses)
{
    SetClockHook(FakeClock);
    const int iKept = GetKeptForLostWorkers();
    auto pInput = std::make_unique<CCountedGraph>();
    pInput->SetTitle("Held");
    HANDLE hMayGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hRead = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bInputRead{false};
    {
        auto pProcess = std::make_unique<CTestProcess>(3, 1.0);
        pProcess->SetStopTimeout(20);
        // One step far longer than every bound; then it reads its input and its process.
        pProcess->m_onStep = [&](CGraphProcessContextInterface* pContext, int i)
        {
            if (i != 0)
                return;
            g_now += GRAPH_PROCESS_SILENCE_TIMEOUT_MS + 1;
            WaitForSingleObject(hMayGo, TEST_BOUND_MS);
            const auto* pContextOfRun = static_cast<CGraphProcessContext*>(pContext);
            bInputRead = pContext->GetInput()->GetTitle() == "Held" &&
                         pContextOfRun->GetProcess()->GetName() == "Test";
            SetEvent(hRead);
        };
        CGraph* pOutput = nullptr;
        EXPECT_EQ(pProcess->Run(pInput.get(), &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
        EXPECT_EQ(pOutput, nullptr);
        EXPECT_EQ(pProcess->GetThread(), nullptr);
        EXPECT_EQ(pProcess->GetContext(), nullptr);
        EXPECT_TRUE(pProcess->StopAndRelease());
    }
    // The caller's process and input are gone while the worker is still in its step.
    pInput.reset();
    EXPECT_TRUE(LogContains("[CGraphProcess::Run] \"Test\" did not end within 20 ms: its run is lost"));
    EXPECT_EQ(GetKeptForLostWorkers(), iKept + 2);
    SetEvent(hMayGo);
    ASSERT_EQ(WaitForSingleObject(hRead, TEST_BOUND_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(bInputRead);
    // The lost run keeps its copy of the input and the output it made, on purpose.
    m_iLiveAtStart += 2;
    CloseHandle(hMayGo);
    CloseHandle(hRead);
}

TEST_F(GraphProcessTest, AProcessOrInputWithoutACopyDoesNotRun)
{
    CCountedGraph image;
    CUncopiedProcess uncopied;
    CGraph* pOutput = nullptr;
    EXPECT_FALSE(uncopied.RunThread(&image, nullptr));
    EXPECT_EQ(uncopied.Run(&image, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_TRUE(LogContains("cannot run: the process has no copy for the worker"));

    // A plain graph is neither a curve nor an image.
    const CGraph plain;
    CTestProcess process(2, 1.0);
    EXPECT_EQ(process.Run(const_cast<CGraph*>(&plain), &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_TRUE(LogContains("[CGraphProcess::RunThread] \"Test\" cannot run: its input has no copy"));
    EXPECT_EQ(process.m_dwWorkerThreadId.load(), 0u);
    EXPECT_EQ(pOutput, nullptr);
}

TEST_F(GraphProcessTest, ProgressDialogRule)
{
    struct Case
    {
        bool bShow;
        int iDone;
        int iTotal;
        int iElapsedMs;
        bool bExpected;
    };
    const Case cases[] = {
        {true, 0, 10, 2001, true},   // slow and far from the end
        {true, 4, 10, 60000, true},  // below half
        {true, 0, 10, 2000, false},  // two seconds exactly are not "later than two seconds"
        {true, 0, 10, 500, false},   // still early
        {true, 5, 10, 5000, false},  // exactly half is not below half
        {true, 9, 10, 5000, false},  // near the end
        {true, 0, 0, 5000, false},   // no total declared
        {true, 0, -3, 5000, false},  // a nonsense total
        {false, 0, 10, 5000, false}, // not asked for
        {true, 1, 1000, 2001, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGraphProcess::ShouldShowProgressDialog(c.bShow, c.iDone, c.iTotal, c.iElapsedMs),
                  c.bExpected)
            << "show " << c.bShow << " done " << c.iDone << " total " << c.iTotal << " elapsed "
            << c.iElapsedMs;
}

TEST_F(GraphProcessTest, ResultCodesOfFailedRuns)
{
    CCountedGraph image;
    CCountedGraph curve(true);
    CTestProcess process(2, 1.0);
    CGraph* pOutput = nullptr;

    // No input: the worker records 3 without calling Process; Run sees an unfinished run.
    EXPECT_EQ(process.Run(nullptr, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(process.m_dwWorkerThreadId.load(), 0u);
    process.RunThread(nullptr, nullptr);
    ASSERT_TRUE(WaitForRunEnd(&process));
    EXPECT_EQ(process.GetContext()->GetResult(), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_EQ(process.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_NOT_FINISHED);

    // A curve given to an image process: the process records 1 and makes nothing.
    EXPECT_EQ(process.Run(&curve, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    process.RunThread(&curve, nullptr);
    ASSERT_TRUE(WaitForRunEnd(&process));
    EXPECT_EQ(process.GetContext()->GetResult(), GRAPH_PROCESS_RESULT_WRONG_KIND);
    EXPECT_EQ(process.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_NOT_FINISHED);

    // An output address that holds a graph already: nothing is handed over, and the made output
    // goes with the context.
    CGraph* pHeld = &image;
    EXPECT_EQ(process.Run(&image, &pHeld, false), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_EQ(pHeld, &image);
    EXPECT_EQ(process.Run(&image, nullptr, false), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);

    // The base process does nothing and so never finishes.
    CGraphProcess nothing;
    EXPECT_EQ(nothing.Run(&image, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(nothing.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_EQ(pOutput, nullptr);
}

TEST_F(GraphProcessTest, AnExceptionInTheProcessFailsTheRunWithALogLine)
{
    CCountedGraph input;
    CTestProcess process(3, 1.0);
    process.m_onStep = [](CGraphProcessContextInterface*, int i)
    {
        if (i == 1)
            throw std::bad_alloc();
    };
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(&input, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(pOutput, nullptr);
    EXPECT_TRUE(LogContains("[CGraphProcess::ThreadProcedure] \"Test\" failed"));
}

TEST_F(GraphProcessTest, DestroyingAProcessFreesTheOutputsNotTaken)
{
    CCountedGraph input;
    {
        CTestProcess process(20, 1.0);
        process.RunThread(&input, nullptr);
        ASSERT_TRUE(WaitForRunEnd(&process));
        // The input, the run's copy of it and the output.
        EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart + 3);
    }
    EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart + 1);
}

TEST_F(GraphProcessTest, StepProgressCountsAndAnswersFalseOnceStopped)
{
    CTestProcess process(1, 1.0);
    EXPECT_FALSE(process.StepProgress(nullptr));

    CCountedGraph input;
    CGraphProcessContext withoutThread(nullptr, &process, &input, nullptr);
    EXPECT_FALSE(process.StepProgress(&withoutThread));
    EXPECT_EQ(withoutThread.GetResult(), GRAPH_PROCESS_RESULT_NOT_FINISHED);

    CCommonThread thread("Graph Process");
    CGraphProcessContext context(&thread, &process, &input, nullptr);
    context.SetTotal(4, nullptr);
    EXPECT_TRUE(process.StepProgress(&context));
    EXPECT_TRUE(process.StepProgress(&context));
    EXPECT_EQ(context.GetDone(), 2);
    EXPECT_EQ(context.GetResult(), GRAPH_PROCESS_RESULT_OK);
    thread.m_bStopThread = TRUE;
    EXPECT_FALSE(process.StepProgress(&context));
    EXPECT_EQ(context.GetDone(), 2);
    EXPECT_EQ(context.GetResult(), GRAPH_PROCESS_RESULT_NOT_FINISHED);
}

TEST_F(GraphProcessTest, CloneCopiesTheParametersAndNoRunState)
{
    CCountedGraph input;
    CTestProcess original(7, 2.5);
    original.RunThread(&input, nullptr);
    ASSERT_TRUE(WaitForRunEnd(&original));

    CGraphProcess* pClone = Clone(&original);
    auto* pTestClone = dynamic_cast<CTestProcess*>(pClone);
    ASSERT_NE(pTestClone, nullptr);
    EXPECT_NE(pTestClone, &original);
    EXPECT_EQ(pTestClone->m_iSteps, 7);
    EXPECT_EQ(pTestClone->m_lfFactor, 2.5);
    EXPECT_EQ(pTestClone->GetThread(), nullptr);
    EXPECT_EQ(pTestClone->GetContext(), nullptr);
    EXPECT_EQ(pTestClone->GetName(), "Test");
    delete pClone;

    CTestProcessTwoOutputs derived;
    CGraphProcess* pDerivedClone = Clone(&derived);
    EXPECT_NE(dynamic_cast<CTestProcessTwoOutputs*>(pDerivedClone), nullptr);
    EXPECT_EQ(pDerivedClone->GetNumberOfOutputs(), 2);
    delete pDerivedClone;

    CUncopiedProcess uncopied;
    EXPECT_EQ(Clone(&uncopied), nullptr);
    EXPECT_EQ(Clone(nullptr), nullptr);
}
} // namespace
