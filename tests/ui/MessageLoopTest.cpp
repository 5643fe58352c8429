#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/GuiTest.h"
#include "common/OtherThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"

namespace
{
constexpr UINT WM_LOOP_STEP = WM_APP + 11;
constexpr UINT WM_LOOP_EATEN = WM_APP + 12;
constexpr UINT WM_LOOP_THROW = WM_APP + 13;
// What the record holds for a message between idle calls.
constexpr LONG MESSAGE_MARK = -1;

class CLoopWnd : public CWnd
{
public:
    std::vector<LONG>* m_pLog = nullptr;
    int m_iSteps = 0;
    int m_iEaten = 0;
    int m_iIdleUpdates = 0;

protected:
    LRESULT OnStep(WPARAM, LPARAM)
    {
        ++m_iSteps;
        if (m_pLog)
            m_pLog->push_back(MESSAGE_MARK);
        return 0;
    }
    LRESULT OnEaten(WPARAM, LPARAM)
    {
        ++m_iEaten;
        return 0;
    }
    LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("bad argument"); }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++m_iIdleUpdates;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoopWnd, CWnd)
ON_MESSAGE(WM_LOOP_STEP, &CLoopWnd::OnStep)
ON_MESSAGE(WM_LOOP_EATEN, &CLoopWnd::OnEaten)
ON_MESSAGE(WM_LOOP_THROW, &CLoopWnd::OnThrow)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CLoopWnd::OnIdleUpdate)
END_MESSAGE_MAP()

// Idles for three calls each round (counts 0, 1, 2). After the first round it posts one message,
// after the second it ends the loop.
class CLoopApp : public CWinApp
{
public:
    std::vector<LONG> m_arrLog;
    CLoopWnd* m_pWnd = nullptr;
    int m_iRounds = 0;
    int m_iExitCode = 7;
    int m_iExceptions = 0;
    bool m_bQuitFromWorker = false;
    HANDLE m_hWorker = nullptr;

    BOOL OnIdle(LONG lCount) override
    {
        CWinApp::OnIdle(lCount);
        m_arrLog.push_back(lCount);
        if (m_bQuitFromWorker)
        {
            // Stops idling and leaves the loop waiting until a worker ends it.
            m_hWorker = CreateThread(
                nullptr, 0,
                [](LPVOID) -> DWORD
                {
                    PostQuitMessage(3);
                    return 0;
                },
                nullptr, 0, nullptr);
            return FALSE;
        }
        if (lCount < 2)
            return TRUE;
        if (++m_iRounds == 1)
            m_pWnd->PostMessage(WM_LOOP_STEP);
        else
            PostQuitMessage(m_iExitCode);
        return FALSE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_LOOP_EATEN)
            return TRUE;
        return CWinApp::PreTranslateMessage(pMsg);
    }
    LRESULT ProcessWndProcException(const std::exception& exception, const MSG* pMsg) override
    {
        ++m_iExceptions;
        return CWinApp::ProcessWndProcException(exception, pMsg);
    }

    int m_iAbouts = 0;

protected:
    void OnAppAbout() { ++m_iAbouts; }

    DECLARE_MESSAGE_MAP()
};

constexpr UINT ID_APP_ABOUT_PROBE = 57664;

BEGIN_MESSAGE_MAP(CLoopApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT_PROBE, &CLoopApp::OnAppAbout)
END_MESSAGE_MAP()

class MessageLoopTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PumpPendingMessages();
        ASSERT_EQ(AfxGetApp(), &m_app);
        ASSERT_TRUE(m_wnd.Create(nullptr, "Loop", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
        m_wnd.m_pLog = &m_app.m_arrLog;
        m_app.m_pWnd = &m_wnd;
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        m_wnd.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    CLoopApp m_app;
    CLoopWnd m_wnd;
};
} // namespace

TEST_F(MessageLoopTest, IdleRunsWhileTheQueueIsEmptyAndStartsOverAfterAMessage)
{
    EXPECT_EQ(m_app.Run(), 7);
    EXPECT_EQ(m_app.m_arrLog, (std::vector<LONG>{0, 1, 2, MESSAGE_MARK, 0, 1, 2}));
    EXPECT_FALSE(IsQuitPosted());
}

TEST_F(MessageLoopTest, IdleUpdatesTheMainWindowAndItsChildren)
{
    m_app.m_pMainWnd = &m_wnd;
    CLoopWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_wnd, 1));
    m_app.Run();
    // Once per round, at count 0.
    EXPECT_EQ(m_wnd.m_iIdleUpdates, 2);
    EXPECT_EQ(child.m_iIdleUpdates, 2);
}

TEST_F(MessageLoopTest, PreTranslateMessageKeepsAQueuedMessageFromItsWindow)
{
    m_wnd.PostMessage(WM_LOOP_EATEN);
    m_wnd.PostMessage(WM_LOOP_STEP);
    PumpMessagesUntil([&] { return m_wnd.m_iSteps == 1; }, 10000);
    EXPECT_EQ(m_wnd.m_iSteps, 1);
    EXPECT_EQ(m_wnd.m_iEaten, 0);
    // A sent message is not queued and is not asked about.
    m_wnd.SendMessage(WM_LOOP_EATEN);
    EXPECT_EQ(m_wnd.m_iEaten, 1);
}

TEST_F(MessageLoopTest, AnExceptionInAHandlerIsReportedAndTheLoopGoesOn)
{
    m_wnd.PostMessage(WM_LOOP_THROW);
    EXPECT_EQ(m_app.Run(), 7);
    EXPECT_EQ(m_app.m_iExceptions, 1);
    EXPECT_EQ(m_wnd.m_iSteps, 1);
    EXPECT_EQ(m_wnd.SendMessage(WM_LOOP_THROW), 0);
    EXPECT_EQ(m_app.m_iExceptions, 2);
}

TEST_F(MessageLoopTest, AQuitPostedByAWorkerEndsTheWaitingLoop)
{
    m_app.m_bQuitFromWorker = true;
    EXPECT_EQ(m_app.Run(), 3);
    EXPECT_EQ(m_app.m_arrLog, (std::vector<LONG>{0}));
    ASSERT_NE(m_app.m_hWorker, nullptr);
    EXPECT_EQ(WaitForSingleObject(m_app.m_hWorker, 10000), WAIT_OBJECT_0);
    CloseHandle(m_app.m_hWorker);
}

TEST_F(MessageLoopTest, DestroyingTheMainWindowEndsTheLoopWithZero)
{
    m_app.m_pMainWnd = &m_wnd;
    m_app.m_iRounds = 1;
    m_wnd.PostMessage(WM_CLOSE);
    m_app.m_iExitCode = 9;
    // The close comes before the second idle round's own quit.
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(m_wnd.GetSafeHwnd(), nullptr);
}

TEST_F(MessageLoopTest, TheApplicationsMapServesCommandsRoutedToIt)
{
    EXPECT_TRUE(m_app.OnCmdMsg(ID_APP_ABOUT_PROBE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_app.m_iAbouts, 1);
    EXPECT_FALSE(m_app.OnCmdMsg(ID_APP_ABOUT_PROBE + 1, CN_COMMAND, nullptr, nullptr));
}

TEST_F(MessageLoopTest, PumpMessageAnswersFalseOnceTheQuitCame)
{
    PostQuitMessage(4);
    EXPECT_TRUE(IsQuitPosted());
    EXPECT_FALSE(m_app.PumpMessage());
    EXPECT_EQ(m_app.Run(), 4);
    EXPECT_FALSE(IsQuitPosted());
}
