#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"
#include "process/GraphProcessListContext.h"
#include "process/TestProcess.h"

namespace
{
constexpr UINT WM_TEST_MARKER = WM_APP + 1;

// A window that records the process notifications it handles, with the context each one names
// as found at handling time.
class CRecordingWnd : public CWnd
{
public:
    struct Notification_t
    {
        UINT uMessage;
        WPARAM wParam;
        LPARAM lParam;
        CGraphProcessContextInterface* pContext;
    };

    CRecordingWnd()
    {
        m_hFinished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hMarker = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    ~CRecordingWnd() override
    {
        CloseHandle(m_hFinished);
        CloseHandle(m_hMarker);
    }

    BOOL CreateForTest()
    {
        return Create(nullptr, "Process owner", WS_OVERLAPPED, CRect(0, 0, 120, 80), nullptr, 0);
    }

    std::vector<WPARAM> Kinds() const
    {
        std::vector<WPARAM> kinds;
        for (const Notification_t& notification : m_notifications)
            kinds.push_back(notification.wParam);
        return kinds;
    }

    std::vector<Notification_t> m_notifications;
    HANDLE m_hFinished;
    HANDLE m_hMarker;
    // What the "finished" handler took from its context, as a receiving window does.
    CGraph* m_pTaken = nullptr;
    int m_iTakeResult = -1;

protected:
    LRESULT OnGraphProcess(WPARAM wParam, LPARAM lParam) { return Record(WM_GRAPH_PROCESS, wParam, lParam); }
    LRESULT OnGraphProcessList(WPARAM wParam, LPARAM lParam)
    {
        return Record(WM_GRAPH_PROCESS_LIST, wParam, lParam);
    }
    LRESULT OnMarker(WPARAM, LPARAM)
    {
        SetEvent(m_hMarker);
        return 0;
    }

    DECLARE_MESSAGE_MAP()

private:
    LRESULT Record(UINT uMessage, WPARAM wParam, LPARAM lParam)
    {
        CGraphProcessContextInterface* pContext = CGraphProcessContextInterface::FromHandle(lParam);
        m_notifications.push_back({uMessage, wParam, lParam, pContext});
        if (wParam == GRAPH_PROCESS_NOTIFY_FINISHED)
        {
            if (pContext)
                m_iTakeResult = pContext->TakeOutput(&m_pTaken, 0);
            SetEvent(m_hFinished);
        }
        return 0;
    }
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
ON_MESSAGE(WM_GRAPH_PROCESS, &CRecordingWnd::OnGraphProcess)
ON_MESSAGE(WM_GRAPH_PROCESS_LIST, &CRecordingWnd::OnGraphProcessList)
ON_MESSAGE(WM_TEST_MARKER, &CRecordingWnd::OnMarker)
END_MESSAGE_MAP()

class GraphProcessNotificationTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
        m_iLiveAtStart = CCountedGraph::s_iLive;
        ASSERT_TRUE(m_window.CreateForTest());
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart) << "an output was leaked or freed twice";
        m_pApp.reset();
        GuiTest::TearDown();
    }

    // Every message posted before this call has been handled once it returns true.
    bool DeliverPosted()
    {
        ResetEvent(m_window.m_hMarker);
        m_window.PostMessage(WM_TEST_MARKER);
        return WaitForSingleObjectWithEvents(m_window.m_hMarker, TEST_BOUND_MS) == WAIT_OBJECT_0;
    }

    std::unique_ptr<CZoltApp> m_pApp;
    CRecordingWnd m_window;
    int m_iLiveAtStart = 0;
};

TEST_F(GraphProcessNotificationTest, AnOwnedRunPostsStartedEachStepAndFinishedInOrder)
{
    CCountedGraph input;
    input.SetTitle("Topo");
    CTestProcess process(3, 1.0);

    process.RunThread(&input, &m_window);
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);

    const std::vector<WPARAM> expected = {GRAPH_PROCESS_NOTIFY_STARTED, GRAPH_PROCESS_NOTIFY_PROGRESS,
                                          GRAPH_PROCESS_NOTIFY_PROGRESS, GRAPH_PROCESS_NOTIFY_PROGRESS,
                                          GRAPH_PROCESS_NOTIFY_FINISHED};
    EXPECT_EQ(m_window.Kinds(), expected);
    for (const CRecordingWnd::Notification_t& notification : m_window.m_notifications)
    {
        EXPECT_EQ(notification.uMessage, WM_GRAPH_PROCESS);
        EXPECT_EQ(notification.pContext, process.GetContext())
            << "the context lives until its owner releases it";
    }
    EXPECT_EQ(m_window.m_iTakeResult, GRAPH_PROCESS_RESULT_OK);
    ASSERT_NE(m_window.m_pTaken, nullptr);
    EXPECT_EQ(m_window.m_pTaken->GetTitle(), "Topo out");
    delete m_window.m_pTaken;
    EXPECT_TRUE(process.StopAndRelease());
}

TEST_F(GraphProcessNotificationTest, NotificationsOfAReleasedRunNameNoContext)
{
    CCountedGraph input;
    HANDLE hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestProcess process(100000, 1.0);
    process.m_onStep = [&](CGraphProcessContextInterface*, int i)
    {
        if (i == 1)
            SetEvent(hStarted);
        Sleep(1);
    };

    process.RunThread(&input, &m_window);
    ASSERT_EQ(WaitForSingleObject(hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    const LPARAM handle = process.GetContext()->GetHandle();
    EXPECT_TRUE(process.StopAndRelease());
    // A new run of the same process, likely at the freed context's address, is not named by
    // the old run's messages.
    process.m_iSteps = 1;
    process.m_onStep = nullptr;
    process.RunThread(&input, nullptr);
    ASSERT_TRUE(WaitForRunEnd(&process));
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);

    const std::vector<CRecordingWnd::Notification_t>& notifications = m_window.m_notifications;
    ASSERT_GE(notifications.size(), 3u);
    EXPECT_EQ(notifications.front().wParam, static_cast<WPARAM>(GRAPH_PROCESS_NOTIFY_STARTED));
    EXPECT_EQ(notifications.back().wParam, static_cast<WPARAM>(GRAPH_PROCESS_NOTIFY_FINISHED));
    EXPECT_EQ(notifications.back().lParam, 0) << "a stopped run's finished carries no context";
    for (size_t i = 0; i + 1 < notifications.size(); ++i)
    {
        EXPECT_EQ(notifications[i].lParam, handle);
        EXPECT_EQ(notifications[i].pContext, nullptr);
    }
    EXPECT_EQ(m_window.m_pTaken, nullptr);
    CloseHandle(hStarted);
}

TEST_F(GraphProcessNotificationTest, AFailedRunStillTellsItsOwnerThatItFinished)
{
    CTestProcess process(3, 1.0);
    process.RunThread(nullptr, &m_window);
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);
    const std::vector<WPARAM> expected = {GRAPH_PROCESS_NOTIFY_FINISHED};
    EXPECT_EQ(m_window.Kinds(), expected);
    EXPECT_EQ(m_window.m_notifications.back().pContext, process.GetContext());
    EXPECT_EQ(m_window.m_iTakeResult, GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(process.GetContext()->GetResult(), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
}

TEST_F(GraphProcessNotificationTest, OnTheGuiThreadNotificationsAreHandledBeforeTheCallReturns)
{
    CCountedGraph input;
    CTestProcess process(1, 1.0);
    CGraphProcessContext context(nullptr, &process, &input, &m_window);
    CGraphProcessListContext listContext(nullptr, nullptr, &input, &m_window);
    CGraphProcessContextInterface plain(nullptr, &input, &m_window);
    CGraphProcessContext unowned(nullptr, &process, &input, nullptr);

    context.SetTotal(4, nullptr);
    ASSERT_EQ(m_window.m_notifications.size(), 1u);
    EXPECT_EQ(m_window.m_notifications[0].uMessage, WM_GRAPH_PROCESS);
    EXPECT_EQ(m_window.m_notifications[0].wParam, static_cast<WPARAM>(GRAPH_PROCESS_NOTIFY_STARTED));
    EXPECT_EQ(m_window.m_notifications[0].pContext, &context);

    listContext.IncrementProgress(nullptr);
    ASSERT_EQ(m_window.m_notifications.size(), 2u);
    EXPECT_EQ(m_window.m_notifications[1].uMessage, WM_GRAPH_PROCESS_LIST);
    EXPECT_EQ(m_window.m_notifications[1].wParam, static_cast<WPARAM>(GRAPH_PROCESS_NOTIFY_PROGRESS));
    EXPECT_EQ(m_window.m_notifications[1].pContext, &listContext);

    // A context of neither kind, or one with no window to tell, sends nothing.
    plain.NotifyStarted(nullptr);
    unowned.NotifyStarted(nullptr);
    EXPECT_EQ(m_window.m_notifications.size(), 2u);
    // A window given to the call goes before the owner.
    unowned.NotifyFinished(&m_window, false);
    ASSERT_EQ(m_window.m_notifications.size(), 3u);
    EXPECT_EQ(m_window.m_notifications[2].lParam, 0);
}

TEST_F(GraphProcessNotificationTest, NotificationsToAWindowDestroyedMeanwhileAreDropped)
{
    CCountedGraph input;
    HANDLE hMayGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestProcess process(3, 1.0);
    process.m_onStep = [&](CGraphProcessContextInterface*, int i)
    {
        if (i == 0)
            WaitForSingleObject(hMayGo, TEST_BOUND_MS);
    };
    auto* pOwner = new CRecordingWnd();
    ASSERT_TRUE(pOwner->CreateForTest());

    process.RunThread(&input, pOwner);
    pOwner->DestroyWindow();
    delete pOwner;
    SetEvent(hMayGo);
    ASSERT_TRUE(WaitForRunEnd(&process));
    EXPECT_TRUE(DeliverPosted());
    EXPECT_TRUE(m_window.m_notifications.empty());
    CloseHandle(hMayGo);
}
} // namespace
