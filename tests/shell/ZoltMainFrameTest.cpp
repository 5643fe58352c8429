#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QPixmap>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "common/TestChild.h"
#include "controls/PPToolTip.h"
#include "controls/ProgressInStatus.h"
#include "controls/ZoltStatusBar.h"
#include "foundation/ExceptionState.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/StringResources.h"
#include "platform/win/Time.h"
#include "shell/CommonApp.h"
#include "shell/DialogMessages.h"
#include "shell/SystemCondition.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr UINT IDR_BASE_FRAME = 0x7E01;
constexpr UINT ID_OPEN_PROBE = 0x7E02;
constexpr UINT ID_LINE_PROBE = 0x7E03;
constexpr UINT ID_LONG_PROBE = 0x7E04;
constexpr UINT ID_TIP_ONLY_PROBE = 0x7E05;
constexpr UINT ID_NO_STRING_PROBE = 0x7E06;
constexpr UINT IDR_BASE_CHILD = 0x7E07;
// The child test runs only when the test that needs it starts it: a caught crash lasts for the
// process.
const char CRASHED_CHILD_VARIABLE[] = "ZOLT_MAIN_FRAME_CRASHED_CHILD";
constexpr UINT ID_SCAN_PROBE = 0x7E08;
constexpr UINT ID_FREE_PROBE = 0x7E09;
constexpr UINT ID_BAR_PROBE = 0x7E0A;
// Conditions of the table that the program leaves free.
constexpr int CONNECTED_CONDITION = CSystemCondition::SYSTEM_CONDITION_COUNT - 1;
constexpr int MOUNTED_CONDITION = CSystemCondition::SYSTEM_CONDITION_COUNT - 2;

ULONGLONG g_ullNow = 5000000;

ULONGLONG TestClock()
{
    return g_ullNow;
}

// What an update handler did to an item.
class CRecordingCmdUI : public CCmdUI
{
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        m_iEnabled = bOn ? 1 : 0;
        CCmdUI::Enable(bOn);
    }
    void SetCheck(int nCheck) override { m_iChecked = nCheck; }

    int m_iEnabled = -1;
    int m_iChecked = -1;
};

// A window that keeps the private messages it is sent, as the browser's thumbnail view would.
class CRecordingView : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PROGRESS_IN_STATUS)
            m_arrProgress.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> m_arrProgress;
};

// The frame shown is the test's own; the browser's view is there once the test makes it.
class CFrameBaseApp : public CCommonApp
{
public:
    CZoltMainFrame* GetCurrentMainFrame() const override { return m_pFrame; }
    CWnd* GetBrowserDrawingView() const override { return m_pView; }

    CLogger m_logger;
    CZoltMainFrame* m_pFrame = nullptr;
    CWnd* m_pView = nullptr;
};

class ZoltMainFrameTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CFrameBaseApp>();
        ASSERT_TRUE(RegisterMenuResource(IDR_BASE_FRAME, {{"&File", 0, MF_POPUP, {{"E&xit", 1}}}}));
        m_pFrame = new CZoltMainFrame;
        m_pApp->m_pFrame = m_pFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_BASE_FRAME));
        m_pFrame->MoveWindow(0, 0, 1000, 300);
        ASSERT_TRUE(m_pFrame->CreateStatusBar(4));
        m_hFrame = m_pFrame->GetSafeHwnd();
    }
    void TearDown() override
    {
        delete m_pBar;
        // The texts a bar's end posts to the frame are the frame's to free.
        PumpPendingMessages();
        if (CWnd* pFrame = CWnd::FromHandle(m_hFrame))
            pFrame->DestroyWindow();
        m_view.DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        GuiTest::TearDown();
    }
    // The colour of a point of the MDI client's background, as Qt shows it.
    QColor ClientShows(int x, int y) const
    {
        auto* pArea = qobject_cast<QMdiArea*>(CWnd::FromHandle(m_pFrame->m_hWndMDIClient)->GetWidget());
        return pArea ? QColor(pArea->viewport()->grab().toImage().pixel(x, y)) : QColor();
    }
    static int Position(const CProgressInStatus* pBar)
    {
        return static_cast<int>(::SendMessage(pBar->GetProgressWnd(), PBM_GETPOS, 0, 0));
    }
    static int Range(const CProgressInStatus* pBar)
    {
        return static_cast<int>(::SendMessage(pBar->GetProgressWnd(), PBM_GETRANGE, FALSE, 0));
    }

    std::unique_ptr<CFrameBaseApp> m_pApp;
    CZoltMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CProgressInStatus* m_pBar = nullptr;
    CRecordingView m_view;
};
} // namespace

TEST(ZoltMainFrameStrings, ACommandsStringGivesThePromptBeforeItsBreakAndTheTipAfterIt)
{
    const CString strLong = CString('p', 150) + "\nLong";
    ASSERT_TRUE(RegisterStringResource(ID_OPEN_PROBE, "Opens an existing file\nOpen"));
    ASSERT_TRUE(RegisterStringResource(ID_LINE_PROBE, "Line"));
    ASSERT_TRUE(RegisterStringResource(ID_LONG_PROBE, strLong));
    ASSERT_TRUE(RegisterStringResource(ID_TIP_ONLY_PROBE, "\nZoom\nin"));
    struct Case_t
    {
        UINT nID;
        CString strPrompt;
        CString strTip;
    };
    const Case_t cases[] = {
        {ID_OPEN_PROBE, "Opens an existing file", "Open"},
        {ID_LINE_PROBE, "Line", "Line"},
        {ID_LONG_PROBE, CString('p', 99), "Long"},
        {ID_TIP_ONLY_PROBE, "", "Zoom\nin"},
        {ID_NO_STRING_PROBE, "", ""},
    };
    for (const Case_t& c : cases)
    {
        CString strTip = "old";
        CString strPrompt = "old";
        CZoltMainFrame::GetCommandStrings(c.nID, &strTip, &strPrompt);
        EXPECT_EQ(strPrompt, c.strPrompt) << c.nID;
        EXPECT_EQ(strTip, c.strTip) << c.nID;
    }
    CString strTip;
    CZoltMainFrame::GetCommandStrings(ID_OPEN_PROBE, &strTip, nullptr);
    EXPECT_EQ(strTip, "Open");
    CString strPrompt;
    CZoltMainFrame::GetCommandStrings(ID_OPEN_PROBE, nullptr, &strPrompt);
    EXPECT_EQ(strPrompt, "Opens an existing file");
}

TEST_F(ZoltMainFrameTest, AWorkersOwnBarIsMadeDrivenAndRemovedThroughTheActions)
{
    ProgressAction(0, true, &m_pBar, 40, "Reading file");
    ASSERT_NE(m_pBar, nullptr);
    ASSERT_TRUE(m_pBar->IsCreated());
    EXPECT_EQ(m_pFrame->GetStatusText(0), "Reading file");
    EXPECT_EQ(Range(m_pBar), 40);
    ProgressAction(3, true, &m_pBar, 10, "");
    EXPECT_EQ(Position(m_pBar), 10);
    ProgressAction(2, true, &m_pBar, 0, "");
    EXPECT_EQ(Position(m_pBar), 11);
    ProgressAction(4, true, &m_pBar, 80, "");
    EXPECT_EQ(Range(m_pBar), 80);
    ProgressAction(5, true, &m_pBar, 2, "3 of 40");
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetStatusText(2), "3 of 40");

    // A new bar replaces the holder's, whose window goes.
    const HWND hFirst = m_pBar->GetProgressWnd();
    ProgressAction(0, true, &m_pBar, 5, "Reading again");
    EXPECT_FALSE(IsWindow(hFirst));
    const HWND hSecond = m_pBar->GetProgressWnd();
    ProgressAction(1, true, &m_pBar, 0, "");
    EXPECT_EQ(m_pBar, nullptr);
    EXPECT_FALSE(IsWindow(hSecond));
    // Without a bar, or without a holder, only a pane's text is set.
    for (int iAction : {2, 3, 4})
        ProgressAction(iAction, true, &m_pBar, 7, "");
    EXPECT_EQ(m_pBar, nullptr);
    ProgressAction(2, true, nullptr, 0, "");
    ProgressAction(5, true, nullptr, 3, "No bar");
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetStatusText(3), "No bar");
}

TEST_F(ZoltMainFrameTest, WhileTheBrowsersViewExistsOnlyDirectActionsMakeABar)
{
    ASSERT_TRUE(m_view.CreateEx(0, nullptr, "Thumbnails", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    m_pApp->m_pView = &m_view;
    ProgressAction(0, false, &m_pBar, 12, "Reading file");
    ProgressAction(2, false, &m_pBar, 0, "");
    ProgressAction(5, false, &m_pBar, 1, "ignored");
    PumpPendingMessages();
    EXPECT_EQ(m_pBar, nullptr);
    const std::vector<std::pair<WPARAM, LPARAM>> arrExpected = {{0, 12}, {2, 0}, {5, 1}};
    EXPECT_EQ(m_view.m_arrProgress, arrExpected);
    EXPECT_NE(m_pFrame->GetStatusText(1), "ignored");

    ProgressAction(0, true, &m_pBar, 12, "Reading file");
    EXPECT_NE(m_pBar, nullptr);
    EXPECT_EQ(m_view.m_arrProgress.size(), 3u);
    ProgressAction(1, true, &m_pBar, 0, "");
}

TEST_F(ZoltMainFrameTest, TheFrameClearsAPaneOnlyForABarItShows)
{
    m_pFrame->SetStatusText("Kept", 2, TRUE);
    m_pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 5, 2);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetStatusText(2), "Kept");
    m_pFrame->m_strProgresBarTitle = "Saving";
    m_pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 0, 10);
    ASSERT_NE(m_pFrame->GetProgressBar(), nullptr);
    EXPECT_EQ(m_pFrame->GetStatusText(0), "Saving");
    m_pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 5, 2);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetStatusText(2), "");
    m_pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 1, 0);
    EXPECT_EQ(m_pFrame->GetProgressBar(), nullptr);
}

TEST_F(ZoltMainFrameTest, TheFramesOwnWindowStandsInFrontOfItsClientAndTheChildrenWorkThroughIt)
{
    const HWND hClient = m_pFrame->m_hWndMDIClient;
    auto* pFront = CWnd::FromHandleAs<CZoltWnd>(hClient);
    ASSERT_NE(pFront, nullptr);
    EXPECT_EQ(CWnd::FromHandle(hClient), pFront);
    EXPECT_NE(CWnd::FromHandleAs<CMDIClientWnd>(hClient), nullptr);
    // In a healthy run the background stays the client's own.
    m_pFrame->ShowWindow(SW_SHOW);
    PumpPendingMessages();
    EXPECT_NE(ClientShows(5, 250), QColor(GetRValue(CRASHED_CLIENT_COLOR), GetGValue(CRASHED_CLIENT_COLOR),
                                          GetBValue(CRASHED_CLIENT_COLOR)));
    ASSERT_TRUE(RegisterMenuResource(IDR_BASE_CHILD, {{"&File", 0, MF_POPUP, {{"E&xit", 1}}}}));
    auto* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->LoadFrame(IDR_BASE_CHILD, WS_CHILD | WS_OVERLAPPEDWINDOW, m_pFrame));
    pChild->ActivateFrame();
    EXPECT_EQ(m_pFrame->MDIGetActive(), pChild);
    if (std::getenv(CRASHED_CHILD_VARIABLE))
        return;
    CTestChild child(CRASHED_CHILD_VARIABLE, "ZoltMainFrameTest.AfterACaughtCrashTheClientIsRed", "1");
    ASSERT_TRUE(child.Started());
    const ChildEnd_t end = child.End();
    EXPECT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
}

// Started by the test above in a process of its own.
TEST_F(ZoltMainFrameTest, AfterACaughtCrashTheClientIsRed)
{
    if (!std::getenv(CRASHED_CHILD_VARIABLE))
        GTEST_SKIP() << "started by TheFramesOwnWindowStandsInFrontOfItsClientAndTheChildrenWorkThroughIt";
    ASSERT_TRUE(GetExceptionState()->CaptureOnce(nullptr));
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->Invalidate(TRUE);
    PumpPendingMessages();
    EXPECT_EQ(ClientShows(5, 250), QColor(GetRValue(CRASHED_CLIENT_COLOR), GetGValue(CRASHED_CLIENT_COLOR),
                                          GetBValue(CRASHED_CLIENT_COLOR)));
}

namespace
{
// The frame with two conditions of its own, the one met, the other not, on the test's clock.
class ZoltMainFrameToolTipTest : public ZoltMainFrameTest
{
protected:
    void SetUp() override
    {
        ZoltMainFrameTest::SetUp();
        SetClockHook(&TestClock);
        ASSERT_TRUE(CSystemCondition::Register(
            CONNECTED_CONDITION, [this] { return m_bConnected ? TRUE : FALSE; },
            "The microscope is connected"));
        ASSERT_TRUE(CSystemCondition::Register(
            MOUNTED_CONDITION, [] { return TRUE; }, "A tip is mounted"));
    }
    void TearDown() override
    {
        CSystemCondition::Register(CONNECTED_CONDITION, {}, "");
        CSystemCondition::Register(MOUNTED_CONDITION, {}, "");
        SetClockHook(nullptr);
        ZoltMainFrameTest::TearDown();
    }

    bool m_bConnected = false;
};
} // namespace

TEST_F(ZoltMainFrameToolTipTest, TheFrameMakesItsTooltipWithItsWindowAndItsItemsFollowTheirConditions)
{
    ASSERT_NE(m_pFrame->GetToolTip(), nullptr);
    EXPECT_NE(m_pFrame->GetToolTip()->GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_pFrame->SendMessage(WM_TOOLTIP_NOTIFY, 1, 2), 0);

    m_pFrame->AddEnableConditions(ID_SCAN_PROBE, CONNECTED_CONDITION, MOUNTED_CONDITION);
    m_pFrame->AddCheckConditions(ID_SCAN_PROBE, CONNECTED_CONDITION);
    for (const bool bConnected : {false, true})
    {
        m_bConnected = bConnected;
        CRecordingCmdUI update(ID_SCAN_PROBE);
        EXPECT_TRUE(update.DoUpdate(m_pFrame, FALSE));
        EXPECT_EQ(update.m_iEnabled, bConnected ? 1 : 0);
        EXPECT_EQ(update.m_iChecked, bConnected ? 1 : 0);
    }
    // An item without conditions goes on along its route.
    CRecordingCmdUI free(ID_FREE_PROBE);
    free.DoUpdate(m_pFrame, FALSE);
    EXPECT_EQ(free.m_iEnabled, -1);
    EXPECT_TRUE(free.m_bContinueRouting);
}

TEST_F(ZoltMainFrameToolTipTest, ADisabledItemOfTheFrameSaysInItsTipWhichConditionsItWaitsFor)
{
    m_pFrame->MoveWindow(100, 100, 600, 300);
    m_pFrame->ShowWindow(SW_SHOW);
    // A bar of the frame's with a button that waits for its conditions.
    CWnd bar;
    ASSERT_TRUE(
        bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 60), m_pFrame, ID_BAR_PROBE));
    CButton scan;
    ASSERT_TRUE(scan.Create("Scan", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &bar, ID_SCAN_PROBE));
    scan.EnableWindow(FALSE);
    m_pFrame->AddEnableConditions(ID_SCAN_PROBE, CONNECTED_CONDITION, MOUNTED_CONDITION);
    m_pFrame->AddToolTipForWindow(&scan, ID_SCAN_PROBE, "Starts the scan", 5000, 0, nullptr,
                                  TIP_BOTTOMEDGE_LEFT);
    PumpPendingMessages();

    // The mouse rests on the button; the frame hears of it on the message's way.
    CRect rect;
    scan.GetWindowRect(&rect);
    const POINT point = {rect.left + 10, rect.top + 10};
    SetCursorPos(point.x, point.y);
    MSG msg = {scan.m_hWnd, WM_MOUSEMOVE, 0, 0, GetTickCount(), point};
    EXPECT_FALSE(m_pFrame->PreTranslateMessage(&msg));
    g_ullNow += 500;
    CPPToolTip* pTip = m_pFrame->GetToolTip();
    pTip->SendMessage(WM_TIMER, TIP_TIMER_SHOW);
    PumpPendingMessages();
    ASSERT_EQ(pTip->GetState(), 2);
    EXPECT_EQ(pTip->GetDisplayedWindow(), scan.m_hWnd);
    const ToolTipRecord& record = pTip->GetDisplayedRecord();
    EXPECT_EQ(record.strText,
              CString("Starts the scan") + "<br><br><hr color=#000000><br><br>" +
                  "To use this feature, these conditions must be met:<br><br>" +
                  "<icon idres=813 width=14 height=14> <i>The microscope is connected</i><br>" +
                  "<icon idres=812 width=14 height=14> A tip is mounted<br>");
    EXPECT_EQ(record.crBegin, RGB(255, 255, 255));
    EXPECT_EQ(record.crEnd, RGB(192, 192, 208));
    pTip->HideNow();
    bar.DestroyWindow();
}
