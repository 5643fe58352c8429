#include "modes/DialogMultiplePiezomotor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "acquisition/ApproachMultiplePiezomotor.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PhotodiodeData.h"
#include "acquisition/ThreadDSP.h"
#include "controls/CollapsiblePanel.h"
#include "devices/BaseMultiplePiezomotor.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "resources/Resource.h"

namespace
{
using Engine = CApproachMultiplePiezomotor;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr DWORD PUSH_CHECK = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr char FINE_APPROACH_SETTINGS[] = "Fine Approach Settings";
constexpr int PANEL_HEIGHT = 580;
constexpr int FAST_LEVEL_MIN = 1;
constexpr int FAST_LEVEL_MAX = 63;
// The slowest speed the allowed list reaches down to.
constexpr double SLOWEST_UM_PER_S = 1.0;

// The slow step buttons and the fast group lie over the three-motor panel's single-motor and
// lateral groups, which these heads do not have.
const CDialog::UnitItem_t CONTROLS[] = {
    {"Button", "Step", BS_GROUPBOX, 4, 400, 156, 42, IDC_STATIC_PIEZOMOTOR_SLOW_STEP},
    {"Button", "&Withdraw", PUSH_CHECK, 14, 410, 64, 13, IDC_CHECK_PIEZOMOTOR_SLOW_WITHDRAW_STEP},
    {"Button", "&Approach", PUSH_CHECK, 84, 410, 64, 13, IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP},
    {"Button", "&Auto Approach", PUSH_CHECK, 14, 425, 136, 13,
     IDC_CHECK_MULTIPLE_PIEZO_MOTOR_FAST_AUTO_APPROACH},
    {"Button", "FAST MOVEMENT", BS_GROUPBOX, 4, 446, 156, 130, IDC_STATIC_FAST_MOVEMENT},
    {"Button", "Z1+", PUSH_CHECK, 14, 456, 40, 13, IDC_CHECK_FAST_Z1PLUS},
    {"Button", "Z2+", PUSH_CHECK, 60, 456, 40, 13, IDC_CHECK_FAST_Z2PLUS},
    {"Button", "Z3+", PUSH_CHECK, 106, 456, 40, 13, IDC_CHECK_FAST_Z3PLUS},
    {"Button", "Z1-", PUSH_CHECK, 14, 471, 40, 13, IDC_CHECK_FAST_Z1MINUS},
    {"Button", "Z2-", PUSH_CHECK, 60, 471, 40, 13, IDC_CHECK_FAST_Z2MINUS},
    {"Button", "Z3-", PUSH_CHECK, 106, 471, 40, 13, IDC_CHECK_FAST_Z3MINUS},
    {"Button", "Withdraw", PUSH_CHECK, 14, 486, 64, 13, IDC_CHECK_WITHDRAW_FAST},
    {"Button", "Approach", PUSH_CHECK, 84, 486, 64, 13, IDC_CHECK_APPROACH_FAST},
    {"Button", "Laser X-", PUSH_CHECK, 14, 501, 32, 13, IDC_CHECK_PIEZOMOTOR_LASER_XMINUS},
    {"Button", "X+", PUSH_CHECK, 48, 501, 32, 13, IDC_CHECK_PIEZOMOTOR_LASER_XPLUS},
    {"Button", "Y-", PUSH_CHECK, 82, 501, 32, 13, IDC_CHECK_PIEZOMOTOR_LASER_YMINUS},
    {"Button", "Y+", PUSH_CHECK, 116, 501, 32, 13, IDC_CHECK_PIEZOMOTOR_LASER_YPLUS},
    {"Button", "Diode X-", PUSH_CHECK, 14, 516, 32, 13, IDC_CHECK_PIEZOMOTOR_PHOTODIODE_XMINUS},
    {"Button", "X+", PUSH_CHECK, 48, 516, 32, 13, IDC_CHECK_PIEZOMOTOR_PHOTODIODE_XPLUS},
    {"Button", "Y-", PUSH_CHECK, 82, 516, 32, 13, IDC_CHECK_PIEZOMOTOR_PHOTODIODE_YMINUS},
    {"Button", "Y+", PUSH_CHECK, 116, 516, 32, 13, IDC_CHECK_PIEZOMOTOR_PHOTODIODE_YPLUS},
    {"Button", "Step motion", CHECK, 14, 532, 60, 12, IDC_CHECK_STEP_MOTION_FAST},
    {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 80, 531, 30, 12, IDC_EDIT_NUM_STEPS_FAST},
    {"ScrollBar", "", SBS_HORZ, 112, 531, 14, 12, IDC_SCROLL_STEPNUMBER_FAST},
    {TRACKBAR_CLASS, "", WS_TABSTOP, 14, 546, 100, 12, IDC_SLIDER_MOTOR_FAST_SPEED},
    {"Button", "Limit switch", CHECK, 116, 546, 42, 12, IDC_CHECK_LIMIT_SWITCH},
    // The photodiode's signals while it is tuned.
    {"Static", "CH 1", SS_LEFT, 14, 562, 46, 10, IDC_STATIC_PIEZOMOTOR_CH1},
    {"Static", "CH 2", SS_LEFT, 62, 562, 46, 10, IDC_STATIC_PIEZOMOTOR_CH2},
    {"Button", "", BS_OWNERDRAW, 110, 561, 44, 10, IDC_BUTTON_PIEZOMOTOR_SUM},
};
constexpr int PHOTODIODE_SIGNALS[] = {IDC_STATIC_PIEZOMOTOR_CH1, IDC_STATIC_PIEZOMOTOR_CH2,
                                      IDC_BUTTON_PIEZOMOTOR_SUM};
constexpr COLORREF SUM_COLOR = RGB(0, 0, 240);
constexpr WPARAM PHOTODIODE_TUNE_RUNNING = 1;
constexpr WPARAM PHOTODIODE_TUNE_ENDED = 2;
// The three-motor panel's controls that these heads do not have.
constexpr int HIDDEN[] = {IDC_STATIC_MULTIPLE_MOTOR_SINGLE,
                          IDC_CHECK_Z1PLUS,
                          IDC_CHECK_Z1MINUS,
                          IDC_CHECK_Z2PLUS,
                          IDC_CHECK_Z2MINUS,
                          IDC_CHECK_Z3PLUS,
                          IDC_CHECK_Z3MINUS,
                          IDC_STATIC_MULTIPLE_MOTOR_LATERAL,
                          IDC_CHECK_XPLUS,
                          IDC_CHECK_XMINUS,
                          IDC_CHECK_YPLUS,
                          IDC_CHECK_YMINUS,
                          IDC_CHECK_STEP_MOTION,
                          IDC_CHECK_SNOM_LASER_POWER,
                          IDC_STATIC_STEPS_NUMBER,
                          IDC_EDIT_STEPS_NUMBER,
                          IDC_SCROLL_STEPS_NUMBER};
// The fast buttons and the box's process each runs.
constexpr struct
{
    int nID;
    int iProcess;
    bool bApproach;
} FAST_BUTTONS[] = {
    {IDC_CHECK_FAST_Z1PLUS, MPP_WithdrawZ1Fast, false},
    {IDC_CHECK_FAST_Z1MINUS, MPP_ApproachZ1Fast, true},
    {IDC_CHECK_FAST_Z2PLUS, MPP_WithdrawZ2Fast, false},
    {IDC_CHECK_FAST_Z2MINUS, MPP_ApproachZ2Fast, true},
    {IDC_CHECK_FAST_Z3PLUS, MPP_WithdrawZ3Fast, false},
    {IDC_CHECK_FAST_Z3MINUS, MPP_ApproachZ3Fast, true},
    {IDC_CHECK_WITHDRAW_FAST, MPP_WithdrawFast, false},
    {IDC_CHECK_APPROACH_FAST, MPP_ApproachFast, true},
    {IDC_CHECK_PIEZOMOTOR_LASER_XMINUS, MPP_LaserXMinus, false},
    {IDC_CHECK_PIEZOMOTOR_LASER_XPLUS, MPP_LaserXPlus, false},
    {IDC_CHECK_PIEZOMOTOR_LASER_YMINUS, MPP_LaserYMinus, false},
    {IDC_CHECK_PIEZOMOTOR_LASER_YPLUS, MPP_LaserYPlus, false},
    {IDC_CHECK_PIEZOMOTOR_PHOTODIODE_XMINUS, MPP_PhotodiodeXMinus, false},
    {IDC_CHECK_PIEZOMOTOR_PHOTODIODE_XPLUS, MPP_PhotodiodeXPlus, false},
    {IDC_CHECK_PIEZOMOTOR_PHOTODIODE_YMINUS, MPP_PhotodiodeYMinus, false},
    {IDC_CHECK_PIEZOMOTOR_PHOTODIODE_YPLUS, MPP_PhotodiodeYPlus, false},
};

// The physical input of the photodiode's sum signal.
constexpr int SUM_INPUT = 3;

// The fast approach's do-not-ask-again answer of these panels, for the run of the program.
bool g_bDoNotAskFastApproach = false;

double SamplingFrequency()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() : 0.0;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogMultiplePiezomotor, CDialogMultipleDCMotor)
ON_WM_DESTROY()
ON_COMMAND(IDC_CHECK_PIEZOMOTOR_SLOW_WITHDRAW_STEP, &CDialogMultiplePiezomotor::OnSlowWithdrawStep)
ON_COMMAND(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP, &CDialogMultiplePiezomotor::OnSlowApproachStep)
ON_COMMAND_RANGE(IDC_CHECK_FAST_Z1PLUS, IDC_CHECK_PIEZOMOTOR_PHOTODIODE_YPLUS,
                 &CDialogMultiplePiezomotor::OnFastButton)
ON_COMMAND(IDC_CHECK_MULTIPLE_PIEZO_MOTOR_FAST_AUTO_APPROACH,
           &CDialogMultiplePiezomotor::OnAutoApproachButton)
ON_COMMAND(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH, &CDialogMultiplePiezomotor::OnStepApproachButton)
ON_COMMAND(IDC_CHECK_STEP_MOTION_FAST, &CDialogMultiplePiezomotor::OnStepMotionFast)
ON_COMMAND(IDC_CHECK_LIMIT_SWITCH, &CDialogMultiplePiezomotor::OnLimitSwitch)
ON_MESSAGE(WM_PHOTODIODE_TUNE, &CDialogMultiplePiezomotor::OnPhotodiodeTune)
END_MESSAGE_MAP()

CDialogMultiplePiezomotor::CDialogMultiplePiezomotor()
{
    SetTemplateInDialogUnits(164, PANEL_HEIGHT,
                             std::vector<UnitItem_t>(std::begin(CONTROLS), std::end(CONTROLS)));
    m_pEditStepsFast = std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0));
    if (CApproachMultiplePiezomotor* pEngine = GetPiezoEngine())
        pEngine->SetProcess(MPP_None);
}

CApproachMultiplePiezomotor* CDialogMultiplePiezomotor::GetPiezoEngine() const
{
    return dynamic_cast<CApproachMultiplePiezomotor*>(GetApproachMotor());
}

CBaseMultiplePiezomotor* CDialogMultiplePiezomotor::GetBox()
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? dynamic_cast<CBaseMultiplePiezomotor*>(pUnit->GetMotorDriver()) : nullptr;
}

bool* CDialogMultiplePiezomotor::GetDoNotAskFastApproach()
{
    return &g_bDoNotAskFastApproach;
}

std::vector<double> CDialogMultiplePiezomotor::AllowedSpeeds(double lfStepUm, double lfSamplingHz)
{
    std::vector<double> arrSpeeds;
    if (!(lfStepUm > 0.0) || !(lfSamplingHz > 0.0))
        return arrSpeeds;
    for (int n = 2;; ++n)
    {
        const double lfSpeed = lfStepUm * lfSamplingHz / n;
        arrSpeeds.insert(arrSpeeds.begin(), lfSpeed);
        if (lfSpeed <= SLOWEST_UM_PER_S)
            break;
    }
    return arrSpeeds;
}

double CDialogMultiplePiezomotor::NearestAllowedSpeed(const std::vector<double>& arrAllowed, double lfSpeed)
{
    double lfNearest = lfSpeed;
    double lfBest = -1.0;
    for (const double lfAllowed : arrAllowed)
        if (const double d = std::fabs(lfAllowed - lfSpeed); lfBest < 0.0 || d < lfBest)
        {
            lfBest = d;
            lfNearest = lfAllowed;
        }
    return lfNearest;
}

BOOL CDialogMultiplePiezomotor::OnInitDialog()
{
    CDialogMultipleDCMotor::OnInitDialog();
    for (const int nID : HIDDEN)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_CHECK_STEP_MOTION, BST_UNCHECKED);
    CApproachMultiplePiezomotor* pEngine = GetPiezoEngine();
    const double k = pEngine ? pEngine->GetStepSize() : 0.0;
    m_arrAllowedSpeeds = AllowedSpeeds(k, SamplingFrequency());
    SetDlgItemText(IDC_STATIC_MOTOR_VOLTAGE, "Motor speed (\xB5m/s):");
    SetDlgItemText(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH, "Step Auto A&pproach");
    SetSettingEdits(true);
    CNumericColorEdit* pSpeed = GetSpeedEdit();
    pSpeed->SetDecimals(2);
    pSpeed->SetMinimum(0.0, true);
    pSpeed->SetMaximum(m_arrAllowedSpeeds.empty() ? 0.0 : m_arrAllowedSpeeds.back(), true);
    if (pEngine)
    {
        SetSpeedValue(pEngine->GetSpeedSlow());
        if (pEngine->GetSpeedSlow() > 0.0)
            GetStepTimeEdit()->SetValue(pEngine->GetNumberOfSteps() * 1000.0 / pEngine->GetSpeedSlow());
    }
    GetStepTimeEdit()->SetDecimals(1);
    m_pEditStepsFast->SubclassEdit(IDC_EDIT_NUM_STEPS_FAST, this, false, 3, 0, true,
                                   pEngine ? pEngine->GetNumberOfStepsFast() : 1.0, "Number of steps", -1,
                                   IDC_SCROLL_STEPNUMBER_FAST);
    m_pEditStepsFast->SetSteps(0, 1.0, 1.0, 1.0);
    SetSettingEdits(false);
    m_sliderFastSpeed.SubclassDlgItem(IDC_SLIDER_MOTOR_FAST_SPEED, this);
    m_sliderFastSpeed.SetRange(FAST_LEVEL_MIN, FAST_LEVEL_MAX);
    m_sliderFastSpeed.SetPos(
        std::clamp(pEngine ? pEngine->GetSpeedFast() : FAST_LEVEL_MIN, FAST_LEVEL_MIN, FAST_LEVEL_MAX));
    CheckDlgButton(IDC_CHECK_STEP_MOTION_FAST,
                   pEngine && pEngine->IsStepMovementFast() ? BST_CHECKED : BST_UNCHECKED);
    CBaseMultiplePiezomotor* pBox = GetBox();
    CheckDlgButton(IDC_CHECK_LIMIT_SWITCH, pBox && pBox->IsLimitSwitchOn() ? BST_CHECKED : BST_UNCHECKED);
    m_sumLevel.SubclassDlgItem(IDC_BUTTON_PIEZOMOTOR_SUM, this);
    m_sumLevel.m_bScaleStrip = false;
    ClearPhotodiodeSignals();
    FoldGroups();
    QuantiseSpeed();
    UpdateButtons();
    return TRUE;
}

void CDialogMultiplePiezomotor::FoldGroups()
{
    // The fine approach's settings end above the button that runs it, which stays in view.
    CWnd* pGroup = GetDlgItem(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR);
    const CWnd* pButton = GetDlgItem(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH);
    if (pGroup && pButton)
    {
        pGroup->SetWindowText(FINE_APPROACH_SETTINGS);
        const RECT group = GetRectInParent(pGroup);
        const RECT button = GetRectInParent(pButton);
        if (button.top < group.bottom)
            ShiftInParent(pGroup, button.top - 1 - group.bottom, true);
        AddPanel(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR, true, false);
    }
    AddPanel(IDC_STATIC_FAST_MOVEMENT, true, false);
}

void CDialogMultiplePiezomotor::ClearPhotodiodeSignals()
{
    SetDlgItemText(IDC_STATIC_PIEZOMOTOR_CH1, "CH 1");
    SetDlgItemText(IDC_STATIC_PIEZOMOTOR_CH2, "CH 2");
    m_sumLevel.SetBarColor(SUM_COLOR);
    m_sumLevel.SetLevels(-1, -1);
    EnablePhotodiodeSignals(false);
}

void CDialogMultiplePiezomotor::EnablePhotodiodeSignals(bool bEnable)
{
    for (const int nID : PHOTODIODE_SIGNALS)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogMultiplePiezomotor::ShowPhotodiodeSignals(int iChannel1, int iChannel2, int iSum)
{
    if (!GetSafeHwnd())
        return;
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const struct
    {
        int nID;
        const char* pszChannel;
        const char* pszFormat;
        int iReading;
    } arrSignals[] = {{IDC_STATIC_PIEZOMOTOR_CH1, "Channel 1", "CH 1: %.2lf", iChannel1},
                      {IDC_STATIC_PIEZOMOTOR_CH2, "Channel 2", "CH 2: %.2lf", iChannel2}};
    for (const auto& signal : arrSignals)
        if (const CChannel* pChannel =
                pInputs ? pInputs->GetChannelByName(signal.pszChannel, false) : nullptr)
        {
            CString strText;
            strText.Format(signal.pszFormat, pChannel->DACToPhysical(signal.iReading));
            SetDlgItemText(signal.nID, strText);
        }
    m_sumLevel.SetBarColor(SUM_COLOR);
    m_sumLevel.SetLevels(CPhotodiodeData::GetSumLevel(iSum), -1);
    EnablePhotodiodeSignals(true);
}

void CDialogMultiplePiezomotor::ShowPhotodiodeSignalsOfTune(int iChannel1, int iChannel2)
{
    const CThreadDSP* pThread = GetThreadDSP();
    auto* pPanel =
        CWnd::FromHandleAs<CDialogMultiplePiezomotor>(GetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG));
    if (!pPanel || !pThread || pThread->GetAction() != THREAD_DO_PHOTODIODE_TUNE ||
        GetHeadApproachType() != "Multiple Piezomotor")
        return;
    pPanel->ShowPhotodiodeSignals(iChannel1, iChannel2, CPhotodiodeData::GetLastReading(SUM_INPUT));
}

LRESULT CDialogMultiplePiezomotor::OnPhotodiodeTune(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == PHOTODIODE_TUNE_ENDED)
        ClearPhotodiodeSignals();
    return 0;
}

void CDialogMultiplePiezomotor::ShowTuneDuringCountedMove()
{
    const CThreadDSP* pThread = GetThreadDSP();
    if (!pThread || pThread->GetAction() != THREAD_DO_PHOTODIODE_TUNE)
        return;
    // The counted move holds this, the photodiode panel's, thread until the box has made its
    // steps: a posted notice would wait for the end, so the panel is told at once and paints the
    // light as the laser or the photodiode moves.
    if (HWND hPanel = GetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG))
        ::SendMessage(hPanel, WM_PHOTODIODE_TUNE, PHOTODIODE_TUNE_RUNNING, 1);
    CThreadDSP::PostToCurvePanels();
}

void CDialogMultiplePiezomotor::RedrawPhotodiodePanel()
{
    if (CWnd* pPanel = CWnd::FromHandle(GetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG)))
        pPanel->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDialogMultiplePiezomotor::QuantiseSpeed()
{
    CApproachMultiplePiezomotor* pEngine = GetPiezoEngine();
    if (!pEngine || !GetSpeedEdit()->GetSafeHwnd())
        return;
    const double fs = SamplingFrequency();
    const double k = pEngine->GetStepSize();
    const bool bSetting = IsSettingEdits();
    SetSettingEdits(true);
    GetSpeedEdit()->SetValue(NearestAllowedSpeed(m_arrAllowedSpeeds, GetSpeedEdit()->GetValue()));
    SetSettingEdits(bSetting);
    const double v = GetSpeedEdit()->GetValue() / k;
    if (!(v > 0.0) || !(fs > 0.0))
    {
        LogMessage("[CDialogMultiplePiezomotor::QuantiseSpeed] No slow speed of %g um/s: kept",
                   GetSpeedEdit()->GetValue());
        return;
    }
    pEngine->SetSpeedSlow(v);
    SetPanelSamplesPerStep(std::max(2, RoundToNearestInt(fs / v)));
    pEngine->SetSamplesPerStep(GetPanelSamplesPerStep());
    pEngine->SetSpeed(CMeasure(v, "sps"));
}

void CDialogMultiplePiezomotor::OnSlowWithdrawStep()
{
    OnSlowStep(IDC_CHECK_PIEZOMOTOR_SLOW_WITHDRAW_STEP);
}

void CDialogMultiplePiezomotor::OnSlowApproachStep()
{
    OnSlowStep(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP);
}

void CDialogMultiplePiezomotor::OnSlowStep(int nID)
{
    CApproachMultiplePiezomotor* pEngine = GetPiezoEngine();
    if (!pEngine)
        return;
    const bool bApproach = nID == IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP;
    ClearMotorDirections();
    if (IsDlgButtonChecked(nID) != BST_CHECKED)
        EndPanelMotion();
    else
    {
        SetZMotorsFromChecks(bApproach);
        ApplyMotorParameters();
        if (bApproach)
            pEngine->SetMotionInterlocks(false, true);
        StartPanelMotion(true);
    }
    // The step runs on the board's thread; the panel waits for no process.
    EndOperation();
}

void CDialogMultiplePiezomotor::OnFastButton(int nID)
{
    CApproachMultiplePiezomotor* pEngine = GetPiezoEngine();
    CBaseMultiplePiezomotor* pBox = GetBox();
    const auto* pButton = std::find_if(std::begin(FAST_BUTTONS), std::end(FAST_BUTTONS),
                                       [&](const auto& b) { return b.nID == nID; });
    if (!pEngine || pButton == std::end(FAST_BUTTONS))
        return;
    ClearMotorDirections();
    bool bRunning = false;
    if (IsDlgButtonChecked(nID) != BST_CHECKED)
    {
        if (pBox)
            pBox->StopAll();
    }
    else if (!pButton->bApproach || ConfirmFastApproach())
    {
        pEngine->SetSpeedFast(m_sliderFastSpeed.GetPos());
        pEngine->SetNumberOfStepsFast(static_cast<int>(m_pEditStepsFast->GetValue()));
        const bool bCounted = pEngine->IsStepMovementFast();
        const int iSteps = bCounted ? pEngine->GetNumberOfStepsFast() : CBaseMultiplePiezomotor::CONTINUOUS;
        if (pEngine->IsBusy())
        {
            if (pBox)
                pBox->StopAll();
            pEngine->SetProcess(MPP_None);
        }
        if (pBox)
            pBox->MovePiezomotor(pButton->iProcess, pEngine->GetSpeedFast(), iSteps,
                                 &ShowTuneDuringCountedMove);
        else
            LogMessage("[CDialogMultiplePiezomotor::OnFastButton] No piezo-motor box: nothing moves");
        bRunning = pBox && !bCounted;
    }
    RedrawPhotodiodePanel();
    pEngine->SetProcess(bRunning ? pButton->iProcess : MPP_None);
    UpdateButtons();
}

void CDialogMultiplePiezomotor::OnAutoApproachButton()
{
    RunAutoApproach(false);
}

void CDialogMultiplePiezomotor::OnStepApproachButton()
{
    RunAutoApproach(true);
}

void CDialogMultiplePiezomotor::OnStepMotionFast()
{
    if (CApproachMultiplePiezomotor* pEngine = GetPiezoEngine())
        pEngine->SetStepMovementFast(IsDlgButtonChecked(IDC_CHECK_STEP_MOTION_FAST) == BST_CHECKED);
    UpdateButtons();
}

void CDialogMultiplePiezomotor::OnLimitSwitch()
{
    if (CBaseMultiplePiezomotor* pBox = GetBox())
        pBox->SetLimitSwitch(IsDlgButtonChecked(IDC_CHECK_LIMIT_SWITCH) == BST_CHECKED);
}

void CDialogMultiplePiezomotor::OnDestroy()
{
    // A continuous fast move stops with its panel.
    if (CApproachMultiplePiezomotor* pEngine = GetPiezoEngine())
    {
        if (pEngine->GetProcess() >= MPP_LaserXMinus)
        {
            if (CBaseMultiplePiezomotor* pBox = GetBox())
                pBox->StopAll();
            pEngine->SetProcess(MPP_None);
        }
        if (m_pEditStepsFast->GetSafeHwnd())
            pEngine->SetNumberOfStepsFast(static_cast<int>(m_pEditStepsFast->GetValue()));
        if (m_sliderFastSpeed.GetSafeHwnd())
            pEngine->SetSpeedFast(m_sliderFastSpeed.GetPos());
    }
    CDialogMultipleDCMotor::OnDestroy();
}

void CDialogMultiplePiezomotor::UpdateButtons()
{
    CDialogMultipleDCMotor::UpdateButtons();
    const CApproachMultiplePiezomotor* pEngine = GetPiezoEngine();
    if (!GetSafeHwnd() || !pEngine)
        return;
    const int p = pEngine->GetProcess();
    const bool F = pEngine->IsStepMovementFast();
    const bool bReplaceable = p == MPP_None || p == MPP_ApproachSlowCont || p == MPP_WithdrawSlowCont ||
                              (p >= MPP_LaserXMinus && !F);
    const auto Set = [&](int nID, bool bEnabled, bool bTicked)
    {
        if (CWnd* pItem = GetDlgItem(nID))
        {
            pItem->EnableWindow(bEnabled ? TRUE : FALSE);
            CheckDlgButton(nID, bTicked ? BST_CHECKED : BST_UNCHECKED);
        }
    };
    Set(IDC_CHECK_PIEZOMOTOR_SLOW_WITHDRAW_STEP, p == MPP_None, false);
    Set(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP, p == MPP_None, false);
    Set(IDC_CHECK_ZPLUS, bReplaceable, p == MPP_WithdrawSlowCont);
    Set(IDC_CHECK_ZMINUS, bReplaceable, p == MPP_ApproachSlowCont);
    for (const auto& button : FAST_BUTTONS)
        Set(button.nID, F ? p == MPP_None : bReplaceable, p == button.iProcess);
    Set(IDC_CHECK_STEP_MOTION_FAST, p == MPP_None, F);
    for (const int nID : {IDC_EDIT_NUM_STEPS_FAST, IDC_SCROLL_STEPNUMBER_FAST})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(p == MPP_None && F ? TRUE : FALSE);
    if (CWnd* pSlider = GetDlgItem(IDC_SLIDER_MOTOR_FAST_SPEED))
        pSlider->EnableWindow(p == MPP_None && !F ? TRUE : FALSE);
    const bool bBusy = pEngine->IsBusy();
    Set(IDC_CHECK_MULTIPLE_PIEZO_MOTOR_FAST_AUTO_APPROACH, !bBusy || p == MPP_AutoApproach,
        p == MPP_AutoApproach);
    Set(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH, !bBusy || p == MPP_FineApproach, p == MPP_FineApproach);
    SetDlgItemText(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH, "Step Auto A&pproach");
    const CThreadDSP* pThread = GetThreadDSP();
    EnablePhotodiodeSignals(pThread && pThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE);
}
