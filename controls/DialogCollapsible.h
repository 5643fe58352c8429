#pragma once

#include "controls/CollapsibleWindow.h"
#include "platform/ui/Dialog.h"

// The dialog base that every program dialog derives from through CZoltDialog: any of its group
// boxes can become a collapsible panel (AddPanel in OnInitDialog). The dialog grows and shrinks
// with its panels.
class CDialogCollapsible : public CCollapsibleWindow<CDialog>
{
public:
    CDialogCollapsible() = default;
    CDialogCollapsible(UINT nIDTemplate, CWnd* pParentWnd) : CCollapsibleWindow(nIDTemplate, pParentWnd) {}

protected:
    LRESULT OnResizeForPanels(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
