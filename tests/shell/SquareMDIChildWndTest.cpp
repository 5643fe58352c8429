#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/CreateContext.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/SquareMDIChildWnd.h"
#include "shell/ZoltDoc.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDR_PROBE_MAIN = 0x7D31;
constexpr UINT IDR_PROBE_CHILD = 0x7D32;

// A document whose save works or fails as the test says, and that can refuse to close.
class CProbeDoc : public CZoltDoc
{
public:
    explicit CProbeDoc(std::vector<CString>* pEvents) : m_pEvents(pEvents) {}
    ~CProbeDoc() override { m_pEvents->push_back("closed"); }
    BOOL DoFileSave() override
    {
        m_pEvents->push_back("save");
        if (m_bSaveWorks)
            SetModifiedFlag(FALSE);
        return m_bSaveWorks ? TRUE : FALSE;
    }
    BOOL VetoClose() override { return m_bVeto ? TRUE : FALSE; }

    bool m_bSaveWorks = true;
    bool m_bVeto = false;

private:
    std::vector<CString>* m_pEvents;
};

class CProbeView : public CView
{
public:
    void OnDraw(CDC*) override {}
};

CRect WindowRect(const CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect;
}

class SquareMDIChildWndTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(IDR_PROBE_MAIN, {{"&File", 0, MF_POPUP, {{"&Open", 1}}}}));
        ASSERT_TRUE(RegisterMenuResource(IDR_PROBE_CHILD, {{"&Image", 0, MF_POPUP, {{"&Close", 2}}}}));
        m_pFrame = Keep(new CMDIFrameWnd);
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_PROBE_MAIN));
        m_pFrame->MoveWindow(0, 0, 1200, 900);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pApp->m_pMainWnd = m_pFrame;
        m_pChild = new CSquareMDIChildWnd;
        ASSERT_TRUE(m_pChild->LoadFrame(IDR_PROBE_CHILD, WS_CHILD | WS_OVERLAPPEDWINDOW, m_pFrame));
        m_hChild = m_pChild->GetSafeHwnd();
        m_pChild->ActivateFrame();
        PumpPendingMessages();
        m_insets = m_pChild->GetNonClientSize();
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        FrameTest::TearDown();
    }

    // A modified document shown in the frame.
    CProbeDoc* AttachDocument()
    {
        auto* pDoc = new CProbeDoc(&m_arrEvents);
        pDoc->SetTitle("scan 1.stp");
        auto* pView = new CProbeView;
        CCreateContext context;
        context.m_pCurrentDoc = pDoc;
        EXPECT_TRUE(pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), m_pChild,
                                    AFX_IDW_PANE_FIRST, &context));
        pDoc->SetModifiedFlag(TRUE);
        return pDoc;
    }
    // The window rectangle of a client of that size at (100, 100).
    CRect WindowOfClient(int cx, int cy) const
    {
        return CRect(100, 100, 100 + cx + m_insets.cx, 100 + cy + m_insets.cy);
    }
    CRect Sizing(UINT nSide, CRect rect) const
    {
        m_pChild->SendMessage(WM_SIZING, nSide, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect)));
        return rect;
    }
    bool ChildExists() const { return CWnd::FromHandle(m_hChild) == m_pChild; }
    void Answer(int iButton)
    {
        SetMessageBoxTestHook(
            [this, iButton](const MessageBoxParams_t& params)
            {
                m_arrEvents.push_back("asked: " + params.strText);
                return iButton;
            });
    }

    CMDIFrameWnd* m_pFrame = nullptr;
    CSquareMDIChildWnd* m_pChild = nullptr;
    HWND m_hChild = nullptr;
    CSize m_insets;
    std::vector<CString> m_arrEvents;
};

TEST_F(SquareMDIChildWndTest, DraggingAnEdgeKeepsTheRatioAndTheOppositeEdge)
{
    // Ratio 1 without bars: the bottom edge dragged to 400 gives 400 x 400.
    CRect rect = Sizing(WMSZ_BOTTOM, WindowOfClient(300, 400));
    EXPECT_EQ(rect.Width() - m_insets.cx, 400);
    EXPECT_EQ(rect.Height() - m_insets.cy, 400);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 100);

    // Every edge keeps the one opposite it.
    const struct
    {
        UINT nSide;
        bool bKeepsRight;
        bool bKeepsBottom;
    } edges[] = {{WMSZ_LEFT, true, false},       {WMSZ_RIGHT, false, false},      {WMSZ_TOP, false, true},
                 {WMSZ_TOPLEFT, true, true},     {WMSZ_TOPRIGHT, false, true},    {WMSZ_BOTTOM, false, false},
                 {WMSZ_BOTTOMLEFT, true, false}, {WMSZ_BOTTOMRIGHT, false, false}};
    m_pChild->SetRatio(0.5);
    for (const auto& edge : edges)
    {
        const CRect proposed = WindowOfClient(500, 150);
        rect = Sizing(edge.nSide, proposed);
        const bool bWidthLed = edge.nSide == WMSZ_LEFT || edge.nSide == WMSZ_RIGHT;
        EXPECT_EQ(rect.Width() - m_insets.cx, bWidthLed ? 500 : 300) << edge.nSide;
        EXPECT_EQ(rect.Height() - m_insets.cy, bWidthLed ? 250 : 150) << edge.nSide;
        EXPECT_EQ(edge.bKeepsRight ? rect.right : rect.left,
                  edge.bKeepsRight ? proposed.right : proposed.left)
            << edge.nSide;
        EXPECT_EQ(edge.bKeepsBottom ? rect.bottom : rect.top,
                  edge.bKeepsBottom ? proposed.bottom : proposed.top)
            << edge.nSide;
    }
}

TEST_F(SquareMDIChildWndTest, BarsAtTheTopStayOutOfTheRatioAndTheMinimumHolds)
{
    CToolBar* pBar = new CToolBar;
    ASSERT_TRUE(pBar->CreateEx(m_pChild));
    const UINT arrIDs[] = {32801, 32802, 32803};
    ASSERT_TRUE(pBar->SetButtons(arrIDs, 3));
    m_pChild->EnableDocking(CBRS_ALIGN_ANY);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pChild->DockControlBar(pBar);
    PumpPendingMessages();
    m_pChild->UpdateBarsHeight();
    const int iBars = m_pChild->GetBarsHeight();
    ASSERT_GT(iBars, 0);

    // Ratio 0.5: the right edge dragged to a client width of 400 gives the bars plus 200.
    m_pChild->SetRatio(0.5);
    CRect rect = Sizing(WMSZ_RIGHT, WindowOfClient(400, 100));
    EXPECT_EQ(rect.Width() - m_insets.cx, 400);
    EXPECT_EQ(rect.Height() - m_insets.cy, iBars + 200);

    // Below the minimum the height stops there, the width following the ratio.
    m_pChild->SetMinimumHeight(iBars + 100);
    rect = Sizing(WMSZ_BOTTOM, WindowOfClient(400, iBars + 20));
    EXPECT_EQ(rect.Height() - m_insets.cy, iBars + 100);
    EXPECT_EQ(rect.Width() - m_insets.cx, 200);

    // Without keeping the ratio the proposal stands.
    m_pChild->SetKeepRatio(false);
    const CRect proposed = WindowOfClient(333, 77);
    EXPECT_EQ(Sizing(WMSZ_BOTTOMRIGHT, proposed), proposed);
}

TEST_F(SquareMDIChildWndTest, HidingTheToolbarGivesItsHeightBackToTheRatio)
{
    CToolBar* pBar = new CToolBar;
    ASSERT_TRUE(pBar->CreateEx(m_pChild));
    const UINT arrIDs[] = {32801, 32802};
    ASSERT_TRUE(pBar->SetButtons(arrIDs, 2));
    m_pChild->EnableDocking(CBRS_ALIGN_ANY);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pChild->DockControlBar(pBar);
    PumpPendingMessages();
    m_pChild->UpdateBarsHeight();
    const int iBars = m_pChild->GetBarsHeight();
    ASSERT_GT(iBars, 0);
    m_pChild->MoveWindow(10, 10, 200 + m_insets.cx, iBars + 200 + m_insets.cy);
    ASSERT_EQ(WindowRect(m_pChild).Height() - m_insets.cy, iBars + 200);

    m_pChild->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    PumpPendingMessages();
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_EQ(m_pChild->GetBarsHeight(), 0);
    const CRect rect = WindowRect(m_pChild);
    EXPECT_EQ(rect.Width() - m_insets.cx, 200);
    EXPECT_EQ(rect.Height() - m_insets.cy, 200);
}

TEST_F(SquareMDIChildWndTest, ARatioNotAboveZeroIsRefused)
{
    m_pChild->SetRatio(0.75);
    for (const double lfRatio : {0.0, -1.0, 0.000001})
    {
        m_pChild->SetRatio(lfRatio);
        EXPECT_EQ(m_pChild->GetRatio(), 0.75) << lfRatio;
    }
}

TEST_F(SquareMDIChildWndTest, MovesByCodeKeepTheRatioExceptAtTheFullWidth)
{
    m_pChild->MoveWindow(10, 10, 500 + m_insets.cx, 300 + m_insets.cy);
    CRect rect = WindowRect(m_pChild);
    EXPECT_EQ(rect.Width() - m_insets.cx, 300);
    EXPECT_EQ(rect.Height() - m_insets.cy, 300);
    m_pChild->SetRatio(2.0);
    m_pChild->MoveWindow(10, 10, 200 + m_insets.cx, 500 + m_insets.cy);
    rect = WindowRect(m_pChild);
    EXPECT_EQ(rect.Width() - m_insets.cx, 200);
    EXPECT_EQ(rect.Height() - m_insets.cy, 400);

    // The MDI client's whole width is left alone, unless the frame asks for it.
    CRect rectClient;
    CWnd::FromHandle(m_pFrame->m_hWndMDIClient)->GetClientRect(&rectClient);
    m_pChild->MoveWindow(0, 0, rectClient.Width(), 100 + m_insets.cy);
    EXPECT_EQ(WindowRect(m_pChild).Width(), rectClient.Width());
    m_pChild->EnableRatioAtFullWidth();
    m_pChild->MoveWindow(0, 0, rectClient.Width(), 100 + m_insets.cy);
    rect = WindowRect(m_pChild);
    EXPECT_EQ(rect.Width() - m_insets.cx, 50);
    EXPECT_EQ(rect.Height() - m_insets.cy, 100);
}

TEST_F(SquareMDIChildWndTest, CloseAsksAboutAModifiedDocumentAndClosesOnlyWhenItIsSafe)
{
    CProbeDoc* pDoc = AttachDocument();
    Answer(IDCANCEL);
    m_pChild->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    ASSERT_TRUE(ChildExists());
    ASSERT_EQ(m_arrEvents.size(), 1u);
    EXPECT_EQ(m_arrEvents[0], "asked: Save changes to scan 1?");
    // A title that holds the folder of the file read asks by the file's name.
    pDoc->SetTitle("/data/run/scan 1.stp (1.0nm x 1.0nm)");
    m_pChild->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    ASSERT_TRUE(ChildExists());
    ASSERT_EQ(m_arrEvents.size(), 2u);
    EXPECT_EQ(m_arrEvents[1], "asked: Save changes to scan 1?");

    // Yes with a save that fails keeps the window and the changes.
    pDoc->m_bSaveWorks = false;
    Answer(IDYES);
    m_pChild->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE, 0);
    PumpPendingMessages();
    ASSERT_TRUE(ChildExists());
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(m_arrEvents.back(), "save");

    // Yes with a save that works closes it.
    pDoc->m_bSaveWorks = true;
    m_arrEvents.clear();
    m_pChild->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_FALSE(ChildExists());
    ASSERT_EQ(m_arrEvents.size(), 3u);
    EXPECT_EQ(m_arrEvents[1], "save");
    EXPECT_EQ(m_arrEvents[2], "closed");
}

TEST_F(SquareMDIChildWndTest, NoClosesUnsavedAndAnUnmodifiedDocumentMayVetoTheClose)
{
    CProbeDoc* pDoc = AttachDocument();
    pDoc->SetModifiedFlag(FALSE);
    pDoc->m_bVeto = true;
    Answer(IDYES);
    m_pChild->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    ASSERT_TRUE(ChildExists());
    EXPECT_TRUE(m_arrEvents.empty());

    pDoc->m_bVeto = false;
    pDoc->SetModifiedFlag(TRUE);
    Answer(IDNO);
    m_pChild->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_FALSE(ChildExists());
    ASSERT_EQ(m_arrEvents.size(), 2u);
    EXPECT_EQ(m_arrEvents[1], "closed");
}
} // namespace
