#include "controls/DialogCollapsible.h"

BEGIN_MESSAGE_MAP(CDialogCollapsible, CCollapsibleWindow<CDialog>)
ON_MESSAGE(WM_RESIZE_FOR_PANELS, &CDialogCollapsible::OnResizeForPanels)
END_MESSAGE_MAP()

LRESULT CDialogCollapsible::OnResizeForPanels(WPARAM wParam, LPARAM)
{
    ResizeOwner(static_cast<int>(static_cast<INT_PTR>(wParam)));
    return 0;
}
