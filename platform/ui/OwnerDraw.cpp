#include "platform/ui/OwnerDraw.h"

#include "platform/ui/PaintDC.h"
#include "platform/ui/Wnd.h"

void PaintOwnerDrawnControl(CWnd* pControl, UINT nCtlType, UINT nItemState, const DrawItemRoutine& drawItem)
{
    CPaintDC dc(pControl);
    // The item may draw through DCs of its own: what the erasing drew goes to the image first.
    dc.Flush();
    DRAWITEMSTRUCT item{};
    item.CtlType = nCtlType;
    item.CtlID = static_cast<UINT>(pControl->GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = nItemState;
    item.hwndItem = pControl->m_hWnd;
    item.hDC = dc.GetSafeHdc();
    pControl->GetClientRect(&item.rcItem);
    if (CWnd* pParent = pControl->GetParent())
        pParent->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    else
        drawItem(&item);
}

BOOL AnswerDrawItem(UINT message, LPARAM lParam, LRESULT* pResult, const DrawItemRoutine& drawItem)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    drawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
