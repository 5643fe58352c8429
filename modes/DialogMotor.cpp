#include "modes/DialogMotor.h"

#include <algorithm>
#include <cmath>

#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "data/Curve.h"
#include "devices/Electronics.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ThreadDSP.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "modes/Joystick.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Rect.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Motor Approach";
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF WHITE = RGB(255, 255, 255);
// Shared by every motor panel of the process: the do-not-ask-again answers.
bool g_bDoNotAskSecure = false;
bool g_bDoNotAskGreenBar = false;

struct Control_t
{
    const char* pszClass;
    const char* pszText;
    DWORD dwStyle;
    CRect rect;
    int nID;
};
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
const Control_t CONTROLS[] = {
    {"Static", "Z-Piezo\nposition", SS_LEFT, CRect(130, 8, 160, 30), IDC_STATIC_BAR_TITLE},
    {"Button", "F&ull Auto Approach", CHECK, CRect(8, 8, 120, 22), IDC_CHECK_FULL_AUTO_APPROACH},
    {"Static", "Motor Voltage (V):", SS_LEFT, CRect(8, 30, 100, 42), IDC_STATIC_MOTOR_VOLTAGE},
    {"Edit", "", EDIT, CRect(104, 28, 156, 42), IDC_EDIT_MOTOR_VOLTAGE},
    {"Static", "Motor Step Time (ms):", SS_LEFT, CRect(8, 48, 100, 60), IDC_STATIC_STEP_TIME},
    {"Edit", "", EDIT, CRect(104, 46, 156, 60), IDC_EDIT_STEP_TIME},
    {"Static", "Force slope to stop (mV/nm):", SS_LEFT, CRect(8, 66, 100, 78),
     IDC_STATIC_MOTOR_FORCE_DIFFERENCE},
    {"Edit", "", EDIT, CRect(104, 64, 156, 78), IDC_EDIT_FORCE_DIFFERENCE},
    {"Static", "Amp. reduction to slow down (%):", SS_LEFT, CRect(8, 84, 100, 96),
     IDC_STATIC_AMP_REDUCTION_TO_SLOW_DOWN},
    {"Edit", "", EDIT, CRect(104, 82, 156, 96), IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN},
    {"Button", "&Withdraw", CHECK, CRect(8, 104, 78, 120), IDC_CHECK_MOVEBACK},
    {"Button", "&Approach", CHECK, CRect(8, 124, 78, 140), IDC_CHECK_MOVEFOR},
    {"Button", "W&ithdraw", BS_PUSHBUTTON | WS_TABSTOP, CRect(86, 104, 156, 120), IDC_BUTTON_STEPBACK},
    {"Button", "A&pproach", BS_PUSHBUTTON | WS_TABSTOP, CRect(86, 124, 156, 140), IDC_BUTTON_STEPFOR},
    {"Static", "Last Z Increment (nm):", SS_LEFT, CRect(8, 150, 100, 162), IDC_STATIC_MOTOR_LAST_Z_INC},
    {"Edit", "", EDIT, CRect(104, 148, 156, 162), IDC_EDIT_LAST_Z_INC},
    {"Button", "&Find Set Point", CHECK, CRect(8, 168, 156, 184), IDC_CHECK_FIND_SETPOINT},
    {"Static", "Motor Time (ms):", SS_LEFT, CRect(8, 194, 100, 206), 0},
    {"Edit", "", EDIT, CRect(104, 192, 156, 206), IDC_EDIT_FINE_APPROACH_STEPTIME},
    {"Static", "Wait Time (ms):", SS_LEFT, CRect(8, 212, 100, 224), 0},
    {"Edit", "", EDIT, CRect(104, 210, 156, 224), IDC_EDIT_FINE_APPROACH_WAIT_TIME},
    {"Static", "Approach feedback P:", SS_LEFT, CRect(8, 230, 100, 242), 0},
    {"Edit", "", EDIT, CRect(104, 228, 156, 242), IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_P},
    {"Static", "Approach feedback I:", SS_LEFT, CRect(8, 248, 100, 260), 0},
    {"Edit", "", EDIT, CRect(104, 246, 156, 260), IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I},
    {"Button", "&Fine Approach", CHECK, CRect(8, 266, 156, 282), IDC_CHECK_FINE_APPROACH},
    {"Button", "", BS_OWNERDRAW, CRect(8, 290, 128, 410), IDC_BUTTON_TARGET},
};
// Disabled while the fine approach runs: its parameters are the board's then.
constexpr int FINE_APPROACH_LOCKED[] = {IDC_EDIT_MOTOR_VOLTAGE,
                                        IDC_EDIT_STEP_TIME,
                                        IDC_EDIT_FORCE_DIFFERENCE,
                                        IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN,
                                        IDC_EDIT_LAST_Z_INC,
                                        IDC_EDIT_FINE_APPROACH_STEPTIME,
                                        IDC_EDIT_FINE_APPROACH_WAIT_TIME,
                                        IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_P,
                                        IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I};

bool IsDynamicMode()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bDynamicMode;
}

CString HeadType()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? pHead->GetType() : CString();
}

bool HeadHasMotorApproach()
{
    const CHeadSettings* pHead = GetHeadSettings();
    if (!pHead)
        return false;
    for (const char* pszType : {"DC Motor", "Multiple Motor", "Multiple Piezomotor", "Multiple DC Motor",
                                "Multiple DC Motor B", "Pellumar"})
        if (pHead->GetApproach() == pszType)
            return true;
    return false;
}

CString ThresholdUnit()
{
    const CString type = HeadType();
    if (type == "STM" || type == "Tuning Fork")
        return "nA";
    return HeadHasMotorApproach() ? "mV/nm" : "V";
}

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent, COLORREF crColour)
{
    return std::make_unique<CNumericColorEdit>(pParent, crColour, crColour, RGB(255, 255, 160),
                                               RGB(255, 255, 160), RGB(0, 0, 0));
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogMotor, CDialogApproach)
ON_WM_DESTROY()
ON_COMMAND(IDC_CHECK_MOVEFOR, &CDialogMotor::OnMoveForward)
ON_COMMAND(IDC_CHECK_MOVEBACK, &CDialogMotor::OnMoveBack)
ON_COMMAND(IDC_BUTTON_STEPBACK, &CDialogMotor::OnStepBack)
ON_COMMAND(IDC_CHECK_FIND_SETPOINT, &CDialogMotor::OnFindSetPoint)
ON_COMMAND(IDC_CHECK_FINE_APPROACH, &CDialogMotor::OnFineApproach)
ON_MESSAGE(WM_APPROACH_NOTIFY, &CDialogMotor::OnApproachNotify)
ON_MESSAGE(WM_APPROACH_LIMITS_EXCEEDED, &CDialogMotor::OnLimitsExceeded)
ON_MESSAGE(WM_APPROACH_STEP_DONE, &CDialogMotor::OnStepDone)
ON_MESSAGE(WM_APPROACH_CURVE_UPDATE, &CDialogMotor::OnCurveUpdate)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogMotor::OnNumericChanged)
ON_MESSAGE(WM_JOYSTICK_R1, &CDialogMotor::OnJoystickR1)
ON_MESSAGE(WM_JOYSTICK_R2, &CDialogMotor::OnJoystickR2)
END_MESSAGE_MAP()

CDialogMotor::CDialogMotor(UINT nIDTemplate) : CDialogApproach(nIDTemplate, nullptr)
{
    SetPlacementKey("Motor dialog placement");
    SetTemplateSize(164, 418);
    for (const Control_t& control : CONTROLS)
        AddItem(control.pszClass, control.pszText, control.dwStyle, control.rect,
                static_cast<UINT>(control.nID));
    m_pEditStepTime = MakeEdit(this, GREY);
    m_pEditMotorSpeed = MakeEdit(this, GREY);
    m_pEditForceDifference = MakeEdit(this, GREY);
    m_pEditLastZIncrement = MakeEdit(this, GREY);
    m_pEditAmplitudeReductionToSlowDown = MakeEdit(this, GREY);
    m_pEditStepApproachMotorTime = MakeEdit(this, WHITE);
    m_pEditStepApproachWaitTime = MakeEdit(this, WHITE);
    m_pEditStepApproachP = MakeEdit(this, WHITE);
    m_pEditStepApproachI = MakeEdit(this, WHITE);
    m_pShownApproachCurve = std::make_unique<CCurve>("s", "V", 0);
    if (CApproachMotor* pMotor = GetApproachMotor())
        pMotor->SetMotorActionRunning(false);
}

CDialogMotor::~CDialogMotor()
{
    // The DSP thread must leave a motion the panel started before the panel goes.
    if (CApproachMotor* pMotor = GetApproachMotor(); pMotor && pMotor->IsBusy())
    {
        pMotor->StopMotion();
        pMotor->Stop();
    }
    if (CIniFile* pIni = GetIniFile())
        pIni->SetNumber(SECTION, "Motor's step time", GetStepTime());
    if (m_hWnd && GetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG) == m_hWnd)
        SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, nullptr);
}

CApproachMotor* CDialogMotor::GetApproachMotor() const
{
    return GetMotor();
}

BOOL CDialogMotor::OnInitDialog()
{
    const BOOL bResult = CDialogApproach::OnInitDialog();
    m_bSettingEdits = true;
    SetWindowText("Approach");
    SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, m_hWnd);
    const CApproachMotor* pMotor = GetApproachMotor();
    const bool bDynamic = IsDynamicMode();
    const double lfSpeed = pMotor ? pMotor->GetSpeed().GetValue("") : 0.0;
    m_pEditMotorSpeed->SubclassEdit(IDC_EDIT_MOTOR_VOLTAGE, this, false, 5, 2, true, lfSpeed,
                                    "Motor Voltage");
    m_pEditStepTime->SubclassEdit(IDC_EDIT_STEP_TIME, this, false, 5, 0, true,
                                  pMotor ? pMotor->GetMotorStepTime() : 0.0, "Motor's step time");
    m_pEditForceDifference->SubclassEdit(
        IDC_EDIT_FORCE_DIFFERENCE, this, false, 4, 2, true,
        pMotor
            ? (bDynamic ? pMotor->GetAmplitudeReduction() : pMotor->GetForceThresholdMeasure().GetValue(""))
            : 0.0,
        bDynamic ? "Motor's amplitude reduction" : "Motor's force slope to stop");
    m_pEditAmplitudeReductionToSlowDown->SubclassEdit(
        IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN, this, false, 3, 2, true,
        pMotor ? pMotor->GetAmplitudeReductionToSlowDown() : 0.0, "Motor's amplitude reduction to slow down");
    m_pEditLastZIncrement->SubclassEdit(IDC_EDIT_LAST_Z_INC, this, false, 5, 2, true, 0.0,
                                        bDynamic ? "Last Z increment" : "SetPoint increment");
    m_pEditStepApproachMotorTime->SubclassEdit(IDC_EDIT_FINE_APPROACH_STEPTIME, this, false, 5, 0, true,
                                               pMotor ? pMotor->GetStepTimeInApproach() : 0.0,
                                               "Motor's step time in approach");
    m_pEditStepApproachWaitTime->SubclassEdit(IDC_EDIT_FINE_APPROACH_WAIT_TIME, this, false, 5, 0, true,
                                              pMotor ? pMotor->GetWaitTimeInApproach() : 0.0,
                                              "Motor's wait time in approach");
    m_pEditStepApproachP->SubclassEdit(IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_P, this, false, 3, 2, true,
                                       pMotor ? pMotor->GetStepApproachP() : 0.0,
                                       "Motor's step approach feedback P");
    m_pEditStepApproachI->SubclassEdit(IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I, this, false, 3, 2, true,
                                       pMotor ? pMotor->GetStepApproachI() : 0.0,
                                       "Motor's step approach feedback I");
    if (bDynamic)
        SetDynamicLayout();
    else
        SetStaticLayout(true);
    m_ApproachCurvePreview.InitPreview();
    m_ApproachCurvePreview.SetGraph(m_pShownApproachCurve.get());
    m_bSettingEdits = false;
    UpdateButtons();
    return bResult;
}

void CDialogMotor::SetDynamicLayout()
{
    CApproachMotor* pMotor = GetApproachMotor();
    SetDlgItemText(IDC_STATIC_MOTOR_LAST_Z_INC, "Last Z Increment (nm):");
    SetDlgItemText(IDC_STATIC_MOTOR_FORCE_DIFFERENCE, "Amplitude reduction to Range (%):");
    if (!pMotor || !m_pEditForceDifference->GetSafeHwnd())
        return;
    const bool bSetting = m_bSettingEdits;
    m_bSettingEdits = true;
    m_pEditForceDifference->SetValue(pMotor->GetAmplitudeReduction());
    // The edit held the static mode's set-point increment until now.
    pMotor->SetSetPointIncrement(m_pEditLastZIncrement->GetValue());
    m_pEditLastZIncrement->SetValue(pMotor->GetLastZIncrement());
    m_bSettingEdits = bSetting;
}

void CDialogMotor::SetStaticLayout(bool bInitial)
{
    CApproachMotor* pMotor = GetApproachMotor();
    SetDlgItemText(IDC_STATIC_MOTOR_LAST_Z_INC, "SetPoint Increment (mV)");
    SetDlgItemText(IDC_STATIC_MOTOR_FORCE_DIFFERENCE, HeadHasMotorApproach()
                                                          ? "Force slope to stop (mV/nm):"
                                                          : "Force difference to Range (V):");
    if (!pMotor || !m_pEditForceDifference->GetSafeHwnd())
        return;
    const bool bSetting = m_bSettingEdits;
    m_bSettingEdits = true;
    m_pEditForceDifference->SetValue(pMotor->GetForceThresholdMeasure().GetValue(""));
    if (!bInitial)
        pMotor->SetLastZIncrement(m_pEditLastZIncrement->GetValue());
    m_pEditLastZIncrement->SetValue(pMotor->GetSetPointIncrement());
    m_bSettingEdits = bSetting;
}

void CDialogMotor::OnDestroy()
{
    if (GetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG) == m_hWnd)
        SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, nullptr);
    CDialogResizing::OnDestroy();
}

void CDialogMotor::DoDataExchange(CDataExchange* pDX)
{
    CDialogApproach::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_TARGET, m_ApproachCurvePreview);
}

int CDialogMotor::GetStepTime() const
{
    return m_pEditStepTime && m_pEditStepTime->GetSafeHwnd() ? static_cast<int>(m_pEditStepTime->GetValue())
                                                             : 0;
}

void CDialogMotor::ApplyParameters()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || !m_pEditStepTime->GetSafeHwnd())
        return;
    pMotor->SetMotorStepTime(static_cast<int>(m_pEditStepTime->GetValue()));
    pMotor->SetSpeed(CMeasure(m_pEditMotorSpeed->GetValue(), pMotor->GetSpeed().GetUnit()));
    if (IsDynamicMode())
    {
        pMotor->SetAmplitudeReduction(m_pEditForceDifference->GetValue());
        pMotor->SetAmplitudeReductionToSlowDown(m_pEditAmplitudeReductionToSlowDown->GetValue());
    }
    else
        pMotor->SetForceThreshold(CMeasure(m_pEditForceDifference->GetValue(), ThresholdUnit()));
    if (IsDynamicMode())
        pMotor->SetLastZIncrement(m_pEditLastZIncrement->GetValue());
    else
        pMotor->SetSetPointIncrement(m_pEditLastZIncrement->GetValue());
    pMotor->SetStepTimeInApproach(static_cast<int>(m_pEditStepApproachMotorTime->GetValue()));
    pMotor->SetWaitTimeInApproach(static_cast<int>(m_pEditStepApproachWaitTime->GetValue()));
}

bool CDialogMotor::ConfirmApproach()
{
    const CMicro* pMicro = GetMicro();
    if (!g_bDoNotAskSecure && pMicro && pMicro->IsWithdrawing() &&
        ShowMessageBoxParent("It is not recommended to approach when Secure.\nContinue anyway?", MB_YESNO,
                             &g_bDoNotAskSecure, 0, nullptr) != IDYES)
        return false;
    const CTopo* pTopo = GetTopo();
    if (!m_bDoNotAskZGain && pTopo)
    {
        const CElectronics* pElectronics = GetElectronics();
        const int iNeeded =
            std::min(pElectronics ? static_cast<int>(pElectronics->GetMaxZGainValue()) : 10, 10);
        if (static_cast<int>(pTopo->GetZGain(false)) < iNeeded)
        {
            CString strQuestion;
            strQuestion.Format("Z Gain should be %i when approaching.\nContinue anyway?", iNeeded);
            if (ShowMessageBoxParent(strQuestion, MB_YESNO, &m_bDoNotAskZGain, 0, nullptr) != IDYES)
                return false;
        }
    }
    if (pTopo && GetCurrentZ() < 0 && !g_bDoNotAskGreenBar &&
        ShowMessageBoxParent("Green bar should be above half range when approaching.\nContinue anyway?",
                             MB_YESNO, &g_bDoNotAskGreenBar, 0, nullptr) != IDYES)
        return false;
    return true;
}

BOOL CDialogMotor::StartApproach()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || !ConfirmApproach())
        return FALSE;
    ApplyParameters();
    if (!pMotor->RunMotor(true, true))
    {
        ShowMessage(NO_THREAD_TEXT);
        return FALSE;
    }
    return TRUE;
}

void CDialogMotor::StopApproach()
{
    if (CApproachMotor* pMotor = GetApproachMotor())
        pMotor->RunMotor(false, true);
}

void CDialogMotor::ToggleWithdraw()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return;
    if (pMotor->IsBusy())
    {
        pMotor->RunMotor(false, false);
        EndOperation();
        return;
    }
    ApplyParameters();
    if (pMotor->RunMotor(true, false))
        pMotor->Withdraw();
    else
    {
        UpdateButtons();
        ShowMessage(NO_THREAD_TEXT);
    }
    UpdateButtons();
}

BOOL CDialogMotor::ToggleFindSetPoint()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return FALSE;
    if (pMotor->IsBusy())
    {
        pMotor->StopFindSetPoint();
        EndOperation();
        return FALSE;
    }
    ApplyParameters();
    if (!pMotor->StartFindSetPoint())
    {
        UpdateButtons();
        ShowMessage(NO_THREAD_TEXT);
        return FALSE;
    }
    pMotor->FindSetPointProcess();
    UpdateButtons();
    return TRUE;
}

void CDialogMotor::EndOperation()
{
    if (CApproachMotor* pMotor = GetApproachMotor())
        pMotor->Stop();
    UpdateButtons();
}

void CDialogMotor::UpdateButtons()
{
    if (!GetSafeHwnd())
        return;
    const CApproachMotor* pMotor = GetApproachMotor();
    const bool bApproaching = pMotor && pMotor->IsApproaching();
    const bool bWithdrawing = pMotor && pMotor->IsWithdrawing();
    const bool bFinding = pMotor && pMotor->IsFindingSetPoint();
    const bool bBusy = pMotor && pMotor->IsBusy();
    const bool bFine = pMotor && pMotor->IsFineApproach();
    CheckDlgButton(IDC_CHECK_FINE_APPROACH, bFine ? 1 : 0);
    SetDlgItemText(IDC_CHECK_FINE_APPROACH, bFine ? "&Stop" : "&Fine Approach");
    CheckDlgButton(IDC_CHECK_MOVEFOR, bApproaching ? 1 : 0);
    CheckDlgButton(IDC_CHECK_MOVEBACK, bWithdrawing ? 1 : 0);
    CheckDlgButton(IDC_CHECK_FIND_SETPOINT, bFinding ? 1 : 0);
    SetDlgItemText(IDC_CHECK_MOVEFOR, bApproaching ? "&Stop" : "&Approach");
    SetDlgItemText(IDC_CHECK_MOVEBACK, bWithdrawing ? "&Stop" : "&Withdraw");
    const struct
    {
        int nID;
        bool bEnabled;
    } states[] = {{IDC_CHECK_MOVEFOR, pMotor && (!bBusy || bApproaching)},
                  {IDC_CHECK_MOVEBACK, pMotor && (!bBusy || bWithdrawing)},
                  {IDC_BUTTON_STEPBACK, pMotor && !bBusy},
                  {IDC_CHECK_FIND_SETPOINT, pMotor && (!bBusy || bFinding)},
                  // The single-motor panel brings these.
                  {IDC_BUTTON_STEPFOR, false},
                  {IDC_CHECK_FINE_APPROACH, pMotor && (!bBusy || bFine)},
                  {IDC_CHECK_FULL_AUTO_APPROACH, false}};
    for (const auto& state : states)
        if (CWnd* pItem = GetDlgItem(state.nID))
            pItem->EnableWindow(state.bEnabled ? TRUE : FALSE);
    for (const int nID : FINE_APPROACH_LOCKED)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bFine ? FALSE : TRUE);
}

void CDialogMotor::ToggleFineApproach()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return;
    if (pMotor->IsFineApproach())
    {
        pMotor->RunDspApproach(false);
        // The scan takes the thread again.
        if (CThreadDSP* pThread = GetThreadDSP())
        {
            pThread->SetAction(THREAD_DO_SCANXY);
            const ULONGLONG ulStart = GetTickCount64();
            while (pThread->GetAck() != THREAD_DO_SCANXY && !pThread->IsStopped() &&
                   GetTickCount64() - ulStart < CApproachMotor::THREAD_HANDSHAKE_BOUND_MS)
                Sleep(1);
            if (pThread->GetAck() != THREAD_DO_SCANXY)
                LogMessage("[CDialogMotor::ToggleFineApproach] The DSP thread did not take the scan back");
        }
        EndOperation();
        return;
    }
    if (pMotor->IsBusy() || !ConfirmApproach())
    {
        UpdateButtons();
        return;
    }
    ApplyParameters();
    if (!pMotor->RunDspApproach(true))
    {
        UpdateButtons();
        ShowMessage(NO_THREAD_TEXT);
        return;
    }
    pMotor->FineApproach();
    UpdateButtons();
}

void CDialogMotor::OnFineApproach()
{
    ToggleFineApproach();
}

void CDialogMotor::OnMoveForward()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return;
    if (pMotor->IsBusy())
    {
        StopApproach();
        EndOperation();
    }
    else if (StartApproach())
        pMotor->Approach();
    UpdateButtons();
}

void CDialogMotor::OnMoveBack()
{
    ToggleWithdraw();
}

void CDialogMotor::OnStepBack()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || pMotor->IsBusy())
        return;
    ApplyParameters();
    pMotor->SetMotorActionRunning(true);
    if (pMotor->StartStepBackward())
        pMotor->StepWithdraw();
    else
    {
        pMotor->SetMotorActionRunning(false);
        ShowMessage(NO_THREAD_TEXT);
    }
    UpdateButtons();
}

void CDialogMotor::OnFindSetPoint()
{
    ToggleFindSetPoint();
}

void CDialogMotor::StopMotions()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return;
    if (pMotor->IsApproaching())
        pMotor->RunMotor(false, true);
    else if (pMotor->IsWithdrawing())
        pMotor->RunMotor(false, false);
    else if (pMotor->IsFindingSetPoint())
        pMotor->StopFindSetPoint();
    else
        pMotor->StopMotion();
}

LRESULT CDialogMotor::OnApproachNotify(WPARAM wParam, LPARAM /*lParam*/)
{
    // The motion ends before the box, so that the DSP thread is not kept waiting on it.
    StopMotions();
    EndOperation();
    const auto* pszText = reinterpret_cast<const char*>(wParam);
    PlayBeep(0);
    ShowMessage(pszText ? pszText : "");
    return 0;
}

LRESULT CDialogMotor::OnLimitsExceeded(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    StopMotions();
    EndOperation();
    PlayBeep(0);
    ShowMessage(LIMITS_TEXT);
    return 0;
}

LRESULT CDialogMotor::OnStepDone(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CApproachMotor* pMotor = GetApproachMotor())
        pMotor->StopStep();
    EndOperation();
    return 0;
}

LRESULT CDialogMotor::OnCurveUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The DSP thread appends to the engine's curve: the preview shows a copy taken under its lock.
    CApproachMotor* pMotor = GetApproachMotor();
    if (pMotor && m_pShownApproachCurve && pMotor->CopyApproachCurve(m_pShownApproachCurve.get()) &&
        m_ApproachCurvePreview.GetSafeHwnd())
        m_ApproachCurvePreview.Invalidate();
    return 0;
}

LRESULT CDialogMotor::OnNumericChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CApproachMotor* pMotor = GetApproachMotor();
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (!pMotor || !pEdit || m_bSettingEdits)
        return 0;
    const bool bDynamic = IsDynamicMode();
    if (pEdit == m_pEditMotorSpeed.get())
        pMotor->SetSpeed(CMeasure(pEdit->GetValue(), pMotor->GetSpeed().GetUnit()));
    else if (pEdit == m_pEditLastZIncrement.get())
    {
        if (bDynamic)
            pMotor->SetLastZIncrement(pEdit->GetValue());
        else
            pMotor->SetSetPointIncrement(pEdit->GetValue());
    }
    else if (pEdit == m_pEditForceDifference.get() && bDynamic &&
             m_pEditAmplitudeReductionToSlowDown->GetSafeHwnd())
    {
        m_bSettingEdits = true;
        m_pEditAmplitudeReductionToSlowDown->SetValue(0.25 * pEdit->GetValue());
        m_bSettingEdits = false;
    }
    return 0;
}

LRESULT CDialogMotor::OnJoystickR1(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return 0;
    if (pMotor->IsMotorActionRunning())
    {
        if (pMotor->IsApproaching())
            OnMoveForward();
        else if (pMotor->IsWithdrawing())
            ToggleWithdraw();
        return 0;
    }
    ToggleWithdraw();
    return 0;
}

LRESULT CDialogMotor::OnJoystickR2(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return 0;
    if (pMotor->IsWithdrawing())
        ToggleWithdraw();
    else if (!pMotor->IsMotorActionRunning() || pMotor->IsApproaching())
        OnMoveForward();
    return 0;
}

void CDialogMotor::OneStepMotion(bool bStep)
{
    if (CMicro* pMicro = GetMicro())
        pMicro->DoDSPAction(DO_MOVE_XY_TO_LINE_CENTER);
    if (CApproachMotor* pMotor = GetApproachMotor())
        pMotor->DoStep(bStep ? 1 : -1);
}

void CDialogMotor::OnCancel()
{
    const CApproachMotor* pMotor = GetApproachMotor();
    if (pMotor && pMotor->IsBusy())
    {
        ShowMessage(CANNOT_CLOSE_TEXT);
        return;
    }
    ShowWindow(SW_HIDE);
}
