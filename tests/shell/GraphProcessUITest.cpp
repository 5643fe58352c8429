#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"
#include "process/GraphProcessContext.h"
#include "process/GraphProcessMultipleInterface.h"
#include "process/TestProcess.h"
#include "shell/ZoltDialog.h"

namespace
{
constexpr UINT IDD_FILTER = 0x7D01;
constexpr UINT IDC_APPLY = 0x7D02;

// A filter dialog in miniature: its Apply button is enabled only while no process runs, and it
// keeps what its finished runs hand it.
class CFilterDialog : public CZoltDialog
{
public:
    CFilterDialog() : CZoltDialog(IDD_FILTER) {}
    ~CFilterDialog() override
    {
        for (CGraph* pGraph : m_arrOutputs)
            delete pGraph;
    }

    void OnProcessFinished(CGraph** ppOutputs, int nOutputs) override
    {
        ++m_iFinished;
        m_dwFinishedThreadId = GetCurrentThreadId();
        m_nOutputs = nOutputs;
        for (int i = 0; i < nOutputs; ++i)
            m_arrOutputs.push_back(ppOutputs[i]);
    }

    int m_iFinished = 0;
    int m_nOutputs = 0;
    DWORD m_dwFinishedThreadId = 0;
    std::vector<CGraph*> m_arrOutputs;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFilterDialog, CZoltDialog)
ON_UPDATE_COMMAND_UI(IDC_APPLY, &CFilterDialog::OnUpdateNotProcessing)
END_MESSAGE_MAP()

class GraphProcessUITest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
        m_iLiveAtStart = CCountedGraph::s_iLive;
        m_input.SetTitle("Topo");
        m_hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hMayGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_pDialog = std::make_unique<CFilterDialog>();
        ASSERT_TRUE(CreateDialog(m_pDialog.get()));
    }
    void TearDown() override
    {
        // Whatever a test left running must see its way out before its events go.
        SetEvent(m_hMayGo);
        if (m_pDialog)
        {
            m_pDialog->DestroyWindow();
            m_pDialog.reset();
        }
        PumpPendingMessages();
        CloseHandle(m_hStarted);
        CloseHandle(m_hMayGo);
        CloseHandle(m_hNeverSet);
        EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart) << "an output was leaked or freed twice";
        m_pApp.reset();
        GuiTest::TearDown();
    }

    static BOOL CreateDialog(CFilterDialog* pDialog)
    {
        pDialog->SetTemplateSize(200, 80);
        return pDialog->AddItem("Button", "Apply", 0, {10, 10, 90, 30}, IDC_APPLY) &&
               pDialog->Create(IDD_FILTER);
    }

    // A process that waits before its first step until the test lets it go.
    CTestProcess* NewHeldProcess(int iSteps)
    {
        auto* pProcess = new CTestProcess(iSteps, 1.0);
        pProcess->m_onStep = [this](CGraphProcessContextInterface*, int i)
        {
            if (i == 0)
            {
                SetEvent(m_hStarted);
                WaitForSingleObject(m_hMayGo, TEST_BOUND_MS);
            }
        };
        return pProcess;
    }
    // A process that runs until it is asked to stop.
    CTestProcess* NewEndlessProcess()
    {
        auto* pProcess = new CTestProcess(1000000, 1.0);
        pProcess->m_onStep = [this](CGraphProcessContextInterface* pContext, int i)
        {
            if (i != 0)
                return;
            SetEvent(m_hStarted);
            CCommonThread* pThread = pContext->GetThread();
            for (DWORD dwWaited = 0; pThread && !pThread->m_bStopThread && dwWaited < TEST_BOUND_MS;
                 ++dwWaited)
                WaitForSingleObject(m_hNeverSet, 1);
        };
        return pProcess;
    }

    bool ApplyEnabled()
    {
        m_pDialog->UpdateDialogControls(m_pDialog.get(), FALSE);
        return m_pDialog->GetDlgItem(IDC_APPLY)->IsWindowEnabled() != FALSE;
    }
    bool WaitFinished(int iCount)
    {
        CFilterDialog* pDialog = m_pDialog.get();
        return PumpMessagesUntil([pDialog, iCount] { return pDialog->m_iFinished >= iCount; },
                                 TEST_BOUND_MS) != FALSE;
    }

    std::unique_ptr<CZoltApp> m_pApp;
    std::unique_ptr<CFilterDialog> m_pDialog;
    CCountedGraph m_input;
    HANDLE m_hStarted = nullptr;
    HANDLE m_hMayGo = nullptr;
    HANDLE m_hNeverSet = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    int m_iLiveAtStart = 0;
};
} // namespace

TEST_F(GraphProcessUITest, AProcessStartedFromADialogHandsItsOutputToTheDialogOnItsThread)
{
    ASSERT_TRUE(ApplyEnabled());
    CGraphProcessMultipleInterface multiple;
    ASSERT_TRUE(m_pDialog->StartProcess(NewHeldProcess(3), &m_input, &multiple));
    ASSERT_EQ(WaitForSingleObject(m_hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(m_pDialog->IsProcessing());
    EXPECT_FALSE(ApplyEnabled()) << "Apply waits while the process runs";
    // The kept copy is of the same class, never the running process itself.
    ASSERT_NE(multiple.GetProcess(), nullptr);
    EXPECT_STREQ(multiple.GetProcess()->GetRuntimeClassName(), "CTestProcess");
    EXPECT_EQ(multiple.GetProcess()->GetContext(), nullptr);

    SetEvent(m_hMayGo);
    ASSERT_TRUE(WaitFinished(1));
    EXPECT_EQ(m_pDialog->m_iFinished, 1);
    EXPECT_EQ(m_pDialog->m_dwFinishedThreadId, GetCurrentThreadId());
    ASSERT_EQ(m_pDialog->m_nOutputs, 1);
    ASSERT_NE(m_pDialog->m_arrOutputs[0], nullptr);
    EXPECT_EQ(m_pDialog->m_arrOutputs[0]->GetTitle(), "Topo out");
    EXPECT_FALSE(m_pDialog->IsProcessing());
    EXPECT_TRUE(ApplyEnabled());
}

TEST_F(GraphProcessUITest, EveryOutputSlotOfTheProcessReachesTheDialogEvenWhenEmpty)
{
    ASSERT_TRUE(m_pDialog->StartProcess(new CTestProcessTwoOutputs(), &m_input, nullptr));
    ASSERT_TRUE(WaitFinished(1));
    ASSERT_EQ(m_pDialog->m_nOutputs, 2);
    EXPECT_NE(m_pDialog->m_arrOutputs[0], nullptr);
    EXPECT_EQ(m_pDialog->m_arrOutputs[1], nullptr);

    // A run that fails still ends the processing, with no output.
    ASSERT_TRUE(m_pDialog->StartProcess(new CTestProcess(2, 1.0), nullptr, nullptr));
    ASSERT_TRUE(WaitFinished(2));
    ASSERT_EQ(m_pDialog->m_nOutputs, 1);
    EXPECT_EQ(m_pDialog->m_arrOutputs.back(), nullptr);
    EXPECT_FALSE(m_pDialog->IsProcessing());
    EXPECT_FALSE(m_pDialog->StartProcess(nullptr, &m_input, nullptr));
    // A run that cannot start is no processing to wait for.
    EXPECT_FALSE(m_pDialog->StartProcess(new CUncopiedProcess(), &m_input, nullptr));
    EXPECT_FALSE(m_pDialog->IsProcessing());
}

TEST_F(GraphProcessUITest, AStoppedRunAndItsLateNoticesAreNotTakenForTheNextRun)
{
    ASSERT_TRUE(m_pDialog->StartProcess(NewEndlessProcess(), &m_input, nullptr));
    ASSERT_EQ(WaitForSingleObject(m_hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    m_pDialog->StopProcess();
    EXPECT_FALSE(m_pDialog->IsProcessing());
    EXPECT_TRUE(ApplyEnabled());

    // The next run is held before its first step, so its own finished notice cannot come yet.
    ResetEvent(m_hStarted);
    CTestProcess* pNext = NewHeldProcess(2);
    ASSERT_TRUE(m_pDialog->StartProcess(pNext, &m_input, nullptr));
    ASSERT_EQ(WaitForSingleObject(m_hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    const LPARAM current = pNext->GetContext()->GetHandle();
    // The stopped run's notices, queued or late, and made-up ones of earlier runs.
    PumpPendingMessages();
    m_pDialog->SendMessage(WM_GRAPH_PROCESS, GRAPH_PROCESS_NOTIFY_FINISHED, 0);
    m_pDialog->SendMessage(WM_GRAPH_PROCESS, GRAPH_PROCESS_NOTIFY_FINISHED, current - 1);
    m_pDialog->SendMessage(WM_GRAPH_PROCESS, GRAPH_PROCESS_NOTIFY_STARTED, current + 1000);
    EXPECT_EQ(m_pDialog->m_iFinished, 0);
    EXPECT_TRUE(m_pDialog->IsProcessing());

    SetEvent(m_hMayGo);
    ASSERT_TRUE(WaitFinished(1));
    EXPECT_EQ(m_pDialog->m_iFinished, 1);
    ASSERT_EQ(m_pDialog->m_arrOutputs.size(), 1u);
    EXPECT_NE(m_pDialog->m_arrOutputs[0], nullptr);
}

TEST_F(GraphProcessUITest, StartingAgainStopsTheRunningProcessFirst)
{
    ASSERT_TRUE(m_pDialog->StartProcess(NewEndlessProcess(), &m_input, nullptr));
    ASSERT_EQ(WaitForSingleObject(m_hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    ASSERT_TRUE(m_pDialog->StartProcess(new CTestProcess(1, 1.0), &m_input, nullptr));
    ASSERT_TRUE(WaitFinished(1));
    PumpPendingMessages();
    EXPECT_EQ(m_pDialog->m_iFinished, 1);
    ASSERT_EQ(m_pDialog->m_arrOutputs.size(), 1u);
    EXPECT_NE(m_pDialog->m_arrOutputs[0], nullptr);
}

TEST_F(GraphProcessUITest, ADialogDestroyedDuringARunStopsItAndLeavesNothingBehind)
{
    auto* pDialog = new CFilterDialog();
    ASSERT_TRUE(CreateDialog(pDialog));
    ASSERT_TRUE(pDialog->StartProcess(NewEndlessProcess(), &m_input, nullptr));
    ASSERT_EQ(WaitForSingleObject(m_hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    pDialog->DestroyWindow();
    delete pDialog;
    // The notices posted meanwhile find no window; the outputs are counted in TearDown.
    PumpPendingMessages();
    EXPECT_TRUE(m_pDialog->m_arrOutputs.empty());
}

TEST_F(GraphProcessUITest, AWindowThatTakesNoOutputLeavesNoneBehind)
{
    CZoltDialog plain(IDD_FILTER);
    plain.SetTemplateSize(100, 40);
    ASSERT_TRUE(plain.Create(IDD_FILTER));
    ASSERT_TRUE(plain.StartProcess(new CTestProcessTwoOutputs(), &m_input, nullptr));
    EXPECT_TRUE(PumpMessagesUntil([&plain] { return !plain.IsProcessing(); }, TEST_BOUND_MS));
    EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart) << "the outputs went with the run";
    plain.DestroyWindow();
}
