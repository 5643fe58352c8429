#include <gtest/gtest.h>

#include <QIcon>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/ProgramFolderTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "console/MainDAFrame.h"
#include "controls/CollapsiblePanel.h"
#include "controls/CustomRichEditCtrl.h"
#include "controls/ProgressInStatus.h"
#include "controls/ZoltStatusBar.h"
#include "data/Curve.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "foundation/Dump.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltMessages.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/DockContext.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/TabCtrl.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"
#include "process/TestProcess.h"
#include "remote/RemoteControlThreadCommands.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/ZoltDialog.h"
#include "shell/ZoltDialogBar.h"

namespace fs = std::filesystem;

namespace
{
constexpr DWORD WAIT_BOUND_MS = 10000;
// Ids with symbolic names and without item conditions, which would set the controls' state.
constexpr UINT BAR_ID = IDR_BROWSER;
constexpr UINT CHECK_ID = IDR_STM;
constexpr UINT TAB_ID = IDR_CITM;

// A bar with a check box and a tab control below it, and space beside them.
class CTestBar : public CZoltDialogBar
{
public:
    const char* GetRuntimeClassName() const override { return "CTestBar"; }
    void OnBarHidden() override { ++m_iHidden; }

    CButton m_check;
    CTabCtrl m_tabs;
    int m_iHidden = 0;

protected:
    BOOL OnInitDialog() override
    {
        m_sizeDefault = CSize(300, 120);
        return m_check.Create("Scan", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 110, 30), this,
                              CHECK_ID) &&
               m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 150, 100), this, TAB_ID);
    }
};

constexpr UINT GROUP_ID = IDR_STM;
constexpr UINT INSIDE_ID = IDR_CITM;
constexpr UINT BELOW_ID = IDR_BROWSER;
// The group box is 100 high with an 18-pixel plain header, so its body is 82.
constexpr int PANEL_BODY_HEIGHT = 82;

// A bar with a collapsible group: a button inside it and one below it. It executes the remote
// commands it is given, answering now or, when told so, later.
class CPanelBar : public CZoltDialogBar
{
public:
    CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand) override
    {
        m_arrCommandIds.push_back(pCommand ? pCommand->GetCommandId() : -1);
        return m_bAnswerLater ? nullptr : CZoltDialogBar::OnRemoteCommand(pCommand);
    }

    CButton m_group;
    CButton m_inside;
    CButton m_below;
    std::vector<int> m_arrCommandIds;
    bool m_bAnswerLater = false;

protected:
    BOOL OnInitDialog() override
    {
        m_sizeDefault = CSize(300, 200);
        return m_group.Create("Settings", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 290, 110), this,
                              GROUP_ID) &&
               m_inside.Create("Inside", WS_CHILD | WS_VISIBLE, CRect(20, 40, 200, 60), this, INSIDE_ID) &&
               m_below.Create("Below", WS_CHILD | WS_VISIBLE, CRect(20, 150, 100, 170), this, BELOW_ID) &&
               AddPanel(GROUP_ID, true, false);
    }
};

// The program started in a folder of its own, with its representation frame shown.
class MainFrameStatusTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(StartProgram("Status"));
        m_pFrame = m_pApp->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_NE(m_pFrame->GetStatusBar(), nullptr);
    }
    void TearDown() override { ProgramFolderTest::TearDown(); }
    static bool Until(const std::function<bool()>& done)
    {
        return PumpMessagesUntil(done, WAIT_BOUND_MS) != FALSE;
    }
    static bool LogHas(const CString& strText)
    {
        CArray<CString> lines;
        if (CLogger* pLogger = GetLogger())
            pLogger->CopyLines(&lines);
        for (const CString& line : lines)
            if (line.Find(strText) >= 0)
                return true;
        return false;
    }
    static DWORD OnWorker(std::function<void()> work)
    {
        return RunOnWorkerWithEvents(
            [work]
            {
                work();
                return DWORD{0};
            });
    }

    CMainFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(MainFrameStatusTest, StatusTextsFromAWorkerReachTheFramesPanes)
{
    CMainFrame* pFrame = m_pFrame;
    ASSERT_EQ(OnWorker(
                  [pFrame]
                  {
                      PostStatusText(0, "Reading file");
                      pFrame->PostMessage(WM_SET_STATUS_TEXT, MAKEWPARAM(2, 1),
                                          reinterpret_cast<LPARAM>(new CString("Forced")));
                      pFrame->PostMessage(WM_SET_STATUS_TEXT, 3, 0);
                  }),
              0u);
    EXPECT_TRUE(Until([pFrame] { return pFrame->GetStatusText(3).IsEmpty(); }));
    EXPECT_EQ(pFrame->GetStatusText(0), "Reading file");
    EXPECT_EQ(pFrame->GetStatusText(2), "Forced");
    // The pane's rich edit shows the text too.
    CString strShown;
    pFrame->GetStatusBar()->GetPaneEdit(0)->GetWindowText(strShown);
    EXPECT_EQ(strShown, "Reading file");

    // A text contained in the pane's text is not set again unless forced.
    pFrame->SetStatusText("Reading", 0, FALSE);
    EXPECT_EQ(pFrame->GetStatusText(0), "Reading file");
    pFrame->SetStatusText("Reading", 0, TRUE);
    EXPECT_EQ(pFrame->GetStatusText(0), "Reading");
}

TEST_F(MainFrameStatusTest, ProgressAskedForByAWorkerShowsStepsAndGoesAway)
{
    CMainFrame* pFrame = m_pFrame;
    pFrame->m_strProgresBarTitle = "Loading";
    ASSERT_EQ(OnWorker(
                  [pFrame]
                  {
                      pFrame->PostMessage(WM_PROGRESS_IN_STATUS, 0, 100);
                      for (int i = 0; i < 3; ++i)
                          pFrame->PostMessage(WM_PROGRESS_IN_STATUS, MAKEWPARAM(2, 1), 0);
                  }),
              0u);
    ASSERT_TRUE(Until([pFrame] { return pFrame->GetProgressBar() != nullptr; }));
    CProgressInStatus* pBar = pFrame->GetProgressBar();
    ASSERT_TRUE(pBar->IsCreated());
    const HWND hBar = pBar->GetProgressWnd();
    // The steps were posted on to the bar.
    EXPECT_TRUE(Until([hBar] { return ::SendMessage(hBar, PBM_GETPOS, 0, 0) == 3; }));
    EXPECT_EQ(::SendMessage(hBar, PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(pFrame->GetStatusText(0), "Loading");
    EXPECT_EQ(CWnd::FromHandle(hBar)->GetParent(), static_cast<CWnd*>(pFrame->GetStatusBar()));

    // A second bar replaces the first, whose window goes; its default texts follow the title.
    pFrame->m_strProgresBarTitle = "Saving";
    pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 0, 10);
    EXPECT_FALSE(IsWindow(hBar));
    ASSERT_NE(pFrame->GetProgressBar(), nullptr);
    EXPECT_TRUE(Until([pFrame] { return pFrame->GetStatusText(0) == "Ready"; }));

    const HWND hSecond = pFrame->GetProgressBar()->GetProgressWnd();
    ASSERT_EQ(OnWorker([pFrame] { pFrame->PostMessage(WM_PROGRESS_IN_STATUS, 1, 0); }), 0u);
    EXPECT_TRUE(Until([pFrame] { return pFrame->GetProgressBar() == nullptr; }));
    EXPECT_FALSE(IsWindow(hSecond));
    // Without a bar the step does nothing.
    pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 2, 0);
    EXPECT_EQ(pFrame->GetProgressBar(), nullptr);
}

TEST_F(MainFrameStatusTest, AWorkerEnablesChecksAndShowsTheControlsOfABar)
{
    auto pBar = std::make_unique<CTestBar>();
    ASSERT_TRUE(pBar->Create(m_pFrame, 0, WS_VISIBLE | CBRS_TOP, BAR_ID));
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pBar.get());
    ASSERT_TRUE(pBar->IsInDockBar());
    CTestBar* pRaw = pBar.get();
    pRaw->m_check.ShowWindow(SW_HIDE);
    ASSERT_EQ(OnWorker(
                  [pRaw]
                  {
                      pRaw->PostMessage(WM_ENABLE_DLG_ITEM, TAB_ID, FALSE);
                      pRaw->PostMessage(WM_CHECK_DLG_BUTTON, CHECK_ID, BST_CHECKED);
                      pRaw->PostMessage(WM_SHOW_DLG_ITEM, CHECK_ID, SW_SHOW);
                      // Ids the bar lacks change nothing.
                      pRaw->PostMessage(WM_ENABLE_DLG_ITEM, 4711, FALSE);
                      pRaw->PostMessage(WM_SHOW_DLG_ITEM, 4711, SW_HIDE);
                      pRaw->PostMessage(WM_CHECK_DLG_BUTTON, 4711, BST_CHECKED);
                  }),
              0u);
    EXPECT_TRUE(Until([pRaw] { return pRaw->m_check.IsWindowVisible() != FALSE; }));
    EXPECT_EQ(pRaw->m_check.GetCheck(), static_cast<int>(BST_CHECKED));
    EXPECT_FALSE(pRaw->m_tabs.IsWindowEnabled());
    EXPECT_TRUE(pRaw->IsWindowVisible());
    pBar->DestroyWindow();
}

TEST_F(MainFrameStatusTest, ABarLogsItsCommandsAndIsDraggedByEmptySpaceAndTabsOnly)
{
    auto pBar = std::make_unique<CTestBar>();
    ASSERT_TRUE(pBar->Create(m_pFrame, 0, WS_VISIBLE | CBRS_TOP, BAR_ID));
    pBar->SetWindowText("Scan bar");
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pBar.get());
    PumpPendingMessages();

    pBar->SendMessage(WM_COMMAND, CHECK_ID, reinterpret_cast<LPARAM>(pBar->m_check.GetSafeHwnd()));
    CString strLine;
    strLine.Format("[WM_COMMAND] Class = CTestBar IdDialogBar = %s Control = %s",
                   GetCommandIdName(BAR_ID).GetString(), GetCommandIdName(CHECK_ID).GetString());
    EXPECT_TRUE(LogHas(strLine));
    EXPECT_TRUE(LogHas("[WM_COMMAND] Class = CTestBar IdDialogBar = IDR_BROWSER Control = IDR_STM"));
    EXPECT_EQ(pBar->GetToolTipHeader(0), "Scan bar<br>");

    // A press on the check box leaves the bar where it is; on the tabs or on empty space it
    // starts a drag.
    ASSERT_NE(pBar->m_pDockContext, nullptr);
    EXPECT_EQ(pBar->HitTestControls(CPoint(20, 20)), static_cast<INT_PTR>(CHECK_ID));
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_FALSE(pBar->m_pDockContext->IsDragging());
    EXPECT_EQ(pBar->HitTestControls(CPoint(50, 70)), -1);
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 70));
    EXPECT_TRUE(pBar->m_pDockContext->IsDragging());
    pBar->m_pDockContext->EndDrag();
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 100));
    EXPECT_TRUE(pBar->m_pDockContext->IsDragging());
    pBar->m_pDockContext->EndDrag();
    EXPECT_FALSE(pBar->IsFloating());

    // A double click on empty space floats the bar and docks it again; on the check box nothing.
    pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_FALSE(pBar->IsFloating());
    pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(250, 100));
    EXPECT_TRUE(pBar->IsFloating());
    pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(250, 100));
    EXPECT_FALSE(pBar->IsFloating());

    // Hiding through the frame tells the bar; the user's choice is remembered.
    pBar->ShowBar(FALSE, true);
    EXPECT_EQ(pBar->m_iHidden, 1);
    EXPECT_TRUE(pBar->IsHiddenByUser());
    EXPECT_FALSE(pBar->IsWindowVisible());
    pBar->ShowBar(TRUE, true);
    EXPECT_FALSE(pBar->IsHiddenByUser());
    pBar->DestroyWindow();
}

TEST_F(MainFrameStatusTest, AProcessRunForTheFrameShowsItsProgressUntilItHasFinished)
{
    CCountedGraph input;
    HANDLE hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hMayGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CTestProcess process(4, 1.0);
    process.m_onStep = [&](CGraphProcessContextInterface*, int i)
    {
        if (i == 0)
        {
            SetEvent(hStarted);
            WaitForSingleObject(hMayGo, TEST_BOUND_MS);
        }
    };
    CMainFrame* pFrame = m_pFrame;
    process.RunThread(&input, pFrame);
    ASSERT_EQ(WaitForSingleObject(hStarted, TEST_BOUND_MS), WAIT_OBJECT_0);
    ASSERT_TRUE(Until([pFrame] { return pFrame->GetProgressBar() != nullptr; }));
    const HWND hBar = pFrame->GetProgressBar()->GetProgressWnd();
    EXPECT_EQ(::SendMessage(hBar, PBM_GETRANGE, FALSE, 0), 4);
    EXPECT_EQ(pFrame->GetStatusText(0), "Processing...");

    SetEvent(hMayGo);
    ASSERT_TRUE(WaitForRunEnd(&process));
    EXPECT_TRUE(Until([pFrame] { return pFrame->GetProgressBar() == nullptr; }));
    EXPECT_FALSE(IsWindow(hBar));
    // The run's context is still its process's, with the output to take.
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.TakeResult(&pOutput), GRAPH_PROCESS_RESULT_OK);
    ASSERT_NE(pOutput, nullptr);
    EXPECT_EQ(pOutput->GetTitle(), input.GetTitle() + " out");
    delete pOutput;
    EXPECT_TRUE(process.StopAndRelease());
    // A started notice of a run released meanwhile shows no bar.
    pFrame->SendMessage(WM_GRAPH_PROCESS, GRAPH_PROCESS_NOTIFY_STARTED, 0x7FFFFFFF);
    EXPECT_EQ(pFrame->GetProgressBar(), nullptr);
    CloseHandle(hStarted);
    CloseHandle(hMayGo);
}

TEST(RemoteControlResponse, TheTextJoinsTagStatusAndPayload)
{
    const struct
    {
        const char* pszTag;
        int iStatus;
        const char* pszPayload;
        const char* pszText;
    } cases[] = {
        {"", 0, "", "Ok."},
        {"{3}", 1, "", "{3} Bad syntax."},
        {"{17}", 0, "\"Zolt 1.0\"", "{17} Ok. \"Zolt 1.0\""},
        {"", 3, "", "Internal error."},
        {"{5}", 8, "", "{5} Incorrect lithography code."},
        {"{5}", 9, "", "{5} "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRemoteControlResponse(c.pszTag, c.iStatus, c.pszPayload).GetText(), c.pszText)
            << c.iStatus;
}

TEST_F(MainFrameStatusTest, RemoteCommandsRunOnlyAsTheServersPendingCommandAndTheBaseAnswersInternalError)
{
    CRemotelyControlledUI base(nullptr);
    CRemoteControlCommandInfo command(12, "{7}");
    const std::unique_ptr<CRemoteControlResponse> pAnswer(base.OnRemoteCommand(&command));
    ASSERT_NE(pAnswer, nullptr);
    EXPECT_EQ(pAnswer->GetStatus(), REMOTE_RESPONSE_INTERNAL_ERROR);
    EXPECT_EQ(pAnswer->GetText(), "{7} Internal error.");

    auto pBar = std::make_unique<CPanelBar>();
    ASSERT_TRUE(pBar->Create(m_pFrame, 0, WS_VISIBLE | CBRS_TOP, BAR_ID));
    // Without a commands server, and without a pending command, the message does nothing.
    EXPECT_EQ(pBar->SendMessage(WM_REMOTE_EXECUTE_COMMAND), 0);
    CRemoteControlThreadCommands server;
    SetRemoteControlThreadCommands(&server);
    EXPECT_EQ(pBar->SendMessage(WM_REMOTE_EXECUTE_COMMAND), 0);
    EXPECT_TRUE(pBar->m_arrCommandIds.empty());

    server.SetPendingCommand(new CRemoteControlCommandInfo(5, "{1}"));
    EXPECT_EQ(pBar->SendMessage(WM_REMOTE_EXECUTE_COMMAND), 0);
    EXPECT_EQ(pBar->m_arrCommandIds, std::vector<int>{5});
    EXPECT_FALSE(server.HasPendingCommand()) << "answered at once";

    // A bar that answers later leaves the command pending.
    pBar->m_bAnswerLater = true;
    server.SetPendingCommand(new CRemoteControlCommandInfo(6, ""));
    pBar->SendMessage(WM_REMOTE_EXECUTE_COMMAND);
    EXPECT_TRUE(server.HasPendingCommand());
    server.SubmitResponse(nullptr);
    EXPECT_FALSE(server.HasPendingCommand());

    // The frame knows no command: its base answer goes out.
    server.SetPendingCommand(new CRemoteControlCommandInfo(7, "{2}"));
    EXPECT_EQ(m_pFrame->SendMessage(WM_REMOTE_EXECUTE_COMMAND), 0);
    EXPECT_FALSE(server.HasPendingCommand());
    SetRemoteControlThreadCommands(nullptr);
    pBar->DestroyWindow();
}

TEST_F(MainFrameStatusTest, APanelOfADockedBarFoldsAndUnfoldsOnAClickOnItsHeader)
{
    auto pBar = std::make_unique<CPanelBar>();
    ASSERT_TRUE(pBar->Create(m_pFrame, 0, WS_VISIBLE | CBRS_TOP, BAR_ID));
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pBar.get());
    CPanelBar* pRaw = pBar.get();
    for (int i = 0; i < 50 && !pRaw->IsLayoutDone(); ++i)
    {
        pRaw->Invalidate(TRUE);
        PumpNextMessages(100);
    }
    ASSERT_TRUE(pRaw->IsLayoutDone());
    const int iBelowTop = GetRectInParent(&pRaw->m_below).top;
    const RECT header = pRaw->FindPanel(GROUP_ID)->GetHeaderRect();
    ASSERT_LT(header.left, header.right);
    const LPARAM lParamHeader =
        MAKELPARAM((header.left + header.right) / 2, (header.top + header.bottom) / 2);

    pRaw->SendMessage(WM_LBUTTONUP, 0, lParamHeader);
    EXPECT_FALSE(pRaw->IsPanelExpanded(GROUP_ID));
    EXPECT_FALSE(pRaw->m_inside.IsWindowVisible());
    EXPECT_EQ(GetRectInParent(&pRaw->m_below).top, iBelowTop - PANEL_BODY_HEIGHT);

    pRaw->SendMessage(WM_LBUTTONUP, 0, lParamHeader);
    EXPECT_TRUE(pRaw->IsPanelExpanded(GROUP_ID));
    EXPECT_TRUE(pRaw->m_inside.IsWindowVisible());
    EXPECT_EQ(GetRectInParent(&pRaw->m_below).top, iBelowTop);
    pBar->DestroyWindow();
}

TEST_F(MainFrameStatusTest, ATextTooWideForItsPaneScrollsOnEveryTickOfTheFramesTimer)
{
    CZoltStatusBar* pBar = m_pFrame->GetStatusBar();
    CString strLong;
    for (int i = 0; i < 40; ++i)
        strLong += "Scanning ";
    strLong.TrimRight();
    m_pFrame->SetStatusText(strLong, 0, TRUE);
    m_pFrame->SetStatusText("Ready", 1, TRUE);
    ASSERT_TRUE(pBar->IsPaneScrolling(0));
    ASSERT_FALSE(pBar->IsPaneScrolling(1));
    const CString strFull = strLong + pBar->GetMarqueeGap();
    const auto Shown = [pBar](int nPane)
    {
        CString strShown;
        pBar->GetPaneEdit(nPane)->GetWindowText(strShown);
        return strShown;
    };

    m_pFrame->SendMessage(WM_TIMER, CMainFrame::STATUS_MARQUEE_TIMER);
    EXPECT_EQ(1, pBar->GetScrollPos(0));
    EXPECT_EQ(strFull.Mid(1) + strFull.Left(1), Shown(0));
    EXPECT_EQ(0, pBar->GetScrollPos(1));
    EXPECT_EQ("Ready", Shown(1));
    // Another timer of the frame moves nothing.
    m_pFrame->SendMessage(WM_TIMER, CMainFrame::STATUS_MARQUEE_TIMER + 1);
    EXPECT_EQ(1, pBar->GetScrollPos(0));
    // One round through the text and its gap comes back to the start.
    for (int i = 1; i < strFull.GetLength(); ++i)
        m_pFrame->SendMessage(WM_TIMER, CMainFrame::STATUS_MARQUEE_TIMER);
    EXPECT_EQ(0, pBar->GetScrollPos(0));
    EXPECT_EQ(strFull, Shown(0));
}

TEST_F(MainFrameStatusTest, TheThreeMainFramesCarryTheProgramsIcon)
{
    const HICON hIcon = LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN));
    ASSERT_NE(nullptr, hIcon);
    const CZoltMainFrame* arrFrames[] = {m_pApp->GetMainFrame(), m_pApp->GetMainDAFrame(),
                                         m_pApp->GetMainLithoFrame()};
    for (const CZoltMainFrame* pFrame : arrFrames)
    {
        ASSERT_NE(nullptr, pFrame);
        EXPECT_EQ(hIcon, pFrame->GetIcon(TRUE)) << pFrame->GetRuntimeClassName();
        EXPECT_FALSE(pFrame->GetWidget()->windowIcon().isNull()) << pFrame->GetRuntimeClassName();
    }
}

// A curve preview tells the mouse in curve units in the fourth pane, and nothing once the mouse
// leaves its plot.
TEST_F(MainFrameStatusTest, ACurvePreviewShowsTheMouseInCurveUnitsInTheFourthPane)
{
    CCurve curve("nm", "nA", 0);
    ASSERT_TRUE(curve.SetSize(1, 11, true));
    for (int i = 0; i <= 10; ++i)
        curve.SetPoint(0, i, i, 2.0 * i);
    curve.UpdateLimits(false);
    CCurveButtonPreviewWithTools preview;
    ASSERT_TRUE(
        preview.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 240, 160), m_pFrame, 4321));
    ASSERT_TRUE(preview.SetGraph(&curve));
    preview.InitPreview();
    PumpPendingMessages();
    CRect plot;
    preview.GetPlotRect(&plot, TRUE);
    ASSERT_GT(plot.Width(), 0);
    const CPoint point(plot.left + plot.Width() / 4, plot.top + plot.Height() / 2);
    const double x = 10.0 * (point.x - plot.left) / plot.Width();
    const double y = 20.0 * (1.0 - static_cast<double>(point.y - plot.top) / plot.Height());
    const CString strExpected =
        "(" + FormatNumberDecimals(x, 3) + " nm, " + FormatNumberDecimals(y, 3) + " nA)";
    preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    EXPECT_TRUE(Until([&] { return m_pFrame->GetStatusText(3) == strExpected; }))
        << m_pFrame->GetStatusText(3);
    preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(plot.right + 5, point.y));
    EXPECT_TRUE(Until([&] { return m_pFrame->GetStatusText(3).IsEmpty(); })) << m_pFrame->GetStatusText(3);
    preview.DestroyWindow();
}
