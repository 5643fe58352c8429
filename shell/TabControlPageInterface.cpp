#include "shell/TabControlPageInterface.h"

#include "foundation/Logger.h"
#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"

void CTabControlPageInterface::SetPageBackground(COLORREF color)
{
    m_crBackground = color;
    m_brushBackground.DeleteObject();
    if (!m_brushBackground.CreateSolidBrush(color))
        LogMessage("[CTabControlPageInterface::SetPageBackground] The page's brush could not be made");
    if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd())
        m_pOwnerWnd->Invalidate(TRUE);
}

HBRUSH CTabControlPageInterface::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor, HBRUSH hbrDefault)
{
    if (!m_bIsTabPage || m_crBackground == static_cast<COLORREF>(-1) || !m_brushBackground.GetSafeHandle() ||
        (pWnd != m_pOwnerWnd && nCtlColor != CTLCOLOR_STATIC))
        return hbrDefault;
    if (pDC)
        pDC->SetBkMode(TRANSPARENT);
    return m_brushBackground.GetSafeHandle();
}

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
