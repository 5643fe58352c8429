#include "acquisition/DriftCorrectionSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "acquisition/AtomTrackingData.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerSettings.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"

namespace
{
constexpr int XY_RATE_WORDS[] = {40, 41};
constexpr int Z_RATE_WORDS[] = {67};
constexpr int OPEN_LIMIT = 32767;
constexpr const char* SYNC_NAMES[] = {"Off", "On", "Auto"};
constexpr const char* REFERENCE_NAMES[] = {"Fixed", "Previous", "Auto"};
constexpr const char* MOVIE_REFERENCE_NAMES[] = {"Correlate first frame", "Correlate succesive frames",
                                                 "OFF"};

constexpr char KEY_TYPE[] = "Drift correction type";
constexpr char KEY_SYNC[] = "Image synchronization";
constexpr char KEY_REFERENCE[] = "Reference image";
constexpr char KEY_CHANNEL[] = "Reference channel";
constexpr char KEY_CHANNEL_AUTO[] = "Reference channel automatic";
constexpr char KEY_MAX_DRIFT_ON[] = "Maximum drift correction on";
constexpr char KEY_MAX_DRIFT[] = "Maximum drift correction";
constexpr char KEY_LOCAL_MAX[] = "Find local maximum if maximum drift exceeded";
constexpr char KEY_AUTO_XY[] = "Automatic continuous drift parameters";
constexpr char KEY_AUTO_Z[] = "Automatic continuous drift parameters Z";
constexpr const char* KEY_SPEEDS[] = {"Continuous drift X", "Continuous drift Y", "Continuous drift Z"};

// A rate in nm/s as offset DAC units per board sample.
float PerSample(double lfUnitsPerSecond)
{
    const CDsp* pDsp = GetDsp();
    const double lfSampling = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    if (!(lfSampling > 0.0) || !std::isfinite(lfUnitsPerSecond))
        return 0.0f;
    return static_cast<float>(lfUnitsPerSecond / lfSampling);
}
} // namespace

CDriftCorrectionSettings::CDriftCorrectionSettings()
{
    m_bFindLocalMaximum = true;
    CIniFile* pIni = GetIniFile();
    if (pIni)
    {
        auto has = [pIni](const char* pszKey) { return pIni->HasKey(SECTION, pszKey); };
        if (has(KEY_TYPE))
            SetType(static_cast<int>(pIni->GetNumber(SECTION, KEY_TYPE)), false);
        if (has(KEY_SYNC))
            SetImageSyncModeText(pIni->GetString(SECTION, KEY_SYNC));
        if (has(KEY_REFERENCE))
            SetReferenceModeText(pIni->GetString(SECTION, KEY_REFERENCE));
        if (has(KEY_CHANNEL))
        {
            const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
            m_pReferenceChannel =
                pInputs ? pInputs->FindChannel(pIni->GetString(SECTION, KEY_CHANNEL)) : nullptr;
            if (!m_pReferenceChannel)
                m_bReferenceChannelAuto = true;
        }
        if (has(KEY_CHANNEL_AUTO))
            m_bReferenceChannelAuto = pIni->GetBool(SECTION, KEY_CHANNEL_AUTO) || !m_pReferenceChannel;
        if (has(KEY_MAX_DRIFT_ON))
            m_bMaximumDriftCorrection = pIni->GetBool(SECTION, KEY_MAX_DRIFT_ON);
        if (has(KEY_MAX_DRIFT))
            m_lfMaximumDriftCorrection = pIni->GetNumber(SECTION, KEY_MAX_DRIFT);
        if (has(KEY_LOCAL_MAX))
            m_bFindLocalMaximum = pIni->GetBool(SECTION, KEY_LOCAL_MAX);
        if (has(KEY_AUTO_XY))
            m_bAutoSpeedXY = pIni->GetBool(SECTION, KEY_AUTO_XY);
        if (!m_bAutoSpeedXY)
        {
            if (has(KEY_SPEEDS[0]))
                m_lfSpeedX = pIni->GetNumber(SECTION, KEY_SPEEDS[0]);
            if (has(KEY_SPEEDS[1]))
                m_lfSpeedY = pIni->GetNumber(SECTION, KEY_SPEEDS[1]);
        }
        if (has(KEY_AUTO_Z))
            m_bAutoSpeedZ = pIni->GetBool(SECTION, KEY_AUTO_Z);
        if (!m_bAutoSpeedZ && has(KEY_SPEEDS[2]))
            m_lfSpeedZ = pIni->GetNumber(SECTION, KEY_SPEEDS[2]);
    }
    m_iTypeZ = 1;
    SetReferenceChannelAuto(m_bReferenceChannelAuto);
}

CDriftCorrectionSettings::~CDriftCorrectionSettings()
{
    CIniFile* pIni = m_bMovie ? nullptr : GetIniFile();
    if (!pIni)
        return;
    pIni->SetInt(SECTION, KEY_TYPE, m_iType);
    pIni->SetString(SECTION, KEY_SYNC, GetImageSyncModeText());
    pIni->SetString(SECTION, KEY_REFERENCE, GetReferenceModeText());
    const CChannel* pChannel = GetReferenceChannel();
    pIni->SetString(SECTION, KEY_CHANNEL, pChannel ? pChannel->GetName() : CString());
    pIni->SetBool(SECTION, KEY_CHANNEL_AUTO, m_bReferenceChannelAuto);
    pIni->SetBool(SECTION, KEY_MAX_DRIFT_ON, m_bMaximumDriftCorrection);
    pIni->SetNumber(SECTION, KEY_MAX_DRIFT, m_lfMaximumDriftCorrection);
    pIni->SetBool(SECTION, KEY_LOCAL_MAX, m_bFindLocalMaximum);
    pIni->SetBool(SECTION, KEY_AUTO_XY, m_bAutoSpeedXY);
    pIni->SetBool(SECTION, KEY_AUTO_Z, m_bAutoSpeedZ);
    const double tlfSpeeds[] = {m_lfSpeedX, m_lfSpeedY, m_lfSpeedZ};
    for (std::size_t i = 0; i < std::size(KEY_SPEEDS); ++i)
        pIni->SetNumber(SECTION, KEY_SPEEDS[i], tlfSpeeds[i]);
}

CDriftCorrectionSettings::CDriftCorrectionSettings(bool bMovie) : m_bMovie(bMovie)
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
    return SYNC_NAMES[std::clamp(iMode, 0, FRAME_SYNCHRONIZATION_AUTOMATIC)];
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

CString CDriftCorrectionSettings::GetImageSyncModeText() const
{
    return FormatFrameSynchronization(m_iImageSyncMode);
}

void CDriftCorrectionSettings::SetImageSyncModeText(const CString& strText)
{
    if (!strText.IsEmpty())
        m_iImageSyncMode = ParseFrameSynchronization(strText);
}

int CDriftCorrectionSettings::GetImageSyncMode(const CString& strText, bool bRaw) const
{
    const int iMode = strText.IsEmpty() ? m_iImageSyncMode : ParseFrameSynchronization(strText);
    if (bRaw || (iMode != FRAME_SYNCHRONIZATION_AUTOMATIC))
        return iMode;
    const CTopo* pTopo = GetTopo();
    if (!pTopo || pTopo->m_iPoints <= 0)
        return 1;
    return pTopo->m_lfFrequency / pTopo->m_iPoints > 1.0 ? 0 : 1;
}

CString CDriftCorrectionSettings::GetReferenceModeText() const
{
    const int iMode = m_iReferenceMode;
    if (m_bMovie)
        return MOVIE_REFERENCE_NAMES[iMode == 0 || iMode == 1 ? iMode : 2];
    return REFERENCE_NAMES[iMode == 0 || iMode == 1 ? iMode : 2];
}

void CDriftCorrectionSettings::SetReferenceModeText(const CString& strText)
{
    if (!strText.IsEmpty())
        m_iReferenceMode = ParseXYDriftCorrectionMethod(strText);
}

int CDriftCorrectionSettings::GetReferenceMode(const CString& strText) const
{
    return strText.IsEmpty() ? m_iReferenceMode : ParseXYDriftCorrectionMethod(strText);
}

void CDriftCorrectionSettings::SetReferenceChannel(CChannel* pChannel)
{
    if (!pChannel)
    {
        SetReferenceChannelAuto(true);
        return;
    }
    m_pReferenceChannel = pChannel;
}

void CDriftCorrectionSettings::SetReferenceChannelAuto(bool bAuto)
{
    m_bReferenceChannelAuto = bAuto;
    if (bAuto)
        m_pReferenceChannel = GetReferenceChannel();
}

CChannel* CDriftCorrectionSettings::GetReferenceChannel() const
{
    if (!m_bReferenceChannelAuto)
        return m_pReferenceChannel;
    // The channel of the general screen's first view.
    const CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    const CChannelsViewerSettings* pScreen = pViewers ? pViewers->GetSettings(0) : nullptr;
    const CViewerSettings* pView = pScreen ? pScreen->GetView(0) : nullptr;
    const CViewerChannelSettings* pSlot = pView ? pView->GetChannelSettings(0) : nullptr;
    CChannel* pChannel = pSlot ? pSlot->GetChannel() : nullptr;
    return pChannel ? pChannel : m_pReferenceChannel;
}

float CDriftCorrectionSettings::GetSpeedXDAC() const
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? PerSample(pMicro->XOffsetNanometersToDAC(m_lfSpeedX)) : 0.0f;
}

float CDriftCorrectionSettings::GetSpeedYDAC() const
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? PerSample(pMicro->YOffsetNanometersToDAC(m_lfSpeedY)) : 0.0f;
}

float CDriftCorrectionSettings::GetSpeedZDAC() const
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? PerSample(pMicro->ZOffsetNanometersToDAC(m_lfSpeedZ)) : 0.0f;
}

void CDriftCorrectionSettings::WriteBoardWords(CDPRam& dpram) const
{
    WriteWords(dpram, this);
}

void CDriftCorrectionSettings::WriteOffWords(CDPRam& dpram)
{
    WriteWords(dpram, nullptr);
}

void CDriftCorrectionSettings::WriteWords(CDPRam& dpram, const CDriftCorrectionSettings* pSettings)
{
    const CMicro* pMicro = GetMicro();
    int tiXY[4] = {-OPEN_LIMIT, OPEN_LIMIT, -OPEN_LIMIT, OPEN_LIMIT};
    const bool bXY = pSettings && pSettings->m_bContinuousXY && pMicro;
    if (bXY)
        pMicro->GetXYOffsetLimits(tiXY[0], tiXY[1], tiXY[2], tiXY[3], true);
    dpram.SetDPRamParameter(bXY ? pSettings->m_iType.load() : -1, 89);
    dpram.SetDPRamArrayValue(bXY ? pSettings->GetSpeedXDAC() : 0.0f, 40);
    dpram.SetDPRamArrayValue(bXY ? pSettings->GetSpeedYDAC() : 0.0f, 41);
    for (int i = 0; i < 4; ++i)
        dpram.SetDPRamParameter(tiXY[i], 121 + i);
    int tiZ[2] = {-OPEN_LIMIT, OPEN_LIMIT};
    const bool bZ = pSettings && pSettings->m_bContinuousZ && pMicro;
    if (bZ)
        pMicro->GetZOffsetLimitsDAC(tiZ[0], tiZ[1], false, 0.0);
    dpram.SetDPRamParameter(bZ ? pSettings->m_iTypeZ.load() : -1, 189);
    dpram.SetDPRamArrayValue(bZ ? pSettings->GetSpeedZDAC() : 0.0f, 67);
    dpram.SetDPRamParameter(tiZ[0], 190);
    dpram.SetDPRamParameter(tiZ[1], 191);
    const bool bSync = pSettings && pSettings->m_bDiscrete && pSettings->GetImageSyncMode() == 1;
    dpram.SetDPRamParameter(bSync ? 1 : 0, 97);
    // The control unit's value and the piezo's Z centre that go with 62 have no role yet.
    dpram.SetDPRamParameter(pSettings && pSettings->m_bAutoZOffsetCorrection ? 1 : 0, 62);
    dpram.SetDPRamParameter(0, 153);
    dpram.SetDPRamParameter(0, 165);
}

void CDriftCorrectionSettings::SetDiscrete(bool bOn)
{
    if (bOn)
    {
        SetContinuousXYCorrection(false, true, false, false);
        m_iXYCountdown = 1;
    }
    m_bDiscrete = bOn;
    NotifyPanel();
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

double CDriftCorrectionSettings::WithinZRange(double lfZ)
{
    const CMicro* pMicro = GetMicro();
    double lfLow = 0.0;
    double lfHigh = 0.0;
    if (pMicro)
        pMicro->GetZRangeInterval(nullptr, nullptr, &lfLow, &lfHigh);
    // Without a control unit the scanner's range is not known: nothing to keep within.
    return lfLow != lfHigh ? std::clamp(lfZ, std::min(lfLow, lfHigh), std::max(lfLow, lfHigh)) : lfZ;
}

CDriftCorrectionSettings::eCenterZ CDriftCorrectionSettings::CenterZ(bool bAsk, double* plfTarget)
{
    const CMicro* pMicro = GetMicro();
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pMicro || !pOffsets)
        return CENTER_Z_DECLINED;
    if (bAsk && (m_bContinuousXY || m_bContinuousZ) &&
        ShowMessageBox(
            "\nThe contrinuous Z drift is activated.\nWould you like to center the Z scan at the same "
            "time?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return CENTER_Z_DECLINED;
    const double lfTarget =
        WithinZRange(pMicro->ZDACToNanometers(GetCurrentZ(), -1.0, false) + pOffsets->GetZOffset());
    if (plfTarget)
        *plfTarget = lfTarget;
    if (!m_bContinuousZ)
        return CENTER_Z_PROPOSED;
    // Suspended: the drift panel applies the new offset and resumes the correction from it.
    SetContinuousZCorrection(false, true, false);
    m_iTypeZ = SUSPENDED;
    pOffsets->SetZOffsetValue(lfTarget, true);
    return CENTER_Z_APPLIED;
}
