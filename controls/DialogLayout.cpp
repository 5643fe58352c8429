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

BOOL CreateDialogItems(const DialogItemRow_t* pRows, int iCount, CWnd* pParent,
                       std::vector<std::unique_ptr<CWnd>>& arrControls)
{
    for (int i = 0; i < iCount; ++i)
    {
        const DialogItemRow_t& row = pRows[i];
        const CRect rect = DialogUnitRect(row.x, row.y, row.cx, row.cy);
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | row.dwStyle;
        const CString strClass = row.pszClass;
        std::unique_ptr<CWnd> pControl;
        BOOL bMade = FALSE;
        if (strClass == "Edit")
        {
            auto pEdit = std::make_unique<CEdit>();
            bMade = pEdit->Create(dwStyle, rect, pParent, row.nID);
            pControl = std::move(pEdit);
        }
        else if (strClass == "ScrollBar")
        {
            auto pScroll = std::make_unique<CScrollBar>();
            bMade = pScroll->Create(dwStyle, rect, pParent, row.nID);
            pControl = std::move(pScroll);
        }
        else if (strClass == "Button")
        {
            auto pButton = std::make_unique<CButton>();
            bMade = pButton->Create(row.pszText, dwStyle, rect, pParent, row.nID);
            pControl = std::move(pButton);
        }
        else if (strClass == "Static")
        {
            auto pStatic = std::make_unique<CStatic>();
            bMade = pStatic->Create(row.pszText, dwStyle, rect, pParent, row.nID);
            pControl = std::move(pStatic);
        }
        if (!bMade)
            return FALSE;
        arrControls.push_back(std::move(pControl));
    }
    return TRUE;
}
