#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <vector>

#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WinApp.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDR_PROBE_FRAME = 0x7E01;
constexpr UINT ID_FRAME_PROBE = 0x7E02;
constexpr UINT ID_UNHANDLED = 0x7E03;

class CProbeFrame : public CFrameWnd
{
public:
    explicit CProbeFrame(bool* pbDeleted = nullptr) : m_pbDeleted(pbDeleted) {}
    ~CProbeFrame() override
    {
        if (m_pbDeleted)
            *m_pbDeleted = true;
    }

    bool m_bRefuseClose = false;
    int m_iCloseAsked = 0;
    std::vector<UINT> m_arrCommands;

protected:
    void OnClose()
    {
        ++m_iCloseAsked;
        if (!m_bRefuseClose)
            CFrameWnd::OnClose();
    }
    void OnFrameProbe() { m_arrCommands.push_back(ID_FRAME_PROBE); }

    DECLARE_MESSAGE_MAP()

private:
    bool* m_pbDeleted;
};

BEGIN_MESSAGE_MAP(CProbeFrame, CFrameWnd)
ON_WM_CLOSE()
ON_COMMAND(ID_FRAME_PROBE, &CProbeFrame::OnFrameProbe)
END_MESSAGE_MAP()

CProbeFrame* MakeFrame(const char* title, bool* pbDeleted = nullptr)
{
    auto* pFrame = new CProbeFrame(pbDeleted);
    pFrame->SetTitle(title);
    if (!pFrame->LoadFrame(IDR_PROBE_FRAME))
    {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

class FrameWndTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(
            IDR_PROBE_FRAME,
            {{"&File", 0, MF_POPUP, {{"&Probe", ID_FRAME_PROBE}, {"&Unhandled", ID_UNHANDLED}}}}));
    }
};

CString WindowText(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}
} // namespace

TEST_F(FrameWndTest, ALoadedFrameHasItsMenuTitleStatusBarAndClientWindow)
{
    CProbeFrame* pFrame = Keep(MakeFrame("Zolt - Image Browser"));
    ASSERT_NE(pFrame, nullptr);
    EXPECT_FALSE(pFrame->IsWindowVisible());
    QMainWindow* pMainWindow = pFrame->GetLayoutHost();
    ASSERT_NE(pMainWindow, nullptr);
    ASSERT_NE(pMainWindow->menuBar(), nullptr);
    ASSERT_EQ(pMainWindow->menuBar()->actions().size(), 1);
    EXPECT_EQ(pMainWindow->menuBar()->actions()[0]->text(), QString("&File"));
    EXPECT_EQ(pFrame->m_hMenuDefault, pFrame->GetMenu()->GetSafeHmenu());

    // The title reaches the window text when the application is idle.
    EXPECT_EQ(WindowText(*pFrame), CString("Zolt - Image Browser"));
    pFrame->SetTitle("Zolt - Acquisition");
    EXPECT_EQ(WindowText(*pFrame), CString("Zolt - Image Browser"));
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(WindowText(*pFrame), CString("Zolt - Acquisition"));
    EXPECT_EQ(pFrame->GetTitle(), CString("Zolt - Acquisition"));

    CWnd* pView = new CWnd;
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 5, 20, 20), pFrame,
                              AFX_IDW_PANE_FIRST));
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(pFrame));
    pFrame->MoveWindow(50, 60, 400, 300);
    pFrame->ActivateFrame();
    EXPECT_TRUE(pFrame->IsWindowVisible());
    pFrame->RecalcLayout();
    EXPECT_EQ(pMainWindow->centralWidget(), pView->GetWidget());
    EXPECT_EQ(pMainWindow->statusBar(), bar.GetWidget());
    PumpPendingMessages();

    CRect rcFrame;
    CRect rcView;
    CRect rcBar;
    pFrame->GetClientRect(&rcFrame);
    pView->GetWindowRect(&rcView);
    bar.GetWindowRect(&rcBar);
    pFrame->ScreenToClient(&rcView);
    pFrame->ScreenToClient(&rcBar);
    EXPECT_EQ(rcBar.bottom, rcFrame.bottom);
    EXPECT_EQ(rcBar.Width(), rcFrame.Width());
    EXPECT_GT(rcBar.Height(), 0);
    EXPECT_LE(rcView.bottom, rcBar.top);
    EXPECT_EQ(rcView.Width(), rcFrame.Width());
    EXPECT_GT(rcView.top, 0) << "below the menu bar";
    bar.DestroyWindow();
    pView->DestroyWindow();
    delete pView;
}

// A view's own bar, which never docks, takes the top of the client area as the frame lays its bars
// out; docked later, it leaves that place for its dock bar.
TEST_F(FrameWndTest, ABarThatDoesNotDockStandsAboveTheClientWindow)
{
    CProbeFrame* pFrame = Keep(MakeFrame("Zolt - Source code"));
    ASSERT_NE(pFrame, nullptr);
    CWnd* pView = new CWnd;
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), pFrame,
                              AFX_IDW_PANE_FIRST));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                             AFX_IDW_TOOLBAR));
    const UINT buttons[] = {ID_FRAME_PROBE};
    ASSERT_TRUE(bar.SetButtons(buttons, 1));
    pFrame->MoveWindow(50, 60, 400, 300);
    pFrame->ActivateFrame();
    PumpPendingMessages();
    const auto Place = [pFrame](const CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        pFrame->ScreenToClient(&rect);
        return rect;
    };
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_GT(Place(bar).Height(), 0);
    EXPECT_GE(Place(*pView).top, Place(bar).bottom);

    bar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&bar);
    pFrame->RecalcLayout();
    PumpPendingMessages();
    EXPECT_TRUE(bar.IsInDockBar());
    EXPECT_EQ(pFrame->GetLayoutHost()->toolBarArea(qobject_cast<QToolBar*>(bar.GetWidget())),
              Qt::NoToolBarArea);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_GE(Place(*pView).top, Place(bar).bottom);
    bar.DestroyWindow();
    pView->DestroyWindow();
    delete pView;
}

TEST_F(FrameWndTest, CloseDestroysAndDeletesTheFrameUnlessItRefuses)
{
    bool bDeleted = false;
    CProbeFrame* pFrame = MakeFrame("Closing", &bDeleted);
    ASSERT_NE(pFrame, nullptr);
    const HWND hWnd = pFrame->m_hWnd;
    pFrame->ActivateFrame();

    pFrame->m_bRefuseClose = true;
    pFrame->GetWidget()->close();
    EXPECT_EQ(pFrame->m_iCloseAsked, 1);
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_TRUE(pFrame->IsWindowVisible());

    pFrame->m_bRefuseClose = false;
    pFrame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_TRUE(bDeleted);
}

TEST_F(FrameWndTest, ClosingTheMainFrameEndsTheApplicationsLoop)
{
    CProbeFrame* pFrame = MakeFrame("Main");
    ASSERT_NE(pFrame, nullptr);
    m_pApp->m_pMainWnd = pFrame;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsQuitPosted());
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    // The loop takes the quit and is ready for the next test.
    EXPECT_EQ(m_pApp->Run(), 0);
    EXPECT_FALSE(IsQuitPosted());
}

TEST_F(FrameWndTest, CommandsGoToTheFrameThenToTheApplication)
{
    CProbeFrame* pFrame = Keep(MakeFrame("Commands"));
    ASSERT_NE(pFrame, nullptr);
    pFrame->SendMessage(WM_COMMAND, ID_FRAME_PROBE, 0);
    pFrame->SendMessage(WM_COMMAND, CFrameTestApp::ID_APP_PROBE, 0);
    pFrame->SendMessage(WM_COMMAND, ID_UNHANDLED, 0);
    EXPECT_EQ(pFrame->m_arrCommands, std::vector<UINT>{ID_FRAME_PROBE});
    EXPECT_EQ(m_pApp->m_arrCommands, std::vector<UINT>{CFrameTestApp::ID_APP_PROBE});

    // A menu item without a handler on the route is disabled when its popup opens.
    CMenu* pFile = pFrame->GetMenu()->GetSubMenu(0);
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pFile->GetSafeHmenu()), 0);
    EXPECT_EQ(pFile->GetMenuState(ID_FRAME_PROBE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(pFile->GetMenuState(ID_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

TEST_F(FrameWndTest, AFrameHandsOverItsPlaceAndTheMainWindow)
{
    CProbeFrame* pRepresentation = Keep(MakeFrame("Representation"));
    CProbeFrame* pAcquisition = Keep(MakeFrame("Acquisition"));
    ASSERT_NE(pRepresentation, nullptr);
    ASSERT_NE(pAcquisition, nullptr);
    m_pApp->m_pMainWnd = pRepresentation;
    pRepresentation->MoveWindow(30, 40, 500, 350);
    pRepresentation->ActivateFrame(SW_SHOWNORMAL);

    ASSERT_TRUE(pRepresentation->HandOverTo(pAcquisition));
    EXPECT_FALSE(pRepresentation->IsWindowVisible());
    EXPECT_TRUE(pAcquisition->IsWindowVisible());
    EXPECT_EQ(m_pApp->m_pMainWnd, pAcquisition);
    EXPECT_EQ(AfxGetMainWnd(), pAcquisition);
    WINDOWPLACEMENT placement = {};
    ASSERT_TRUE(pAcquisition->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(30, 40, 530, 390));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));

    // A maximised frame hands over maximised, and its normal place goes along.
    pAcquisition->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(pAcquisition->HandOverTo(pRepresentation));
    EXPECT_TRUE(pRepresentation->IsZoomed());
    EXPECT_FALSE(pAcquisition->IsWindowVisible());
    EXPECT_EQ(m_pApp->m_pMainWnd, pRepresentation);
    ASSERT_TRUE(pRepresentation->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(30, 40, 530, 390));

    EXPECT_FALSE(pRepresentation->HandOverTo(pRepresentation));
    EXPECT_FALSE(pRepresentation->HandOverTo(nullptr));
    EXPECT_TRUE(pRepresentation->IsWindowVisible());
    EXPECT_EQ(m_pApp->m_pMainWnd, pRepresentation);
}

TEST_F(FrameWndTest, AFrameWithoutAddToTitleKeepsItsText)
{
    auto* pFrame = Keep(new CProbeFrame);
    ASSERT_TRUE(pFrame->Create(nullptr, "Fixed text", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    pFrame->SetTitle("Other");
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(WindowText(*pFrame), CString("Fixed text"));
    EXPECT_EQ(pFrame->GetMenu(), nullptr);
    EXPECT_EQ(CFrameWnd::GetParentFrameOf(pFrame), nullptr);
}
