#include "platform/ui/ControlBar.h"

#include <QDockWidget>
#include <QWidget>

#include <new>
#include <utility>

#include "platform/ui/DockContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/win/LogSink.h"

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // A bar deleted with its window never hears WM_DESTROY.
    DropDockBar();
    delete m_pDockContext;
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    if (m_pDockContext || dwDockStyle == 0)
        return;
    try
    {
        m_pDockContext = new CDockContext(this);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CControlBar::EnableDocking] Out of memory: the bar cannot be dragged");
    }
}

void CControlBar::DropDockBar()
{
    // The bar's widget inside goes with it, as the window layer lets it go after its events.
    if (QDockWidget* pDock = std::exchange(m_pDockBar, nullptr))
    {
        pDock->hide();
        pDock->deleteLater();
    }
}

void CControlBar::OnDestroy()
{
    DropDockBar();
    CWnd::OnDestroy();
}

BOOL CControlBar::IsFloating() const
{
    return m_pDockBar && m_pDockBar->isFloating() ? TRUE : FALSE;
}

INT_PTR CControlBar::OnToolHitTest(CPoint point, CWnd** ppControl) const
{
    if (ppControl)
        *ppControl = nullptr;
    const QWidget* pWidget = GetWidget();
    if (!pWidget)
        return -1;
    // The deepest widget under the point may be a part of a control (a tab of a tab bar): the
    // control is the nearest window of this layer below the bar.
    for (const QWidget* pChild = pWidget->childAt(QPoint(point.x, point.y)); pChild && pChild != pWidget;
         pChild = pChild->parentWidget())
    {
        CWnd* pControl = CWnd::FromWidget(pChild);
        if (!pControl)
            continue;
        if (ppControl)
            *ppControl = pControl;
        return pControl->GetDlgCtrlID();
    }
    return -1;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD)
{
    const QWidget* pWidget = GetWidget();
    return pWidget ? CSize(pWidget->width(), pWidget->height()) : CSize(0, 0);
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    const DWORD dwOldStyle = m_dwStyle;
    m_dwStyle = dwStyle;
    if (dwOldStyle != dwStyle)
        OnBarStyleChange(dwOldStyle, dwStyle);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
    OnBarStyleChange(m_dwStyle, m_dwStyle);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (m_dwStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (m_dwStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
    if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER)
    {
        if (bHorz)
            rect.left += GRIPPER_EXTENT;
        else
            rect.top += GRIPPER_EXTENT;
    }
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
}

DWORD CControlBar::GetDockedLayoutMode() const
{
    if ((m_dwStyle & CBRS_FLOATING) && (m_dwStyle & CBRS_SIZE_DYNAMIC))
        return LM_HORZ | LM_MRUWIDTH;
    return (m_dwStyle & CBRS_ORIENT_HORZ) ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK;
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsWindowVisible())
        return 0;
    CFrameWnd* pTarget = m_pDockSite ? m_pDockSite : CFrameWnd::GetParentFrameOf(this);
    if (pTarget)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}
