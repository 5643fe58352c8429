#include "acquisition/DriftCorrectionSettings.h"

#include <cstdlib>
#include <iterator>

#include "acquisition/AtomTrackingData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
constexpr int XY_RATE_WORDS[] = {40, 41};
constexpr int Z_RATE_WORDS[] = {67};
} // namespace

CDriftCorrectionSettings::CDriftCorrectionSettings(bool bMovie)
{
    CIniFile* pIni = bMovie ? GetIniFile() : nullptr;
    if (!pIni)
        return;
    m_iXYDriftCorrectionMethod = ParseXYDriftCorrectionMethod(
        pIni->GetString(SECTION_MOVIE_ACQUISITION, "XY Drift Correction Method"));
    m_bFindLocalMaximum =
        pIni->GetBool(SECTION_MOVIE_ACQUISITION, "Find local maximum when maximum drift correction allowed");
    m_iFrameSynchronization =
        ParseFrameSynchronization(pIni->GetString(SECTION_MOVIE_ACQUISITION, "Frame synchronization"));
}

int CDriftCorrectionSettings::ParseXYDriftCorrectionMethod(const CString& strText)
{
    if (strText == "Fixed" || strText == "Correlate first frame")
        return 0;
    if (strText == "Previous" || strText == "Correlate succesive frames")
        return 1;
    if (strText == "OFF")
        return -1;
    return 2;
}

int CDriftCorrectionSettings::ParseFrameSynchronization(const CString& strText)
{
    if (strText == "On")
        return 1;
    if (strText == "Off")
        return 0;
    return FRAME_SYNCHRONIZATION_AUTOMATIC;
}

CString CDriftCorrectionSettings::FormatFrameSynchronization(int iMode)
{
    return iMode == 1 ? "On" : iMode == 0 ? "Off" : "Automatic";
}

int CDriftCorrectionSettings::GetFrameSynchronization() const
{
    if (m_iFrameSynchronization != FRAME_SYNCHRONIZATION_AUTOMATIC)
        return m_iFrameSynchronization;
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bFrameSynchronization ? 1 : 0;
}

template <typename Work> void CDriftCorrectionSettings::WithThreadHeld(bool bStopThread, Work work)
{
    CDPRam* pDPRam = GetDPRam();
    const int iAction = pDPRam ? pDPRam->GetDPRamAction() : DO_NOTHING;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = bStopThread && pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    work();
    if (bStopped)
        pMicro->RestartThread();
    if (pDPRam)
        pDPRam->SetAction(iAction);
}

void CDriftCorrectionSettings::MoveScanOffsets(bool bUseGiven, double lfX, double lfY)
{
    if (m_bDiscrete)
        return;
    WithThreadHeld(true,
                   [bUseGiven, lfX, lfY]
                   {
                       if (CScanningOffsets* pOffsets = GetScanningOffsets(); pOffsets && bUseGiven)
                           pOffsets->SetXYOffsetValues(lfX, lfY);
                   });
}

void CDriftCorrectionSettings::SetType(int iType, bool /*bNotify*/)
{
    // The tip-position view that the notice would tell does not exist yet.
    m_iType = iType;
}

bool CDriftCorrectionSettings::InvalidateOnBoard(int iAction, const int* piRateWords, int iRateWords,
                                                 int* piWord2)
{
    CDPRam* pDPRam = GetDPRam();
    CMicro* pMicro = GetMicro();
    if (!pDPRam || !pMicro)
        return false;
    for (int i = 0; i < iRateWords; ++i)
        pDPRam->SetDPRamArrayValue(0.0f, piRateWords[i]);
    if (!pMicro->DoDSPAction(DO_PAUSE_DSP) || !pMicro->DoDSPAction(iAction))
    {
        // Word 2 is not the board's answer then: the offsets stay as they are.
        LogMessage("[CDriftCorrectionSettings::InvalidateOnBoard] The board did not end the correction (%d)",
                   iAction);
        return false;
    }
    *piWord2 = pDPRam->GetDPRamWord2();
    return true;
}

void CDriftCorrectionSettings::SetContinuousXYCorrection(bool bOn, bool bStopThread, bool /*bForce*/,
                                                         bool bOption)
{
    if (bOn)
    {
        m_bFirstContinuousCheck = true;
        m_bDiscrete = false;
        m_iReferenceMode = 2;
        m_iXYCountdown = 1;
        m_bContinuousXY = true;
        NotifyPanel();
        return;
    }
    // The mailbox passes through other actions meanwhile: atom tracking must not take them for
    // the end of its own.
    CAtomTrackingData* pTracking = GetAtomTrackingData();
    if (pTracking)
        pTracking->m_bWatchAction = false;
    m_bContinuousXY = false;
    WithThreadHeld(bStopThread,
                   [bOption]
                   {
                       int iWord2 = 0;
                       if (!InvalidateOnBoard(DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION, XY_RATE_WORDS,
                                              static_cast<int>(std::size(XY_RATE_WORDS)), &iWord2))
                           return;
                       const CPiezoSettings* pPiezo = GetActivePiezoSettings();
                       CScanningOffsets* pOffsets = GetScanningOffsets();
                       if (!pPiezo || !pOffsets)
                           return;
                       const int iHigh = iWord2 >> 16;
                       const int iLow = static_cast<short>(iWord2 & 0xFFFF);
                       const double lfX =
                           std::abs(pPiezo->GetXCalibration()) * iHigh / HIGH_VOLTAGE_DAC_PER_NM;
                       const double lfY =
                           std::abs(pPiezo->GetYCalibration()) * iLow / HIGH_VOLTAGE_DAC_PER_NM;
                       // The board stands at these offsets already: nothing to check or move.
                       pOffsets->SetXYOffsetValues(lfX, lfY, !bOption);
                   });
    if (pTracking)
        pTracking->m_bWatchAction = true;
    NotifyPanel();
}

void CDriftCorrectionSettings::SetContinuousZCorrection(bool bOn, bool bStopThread, bool bForce)
{
    if (bOn)
    {
        m_iReferenceMode = 2;
        m_iZCountdown = 1;
        m_bContinuousZ = true;
        NotifyPanel();
        return;
    }
    m_bContinuousZ = false;
    WithThreadHeld(bStopThread,
                   [bForce]
                   {
                       int iWord2 = 0;
                       if (!InvalidateOnBoard(DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION_Z, Z_RATE_WORDS,
                                              static_cast<int>(std::size(Z_RATE_WORDS)), &iWord2))
                           return;
                       const CPiezoSettings* pPiezo = GetActivePiezoSettings();
                       CScanningOffsets* pOffsets = GetScanningOffsets();
                       if (!pPiezo || !pOffsets)
                           return;
                       const double lfZ = pPiezo->GetZPolarity() * std::abs(pPiezo->GetZCalibration()) *
                                          iWord2 / HIGH_VOLTAGE_DAC_PER_NM;
                       if (bForce)
                           pOffsets->ChangeZOffset(lfZ, true);
                       else
                           pOffsets->SetZOffsetValue(lfZ, true);
                   });
    NotifyPanel();
}

void CDriftCorrectionSettings::NotifyPanel()
{
    PostToPanel(PANEL_WINDOW_DRIFT_CORRECTION, WM_THREAD_UPDATE, 0, 0);
}
