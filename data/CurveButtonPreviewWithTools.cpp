#include "data/CurveButtonPreviewWithTools.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "controls/ProgressInStatus.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
// The extents the markers are measured against: the linear ones.
constexpr int LINEAR = 2;

CCurve* AsCurve(CGraph* pGraph)
{
    return pGraph && pGraph->IsCurve() ? static_cast<CCurve*>(pGraph) : nullptr;
}

bool IsBottomAxisLog(const CCurve& curve)
{
    const CCurveDrawingSettings* pSettings = curve.GetDrawingSettings();
    const CCurveScaleSettings* pBottom = pSettings ? pSettings->GetScaleSettings(0) : nullptr;
    return pBottom && pBottom->IsLog10();
}
} // namespace

BEGIN_MESSAGE_MAP(CCurveButtonPreviewWithTools, CButtonPreviewWithTools)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCurveButtonPreviewWithTools::CCurveButtonPreviewWithTools()
{
    ResetMarkers();
}

void CCurveButtonPreviewWithTools::ResetMarkers()
{
    m_bMarkersActive = false;
    m_bFirstPending = true;
    m_bSecondPending = true;
    m_iSecondPixel = SECOND_NOT_SET;
    m_iFirstPixel = FIRST_NOT_SET;
    m_iSecondDrawnAt = SECOND_NOT_SET;
    m_iFirstDrawnAt = FIRST_NOT_SET;
    m_ptMarkerValues = CRealPoint(-DBL_MAX, -DBL_MAX);
}

bool CCurveButtonPreviewWithTools::IsMarkerSet(int iWhich) const
{
    const bool bFirst = m_iFirstPixel != FIRST_NOT_SET;
    const bool bSecond = m_iSecondPixel != SECOND_NOT_SET;
    return iWhich == 0 ? bFirst : iWhich == 1 ? bSecond : bFirst && bSecond;
}

void CCurveButtonPreviewWithTools::DrawMarkerLine(CDC* pDC, int x, int iHeight) const
{
    pDC->MoveTo(x, 0);
    pDC->LineTo(x, iHeight);
}

void CCurveButtonPreviewWithTools::DrawIntervalMarkers(bool bActive, int iWhich)
{
    m_bMarkersActive = bActive;
    if (!GetSafeHwnd() || !GetGraph() || !bActive)
        return;
    CRect area;
    GetClientRect(&area);
    CRect plot;
    GetPlotRect(&plot, TRUE);
    const int cx = area.Width();
    const int cy = area.Height();
    const double lfLeftBound = area.left + GetLeftMargin(cx, cy);
    const double lfRightBound = area.right - GetRightMargin(cx, cy);
    // In doubles: a point never placed lies far outside any plot.
    const auto Candidate = [&](double lfFraction)
    { return plot.left + std::round(plot.Width() * lfFraction); };
    const auto Inside = [&](double lfPixel) { return lfPixel > lfLeftBound && lfPixel < lfRightBound; };
    if (iWhich == 0 || iWhich == 2)
    {
        const double lfPixel = Candidate(m_ptLeftMarker.x);
        if (m_ptRightMarker.x > m_ptLeftMarker.x && Inside(lfPixel))
            m_iFirstPixel = static_cast<int>(lfPixel);
    }
    if (iWhich == 1 || iWhich == 2)
    {
        const double lfPixel = Candidate(m_ptRightMarker.x);
        if (lfPixel > m_iFirstPixel && Inside(lfPixel))
            m_iSecondPixel = static_cast<int>(lfPixel);
    }
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int iOldRop2 = pDC->SetROP2(R2_NOT);
    const struct
    {
        int iPixel;
        bool* pbPending;
        int* piDrawnAt;
    } markers[] = {{m_iFirstPixel, &m_bFirstPending, &m_iFirstDrawnAt},
                   {m_iSecondPixel, &m_bSecondPending, &m_iSecondDrawnAt}};
    for (const auto& marker : markers)
    {
        if (marker.iPixel == FIRST_NOT_SET || marker.iPixel == SECOND_NOT_SET)
            continue;
        if (*marker.pbPending)
            *marker.pbPending = false;
        else
            DrawMarkerLine(pDC, *marker.piDrawnAt, area.Height());
        DrawMarkerLine(pDC, marker.iPixel, area.Height());
        *marker.piDrawnAt = marker.iPixel;
    }
    pDC->SetROP2(iOldRop2);
    pDC->SelectObject(pOldPen);
    ReleaseDC(pDC);
}

CRealPoint CCurveButtonPreviewWithTools::UpdateMarkerValues()
{
    CCurve* pCurve = AsCurve(GetGraph());
    if (!pCurve || !GetSafeHwnd())
        return m_ptMarkerValues;
    // The extents of what the preview shows, should the data have changed since they were taken.
    pCurve->UpdateLimitsIfChanged();
    CRect plot;
    GetPlotRect(&plot, TRUE);
    const double x0 = pCurve->GetMinX(LINEAR, LINEAR);
    const double x1 = pCurve->GetMaxX(LINEAR, LINEAR);
    const double w = plot.Width();
    const bool bLog = IsBottomAxisLog(*pCurve) && x0 > 0.0 && x1 > 0.0;
    const auto Value = [&](int iPixel)
    {
        const double t = w > 0.0 ? (iPixel - plot.left) / w : 0.0;
        return bLog ? std::pow(10.0, std::log10(x0) + (std::log10(x1) - std::log10(x0)) * t)
                    : x0 + t * (x1 - x0);
    };
    m_ptMarkerValues.x = m_iFirstPixel < plot.left ? x0 : Value(m_iFirstPixel);
    m_ptMarkerValues.y = m_iSecondPixel > plot.right ? x1 : Value(m_iSecondPixel);
    return m_ptMarkerValues;
}

void CCurveButtonPreviewWithTools::SetMarkerValues(double x1, double x2)
{
    CCurve* pCurve = AsCurve(GetGraph());
    if (!pCurve)
        return;
    pCurve->UpdateLimitsIfChanged();
    const CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    const CCurveScaleSettings* pBottom = pSettings ? pSettings->GetScaleSettings(0) : nullptr;
    // Only a user scale shows another range than the data's.
    const bool bUser = pBottom && pBottom->GetScaleMode() == CCurveScaleSettings::SCALE_MODE_USER;
    const double lfMin = bUser ? pBottom->m_lfUserMin : pCurve->GetMinX(LINEAR, LINEAR);
    const double lfMax = bUser ? pBottom->m_lfUserMax : pCurve->GetMaxX(LINEAR, LINEAR);
    const double lfLow = std::min(lfMin, lfMax);
    const double lfHigh = std::max(lfMin, lfMax);
    m_ptMarkerValues = CRealPoint(std::clamp(x1, lfLow, lfHigh), std::clamp(x2, lfLow, lfHigh));
    const bool bLog = IsBottomAxisLog(*pCurve) && lfMin > 0.0 && lfMax > 0.0;
    // A range of no width puts both markers on the plot's left edge.
    const auto Fraction = [&](double v)
    {
        const double lfSpan = bLog ? std::log10(lfMax) - std::log10(lfMin) : lfMax - lfMin;
        if (lfSpan == 0.0)
            return 0.0;
        return bLog ? (std::log10(v) - std::log10(lfMin)) / lfSpan : (v - lfMin) / lfSpan;
    };
    CRect plot;
    if (GetSafeHwnd())
        GetPlotRect(&plot, TRUE);
    const double w = plot.Width();
    const double f1 = Fraction(m_ptMarkerValues.x);
    const double f2 = Fraction(m_ptMarkerValues.y);
    m_iFirstPixel = plot.left + static_cast<int>(std::round(f1 * w));
    m_iSecondPixel = plot.left + static_cast<int>(std::round(f2 * w));
    m_ptLeftMarker.x = f1;
    m_ptRightMarker.x = f2;
}

CPoint CCurveButtonPreviewWithTools::GetMarkerIndices() const
{
    const CCurve* pCurve = AsCurve(GetGraph());
    if (!pCurve || pCurve->GetNumberOfLines() < 1)
        return CPoint(0, 0);
    const int n = pCurve->GetNumberOfPoints(0);
    const double* pX = pCurve->GetXLine(0);
    const auto FirstNotBelow = [&](int iFrom, double lfValue)
    {
        int i = iFrom;
        while (i < n && pX[i] < lfValue)
            ++i;
        return i;
    };
    const int iFirst = m_ptMarkerValues.x == -DBL_MAX ? 0 : FirstNotBelow(0, m_ptMarkerValues.x);
    const int iSecond = m_ptMarkerValues.y == -DBL_MAX ? n : FirstNotBelow(iFirst, m_ptMarkerValues.y);
    return CPoint(iFirst, iSecond);
}

void CCurveButtonPreviewWithTools::OnMouseMove(UINT nFlags, CPoint point)
{
    CButtonPreviewWithTools::OnMouseMove(nFlags, point);
    CCurve* pCurve = AsCurve(GetGraph());
    if (!pCurve || !GetSafeHwnd())
        return;
    CRect plot;
    GetPlotRect(&plot, TRUE);
    CString strText;
    if (plot.Width() > 0 && plot.Height() > 0 && point.x >= plot.left && point.x <= plot.right &&
        point.y >= plot.top && point.y <= plot.bottom)
    {
        const bool bLeft = (nFlags & MK_LBUTTON) != 0;
        if (m_bMarkersFollowDrag && m_bToolsEnabled && (bLeft || (nFlags & MK_RBUTTON) != 0))
        {
            (bLeft ? m_ptLeftMarker : m_ptRightMarker) =
                CRealPoint(static_cast<double>(point.x - plot.left) / plot.Width(),
                           1.0 - static_cast<double>(point.y - plot.top) / plot.Height());
            if (CWnd* pParent = GetParent())
                pParent->PostMessage(bLeft ? WM_CURVE_PREVIEW_LOWER_LIMIT : WM_CURVE_PREVIEW_UPPER_LIMIT, 0,
                                     reinterpret_cast<LPARAM>(this));
        }
        const double fx = static_cast<double>(point.x - plot.left) / plot.Width();
        const double fy = 1.0 - static_cast<double>(point.y - plot.top) / plot.Height();
        const double x0 = pCurve->GetMinX(LINEAR, LINEAR);
        const double x1 = pCurve->GetMaxX(LINEAR, LINEAR);
        const double y0 = pCurve->GetMinY(LINEAR, LINEAR);
        const double y1 = pCurve->GetMaxY(LINEAR, LINEAR);
        strText.Format("(%s %s, %s %s)", FormatNumberDecimals(x0 + (x1 - x0) * fx, 3).GetString(),
                       pCurve->GetXUnit().GetString(),
                       FormatNumberDecimals(y0 + (y1 - y0) * fy, 3).GetString(),
                       pCurve->GetYUnit().GetString());
    }
    PostStatusText(3, strText);
}

void CCurveButtonPreviewWithTools::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!LockForPaint("CCurveButtonPreviewWithTools::DrawItem"))
        return;
    CButtonPreviewWithTools::DrawItem(lpDrawItemStruct);
    if (m_bClicked)
        if (CDC* pDC = GetDC())
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            CBrush brush(m_crMarker);
            pDC->FrameRect(&rcClient, &brush);
            ReleaseDC(pDC);
        }
    // The paint took the old lines away.
    if (m_bMarkersActive)
    {
        m_bFirstPending = true;
        m_bSecondPending = true;
        DrawIntervalMarkers(true, 2);
    }
    UnlockPreviews();
}
