#include "controls/CollapsiblePanel.h"

#include "controls/CollapsibleInterface.h"
#include "foundation/ColorArithmetic.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/SystemMetrics.h"

namespace
{
constexpr int ARROW_SIZE = 18;

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}
} // namespace

RECT GetRectInParent(const CWnd* pChild)
{
    CRect rect;
    pChild->GetWindowRect(&rect);
    if (const CWnd* pParent = pChild->GetParent())
        pParent->ScreenToClient(&rect);
    return rect;
}

void ShiftInParent(CWnd* pChild, int dy, bool bBottomOnly)
{
    RECT rect = GetRectInParent(pChild);
    if (!bBottomOnly)
        rect.top += dy;
    rect.bottom += dy;
    pChild->MoveWindow(&rect, TRUE);
}

CCollapsiblePanel::CCollapsiblePanel(CWnd* pOwner, int nGroupID, bool bExpanded, bool bCaptionStyle)
    : m_bExpanded(bExpanded), m_nGroupID(nGroupID), m_pOwner(pOwner), m_bAtSystemColor(!bCaptionStyle),
      m_bCaptionStyle(bCaptionStyle),
      m_nHeaderHeight(bCaptionStyle ? CAPTION_HEADER_HEIGHT : PLAIN_HEADER_HEIGHT)
{
    m_crColor = GetSystemColor();
    m_crText = GetSysColor(COLOR_CAPTIONTEXT);
    CWnd* pGroup = pOwner ? pOwner->GetDlgItem(nGroupID) : nullptr;
    if (!pGroup)
    {
        LogMessage("[CCollapsiblePanel::CCollapsiblePanel] No group box %d", nGroupID);
        return;
    }
    pGroup->GetWindowText(m_strTitle);
    m_rectGroup = GetRectInParent(pGroup);
    m_nGroupHeight = Height(m_rectGroup);
    m_lfHeaderRatio = m_nGroupHeight > 0 ? static_cast<double>(m_nHeaderHeight) / m_nGroupHeight : 0.0;
    if (bCaptionStyle)
        pGroup->ShowWindow(SW_HIDE);
}

COLORREF CCollapsiblePanel::GetSystemColor() const
{
    return GetSysColor(m_bCaptionStyle ? COLOR_ACTIVECAPTION : COLOR_BTNFACE);
}

void CCollapsiblePanel::SetColor(COLORREF crColor)
{
    m_crColor = crColor;
    m_bAtSystemColor = crColor == GetSystemColor();
}

bool CCollapsiblePanel::IsGroupVisible() const
{
    return m_bGroupShown;
}

CCollapsibleInterface* CCollapsiblePanel::GetInterface() const
{
    return dynamic_cast<CCollapsibleInterface*>(m_pOwner);
}

int CCollapsiblePanel::GetScaledHeaderHeight() const
{
    return RoundToNearestInt(Height(m_rectGroup) * m_lfHeaderRatio);
}

int CCollapsiblePanel::GetCollapsedSubHeightNow() const
{
    int nHeight = 0;
    for (const CCollapsiblePanel* pSub : m_arrSubPanels)
        nHeight += pSub->IsExpanded() ? pSub->GetCollapsedSubHeightNow()
                                      : Height(pSub->m_rectGroup) - pSub->GetScaledHeaderHeight();
    return nHeight;
}

int CCollapsiblePanel::GetCollapsedSubHeight() const
{
    int nHeight = 0;
    for (const CCollapsiblePanel* pSub : m_arrSubPanels)
        nHeight +=
            pSub->IsExpanded() ? pSub->GetCollapsedSubHeight() : pSub->m_nGroupHeight - pSub->m_nHeaderHeight;
    return nHeight;
}

int CCollapsiblePanel::GetBodyHeight() const
{
    return Height(m_rectGroup) - GetScaledHeaderHeight() - GetCollapsedSubHeightNow();
}

int CCollapsiblePanel::GetLayoutAmount() const
{
    return m_nGroupHeight - m_nHeaderHeight - GetCollapsedSubHeight();
}

_ControlState_t* CCollapsiblePanel::FindControlState(HWND hWnd)
{
    for (_ControlState_t& state : m_arrControlStates)
        if (state.hWnd == hWnd)
            return &state;
    return nullptr;
}

void CCollapsiblePanel::MarkSubPanelsShown(bool bShown)
{
    for (CCollapsiblePanel* pSub : m_arrSubPanels)
    {
        pSub->m_bShown = bShown;
        pSub->MarkSubPanelsShown(bShown && pSub->IsExpanded());
    }
}

void CCollapsiblePanel::SetExpanded(bool bExpanded)
{
    if (bExpanded == m_bExpanded)
        return;
    CCollapsibleInterface* pInterface = GetInterface();
    if (!m_pOwner || !m_pOwner->GetSafeHwnd() || (pInterface && !pInterface->IsLayoutDone()))
    {
        m_bExpanded = bExpanded;
        return;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    m_pOwner->GetWindowPlacement(&placement);
    if (placement.showCmd == SW_SHOWMAXIMIZED)
    {
        placement.showCmd = SW_SHOWNORMAL;
        m_pOwner->SetWindowPlacement(&placement);
        if (pInterface)
            pInterface->m_bRestoreMaximized = true;
    }
    const int nBody = GetBodyHeight();
    const int nOwnerHeight = Height(placement.rcNormalPosition);
    const int nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (bExpanded && nOwnerHeight > 0 && nBody + nOwnerHeight > nScreenHeight - 5)
    {
        // The window shrinks first so that the expanded panel still fits on the screen.
        placement.rcNormalPosition.bottom =
            placement.rcNormalPosition.top +
            RoundToNearestInt(nScreenHeight / (static_cast<double>(nBody) / nOwnerHeight + 1.0));
        placement.showCmd = SW_SHOWNORMAL;
        m_pOwner->SetWindowPlacement(&placement);
    }
    ApplyExpanded(bExpanded);
    const int nLayout = GetLayoutAmount();
    m_pOwner->SendMessage(WM_PANELS_HEIGHT_CHANGED, static_cast<WPARAM>(bExpanded ? nLayout : -nLayout), 0);
    m_pOwner->Invalidate(TRUE);
    m_pOwner->SendMessage(WM_RESIZE_FOR_PANELS, static_cast<WPARAM>(bExpanded ? nBody : -nBody), 0);
}

int CCollapsiblePanel::CollapseControls()
{
    m_arrHidden.clear();
    m_arrMoved.clear();
    m_arrEnclosing.clear();
    CWnd* pGroup = m_pOwner ? m_pOwner->GetDlgItem(m_nGroupID) : nullptr;
    if (!pGroup)
        return 0;
    const RECT rectGroup = GetRectInParent(pGroup);
    const int nBody = GetBodyHeight();
    CWnd* pFirst = m_pOwner->GetWindow(GW_CHILD);
    for (CWnd* pChild = pFirst; pChild;)
    {
        if (pChild != pGroup && pChild->IsWindowVisible())
        {
            const RECT rect = GetRectInParent(pChild);
            if (rect.top > rectGroup.top && rect.top < rectGroup.bottom)
            {
                pChild->ShowWindow(SW_HIDE);
                m_arrHidden.push_back(pChild->m_hWnd);
                if (_ControlState_t* pState = FindControlState(pChild->m_hWnd))
                    pState->nShow = 1;
            }
            else if (rect.top > rectGroup.bottom)
            {
                ShiftInParent(pChild, -nBody);
                m_arrMoved.push_back(pChild->m_hWnd);
            }
            else if (rect.top < rectGroup.top && rect.bottom > rectGroup.bottom)
            {
                ShiftInParent(pChild, -nBody, true);
                m_arrEnclosing.push_back(pChild->m_hWnd);
            }
        }
        pChild = pChild->GetWindow(GW_HWNDNEXT);
        if (pChild == pFirst)
            break;
    }
    m_pOwner->SendMessage(WM_PANEL_COLLAPSED, reinterpret_cast<WPARAM>(this), 0);
    const auto wShift = static_cast<WPARAM>(-GetLayoutAmount());
    for (const HWND hWnd : m_arrMoved)
        m_pOwner->SendMessage(WM_PANEL_CONTROL_MOVED, wShift, reinterpret_cast<LPARAM>(hWnd));
    for (const HWND hWnd : m_arrEnclosing)
        m_pOwner->SendMessage(WM_PANEL_CONTROL_RESIZED, wShift, reinterpret_cast<LPARAM>(hWnd));
    ShiftInParent(pGroup, -nBody, true);
    return Height(rectGroup);
}

void CCollapsiblePanel::ApplyExpanded(bool bExpanded)
{
    if (!bExpanded)
    {
        CollapseControls();
        MarkSubPanelsShown(false);
        m_bExpanded = false;
        return;
    }
    MarkSubPanelsShown(true);
    for (const HWND hWnd : m_arrHidden)
    {
        const _ControlState_t* pState = FindControlState(hWnd);
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        if (pWnd && (!pState || pState->nShow))
            pWnd->ShowWindow(SW_SHOW);
    }
    const int nBody = GetBodyHeight();
    for (const HWND hWnd : m_arrMoved)
        if (CWnd* pWnd = CWnd::FromHandle(hWnd))
            ShiftInParent(pWnd, nBody);
    const auto wShift = static_cast<WPARAM>(GetLayoutAmount());
    for (const HWND hWnd : m_arrMoved)
        m_pOwner->SendMessage(WM_PANEL_CONTROL_MOVED, wShift, reinterpret_cast<LPARAM>(hWnd));
    for (const HWND hWnd : m_arrEnclosing)
    {
        m_pOwner->SendMessage(WM_PANEL_CONTROL_RESIZED, wShift, reinterpret_cast<LPARAM>(hWnd));
        if (CWnd* pWnd = CWnd::FromHandle(hWnd))
            ShiftInParent(pWnd, nBody, true);
    }
    m_arrHidden.clear();
    m_arrMoved.clear();
    m_arrEnclosing.clear();
    if (CWnd* pGroup = m_pOwner->GetDlgItem(m_nGroupID))
        ShiftInParent(pGroup, nBody, true);
    m_bExpanded = true;
}

void CCollapsiblePanel::ShowPanel(bool bShow)
{
    const CCollapsibleInterface* pInterface = GetInterface();
    if (m_bGroupShown == bShow && (!pInterface || pInterface->IsLayoutDone()))
        return;
    CWnd* pGroup = m_pOwner ? m_pOwner->GetDlgItem(m_nGroupID) : nullptr;
    if (!pGroup)
        return;
    if (bShow && m_bExpanded)
    {
        for (const HWND hWnd : m_arrHidden)
        {
            const _ControlState_t* pState = FindControlState(hWnd);
            CWnd* pWnd = CWnd::FromHandle(hWnd);
            if (pWnd && (!pState || pState->nShow))
                pWnd->ShowWindow(SW_SHOW);
        }
        m_arrHidden.clear();
    }
    else if (!bShow && m_bExpanded)
    {
        m_arrHidden.clear();
        const RECT rectGroup = GetRectInParent(pGroup);
        CWnd* pFirst = m_pOwner->GetWindow(GW_CHILD);
        for (CWnd* pChild = pFirst; pChild;)
        {
            const RECT rect = GetRectInParent(pChild);
            if (pChild != pGroup && pChild->IsWindowVisible() && rect.top > rectGroup.top &&
                rect.top < rectGroup.bottom)
            {
                pChild->ShowWindow(SW_HIDE);
                m_arrHidden.push_back(pChild->m_hWnd);
            }
            pChild = pChild->GetWindow(GW_HWNDNEXT);
            if (pChild == pFirst)
                break;
        }
    }
    m_bGroupShown = bShow;
    // A caption panel draws its own title bar over a group box that stays hidden.
    if (!m_bCaptionStyle)
        pGroup->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    m_pOwner->Invalidate(TRUE);
}

void CCollapsiblePanel::DrawHeader(CDC* pDC)
{
    if (!m_bShown || !IsGroupVisible() || !pDC || !m_pOwner)
        return;
    const CWnd* pGroup = m_pOwner->GetDlgItem(m_nGroupID);
    if (!pGroup)
        return;
    // The header follows the group box wherever a collapse above has moved it.
    const RECT rectPlace = GetRectInParent(pGroup);
    CRect rectClient;
    m_pOwner->GetClientRect(&rectClient);
    CRect rect(rectClient.left, rectPlace.top + 5, rectPlace.right - 10, rectPlace.top + 5 + 22);
    const COLORREF crArrow = m_bCaptionStyle ? m_crText : GetSysColor(COLOR_BTNTEXT);
    if (m_bCaptionStyle)
    {
        COLORREF crOutline = GetSysColor(COLOR_ACTIVECAPTION);
        if (crOutline == m_crColor)
            crOutline = InvertColor(crOutline);
        rect.bottom = rect.top + GetScaledHeaderHeight();
        CBrush brush;
        brush.CreateSolidBrush(m_crColor);
        CPen penOutline;
        penOutline.CreatePen(PS_SOLID, 1, crOutline);
        CPen penHeader;
        penHeader.CreatePen(PS_SOLID, 1, m_crColor);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CPen* pOldPen = pDC->SelectObject(&penOutline);
        pDC->RoundRect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1, 10, 10);
        pDC->SelectObject(&penHeader);
        pDC->RoundRect(rect.left, rect.top, rect.right, rect.bottom, 10, 10);
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
        pDC->FillSolidRect(rect.left - 1, rect.bottom - 10, rect.Width() + 2, 11, crOutline);
        pDC->FillSolidRect(rect.left, rect.bottom - 10, rect.Width(), 10, m_crColor);
        pDC->SetTextColor(m_crText);
        pDC->SetBkMode(TRANSPARENT);
        CRect rectText(rect.left - 30, rect.top + 2, rect.right, rect.bottom);
        pDC->DrawText(m_strTitle, &rectText, DT_CENTER);
        rect.bottom = rect.top + 22;
    }
    else
    {
        rect.OffsetRect(0, -3);
        rect.left = rect.right - ARROW_SIZE;
    }
    // The arrow points up while the panel can be collapsed, down while it can be expanded.
    const int x = rect.right - ARROW_SIZE;
    const int y = rect.top + (m_bCaptionStyle ? 1 : 0);
    const POINT arrUp[3] = {{x + 4, y + 12}, {x + 14, y + 12}, {x + 9, y + 6}};
    const POINT arrDown[3] = {{x + 4, y + 6}, {x + 14, y + 6}, {x + 9, y + 12}};
    CBrush brushArrow;
    brushArrow.CreateSolidBrush(crArrow);
    CPen penArrow;
    penArrow.CreatePen(PS_SOLID, 1, crArrow);
    CBrush* pOldBrush = pDC->SelectObject(&brushArrow);
    CPen* pOldPen = pDC->SelectObject(&penArrow);
    pDC->Polygon(m_bExpanded ? arrUp : arrDown, 3);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    m_rectHeader = rect;
}
