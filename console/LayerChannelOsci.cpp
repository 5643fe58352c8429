#include "console/LayerChannelOsci.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerSettings.h"
#include "console/ParentChannelsView.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/LineFit.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Pen.h"
#include "platform/win/Time.h"

namespace
{
// By slot, then forward and backward.
constexpr COLORREF TRACE_COLORS[2][2] = {{0xFF4600, 0x0000F0}, {0x0099FF, 0x008000}};
} // namespace

CLayerChannelOsci::CLayerChannelOsci(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_OSCI, pView, iWindow)
{
}

COLORREF CLayerChannelOsci::GetTraceColor(int iTrace, bool bForward)
{
    return TRACE_COLORS[iTrace == 0 ? 0 : 1][bForward ? 0 : 1];
}

BOOL CLayerChannelOsci::Draw(CDC* pDC, int /*iLeft*/, int /*iTop*/, int /*iRight*/, int /*iBottom*/,
                             BOOL bSingleLine, int iLine)
{
    const CAcquisitionSettings* pAcquisition = GetAcquisitionSettings();
    const int r = std::max(pAcquisition ? pAcquisition->m_iMaxOsciLinesPerSecond : 1, 1);
    const CMicro* pMicro = GetMicro();
    const ULONGLONG ulNow = GetTickCount64();
    if (pMicro && !pMicro->m_bAcquisitionStopped && m_bDrawn && ulNow - m_ulLastDraw < 1000U / r)
        return FALSE;
    m_ulLastDraw = ulNow;
    m_bDrawn = true;
    const CViewerSettings* pSettings = GetWindowSettings();
    if (!pDC || !IsActive() || !pSettings || !pSettings->IsOsci())
        return FALSE;
    const int L = bSingleLine ? iLine : GetView()->GetCurrentLine();
    DrawGrid(pDC);
    DrawTrace(pDC, L, 0);
    DrawTrace(pDC, L, 1);
    return TRUE;
}

void CLayerChannelOsci::DrawGrid(CDC* pDC) const
{
    const RECT area = GetImageArea();
    pDC->FillSolidRect(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1,
                       RGB(255, 255, 255));
    CPen frame(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* pOld = pDC->SelectObject(&frame);
    const POINT corners[] = {{area.left, area.top},
                             {area.right, area.top},
                             {area.right, area.bottom},
                             {area.left, area.bottom},
                             {area.left, area.top}};
    pDC->Polyline(corners, 5);
    CPen dots(PS_DOT, 1, RGB(0, 0, 0));
    pDC->SelectObject(&dots);
    const int W = area.right - area.left;
    const int H = area.bottom - area.top;
    for (int k = 1; k < DIVISIONS; ++k)
    {
        const int y = area.top + H * k / DIVISIONS;
        const int x = area.left + W * k / DIVISIONS;
        pDC->MoveTo(area.left, y);
        pDC->LineTo(area.right, y);
        pDC->MoveTo(x, area.top);
        pDC->LineTo(x, area.bottom);
    }
    pDC->SelectObject(pOld);
}

void CLayerChannelOsci::DrawTrace(CDC* pDC, int iLine, int iTrace) const
{
    const CViewerSettings* pSettings = GetWindowSettings();
    const CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(iTrace) : nullptr;
    const CChannelInput* pChannel = pSlot ? pSlot->GetChannel() : nullptr;
    CDADoc* pDoc = GetDADoc();
    if (!pChannel || !pDoc || !pSlot->IsShown() || pSlot->m_lfRange == 0.0)
        return;
    const int n = CParentChannelsView::GetPointCount();
    if (n < 1 || n > DSP_MAX_POINTS_PER_LINE)
        return;
    if (iLine < 0 || iLine >= n)
        iLine = 0;
    const double lfFactor = pSlot->GetFactor();
    const double u0 = pChannel->GetOffsetForUnit(pSlot->m_strUnit);
    const RECT area = GetImageArea();
    double lfScale = (area.bottom - area.top - 1) / (DIVISIONS * pSlot->m_lfRange);
    if (pSlot->m_strFilter == "FFT")
        lfScale *= lfFactor * 10000.0 / (static_cast<double>(n) * n);
    const int y0 =
        area.top + (area.bottom - area.top - 1) / 2 - static_cast<int>(lfScale * pSlot->m_lfOffset);
    const int iDirection = pSlot->GetDirection();
    const CScanOptions* pOptions = GetScanOptions();
    const bool bXScan = !pOptions || pOptions->m_iXScanMode != X_SCAN_ONLY_FORWARD;
    CAcquiredImagesHold hold(*pDoc, true, "CLayerChannelOsci::DrawTrace");
    if (!hold.IsHeld())
        return;
    std::array<float, DSP_MAX_POINTS_PER_LINE> arrValues;
    std::vector<POINT> arrPoints;
    for (const bool bForward : {false, true})
    {
        const bool bAllowed =
            bForward ? iDirection != VIEWER_DIRECTION_BACKWARD : iDirection != VIEWER_DIRECTION_FORWARD;
        const CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(bForward, pChannel->GetDataIndex(false));
        if (!pImage || !bAllowed)
            continue;
        arrValues.fill(0.0F);
        if (pImage->GetRows() == n && pImage->GetColumns() == n && (bForward || bXScan) &&
            pChannel->IsAcquired())
        {
            const short* psRow = pImage->m_mxData[iLine];
            for (int i = 0; i < n; ++i)
                arrValues[i] = static_cast<float>(u0 + lfFactor * psRow[bForward ? i : n - 1 - i]);
        }
        int iCount = n;
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        LineFit(arrValues.data(), iCount, pSlot->m_strFilter, a, b, c);
        // A single point has no line to draw, nor a place for the markers.
        if (iCount < 2)
            continue;
        arrPoints.resize(static_cast<std::size_t>(iCount));
        for (int i = 0; i < iCount; ++i)
        {
            const int x =
                area.left + 1 +
                static_cast<int>(static_cast<long long>(i) * (area.right - area.left - 1) / (iCount - 1));
            const double lfY = y0 - std::trunc((arrValues[i] - i * a - b - c) * lfScale);
            const double lfClamped = std::isfinite(lfY) ? std::clamp(lfY, static_cast<double>(area.top),
                                                                     static_cast<double>(area.bottom))
                                                        : y0;
            arrPoints[static_cast<std::size_t>(i)] = {
                std::clamp(x, static_cast<int>(area.left), static_cast<int>(area.right)),
                static_cast<int>(lfClamped)};
        }
        CPen pen(PS_SOLID, 1, GetTraceColor(iTrace, bForward));
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->Polyline(arrPoints.data(), iCount);
        pDC->SelectObject(pOld);
    }
}
