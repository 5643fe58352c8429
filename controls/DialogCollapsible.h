#pragma once

#include "controls/CollapsibleInterface.h"
#include "platform/ui/Dialog.h"

// The dialog base that every program dialog derives from through CZoltDialog: any of its group
// boxes can become a collapsible panel (AddPanel in OnInitDialog).
class CDialogCollapsible : public CDialog, public CCollapsibleInterface
{
public:
    CDialogCollapsible() : CCollapsibleInterface(this) {}
    CDialogCollapsible(UINT nIDTemplate, CWnd* pParentWnd)
        : CDialog(nIDTemplate, pParentWnd), CCollapsibleInterface(this)
    {
    }

protected:
    void OnPaint();
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnPanelCollapsedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnResizeForPanels(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
