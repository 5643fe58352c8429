#include "acquisition/3dModes.h"

#include <algorithm>
#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"

namespace
{
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr double AMPLITUDE_LIMIT = 65536.0;
constexpr double DAC_MAX = 32767.0;
constexpr int ACTION_RETRY_MS = 5;
// Primary physical numbers of the outputs swept from a start to a finish value.
constexpr int START_FINISH_OUTPUTS[] = {4, 9, 11, 12, 13, 14, 16};
// Array value of the move step, which a mode change borrows.
constexpr int MOVE_STEP_ARRAY = 68;
// Int parameter of the scanning mode for DO_CHANGE_SCANNING_MODE.
constexpr int SCANNING_MODE_PARAMETER = 0;

// The current name of the output of a primary channel; empty without one.
CString OutputName(const char* pszPrimary)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const CChannel* pChannel = pOutputs ? pOutputs->FindChannel(pszPrimary, false) : nullptr;
    return pChannel ? pChannel->GetName() : CString();
}

int PrimaryNumber(const CString& strName)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pOutputs || strName.IsEmpty())
        return -1;
    const CChannel* pChannel = pOutputs->FindChannel(strName, true);
    if (!pChannel)
        pChannel = pOutputs->FindChannel(strName, false);
    return pChannel ? pChannel->GetPrimaryNumber() : -1;
}

bool IsVoltsOutput(const CString& strName)
{
    return !strName.IsEmpty() && (strName == OutputName("Channel 16") || strName == OutputName("Channel 11"));
}

bool IsBias(const CString& strName)
{
    return !strName.IsEmpty() && strName == OutputName("Channel 4");
}

CCommonLockIn* LockIn(int iIndex)
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetLockIn(iIndex) : nullptr;
}

// The active scanner's "Fast/Slow Ratio" as a factor; 1 without a scanner.
double CurrentFastSlowRatio()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? pPiezo->GetFastSlowRatio() : 1.0;
}

// An action with its echo awaited; true without a mailbox only when nothing is there to tell.
bool BoardAction(int iAction)
{
    CDPRam* pDPRam = GetDPRam();
    return pDPRam && pDPRam->SetActionAndWait(iAction, ACTION_RETRY_MS);
}
} // namespace

C3dModes::C3dModes()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    // Only a user's own choice closes the feedback before each line.
    m_bFeedbackClosedBeforeEachLine = pIni->HasKey(SECTION, "Feedback closed before each line") &&
                                      pIni->GetBool(SECTION, "Feedback closed before each line");
    m_iFeedbackTimeEachLine = static_cast<int>(pIni->GetNumber(SECTION, "Feedback time each line"));
    m_lfFastScanAmplitude = pIni->GetNumber(SECTION, "Fast Scan Amplitude");
    m_lfSlowScanAmplitude = pIni->GetNumber(SECTION, "Slow Scan Amplitude");
    m_lfFastScanOffset = pIni->GetNumber(SECTION, "Fast Scan Offset");
    m_lfSlowScanOffset = pIni->GetNumber(SECTION, "Slow Scan Offset");
    m_lfFastScanStart = pIni->GetNumber(SECTION, "Fast Scan Start");
    m_lfSlowScanStart = pIni->GetNumber(SECTION, "Slow Scan Start");
    m_lfFastScanFinish = pIni->GetNumber(SECTION, "Fast Scan Finish");
    m_lfSlowScanFinish = pIni->GetNumber(SECTION, "Slow Scan Finish");
    m_lfScanFrequency = pIni->GetNumber(SECTION, "Frequency");
    m_lfFeedbackOnTopTime = pIni->GetNumber(SECTION, "Feedback on top time");
    SetFastChannel(pIni->GetString(SECTION, "Fast Channel", "String"));
    SetSlowChannel(pIni->GetString(SECTION, "Slow Channel", "String"));
    m_strFastScanUnits = pIni->GetString(SECTION, "Fast Scan Units", "String");
    m_strSlowScanUnits = pIni->GetString(SECTION, "Slow Scan Units", "String");
    m_bFeedbackOnTopEnable = pIni->GetBool(SECTION, "Feedback on top enable");
    m_bOffsetCorrectionZFast = pIni->GetBool(SECTION, "Offset correction when Z is Fast Scan");
    m_bAutomaticInitialPosition = pIni->GetBool(SECTION, "Automatic Initial Position");
    m_iInitialColumn = static_cast<int>(pIni->GetNumber(SECTION, "Initial Column"));
    m_iInitialLine = static_cast<int>(pIni->GetNumber(SECTION, "Initial Line"));
    if (const CFeedback* pFeedback = GetFeedback())
        m_bFeedbackBeforeStart = pFeedback->IsOn();
}

C3dModes::~C3dModes()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || HasFrequencyAxis())
        return;
    pIni->SetBool(SECTION, "Feedback closed before each line", m_bFeedbackClosedBeforeEachLine);
    pIni->SetInt(SECTION, "Feedback time each line", m_iFeedbackTimeEachLine);
    pIni->SetNumber(SECTION, "Fast Scan Amplitude", m_lfFastScanAmplitude);
    pIni->SetNumber(SECTION, "Slow Scan Amplitude", m_lfSlowScanAmplitude);
    pIni->SetNumber(SECTION, "Fast Scan Offset", m_lfFastScanOffset);
    pIni->SetNumber(SECTION, "Slow Scan Offset", m_lfSlowScanOffset);
    pIni->SetNumber(SECTION, "Fast Scan Start", m_lfFastScanStart);
    pIni->SetNumber(SECTION, "Slow Scan Start", m_lfSlowScanStart);
    pIni->SetNumber(SECTION, "Fast Scan Finish", m_lfFastScanFinish);
    pIni->SetNumber(SECTION, "Slow Scan Finish", m_lfSlowScanFinish);
    pIni->SetNumber(SECTION, "Frequency", m_lfScanFrequency);
    pIni->SetNumber(SECTION, "Feedback on top time", m_lfFeedbackOnTopTime);
    pIni->SetString(SECTION, "Fast Channel", m_strFastChannel);
    pIni->SetString(SECTION, "Slow Channel", m_strSlowChannel);
    pIni->SetString(SECTION, "Fast Scan Units", m_strFastScanUnits);
    pIni->SetString(SECTION, "Slow Scan Units", m_strSlowScanUnits);
    pIni->SetBool(SECTION, "Feedback on top enable", m_bFeedbackOnTopEnable);
    pIni->SetBool(SECTION, "Offset correction when Z is Fast Scan", m_bOffsetCorrectionZFast);
    pIni->SetBool(SECTION, "Automatic Initial Position", m_bAutomaticInitialPosition);
    pIni->SetInt(SECTION, "Initial Line", m_iInitialLine);
    pIni->SetInt(SECTION, "Initial Column", m_iInitialColumn);
}

void C3dModes::SetFastChannel(const CString& strName)
{
    m_strFastChannel = strName;
    m_iFastChannelCode = GetChannelCode(strName);
}

void C3dModes::SetSlowChannel(const CString& strName)
{
    m_strSlowChannel = strName;
    m_iSlowChannelCode = GetChannelCode(strName);
}

void C3dModes::SetFrequency(double lfFrequency)
{
    m_lfScanFrequency = lfFrequency;
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->UpdateSleepTime(lfFrequency);
}

int C3dModes::GetChannelCode(const CString& strName)
{
    if (const int iNumber = PrimaryNumber(strName); iNumber > 0)
        return iNumber - 1;
    if (strName == AXIS_XY)
        return CODE_XY;
    if (IsFrequency(strName))
        return CODE_FREQUENCY;
    return CODE_UNKNOWN;
}

bool C3dModes::IsStartFinishChannel(const CString& strName)
{
    const int iNumber = PrimaryNumber(strName);
    return std::find(std::begin(START_FINISH_OUTPUTS), std::end(START_FINISH_OUTPUTS), iNumber) !=
           std::end(START_FINISH_OUTPUTS);
}

bool C3dModes::IsStartFinish(bool bFast) const
{
    return IsStartFinishChannel(bFast ? m_strFastChannel : m_strSlowChannel);
}

double C3dModes::GetFastAmplitude() const
{
    return IsStartFinish(true) ? (m_lfFastScanFinish - m_lfFastScanStart) * 0.5 : m_lfFastScanAmplitude;
}

double C3dModes::GetSlowAmplitude() const
{
    return IsStartFinish(false) ? (m_lfSlowScanStart - m_lfSlowScanFinish) * 0.5 : m_lfSlowScanAmplitude;
}

double C3dModes::GetFastCenter() const
{
    return IsStartFinish(true) ? (m_lfFastScanStart + m_lfFastScanFinish) * 0.5 : m_lfFastScanOffset;
}

double C3dModes::GetSlowCenter() const
{
    return IsStartFinish(false) ? (m_lfSlowScanStart + m_lfSlowScanFinish) * 0.5 : m_lfSlowScanOffset;
}

CMeasure C3dModes::GetFastScanSize() const
{
    const bool bDouble = IsFrequency(m_strFastChannel) || IsStartFinish(true);
    return CMeasure(bDouble ? 2.0 * GetFastAmplitude() : GetFastAmplitude(), m_strFastScanUnits);
}

CMeasure C3dModes::GetSlowScanSize() const
{
    double lfSize = GetSlowAmplitude();
    if (IsFrequency(m_strSlowChannel) || IsStartFinish(false))
        lfSize *= 2.0;
    else if (m_iSlowChannelCode == CODE_Z)
        lfSize = -lfSize;
    return CMeasure(lfSize, m_strSlowScanUnits);
}

CMeasure C3dModes::GetFastScanStart() const
{
    if (m_strFastChannel == AXIS_XY || m_iFastChannelCode == CODE_Z)
        return CMeasure(0.0, "nm");
    return CMeasure(GetFastCenter() - GetFastScanSize().GetValue("") * 0.5, m_strFastScanUnits);
}

CMeasure C3dModes::GetSlowScanStart() const
{
    if (m_strSlowChannel == AXIS_XY)
        return CMeasure(0.0, "nm");
    if (m_iSlowChannelCode == CODE_Z)
        return CMeasure(GetSlowCenter() - GetSlowScanSize().GetValue(""), "nm");
    return CMeasure(GetSlowCenter() - GetSlowScanSize().GetValue("") * 0.5, m_strSlowScanUnits);
}

double C3dModes::ValueToDAC(const CString& strName, double lfValue, bool bAmplitude) const
{
    if (bAmplitude && std::fabs(ValueToDAC(strName, lfValue, false)) < 1.0)
        return 1.0;
    // A sweep spans twice its amplitude on the outputs, and a frequency sweeps downwards; the
    // scanner axes take their amplitude as a span already.
    const bool bScanner = strName == AXIS_XY || GetChannelCode(strName) == CODE_Z;
    const double lfUnits = (bScanner               ? 1.0
                            : IsFrequency(strName) ? -2.0
                                                   : 2.0) *
                           OffsetToDAC(strName, lfValue);
    return bAmplitude ? std::clamp(lfUnits, -AMPLITUDE_LIMIT, AMPLITUDE_LIMIT) : lfUnits;
}

double C3dModes::OffsetToDAC(const CString& strName, double lfValue) const
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return 0.0;
    double lfUnits = 0.0;
    if (strName == AXIS_XY)
        lfUnits = pMicro->XNanometersToDAC(lfValue);
    else if (GetChannelCode(strName) == CODE_Z)
        lfUnits = pMicro->ZNanometersToDACMainScanner(lfValue, false, true);
    else if (IsFrequency(strName))
        lfUnits = m_lfOutputAttenuation != 0.0
                      ? CMicro::MillivoltsToDAC(lfValue / m_lfOutputAttenuation * 1000.0)
                      : 0.0;
    else if (IsBias(strName))
        lfUnits = pMicro->BiasMillivoltsToDAC(lfValue);
    else if (IsVoltsOutput(strName))
        lfUnits = DAC_UNITS_PER_VOLT * lfValue;
    else
        lfUnits = -DAC_UNITS_PER_VOLT * lfValue / 1000.0;
    return std::isfinite(lfUnits) ? lfUnits : 0.0;
}

bool C3dModes::IsFastAmplitudeNull() const
{
    return std::fabs(ValueToDAC(m_strFastChannel, GetFastAmplitude(), false)) < 1.0;
}

bool C3dModes::IsSlowAmplitudeNull() const
{
    return std::fabs(ValueToDAC(m_strSlowChannel, GetSlowAmplitude(), false)) < 1.0;
}

int C3dModes::GetFastAmplitudeDAC(bool bAmplitude) const
{
    return static_cast<int>(ValueToDAC(m_strFastChannel, GetFastAmplitude(), bAmplitude));
}

int C3dModes::GetSlowAmplitudeDAC(bool bAmplitude) const
{
    const int iUnits = static_cast<int>(ValueToDAC(m_strSlowChannel, GetSlowAmplitude(), bAmplitude));
    return m_iSlowChannelCode == CODE_Z ? -iUnits : iUnits;
}

int C3dModes::GetFastOffsetDAC() const
{
    return static_cast<int>(OffsetToDAC(m_strFastChannel, GetFastCenter()));
}

int C3dModes::GetSlowOffsetDAC() const
{
    return static_cast<int>(OffsetToDAC(m_strSlowChannel, GetSlowCenter()));
}

double C3dModes::GetMaximumAmplitude(const CString& strName, double lfCenter) const
{
    const double lfUnit = std::fabs(ValueToDAC(strName, 1.0, false));
    if (lfUnit == 0.0)
        return 0.0;
    return (DAC_MAX - std::fabs(OffsetToDAC(strName, lfCenter))) * 2.0 / lfUnit;
}

void C3dModes::WriteToBoard(CDPRam& dpram, int iPoints, double lfFastSlowRatio, int iFeedbackOn) const
{
    if (!IsActive())
    {
        WriteOffWords(dpram);
        return;
    }
    dpram.SetDPRamArrayValue(static_cast<float>(m_lfFeedbackOnTopTime), 59);
    dpram.SetDPRamArrayValue(
        iPoints > 0 ? static_cast<float>(static_cast<double>(GetSlowAmplitudeDAC(true)) / iPoints) : 0.0f, 8);
    dpram.SetDPRamParameter(GetFastOffsetDAC(), 64);
    dpram.SetDPRamParameter(GetSlowOffsetDAC(), 65);
    dpram.SetDPRamParameter(m_bFeedbackOnTopEnable ? 1 : 0, 53);
    dpram.SetDPRamParameter(m_iFastChannelCode, 54);
    dpram.SetDPRamParameter(m_iSlowChannelCode, 55);
    dpram.SetDPRamParameter(iFeedbackOn, 19);
    dpram.SetDPRamParameter(1, 56);
    dpram.SetDPRamParameter(m_bFeedbackClosedBeforeEachLine ? 1 : 0, 74);
    dpram.SetDPRamParameter(m_iFeedbackTimeEachLine, 75);
    dpram.SetDPRamParameter(m_bOffsetCorrectionZFast ? 1 : 0, 80);
    dpram.SetDPRamParameter(GetFastAmplitudeDAC(true), 60);
    const int iSlow = GetSlowAmplitudeDAC(true);
    dpram.SetDPRamParameter(
        m_iSlowChannelCode == CODE_XY ? static_cast<int>(std::floor(iSlow * lfFastSlowRatio + 0.5)) : iSlow,
        58);
    dpram.SetDPRamParameter(m_bXYScanDirectionIsFast ? 1 : 0, m_strSlowChannel == AXIS_XY ? 73 : 0);
}

void C3dModes::WriteOffWords(CDPRam& dpram)
{
    dpram.SetDPRamParameter(0, 56);
    dpram.SetDPRamParameter(CODE_XY, 54);
    dpram.SetDPRamParameter(CODE_XY, 55);
    dpram.SetDPRamParameter(0, 74);
}

int C3dModes::GetFrequencyLockIn() const
{
    return m_strFastChannel == AXIS_FREQUENCY || m_strSlowChannel == AXIS_FREQUENCY ? 0 : 1;
}

void C3dModes::TakeOutputAttenuation()
{
    const CCommonLockIn* pLockIn = LockIn(GetFrequencyLockIn());
    if (!pLockIn)
        return;
    const double lfAttenuation = pLockIn->GetOutputAttenuation();
    if (lfAttenuation != 0.0 && std::isfinite(lfAttenuation))
        m_lfOutputAttenuation = lfAttenuation;
    else
        LogMessage("[C3dModes::TakeOutputAttenuation] The lock-in's attenuation %g is not taken",
                   lfAttenuation);
}

bool C3dModes::PlaceTip() const
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return false;
    const bool bFastXY = m_strFastChannel == AXIS_XY;
    const bool bSlowXY = m_strSlowChannel == AXIS_XY;
    if ((bFastXY && !bSlowXY) || (bSlowXY && m_bXYScanDirectionIsFast))
    {
        if (!m_bAutomaticInitialPosition)
            pMicro->MoveXYToColumnRow(0, m_iInitialLine, TRUE, 0.0, true);
        return true;
    }
    if (bFastXY && bSlowXY)
        return false;
    if (bSlowXY)
    {
        if (!m_bAutomaticInitialPosition)
            pMicro->MoveXYToColumnRow(m_iInitialColumn, 0, TRUE, 0.0, true);
        return false;
    }
    if (m_bAutomaticInitialPosition)
        pMicro->MoveXYToImageCenter(0.0);
    else
        pMicro->MoveXYToColumnRow(m_iInitialColumn, m_iInitialLine, TRUE, 0.0, true);
    return false;
}

bool C3dModes::SendWithMoveStep(int iAction)
{
    CDPRam* pDPRam = GetDPRam();
    CMicro* pMicro = GetMicro();
    if (!pDPRam || !pMicro)
        return false;
    pMicro->SetMoveXYParameters(0, 0, 0, 0.0, -1);
    const float fMoveStep = pDPRam->GetDPRamFloat(MOVE_STEP_ARRAY);
    pDPRam->SetDPRamArrayValue(m_fSavedMoveValue68, MOVE_STEP_ARRAY);
    if (!BoardAction(iAction))
        return false;
    pDPRam->SetDPRamArrayValue(fMoveStep, MOVE_STEP_ARRAY);
    return true;
}

void C3dModes::RestoreFeedback() const
{
    if (CFeedback* pFeedback = GetFeedback())
        pFeedback->SetFeedback(m_bFeedbackBeforeStart ? 1 : 0, true);
    if (m_bFeedbackBeforeStart)
        if (CMicro* pMicro = GetMicro())
            pMicro->ControlFeedback(FALSE);
}

bool C3dModes::Start()
{
    CDPRam* pDPRam = GetDPRam();
    CMicro* pMicro = GetMicro();
    if (!pDPRam || !pMicro)
        return false;
    CFeedback* pFeedback = GetFeedback();
    if (HasZAxis())
    {
        m_bFeedbackBeforeStart = pFeedback && pFeedback->IsOn();
        pMicro->RemoveFeedback(FALSE);
        if (pFeedback)
            pFeedback->SetFeedback(0, true);
    }
    if (HasFrequencyAxis())
    {
        CCommonLockIn* pLockIn = LockIn(GetFrequencyLockIn());
        if (!pLockIn)
        {
            LogMessage("[C3dModes::Start] A frequency axis without its lock-in: not started");
            if (HasZAxis())
                RestoreFeedback();
            return false;
        }
        pLockIn->SetControlOutput();
        TakeOutputAttenuation();
    }
    if (CScanOptions* pOptions = GetScanOptions();
        pOptions && (pOptions->m_bRetraceMode || pOptions->m_bJumpingMode || IsCITSMode()))
    {
        pOptions->m_bRetraceMode = false;
        pOptions->SetJumpingMode(false);
        if (CSpectroscopyImagingSettings* pImaging = GetSpectroscopyImagingSettings())
            pImaging->m_bActive = false;
        BoardAction(DO_NOTHING);
        pDPRam->SetDPRamParameter(0, SCANNING_MODE_PARAMETER);
        BoardAction(DO_CHANGE_SCANNING_MODE);
    }
    const CTopo* pTopo = GetTopo();
    const CFeedback* pNow = GetFeedback();
    WriteToBoard(*pDPRam, pTopo ? pTopo->m_iPoints.load() : 0, CurrentFastSlowRatio(),
                 pNow ? pNow->m_iFeedback.load() : 0);
    m_fSavedMoveValue68 = pDPRam->GetDPRamFloat(MOVE_STEP_ARRAY);
    if (SendWithMoveStep(DO_START_3D_MODES))
        return true;
    LogMessage("[C3dModes::Start] The board did not start the 3D modes");
    pDPRam->SetDPRamArrayValue(m_fSavedMoveValue68, MOVE_STEP_ARRAY);
    if (HasZAxis())
        RestoreFeedback();
    return false;
}

void C3dModes::Finish()
{
    CDPRam* pDPRam = GetDPRam();
    if (!SendWithMoveStep(DO_FINISH_3D_MODES))
    {
        LogMessage("[C3dModes::Finish] The board did not finish the 3D modes");
        if (pDPRam)
            pDPRam->SetDPRamArrayValue(m_fSavedMoveValue68, MOVE_STEP_ARRAY);
    }
    if (pDPRam)
        WriteOffWords(*pDPRam);
    if (HasZAxis())
        RestoreFeedback();
    if (IsFrequency(m_strFastChannel))
        if (CCommonLockIn* pLockIn = LockIn(m_strFastChannel == AXIS_FREQUENCY ? 0 : 1))
        {
            const CPLL* pPLL = pLockIn->GetPLL();
            if (pPLL && pPLL->IsActive())
                pLockIn->SetControlInput();
            else
                pLockIn->SetControlManual();
        }
}

bool C3dModes::Activate(bool bOn)
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return false;
    const BOOL bStopped = pMicro->StopThread(FALSE, TRUE, TRUE);
    const bool bKeepLine = bOn && PlaceTip();
    bool bResult = true;
    m_b3dModesActive = true;
    if (bOn)
        bResult = Start();
    else
        Finish();
    m_b3dModesActive = bOn && bResult;
    CThreadDSP* pThread = GetThreadDSP();
    if (!bKeepLine && pThread)
        pThread->SetUpdateLineFromIndex(0);
    if (!bOn)
        pMicro->MoveXYToLineLeft();
    if (bStopped)
        pMicro->RestartThread();
    if (pThread)
        pThread->UpdateSleepTime(pMicro->GetScanFrequency().GetValue(""));
    return bResult;
}

bool C3dModes::Resize()
{
    CDPRam* pDPRam = GetDPRam();
    CMicro* pMicro = GetMicro();
    if (!pDPRam || !pMicro)
        return false;
    pMicro->SetMoveXYParameters(0, 0, 0, 0.0, -1);
    const CTopo* pTopo = GetTopo();
    const CFeedback* pFeedback = GetFeedback();
    WriteToBoard(*pDPRam, pTopo ? pTopo->m_iPoints.load() : 0, CurrentFastSlowRatio(),
                 pFeedback ? pFeedback->m_iFeedback.load() : 0);
    return BoardAction(DO_RESIZE_3D_MODES);
}

bool C3dModes::AskStopIfZAxis()
{
    if (!IsActive() || !HasZAxis())
        return true;
    if (!m_bDontAskStopForZ)
        m_iStopForZAnswer = ShowMessageBoxEx("This will stop 3d Modes.\nAre you sure?",
                                             MB_YESNO | MB_ICONQUESTION, "", &m_bDontAskStopForZ, 0) &
                            ~static_cast<int>(MB_CHECKBOXCHECKED);
    if (m_iStopForZAnswer != IDYES)
        return false;
    Activate(false);
    NotifyPanel(PANEL_NOTICE_3D_MODES_BUTTON);
    return true;
}

void C3dModes::OnOutputAttenuationChanged()
{
    if (!HasFrequencyAxis())
        return;
    const CCommonLockIn* pLockIn = LockIn(GetFrequencyLockIn());
    if (!pLockIn || pLockIn->GetOutputAttenuation() == m_lfOutputAttenuation)
        return;
    TakeOutputAttenuation();
    if (!IsActive())
        return;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(FALSE, TRUE, TRUE);
    Resize();
    if (bStopped)
        pMicro->RestartThread();
}
