#include "controls/DialogCollapsible.h"

#include "platform/ui/PaintDC.h"

BEGIN_MESSAGE_MAP(CDialogCollapsible, CDialog)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_PANEL_COLLAPSED, &CDialogCollapsible::OnPanelCollapsedMessage)
ON_MESSAGE(WM_RESIZE_FOR_PANELS, &CDialogCollapsible::OnResizeForPanels)
END_MESSAGE_MAP()

void CDialogCollapsible::OnPaint()
{
    CPaintDC dc(this);
    CCollapsibleInterface::OnPaint(&dc);
}

void CDialogCollapsible::OnLButtonUp(UINT, CPoint point)
{
    CCollapsibleInterface::OnLButtonUp(point);
    Default();
}

void CDialogCollapsible::OnMouseMove(UINT, CPoint point)
{
    CCollapsibleInterface::OnMouseMove(point);
    Default();
}

LRESULT CDialogCollapsible::OnPanelCollapsedMessage(WPARAM wParam, LPARAM)
{
    CCollapsibleInterface::OnPanelCollapsed(reinterpret_cast<CCollapsiblePanel*>(wParam));
    return 0;
}

LRESULT CDialogCollapsible::OnResizeForPanels(WPARAM wParam, LPARAM)
{
    ResizeOwner(static_cast<int>(static_cast<INT_PTR>(wParam)));
    return 0;
}
