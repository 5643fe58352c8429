#include "acquisition/ApproachMotor.h"
#include "dsp/HardwareChoices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/ApproachMultipleMotorQvrn.h"
#include "acquisition/ApproachMultiplePiezomotor.h"
#include "acquisition/ApproachPellumar.h"
#include "acquisition/ApproachSingleMotor.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "data/Curve.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "dsp/ApproachTypeCodes.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/Rounding.h"
#include "foundation/UnitAlgebra.h"
#include "platform/ui/DC.h"
#include "platform/win/Rect.h"
#include "platform/win/Time.h"

namespace
{
constexpr const char* SECTION = "Motor Approach";
constexpr int DAC_LIMIT = 32767;
constexpr double SPEED_FACTOR = 8.9583;
constexpr double SPEED_OFFSET = -5.1389;
constexpr double DAC_SPAN_VOLTS = 20.0;
constexpr double VOLTS_PER_DAC_UNIT = 10.0 / 32768.0;
constexpr int MIN_TIME_MS = 1;
constexpr int MAX_TIME_MS = 10000;
constexpr DWORD APPROACH_POLL_MS = 50;
constexpr double SAMPLE_PERIOD_S = 0.5;
constexpr int PARAMETER_SPEED = 273;
constexpr int PARAMETER_STEP_TIME = 274;
constexpr int PARAMETER_RAMP = 278;
constexpr int PARAMETER_STEP_APPROACH_STATE = 279;
constexpr int PARAMETER_STOP_VALUE = 280;
constexpr int PARAMETER_DRIVE = 269;
constexpr int PARAMETER_SLOW_DOWN = 271;
constexpr int PARAMETER_CHECK_PERIOD = 270;
constexpr int PARAMETER_WAIT_TIME = 263;
constexpr int PARAMETER_WAIT_SAMPLES = 264;
constexpr int PARAMETER_RAMP_CHANNEL = 43;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr const char* UNIT_DAC = "DAC";
// In dynamic mode the board checks the amplitude over this share of a second of its samples,
// the shorter one for cantilevers resonating from 200 kHz up.
constexpr double AMPLITUDE_CHECK_SECONDS = 0.06;
constexpr double FAST_AMPLITUDE_CHECK_SECONDS = 0.03;
constexpr double FAST_RESONANCE_HZ = 200000.0;
// The Z output's entry in a read of every input and output.
constexpr int CHANNEL_Z_OUTPUT = 20;
// Nanometres of Z change under which the set-point search ends outside dynamic mode.
constexpr double FIND_SET_POINT_THRESHOLD_NM = 100.0;
constexpr double CHANNEL_READ_AVERAGING_S = 0.01;

constexpr const char* SINGLE_MOTOR_APPROACH_TYPES[] = {"Burleigh", "DC Motor", "Molecular Imaging Interface",
                                                       "Molecular Imaging Interface Steps", "Veeco"};

constexpr const char* MOTOR_APPROACH_TYPES[] = {
    "DC Motor",          "Multiple Motor",      "Multiple Piezomotor",
    "Multiple DC Motor", "Multiple DC Motor B", "Pellumar"};

int ClampDac(double lfValue)
{
    return std::clamp(SaturateToInt(lfValue), -DAC_LIMIT, DAC_LIMIT);
}

int FloatBits(float f)
{
    int iBits = 0;
    std::memcpy(&iBits, &f, sizeof(iBits));
    return iBits;
}

bool IsDynamicMode()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bDynamicMode;
}

// The scan bar takes the set point (DSP V) and frees it; a post that fails leaves it here.
void PostSetPointToScanBar(double lfDspVolts)
{
    auto* pSetPoint = new (std::nothrow) double(lfDspVolts);
    if (pSetPoint &&
        !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SCAN_BAR_SET_POINT, reinterpret_cast<WPARAM>(pSetPoint), 0))
        delete pSetPoint;
}

// The feedback channel's averaged raw value; FALSE when no finite reading came.
BOOL ReadFeedbackChannel(double* plfRaw)
{
    CMicro* pMicro = GetMicro();
    const CFeedback* pFeedback = GetFeedback();
    float tfValues[DSP_ALL_CHANNEL_VALUES] = {};
    // Input n is entry n - 1 of the read.
    const int iChannel = pFeedback ? pFeedback->GetChannelNumber() - 1 : -1;
    if (!pMicro || iChannel < 0 || iChannel >= DSP_ALL_CHANNEL_VALUES ||
        pMicro->ReadAllChannelsFloat(tfValues, DSP_ALL_CHANNEL_VALUES, FALSE, CHANNEL_READ_AVERAGING_S, 0) <=
            iChannel ||
        !std::isfinite(tfValues[iChannel]))
        return FALSE;
    *plfRaw = tfValues[iChannel];
    return TRUE;
}

// The Z output from a read of every channel, with the active piezo's polarity; FALSE when no
// values came.
BOOL ReadZOutput(int* piZ)
{
    CMicro* pMicro = GetMicro();
    float tfValues[DSP_ALL_CHANNEL_VALUES] = {};
    if (!pMicro || pMicro->ReadAllChannelsFloat(tfValues, DSP_ALL_CHANNEL_VALUES, FALSE,
                                                CHANNEL_READ_AVERAGING_S, 0) <= CHANNEL_Z_OUTPUT)
        return FALSE;
    if (!std::isfinite(tfValues[CHANNEL_Z_OUTPUT]))
        return FALSE;
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    *piZ = SaturateToInt(tfValues[CHANNEL_Z_OUTPUT] * (pPiezo ? pPiezo->GetZPolarity() : 1));
    return TRUE;
}

// The DSP-thread actions that run the engine's loops.
bool IsEngineAction(int iAction)
{
    for (const int iEngineAction :
         {THREAD_DO_APPROACH_DCMOTOR, THREAD_DO_MOVE_FORWARD_DCMOTOR, THREAD_DO_MOVE_BACKWARD_DCMOTOR,
          THREAD_DO_STEP_FORWARD_DCMOTOR, THREAD_DO_STEP_BACKWARD_DCMOTOR, THREAD_DO_FIND_SETPOINT_DCMOTOR,
          THREAD_DO_MULTIMOTOR_MOTION, THREAD_DO_MULTIMOTOR_STEPMOTION})
        if (iAction == iEngineAction)
            return true;
    return false;
}

// The unit of the speed that the step-motor and DC multi-motor heads keep under "Motor Speed".
const char* SpeedUnitOfKind(int iKind)
{
    switch (iKind)
    {
    case CApproachMotor::KIND_MULTIPLE_MOTOR:
        return "sps";
    case CApproachMotor::KIND_MULTIPLE_DC_MOTOR:
    case CApproachMotor::KIND_MULTIPLE_DC_MOTOR_B:
    case CApproachMotor::KIND_PELLUMAR:
        return "V";
    default:
        return nullptr;
    }
}

int ApproachSign()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetApproachSign() < 0 ? -1 : 1;
}
} // namespace

std::unique_ptr<CApproachMotor> CApproachMotor::Create(const CString& approachType)
{
    for (const char* pszType : SINGLE_MOTOR_APPROACH_TYPES)
        if (approachType == pszType)
            return std::unique_ptr<CApproachMotor>(new (std::nothrow) CApproachSingleMotor());
    if (approachType == "Multiple DC Motor" || approachType == "Multiple DC Motor B")
        return std::unique_ptr<CApproachMotor>(new (std::nothrow) CApproachMultipleDCMotor());
    if (approachType == "Pellumar")
        return std::unique_ptr<CApproachMotor>(new (std::nothrow) CApproachPellumar());
    if (approachType == "Multiple Motor")
        return std::unique_ptr<CApproachMotor>(new (std::nothrow) CApproachMultipleMotorQvrn());
    if (approachType == "Multiple Piezomotor")
        return std::unique_ptr<CApproachMotor>(new (std::nothrow) CApproachMultiplePiezomotor());
    return nullptr;
}

CApproachMotor::CApproachMotor() : CObjectWithMutex("Zolt Approach curve", 1)
{
    ReadSettings();
}

CApproachMotor::~CApproachMotor()
{
    WriteSettings();
}

int CApproachMotor::GetKind() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? GetApproachTypeCode(pHead->GetApproach()) : -1;
}

bool CApproachMotor::IsMultipleMotorKind() const
{
    const int iKind = GetKind();
    return IsStepMotorKind() || iKind == KIND_MULTIPLE_DC_MOTOR || iKind == KIND_MULTIPLE_DC_MOTOR_B ||
           iKind == KIND_PELLUMAR;
}

bool CApproachMotor::IsStepMotorKind() const
{
    const int iKind = GetKind();
    return iKind == KIND_MULTIPLE_MOTOR || iKind == KIND_MULTIPLE_PIEZOMOTOR;
}

bool CApproachMotor::IsStepMotorMoveDone()
{
    const CDPRam* pDPRam = GetDPRam();
    return !pDPRam || pDPRam->GetDPRamActionAck() != DO_MOVE_STEP_MOTOR;
}

bool CApproachMotor::HeadHasMotorApproach() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    if (!pHead)
        return false;
    for (const char* pszType : MOTOR_APPROACH_TYPES)
        if (pHead->GetApproach() == pszType)
            return true;
    return false;
}

void CApproachMotor::ReadSettings()
{
    CIniFile* pIni = GetIniFile();
    const int iKind = GetKind();
    if (!pIni)
    {
        SetSpeed(CMeasure(0.0, "\xB5m/s"));
        return;
    }
    m_lfAmplitudeReduction = pIni->GetNumber(SECTION, "Motor's amplitude reduction");
    m_lfAmplitudeReductionToSlowDown = pIni->GetNumber(SECTION, "Motor's amplitude reduction to slow down");
    m_lfLastZIncrement = pIni->GetNumber(SECTION, "Last Z increment");
    m_lfSetPointIncrement = pIni->GetNumber(SECTION, "SetPoint increment");
    const bool bMotorApproach = HeadHasMotorApproach();
    const double lfThreshold =
        pIni->GetNumber(SECTION, bMotorApproach ? "Motor's force slope to stop" : "Motor's force difference");
    const CHeadSettings* pHead = GetHeadSettings();
    const CString type = pHead ? pHead->GetType() : CString();
    if (type == "STM" || type == "Tuning Fork")
        m_measForceThreshold = CMeasure(lfThreshold, "nA");
    else if (bMotorApproach)
        m_measForceThreshold = CMeasure(lfThreshold, "mV/nm");
    else
        m_measForceThreshold = CMeasure(std::clamp(lfThreshold, -10.0, 10.0), "V");
    SetStepTimeInApproach(SaturateToInt(pIni->GetNumber(SECTION, "Motor's step time in approach")));
    SetWaitTimeInApproach(SaturateToInt(pIni->GetNumber(SECTION, "Motor's wait time in approach")));
    m_lfStepApproachP = pIni->GetNumber(SECTION, "Motor's step approach feedback P");
    m_lfStepApproachI = pIni->GetNumber(SECTION, "Motor's step approach feedback I");
    if (iKind == KIND_MI_INTERFACE || iKind == KIND_VEECO)
        SetSpeed(CMeasure(VoltsToSpeed(DAC_SPAN_VOLTS * 0.25, "\xB5m/s"), "\xB5m/s"));
    else if (iKind == KIND_MI_INTERFACE_STEPS)
        SetSpeed(CMeasure(pIni->GetNumber(SECTION, "Motor Frequency"), "Hz"));
    else if (const char* pszUnit = SpeedUnitOfKind(iKind))
    {
        // The multi-motor heads keep their speed in their own unit, else its default.
        const CMeasure speed = pIni->GetMeasure(SECTION, "Motor Speed");
        if (speed.GetUnit() == pszUnit)
            SetSpeed(speed);
        else
            SetSpeed(iKind == KIND_MULTIPLE_MOTOR ? CMeasure(62.5, "sps") : CMeasure(5.0, "V"));
    }
    else
    {
        CMeasure speed = pIni->GetMeasure(SECTION, "Motor Voltage");
        if (speed.GetUnit() == "a.u.")
            speed = CMeasure(VoltsToSpeed(speed.GetValue(""), "\xB5m/s"), "\xB5m/s");
        SetSpeed(speed);
    }
}

void CApproachMotor::WriteSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    if (HeadHasMotorApproach())
        pIni->SetNumber(SECTION, "Motor's force slope to stop", m_measForceThreshold.GetValue(""));
    else
        pIni->SetNumber(SECTION, "Motor's force difference", m_measForceThreshold.GetValue("V"));
    pIni->SetNumber(SECTION, "Motor's amplitude reduction", m_lfAmplitudeReduction);
    pIni->SetNumber(SECTION, "Motor's amplitude reduction to slow down", m_lfAmplitudeReductionToSlowDown);
    pIni->SetNumber(SECTION, "Motor's step time in approach", m_iStepTimeInApproach);
    pIni->SetNumber(SECTION, "Motor's step approach feedback P", m_lfStepApproachP);
    pIni->SetNumber(SECTION, "Motor's step approach feedback I", m_lfStepApproachI);
    pIni->SetNumber(SECTION, "Motor's wait time in approach", m_iWaitTimeInApproach);
    pIni->SetNumber(SECTION, "Last Z increment", m_lfLastZIncrement);
    pIni->SetNumber(SECTION, "SetPoint increment", m_lfSetPointIncrement);
    if (GetKind() == KIND_MI_INTERFACE_STEPS)
        pIni->SetNumber(SECTION, "Motor Frequency", GetMotorFrequency());
    else if (SpeedUnitOfKind(GetKind()))
        pIni->SetMeasure(SECTION, "Motor Speed", m_measSpeed);
    else
        pIni->SetMeasure(SECTION, "Motor Voltage", m_measSpeed);
}

double CApproachMotor::VoltsToSpeed(double lfVolts, const CString& unit)
{
    if (unit == "\xB5m/s" || unit == "\xB5m/sec")
        return SPEED_FACTOR * lfVolts + SPEED_OFFSET;
    return lfVolts;
}

double CApproachMotor::GetMotorVoltage() const
{
    return (m_measSpeed.GetValue("") - SPEED_OFFSET) / SPEED_FACTOR;
}

void CApproachMotor::SetSpeed(const CMeasure& speed)
{
    double lfValue = speed.GetValue("");
    if (!std::isfinite(lfValue))
        lfValue = 0.0;
    const CString unit = speed.GetUnit();
    // The motor panel's ranges: a frequency of 1 to 1000 Hz, a speed up to that of 10 V.
    if (unit == "Hz")
        lfValue = std::clamp(lfValue, 1.0, 1000.0);
    else if (unit == "\xB5m/s" || unit == "\xB5m/sec" || unit == "V")
        lfValue = std::clamp(lfValue, 0.0, std::fabs(VoltsToSpeed(10.0, unit)));
    m_measSpeed = CMeasure(lfValue, unit);
    m_iSpeedDAC = ClampDac(GetMotorVoltage() * 65536.0 / DAC_SPAN_VOLTS);
}

double CApproachMotor::GetStepPeriod() const
{
    const double lfHz = GetMotorFrequency();
    return lfHz > 0.0 ? 1000.0 / lfHz : 0.0;
}

double CApproachMotor::GetStepRate() const
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() / m_iSamplesPerStep : 0.0;
}

void CApproachMotor::SetStepTimeInApproach(int iMs)
{
    m_iStepTimeInApproach = std::clamp(iMs, MIN_TIME_MS, MAX_TIME_MS);
}

void CApproachMotor::SetWaitTimeInApproach(int iMs)
{
    m_iWaitTimeInApproach = std::clamp(iMs, MIN_TIME_MS, MAX_TIME_MS);
}

void CApproachMotor::SetMotorStepTime(int iMs)
{
    m_iMotorStepTime = std::clamp(iMs, MIN_TIME_MS, MAX_TIME_MS);
}

void CApproachMotor::SetNumberOfSteps(int iSteps)
{
    m_iNumberOfSteps = std::clamp(iSteps, 1, DAC_LIMIT);
}

int CApproachMotor::GetAccelerationSteps(bool bCapAtHalfMove) const
{
    const double s = m_measSpeed.GetValue("sps");
    if (!(s >= 500.0))
        return 0;
    int n = SaturateToInt((s - 500.0) / 3500.0 * (s + 500.0) * 0.5);
    if (bCapAtHalfMove)
        n = std::min(n, m_iNumberOfSteps / 2);
    return n;
}

int CApproachMotor::GetThresholdInDacUnits() const
{
    // A slope stops at its signal: "mV/nm" is taken in "mV" of the feedback input.
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return 0;
    const double lfGain = GetInputGain();
    const double lfDspVolts = pMicro->ConvertFromDSPUnits(
        m_measForceThreshold.GetValue(""), GetUnitNumerator(m_measForceThreshold.GetUnit()), lfGain);
    return static_cast<int>(pMicro->ConvertToDSPUnits(lfDspVolts, UNIT_DAC, lfGain, nullptr));
}

int CApproachMotor::GetStopThresholdInDacUnits() const
{
    return SaturateToInt(GetThresholdInDacUnits() * GetSpeedFactor());
}

void CApproachMotor::PostApproachMessage(UINT fullAutoMessage, WPARAM wFullAuto, LPARAM lFullAuto,
                                         UINT message, WPARAM wParam, LPARAM lParam) const
{
    // The wizard's step runs the procedure on engines that have no process of their own for it.
    if (GetDspWindow(DSP_WINDOW_WIZARD_APPROACH_PAGE))
        PostToDspWindow(DSP_WINDOW_WIZARD_APPROACH_PAGE, fullAutoMessage, wFullAuto, lFullAuto);
    else if (IsFullAutoApproach())
        PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, fullAutoMessage, wFullAuto, lFullAuto);
    else
        PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, message, wParam, lParam);
}

const char* const CApproachMotor::IN_RANGE_TEXT = "In Range";
const char* const CApproachMotor::NEAR_TO_RANGE_TEXT =
    "Near to range. Please approach with a few steps and adjust the set point again.";

BOOL CApproachMotor::SwitchThreadAction(int iAction, bool bSave)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return FALSE;
    if (bSave)
        m_iSavedThreadAction = pThread->GetAction();
    const bool bMotorAction =
        iAction == THREAD_DO_APPROACH_DCMOTOR || iAction == THREAD_DO_MOVE_FORWARD_DCMOTOR ||
        iAction == THREAD_DO_MOVE_BACKWARD_DCMOTOR || iAction == THREAD_DO_STEP_FORWARD_DCMOTOR ||
        iAction == THREAD_DO_STEP_BACKWARD_DCMOTOR || iAction == THREAD_DO_MULTIMOTOR_MOTION ||
        iAction == THREAD_DO_MULTIMOTOR_STEPMOTION;
    for (const int iStep : {static_cast<int>(THREAD_DO_NOTHING), iAction})
    {
        if (iStep == iAction && bMotorAction)
            if (CMicro* pMicro = GetMicro())
                pMicro->DoDSPAction(DO_MOVE_XY_TO_LINE_CENTER);
        pThread->SetAction(iStep);
        const ULONGLONG ulStart = GetTickCount64();
        while (pThread->GetAck() != iStep)
        {
            if (GetTickCount64() - ulStart >= THREAD_HANDSHAKE_BOUND_MS || pThread->IsStopped())
            {
                LogMessage("[CApproachMotor::SwitchThreadAction] The DSP thread did not take action %d",
                           iStep);
                pThread->SetAction(THREAD_DO_NOTHING);
                SwitchMotorOff();
                m_bMotorActionRunning = false;
                return FALSE;
            }
            Sleep(1);
        }
    }
    return TRUE;
}

void CApproachMotor::RestoreThreadAction()
{
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->SetAction(m_iSavedThreadAction);
}

void CApproachMotor::EndMotorAction()
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return;
    pThread->SetAction(THREAD_DO_NOTHING);
    const ULONGLONG ulStart = GetTickCount64();
    while (pThread->GetAck() != THREAD_DO_NOTHING && !pThread->IsStopped())
    {
        if (GetTickCount64() - ulStart >= THREAD_HANDSHAKE_BOUND_MS)
        {
            LogMessage("[CApproachMotor::EndMotorAction] The DSP thread did not leave action %d",
                       pThread->GetAck());
            SwitchMotorOff();
            return;
        }
        Sleep(1);
    }
    if (CMicro* pMicro = GetMicro())
        pMicro->DoDSPAction(DO_MOVE_XY_TO_LINE_LEFT);
}

BOOL CApproachMotor::StartFindSetPoint()
{
    // The search needs the tip in feedback: a withdraw in progress is sent away first by the scan
    // bar, which owns it.
    if (const CMicro* pMicro = GetMicro(); pMicro && pMicro->IsWithdrawing())
        LogMessage("[CApproachMotor::StartFindSetPoint] A withdraw is in progress");
    return SwitchThreadAction(THREAD_DO_FIND_SETPOINT_DCMOTOR, true);
}

void CApproachMotor::StopFindSetPoint()
{
    RestoreThreadAction();
}

void CApproachMotor::RampZ(int iDistance, int iTimeMs, int iTargetDAC)
{
    if (iDistance == 0 || iTimeMs == 0)
        return;
    CDPRam* pDPRam = GetDPRam();
    const CDsp* pDsp = GetDsp();
    if (!pDPRam || !pDsp || !CDPRam::IsDspBoardPresent())
        return;
    const double lfLoopHz = pDsp->GetSamplingFrequency();
    if (!(lfLoopHz > 0.0))
    {
        LogMessage("[CApproachMotor::RampZ] No Z ramp without a sampling frequency");
        return;
    }
    const double lfRate = 1000.0 * iTargetDAC / (lfLoopHz * iDistance * iTimeMs);
    pDPRam->SetDPRamWord8(0);
    pDPRam->SetControllerWords(1.0f, static_cast<float>(lfRate), 0.0f);
    const CFeedback* pFeedback = GetFeedback();
    pDPRam->SetDPRamParameter(pFeedback ? pFeedback->GetChannelNumber() : 0, PARAMETER_RAMP_CHANNEL, TRUE);
    pDPRam->SetActionAndWait(DO_GET_CONTROLLER, 10);
}

void CApproachMotor::RestoreFeedbackAfterRamp(int iRounds, DWORD dwSleepMs)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, 10);
    for (int i = 0; i < iRounds; ++i)
    {
        Sleep(dwSleepMs);
        if (i % 10 == 9)
            PostZPositionChanged();
    }
    if (CFeedback* pFeedback = GetFeedback())
    {
        const CTopo* pTopo = GetTopo();
        pFeedback->SendControllerParameters(pTopo ? pTopo->GetZGain(false) : 1.0, GetInputGain(),
                                            pFeedback->m_lfP, pFeedback->m_lfI, false);
    }
    pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, 10);
}

void CApproachMotor::PostZPositionChanged()
{
    PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_Z_POSITION_CHANGED, 0, 0);
}

BOOL CApproachMotor::StartStepForward()
{
    return SwitchThreadAction(THREAD_DO_STEP_FORWARD_DCMOTOR, true);
}

BOOL CApproachMotor::StartStepBackward()
{
    return SwitchThreadAction(THREAD_DO_STEP_BACKWARD_DCMOTOR, true);
}

void CApproachMotor::StopStep()
{
    EndMotorAction();
    RestoreThreadAction();
    m_bMotorActionRunning = false;
}

BOOL CApproachMotor::StartMoveForward()
{
    return SwitchThreadAction(THREAD_DO_MOVE_FORWARD_DCMOTOR, true);
}

void CApproachMotor::StopMoveForward()
{
    EndMotorAction();
}

BOOL CApproachMotor::StartMoveBackward()
{
    return SwitchThreadAction(THREAD_DO_MOVE_BACKWARD_DCMOTOR, true);
}

void CApproachMotor::StopMoveBackward()
{
    if (SwitchThreadAction(THREAD_DO_STOP_MOVE_DCMOTOR, false))
        if (CMicro* pMicro = GetMicro())
            pMicro->DoDSPAction(DO_MOVE_XY_TO_LINE_LEFT);
    RestoreThreadAction();
}

void CApproachMotor::SetMotionInterlocks(bool bLaserSwitchAllowed, bool bStarting)
{
    CElectronics* pElectronics = GetElectronics();
    if (!pElectronics)
        return;
    if (bStarting)
        pElectronics->WarnSecureButtonPressed("approaching", true, false);
    // Heads that are not read by a laser keep it as it is.
    const CHeadSettings* pHead = GetHeadSettings();
    const CString type = pHead ? pHead->GetType() : CString();
    const CString approach = pHead ? pHead->GetApproach() : CString();
    if (type == "STM" || type == "Tuning Fork" ||
        (type == "SNOM" &&
         (approach == "Multiple DC Motor" || approach == "Multiple DC Motor B" || approach == "Pellumar")))
        return;
    if (bStarting && !pElectronics->IsLaserOn())
    {
        if (!IsWizardAcquisition())
            CElectronics::ShowLaserCaution("motion");
        pElectronics->SetLaser(true, false, false);
    }
    pElectronics->EnableLaserControl(bLaserSwitchAllowed);
}

BOOL CApproachMotor::RunMotor(bool bStart, bool bForward)
{
    if (!bStart)
    {
        m_bMotorActionRunning = false;
        if (bForward)
            StopMoveForward();
        else
            StopMoveBackward();
        SetMotionInterlocks(true, false);
        return TRUE;
    }
    SetMotionInterlocks(false, true);
    m_bMotorActionRunning = true;
    if (bForward ? StartMoveForward() : StartMoveBackward())
        return TRUE;
    m_bMotorActionRunning = false;
    SetMotionInterlocks(true, false);
    return FALSE;
}

bool CApproachMotor::IsMotionRunning() const
{
    if (m_bMotorActionRunning)
        return true;
    const CThreadDSP* pThread = GetThreadDSP();
    return pThread && (IsEngineAction(pThread->GetAction()) || IsEngineAction(pThread->GetAck()));
}

void CApproachMotor::StopMotion()
{
    // The thread leaves the engine's loop before the engine may go.
    if (GetThreadDSP() && IsMotionRunning())
        SwitchThreadAction(THREAD_DO_NOTHING, false);
    m_bMotorActionRunning = false;
    SwitchMotorOff();
}

int CApproachMotor::GetCoarseZMotion(int iDriveWord) const
{
    // The speed word carries the head's approach sign: towards the sample it is the sign's.
    const int iTowards = iDriveWord * ApproachSign();
    return iTowards > 0 ? FULL_COARSE_RATE : iTowards < 0 ? -FULL_COARSE_RATE : 0;
}

void CApproachMotor::SetMotorOutput(bool bOn) const
{
    if (GetKind() != KIND_MI_INTERFACE_STEPS)
        CElectronics::SetApproachSignal(bOn);
}

void CApproachMotor::SetMotorVoltage(int iDac)
{
    if (CPio* pPio = GetPio())
        pPio->SetMotorVoltage(iDac);
}

void CApproachMotor::SwitchMotorOff() const
{
    SetMotorOutput(false);
    SetMotorVoltage(0);
}

void CApproachMotor::Step(bool bForward)
{
    m_bMotorActionRunning = true;
    if (bForward)
        StartStepForward();
    else
        StartStepBackward();
}

void CApproachMotor::SendApproachParameters()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    const int iKind = GetKind();
    const int v = ClampDac(static_cast<double>(m_iSpeedDAC) * ApproachSign());
    const bool bMultiple = IsMultipleMotorKind();
    if (bMultiple)
        SendMotorSelection();
    if (iKind != KIND_MI_INTERFACE_STEPS && !IsStepMotorKind())
        SetMotorOutput(true);
    pDPRam->SetDPRamParameter(v, PARAMETER_SPEED, TRUE);
    pDPRam->SetDPRamParameter(m_iStepTimeInApproach, PARAMETER_STEP_TIME, TRUE);
    pDPRam->SetDPRamParameter(UsesAccelerationRamp() ? 1 : 0, PARAMETER_RAMP, TRUE);
    if (bMultiple)
        WriteMultipleMotorStepWords(true);
    else if (iKind == KIND_MI_INTERFACE_STEPS)
    {
        pDPRam->SetDPRamArrayValue(static_cast<float>(GetMotorFrequency()), 275);
        const double lfPeriod = GetStepPeriod();
        pDPRam->SetDPRamParameter(lfPeriod > 0.0 ? RoundToNearestInt(m_iStepTimeInApproach / lfPeriod) : 0,
                                  276, TRUE);
        pDPRam->SetDPRamParameter(0, 277, TRUE);
    }
    // Dynamic mode stops at an amplitude reduction; otherwise at the threshold, which the speed
    // scales for the motors of AFM heads.
    const bool bDynamic = IsDynamicMode();
    const CHeadSettings* pHead = GetHeadSettings();
    const bool bMotorHead = HeadHasMotorApproach();
    const int iThreshold = !bDynamic && bMotorHead && !(pHead && pHead->IsSTM())
                               ? GetStopThresholdInDacUnits()
                               : GetThresholdInDacUnits();
    const double lfStop = bDynamic ? m_lfAmplitudeReduction : iThreshold;
    pDPRam->SetDPRamParameter(FloatBits(static_cast<float>(lfStop)), PARAMETER_STOP_VALUE, TRUE);
    pDPRam->SetDPRamParameter(v, PARAMETER_DRIVE, TRUE);
    const CDsp* pDsp = GetDsp();
    if (bDynamic && bMotorHead)
    {
        const CCommonLockIn* pLockIn = GetLockIn(0);
        const double lfSeconds = pLockIn && pLockIn->GetResonanceFrequency() >= FAST_RESONANCE_HZ
                                     ? FAST_AMPLITUDE_CHECK_SECONDS
                                     : AMPLITUDE_CHECK_SECONDS;
        pDPRam->SetDPRamParameter(pDsp ? SaturateToInt(pDsp->GetSamplingFrequency() * lfSeconds) : 0,
                                  PARAMETER_CHECK_PERIOD, TRUE);
        pDPRam->SetDPRamParameter(FloatBits(static_cast<float>(m_lfAmplitudeReductionToSlowDown)),
                                  PARAMETER_SLOW_DOWN, TRUE);
    }
    else
    {
        pDPRam->SetDPRamParameter(pDsp ? SaturateToInt(pDsp->GetSecondInterruptFrequency() / 1000.0) : 0,
                                  PARAMETER_CHECK_PERIOD, TRUE);
        pDPRam->SetDPRamParameter(FloatBits(static_cast<float>(iThreshold + 1)), PARAMETER_SLOW_DOWN, TRUE);
    }
    if (bMultiple)
        pDPRam->SetDPRamArrayValue(static_cast<float>(GetStepRate()), 272);
    else if (iKind == KIND_MI_INTERFACE_STEPS)
        pDPRam->SetDPRamArrayValue(static_cast<float>(GetMotorFrequency()), 272);
    pDPRam->SetDPRamParameter(100, PARAMETER_WAIT_SAMPLES, TRUE);
    pDPRam->SetDPRamParameter(m_iWaitTimeInApproach, PARAMETER_WAIT_TIME, TRUE);
}

void CApproachMotor::DriveMotor(bool bOn, int iDirection)
{
    CDPRam* pDPRam = GetDPRam();
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_NOTHING, 5);
    if (!bOn)
    {
        if (IsMultipleMotorKind() && pDPRam)
            pDPRam->SetActionAndWait(DO_NOTHING, 5);
        SwitchMotorOff();
        return;
    }
    if (iDirection == 0)
    {
        DriveMultipleMotors(pDPRam);
        return;
    }
    const int iDrive = ClampDac(static_cast<double>(m_iSpeedDAC) * ApproachSign() * iDirection);
    SetMotorOutput(true);
    SetMotorVoltage(iDrive);
    if (pDPRam && GetKind() == KIND_MI_INTERFACE_STEPS)
    {
        pDPRam->SetDPRamArrayValue(static_cast<float>(GetMotorFrequency()), 275);
        pDPRam->SetDPRamParameter(0, 277, TRUE);
        pDPRam->SetDPRamParameter(UsesAccelerationRamp() ? 1 : 0, PARAMETER_RAMP, TRUE);
        pDPRam->SetDPRamParameter(iDrive, PARAMETER_SPEED, TRUE);
        pDPRam->SetActionAndWait(DO_MOVE_STEP_MOTOR, 5);
    }
}

void CApproachMotor::DriveMultipleMotors(CDPRam* pDPRam)
{
    if (!pDPRam)
        return;
    if (IsStepMotorKind())
    {
        pDPRam->SetDPRamArrayValue(static_cast<float>(GetStepRate()), 275);
        pDPRam->SetDPRamParameter(GetAccelerationSteps(false), 277, TRUE);
        pDPRam->SetDPRamParameter(UsesAccelerationRamp() ? 1 : 0, PARAMETER_RAMP, TRUE);
        pDPRam->SetActionAndWait(DO_MOVE_STEP_MOTOR, 5);
        return;
    }
    SetMotorOutput(true);
    pDPRam->SetDPRamParameter(
        ClampDac(static_cast<double>(m_iSpeedDAC) * ApproachSign() * GetMultiMotorDirection()),
        PARAMETER_SPEED, TRUE);
    SendMotorSelection();
    pDPRam->SetActionAndWait(DO_MOVE_MULTIPLE_DC_MOTOR, 5);
}

void CApproachMotor::WriteMultipleMotorStepWords(bool bCapAtHalfMove) const
{
    if (CDPRam* pDPRam = GetDPRam())
    {
        pDPRam->SetDPRamArrayValue(static_cast<float>(GetStepRate()), 275);
        pDPRam->SetDPRamParameter(m_iNumberOfSteps, 276, TRUE);
        pDPRam->SetDPRamParameter(GetAccelerationSteps(bCapAtHalfMove), 277, TRUE);
    }
}

void CApproachMotor::AddApproachSample(double lfSeconds)
{
    int iPacked = 0;
    if (const CDsp* pDsp = GetDsp())
        pDsp->ReadDPRam(DPRAM_WORD_GENERAL, &iPacked);
    const short sLow = static_cast<short>(iPacked & 0xFFFF);
    const short sHigh = static_cast<short>((static_cast<unsigned>(iPacked) >> 16) & 0xFFFF);
    const int iSamples = m_iSamples;
    // A ring of the last samples: the oldest is overwritten.
    const int i = (m_iFirstSample + iSamples) % APPROACH_CURVE_SAMPLES;
    m_tlfTime[i] = lfSeconds;
    m_tlfSignal1[i] = sLow * VOLTS_PER_DAC_UNIT;
    m_tlfSignal2[i] = sHigh * VOLTS_PER_DAC_UNIT;
    if (iSamples < APPROACH_CURVE_SAMPLES)
        m_iSamples = iSamples + 1;
    else
        m_iFirstSample = (m_iFirstSample + 1) % APPROACH_CURVE_SAMPLES;
    RefillApproachCurve();
}

void CApproachMotor::RefillApproachCurve()
{
    CMutexHold hold(*this, 0, "CApproachMotor::RefillApproachCurve");
    if (!hold.IsHeld())
        return;
    if (!m_pApproachCurve)
    {
        m_pApproachCurve.reset(new (std::nothrow) CCurve("s", "V", 0));
        if (!m_pApproachCurve)
            return;
        m_pApproachCurve->SetXAxisText(CFormattedString("Time [#x]", false));
        m_pApproachCurve->SetYAxisText(CFormattedString("Voltage [#y]", false));
    }
    const int n = m_iSamples;
    if (n <= 0)
        return;
    const double lfFirst = m_tlfSignal1[m_iFirstSample];
    int iLow = static_cast<int>(std::floor(lfFirst - 0.01));
    int iHigh = iLow + 2;
    for (int k = 0; k < n; ++k)
    {
        const int i = (m_iFirstSample + k) % APPROACH_CURVE_SAMPLES;
        for (const double lfValue : {m_tlfSignal1[i], m_tlfSignal2[i]})
        {
            while (lfValue < iLow)
                --iLow;
            while (lfValue > iHigh)
                ++iHigh;
        }
    }
    const int iGridLines = iHigh - iLow + 1;
    m_pApproachCurve->SetSize(iGridLines + 2, n, true);
    for (int k = 0; k < n; ++k)
    {
        const int i = (m_iFirstSample + k) % APPROACH_CURVE_SAMPLES;
        for (int g = 0; g < iGridLines; ++g)
            m_pApproachCurve->SetPoint(g, k, m_tlfTime[i], iLow + g);
        m_pApproachCurve->SetPoint(iGridLines, k, m_tlfTime[i], m_tlfSignal2[i]);
        m_pApproachCurve->SetPoint(iGridLines + 1, k, m_tlfTime[i], m_tlfSignal1[i]);
    }
}

void CApproachMotor::ApproachCurveLoop()
{
    CThreadDSP* pThread = GetThreadDSP();
    CDPRam* pDPRam = GetDPRam();
    const CDsp* pDsp = GetDsp();
    if (!pThread)
        return;
    pThread->SetAck(THREAD_DO_MOVE_FORWARD_DCMOTOR);
    const auto isRunning = [pThread]
    { return pThread->GetAction() == THREAD_DO_MOVE_FORWARD_DCMOTOR && !pThread->IsStopped(); };
    DriveMotor(false, -1);
    bool bStarted = pDPRam && pDPRam->SetActionAndWait(DO_CONTROL_OPENED_LOOP, 10);
    if (bStarted)
    {
        pDPRam->SetDPRamWord2(0);
        bStarted = pDPRam->SetActionAndWait(DO_NOTHING, 5) != FALSE;
    }
    if (bStarted)
    {
        SendApproachParameters();
        bStarted = pDPRam->SetActionAndWait(DO_WAIT_FOR_CURRENT, 10) != FALSE;
    }
    if (!bStarted)
        LogMessage("[CApproachMotor::ApproachCurveLoop] The board did not start the approach");
    m_iSamples = 0;
    m_iFirstSample = 0;
    const ULONGLONG ulStart = GetTickCount64();
    const DWORD dwStateBound = pDsp ? pDsp->GetResponseBound() : DSP_RESPONSE_TIMEOUT_MS;
    ULONGLONG ulLastKnownState = ulStart;
    bool bSetPoint = false;
    bool bLimit = false;
    bool bSlowDownShown = false;
    while (bStarted && isRunning())
    {
        const ULONGLONG ulNow = GetTickCount64();
        if (ulNow - ulStart >= CONTINUOUS_MOTION_BOUND_MS)
        {
            LogMessage("[CApproachMotor::ApproachCurveLoop] The approach ran %u min: stopped",
                       static_cast<unsigned>(CONTINUOUS_MOTION_BOUND_MS / 60000));
            bLimit = true;
            break;
        }
        const int iState = pDPRam->GetDPRamWord2();
        if (iState == DSP_APPROACH_SET_POINT_REACHED)
        {
            bSetPoint = true;
            break;
        }
        if (iState == DSP_APPROACH_LIMIT)
        {
            bLimit = true;
            break;
        }
        if (iState == DSP_APPROACH_RUNNING || iState == DSP_APPROACH_SLOWING_DOWN || iState == 0)
            ulLastKnownState = ulNow;
        else if (ulNow - ulLastKnownState >= dwStateBound)
        {
            LogMessage("[CApproachMotor::ApproachCurveLoop] The board reports the approach state %d: stopped",
                       iState);
            bLimit = true;
            break;
        }
        if (iState == DSP_APPROACH_SLOWING_DOWN && !bSlowDownShown)
        {
            bSlowDownShown = true;
            auto* pText = new (std::nothrow) CString("Slow down approach...");
            if (pText && !PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SET_STATUS_TEXT, 1,
                                          reinterpret_cast<LPARAM>(pText)))
                delete pText;
        }
        if (iState == DSP_APPROACH_RUNNING || iState == DSP_APPROACH_SLOWING_DOWN)
        {
            const double t = static_cast<double>(ulNow - ulStart) / 1000.0;
            if (t >= SAMPLE_PERIOD_S * m_iSamples || m_iSamples == 0)
            {
                AddApproachSample(t);
                if (m_iSamples >= 2)
                    PostApproachMessage(WM_FULL_AUTO_APPROACH_UPDATE, 0, 0, WM_APPROACH_CURVE_UPDATE, 0, 0);
            }
        }
        pThread->WaitForActionChange(THREAD_DO_MOVE_FORWARD_DCMOTOR, APPROACH_POLL_MS);
    }
    DriveMotor(false, -1);
    // Outside the dynamic mode the scan continues at the signal the tip stopped at.
    const bool bDynamic = IsDynamicMode();
    const CScanOptions* pOptions = GetScanOptions();
    double lfRaw = 0.0;
    if (bSetPoint && !bDynamic && !(pOptions && pOptions->m_bJumpingMode) && !IsWizardAcquisition() &&
        ReadFeedbackChannel(&lfRaw))
        PostSetPointToScanBar(lfRaw * VOLTS_PER_DAC_UNIT);
    if (bSetPoint)
    {
        PostApproachMessage(WM_FULL_AUTO_APPROACH_IN_RANGE, 1, 0, WM_APPROACH_NOTIFY,
                            reinterpret_cast<WPARAM>(IN_RANGE_TEXT), 0);
        AddApproachSample(static_cast<double>(GetTickCount64() - ulStart) / 1000.0);
    }
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SET_STATUS_TEXT, 1, 0);
    if (bLimit)
        PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_LIMITS_EXCEEDED, 0, 0);
    else if (bSetPoint)
    {
        // The panel gives the thread its next action once it has shown the result.
        const ULONGLONG ulWait = GetTickCount64();
        while (isRunning() && GetTickCount64() - ulWait < THREAD_HANDSHAKE_BOUND_MS)
            pThread->WaitForActionChange(THREAD_DO_MOVE_FORWARD_DCMOTOR, 1);
    }
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_NOTHING, 10);
    SetMotorOutput(false);
    if (bSetPoint && pThread->GetAction() != THREAD_DO_MOVE_BACKWARD_DCMOTOR && !IsWizardAcquisition())
    {
        // In the dynamic mode the set point is the larger of twice the board's stop amplitude and
        // 98 % of the amplitude at the stop.
        if (bDynamic && pDPRam)
        {
            const double lfStop = 2.0 * pDPRam->GetDPRamWord3();
            const double lfSetPoint = ReadFeedbackChannel(&lfRaw) ? std::max(lfStop, 0.98 * lfRaw) : lfStop;
            PostSetPointToScanBar(lfSetPoint * VOLTS_PER_DAC_UNIT);
        }
        PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SCAN_BAR_WITHDRAW, 1, 0);
    }
    if (!bSetPoint && pDPRam)
    {
        // The tip came down without reaching the set point: Z is ramped back before the feedback
        // takes it, unless the board's distance is no number.
        const float fDistance = pDPRam->GetDPRamWord4();
        if (std::isfinite(fDistance))
        {
            RampZ(SaturateToInt(std::sqrt(std::fabs(fDistance))), 1000, DAC_LIMIT);
            RestoreFeedbackAfterRamp(100, 7);
        }
        else
        {
            LogMessage("[CApproachMotor::ApproachCurveLoop] No Z ramp for a distance that is not a number");
            pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, 10);
        }
        PostZPositionChanged();
    }
}

BOOL CApproachMotor::StartDspApproach()
{
    return SwitchThreadAction(THREAD_DO_APPROACH_DCMOTOR, false);
}

void CApproachMotor::StopDspApproach()
{
    EndMotorAction();
    RestoreThreadAction();
}

BOOL CApproachMotor::RunDspApproach(bool bStart)
{
    if (bStart)
    {
        SetMotionInterlocks(false, true);
        if (StartDspApproach())
            return TRUE;
    }
    else
        StopDspApproach();
    SetMotionInterlocks(true, false);
    return !bStart;
}

BOOL CApproachMotor::ApproachOrWithdraw(bool bForward, bool bStart)
{
    const CHeadSettings* pHead = GetHeadSettings();
    const CString type = pHead ? pHead->GetType() : CString();
    const CString approach = pHead ? pHead->GetApproach() : CString();
    // The board's approach only ever moves towards the sample: a withdraw never runs it.
    if (type == "STM" && bForward)
        return RunDspApproach(bStart);
    if ((type != "STM" && (approach == "Multiple Motor" || approach == "Multiple Piezomotor")) ||
        approach == "DC Motor")
        return RunMotor(bStart, bForward);
    LogMessage("[CApproachMotor::ApproachOrWithdraw] No %s for a %s head with approach %s",
               bForward ? "approach" : "withdraw", type.GetString(), approach.GetString());
    return FALSE;
}

BOOL CApproachMotor::CopyApproachCurve(CCurve* pTarget)
{
    if (!pTarget)
        return FALSE;
    CMutexHold hold(*this, 0, "CApproachMotor::CopyApproachCurve");
    if (!hold.IsHeld())
        return FALSE;
    const CCurve* pSource = m_pApproachCurve.get();
    const int iLines = pSource ? pSource->GetNumberOfLines() : 0;
    const int n = iLines > 0 ? pSource->GetNumberOfPoints(0) : 0;
    if (!pTarget->SetSize(iLines, n, true))
        return FALSE;
    for (int j = 0; j < iLines; ++j)
        for (int i = 0; i < n; ++i)
            pTarget->SetPoint(j, i, pSource->GetX(j, i), pSource->GetY(j, i));
    if (pSource)
    {
        pTarget->SetXAxisText(pSource->GetXAxisText(false));
        pTarget->SetYAxisText(pSource->GetYAxisText(false));
    }
    pTarget->UpdateLimits(false);
    return TRUE;
}

BOOL CApproachMotor::StepAutoApproachLoop(const std::function<void()>& fnRound)
{
    CThreadDSP* pThread = GetThreadDSP();
    CDPRam* pDPRam = GetDPRam();
    if (!pThread)
        return FALSE;
    pThread->SetAck(THREAD_DO_APPROACH_DCMOTOR);
    if (HeadHasMotorApproach())
        if (CFeedback* pFeedback = GetFeedback())
        {
            const CTopo* pTopo = GetTopo();
            pFeedback->SendControllerParameters(pTopo ? pTopo->GetZGain(false) : 1.0, GetInputGain(),
                                                m_lfStepApproachP, m_lfStepApproachI, false);
        }
    SendApproachParameters();
    // Set, not waited for: the board echoes the step approach only once it has ended it.
    const bool bStarted = pDPRam && pDPRam->SetDPRamParameter(0, PARAMETER_STEP_APPROACH_STATE, TRUE) &&
                          pDPRam->SetAction(DO_STEP_AUTO_APPROACH);
    if (!bStarted)
        LogMessage("[CApproachMotor::StepAutoApproachLoop] The board did not take the step approach");
    const ULONGLONG ulStart = GetTickCount64();
    bool bEnded = false;
    while (bStarted && pThread->GetAction() == THREAD_DO_APPROACH_DCMOTOR && !pThread->IsStopped())
    {
        if (pDPRam->GetDPRamActionAck() == DO_STEP_AUTO_APPROACH)
        {
            bEnded = true;
            break;
        }
        if (GetTickCount64() - ulStart >= CONTINUOUS_MOTION_BOUND_MS)
        {
            LogMessage("[CApproachMotor::StepAutoApproachLoop] The fine approach ran %u min: stopped",
                       static_cast<unsigned>(CONTINUOUS_MOTION_BOUND_MS / 60000));
            PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_LIMITS_EXCEEDED, 0, 0);
            break;
        }
        if (fnRound)
            fnRound();
        pThread->WaitForActionChange(THREAD_DO_APPROACH_DCMOTOR, APPROACH_POLL_MS);
    }
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_NOTHING, 10);
    SwitchMotorOff();
    return bEnded ? TRUE : FALSE;
}

void CApproachMotor::MoveBackwardLoop()
{
    CThreadDSP* pThread = GetThreadDSP();
    CDPRam* pDPRam = GetDPRam();
    if (!pThread)
        return;
    pThread->SetAck(THREAD_DO_MOVE_BACKWARD_DCMOTOR);
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_CONTROL_OPENED_LOOP, 10);
    DriveMotor(true, -1);
    const ULONGLONG ulStart = GetTickCount64();
    while (pThread->GetAction() == THREAD_DO_MOVE_BACKWARD_DCMOTOR && !pThread->IsStopped())
    {
        if (GetTickCount64() - ulStart >= CONTINUOUS_MOTION_BOUND_MS)
        {
            LogMessage("[CApproachMotor::MoveBackwardLoop] The withdraw ran %u min: stopped",
                       static_cast<unsigned>(CONTINUOUS_MOTION_BOUND_MS / 60000));
            PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_LIMITS_EXCEEDED, 0, 0);
            break;
        }
        // The panel's Z bar follows the tip on its way out.
        PostZPositionChanged();
        pThread->WaitForActionChange(THREAD_DO_MOVE_BACKWARD_DCMOTOR, APPROACH_POLL_MS);
    }
    DriveMotor(false, -1);
    if (pThread->GetAction() == THREAD_DO_STOP_MOVE_DCMOTOR)
    {
        pThread->SetAck(THREAD_DO_STOP_MOVE_DCMOTOR);
        const ULONGLONG ulWait = GetTickCount64();
        while (pThread->GetAction() == THREAD_DO_STOP_MOVE_DCMOTOR && !pThread->IsStopped() &&
               GetTickCount64() - ulWait < THREAD_HANDSHAKE_BOUND_MS)
            pThread->WaitForActionChange(THREAD_DO_STOP_MOVE_DCMOTOR, 1);
    }
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, 10);
}

BOOL CApproachMotor::DoStep(int iDirection)
{
    CDPRam* pDPRam = GetDPRam();
    const CDsp* pDsp = GetDsp();
    if (!pDPRam || !pDsp)
        return FALSE;
    CMicro* pMicro = GetMicro();
    // A tip withdrawn already stays so: no withdraw before the step, no ramp after it.
    const bool bWithdrawn = pMicro && pMicro->IsWithdrawing();
    int iZ0 = 0;
    int iDistance = 0;
    bool bRamp = false;
    if (!bWithdrawn)
    {
        pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, 5);
        iZ0 = pMicro ? pMicro->ReadZFromDSP() : 0;
        pDPRam->SetActionAndWait(DO_NOTHING, 5);
        pDPRam->SetDPRamWord2(0);
        pDPRam->SetDPRamParameter(10, 0, TRUE);
        pDPRam->SetActionAndWait(DO_ZWITHDRAW_APPROACH, 5);
        const ULONGLONG ulStart = GetTickCount64();
        while (pDPRam->GetDPRamWord2() == 0)
        {
            if (GetTickCount64() - ulStart >= pDsp->GetResponseBound())
            {
                LogMessage("[CApproachMotor::DoStep] The board did not confirm the withdraw: no step");
                pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, 5);
                return FALSE;
            }
            Sleep(1);
        }
        const float fDistance = pDPRam->GetDPRamWord4();
        bRamp = std::isfinite(fDistance);
        if (bRamp)
            iDistance = SaturateToInt(std::sqrt(std::fabs(fDistance)));
        else
            LogMessage("[CApproachMotor::DoStep] No Z ramp for a distance that is not a number");
    }
    PostZPositionChanged();
    // A multi-motor step moves the motors the panel chose, the way the first of them goes.
    const int d = iDirection != 0 ? iDirection : GetMultiMotorDirection();
    const bool bStepMotors = IsStepMotorKind();
    if (!bStepMotors)
        SetMotorOutput(true);
    pDPRam->SetDPRamParameter(ClampDac(static_cast<double>(m_iSpeedDAC) * ApproachSign() * d),
                              PARAMETER_SPEED, TRUE);
    pDPRam->SetDPRamParameter(m_iMotorStepTime, PARAMETER_STEP_TIME, TRUE);
    pDPRam->SetDPRamParameter(UsesAccelerationRamp() ? 1 : 0, PARAMETER_RAMP, TRUE);
    if (IsMultipleMotorKind())
        WriteMultipleMotorStepWords(true);
    pDPRam->SetActionAndWait(DO_STEP, 5);
    if (!bStepMotors)
        SwitchMotorOff();
    if (bWithdrawn)
        return TRUE;
    // The ramp's target is the distance from the bottom of the Z range to where Z was.
    if (bRamp)
    {
        RampZ(iDistance, 1000, iZ0 + DAC_LIMIT);
        RestoreFeedbackAfterRamp(100, 1);
    }
    else
        pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, 5);
    return TRUE;
}

void CApproachMotor::FindSetPoint()
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return;
    LogMessage("[CApproachMotor::FindSetPoint] Enters");
    pThread->SetAck(THREAD_DO_FIND_SETPOINT_DCMOTOR);
    CMicro* pMicro = GetMicro();
    const bool bDynamic = IsDynamicMode();
    const double lfThreshold =
        pMicro ? pMicro->ZNanometersToDACMainScanner(
                     bDynamic ? m_lfLastZIncrement : FIND_SET_POINT_THRESHOLD_NM, true, true)
               : 0.0;
    const double lfStep = bDynamic ? 0.0 : m_lfSetPointIncrement / 1000.0;
    const int iLastSent = pMicro ? pMicro->m_iChangeSetPointLastSetPoint.load() : MICRO_NO_SET_POINT;
    double lfSetPoint = iLastSent == MICRO_NO_SET_POINT ? 0.0 : iLastSent / DAC_UNITS_PER_VOLT;
    int z = 0;
    bool bRead = ReadZOutput(&z) != FALSE;
    int iPrevious = z;
    double lfChange = HUGE_VAL;
    int iRounds = 0;
    while (bRead && (lfChange >= lfThreshold || std::fabs(z + 32767.0) < lfThreshold))
    {
        if ((bDynamic && lfSetPoint >= 0.0) || z >= FIND_SET_POINT_Z_STOP)
            break;
        if (iRounds >= FIND_SET_POINT_MAX_ROUNDS)
        {
            LogMessage("[CApproachMotor::FindSetPoint] No set point after %d rounds", iRounds);
            break;
        }
        if (pThread->GetAction() != THREAD_DO_FIND_SETPOINT_DCMOTOR || pThread->IsStopped())
        {
            LogMessage("[CApproachMotor::FindSetPoint] Exits (new action=%d)", pThread->GetAction());
            return;
        }
        const double lfNext = bDynamic ? lfSetPoint * 0.98 : lfSetPoint + lfStep;
        if (!std::isfinite(lfNext) || std::fabs(lfNext) > FIND_SET_POINT_LIMIT_DSP_VOLTS)
        {
            LogMessage("[CApproachMotor::FindSetPoint] The set point would leave +-%g DSP V: stopped",
                       FIND_SET_POINT_LIMIT_DSP_VOLTS);
            break;
        }
        lfSetPoint = lfNext;
        ++iRounds;
        PostSetPointToScanBar(lfSetPoint);
        if (pMicro)
            pMicro->ChangeSetPoint(lfSetPoint);
        pThread->WaitForActionChange(THREAD_DO_FIND_SETPOINT_DCMOTOR, FIND_SET_POINT_ROUND_MS);
        PostZPositionChanged();
        bRead = ReadZOutput(&z) != FALSE;
        lfChange = std::fabs(static_cast<double>(z) - iPrevious);
        iPrevious = z;
    }
    if (!bRead)
        LogMessage("[CApproachMotor::FindSetPoint] No Z came from the board");
    const char* pszResult = bRead && z < FIND_SET_POINT_Z_IN_RANGE ? IN_RANGE_TEXT : NEAR_TO_RANGE_TEXT;
    LogMessage("[CApproachMotor::FindSetPoint] INRANGE");
    PostApproachMessage(WM_FULL_AUTO_APPROACH_IN_RANGE, 2, 0, WM_APPROACH_NOTIFY,
                        reinterpret_cast<WPARAM>(pszResult), 1);
    const ULONGLONG ulWait = GetTickCount64();
    while (pThread->GetAction() == THREAD_DO_FIND_SETPOINT_DCMOTOR && !pThread->IsStopped() &&
           GetTickCount64() - ulWait < THREAD_HANDSHAKE_BOUND_MS)
        pThread->WaitForActionChange(THREAD_DO_FIND_SETPOINT_DCMOTOR, 1);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, 10);
    LogMessage("[CApproachMotor::FindSetPoint] Exits");
}

void CApproachMotor::RunStepAction(int iDirection)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return;
    const int iAck = iDirection > 0   ? THREAD_DO_STEP_FORWARD_DCMOTOR
                     : iDirection < 0 ? THREAD_DO_STEP_BACKWARD_DCMOTOR
                                      : THREAD_DO_MULTIMOTOR_STEPMOTION;
    pThread->SetAck(iAck);
    DoStep(iDirection);
    PostApproachMessage(WM_FULL_AUTO_APPROACH_STEP, 0, 0, WM_APPROACH_STEP_DONE, 0, 0);
    const ULONGLONG ulWait = GetTickCount64();
    while (pThread->GetAction() == iAck && !pThread->IsStopped() &&
           GetTickCount64() - ulWait < THREAD_HANDSHAKE_BOUND_MS)
        pThread->WaitForActionChange(iAck, 1);
}
