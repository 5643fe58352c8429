#include "controls/RoundSliderCtrl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CRoundSliderCtrl, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace
{
CRect ClientOf(const CWnd* pWnd)
{
    CRect rect;
    if (pWnd->GetSafeHwnd())
        pWnd->GetClientRect(&rect);
    return rect;
}
} // namespace

void CRoundSliderCtrl::SetRange(int nMin, int nMax)
{
    m_nMin = std::min(nMin, nMax);
    m_nMax = std::max(nMin, nMax);
    SetPos(m_nPos);
}

void CRoundSliderCtrl::SetPos(int nPos)
{
    m_nPos = std::clamp(nPos, m_nMin, m_nMax);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int CRoundSliderCtrl::PositionAt(CPoint point) const
{
    const CRect rect = ClientOf(this);
    const double dx = point.x - (rect.left + rect.right) / 2.0;
    const double dy = point.y - (rect.top + rect.bottom) / 2.0;
    if (dx == 0.0 && dy == 0.0)
        return m_nPos;
    // Clockwise from the top, in degrees.
    const double lfDial = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
    double lfTurn = m_bInverted ? m_iZero - lfDial : lfDial - m_iZero;
    lfTurn = std::fmod(std::fmod(lfTurn, 360.0) + 360.0, 360.0);
    const int nSpan = m_nMax - m_nMin + 1;
    const int nPos = m_nMin + static_cast<int>(std::lround(lfTurn * nSpan / 360.0)) % nSpan;
    return std::clamp(nPos, m_nMin, m_nMax);
}

void CRoundSliderCtrl::TurnTo(CPoint point)
{
    const int nPos = PositionAt(point);
    if (nPos == m_nPos)
        return;
    SetPos(nPos);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_ROUND_SLIDER_MOVED, static_cast<WPARAM>(GetDlgCtrlID()), m_nPos);
}

void CRoundSliderCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_bDragging = true;
    ::SetCapture(GetSafeHwnd());
    TurnTo(point);
}

void CRoundSliderCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging)
        TurnTo(point);
}

void CRoundSliderCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ::ReleaseCapture();
    TurnTo(point);
}

void CRoundSliderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const CRect rect(lpDrawItemStruct->rcItem);
    const int nSide = std::min(rect.Width(), rect.Height()) - 2;
    if (nSide <= 4)
        return;
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    CBrush dial(m_crDial);
    CPen outline(PS_SOLID, 1, RGB(128, 128, 128));
    CBrush* pOldBrush = pDC->SelectObject(&dial);
    CPen* pOldPen = pDC->SelectObject(&outline);
    pDC->Ellipse(cx - nSide / 2, cy - nSide / 2, cx + nSide / 2, cy + nSide / 2);
    const double lfTurn = (m_nPos - m_nMin) * 360.0 / (m_nMax - m_nMin + 1);
    const double lfDial = (m_bInverted ? m_iZero - lfTurn : m_iZero + lfTurn) * std::numbers::pi / 180.0;
    const double lfRadius = nSide / 2.0 - 5.0;
    const int kx = cx + static_cast<int>(std::lround(lfRadius * std::sin(lfDial)));
    const int ky = cy - static_cast<int>(std::lround(lfRadius * std::cos(lfDial)));
    CBrush knob(m_crKnob);
    pDC->SelectObject(&knob);
    pDC->Ellipse(kx - 3, ky - 3, kx + 4, ky + 4);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}
