#include "controls/DialogLayout.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/String.h"

CRect DialogUnitRect(int x, int y, int cx, int cy)
{
    CRect rect(x, y, x + cx, y + cy);
    CDialog::MapDialogRect(&rect);
    return rect;
}

BOOL CreateDialogButton(const DialogButtonRow_t& row, CWnd* pParent,
                        std::vector<std::unique_ptr<CWnd>>& arrControls)
{
    auto pButton = std::make_unique<CButton>();
    if (!pButton->Create(row.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | row.dwStyle,
                         DialogUnitRect(row.x, row.y, row.cx, row.cy), pParent, row.nID))
        return FALSE;
    arrControls.push_back(std::move(pButton));
    return TRUE;
}

BOOL CreateDialogItems(const std::vector<CDialog::UnitItem_t>& arrItems, CWnd* pParent,
                       std::vector<std::unique_ptr<CWnd>>& arrControls)
{
    for (const CDialog::UnitItem_t& item : arrItems)
    {
        std::unique_ptr<CWnd> pItem =
            CDialog::CreateLayoutItem(item.lpszClass, item.lpszText, item.dwStyle,
                                      DialogUnitRect(item.x, item.y, item.cx, item.cy), pParent, item.nID);
        if (!pItem)
            return FALSE;
        arrControls.push_back(std::move(pItem));
    }
    return TRUE;
}
