#include "console/LayerChannelImage2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerSettings.h"
#include "console/ParentChannelsView.h"
#include "data/ImageSTMAcquired.h"
#include "data/STMPalette.h"
#include "foundation/LineFit.h"
#include "foundation/Logger.h"
#include "platform/ui/DC.h"

namespace
{
// The palette of a line without an image, made once rather than at every line.
const CSTMPalette& GreyPalette()
{
    static const CSTMPalette grey;
    return grey;
}
} // namespace

CLayerChannelImage2D::CLayerChannelImage2D(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_IMAGE_2D, pView, iWindow)
{
}

BOOL CLayerChannelImage2D::Draw(CDC* pDC, int /*iLeft*/, int /*iTop*/, int /*iRight*/, int /*iBottom*/,
                                BOOL bSingleLine, int iLine)
{
    if (!IsActive() || !GetView())
        return FALSE;
    if (bSingleLine && iLine >= 0 && iLine < CParentChannelsView::GetPointCount())
        return DrawLine(pDC, iLine, TRUE);
    return DrawAllLines(pDC);
}

BOOL CLayerChannelImage2D::DrawAllLines(CDC* pDC)
{
    CDADoc* pDoc = GetDADoc();
    if (!pDoc)
        return FALSE;
    CAcquiredImagesHold hold(*pDoc, true, "CLayerChannelImage2D::DrawAllLines");
    if (!hold.IsHeld())
        return FALSE;
    BOOL bDrawn = FALSE;
    for (int i = 0; i < CParentChannelsView::GetPointCount(); ++i)
        bDrawn = DrawLine(pDC, i, FALSE) || bDrawn;
    return bDrawn;
}

BOOL CLayerChannelImage2D::DrawLine(CDC* pDC, int iLine, BOOL bLock)
{
    const CViewerSettings* pSettings = GetWindowSettings();
    const CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(0) : nullptr;
    const CChannelInput* pChannel = pSlot ? pSlot->GetChannel() : nullptr;
    CDADoc* pDoc = GetDADoc();
    const int n = CParentChannelsView::GetPointCount();
    if (!pDC || !pChannel || !pDoc || pSettings->Is3DRepresentation() || iLine < 0 || iLine >= n)
        return FALSE;
    // The buffer holds the longest line the scan takes.
    if (n > DSP_MAX_POINTS_PER_LINE)
    {
        LogMessage("[CLayerChannelImage2D::DrawLine] A line of %d points is longer than the scan takes", n);
        return FALSE;
    }
    const int m = pSlot->GetDirection();
    const bool bForward = m != VIEWER_DIRECTION_BACKWARD;
    // Most lines of a scan finer than its window fall between two rows of pixels: they draw
    // nothing, so they neither hold the images nor read their samples.
    const RECT area = GetImageArea();
    int iTop = 0;
    int iBottom = 0;
    GetBand(iLine, n, area.top, area.bottom, &iTop, &iBottom);
    const int iBandWidth = area.right - area.left + 1;
    const int P = std::min(n, iBandWidth);
    if (P < 1 || iBottom < iTop)
        return FALSE;
    CAcquiredImagesHold hold(*pDoc, bLock != FALSE, "CLayerChannelImage2D::DrawLine");
    if (!hold.IsHeld())
        return FALSE;
    const CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(bForward, pChannel->GetDataIndex(false));
    const CScanOptions* pOptions = GetScanOptions();
    const bool bXScan = !pOptions || pOptions->m_iXScanMode != X_SCAN_ONLY_FORWARD;
    // Only the line's n samples are read: the rest of the buffer is left as it is.
    std::array<float, DSP_MAX_POINTS_PER_LINE> arrSamples;
    if (pImage && pImage->GetRows() == n && pImage->GetColumns() == n && (bForward || bXScan) &&
        pChannel->IsAcquired())
    {
        const short* psRow = pImage->m_mxData[iLine];
        std::copy(psRow, psRow + n, arrSamples.begin());
    }
    else
        std::fill_n(arrSamples.begin(), n, 0.0f);
    int iCount = n;
    double lfSlope = 0.0;
    double lfIntercept = 0.0;
    double lfMean = 0.0;
    LineFit(arrSamples.data(), iCount, pSlot->m_strFilter, lfSlope, lfIntercept, lfMean);
    const double lfGain = pSlot->m_lfRange != 0.0 ? pSlot->GetFactor() * 256.0 / pSlot->m_lfRange : 0.0;

    if (m_iLineWidth != n)
    {
        if (!m_line.Create(n, 1, 24))
            return FALSE;
        m_iLineWidth = n;
    }
    const CSTMPalette* pPalette = pImage && pImage->GetPalette() ? pImage->GetPalette() : &GreyPalette();
    BYTE* pbBits = m_line.GetBits();
    // Pixel s of the line shows sample s (n - 1) / (P - 1), stepped by whole and partial parts
    // instead of a division at every pixel; backward lines fill the pixels from the right.
    const int iSpan = std::max(P - 1, 1);
    const int iWhole = P < 2 ? 0 : (n - 1) / iSpan;
    const int iPart = P < 2 ? 0 : (n - 1) % iSpan;
    const int iLast = std::max(iCount - 1, 0);
    int iSample = 0;
    int iRemainder = 0;
    for (int s = 0; s < P; ++s)
    {
        const int U = std::min(iSample, iLast);
        const double lfIndex =
            std::trunc((arrSamples[U] - U * lfSlope - lfIntercept - lfMean) * lfGain) + 128.0;
        const int iIndex = std::isfinite(lfIndex) ? static_cast<int>(std::clamp(lfIndex, 0.0, 255.0)) : 128;
        const COLORREF color = pPalette->GetColor(iIndex);
        BYTE* pbPixel = pbBits + 3 * (m == VIEWER_DIRECTION_FORWARD ? s : P - 1 - s);
        pbPixel[0] = GetBValue(color);
        pbPixel[1] = GetGValue(color);
        pbPixel[2] = GetRValue(color);
        iSample += iWhole;
        iRemainder += iPart;
        if (iRemainder >= iSpan)
        {
            iRemainder -= iSpan;
            ++iSample;
        }
    }
    pDC->StretchBlt(area.left, iTop, iBandWidth, iBottom - iTop + 1, m_line.GetDC(), 0, 0, P, 1, SRCCOPY);
    return TRUE;
}
