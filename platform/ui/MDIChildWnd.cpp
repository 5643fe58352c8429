#include "platform/ui/MDIChildWnd.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "platform/ui/FrameLayoutHost.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LogSink.h"

namespace
{
// The sub-window of a child frame: its own showing and hiding may move the activation.
class CMDIChildWidget : public QMdiSubWindow
{
public:
    CMDIChildWidget() { setAttribute(Qt::WA_DeleteOnClose, false); }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        m_rectPressed = geometry();
        m_nSizingEdge = 0;
        QMdiSubWindow::mousePressEvent(pEvent);
    }
    // Qt sizes the sub-window itself while its frame is dragged: the window hears of the proposed
    // rectangle through WM_SIZING, and the rectangle it leaves is applied as its own move.
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        QMdiSubWindow::mouseMoveEvent(pEvent);
        if (!(pEvent->buttons() & Qt::LeftButton) || m_rectPressed.isNull() || geometry() == m_rectPressed)
            return;
        if (!m_nSizingEdge)
            m_nSizingEdge = SizingEdge(geometry());
        if (m_nSizingEdge)
            SendSizing();
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        m_rectPressed = QRect();
        m_nSizingEdge = 0;
        QMdiSubWindow::mouseReleaseEvent(pEvent);
    }
    void showEvent(QShowEvent* pEvent) override
    {
        QMdiSubWindow::showEvent(pEvent);
        TellClient(false);
    }
    void hideEvent(QHideEvent* pEvent) override
    {
        QMdiSubWindow::hideEvent(pEvent);
        // Hidden with the whole frame it keeps the activation; hidden itself it gives it up.
        if (isHidden())
            TellClient(true);
    }

private:
    // The edge (WMSZ_*) that moved since the press; 0 while the window only moved.
    UINT SizingEdge(const QRect& rect) const
    {
        if (rect.size() == m_rectPressed.size())
            return 0;
        const bool bLeft = rect.left() != m_rectPressed.left();
        const bool bTop = rect.top() != m_rectPressed.top();
        const bool bRight = rect.right() != m_rectPressed.right() && !bLeft;
        const bool bBottom = rect.bottom() != m_rectPressed.bottom() && !bTop;
        static constexpr UINT EDGES[3][3] = {{0, WMSZ_TOP, WMSZ_BOTTOM},
                                             {WMSZ_LEFT, WMSZ_TOPLEFT, WMSZ_BOTTOMLEFT},
                                             {WMSZ_RIGHT, WMSZ_TOPRIGHT, WMSZ_BOTTOMRIGHT}};
        return EDGES[bLeft ? 1 : bRight ? 2 : 0][bTop ? 1 : bBottom ? 2 : 0];
    }
    void SendSizing()
    {
        CWnd* pWnd = CWnd::FromWidget(this);
        if (!pWnd || !parentWidget())
            return;
        const QRect rectProposed(parentWidget()->mapToGlobal(geometry().topLeft()), geometry().size());
        RECT rect = {rectProposed.left(), rectProposed.top(), rectProposed.left() + rectProposed.width(),
                     rectProposed.top() + rectProposed.height()};
        const HWND hWnd = pWnd->m_hWnd;
        pWnd->SendMessage(WM_SIZING, m_nSizingEdge, reinterpret_cast<LPARAM>(&rect));
        if (CWnd::FromHandle(hWnd) != pWnd)
            return;
        // The window's moves are in its parent widget's coordinates.
        const QPoint ptTopLeft = parentWidget()->mapFromGlobal(QPoint(rect.left, rect.top));
        pWnd->MoveWindow(ptTopLeft.x(), ptTopLeft.y(), rect.right - rect.left, rect.bottom - rect.top);
    }
    void TellClient(bool bGone)
    {
        if (auto* pClient = CWnd::FromWidgetAs<CMDIClientWnd>(mdiArea()))
            pClient->UpdateActiveChild(bGone ? this : nullptr);
    }

    // The geometry at the press of the button; null while none is held.
    QRect m_rectPressed;
    UINT m_nSizingEdge = 0;
};
} // namespace

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_MDIACTIVATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CWnd* pClient = pParentWnd ? CWnd::FromHandle(pParentWnd->m_hWndMDIClient) : nullptr;
    if (!pClient)
    {
        LogMessage("[CMDIChildWnd::Create] No MDI frame to hold the child");
        return FALSE;
    }
    if (lpszWindowName && m_strTitle.IsEmpty())
        m_strTitle = lpszWindowName;
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pClient, 0, pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    m_hMenuShared = LoadOwnMenu(nIDResource);
    if (!Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd),
                pContext))
        return FALSE;
    DelayUpdateFrameTitle();
    return TRUE;
}

QWidget* CMDIChildWnd::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pArea = qobject_cast<QMdiArea*>(pParentWidget);
    if (!pArea)
        return nullptr;
    auto* pSubWindow = new CMDIChildWidget;
    auto* pHost = new CFrameLayoutHost(nullptr, Qt::Widget);
    pSubWindow->setWidget(pHost);
    pHost->WatchChildrenOf(pSubWindow);
    pArea->addSubWindow(pSubWindow);
    // A child without a size of its own takes two thirds of the client, as the platform the
    // program was designed on gives it.
    const QSize client = pArea->viewport()->size();
    if (client.width() > 0 && client.height() > 0)
        pSubWindow->resize(client.width() * 2 / 3, client.height() * 2 / 3);
    return pSubWindow;
}

QMainWindow* CMDIChildWnd::GetLayoutHost() const
{
    const auto* pSubWindow = qobject_cast<const QMdiSubWindow*>(GetWidget());
    return pSubWindow ? qobject_cast<QMainWindow*>(pSubWindow->widget()) : nullptr;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    const CWnd* pClient = GetParent();
    return pClient ? dynamic_cast<CMDIFrameWnd*>(pClient->GetParent()) : nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIRestore(this);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
    {
        BOOL bMaximized = FALSE;
        CMDIFrameWnd* pFrame = GetMDIFrame();
        const CMDIChildWnd* pActive = pFrame ? pFrame->MDIGetActive(&bMaximized) : nullptr;
        if ((pActive != this && bMaximized) || (!IsWindowVisible() && (GetStyle() & WS_MAXIMIZE)))
            nCmdShow = SW_SHOWMAXIMIZED;
    }
    if (nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE)
    {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        auto* pClient = pFrame ? CWnd::FromHandleAs<CMDIClientWnd>(pFrame->m_hWndMDIClient) : nullptr;
        if (auto* pSubWindow = qobject_cast<QMdiSubWindow*>(GetWidget()); pClient && pSubWindow)
            pClient->ShowWithoutActivation(pSubWindow, nCmdShow);
    }
    CFrameWnd::ActivateFrame(nCmdShow);
}

void CMDIChildWnd::BringToTop(int)
{
    if (QWidget* pWidget = GetWidget())
        pWidget->raise();
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The keyboard that reaches the frame (its activation from the Window menu or its title bar)
    // goes on to its view, which handles the keys.
    if (CView* pView = GetFrameView(this); pView && pView->IsWindowVisible() && pView->IsWindowEnabled())
        pView->SetFocus();
    else
        CFrameWnd::OnSetFocus(pOldWnd);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    Default();
    if (CView* pView = GetFrameView(this))
        pView->OnActivateView(bActivate, GetFrameView(dynamic_cast<CFrameWnd*>(pActivateWnd)),
                              GetFrameView(dynamic_cast<CFrameWnd*>(pDeactivateWnd)));
}
