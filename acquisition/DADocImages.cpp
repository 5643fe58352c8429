#include <algorithm>
#include <memory>
#include <new>

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"

namespace
{
constexpr const char* RETRACE_SUFFIX = " Retrace";
constexpr const char* UNIT_VOLT = "V";
// The single-sided XY limit of the high-voltage output, and that of a low-voltage head.
constexpr double XY_LIMIT_VOLTS = 140.0;
constexpr double XY_LIMIT_LOW_VOLTAGE_VOLTS = 150.0;
// X scanning modes that leave one direction unscanned.
constexpr int X_SCAN_ONLY_BACKWARD = 1;

// The volts the XY offsets' DAC centre puts the scanner at.
double OffsetsCentreVolts(const CPiezoSettings& piezo)
{
    return piezo.m_iXYOffsetDAC / CDADoc::HV_DAC_UNITS_PER_VOLT;
}

bool IsForwardType(int iType)
{
    return iType == CDADoc::IMAGE_FORWARD || iType == CDADoc::IMAGE_FORWARD_RETRACE;
}

bool IsRetraceType(int iType)
{
    return iType == CDADoc::IMAGE_FORWARD_RETRACE || iType == CDADoc::IMAGE_BACKWARD_RETRACE;
}

void Empty(CImageSTMAcquired* pImage)
{
    if (pImage)
        pImage->SetSize(0, 0);
}
} // namespace

CImageSTMAcquired* CDADoc::GetAcquiredImage(bool bForward, int iIndex) const
{
    if (iIndex < 0 || iIndex >= DADOC_DATA_INDICES)
        return nullptr;
    return bForward ? m_ppDataFwd[iIndex] : m_ppDataBck[iIndex];
}

BOOL CDADoc::ClearAcquiredImages()
{
    CAcquiredImagesHold hold(*this, true, "CDADoc::ClearAcquiredImages");
    if (!hold.IsHeld())
        return FALSE;
    for (CImageSTMAcquired** ppTable : {m_ppDataFwd, m_ppDataBck})
        for (int i = 0; i < DADOC_DATA_INDICES; ++i)
            if (CImageSTMAcquired* pImage = ppTable[i]; pImage && pImage->GetRows() > 0)
            {
                pImage->ZeroData();
                pImage->UpdateLimits();
            }
    return TRUE;
}

bool CDADoc::IsRetraceChannel(int iChannel) const
{
    const CChannelPrimary* pPrimary =
        m_pChannelsManagerInput ? m_pChannelsManagerInput->GetPrimaryChannelByIndex(iChannel) : nullptr;
    return pPrimary && pPrimary->m_strName.Find(RETRACE_SUFFIX) >= 0;
}

int CDADoc::GetRetraceDataIndex(int iChannel, bool bIgnoreRetrace) const
{
    const CChannelPrimary* pPrimary =
        m_pChannelsManagerInput ? m_pChannelsManagerInput->GetPrimaryChannelByIndex(iChannel) : nullptr;
    if (!pPrimary)
        return -1;
    const CChannelPrimary* pPartner =
        m_pChannelsManagerInput->GetPrimaryChannelByName(pPrimary->m_strName + RETRACE_SUFFIX);
    return pPartner ? pPartner->GetDataIndex(bIgnoreRetrace) : -1;
}

int CDADoc::GetAcquiredImageRows(int iType, int iChannel) const
{
    const int iIndex = IsRetraceType(iType) ? GetRetraceDataIndex(iChannel, true) : iChannel;
    const CImageSTMAcquired* pImage = iIndex >= 0 ? GetAcquiredImage(IsForwardType(iType), iIndex) : nullptr;
    return pImage ? pImage->GetRows() : -1;
}

int CDADoc::GetDefaultChannelRows(int iType) const
{
    if (!m_pChannelsManagerInput)
        return -1;
    return GetAcquiredImageRows(iType, m_pChannelsManagerInput->GetReferenceDataIndex());
}

void CDADoc::ResizeAcquiredImage(int iType, int iChannel, int iSize, bool bIsDataIndex)
{
    const int iIndex =
        IsRetraceType(iType) && !bIsDataIndex ? GetRetraceDataIndex(iChannel, false) : iChannel;
    if (iIndex < 0)
        return;
    ResizeAcquiredImageSquare(GetAcquiredImage(IsForwardType(iType), iIndex), iSize);
}

void CDADoc::ResizeAcquiredImageSquare(CImageSTMAcquired* pImage, int iSize)
{
    if (pImage)
        pImage->ResizeSquare(iSize);
}

void CDADoc::ResizeDataMatrix(int iSize, bool bShowWaitText)
{
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
    {
        CImageSTMAcquired* pForward = m_ppDataFwd[i];
        if (bShowWaitText && pForward)
        {
            CString text;
            text.Format("Resizing %s data matrix.\nPlease wait...",
                        pForward->GetAcquisitionPrimaryChannel().GetString());
            PostWaitTextToAcquisitionFrame(text);
        }
        // Emptied images stay empty: the coming scan does not fill them.
        if (pForward && pForward->GetRows() > 0)
            pForward->ResizeSquare(iSize);
        if (CImageSTMAcquired* pBackward = m_ppDataBck[i]; pBackward && pBackward->GetRows() > 0)
            pBackward->ResizeSquare(iSize);
    }
    if (bShowWaitText)
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_HIDE_WAIT_TEXT, 0, 0);
}

int CDADoc::GetUnfilledImages(int iPrimary, bool* pbForward, bool* pbBackward) const
{
    *pbForward = *pbBackward = false;
    const CChannelsManagerInput* pChannels = m_pChannelsManagerInput.get();
    const CChannelPrimary* pPrimary = pChannels ? pChannels->GetPrimaryChannelByIndex(iPrimary) : nullptr;
    // The slot where the channel's images were made and are filled, not its place in the list.
    const int iIndex = pPrimary ? pPrimary->m_iDataIndex : -1;
    if (iIndex < 0 || iIndex >= DADOC_DATA_INDICES)
    {
        LogMessage("[CDADoc::GetUnfilledImages] Primary channel %d has the data index %d outside 0 to %d",
                   iPrimary, iIndex, DADOC_DATA_INDICES - 1);
        return -1;
    }
    const CScanOptions* pOptions = GetScanOptions();
    const auto* pChannel =
        dynamic_cast<const CChannelInput*>(pChannels->GetChannelByName(pPrimary->m_strName, false));
    if (!pChannel || !pChannel->IsEnabled())
        *pbForward = *pbBackward = true;
    else if (pOptions && !pOptions->m_bRetraceMode && IsRetraceChannel(iPrimary))
        *pbForward = *pbBackward = true;
    else if (pOptions)
    {
        *pbBackward = pOptions->m_iXScanMode == X_SCAN_ONLY_FORWARD;
        *pbForward = pOptions->m_iXScanMode == X_SCAN_ONLY_BACKWARD;
    }
    return iIndex;
}

bool CDADoc::LockImages(const char* pszCaller)
{
    if (!LockMutex(DADOC_MUTEX_RESIZE, pszCaller))
        return false;
    // A line being copied in the meantime would write into freed or moved rows.
    if (!LockMutex(DADOC_MUTEX_LINE_COPY, pszCaller))
    {
        ReleaseMutex(DADOC_MUTEX_RESIZE);
        return false;
    }
    return true;
}

void CDADoc::UnlockImages()
{
    ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    ReleaseMutex(DADOC_MUTEX_RESIZE);
}

void CDADoc::ReleaseUnacquiredImages()
{
    if (!LockImages("CDADoc::ReleaseUnacquiredImages"))
        return;
    const CChannelsManagerInput* pChannels = m_pChannelsManagerInput.get();
    // The count is read again on every pass.
    for (int n = 0; pChannels && n < pChannels->GetPrimaryChannelCount(); ++n)
    {
        bool bForward = false;
        bool bBackward = false;
        const int iIndex = GetUnfilledImages(n, &bForward, &bBackward);
        if (iIndex < 0)
            continue;
        if (bForward)
            Empty(m_ppDataFwd[iIndex]);
        if (bBackward)
            Empty(m_ppDataBck[iIndex]);
    }
    UnlockImages();
}

void CDADoc::PrepareAcquiredImages(int iPoints)
{
    if (iPoints < 1)
        return;
    const CTopo* pTopo = m_pTopo.get();
    const CMeasure size(pTopo ? pTopo->GetSize() : 0.0, "nm");
    if (!LockImages("CDADoc::PrepareAcquiredImages"))
        return;
    const CChannelsManagerInput* pChannels = m_pChannelsManagerInput.get();
    for (int n = 0; pChannels && n < pChannels->GetPrimaryChannelCount(); ++n)
    {
        bool tbUnfilled[2] = {};
        const int iIndex = GetUnfilledImages(n, &tbUnfilled[0], &tbUnfilled[1]);
        if (iIndex < 0)
            continue;
        CImageSTMAcquired* const tpImages[2] = {m_ppDataFwd[iIndex], m_ppDataBck[iIndex]};
        for (int i = 0; i < 2; ++i)
        {
            CImageSTMAcquired* pImage = tpImages[i];
            if (!pImage)
                continue;
            if (tbUnfilled[i])
            {
                Empty(pImage);
                continue;
            }
            // An image with samples is resized as the line path resizes it (nothing changes at its
            // own size); an emptied one starts again at 0.
            if (pImage->GetRows() > 0 && pImage->GetRows() == pImage->GetColumns())
                pImage->ResizeSquare(iPoints);
            else
            {
                pImage->SetSize(iPoints, iPoints);
                pImage->ZeroData();
            }
            if (pTopo)
            {
                pImage->SetXAmplitude(size);
                pImage->SetYAmplitude(size);
            }
        }
    }
    UnlockImages();
}

void CDADoc::SetupPositionBackgroundImage()
{
    if (!m_pPositionBackgroundImage)
    {
        m_pPositionBackgroundImage.reset(new (std::nothrow) CImageSTMTrans);
        if (!m_pPositionBackgroundImage)
        {
            LogMessage("[CDADoc::SetupPositionBackgroundImage] Out of memory");
            return;
        }
    }
    const CHeadSettings* pHead = GetHeadSettings();
    const double lfLimit =
        pHead && pHead->m_bLowVoltageControlUnit ? XY_LIMIT_LOW_VOLTAGE_VOLTS : XY_LIMIT_VOLTS;
    double lfUpper = lfLimit;
    double lfLower = -lfLimit;
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings())
    {
        lfUpper = std::min(pPiezo->m_lfXYMaxVoltage, lfLimit);
        lfLower = std::max(pPiezo->m_lfXYMinVoltage, -lfLimit);
    }
    if (!LockMutex(DADOC_MUTEX_POSITION_IMAGE, "CDADoc::SetupPositionBackgroundImage"))
        return;
    CImageSTMTrans& image = *m_pPositionBackgroundImage;
    image.SetSize(POSITION_IMAGE_SIZE, POSITION_IMAGE_SIZE);
    image.Clear();
    const CMeasure amplitude(lfUpper - lfLower, UNIT_VOLT);
    const CMeasure offset(lfLower, UNIT_VOLT);
    image.SetXAmplitude(amplitude);
    image.SetYAmplitude(amplitude);
    image.SetXOffset(offset);
    image.SetYOffset(offset);
    // Where the paste reads the frame's first column and row.
    image.SetFastScanOffset(offset);
    image.SetSlowScanOffset(offset);
    ReleaseMutex(DADOC_MUTEX_POSITION_IMAGE);
}

void CDADoc::UpdatePositionBackgroundImage()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const CTopo* pTopo = m_pTopo.get();
    if (!pPiezo || !pTopo || !m_pPositionBackgroundImage)
        return;
    // The displayable copy of the finished image, taken while no release or resize changes it.
    std::unique_ptr<CImageSTM> pCopy;
    if (!LockMutex(DADOC_MUTEX_RESIZE, "CDADoc::UpdatePositionBackgroundImage"))
        return;
    if (const CImageSTMAcquired* pImage = GetAcquiredImage(true, 0); pImage && pImage->GetRows() > 0)
        pCopy.reset(pImage->ToImageSTM());
    ReleaseMutex(DADOC_MUTEX_RESIZE);
    if (!pCopy)
        return;
    const double lfCentre = OffsetsCentreVolts(*pPiezo);
    const CMeasure xPosition(GetXOffset() / pPiezo->GetXCalibration(0.0) + lfCentre, UNIT_VOLT);
    const CMeasure yPosition(GetYOffset() / pPiezo->GetYCalibration(0.0) + lfCentre, UNIT_VOLT);
    const double lfSize = pTopo->GetSize();
    const double lfXCalibration = pPiezo->GetXCalibration(lfSize);
    const double lfYCalibration = pPiezo->GetYCalibration(lfSize);
    const CMeasure xSize(lfSize / lfXCalibration, UNIT_VOLT);
    const CMeasure ySize(lfSize / lfYCalibration, UNIT_VOLT);
    const double lfAngle = pPiezo->GetAngle() + pTopo->m_lfAngle;
    const double lfZGain = pTopo->GetZGain(false);
    if (!LockMutex(DADOC_MUTEX_POSITION_IMAGE, "CDADoc::UpdatePositionBackgroundImage"))
        return;
    if (!m_pPositionBackgroundImage->FillFromImage(&pCopy->m_mxData, xSize, ySize, xPosition, yPosition,
                                                   lfAngle, lfXCalibration, lfYCalibration, lfZGain))
        LogMessage("[CDADoc::UpdatePositionBackgroundImage] The image was not pasted");
    ReleaseMutex(DADOC_MUTEX_POSITION_IMAGE);
}

bool CDADoc::DrawPositionBackgroundImage(std::uint32_t* pPixels, int iWidth, int iHeight,
                                         double lfHalfRangeVolts)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPixels || iWidth <= 0 || iHeight <= 0 || !(lfHalfRangeVolts > 0.0) || !pPiezo ||
        !m_pPositionBackgroundImage)
        return false;
    const double lfCentre = OffsetsCentreVolts(*pPiezo);
    // The picture's pixel of a point lies at half the side plus the volts times this scale.
    const double lfScale = iWidth / 2.0 / lfHalfRangeVolts;
    if (!LockMutex(DADOC_MUTEX_POSITION_IMAGE, "CDADoc::DrawPositionBackgroundImage"))
        return false;
    CImageSTMTrans& image = *m_pPositionBackgroundImage;
    CImageSTMTrans::Frame_t frame;
    bool bPainted = false;
    const bool bFramed = image.GetFrame(&frame);
    for (int y = 0; bFramed && y < iHeight; ++y)
    {
        // Rows from the bottom; the picture's row of the centre counts from the top.
        const double lfY = lfCentre + (iHeight / 2 - (iHeight - 1 - y)) / lfScale;
        std::uint32_t* pRow = pPixels + static_cast<std::size_t>(y) * iWidth;
        for (int x = 0; x < iWidth; ++x)
        {
            COLORREF crColor = 0;
            if (!image.GetColorAt(frame, lfCentre + (x - iWidth / 2) / lfScale, lfY, &crColor))
                continue;
            pRow[x] = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(crColor)) << 16) |
                      (static_cast<std::uint32_t>(GetGValue(crColor)) << 8) | GetBValue(crColor);
            bPainted = true;
        }
    }
    ReleaseMutex(DADOC_MUTEX_POSITION_IMAGE);
    return bPainted;
}

void CDADoc::DiscardPositionBackgroundImage()
{
    if (!m_pPositionBackgroundImage ||
        !LockMutex(DADOC_MUTEX_POSITION_IMAGE, "CDADoc::DiscardPositionBackgroundImage"))
        return;
    m_pPositionBackgroundImage->Clear();
    ReleaseMutex(DADOC_MUTEX_POSITION_IMAGE);
}
