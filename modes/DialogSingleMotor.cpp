#include "modes/DialogSingleMotor.h"

#include <algorithm>

#include "acquisition/ApproachSingleMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanBarInterface.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/NumericEdit.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "modes/TopoBarUpdates.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr int ACTION_RETRY_MS = 5;
// The Z gain an approach asks for at most.
constexpr int LARGEST_NEEDED_Z_GAIN = 10;

CApproachSingleMotor* SingleMotorOf(CApproachMotor* pMotor)
{
    return dynamic_cast<CApproachSingleMotor*>(pMotor);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogSingleMotor, CDialogMotor)
ON_COMMAND(IDC_CHECK_FULL_AUTO_APPROACH, &CDialogSingleMotor::OnFullAutoApproach)
ON_COMMAND(IDC_BUTTON_STEPFOR, &CDialogSingleMotor::OnStepForward)
ON_MESSAGE(WM_FULL_AUTO_APPROACH_IN_RANGE, &CDialogSingleMotor::OnFullAutoInRange)
ON_MESSAGE(WM_FULL_AUTO_APPROACH_STEP, &CDialogSingleMotor::OnFullAutoStep)
ON_MESSAGE(WM_FULL_AUTO_APPROACH_UPDATE, &CDialogSingleMotor::OnFullAutoUpdate)
END_MESSAGE_MAP()

CDialogSingleMotor::CDialogSingleMotor()
    : CDialogMotor(IDD_DIALOG_MOTOR), CFullAutoApproachInterface(this, this)
{
}

BOOL CDialogSingleMotor::OnInitDialog()
{
    CDialogMotor::OnInitDialog();
    return TRUE;
}

bool CDialogSingleMotor::IsAfmHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return !pHead || pHead->GetType() != "STM";
}

int CDialogSingleMotor::GetPreviewId() const
{
    return IDC_BUTTON_TARGET;
}

int CDialogSingleMotor::GetBarId() const
{
    return IDC_BUTTON_MOTOR_BAR;
}

int CDialogSingleMotor::GetApproachButtonId() const
{
    return IDC_CHECK_FULL_AUTO_APPROACH;
}

int CDialogSingleMotor::GetWithdrawButtonId() const
{
    return IDC_CHECK_FAA_MOVEBACK;
}

int CDialogSingleMotor::GetScaleBarId() const
{
    return IDC_STATIC_CENTER_SCALE_BAR;
}

void CDialogSingleMotor::GetStaticAfmParameters(StaticAfmParameters_t& parameters) const
{
    parameters = {CMeasure(50.0, "\xB5m/s"), 50, 20.0, 50.0, true, 0.5, 60.0, 30.0};
}

void CDialogSingleMotor::GetDynamicAfmParameters(DynamicAfmParameters_t& parameters) const
{
    parameters = {CMeasure(50.0, "\xB5m/s"), 50, 5.0, 1.0, 20.0, true, 0.5, 60.0, 30.0};
}

void CDialogSingleMotor::GetStmParameters(StmParameters_t& parameters) const
{
    parameters = {100.0, true, 200.0, 70.0, true, 0.5, 4.0, 2.0};
}

bool CDialogSingleMotor::GetThresholds(Thresholds_t& thresholds) const
{
    thresholds = {0.95 * 65536.0, 0.6 * 65536.0, 0.5 * 65536.0, 100.0, 150.0, 0.5, 0.5, 1.0, 1000};
    return true;
}

void CDialogSingleMotor::ReportNotInRange()
{
    ShowMessageBoxCaption(NOT_IN_RANGE_TEXT, MB_ICONHAND, ERROR_CAPTION);
    SetStatusText("");
}

void CDialogSingleMotor::ShowResult(bool bInRange)
{
    ShowMessageBoxCaption(bInRange ? IN_RANGE_TEXT : NOT_IN_RANGE_TEXT,
                          bInRange ? MB_ICONINFORMATION : MB_ICONHAND, RESULT_CAPTION);
}

void CDialogSingleMotor::OnSuccess()
{
    // The search moved the set point: the bar and the board take the topography's again.
    RefreshTopoBarSetPoint();
    const CTopo* pTopo = GetTopo();
    if (CMicro* pMicro = GetMicro(); pMicro && pTopo)
        pMicro->ChangeSetPoint(pTopo->GetSetPoint("DSP V"));
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
}

void CDialogSingleMotor::BeforeStmEvaluation()
{
    CTopo* pTopo = GetTopo();
    if (!pTopo)
        return;
    pTopo->SetSetPoint(STM_EVALUATION_SET_POINT_NA, "nA");
    RefreshTopoBarSetPoint();
    if (CMicro* pMicro = GetMicro())
        pMicro->ChangeSetPoint(pTopo->GetSetPoint("DSP V"));
}

void CDialogSingleMotor::SetStatusText(const CString& strText)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->SetStatusText(strText, 0, TRUE);
}

bool CDialogSingleMotor::CheckZGain(int& iNeeded) const
{
    const CElectronics* pElectronics = GetElectronics();
    iNeeded =
        std::min(pElectronics ? static_cast<int>(pElectronics->GetMaxZGainValue()) : LARGEST_NEEDED_Z_GAIN,
                 LARGEST_NEEDED_Z_GAIN);
    const CTopo* pTopo = GetTopo();
    return pTopo && pTopo->GetZGain(false) >= iNeeded;
}

bool CDialogSingleMotor::AskLowZGain(int iNeeded)
{
    bool* pbDoNotAsk = GetDoNotAskZGain();
    if (*pbDoNotAsk)
        return true;
    CString strQuestion;
    strQuestion.Format("Z Gain should be %d when approaching.\nContinue anyway?", iNeeded);
    return ShowMessageBoxParent(strQuestion, MB_YESNO, pbDoNotAsk, 0, nullptr) == IDYES;
}

void CDialogSingleMotor::RefreshEdits()
{
    const CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || !IsAfmHead() || !GetSafeHwnd())
        return;
    SetSpeedValue(pMotor->GetSpeed().GetValue(""));
    const CScanOptions* pOptions = GetScanOptions();
    const bool bDynamic = pOptions && pOptions->m_bDynamicMode;
    if (bDynamic)
        SetThresholdEdits(pMotor->GetAmplitudeReduction(), pMotor->GetAmplitudeReductionToSlowDown(),
                          pMotor->GetMotorStepTime());
    else
        SetThresholdEdits(pMotor->GetForceThresholdMeasure().GetValue(""), -1.0, pMotor->GetMotorStepTime());
    if (auto* pLastZ = dynamic_cast<CNumericEdit*>(GetDlgItem(IDC_EDIT_LAST_Z_INC)))
        pLastZ->SetValue(bDynamic ? pMotor->GetLastZIncrement() : pMotor->GetSetPointIncrement());
}

void CDialogSingleMotor::OnResult(int iCode)
{
    switch (iCode)
    {
    case RESULT_IN_RANGE:
        SetStatusText("");
        SetDone(true);
        OnSuccess();
        UpdateToolTip(IDC_CHECK_FULL_AUTO_APPROACH, APPROACH_TIP);
        NotifyNavigation(true, false);
        ShowResult(true);
        EndOperation();
        ResetButtons();
        break;
    case RESULT_AGAIN:
        SetDone(false);
        break;
    case RESULT_ERROR:
        SetStatusText("");
        EndOperation();
        ShowResult(false);
        ResetButtons();
        break;
    case RESULT_STOP:
        SetStatusText("");
        EndOperation();
        ResetButtons();
        break;
    default:
        break;
    }
}

void CDialogSingleMotor::OnFullAutoApproach()
{
    CApproachSingleMotor* pMotor = SingleMotorOf(GetApproachMotor());
    if (!pMotor)
        return;
    const bool bStart = !pMotor->IsBusy();
    if (bStart)
    {
        LogMessage("[CDialogSingleMotor] Full Auto Approach Start");
        pMotor->FullAutoApproach();
    }
    else
    {
        LogMessage("[CDialogSingleMotor] Full Auto Approach Stop");
        EndOperation();
    }
    if (CMicro* pMicro = GetMicro())
        pMicro->StopThread(FALSE, TRUE, TRUE);
    if (!OnApproachButton(IsAfmHead(), bStart))
        EndOperation();
    UpdateButtons();
}

void CDialogSingleMotor::OnStepForward()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || pMotor->IsBusy())
        return;
    ApplyParameters();
    CScanBarInterface* pBar = GetScanBarInterface();
    if (pBar)
        pBar->EnableBar(false);
    pMotor->SetMotorActionRunning(true);
    StopContinuousWithdraw(-1);
    DrawZBar();
    if (pMotor->StartStepForward())
        pMotor->StepApproach();
    else
    {
        if (pBar)
            pBar->EnableBar(true);
        pMotor->SetMotorActionRunning(false);
        pMotor->SetMotionInterlocks(true, false);
        ShowMessage(NO_THREAD_TEXT);
    }
    UpdateButtons();
}

LRESULT CDialogSingleMotor::OnFullAutoInRange(WPARAM wParam, LPARAM /*lParam*/)
{
    LogMessage("[CDialogSingleMotor] Full Auto Approach In Range %d", static_cast<int>(wParam));
    OnInRange(static_cast<int>(wParam));
    return 0;
}

LRESULT CDialogSingleMotor::OnFullAutoStep(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LogMessage("[CDialogSingleMotor] Full Auto Approach Step");
    CFullAutoApproachInterface::OnStepDone(IsAfmHead());
    return 0;
}

LRESULT CDialogSingleMotor::OnFullAutoUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LogMessage("[CDialogSingleMotor] Full Auto Approach Update");
    CFullAutoApproachInterface::OnCurveUpdate();
    return 0;
}
