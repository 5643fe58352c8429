#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Rounding.h"
#include "platform/win/Time.h"

namespace
{
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
constexpr int WORD_OFFSETS = 71;
constexpr int WORD_RELEASE = 111;
constexpr int REFERENCE_FIXED = 0;
constexpr int REFERENCE_PREVIOUS = 1;
constexpr double RATE_TOLERANCE = 0.05;
constexpr double RATE_FLOOR = 0.0001;
constexpr int LOCAL_RADIUS = 2;

// Whole seconds of the process clock, as the rate estimates count them.
double WholeSeconds()
{
    return static_cast<double>(GetProcessClock() / 1000);
}

// A stored rate is replaced when it is about 0 or the new one differs by more than 5 %.
bool RateDiffers(double lfStored, double lfNew)
{
    return std::fabs(lfStored) < RATE_FLOOR || std::fabs((lfStored - lfNew) / lfStored) > RATE_TOLERANCE;
}

// The image's mean count, to the nearest count.
double RoundedMean(const CImageSTMAcquired& image)
{
    const long long llCount = static_cast<long long>(image.GetRows()) * image.GetColumns();
    if (llCount <= 0)
        return 0.0;
    long long llSum = 0;
    for (int r = 0; r < image.GetRows(); ++r)
        for (int c = 0; c < image.GetColumns(); ++c)
            llSum += image.m_mxData[r][c];
    return std::round(static_cast<double>(llSum) / static_cast<double>(llCount));
}

void WriteOffsetWord(CDPRam* pDPRam, const CMicro& micro)
{
    if (pDPRam)
        pDPRam->SetDPRamParameter(
            static_cast<int>((static_cast<unsigned int>(micro.m_iXOffsetDSP.load()) << 16) |
                             (static_cast<unsigned int>(micro.m_iYOffsetDSP.load()) & 0xFFFFu)),
            WORD_OFFSETS);
}

// The board holds the next image until it sees the low bit of int 111 change.
void ReleaseBoard()
{
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetDPRamParameter(pDPRam->GetDPRamParameter(WORD_RELEASE) ^ 1, WORD_RELEASE);
}
} // namespace

void CDriftCorrectionSettings::ProcessFrame(int iXOffsetDSP, int iYOffsetDSP, int iZOffsetDAC)
{
    if (m_bContinuousZ)
        ProcessFrameZ(iZOffsetDAC);
    if (m_bDiscrete || m_bContinuousXY)
        ProcessFrameXY(iXOffsetDSP, iYOffsetDSP);
    ReleaseBoard();
}

void CDriftCorrectionSettings::ProcessFrameZ(int iZOffsetDAC)
{
    const CDADoc* pDoc = GetDADoc();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pTopography = pInputs ? pInputs->FindChannel("Topography") : nullptr;
    const CImageSTMAcquired* pImage =
        pDoc && pTopography ? pDoc->GetAcquiredImage(true, pTopography->GetMainDataIndex()) : nullptr;
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pImage || !pPiezo || !pOffsets)
    {
        LogMessage("[CDriftCorrectionSettings::ProcessFrame] No topography image: the Z correction skips "
                   "this image");
        return;
    }
    const double lfZNow = iZOffsetDAC * CDsp::GetVoltsPerDACUnit() * pPiezo->GetZCalibration();
    if (!IsReferenceUsable(pImage, false))
    {
        if (m_iZCountdown > 0)
            --m_iZCountdown;
        if (m_iZCountdown == 0)
            StoreReference(*pImage, 0.0, 0.0, lfZNow, false);
        pOffsets->SetZOffsetValue(lfZNow, false);
        return;
    }
    if (!m_bAutoSpeedZ)
        return;
    // Right after a reference no whole second may have passed: no rate then.
    const double lfElapsed = WholeSeconds() - m_lfReferenceTimeZ;
    if (!(lfElapsed > 0.0))
        return;
    const double lfHeightNow = lfZNow + pTopography->DACToPhysical(RoundedMean(*pImage), "nm");
    const double lfHeightReference =
        m_lfReferenceZOffset + pTopography->DACToPhysical(RoundedMean(*m_pReferenceZ), "nm");
    const double lfRate = (lfHeightNow - lfHeightReference) / lfElapsed;
    if (!RateDiffers(m_lfSpeedZ, lfRate))
        return;
    m_lfSpeedZ = RoundToSignificantDigits(lfRate, 3);
    NotifyPanel();
}

void CDriftCorrectionSettings::ProcessFrameXY(int iXOffsetDSP, int iYOffsetDSP)
{
    const CDADoc* pDoc = GetDADoc();
    const CChannel* pChannel = GetReferenceChannel();
    const CImageSTMAcquired* pImage =
        pDoc && pChannel ? pDoc->GetAcquiredImage(true, pChannel->GetMainDataIndex()) : nullptr;
    CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pImage || !pMicro || !pTopo || !pOffsets)
    {
        LogMessage("[CDriftCorrectionSettings::ProcessFrame] No image of the reference channel: the XY "
                   "correction skips this image");
        return;
    }
    std::unique_ptr<CImageSTMAcquired> pWorking(pImage->GetRows() > 0 && pImage->GetColumns() > 0
                                                    ? pImage->PlaneCorrectAll()
                                                    : new (std::nothrow) CImageSTMAcquired(pImage));
    if (!pWorking)
        return;
    if (!IsReferenceUsable(pWorking.get(), true))
    {
        const double lfX = pOffsets->GetXOffset();
        const double lfY = pOffsets->GetYOffset();
        if (m_iXYCountdown > 0)
            --m_iXYCountdown;
        if (m_bDiscrete || m_iXYCountdown == 0)
            StoreReference(*pWorking, lfX, lfY, 0.0, true);
        pMicro->ChangeOffset(lfX, lfY, false, false, true, true);
        WriteOffsetWord(GetDPRam(), *pMicro);
        m_iLastXOffsetDSP = pMicro->m_iXOffsetDSP;
        m_iLastYOffsetDSP = pMicro->m_iYOffsetDSP;
        return;
    }
    const bool bSameWindow = iXOffsetDSP == m_iLastXOffsetDSP && iYOffsetDSP == m_iLastYOffsetDSP;
    if (GetImageSyncMode() != 1 && !bSameWindow && !m_bContinuousXY)
        return;
    double lfShiftX = 0.0;
    double lfShiftY = 0.0;
    if (!MeasureShift(*pWorking, &lfShiftX, &lfShiftY, nullptr))
        return;
    const double lfXBefore = pOffsets->GetXOffset();
    const double lfYBefore = pOffsets->GetYOffset();
    double lfX = lfXBefore;
    double lfY = lfYBefore;
    AddShiftInScannerAxes(lfShiftX, lfShiftY, &lfX, &lfY);
    if (m_bAutoSpeedXY)
        EstimateRates(lfX, lfY);
    if (m_bDiscrete)
        ApplyDiscreteOffsets(lfX, lfY);
    if (ReferenceNeedsRenewal(pWorking.get(), true) && m_iXYCountdown == 0)
        StoreReference(*pWorking, lfXBefore, lfYBefore, 0.0, true);
    m_iLastXOffsetDSP = pMicro->m_iXOffsetDSP;
    m_iLastYOffsetDSP = pMicro->m_iYOffsetDSP;
}

bool CDriftCorrectionSettings::MeasureShift(const CImageSTMAcquired& working, double* plfShiftX,
                                            double* plfShiftY,
                                            std::unique_ptr<CImageSTMAcquired>* ppCorrelation) const
{
    const CTopo* pTopo = GetTopo();
    std::unique_ptr<CImageSTMAcquired> pCorrelation(
        CImageSTMAcquired::CorrelationImage(m_pReferenceXY.get(), &working));
    if (!pCorrelation || !pTopo || pCorrelation->GetColumns() <= 0 || pCorrelation->GetRows() <= 0)
        return false;
    const double lfSize = pTopo->GetSize();
    int iColumns = 0;
    int iRows = 0;
    FindPeak(*pCorrelation, lfSize, &iColumns, &iRows);
    *plfShiftX = -iColumns * lfSize / pCorrelation->GetColumns();
    *plfShiftY = iRows * lfSize / pCorrelation->GetRows();
    const bool bLocalSearch = m_bFindLocalMaximum && m_bMaximumDriftCorrection;
    if (m_bMaximumDriftCorrection && !bLocalSearch &&
        std::hypot(*plfShiftX, *plfShiftY) > m_lfMaximumDriftCorrection)
        *plfShiftX = *plfShiftY = 0.0;
    if (ppCorrelation)
        *ppCorrelation = std::move(pCorrelation);
    return true;
}

void CDriftCorrectionSettings::AddShiftInScannerAxes(double lfShiftX, double lfShiftY, double* plfX,
                                                     double* plfY)
{
    const CTopo* pTopo = GetTopo();
    const double a = pTopo ? pTopo->m_lfAngle * DEGREES_TO_RADIANS : 0.0;
    *plfX += lfShiftX * std::cos(a) + lfShiftY * std::sin(a);
    *plfY += lfShiftY * std::cos(a) - lfShiftX * std::sin(a);
}

bool CDriftCorrectionSettings::CorrectMovieFrame(const CImageSTMAcquired& frame, CString* pstrMaximum,
                                                 std::unique_ptr<CImageSTMAcquired>* ppCorrelation)
{
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (m_iXYDriftCorrectionMethod < 0 || !pOffsets || frame.GetRows() <= 0 || frame.GetColumns() <= 0)
        return false;
    std::unique_ptr<CImageSTMAcquired> pWorking(frame.PlaneCorrectAll());
    if (!pWorking)
        return false;
    // The first frame, or one of another size, is the new reference.
    if (!m_pReferenceXY || m_pReferenceXY->GetColumns() != pWorking->GetColumns() ||
        m_pReferenceXY->GetRows() != pWorking->GetRows())
    {
        StoreReference(*pWorking, pOffsets->GetXOffset(), pOffsets->GetYOffset(), 0.0, true);
        return false;
    }
    double lfShiftX = 0.0;
    double lfShiftY = 0.0;
    if (!MeasureShift(*pWorking, &lfShiftX, &lfShiftY, ppCorrelation))
    {
        LogMessage(
            "[CDriftCorrectionSettings::CorrectMovieFrame] The frame could not be correlated: no correction");
        return false;
    }
    if (pstrMaximum)
        // A zero shift reads without a sign.
        pstrMaximum->Format("( %.2fnm, %.2fnm )", lfShiftX + 0.0, lfShiftY + 0.0);
    double lfX = pOffsets->GetXOffset();
    double lfY = pOffsets->GetYOffset();
    AddShiftInScannerAxes(lfShiftX, lfShiftY, &lfX, &lfY);
    if (lfShiftX != 0.0 || lfShiftY != 0.0)
        MoveScanOffsets(true, lfX, lfY);
    if (m_iXYDriftCorrectionMethod == 1)
        StoreReference(*pWorking, lfX, lfY, 0.0, true);
    return true;
}

double CDriftCorrectionSettings::CorrectMovieHeight(const CImageSTMAcquired& topography)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pChannel = pInputs ? pInputs->FindChannel("Topography") : nullptr;
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (m_iXYDriftCorrectionMethod < 0 || !pChannel || !pOffsets || topography.GetRows() <= 0 ||
        topography.GetColumns() <= 0)
        return 0.0;
    const double lfHeight = pChannel->DACToPhysical(RoundedMean(topography), "nm");
    if (!std::isfinite(lfHeight))
        return 0.0;
    // Against the first frame only: a reference that followed the frames would let the drift
    // add up unseen.
    if (!m_bMovieHeightReference)
    {
        m_bMovieHeightReference = true;
        m_lfMovieHeightReference = lfHeight;
        return 0.0;
    }
    // The higher offset holds the tip where the first frame had it: the topography reads lower.
    const double lfBefore = pOffsets->GetZOffset();
    const double lfTarget = WithinZRange(lfBefore + lfHeight - m_lfMovieHeightReference);
    if (lfTarget == lfBefore)
        return 0.0;
    pOffsets->ChangeZOffset(lfTarget, true);
    return pOffsets->GetZOffset() - lfBefore;
}

void CDriftCorrectionSettings::ResetReference()
{
    m_pReferenceXY.reset();
    m_bMovieHeightReference = false;
}

void CDriftCorrectionSettings::FindPeak(const CImageSTMAcquired& correlation, double lfSize, int* piColumns,
                                        int* piRows) const
{
    const int iRows = correlation.GetRows();
    const int iColumns = correlation.GetColumns();
    int iRowFirst = 0;
    int iRowEnd = iRows;
    int iColumnFirst = 0;
    int iColumnEnd = iColumns;
    const bool bLocalSearch = m_bFindLocalMaximum && m_bMaximumDriftCorrection;
    if (bLocalSearch && iRows > 0 && iColumns > 0 && lfSize > 0.0)
    {
        const double lfRowReach = m_lfMaximumDriftCorrection / (lfSize / iRows);
        const double lfColumnReach = m_lfMaximumDriftCorrection / (lfSize / iColumns);
        iRowFirst = std::max(0, static_cast<int>(std::floor(iRows / 2 - lfRowReach)));
        iRowEnd = std::min(iRows, static_cast<int>(std::ceil(iRows / 2 + lfRowReach)));
        iColumnFirst = std::max(0, static_cast<int>(std::floor(iColumns / 2 - lfColumnReach)));
        iColumnEnd = std::min(iColumns, static_cast<int>(std::ceil(iColumns / 2 + lfColumnReach)));
    }
    double lfBest = -DBL_MAX;
    *piColumns = 0;
    *piRows = 0;
    for (int r = iRowFirst; r < iRowEnd; ++r)
        for (int c = iColumnFirst; c < iColumnEnd; ++c)
        {
            const double lfValue = correlation.m_mxData[r][c];
            if (lfValue > lfBest && (!bLocalSearch || IsLocalMaximum(correlation, c, r, lfSize)))
            {
                lfBest = lfValue;
                *piColumns = c - (iColumns / 2 - 1);
                *piRows = r - (iRows / 2 - 1);
            }
        }
}

bool CDriftCorrectionSettings::IsLocalMaximum(const CImageSTMAcquired& correlation, int iColumn, int iRow,
                                              double lfSize) const
{
    const int iRows = correlation.GetRows();
    const int iColumns = correlation.GetColumns();
    const double lfX = lfSize * (iColumn - (iColumns / 2 - 1)) / iColumns;
    const double lfY = lfSize * (iRow - (iRows / 2 - 1)) / iRows;
    if (std::hypot(lfX, lfY) > m_lfMaximumDriftCorrection)
        return false;
    const short value = correlation.m_mxData[iRow][iColumn];
    for (int r = std::max(0, iRow - LOCAL_RADIUS); r <= std::min(iRows - 1, iRow + LOCAL_RADIUS); ++r)
        for (int c = std::max(0, iColumn - LOCAL_RADIUS); c <= std::min(iColumns - 1, iColumn + LOCAL_RADIUS);
             ++c)
            if (correlation.m_mxData[r][c] > value)
                return false;
    return true;
}

bool CDriftCorrectionSettings::IsReferenceUsable(const CImageSTMAcquired* pImage, bool bXY)
{
    const CImageSTMAcquired* pReference = bXY ? m_pReferenceXY.get() : m_pReferenceZ.get();
    if (!pReference || (bXY ? m_iXYCountdown : m_iZCountdown) > 0)
        return false;
    if (!pImage)
        return true;
    if (pImage->GetColumns() != pReference->GetColumns())
        return false;
    return (bXY && GetReferenceMode() != 2) || !ReferenceNeedsRenewal(pImage, bXY);
}

bool CDriftCorrectionSettings::ReferenceNeedsRenewal(const CImageSTMAcquired* pImage, bool bXY)
{
    const CImageSTMAcquired* pReference = bXY ? m_pReferenceXY.get() : m_pReferenceZ.get();
    if (!pReference || (bXY ? m_iXYCountdown : m_iZCountdown) > 0)
        return true;
    const int iMode = GetReferenceMode();
    if (iMode == REFERENCE_FIXED)
        return false;
    if (iMode == REFERENCE_PREVIOUS)
        return true;
    const CTopo* pTopo = GetTopo();
    const double lfSizeAngstrom = pTopo ? pTopo->GetSize() * 10.0 : 0.0;
    const double lfAngle = pTopo ? pTopo->m_lfAngle.load() : 0.0;
    if (!pImage || pImage->GetRows() != pReference->GetRows() ||
        pImage->GetColumns() != pReference->GetColumns() ||
        std::lround(lfSizeAngstrom) != std::lround(pReference->GetXAmplitudeInUnit("nm") * 10.0) ||
        lfAngle != pReference->GetAngle())
        return true;
    if (!m_bDiscrete && bXY)
        m_iXYCountdown = 2;
    return false;
}

void CDriftCorrectionSettings::StoreReference(const CImageSTMAcquired& image, double lfX, double lfY,
                                              double lfZ, bool bXY)
{
    std::unique_ptr<CImageSTMAcquired>& pReference = bXY ? m_pReferenceXY : m_pReferenceZ;
    pReference.reset(new (std::nothrow) CImageSTMAcquired(&image));
    if (pReference)
        if (const CTopo* pTopo = GetTopo())
        {
            pReference->SetAngle(pTopo->m_lfAngle);
            pReference->SetXAmplitude(CMeasure(pTopo->GetSize(), "nm"));
        }
    const double lfNow = GetProcessClock() / 1000.0;
    if (bXY)
    {
        m_lfReferenceX = lfX;
        m_lfReferenceY = lfY;
        m_iXYCountdown = 0;
        m_lfReferenceTimeXY = lfNow;
    }
    else
    {
        m_lfReferenceZOffset = lfZ;
        m_iZCountdown = 0;
        m_lfReferenceTimeZ = lfNow;
    }
}

void CDriftCorrectionSettings::EstimateRates(double lfX, double lfY)
{
    // Right after a reference no whole second may have passed: no rate then.
    const double lfElapsed = WholeSeconds() - m_lfReferenceTimeXY;
    if (!(lfElapsed > 0.0))
        return;
    const double vx = (lfX - m_lfReferenceX) / lfElapsed;
    const double vy = (lfY - m_lfReferenceY) / lfElapsed;
    if (!RateDiffers(m_lfSpeedX, vx) && !RateDiffers(m_lfSpeedY, vy))
        return;
    m_lfSpeedX = RoundToSignificantDigits(vx, 3);
    m_lfSpeedY = RoundToSignificantDigits(vy, 3);
    NotifyPanel();
}

void CDriftCorrectionSettings::ApplyDiscreteOffsets(double lfX, double lfY)
{
    CScanningOffsets* pOffsets = GetScanningOffsets();
    CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pOffsets || !pMicro || !pTopo)
        return;
    const double lfXOld = pOffsets->GetXOffset();
    const double lfYOld = pOffsets->GetYOffset();
    const double lfAngle = (pTopo->m_lfAngle + (pPiezo ? pPiezo->GetAngle() : 0.0)) * DEGREES_TO_RADIANS;
    // An axis the scanner cannot reach stays where it is.
    if (!CTopo::IsChangeAllowed("X Offset", lfX, pTopo->GetSize(), pTopo->GetXYGain(), lfX, lfYOld, lfAngle))
        lfX = lfXOld;
    if (!CTopo::IsChangeAllowed("Y Offset", lfY, pTopo->GetSize(), pTopo->GetXYGain(), lfX, lfY, lfAngle))
        lfY = lfYOld;
    pOffsets->SetXYOffsetValues(lfX, lfY, true);
    auto* plfX = new (std::nothrow) double(lfX);
    auto* plfY = new (std::nothrow) double(lfY);
    if (!PostToPanel(PANEL_WINDOW_DRIFT_CORRECTION, WM_DRIFT_OFFSETS, reinterpret_cast<WPARAM>(plfX),
                     reinterpret_cast<LPARAM>(plfY)))
    {
        delete plfX;
        delete plfY;
    }
    const double lfXCalibration = pPiezo ? std::fabs(pPiezo->GetXCalibration()) : 0.0;
    const double lfYCalibration = pPiezo ? std::fabs(pPiezo->GetYCalibration()) : 0.0;
    auto units = [](double lfNm, double lfCalibration)
    { return lfCalibration > 0.0 ? std::trunc(lfNm / lfCalibration * HIGH_VOLTAGE_DAC_PER_NM) : 0.0; };
    if (units(lfX, lfXCalibration) != units(lfXOld, lfXCalibration) ||
        units(lfY, lfYCalibration) != units(lfYOld, lfYCalibration))
    {
        pMicro->ChangeOffset(lfX, lfY, false, false, true, true);
        WriteOffsetWord(GetDPRam(), *pMicro);
    }
}
