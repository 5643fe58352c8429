#include "shell/TabControlPageInterface.h"

#include "platform/ui/Wnd.h"

void CTabControlPageInterface::RelayLButtonDown(UINT nFlags, CPoint point)
{
    Relay(WM_LBUTTONDOWN, nFlags, point);
}

void CTabControlPageInterface::RelayLButtonDblClk(UINT nFlags, CPoint point)
{
    Relay(WM_LBUTTONDBLCLK, nFlags, point);
}

void CTabControlPageInterface::Relay(UINT message, UINT nFlags, CPoint point)
{
    CWnd* pParent = m_bIsTabPage && m_pOwnerWnd ? m_pOwnerWnd->GetParent() : nullptr;
    CWnd* pTarget = pParent ? pParent->GetParent() : nullptr;
    if (!pTarget)
        return;
    POINT pt = point;
    m_pOwnerWnd->ClientToScreen(&pt);
    pTarget->ScreenToClient(&pt);
    pTarget->SendMessage(message, nFlags, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}
