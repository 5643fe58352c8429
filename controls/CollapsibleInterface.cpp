#include "controls/CollapsibleInterface.h"

#include <algorithm>
#include <new>

#include "foundation/ColorArithmetic.h"
#include "foundation/Logger.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/SystemColors.h"

namespace
{
constexpr double HEADER_LIGHTENING = 0.55;

bool IsInside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}
} // namespace

BOOL CCollapsibleInterface::AddPanel(int nGroupID, bool bExpanded, bool bCaptionStyle)
{
    CWnd* pGroup = m_pOwnerWnd ? m_pOwnerWnd->GetDlgItem(nGroupID) : nullptr;
    if (!pGroup)
    {
        LogMessage("[CCollapsibleInterface::AddPanel] No group box %d", nGroupID);
        return FALSE;
    }
    const RECT rectGroup = GetRectInParent(pGroup);
    CCollapsiblePanel* pPanel = nullptr;
    try
    {
        auto panel = std::make_unique<CCollapsiblePanel>(m_pOwnerWnd, nGroupID, bExpanded, bCaptionStyle);
        pPanel = panel.get();
        auto it = m_arrPanels.begin();
        while (it != m_arrPanels.end() && (*it)->GetGroupRect().top <= rectGroup.top)
            ++it;
        m_arrPanels.insert(it, std::move(panel));
        BuildPanelTree();
        CWnd* pParent = pGroup->GetParent();
        CWnd* pFirst = pParent ? pParent->GetWindow(GW_CHILD) : nullptr;
        for (CWnd* pChild = pFirst; pChild;)
        {
            const RECT rect = GetRectInParent(pChild);
            if (IsInside(rectGroup, {rect.left, rect.top}) && IsInside(rectGroup, {rect.right, rect.bottom}))
                pPanel->m_arrControlStates.push_back({pChild->m_hWnd, 1});
            pChild = pChild->GetWindow(GW_HWNDNEXT);
            if (pChild == pFirst)
                break;
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCollapsibleInterface::AddPanel] Out of memory");
        return FALSE;
    }
    return TRUE;
}

void CCollapsibleInterface::BuildPanelTree()
{
    for (auto& pPanel : m_arrPanels)
    {
        pPanel->m_arrHidden.clear();
        pPanel->m_arrMoved.clear();
        pPanel->m_arrEnclosing.clear();
        pPanel->m_arrSubPanels.clear();
        pPanel->m_nParentIndex = -1;
    }
    int nParent = -1;
    for (int j = 1; j < GetPanelCount(); ++j)
    {
        const RECT& rect = GetPanel(j)->GetGroupRect();
        if (rect.bottom <= GetPanel(j - 1)->GetGroupRect().bottom)
            nParent = j - 1;
        else
            while (nParent >= 0 && rect.top > GetPanel(nParent)->GetGroupRect().bottom)
                nParent = GetPanel(nParent)->m_nParentIndex;
        GetPanel(j)->m_nParentIndex = nParent;
        if (nParent >= 0)
            GetPanel(nParent)->m_arrSubPanels.push_back(GetPanel(j));
    }
}

CCollapsiblePanel* CCollapsibleInterface::FindPanel(int nGroupID) const
{
    for (const auto& pPanel : m_arrPanels)
        if (pPanel->GetGroupID() == nGroupID)
            return pPanel.get();
    return nullptr;
}

void CCollapsibleInterface::ExpandPanel(int nGroupID, bool bExpand)
{
    if (CCollapsiblePanel* pPanel = FindPanel(nGroupID))
        pPanel->SetExpanded(bExpand);
}

void CCollapsibleInterface::SetPanelState(int nGroupID, bool bShow, bool bCollapsed)
{
    if (CCollapsiblePanel* pPanel = FindPanel(nGroupID))
    {
        pPanel->SetExpanded(!bCollapsed);
        pPanel->ShowPanel(bShow);
    }
}

BOOL CCollapsibleInterface::IsPanelExpanded(int nGroupID) const
{
    const CCollapsiblePanel* pPanel = FindPanel(nGroupID);
    return pPanel && pPanel->IsExpanded() ? TRUE : FALSE;
}

CCollapsiblePanel* CCollapsibleInterface::FindFoldingPanel(HWND hWnd) const
{
    if (m_bFirstPaintPending)
        return nullptr;
    for (const auto& pPanel : m_arrPanels)
        if (!pPanel->IsExpanded() && pPanel->FindControlState(hWnd))
            return pPanel.get();
    return nullptr;
}

void CCollapsibleInterface::ShowPanelControl(CWnd* pControl, bool bShow)
{
    if (!pControl || !pControl->GetSafeHwnd())
        return;
    const HWND hWnd = pControl->m_hWnd;
    for (const auto& pPanel : m_arrPanels)
        if (_ControlState_t* pState = pPanel->FindControlState(hWnd))
            pState->nShow = bShow ? 1 : 0;
    CCollapsiblePanel* pFolding = bShow ? FindFoldingPanel(hWnd) : nullptr;
    if (!pFolding)
    {
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        return;
    }
    // Unfolding shows again what the fold hid.
    std::vector<HWND>& hidden = pFolding->m_arrHidden;
    if (std::find(hidden.begin(), hidden.end(), hWnd) == hidden.end())
        hidden.push_back(hWnd);
}

bool CCollapsibleInterface::IsPanelControlShown(const CWnd* pControl) const
{
    if (!pControl || !pControl->GetSafeHwnd())
        return false;
    const HWND hWnd = pControl->m_hWnd;
    CCollapsiblePanel* pFolding = FindFoldingPanel(hWnd);
    if (!pFolding)
        return pControl->IsWindowVisible() != FALSE;
    const std::vector<HWND>& hidden = pFolding->m_arrHidden;
    const _ControlState_t* pState = pFolding->FindControlState(hWnd);
    return std::find(hidden.begin(), hidden.end(), hWnd) != hidden.end() && (!pState || pState->nShow);
}

void CCollapsibleInterface::ResizeOwner(int nHeightChange)
{
    if (m_arrPanels.empty() || !m_pOwnerWnd)
        return;
    if (nHeightChange != 0)
    {
        CRect rect;
        m_pOwnerWnd->GetWindowRect(&rect);
        if (const CWnd* pParent = m_pOwnerWnd->GetParent(); pParent && (m_pOwnerWnd->GetStyle() & WS_CHILD))
            pParent->ScreenToClient(&rect);
        rect.bottom += nHeightChange;
        m_pOwnerWnd->MoveWindow(&rect, TRUE);
    }
    if (m_bRestoreMaximized)
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        m_pOwnerWnd->GetWindowPlacement(&placement);
        placement.showCmd = SW_SHOWMAXIMIZED;
        m_pOwnerWnd->SetWindowPlacement(&placement);
        m_bRestoreMaximized = false;
    }
}

void CCollapsibleInterface::OnPaint(CDC* pDC)
{
    const bool bFirstPaint = m_bFirstPaintPending;
    int nTotal = 0;
    if (bFirstPaint)
    {
        // From the last panel up: an enclosing panel comes after the panels inside it, so a
        // collapsed one hides the panels that an expanded inner one marked shown.
        for (int i = GetPanelCount() - 1; i >= 0; --i)
        {
            CCollapsiblePanel* pPanel = GetPanel(i);
            if (!pPanel->IsExpanded())
            {
                pPanel->CollapseControls();
                m_pOwnerWnd->SendMessage(WM_PANELS_HEIGHT_CHANGED,
                                         static_cast<WPARAM>(-pPanel->GetLayoutAmount()), 0);
                nTotal += pPanel->GetBodyHeight();
            }
            pPanel->MarkSubPanelsShown(pPanel->IsExpanded());
        }
    }
    for (const auto& pPanel : m_arrPanels)
    {
        const COLORREF crSystem = pPanel->GetSystemColor();
        const COLORREF crWanted = !pPanel->IsCaptionStyle() || pPanel->IsAtSystemColor()
                                      ? crSystem
                                      : LightenColor(crSystem, HEADER_LIGHTENING);
        if (crWanted != pPanel->GetColor())
            pPanel->SetColor(crWanted);
        pPanel->DrawHeader(pDC);
    }
    if (bFirstPaint)
    {
        m_pOwnerWnd->SendMessage(WM_RESIZE_FOR_PANELS, static_cast<WPARAM>(-nTotal), 0);
        m_bFirstPaintPending = false;
        m_pOwnerWnd->Invalidate(TRUE);
    }
}

CCollapsiblePanel* CCollapsibleInterface::HitTestHeaders(POINT point) const
{
    for (const auto& pPanel : m_arrPanels)
        if (pPanel->IsShown() && pPanel->IsGroupVisible() && IsInside(pPanel->GetHeaderRect(), point))
            return pPanel.get();
    return nullptr;
}

void CCollapsibleInterface::OnLButtonUp(POINT point)
{
    CCollapsiblePanel* pPanel = HitTestHeaders(point);
    if (pPanel && pPanel->IsCollapsible())
        pPanel->SetExpanded(!pPanel->IsExpanded());
}

void CCollapsibleInterface::OnMouseMove(POINT point)
{
    const COLORREF crHighlight = GetSysColor(COLOR_ACTIVECAPTION);
    CCollapsiblePanel* pHit = HitTestHeaders(point);
    // The hand shows over a header that folds, and only while the mouse stays on it.
    const bool bHand = pHit && pHit->IsCollapsible();
    SetWindowCursor(m_pOwnerWnd->m_hWnd, bHand ? LoadCursor(nullptr, IDC_HAND) : nullptr);
    if (pHit)
    {
        if (pHit->IsCaptionStyle() && pHit->GetColor() != crHighlight)
        {
            pHit->SetColor(crHighlight);
            m_pOwnerWnd->InvalidateRect(&pHit->GetHeaderRect(), FALSE);
        }
        return;
    }
    for (const auto& pPanel : m_arrPanels)
        if (pPanel->IsCaptionStyle() && pPanel->GetColor() == crHighlight)
        {
            pPanel->SetColor(LightenColor(crHighlight, HEADER_LIGHTENING));
            m_pOwnerWnd->InvalidateRect(&pPanel->GetHeaderRect(), FALSE);
        }
}

void CCollapsibleInterface::OnPanelCollapsed(CCollapsiblePanel* pCollapsed)
{
    int k = 0;
    while (k < GetPanelCount() && GetPanel(k) != pCollapsed)
        ++k;
    if (k == GetPanelCount())
        return;
    const int nBody = pCollapsed->GetBodyHeight();
    for (int j = k + 1; j < GetPanelCount(); ++j)
    {
        CCollapsiblePanel* pPanel = GetPanel(j);
        for (const HWND hWnd : pPanel->m_arrHidden)
            if (CWnd* pWnd = CWnd::FromHandle(hWnd))
            {
                ShiftInParent(pWnd, -nBody);
                pCollapsed->m_arrMoved.push_back(hWnd);
            }
        CWnd* pGroup = m_pOwnerWnd->GetDlgItem(pPanel->GetGroupID());
        if (pGroup && !pGroup->IsWindowVisible() &&
            pCollapsed->GetGroupRect().bottom < GetRectInParent(pGroup).top)
        {
            ShiftInParent(pGroup, -nBody);
            pCollapsed->m_arrMoved.push_back(pGroup->m_hWnd);
        }
    }
}
