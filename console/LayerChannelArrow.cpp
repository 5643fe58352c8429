#include "console/LayerChannelArrow.h"

#include <algorithm>

#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ParentChannelsView.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
// The arrow's least size, and its stroke length in parts of that size.
constexpr int MIN_ARROW_SIZE = 20;
constexpr double STROKE_SHARE = 0.2;
// Shorter strokes leave the marker box alone.
constexpr int MIN_STROKE = 5;
} // namespace

CLayerChannelArrow::CLayerChannelArrow(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_ARROW, pView, iWindow)
{
}

void CLayerChannelArrow::GetRect(RECT* pRect) const
{
    const RECT cell = GetLayerRect();
    const int m = GetMargin();
    *pRect = {0, m, m - 1, (cell.bottom - cell.top) - m + 1};
}

BOOL CLayerChannelArrow::Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine,
                              int iLine)
{
    CParentChannelsView* pView = GetView();
    if (!pDC || !pView || !IsActive())
        return FALSE;
    const int n = std::max(CParentChannelsView::GetPointCount(), 1);
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    const bool bFast = pFast && pFast->IsActive();
    const int Y = bFast ? n / 2 : bSingleLine ? iLine : pView->GetCurrentLine();
    const BYTE level = pView->GetBackgroundLevel();
    pDC->FillSolidRect(iLeft, iTop, iRight - iLeft + 2, iBottom - iTop + 1, RGB(level, level, level));
    const int sign = pView->GetDirectionSign() == -1 ? -1 : 1;
    const int y = iTop + (Y + (sign == -1 ? 1 : 0)) * (iBottom - iTop + 1) / n;
    const int m = GetMargin();
    const int r = std::max(m, MIN_ARROW_SIZE);
    int s = r / 8;
    if (s % 2 == 0)
        s -= 1;
    s = std::max(s, 1);
    const int A = static_cast<int>(STROKE_SHARE * r);
    const COLORREF color = pView->GetCurrentArrowColor();
    if (A < MIN_STROKE)
    {
        const int iRow = std::min(y, iBottom);
        if (!bFast)
            pDC->FillSolidRect(iLeft + m / 2, iRow, m - m / 2, 1, color);
        pView->SetArrowRect(GetWindow(), {iLeft + m / 2, iRow, iLeft + m - 1, iRow});
        return TRUE;
    }
    CPen pen(PS_SOLID, 1, color);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int D = y + sign * (s - 1);
    for (int F = D - s / 2; F <= D + s / 2; ++F)
    {
        pDC->MoveTo(iLeft + 3 * A, F);
        pDC->LineTo(iLeft + 2 * A, F + sign * A);
        pDC->MoveTo(iLeft + 3 * A, F);
        pDC->LineTo(iLeft + 4 * A, F + sign * A);
        const int x = iLeft + 3 * A + (F - D);
        pDC->MoveTo(x, D);
        pDC->LineTo(x, D + 2 * sign * A);
    }
    pDC->SelectObject(pOldPen);
    const int iBoxTop = sign == 1 ? y + 1 : y - s + 1;
    if (!bFast && s > 1)
        pDC->FillSolidRect(iLeft + 4 * A, iBoxTop, r - 4 * A, s - 1, color);
    // The strokes from D - s / 2 to D + s / 2 reach 2A the scan's way; the box lies beside them.
    const int iTip = D + 2 * sign * A;
    RECT bounds{iLeft + 2 * A, std::min(D - s / 2, iTip), iLeft + std::max(4 * A, r - 1),
                std::max(D + s / 2, iTip)};
    if (!bFast && s > 1)
    {
        bounds.top = std::min<int>(bounds.top, iBoxTop);
        bounds.bottom = std::max(bounds.bottom, iBoxTop + s - 2);
    }
    pView->SetArrowRect(GetWindow(), bounds);
    return TRUE;
}
