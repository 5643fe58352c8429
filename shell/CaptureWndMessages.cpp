#include "shell/CaptureWndMessages.h"

#include "platform/ui/Dialog.h"
#include "shell/DialogMessages.h"

LRESULT CCaptureWndMessages::BroadcastRefresh()
{
    PostToChildren(WM_REFRESH_CHILDREN, 0, 0);
    return 0;
}

void CCaptureWndMessages::PostToChildren(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pOwnerDialog)
        return;
    CWnd* pFirst = m_pOwnerDialog->GetWindow(GW_CHILD);
    for (CWnd* pChild = pFirst; pChild;)
    {
        pChild->PostMessage(message, wParam, lParam);
        pChild = pChild->GetWindow(GW_HWNDNEXT);
        if (pChild == pFirst)
            break;
    }
}
