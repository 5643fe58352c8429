#include "modes/FullAutoApproachInterface.h"

#include "data/Curve.h"

#include <cmath>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ApproachMultipleMotor.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "modes/DialogMotor.h"
#include "modes/TopoBarUpdates.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Time.h"
#include "shell/ToolTipInterface.h"

namespace
{
constexpr int POSITION_OFFSET = 32767;
constexpr int QUIET_RETRY_MS = 10;
constexpr const char* RESULT_NAMES[] = {"OK", "Again", "Error", "Stop"};

void SendFeedback(bool bLinked, double lfRatio, double lfP, double lfI)
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback)
        return;
    pFeedback->m_bPIConnected = bLinked;
    pFeedback->m_lfPIFactor = lfRatio;
    pFeedback->SetP(lfP, true, 0, true, false);
    pFeedback->SetI(lfI, true, 0, true, false);
    pFeedback->UpdateDSP();
}
} // namespace

const char* const CFullAutoApproachInterface::APPROACH_TIP =
    "The head will approach the tip to the sample (it will be automatically stopped \nas soon as it reaches "
    "the Scanning Range) and it will find the Set Point.";
const char* const CFullAutoApproachInterface::APPROACH_RUNNING_TIP = "Press to stop the approach.";
const char* const CFullAutoApproachInterface::WITHDRAW_TIP =
    "The head will withdraw the tip to the sample until you will press the button again.";
const char* const CFullAutoApproachInterface::WITHDRAW_RUNNING_TIP = "Press to stop the withdrawal.";

CFullAutoApproachInterface::CFullAutoApproachInterface(CWnd* pHost, CToolTipInterface* pToolTips)
    : m_pHost(pHost), m_pToolTips(pToolTips)
{
}

CDialogMotor* CFullAutoApproachInterface::GetMotorDialog() const
{
    if (auto* pHost = dynamic_cast<CDialogMotor*>(m_pHost))
        return pHost;
    return dynamic_cast<CDialogMotor*>(GetDialogApproachMotor());
}

CApproachMotor* CFullAutoApproachInterface::GetEngine() const
{
    const CDialogMotor* pDialog = GetMotorDialog();
    return pDialog ? pDialog->GetApproachMotor() : GetMotor();
}

bool CFullAutoApproachInterface::IsMultiMotorPair()
{
    const CHeadSettings* pHead = GetHeadSettings();
    const CString approach = pHead ? pHead->GetApproach() : CString();
    return approach == "Multiple Motor" || approach == "Multiple Piezomotor";
}

bool CFullAutoApproachInterface::IsDynamic()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bDynamicMode;
}

void CFullAutoApproachInterface::SetButtonTip(int nID, const char* pszText) const
{
    if (m_pToolTips)
        m_pToolTips->UpdateToolTip(static_cast<UINT>(nID), pszText);
}

void CFullAutoApproachInterface::CheckHostButton(int nID, bool bChecked) const
{
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->CheckDlgButton(nID, bChecked ? BST_CHECKED : BST_UNCHECKED);
}

void CFullAutoApproachInterface::EnableHostButton(int nID, bool bEnable) const
{
    if (CWnd* pItem = m_pHost && m_pHost->GetSafeHwnd() ? m_pHost->GetDlgItem(nID) : nullptr)
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CFullAutoApproachInterface::SetHostButtonText(int nID, const CString& strText) const
{
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->SetDlgItemText(nID, strText);
}

void CFullAutoApproachInterface::SetGamepadPolling(bool bOn)
{
    if (CJoystick* pGamepad = GetJoystick())
        pGamepad->SetPolling(bOn);
}

void CFullAutoApproachInterface::Move(bool bForward, bool bStart) const
{
    if (CApproachMotor* pEngine = GetEngine())
        pEngine->ApproachOrWithdraw(bForward, bStart);
}

CApproachMultipleMotor* CFullAutoApproachInterface::ReadyMultiMotorPair(bool bForward) const
{
    if (!IsMultiMotorPair())
        return nullptr;
    CApproachMotor* pEngine = GetEngine();
    if (!pEngine)
        return nullptr;
    pEngine->SetSamplesPerStep(2);
    // Whatever the panel chose last, all three Z motors take the procedure's direction: a
    // withdraw must never drive one of them towards the sample.
    auto* pMultiple = dynamic_cast<CApproachMultipleMotor*>(pEngine);
    if (pMultiple)
        pMultiple->SetAllZMotors(bForward, true);
    return pMultiple;
}

bool CFullAutoApproachInterface::CheckOrAskZGain(int& iNeeded, bool& bLow)
{
    iNeeded = DEFAULT_NEEDED_Z_GAIN;
    bLow = !CheckZGain(iNeeded);
    return !bLow || AskLowZGain(iNeeded);
}

void CFullAutoApproachInterface::RaiseZGain(int iNeeded)
{
    if (CMicro* pMicro = GetMicro())
        pMicro->ChangeZGain(iNeeded, 0, FALSE);
    ShowTopoBarZGain(iNeeded);
}

bool CFullAutoApproachInterface::OnApproachButton(bool bAfm, bool bChecked)
{
    const int nApproach = GetApproachButtonId();
    const int nWithdraw = GetWithdrawButtonId();
    if (!bChecked)
    {
        m_bStopRequest = true;
        if (m_iPhase != PHASE_NONE)
            Move(true, false);
        SetButtonTip(nApproach, APPROACH_TIP);
        if (DrivesButtonTexts())
        {
            SetHostButtonText(nApproach, GetApproachCaption());
            EnableHostButton(nWithdraw, true);
        }
        EnableNavigation(true);
        if (m_pHost && m_pHost->GetSafeHwnd())
            m_pHost->Invalidate();
        NotifyNavigation(false, false);
        SetStatusText("");
        return false;
    }
    ReadyMultiMotorPair(true);
    int iNeeded = DEFAULT_NEEDED_Z_GAIN;
    bool bLowGain = false;
    if (!CheckOrAskZGain(iNeeded, bLowGain))
    {
        if (DrivesButtonTexts())
            CheckHostButton(nApproach, false);
        SetGamepadPolling(true);
        return false;
    }
    m_bStopRequest = false;
    if (!ClearApproachRoom(bAfm))
    {
        if (DrivesButtonTexts())
            CheckHostButton(nApproach, false);
        return false;
    }
    DrawHostZBar();
    PrepareFullAutoApproach(bAfm);
    if (bLowGain)
        RaiseZGain(iNeeded);
    Move(true, true);
    SetButtonTip(nApproach, APPROACH_RUNNING_TIP);
    if (DrivesButtonTexts())
    {
        SetHostButtonText(nApproach, "&Stop");
        EnableHostButton(nWithdraw, false);
    }
    EnableNavigation(false);
    NotifyNavigation(false, true);
    m_iPhase = PHASE_APPROACHING;
    SetStatusText("Approaching ...");
    return true;
}

void CFullAutoApproachInterface::OnWithdrawButton(bool bAfm, bool bChecked)
{
    const int nApproach = GetApproachButtonId();
    const int nWithdraw = GetWithdrawButtonId();
    if (!bChecked)
    {
        // The motors' own motion ends with the driver's stop of every motor.
        auto* pMultiple = IsMultiMotorPair() ? dynamic_cast<CApproachMultipleMotor*>(GetEngine()) : nullptr;
        if (pMultiple)
            pMultiple->StopPanelMotion();
        else
            Move(false, false);
        EnableNavigation(true);
        if (DrivesButtonTexts())
        {
            EnableHostButton(nApproach, true);
            SetHostButtonText(nWithdraw, "&Withdraw");
        }
        SetButtonTip(nWithdraw, WITHDRAW_TIP);
        if (m_pHost && m_pHost->GetSafeHwnd())
            m_pHost->Invalidate();
        NotifyNavigation(false, false);
        SetStatusText("");
        return;
    }
    CApproachMultipleMotor* pMultiple = ReadyMultiMotorPair(false);
    int iNeeded = DEFAULT_NEEDED_Z_GAIN;
    bool bLowGain = false;
    if (!CheckOrAskZGain(iNeeded, bLowGain))
    {
        if (DrivesButtonTexts())
            CheckHostButton(nWithdraw, false);
        SetGamepadPolling(true);
        return;
    }
    DrawHostZBar();
    if (bLowGain)
        RaiseZGain(iNeeded);
    PrepareFullAutoApproach(bAfm);
    // The three motors of a step or piezo-motor head move back together, as their own motion.
    if (pMultiple)
        pMultiple->StartMultiMotorMotion(false);
    else
        Move(false, true);
    SetButtonTip(nWithdraw, WITHDRAW_RUNNING_TIP);
    if (DrivesButtonTexts())
    {
        SetHostButtonText(nWithdraw, "&Stop");
        EnableHostButton(nApproach, false);
    }
    EnableNavigation(false);
    NotifyNavigation(false, true);
    SetStatusText("Withdrawing ...");
}

void CFullAutoApproachInterface::OnInRange(int iKind)
{
    Move(true, false);
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->Invalidate();
    switch (iKind)
    {
    case 0:
        BeforeStmEvaluation();
        Evaluate(false);
        break;
    case 1:
        // A report that was under way when the user stopped starts no search.
        if (TakeStopRequest())
        {
            LogFullAutoApproachResult(RESULT_STOP);
            OnResult(RESULT_STOP);
            break;
        }
        if (CMicro* pMicro = GetMicro())
            pMicro->ControlFeedback(TRUE);
        if (CApproachMotor* pEngine = GetEngine())
        {
            DrawHostZBar();
            // The search answers with kind 2.
            if (!pEngine->StartFindSetPoint())
            {
                LogMessage("[CFullAutoApproachInterface::OnInRange] The set-point search did not start");
                m_iPhase = PHASE_NONE;
                OnResult(RESULT_ERROR);
            }
        }
        break;
    case 2:
        if (CApproachMotor* pEngine = GetEngine())
            pEngine->StopFindSetPoint();
        Evaluate(true);
        break;
    default:
        break;
    }
}

void CFullAutoApproachInterface::OnStepDone(bool bAfm)
{
    if (CApproachMotor* pEngine = GetEngine())
        pEngine->StopStep();
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->Invalidate();
    Evaluate(bAfm);
}

void CFullAutoApproachInterface::OnCurveUpdate()
{
    CApproachMotor* pEngine = GetEngine();
    if (!pEngine)
        return;
    if (auto* pDialog = dynamic_cast<CDialogMotor*>(m_pHost))
        pDialog->ShowApproachCurve();
    else if (CCurveButtonPreviewWithTools& preview = GetCurvePreview(); preview.GetSafeHwnd())
    {
        // The host's preview shows a copy of the curve the DSP thread appends to.
        if (auto* pShown = dynamic_cast<CCurve*>(preview.GetGraph()))
            pEngine->CopyApproachCurve(pShown);
        preview.Invalidate();
    }
}

void CFullAutoApproachInterface::ResetButtons()
{
    SetButtonTip(GetApproachButtonId(), APPROACH_TIP);
    if (DrivesButtonTexts())
    {
        SetHostButtonText(GetApproachButtonId(), GetApproachCaption());
        EnableHostButton(GetApproachButtonId(), true);
        EnableHostButton(GetWithdrawButtonId(), true);
    }
    EnableNavigation(true);
}

void CFullAutoApproachInterface::LogFullAutoApproachResult(int iCode)
{
    if (iCode >= RESULT_IN_RANGE && iCode <= RESULT_STOP)
        LogMessage("[LogFullAutoApproachResult] %s", RESULT_NAMES[iCode]);
}

int CFullAutoApproachInterface::ReadPosition()
{
    CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->ReadZFromDSP() + POSITION_OFFSET : -1;
}

int CFullAutoApproachInterface::PositionClass(double lfPosition, const Thresholds_t& thresholds)
{
    if (lfPosition < 0.0)
        return 0;
    if (lfPosition > thresholds.lfUpperPositionLimit)
        return 1;
    if (lfPosition > thresholds.lfMiddleUpperLimit)
        return 2;
    if (lfPosition < thresholds.lfMiddleLowerLimit)
        return 3;
    return 4;
}

bool CFullAutoApproachInterface::ClearApproachRoom(bool bAfm)
{
    if (!bAfm)
        return true;
    for (int i = 0; i < CLEARING_ROUNDS; ++i)
    {
        Sleep(CLEARING_ROUND_MS);
        const int p = ReadPosition();
        // The piezo pulled back: the tip is near the sample, so it goes back a little first.
        if (!(p > 0 && p < CLEARING_LIMIT))
            return true;
        SetStatusText("Preparing to approach ...");
        PrepareFullAutoApproach(true);
        Move(false, true);
        Sleep(CLEARING_ROUND_MS);
        Move(false, false);
    }
    ReportNotInRange();
    return false;
}

void CFullAutoApproachInterface::PrepareFullAutoApproach(bool bAfm)
{
    CApproachMotor* pEngine = GetEngine();
    CDialogMotor* pEcho = EchoesThresholds() ? GetMotorDialog() : nullptr;
    if (bAfm && IsDynamic())
    {
        DynamicAfmParameters_t parameters;
        GetDynamicAfmParameters(parameters);
        SendFeedback(parameters.bPILinked, parameters.lfIPRatio, parameters.lfP, parameters.lfI);
        if (pEngine)
        {
            pEngine->SetSpeed(parameters.speed);
            pEngine->SetMotorStepTime(parameters.iStepTimeMs);
            pEngine->SetAmplitudeReduction(parameters.lfAmplitudeReductionToStop);
            pEngine->SetAmplitudeReductionToSlowDown(parameters.lfAmplitudeReductionToSlowDown);
            pEngine->SetLastZIncrement(parameters.lfLastZIncrement);
            if (pEcho)
                pEcho->SetThresholdEdits(parameters.lfAmplitudeReductionToStop,
                                         parameters.lfAmplitudeReductionToSlowDown, -1.0);
        }
    }
    else if (bAfm)
    {
        StaticAfmParameters_t parameters;
        GetStaticAfmParameters(parameters);
        SendFeedback(parameters.bPILinked, parameters.lfIPRatio, parameters.lfP, parameters.lfI);
        if (pEngine)
        {
            pEngine->SetSpeed(parameters.speed);
            pEngine->SetMotorStepTime(parameters.iStepTimeMs);
            pEngine->SetForceThreshold(CMeasure(parameters.lfForceSlopeToStop, "mV/nm"));
            pEngine->SetSetPointIncrement(parameters.lfSetPointIncrement);
            if (pEcho)
                pEcho->SetThresholdEdits(parameters.lfForceSlopeToStop, -1.0, -1.0);
        }
    }
    else
        PrepareStm();
    RefreshEdits();
}

void CFullAutoApproachInterface::PrepareStm()
{
    StmParameters_t parameters;
    GetStmParameters(parameters);
    SendFeedback(parameters.bPILinked, parameters.lfIPRatio, parameters.lfP, parameters.lfI);
    CApproachMotor::ApplyStmApproachValues(parameters.lfPreamplifierGain, parameters.bPreamplifierInverted,
                                           parameters.lfBiasMillivolts, parameters.lfRoundPercent, 1);
    // Each run starts from the wizard's fine approach, whose wait time the far verdicts lengthen.
    if (CApproachMotor* pEngine = GetEngine())
        pEngine->ApplyFineApproachWizardParameters();
}

void CFullAutoApproachInterface::Evaluate(bool bAfm)
{
    CMicro* pMicro = GetMicro();
    if (CFeedback* pFeedback = GetFeedback())
    {
        const CTopo* pTopo = GetTopo();
        pFeedback->SendControllerParameters(pTopo ? pTopo->GetZGain(false) : 1.0, GetInputGain(),
                                            pFeedback->m_lfP, pFeedback->m_lfI, false);
    }
    if (pMicro)
        pMicro->ControlFeedback(TRUE);
    DrawHostZBar();
    Thresholds_t thresholds;
    const bool bThresholds = GetThresholds(thresholds);
    Sleep(static_cast<DWORD>(bThresholds && thresholds.iSettlingTimeMs > 0 ? thresholds.iSettlingTimeMs : 0));
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->PostMessage(WM_Z_POSITION_CHANGED, 0, 0);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, QUIET_RETRY_MS);
    if (pMicro)
        pMicro->ControlFeedback(FALSE);
    DrawHostZBar();
    const int iCode = CalculateFullAutoApproach(bAfm, bThresholds ? &thresholds : nullptr);
    LogFullAutoApproachResult(iCode);
    OnResult(iCode);
}

bool CFullAutoApproachInterface::TakeStopRequest()
{
    if (!m_bStopRequest)
        return false;
    m_bStopRequest = false;
    if (m_iPhase == PHASE_APPROACHING)
        Move(true, false);
    m_iPhase = PHASE_NONE;
    return true;
}

int CFullAutoApproachInterface::CalculateFullAutoApproach(bool bAfm, const Thresholds_t* pThresholds)
{
    if (!pThresholds)
        return RESULT_ERROR;
    const Thresholds_t& t = *pThresholds;
    if (TakeStopRequest())
        return RESULT_STOP;
    CApproachMotor* pEngine = GetEngine();
    if (!pEngine)
        return RESULT_ERROR;
    const int iClass = PositionClass(ReadPosition(), t);
    LogMessage("[CalculateFullAutoApproach] Position: %d", iClass);
    CDialogMotor* pEcho = EchoesThresholds() ? GetMotorDialog() : nullptr;
    const double f = t.lfAmplitudeAndStepTimeFactor;
    switch (iClass)
    {
    case 1:
        if (bAfm && IsDynamic())
        {
            if (!(pEngine->GetAmplitudeReduction() < t.lfLargestAmplitudeReduction))
                return RESULT_ERROR;
            SetStatusText("Approaching ...");
            const double lfStop = pEngine->GetAmplitudeReduction() * (1.0 + f);
            const double lfSlowDown = pEngine->GetAmplitudeReductionToSlowDown() * (1.0 + f);
            LogMessage("[CalculateFullAutoApproach] New Amplitude reduction to stop: %.3lf\n", lfStop);
            LogMessage("[CalculateFullAutoApproach] New Amplitude reduction to slow down: %.3lf\n",
                       lfSlowDown);
            PrepareFullAutoApproach(true);
            pEngine->SetAmplitudeReduction(lfStop);
            pEngine->SetAmplitudeReductionToSlowDown(lfSlowDown);
            if (pEcho)
                pEcho->SetThresholdEdits(lfStop, lfSlowDown, -1.0);
        }
        else if (bAfm)
        {
            if (!(pEngine->GetForceThreshold("mV/nm") < t.lfLargestForceSlope))
                return RESULT_ERROR;
            SetStatusText("Approaching ...");
            const CMeasure threshold = pEngine->GetForceThresholdMeasure();
            const CString strUnit = threshold.GetUnit();
            const double lfValue = threshold.GetValue(strUnit.GetString()) * (1.0 + t.lfForceSlopeGrowth);
            PrepareFullAutoApproach(true);
            pEngine->SetForceThreshold(CMeasure(lfValue, strUnit.GetString()));
            if (pEcho)
                pEcho->SetThresholdEdits(pEngine->GetForceThreshold("mV/nm"), -1.0, -1.0);
            LogMessage("[CalculateFullAutoApproach] ForceSlopeToStop: %.3lf %s", lfValue,
                       strUnit.GetString());
        }
        else
        {
            // Each far verdict waits half as long again; a wait that can no longer grow ends the run.
            const int iOld = pEngine->GetWaitTimeInApproach();
            const double lfWait = std::floor((1.0 + STM_WAIT_GROWTH) * iOld);
            if (lfWait < STM_WAIT_LIMIT_MS)
            {
                PrepareFullAutoApproach(false);
                pEngine->SetWaitTimeInApproach(static_cast<int>(lfWait));
            }
            if (!(lfWait < STM_WAIT_LIMIT_MS) || pEngine->GetWaitTimeInApproach() <= iOld)
            {
                LogMessage("[CalculateFullAutoApproach] The wait time cannot grow beyond %d ms", iOld);
                m_iPhase = PHASE_NONE;
                return RESULT_ERROR;
            }
        }
        Move(true, true);
        m_iPhase = PHASE_APPROACHING;
        return RESULT_AGAIN;
    case 2:
    case 3:
    {
        const bool bForward = iClass == 2;
        SetStatusText("Slow approach ...");
        // A change of direction shortens the step.
        if (m_iPhase == (bForward ? PHASE_STEP_BACKWARD : PHASE_STEP_FORWARD))
        {
            const int iStep = pEngine->GetMotorStepTime();
            if (!(iStep > t.lfSmallestStepTimeMs))
            {
                m_iPhase = PHASE_NONE;
                return RESULT_ERROR;
            }
            pEngine->SetMotorStepTime(static_cast<int>(iStep - f * iStep));
        }
        m_iPhase = bForward ? PHASE_STEP_FORWARD : PHASE_STEP_BACKWARD;
        pEngine->Step(bForward);
        return RESULT_AGAIN;
    }
    case 4:
        m_iPhase = PHASE_NONE;
        if (CDialogMotor* pDialog = GetMotorDialog())
            pDialog->SetThresholdEdits(
                IsDynamic() ? pEngine->GetAmplitudeReduction() : pEngine->GetForceThreshold("mV/nm"),
                pEngine->GetAmplitudeReductionToSlowDown(), pEngine->GetMotorStepTime());
        return RESULT_IN_RANGE;
    default:
        m_iPhase = PHASE_NONE;
        return RESULT_ERROR;
    }
}
