#include <cmath>

#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"

namespace
{
// The scan window's limits, which the board checks the ramped scan against.
constexpr int PARAMETER_SCAN_X_MAX = 114;
constexpr int PARAMETER_SCAN_X_MIN = 115;
constexpr int PARAMETER_SCAN_Y_MAX = 116;
constexpr int PARAMETER_SCAN_Y_MIN = 117;
// The drift correction's modes that keep the board's window where the correction put it.
constexpr int DRIFT_MODE_FINE = 2;
constexpr int DRIFT_MODE_AUTO = 4;
// Images the drift correction waits before it takes a new reference.
constexpr int DRIFT_REFERENCE_WAIT = 2;

// The calibration at size 0, unsigned; 0 without a scanner.
double CalibrationAtSizeZero(bool bX)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return 0.0;
    return std::fabs(bX ? pPiezo->GetXCalibration(0.0) : pPiezo->GetYCalibration(0.0));
}

bool DriftCorrectionKeepsTheWindow()
{
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    if (!pDrift || !pDrift->m_bContinuousXY)
        return false;
    const int iType = pDrift->m_iType;
    return iType == DRIFT_MODE_FINE || iType == DRIFT_MODE_AUTO;
}

bool IsJumping()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bJumpingMode;
}
} // namespace

int CMicro::OffsetNanometersToUnits(double lfNanometers, bool bX)
{
    const double lfCalibration = CalibrationAtSizeZero(bX);
    if (!(lfCalibration > 0.0))
        return 0;
    const double lfUnits = std::trunc(lfNanometers / lfCalibration * OFFSET_UNITS_PER_VOLT);
    // Far beyond any voltage window; kept inside an int so the comparison stays defined.
    return static_cast<int>(std::fmax(std::fmin(lfUnits, 2147483647.0), -2147483647.0));
}

double CMicro::OffsetUnitsToNanometers(int iUnitsFromOrigin, bool bX)
{
    // The axis's own calibration for the origin too, so that a change to a point and back to nm
    // gives that point again.
    const double lfCalibration = CalibrationAtSizeZero(bX);
    return lfCalibration * (static_cast<double>(iUnitsFromOrigin) + GetOffsetOrigin()) /
           OFFSET_UNITS_PER_VOLT;
}

int CMicro::GetOffsetOrigin()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? pPiezo->m_iXYOffsetDAC : 0;
}

int CMicro::ChangeOffset(double lfXNanometers, double lfYNanometers, bool bSend, bool bShowProgress,
                         bool bKeepDriftState, bool bForce)
{
    CScanningOffsets* pOffsets = GetScanningOffsets();
    const int iOrigin = GetOffsetOrigin();
    const int x0 = OffsetNanometersToUnits(pOffsets ? pOffsets->GetXOffset() : 0.0, true) - iOrigin;
    const int y0 = OffsetNanometersToUnits(pOffsets ? pOffsets->GetYOffset() : 0.0, false) - iOrigin;
    int x1 = OffsetNanometersToUnits(lfXNanometers, true) - iOrigin;
    int y1 = OffsetNanometersToUnits(lfYNanometers, false) - iOrigin;
    if (!bForce && x0 == x1 && y0 == y1 && !m_bFirstTimeChangeOffset)
        return OFFSET_UNCHANGED;
    m_bFirstTimeChangeOffset = false;
    if (!bKeepDriftState)
        if (CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings())
        {
            pDrift->m_iXYCountdown = DRIFT_REFERENCE_WAIT;
            pDrift->m_iZCountdown = DRIFT_REFERENCE_WAIT;
        }

    CDPRam* pDPRam = GetDPRam();
    CPio* pPio = GetPio();
    // The output object drives the ramp; without it the board keeps its offset until the scan
    // parameters go again.
    const bool bBoard = bSend && pDPRam && pPio && CDPRam::IsDspBoardPresent();
    int iResult = OFFSET_CHANGED;
    if (bBoard)
    {
        const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        const bool bRamped =
            (IsJumping()
                 ? pPio->MoveOffsetJumping(x0, y0, x1, y1, bShowProgress)
                 : pPio->MoveOffset(x0, y0, x1, y1, pPiezo ? pPiezo->m_lfXYOffsetSpeed : 0.0, bShowProgress));
        if (!bRamped)
        {
            // The board is wherever the ramp was last seen, which the ramp stored.
            LogMessage(
                "[CMicro::ChangeOffset] The offset ramp did not end: the scan offset stays where it was "
                "last seen");
            iResult = OFFSET_RAMP_FAILED;
            x1 = OffsetNanometersToUnits(pOffsets ? pOffsets->GetXOffset() : 0.0, true) - iOrigin;
            y1 = OffsetNanometersToUnits(pOffsets ? pOffsets->GetYOffset() : 0.0, false) - iOrigin;
        }
    }
    if (iResult == OFFSET_CHANGED && pOffsets)
    {
        pOffsets->SetXOffset(lfXNanometers, true);
        pOffsets->SetYOffset(lfYNanometers, true);
    }
    if (bBoard)
    {
        pDPRam->SetDPRamParameter(GetScanXMaxDAC(), PARAMETER_SCAN_X_MAX);
        pDPRam->SetDPRamParameter(GetScanXMinDAC(), PARAMETER_SCAN_X_MIN);
        pDPRam->SetDPRamParameter(GetScanYMaxDAC(), PARAMETER_SCAN_Y_MAX);
        pDPRam->SetDPRamParameter(GetScanYMinDAC(), PARAMETER_SCAN_Y_MIN);
    }
    m_iXOffsetActual = x1;
    m_iYOffsetActual = y1;
    if (!DriftCorrectionKeepsTheWindow())
    {
        m_iXOffsetDSP = x1;
        m_iYOffsetDSP = y1;
    }
    if (bSend && pDPRam)
    {
        pDPRam->SetAction(DO_NOTHING);
        pDPRam->SendAcquisitionParameters();
    }
    return iResult;
}
