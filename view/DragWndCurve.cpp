#include "view/DragWndCurve.h"

#include "curves/DrawingSettings.h"
#include "foundation/Rounding.h"

BEGIN_MESSAGE_MAP(CDragWndCurve, CDraggableWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CDragWndCurve::GetMargins(int* pLeft, int* pRight, int* pTop, int* pBottom, int* pWidth,
                               int* pHeight) const
{
    const CSize parent = GetParentSize();
    const CDrawingSettings* pSettings = m_provider ? m_provider() : nullptr;
    const int w = parent.cx;
    const int h = parent.cy;
    *pLeft = pSettings ? pSettings->GetLeftBaseMargin(w, h) : 0;
    *pRight = pSettings ? pSettings->GetRightBaseMargin(w, h) : 0;
    *pTop = pSettings ? pSettings->GetTopBaseMargin(w, h) : 0;
    *pBottom = pSettings ? pSettings->GetBottomBaseMargin(w, h) : 0;
    *pWidth = w - *pLeft - *pRight;
    *pHeight = h - *pTop - *pBottom;
}

CDragWndCurve::Zone_t CDragWndCurve::HorizontalZone() const
{
    int l = 0, r = 0, t = 0, b = 0, pw = 0, ph = 0;
    GetMargins(&l, &r, &t, &b, &pw, &ph);
    switch (m_nHorizontalZone)
    {
    case ZONE_LEFT:
        return {0.0, static_cast<double>(l)};
    case ZONE_RIGHT:
        return {static_cast<double>(l + pw), static_cast<double>(r)};
    default:
        return {static_cast<double>(l), static_cast<double>(pw)};
    }
}

CDragWndCurve::Zone_t CDragWndCurve::VerticalZone() const
{
    int l = 0, r = 0, t = 0, b = 0, pw = 0, ph = 0;
    GetMargins(&l, &r, &t, &b, &pw, &ph);
    switch (m_nVerticalZone)
    {
    case ZONE_TOP:
        return {0.0, static_cast<double>(t)};
    case ZONE_BOTTOM:
        return {static_cast<double>(t + ph), static_cast<double>(b)};
    default:
        return {static_cast<double>(t), static_cast<double>(ph)};
    }
}

void CDragWndCurve::DetermineZones()
{
    int l = 0, r = 0, t = 0, b = 0, pw = 0, ph = 0;
    GetMargins(&l, &r, &t, &b, &pw, &ph);
    CRect inner = GetInnerRect();
    inner.OffsetRect(m_rcWindow.left, m_rcWindow.top);
    const bool bVertical = m_textProperties.GetAngle() == 90 || m_textProperties.GetAngle() == 270;
    const int x = bVertical ? inner.left : (inner.left + inner.right) / 2;
    const int y = bVertical ? (inner.top + inner.bottom) / 2 : inner.top;
    m_nHorizontalZone = x < l ? ZONE_LEFT : x > l + pw ? ZONE_RIGHT : ZONE_PLOT;
    m_nVerticalZone = y < t ? ZONE_TOP : y > t + ph ? ZONE_BOTTOM : ZONE_PLOT;
}

void CDragWndCurve::StorePosition()
{
    const Zone_t across = HorizontalZone();
    const Zone_t down = VerticalZone();
    // A zone of no size keeps the fraction 0, never a division by zero.
    auto fraction = [](double lfValue, const Zone_t& zone)
    { return zone.lfSize > 0 ? lfValue / zone.lfSize : 0.0; };
    CRect inner = GetInnerRect();
    inner.OffsetRect(m_rcWindow.left, m_rcWindow.top);
    const double left = inner.left - across.lfOrigin;
    const double top = inner.top - down.lfOrigin;
    const bool bVertical = m_textProperties.GetAngle() == 90 || m_textProperties.GetAngle() == 270;
    if (bVertical)
        m_ptPosition = CRealPoint(fraction(left, across), fraction(top + inner.Height() / 2.0, down));
    else
        m_ptPosition = CRealPoint(fraction(left + inner.Width() / 2.0, across), fraction(top, down));
}

void CDragWndCurve::StoreSize()
{
    const Zone_t across = HorizontalZone();
    const Zone_t down = VerticalZone();
    const CRect inner = GetInnerRect();
    m_lfWidthFraction = across.lfSize > 0 ? inner.Width() / across.lfSize : 0.0;
    m_lfHeightFraction = down.lfSize > 0 ? inner.Height() / down.lfSize : 0.0;
}

void CDragWndCurve::Reposition()
{
    const Zone_t across = HorizontalZone();
    const Zone_t down = VerticalZone();
    const double x = m_ptPosition.x * across.lfSize;
    const double y = m_ptPosition.y * down.lfSize;
    const double w = m_lfWidthFraction * across.lfSize;
    const double h = m_lfHeightFraction * down.lfSize;
    const bool bVertical = m_textProperties.GetAngle() == 90 || m_textProperties.GetAngle() == 270;
    CRect rect = bVertical ? CRect(RoundToNearestInt(x), RoundToNearestInt(y - h / 2),
                                   RoundToNearestInt(x + w), RoundToNearestInt(y + h / 2))
                           : CRect(RoundToNearestInt(x - w / 2), RoundToNearestInt(y),
                                   RoundToNearestInt(x + w / 2), RoundToNearestInt(y + h));
    rect.OffsetRect(RoundToNearestInt(across.lfOrigin), RoundToNearestInt(down.lfOrigin));
    rect = CRect(rect.left - BORDER, rect.top - BORDER, rect.right + BORDER, rect.bottom + BORDER);
    MoveTo(rect);
    RefreshRects();
}

void CDragWndCurve::StoreAfterMove(bool)
{
    DetermineZones();
    StorePosition();
    StoreSize();
}

void CDragWndCurve::OnTextEdited()
{
    if (m_editNotify)
        m_editNotify(this);
}

void CDragWndCurve::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nState == STATE_IDLE && !m_bCtrlDown && m_selectNotify)
        m_selectNotify(this);
    CDraggableWnd::OnLButtonDown(nFlags, point);
}
