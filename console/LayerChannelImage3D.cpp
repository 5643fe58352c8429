#include "console/LayerChannelImage3D.h"

#include <algorithm>
#include <array>

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerSettings.h"
#include "console/ParentChannelsView.h"
#include "data/CommonSTMViewInterface.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/LineFit.h"
#include "foundation/Logger.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"

namespace
{
constexpr const char* MESSAGE_REVERT_TO_2D =
    "Zolt will revert to 2D representation mode to prevent hanging.\nPlease, change your parameters before "
    "selecting 3D representation mode again.\n\nYou can:"
    "\n\t-Decrease the speed."
    "\n\t-Decrease the number of points."
    "\n\t-Decrease the quality in the 3D Settings Dialog.";

bool IsScanRunning()
{
    const CMicro* pMicro = GetMicro();
    return pMicro && !pMicro->m_bAcquisitionStopped;
}

// The first slot's image, forward else backward.
const CImageSTMAcquired* SlotImage(const CViewerChannelSettings* pSlot)
{
    const CImageSTMAcquired* pImage = pSlot->GetForwardImage();
    return pImage ? pImage : pSlot->GetBackwardImage();
}

// Row iLine of the acquired image into row (rows - 1 - iLine) of the display image, as the picture
// shows the scan: a forward line read from its end, in the slot's unit, levelled by its filter. The
// images must be the same size and held.
void FillDisplayRow(const CViewerChannelSettings* pSlot, const CImageSTMAcquired* pImage, int iLine,
                    CImageSTM* pDisplay)
{
    const int w = pImage->GetColumns();
    const int iRows = pImage->GetRows();
    if (iLine < 0 || iLine >= iRows || w > DSP_MAX_POINTS_PER_LINE)
        return;
    const bool bForward = pImage == pSlot->GetForwardImage();
    std::array<float, DSP_MAX_POINTS_PER_LINE> arrSamples{};
    const short* psRow = pImage->m_mxData[iLine];
    const double lfFactor = pSlot->GetFactor();
    for (int i = 0; i < w; ++i)
        arrSamples[i] = static_cast<float>(psRow[bForward ? w - 1 - i : i] * lfFactor);
    int iCount = w;
    double lfSlope = 0.0;
    double lfIntercept = 0.0;
    double lfMean = 0.0;
    LineFit(arrSamples.data(), iCount, pSlot->m_strFilter, lfSlope, lfIntercept, lfMean);
    double* plfRow = pDisplay->m_mxData[iRows - 1 - iLine];
    for (int i = 0; i < std::min(iCount, w); ++i)
        plfRow[i] = arrSamples[i] - i * lfSlope - lfIntercept - lfMean;
}
} // namespace

CLayerChannelImage3D::CLayerChannelImage3D(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_IMAGE_3D, pView, iWindow)
{
}

CLayerChannelImage3D::~CLayerChannelImage3D()
{
    if (m_hDrawDib)
        DrawDibClose(m_hDrawDib);
}

void CLayerChannelImage3D::Reset()
{
    m_lfQuality = 1.0;
    m_iSkipped = 0;
    m_lfDuration = -1.0;
}

std::unique_ptr<CImageSTM> CLayerChannelImage3D::MakeDisplayImage(const CViewerSettings* pSettings)
{
    const CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(0) : nullptr;
    CDADoc* pDoc = GetDADoc();
    if (!pSlot || !pSlot->GetChannel() || !pDoc)
        return nullptr;
    CAcquiredImagesHold hold(*pDoc, true, "CLayerChannelImage3D::MakeDisplayImage");
    const CImageSTMAcquired* pImage = hold.IsHeld() ? SlotImage(pSlot) : nullptr;
    if (!pImage || pImage->GetRows() < 1)
        return nullptr;
    // Built line by line as the scan's lines come in, so that a rebuild shows what the lines drew.
    auto pDisplay = std::make_unique<CImageSTM>();
    pDisplay->SetSize(pImage->GetRows(), pImage->GetColumns());
    for (int r = 0; r < pImage->GetRows(); ++r)
        FillDisplayRow(pSlot, pImage, r, pDisplay.get());
    pDisplay->UpdateLimits();
    pDisplay->SetPalette(pImage->GetPalette());
    pDisplay->Set3DParam(pSettings->Get3DParam());
    return pDisplay;
}

void CLayerChannelImage3D::Rebuild()
{
    m_pDisplayImage.reset();
    const CViewerSettings* pSettings = GetWindowSettings();
    if (!pSettings || !pSettings->Is3DRepresentation())
        return;
    m_pDisplayImage = MakeDisplayImage(pSettings);
    if (!m_pDisplayImage)
        return;
    Reset();
    m_bRebuild = false;
}

void CLayerChannelImage3D::UpdateLine(int iLine)
{
    const CViewerSettings* pSettings = GetWindowSettings();
    const CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(0) : nullptr;
    CDADoc* pDoc = GetDADoc();
    if (!pSlot || !pDoc || !pSettings->Is3DRepresentation() || !pSlot->GetChannel() || !m_pDisplayImage)
        return;
    CAcquiredImagesHold hold(*pDoc, true, "CLayerChannelImage3D::UpdateLine");
    const CImageSTMAcquired* pImage = hold.IsHeld() ? SlotImage(pSlot) : nullptr;
    if (!pImage)
        return;
    if (m_pDisplayImage->GetColumns() != pImage->GetColumns() ||
        m_pDisplayImage->GetRows() != pImage->GetRows())
    {
        Rebuild();
        if (!m_pDisplayImage)
            return;
    }
    FillDisplayRow(pSlot, pImage, iLine, m_pDisplayImage.get());
    m_pDisplayImage->SetRedraw(TRUE);
}

BOOL CLayerChannelImage3D::Draw3D(CDC* pDC, const RECT& rect)
{
    if (m_bRebuild || !m_pDisplayImage)
        Rebuild();
    const ULONGLONG ulNow = GetTickCount64();
    if (IsScanRunning())
    {
        const double lfElapsed = static_cast<double>(ulNow - m_ulLastDraw) / 1000.0;
        const double D = m_lfDuration;
        if (D > 0.0 && 0.7 * D > 0.3 * lfElapsed)
        {
            const CMicro* pMicro = GetMicro();
            const double lfImageTime = CParentChannelsView::GetPointCount() * pMicro->GetLineTime();
            if (D > lfImageTime)
                return FALSE;
            ++m_iSkipped;
            return TRUE;
        }
        m_lfQuality = 1.0 / (m_iSkipped + 1);
        if (m_lfQuality < MIN_QUALITY)
            return FALSE;
        m_iSkipped = 0;
    }
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    pDC->LineTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.left, rect.top);
    const CViewerSettings* pSettings = GetWindowSettings();
    const CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(0) : nullptr;
    if (!m_pDisplayImage || !pSlot || !pSlot->GetChannel())
        return TRUE;
    // Heights are scaled by the slot's range, as the 2D picture's palette is: a range typed in the
    // window raises or flattens the relief at the next drawing.
    m_pDisplayImage->m_fColourScale = CCommonSTMViewInterface::ColourScaleOf(pSlot->m_lfRange, 0.0);
    m_pDisplayImage->SetRedraw(TRUE);
    // The image's picture reaches the window only through a handle of the video library's.
    if (!m_hDrawDib)
        m_hDrawDib = DrawDibOpen();
    m_pDisplayImage->DrawImage(pDC, m_hDrawDib, rect.right - rect.left - 2, rect.bottom - rect.top - 2,
                               rect.left + 1, rect.top + 1, nullptr, false);
    m_ulLastDraw = GetTickCount64();
    m_lfDuration = static_cast<double>(m_ulLastDraw - ulNow) / 1000.0;
    return TRUE;
}

BOOL CLayerChannelImage3D::Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL /*bSingleLine*/,
                                int /*iLine*/)
{
    const CViewerSettings* pSettings = GetWindowSettings();
    if (!IsActive() || m_bGaveUp || !pDC || !pSettings || !pSettings->Is3DRepresentation())
        return FALSE;
    if (Draw3D(pDC, {iLeft, iTop, iRight, iBottom}))
        return TRUE;
    // Shown by the frame and switched by the general screen once this paint is over.
    m_bGaveUp = true;
    LogMessage("[CLayerChannelImage3D::Draw] The 3D picture cannot keep up with the scan: back to 2D");
    PostMessageBoxToAcquisitionFrame(MESSAGE_REVERT_TO_2D, MB_ICONINFORMATION | MB_OK);
    PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_REVERT_TO_2D, 0, 0);
    return TRUE;
}
