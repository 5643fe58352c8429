#include "shell/ZoltVSListBox.h"

BOOL CZoltVSListBox::OnBeforeRemoveItem(int iItem)
{
    if (!m_pNotifyWnd)
        return TRUE;
    return m_pNotifyWnd->SendMessage(WM_LIST_ITEM_REMOVING, static_cast<WPARAM>(iItem), 0) != 0 ? TRUE
                                                                                                : FALSE;
}
