#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>

#include <string>
#include <vector>

#include "platform/ui/DC.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDR_MAIN = 0x7D01;
constexpr UINT IDR_IMAGE = 0x7D02;
constexpr UINT ID_CHILD_PROBE = 0x7D03;
constexpr UINT ID_MAIN_PROBE = 0x7D04;

class CProbeMDIFrame : public CMDIFrameWnd
{
public:
    std::vector<UINT> m_arrCommands;
    int m_iBackgroundDrawn = 0;
    CRect m_rcLastClient;

    void OnDrawMDIClientBackground(QPainter* pPainter, const CRect& rcClient) override
    {
        ++m_iBackgroundDrawn;
        m_rcLastClient = rcClient;
        // A banner along the bottom of the client, as the representation frame draws its citation.
        pPainter->fillRect(QRect(rcClient.left, rcClient.bottom - 20, rcClient.Width(), 20),
                           QColor(255, 0, 0));
    }

protected:
    void OnMainProbe() { m_arrCommands.push_back(ID_MAIN_PROBE); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeMDIFrame, CMDIFrameWnd)
ON_COMMAND(ID_MAIN_PROBE, &CProbeMDIFrame::OnMainProbe)
END_MESSAGE_MAP()

struct Activation
{
    std::string child;
    bool bActivate;
    std::string activated;
    std::string deactivated;
};

class CProbeChild : public CMDIChildWnd
{
public:
    CProbeChild(const char* name, std::vector<Activation>* pLog) : m_strName(name), m_pLog(pLog) {}

    std::string m_strName;
    std::vector<Activation>* m_pLog;
    std::vector<UINT> m_arrCommands;
    bool m_bRefuseClose = false;

protected:
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
    {
        const auto name = [](CWnd* pWnd)
        { return pWnd ? static_cast<CProbeChild*>(pWnd)->m_strName : std::string("-"); };
        m_pLog->push_back({m_strName, bActivate != FALSE, name(pActivateWnd), name(pDeactivateWnd)});
        CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    }
    void OnClose()
    {
        if (!m_bRefuseClose)
            CMDIChildWnd::OnClose();
    }
    void OnChildProbe() { m_arrCommands.push_back(ID_CHILD_PROBE); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeChild, CMDIChildWnd)
ON_WM_MDIACTIVATE()
ON_WM_CLOSE()
ON_COMMAND(ID_CHILD_PROBE, &CProbeChild::OnChildProbe)
END_MESSAGE_MAP()

// Keeps what its frame's activations told it.
class CActivationView : public CView
{
public:
    void OnDraw(CDC*) override {}
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        m_arrCalls.push_back({bActivate != FALSE, pActivateView, pDeactiveView});
    }
    // Owned by the test.
    void PostNcDestroy() override {}
    struct Call
    {
        bool bActivate;
        CView* pActivated;
        CView* pDeactivated;
    };
    std::vector<Call> m_arrCalls;
};

// In front of the MDI client: paints its background green while it is told to.
class CErasingClient : public CWnd
{
public:
    bool m_bErase = true;

protected:
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        if (!m_bErase)
            return CWnd::OnEraseBkgnd(pDC);
        CRect rcClient;
        GetClientRect(&rcClient);
        pDC->FillSolidRect(&rcClient, RGB(0, 160, 0));
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CErasingClient, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class MDIFrameWndTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(IDR_MAIN, {{"&File", 0, MF_POPUP, {{"&Main", ID_MAIN_PROBE}}}}));
        ASSERT_TRUE(RegisterMenuResource(IDR_IMAGE, {{"&File", 0, MF_POPUP, {{"&Child", ID_CHILD_PROBE}}},
                                                     {"&Image", 0, MF_POPUP, {{"&Flatten", 1}}}}));
        m_pFrame = Keep(new CProbeMDIFrame);
        m_pFrame->SetTitle("Zolt");
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAIN));
        m_pFrame->MoveWindow(0, 0, 800, 600);
        m_pFrame->ActivateFrame();
        m_pApp->m_pMainWnd = m_pFrame;
        PumpPendingMessages();
    }

    CProbeChild* AddChild(const char* name, UINT nIDResource = IDR_IMAGE, int nCmdShow = -1)
    {
        auto* pChild = new CProbeChild(name, &m_arrActivations);
        pChild->SetTitle(name);
        if (!pChild->LoadFrame(nIDResource, WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, m_pFrame))
        {
            delete pChild;
            return nullptr;
        }
        pChild->ActivateFrame(nCmdShow);
        return pChild;
    }

    CString FrameText() const
    {
        m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0);
        CString text;
        m_pFrame->GetWindowText(text);
        return text;
    }

    QString FirstMenuTitle(int iIndex) const
    {
        const QList<QAction*> actions = m_pFrame->GetLayoutHost()->menuBar()->actions();
        return iIndex < actions.size() ? actions[iIndex]->text() : QString();
    }

    QMdiArea* Area() const
    {
        return qobject_cast<QMdiArea*>(CWnd::FromHandle(m_pFrame->m_hWndMDIClient)->GetWidget());
    }

    CProbeMDIFrame* m_pFrame = nullptr;
    std::vector<Activation> m_arrActivations;
};
} // namespace

TEST_F(MDIFrameWndTest, ChildrenAreActivatedAndTold)
{
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(Area()->parentWidget(), m_pFrame->GetLayoutHost());
    EXPECT_EQ(m_pFrame->GetLayoutHost()->centralWidget(), Area());

    CProbeChild* pFirst = AddChild("first");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pFirst);
    EXPECT_EQ(pFirst->GetMDIFrame(), m_pFrame);
    EXPECT_EQ(CFrameWnd::GetParentFrameOf(pFirst), m_pFrame);
    CProbeChild* pSecond = AddChild("second");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pSecond);
    EXPECT_EQ(m_pFrame->GetActiveFrame(), pSecond);
    EXPECT_EQ(m_pFrame->GetMDIChildren(), (std::vector<CMDIChildWnd*>{pFirst, pSecond}));

    m_arrActivations.clear();
    m_pFrame->MDIActivate(pFirst);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pFirst);
    ASSERT_EQ(m_arrActivations.size(), 2u);
    EXPECT_EQ(m_arrActivations[0].child, "second");
    EXPECT_FALSE(m_arrActivations[0].bActivate);
    EXPECT_EQ(m_arrActivations[0].activated, "first");
    EXPECT_EQ(m_arrActivations[1].child, "first");
    EXPECT_TRUE(m_arrActivations[1].bActivate);
    EXPECT_EQ(m_arrActivations[1].deactivated, "second");

    // Activating the active child again tells nobody.
    m_arrActivations.clear();
    ::SendMessage(m_pFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pFirst->m_hWnd), 0);
    EXPECT_TRUE(m_arrActivations.empty());

    m_pFrame->MDINext();
    EXPECT_EQ(m_pFrame->MDIGetActive(), pSecond);
}

TEST_F(MDIFrameWndTest, TheActiveChildGivesTheFrameItsMenuAndTitle)
{
    EXPECT_EQ(FirstMenuTitle(0), QString("&File"));
    EXPECT_EQ(FirstMenuTitle(1), QString());
    EXPECT_EQ(FrameText(), CString("Zolt"));

    CProbeChild* pImage = AddChild("scan.stp");
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(FirstMenuTitle(1), QString("&Image"));
    EXPECT_EQ(FrameText(), CString("Zolt - scan.stp"));
    CString childText;
    pImage->GetWindowText(childText);
    EXPECT_EQ(childText, CString("scan.stp"));

    // A child without a menu of its own leaves the frame's default menu.
    CProbeChild* pPlain = AddChild("plain", 0);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(FirstMenuTitle(1), QString());
    EXPECT_EQ(FrameText(), CString("Zolt - plain"));

    pPlain->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pImage);
    EXPECT_EQ(FirstMenuTitle(1), QString("&Image"));
    EXPECT_EQ(FrameText(), CString("Zolt - scan.stp"));

    pImage->MDIDestroy();
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(FirstMenuTitle(1), QString());
    EXPECT_EQ(FrameText(), CString("Zolt"));
}

TEST_F(MDIFrameWndTest, ClosingTheActiveChildActivatesTheOneBeforeIt)
{
    CProbeChild* pFirst = AddChild("first");
    CProbeChild* pSecond = AddChild("second");
    CProbeChild* pThird = AddChild("third");
    ASSERT_TRUE(pFirst && pSecond && pThird);
    m_pFrame->MDIActivate(pFirst);
    m_pFrame->MDIActivate(pThird);

    pThird->m_bRefuseClose = true;
    pThird->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pThird);

    const HWND hWndThird = pThird->m_hWnd;
    pThird->m_bRefuseClose = false;
    m_arrActivations.clear();
    // The close button of its sub-window, as a person uses it.
    pThird->GetWidget()->close();
    EXPECT_FALSE(IsWindow(hWndThird));
    EXPECT_EQ(m_pFrame->MDIGetActive(), pFirst);
    ASSERT_FALSE(m_arrActivations.empty());
    EXPECT_EQ(m_arrActivations.back().child, "first");
    EXPECT_TRUE(m_arrActivations.back().bActivate);

    // A hidden child gives up the activation too; the hidden frame keeps its children's.
    pFirst->ShowWindow(SW_HIDE);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pSecond);
    m_pFrame->ShowWindow(SW_HIDE);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pSecond);
    m_pFrame->ShowWindow(SW_SHOW);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pSecond);
}

TEST_F(MDIFrameWndTest, CommandsGoThroughTheActiveChildFirst)
{
    m_pFrame->SendMessage(WM_COMMAND, ID_CHILD_PROBE, 0);
    CProbeChild* pChild = AddChild("child");
    ASSERT_NE(pChild, nullptr);
    m_pFrame->SendMessage(WM_COMMAND, ID_CHILD_PROBE, 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_MAIN_PROBE, 0);
    m_pFrame->SendMessage(WM_COMMAND, CFrameTestApp::ID_APP_PROBE, 0);
    EXPECT_EQ(pChild->m_arrCommands, std::vector<UINT>{ID_CHILD_PROBE});
    EXPECT_EQ(m_pFrame->m_arrCommands, std::vector<UINT>{ID_MAIN_PROBE});
    EXPECT_EQ(m_pApp->m_arrCommands, std::vector<UINT>{CFrameTestApp::ID_APP_PROBE});
}

TEST_F(MDIFrameWndTest, ChildrenAreMaximisedCascadedAndTiled)
{
    CProbeChild* pFirst = AddChild("first");
    ASSERT_NE(pFirst, nullptr);
    pFirst->MDIMaximize();
    BOOL bMaximized = FALSE;
    EXPECT_EQ(m_pFrame->MDIGetActive(&bMaximized), pFirst);
    EXPECT_TRUE(bMaximized);
    // A new child takes the maximised state of the active one.
    CProbeChild* pSecond = AddChild("second");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->IsZoomed());
    pSecond->MDIRestore();
    pFirst->MDIRestore();
    EXPECT_FALSE(pSecond->IsZoomed());
    EXPECT_FALSE(pFirst->IsZoomed());

    m_pFrame->MDITile();
    CRect rcFirst;
    CRect rcSecond;
    pFirst->GetWindowRect(&rcFirst);
    pSecond->GetWindowRect(&rcSecond);
    const QRect first(rcFirst.left, rcFirst.top, rcFirst.Width(), rcFirst.Height());
    const QRect second(rcSecond.left, rcSecond.top, rcSecond.Width(), rcSecond.Height());
    EXPECT_FALSE(first.intersects(second));
    EXPECT_GT(rcFirst.Width() * rcFirst.Height() + rcSecond.Width() * rcSecond.Height(),
              Area()->viewport()->width() * Area()->viewport()->height() * 9 / 10);

    m_pFrame->MDICascade();
    pFirst->GetWindowRect(&rcFirst);
    pSecond->GetWindowRect(&rcSecond);
    EXPECT_NE(rcFirst.left, rcSecond.left);
    EXPECT_NE(rcFirst.top, rcSecond.top);
    EXPECT_EQ(rcFirst.Width(), rcSecond.Width());
}

TEST_F(MDIFrameWndTest, AChildShownWithoutActivationLeavesTheActiveOne)
{
    CProbeChild* pFirst = AddChild("first");
    ASSERT_NE(pFirst, nullptr);
    CProbeChild* pQuiet = AddChild("quiet", IDR_IMAGE, SW_SHOWNA);
    ASSERT_NE(pQuiet, nullptr);
    EXPECT_TRUE(pQuiet->IsWindowVisible());
    EXPECT_EQ(m_pFrame->MDIGetActive(), pFirst);
}

TEST_F(MDIFrameWndTest, TheProgramDrawsOnTheClientsBackground)
{
    AddChild("small");
    PumpPendingMessages();
    QWidget* pViewport = Area()->viewport();
    const QImage shown = pViewport->grab().toImage();
    ASSERT_GT(m_pFrame->m_iBackgroundDrawn, 0);
    EXPECT_EQ(m_pFrame->m_rcLastClient, CRect(0, 0, pViewport->width(), pViewport->height()));
    EXPECT_EQ(QColor(shown.pixel(pViewport->width() - 3, pViewport->height() - 3)), QColor(255, 0, 0));
    EXPECT_NE(QColor(shown.pixel(pViewport->width() - 3, pViewport->height() - 30)), QColor(255, 0, 0));
}

TEST_F(MDIFrameWndTest, AChildsViewAndStatusBarLiveInsideIt)
{
    CProbeChild* pChild = AddChild("child");
    ASSERT_NE(pChild, nullptr);
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pChild,
                            AFX_IDW_PANE_FIRST));
    EXPECT_EQ(view.GetParent(), pChild);
    EXPECT_EQ(CFrameWnd::GetParentFrameOf(&view), pChild);
    PumpPendingMessages();
    QMainWindow* pHost = pChild->GetLayoutHost();
    ASSERT_NE(pHost, nullptr);
    EXPECT_EQ(pHost->centralWidget(), view.GetWidget());
    EXPECT_EQ(view.GetParent(), pChild);
    view.DestroyWindow();
}

TEST_F(MDIFrameWndTest, TheViewsOfChildrenHearOfTheirActivation)
{
    CProbeChild* pFirst = AddChild("first");
    CProbeChild* pSecond = AddChild("second");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    CActivationView first;
    CActivationView second;
    ASSERT_TRUE(first.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pFirst,
                             AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(second.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pSecond,
                              AFX_IDW_PANE_FIRST));
    m_pFrame->MDIActivate(pFirst);
    ASSERT_EQ(second.m_arrCalls.size(), 1u);
    EXPECT_FALSE(second.m_arrCalls[0].bActivate);
    EXPECT_EQ(second.m_arrCalls[0].pActivated, &first);
    ASSERT_EQ(first.m_arrCalls.size(), 1u);
    EXPECT_TRUE(first.m_arrCalls[0].bActivate);
    EXPECT_EQ(first.m_arrCalls[0].pDeactivated, &second);
    first.DestroyWindow();
    second.DestroyWindow();
}

// The keyboard that reaches a child's frame, as a click on its title bar gives it, goes to its view;
// a frame without a view keeps it.
TEST_F(MDIFrameWndTest, TheKeyboardThatReachesAChildGoesOnToItsView)
{
    CProbeChild* pFirst = AddChild("first");
    CProbeChild* pBare = AddChild("bare");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pBare, nullptr);
    CActivationView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pFirst,
                            AFX_IDW_PANE_FIRST));
    m_pFrame->MDIActivate(pFirst);
    pFirst->SetFocus();
    PumpPendingMessages();
    EXPECT_EQ(CWnd::GetFocus(), &view);
    m_pFrame->MDIActivate(pBare);
    pBare->SetFocus();
    PumpPendingMessages();
    EXPECT_EQ(CWnd::GetFocus(), pBare);
    view.DestroyWindow();
}

TEST_F(MDIFrameWndTest, AWindowInFrontOfTheClientErasesItsBackgroundAndTheChildrenWorkOn)
{
    CErasingClient front;
    ASSERT_TRUE(front.SubclassWindow(m_pFrame->m_hWndMDIClient));
    CProbeChild* pFirst = AddChild("first");
    CProbeChild* pSecond = AddChild("second");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pSecond);
    m_pFrame->MDIActivate(pFirst);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pFirst);
    pFirst->MoveWindow(0, 0, 100, 80);
    pSecond->MoveWindow(0, 0, 100, 80);
    PumpPendingMessages();

    QWidget* pViewport = Area()->viewport();
    const QPoint free(pViewport->width() - 3, pViewport->height() - 30);
    QImage shown = pViewport->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(free)), QColor(0, 160, 0));
    // The program's drawing still comes after the erase.
    EXPECT_EQ(QColor(shown.pixel(pViewport->width() - 3, pViewport->height() - 3)), QColor(255, 0, 0));

    front.m_bErase = false;
    shown = pViewport->grab().toImage();
    EXPECT_NE(QColor(shown.pixel(free)), QColor(0, 160, 0));
}
