#include "modes/DialogMultipleDCMotor.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "controls/NumericEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
using Engine = CApproachMultipleDCMotor;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr DWORD PUSH_CHECK = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
// The panel's height, in dialog units, with the motors' groups below the motor panel's controls.
constexpr int PANEL_HEIGHT = 490;
constexpr DWORD ZWITHDRAW_POLL_MS = 1;

const CDialog::UnitItem_t CONTROLS[] = {
    {"Button", "Step motion", CHECK, 8, 134, 56, 12, IDC_CHECK_STEP_MOTION},
    {"Button", "Laser power", CHECK, 64, 134, 56, 12, IDC_CHECK_SNOM_LASER_POWER},
    {"Button", "Motors", BS_GROUPBOX, 8, 222, 148, 44, IDC_STATIC_MULTIPLE_MOTOR_MOTORS},
    {"Button", "Z1", CHECK, 14, 234, 22, 12, IDC_CHECK_MULTIPLE_MOTOR_Z1},
    {"Button", "Z2", CHECK, 40, 234, 22, 12, IDC_CHECK_MULTIPLE_MOTOR_Z2},
    {"Button", "Z3", CHECK, 66, 234, 22, 12, IDC_CHECK_MULTIPLE_MOTOR_Z3},
    {"Button", "&Withdraw", PUSH_CHECK, 94, 232, 56, 14, IDC_CHECK_ZPLUS},
    {"Button", "&Approach", PUSH_CHECK, 94, 248, 56, 14, IDC_CHECK_ZMINUS},
    {"Button", "Step Auto A&pproach ( - )", PUSH_CHECK, 14, 380, 136, 13,
     IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH},
    {"Button", "One motor", BS_GROUPBOX, 4, 400, 156, 42, IDC_STATIC_MULTIPLE_MOTOR_SINGLE},
    {"Button", "Z1+", PUSH_CHECK, 14, 410, 40, 13, IDC_CHECK_Z1PLUS},
    {"Button", "Z2+", PUSH_CHECK, 60, 410, 40, 13, IDC_CHECK_Z2PLUS},
    {"Button", "Z3+", PUSH_CHECK, 106, 410, 40, 13, IDC_CHECK_Z3PLUS},
    {"Button", "Z1-", PUSH_CHECK, 14, 425, 40, 13, IDC_CHECK_Z1MINUS},
    {"Button", "Z2-", PUSH_CHECK, 60, 425, 40, 13, IDC_CHECK_Z2MINUS},
    {"Button", "Z3-", PUSH_CHECK, 106, 425, 40, 13, IDC_CHECK_Z3MINUS},
    {"Button", "Lateral", BS_GROUPBOX, 4, 444, 156, 28, IDC_STATIC_MULTIPLE_MOTOR_LATERAL},
    {"Button", "X-", PUSH_CHECK, 14, 454, 30, 13, IDC_CHECK_XMINUS},
    {"Button", "X+", PUSH_CHECK, 48, 454, 30, 13, IDC_CHECK_XPLUS},
    {"Button", "Y-", PUSH_CHECK, 82, 454, 30, 13, IDC_CHECK_YMINUS},
    {"Button", "Y+", PUSH_CHECK, 116, 454, 30, 13, IDC_CHECK_YPLUS},
    {"Static", "Number of steps:", SS_LEFT, 8, 475, 78, 11, IDC_STATIC_STEPS_NUMBER},
    {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 88, 474, 42, 12, IDC_EDIT_STEPS_NUMBER},
    {"ScrollBar", "", SBS_HORZ, 132, 474, 20, 12, IDC_SCROLL_STEPS_NUMBER},
};

// The Pellumar head's X-Y position group, below the others.
constexpr int PELLUMAR_HEIGHT = 64;
const CDialog::UnitItem_t PELLUMAR_CONTROLS[] = {
    {"Button", "X-Y position", BS_GROUPBOX, 4, 490, 156, 60, IDC_STATIC_PELLUMAR_POS_DETECTION},
    {"Static", "Detection channels:", SS_LEFT, 10, 500, 140, 10, IDC_STATIC_PELLUMAR_DETECTION_CHANNELS},
    {"Static", "X:", SS_LEFT, 10, 513, 10, 10, IDC_STATIC_PELLUMAR_X},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 22, 511, 54, 60,
     IDC_COMBO_PELLUMAR_CHN_DETECT_X},
    {"Static", "Y:", SS_LEFT, 82, 513, 10, 10, IDC_STATIC_PELLUMAR_Y},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 94, 511, 54, 60,
     IDC_COMBO_PELLUMAR_CHN_DETECT_Y},
    {"Static", "Center position (V):", SS_LEFT, 10, 529, 76, 10, IDC_STATIC_PELLUMAR_CENTER},
    {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 88, 527, 28, 12, IDC_EDIT_PELLUMAR_CENTER_X},
    {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 120, 527, 28, 12, IDC_EDIT_PELLUMAR_CENTER_Y},
    {"Button", "Center", BS_PUSHBUTTON | WS_TABSTOP, 10, 536, 40, 12, IDC_CHECK_PELLUMAR_CENTER},
};
constexpr const char* DETECTION_CHANNELS[] = {"Channel 5", "Channel 6", "Channel 7", "Channel 8"};
constexpr int PELLUMAR_IDS[] = {IDC_COMBO_PELLUMAR_CHN_DETECT_X, IDC_COMBO_PELLUMAR_CHN_DETECT_Y,
                                IDC_EDIT_PELLUMAR_CENTER_X, IDC_EDIT_PELLUMAR_CENTER_Y,
                                IDC_CHECK_PELLUMAR_CENTER};
constexpr double CENTER_DEFAULT_V = 2.5;
constexpr int CENTER_OUTCOME_LIMIT = 1;
constexpr int CENTER_OUTCOME_TIME = 2;

// Each motor button: its motor (0 to 2, -1 for the ticked ones), whether it approaches, and the
// process it runs.
struct ZButton_t
{
    int nID;
    int iMotor;
    bool bApproach;
    int iProcess;
    BYTE byLimit;
};
constexpr ZButton_t Z_BUTTONS[] = {
    {IDC_CHECK_ZPLUS, -1, false, Engine::MDCMP_Withdraw, CDialogMultipleDCMotor::LIMIT_Z_PLUS},
    {IDC_CHECK_ZMINUS, -1, true, Engine::MDCMP_Approach, CDialogMultipleDCMotor::LIMIT_Z_MINUS},
    {IDC_CHECK_Z1PLUS, 0, false, Engine::MDCMP_MultipleWithdrawZ1, CDialogMultipleDCMotor::LIMIT_Z_PLUS},
    {IDC_CHECK_Z1MINUS, 0, true, Engine::MDCMP_MultipleApproachZ1, CDialogMultipleDCMotor::LIMIT_Z_MINUS},
    {IDC_CHECK_Z2PLUS, 1, false, Engine::MDCMP_MultipleWithdrawZ2, CDialogMultipleDCMotor::LIMIT_Z_PLUS},
    {IDC_CHECK_Z2MINUS, 1, true, Engine::MDCMP_MultipleApproachZ2, CDialogMultipleDCMotor::LIMIT_Z_MINUS},
    {IDC_CHECK_Z3PLUS, 2, false, Engine::MDCMP_MultipleWithdrawZ3, CDialogMultipleDCMotor::LIMIT_Z_PLUS},
    {IDC_CHECK_Z3MINUS, 2, true, Engine::MDCMP_MultipleApproachZ3, CDialogMultipleDCMotor::LIMIT_Z_MINUS},
};
struct LateralButton_t
{
    int nID;
    int iX;
    int iY;
    int iProcess;
    BYTE byLimit;
};
constexpr LateralButton_t LATERAL_BUTTONS[] = {
    {IDC_CHECK_XPLUS, 1, 0, Engine::MDCMP_MultipleMoveXPlus, CDialogMultipleDCMotor::LIMIT_X_PLUS},
    {IDC_CHECK_XMINUS, -1, 0, Engine::MDCMP_MultipleMoveXMinus, CDialogMultipleDCMotor::LIMIT_X_MINUS},
    {IDC_CHECK_YPLUS, 0, 1, Engine::MDCMP_MultipleMoveYPlus, CDialogMultipleDCMotor::LIMIT_Y_PLUS},
    {IDC_CHECK_YMINUS, 0, -1, Engine::MDCMP_MultipleMoveYMinus, CDialogMultipleDCMotor::LIMIT_Y_MINUS},
};
constexpr int Z_CHECKS[] = {IDC_CHECK_MULTIPLE_MOTOR_Z1, IDC_CHECK_MULTIPLE_MOTOR_Z2,
                            IDC_CHECK_MULTIPLE_MOTOR_Z3};
// The limit text's switches, in its order.
constexpr struct
{
    BYTE byFlag;
    const char* pszName;
} LIMIT_NAMES[] = {
    {CDialogMultipleDCMotor::LIMIT_X_PLUS, " X+"}, {CDialogMultipleDCMotor::LIMIT_X_MINUS, " X-"},
    {CDialogMultipleDCMotor::LIMIT_Y_PLUS, " Y+"}, {CDialogMultipleDCMotor::LIMIT_Y_MINUS, " Y-"},
    {CDialogMultipleDCMotor::LIMIT_Z_PLUS, " Z+"}, {CDialogMultipleDCMotor::LIMIT_Z_MINUS, " Z-"}};
// The gamepad's buttons and the motor buttons they click.
constexpr struct
{
    UINT message;
    int nID;
} GAMEPAD_BUTTONS[] = {{WM_JOYSTICK_R1, IDC_CHECK_ZMINUS}, {WM_JOYSTICK_R2, IDC_CHECK_ZPLUS},
                       {WM_JOYSTICK_A, IDC_CHECK_Z1MINUS}, {WM_JOYSTICK_B, IDC_CHECK_Z2MINUS},
                       {WM_JOYSTICK_C, IDC_CHECK_Z3MINUS}, {WM_JOYSTICK_X, IDC_CHECK_Z1PLUS},
                       {WM_JOYSTICK_Y, IDC_CHECK_Z2PLUS},  {WM_JOYSTICK_Z, IDC_CHECK_Z3PLUS}};

// The fast approach's do-not-ask-again answer, for the run of the program.
bool g_bDoNotAskFastApproach = false;

double SamplingFrequency()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() : 0.0;
}

// The row of a motor button's table for the control, or null.
template <class Row, std::size_t N> const Row* FindButton(const Row (&rows)[N], int nID)
{
    for (const Row& row : rows)
        if (row.nID == nID)
            return &row;
    return nullptr;
}

bool IsSnomHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetType() == "SNOM";
}
} // namespace

// A gamepad button's message to the click of the motor button it stands for.
#define ON_GAMEPAD_BUTTON(message)                                                                           \
    {                                                                                                        \
        static_cast<UINT>(message), 0, 0, 0,                                                                 \
            ZOLT_MAP_HANDLER(return pThis->ForwardGamepad(message, call.wParam);)                            \
    }                                                                                                        \
    ,

BEGIN_MESSAGE_MAP(CDialogMultipleDCMotor, CDialogMultipleMotor)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_COMMAND(IDC_CHECK_Z1PLUS, &CDialogMultipleDCMotor::OnZ1Plus)
ON_COMMAND(IDC_CHECK_Z1MINUS, &CDialogMultipleDCMotor::OnZ1Minus)
ON_COMMAND(IDC_CHECK_Z2PLUS, &CDialogMultipleDCMotor::OnZ2Plus)
ON_COMMAND(IDC_CHECK_Z2MINUS, &CDialogMultipleDCMotor::OnZ2Minus)
ON_COMMAND(IDC_CHECK_Z3PLUS, &CDialogMultipleDCMotor::OnZ3Plus)
ON_COMMAND(IDC_CHECK_Z3MINUS, &CDialogMultipleDCMotor::OnZ3Minus)
ON_COMMAND(IDC_CHECK_ZPLUS, &CDialogMultipleDCMotor::OnWithdraw)
ON_COMMAND(IDC_CHECK_ZMINUS, &CDialogMultipleDCMotor::OnApproach)
ON_COMMAND(IDC_CHECK_XPLUS, &CDialogMultipleDCMotor::OnXPlus)
ON_COMMAND(IDC_CHECK_XMINUS, &CDialogMultipleDCMotor::OnXMinus)
ON_COMMAND(IDC_CHECK_YPLUS, &CDialogMultipleDCMotor::OnYPlus)
ON_COMMAND(IDC_CHECK_YMINUS, &CDialogMultipleDCMotor::OnYMinus)
ON_COMMAND(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH, &CDialogMultipleDCMotor::OnAutoApproach)
ON_COMMAND(IDC_CHECK_STEP_MOTION, &CDialogMultipleDCMotor::OnStepMotion)
ON_COMMAND(IDC_CHECK_SNOM_LASER_POWER, &CDialogMultipleDCMotor::OnLaserPower)
ON_COMMAND(IDC_CHECK_FIND_SETPOINT, &CDialogMultipleDCMotor::OnFindSetPointButton)
ON_COMMAND(IDC_CHECK_PELLUMAR_CENTER, &CDialogMultipleDCMotor::OnCenter)
ON_MESSAGE(WM_APPROACH_DSP_EVENT, &CDialogMultipleDCMotor::OnLimitReached)
ON_MESSAGE(WM_APPROACH_LIMITS_EXCEEDED, &CDialogMultipleDCMotor::OnMotionLimits)
ON_MESSAGE(WM_APPROACH_STEP_DONE, &CDialogMultipleDCMotor::OnMotionStepDone)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogMultipleDCMotor::OnParameterCommitted)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogMultipleDCMotor::OnParameterCommitted)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogMultipleDCMotor::OnParameterScrolled)
ON_MESSAGE(WM_RESET_STEP_COUNT, &CDialogMultipleDCMotor::OnResetStepCount)
ON_MESSAGE(WM_LASER_SWITCH_CHANGED, &CDialogMultipleDCMotor::OnLaserSwitchChanged)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_R1)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_R2)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_A)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_B)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_C)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_X)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_Y)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_Z)
END_MESSAGE_MAP()

CDialogMultipleDCMotor::CDialogMultipleDCMotor() : CDialogMultipleMotor(IDD_DIALOG_MULTIPLE_DC_MOTOR)
{
    SetTemplateInDialogUnits(164, PANEL_HEIGHT,
                             std::vector<UnitItem_t>(std::begin(CONTROLS), std::end(CONTROLS)));
    SetPlacementKey("Multiple Motor dialog placement");
    if (IsPellumarHead())
    {
        SetTemplateInDialogUnits(
            164, PANEL_HEIGHT + PELLUMAR_HEIGHT,
            std::vector<UnitItem_t>(std::begin(PELLUMAR_CONTROLS), std::end(PELLUMAR_CONTROLS)));
        m_pEditCenterX = std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0));
        m_pEditCenterY = std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0));
    }
    m_pEditStepCount = std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0));
    if (CApproachMotor* pMotor = GetApproachMotor())
        pMotor->SetSavedThreadAction(THREAD_DO_NOTHING);
}

CDialogMultipleDCMotor::~CDialogMultipleDCMotor()
{
    if (CApproachMultipleMotor* pEngine = GetEngine(); pEngine && pEngine->IsMotorActionRunning())
        pEngine->StopPanelMotion();
    // A panel destroyed with its window has not seen its WM_DESTROY.
    if (IsPellumarHead())
        WritePellumarSettings();
    if (CIniFile* pIni = GetIniFile(); pIni && GetSpeedEdit()->GetSafeHwnd())
    {
        pIni->SetNumber(SECTION, "Motor's Speed", GetSpeedValue());
        // The step-motor heads have no limit switches to tell of.
        if (dynamic_cast<CApproachMultipleDCMotor*>(GetApproachMotor()))
            pIni->SetBool(SECTION, "Limit Switch", IsPellumarHead());
    }
}

void CDialogMultipleDCMotor::OnZ1Plus()
{
    OnZButton(IDC_CHECK_Z1PLUS);
}

void CDialogMultipleDCMotor::OnZ1Minus()
{
    OnZButton(IDC_CHECK_Z1MINUS);
}

void CDialogMultipleDCMotor::OnZ2Plus()
{
    OnZButton(IDC_CHECK_Z2PLUS);
}

void CDialogMultipleDCMotor::OnZ2Minus()
{
    OnZButton(IDC_CHECK_Z2MINUS);
}

void CDialogMultipleDCMotor::OnZ3Plus()
{
    OnZButton(IDC_CHECK_Z3PLUS);
}

void CDialogMultipleDCMotor::OnZ3Minus()
{
    OnZButton(IDC_CHECK_Z3MINUS);
}

void CDialogMultipleDCMotor::OnWithdraw()
{
    OnZButton(IDC_CHECK_ZPLUS);
}

void CDialogMultipleDCMotor::OnApproach()
{
    OnZButton(IDC_CHECK_ZMINUS);
}

void CDialogMultipleDCMotor::OnXPlus()
{
    OnLateralButton(IDC_CHECK_XPLUS);
}

void CDialogMultipleDCMotor::OnXMinus()
{
    OnLateralButton(IDC_CHECK_XMINUS);
}

void CDialogMultipleDCMotor::OnYPlus()
{
    OnLateralButton(IDC_CHECK_YPLUS);
}

void CDialogMultipleDCMotor::OnYMinus()
{
    OnLateralButton(IDC_CHECK_YMINUS);
}

CApproachMultipleMotor* CDialogMultipleDCMotor::GetEngine() const
{
    return dynamic_cast<CApproachMultipleMotor*>(GetApproachMotor());
}

bool CDialogMultipleDCMotor::IsStepMotionChosen() const
{
    return IsDlgButtonChecked(IDC_CHECK_STEP_MOTION) == BST_CHECKED;
}

bool* CDialogMultipleDCMotor::GetDoNotAskFastApproach()
{
    return &g_bDoNotAskFastApproach;
}

bool CDialogMultipleDCMotor::IsPellumarHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetApproach() == "Pellumar";
}

BOOL CDialogMultipleDCMotor::OnInitDialog()
{
    CDialogMultipleMotor::OnInitDialog();
    SetWindowText("Multiple Motor Approach");
    SetSettingEdits(true);
    CApproachMultipleMotor* pEngine = GetEngine();
    CNumericColorEdit* pSpeed = GetSpeedEdit();
    const CString strUnit = pEngine ? pEngine->GetSpeed().GetUnit() : CString();
    pSpeed->SetMaximum(10.0, true);
    pSpeed->SetMinimum(0.0, true);
    pSpeed->SetDecimals(3);
    SetSpeedValue(pEngine ? pEngine->GetSpeed().GetValue("") : 0.0);
    m_lfLastSpeed = GetSpeedValue();
    SetDlgItemText(IDC_STATIC_MOTOR_VOLTAGE, "Motor voltage (" + strUnit + "):");
    GetStepTimeEdit()->SetDecimals(2);
    m_pEditStepCount->SubclassEdit(IDC_EDIT_STEPS_NUMBER, this, false, 9, 0, true, 1.0, "", -1, -1);
    m_pEditStepCount->SetSteps(1, 0.1, 0.01, 0.001);
    m_pEditStepCount->SetValue(std::round(GetSpeedValue() * GetStepTime() / 1000.0));
    for (const int nID : Z_CHECKS)
        CheckDlgButton(nID, BST_CHECKED);
    CIniFile* pIni = GetIniFile();
    const bool bStep = !(pIni && pIni->HasKey(SECTION, "Step")) || pIni->GetBool(SECTION, "Step");
    CheckDlgButton(IDC_CHECK_STEP_MOTION, bStep ? BST_CHECKED : BST_UNCHECKED);
    if (pEngine)
        pEngine->SetStepMode(bStep);
    // The DC heads step by time: the step count stays out of sight.
    for (const int nID : {IDC_STATIC_STEPS_NUMBER, IDC_EDIT_STEPS_NUMBER, IDC_SCROLL_STEPS_NUMBER})
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
    if (IsPellumarHead())
    {
        SetTimer(LIMIT_TIMER, LIMIT_POLL_MS, nullptr);
        InitPellumarControls();
    }
    const CElectronics* pUnit = GetElectronics();
    GetDlgItem(IDC_CHECK_SNOM_LASER_POWER)->ShowWindow(IsSnomHead() ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_CHECK_SNOM_LASER_POWER, pUnit && pUnit->IsLaserOn() ? BST_CHECKED : BST_UNCHECKED);
    SetSettingEdits(false);
    QuantiseSpeed();
    LinkStepCountAndTime(nullptr);
    UpdateButtons();
    return TRUE;
}

int CDialogMultipleDCMotor::SamplesPerStep(double lfSamplingHz, double lfSpeed, int iPrevious)
{
    if (!(lfSpeed > 0.0) || !(lfSamplingHz > 0.0))
    {
        LogMessage(
            "[CDialogMultipleDCMotor::SamplesPerStep] No step rate for a speed of %g at %g Hz: %d samples "
            "a step kept",
            lfSpeed, lfSamplingHz, iPrevious);
        return iPrevious;
    }
    const double n = std::floor(lfSamplingHz / lfSpeed + 0.5);
    return n < 2.0 ? 2 : (n > 1e9 ? 1000000000 : static_cast<int>(n));
}

CString CDialogMultipleDCMotor::ComposeLimitText(BYTE byFlags)
{
    CString strNames;
    for (const auto& limit : LIMIT_NAMES)
        if (byFlags & limit.byFlag)
            strNames += limit.pszName;
    return strNames.IsEmpty() ? CString("Limit reached.") : "Limit reached: " + strNames + ".";
}

int CDialogMultipleDCMotor::GetStepCount() const
{
    return m_pEditStepCount->GetSafeHwnd() ? static_cast<int>(m_pEditStepCount->GetValue()) : 1;
}

void CDialogMultipleDCMotor::QuantiseSpeed()
{
    const double fs = SamplingFrequency();
    m_iSamplesPerStep = SamplesPerStep(fs, GetSpeedValue(), m_iSamplesPerStep);
    if (fs > 0.0)
    {
        const bool bSetting = IsSettingEdits();
        SetSettingEdits(true);
        SetSpeedValue(fs / m_iSamplesPerStep);
        SetSettingEdits(bSetting);
    }
    m_lfLastSpeed = GetSpeedValue();
}

void CDialogMultipleDCMotor::LinkStepCountAndTime(const CNumericEdit* pChanged)
{
    const double lfSpeed = GetSpeedValue();
    const bool bSetting = IsSettingEdits();
    SetSettingEdits(true);
    if (pChanged == GetSpeedEdit() || pChanged == GetStepTimeEdit())
        m_pEditStepCount->SetValue(std::round(lfSpeed * GetStepTimeEdit()->GetValue() / 1000.0));
    else if (pChanged == m_pEditStepCount.get())
    {
        if (lfSpeed > 0.0)
            GetStepTimeEdit()->SetValue(m_pEditStepCount->GetValue() * 1000.0 / lfSpeed);
        else
            LogMessage("[CDialogMultipleDCMotor::LinkStepCountAndTime] No step time at a speed of 0: kept");
    }
    SetSettingEdits(bSetting);
    if (CApproachMultipleMotor* pEngine = GetEngine())
    {
        pEngine->SetSpeed(CMeasure(lfSpeed, pEngine->GetSpeed().GetUnit()));
        pEngine->SetNumberOfSteps(GetStepCount());
        pEngine->SetMotorStepTime(GetStepTime());
    }
}

void CDialogMultipleDCMotor::ApplyParameters()
{
    CDialogMultipleMotor::ApplyParameters();
    if (CApproachMultipleMotor* pEngine = GetEngine())
    {
        pEngine->SetSamplesPerStep(m_iSamplesPerStep);
        pEngine->SetNumberOfSteps(GetStepCount());
    }
}

void CDialogMultipleDCMotor::ApplyMotorParameters()
{
    LinkStepCountAndTime(nullptr);
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine)
        return;
    pEngine->SetSamplesPerStep(m_iSamplesPerStep);
    pEngine->SetStepTimeInApproach(static_cast<int>(GetStepApproachEdit(0)->GetValue()));
    pEngine->SetWaitTimeInApproach(static_cast<int>(GetStepApproachEdit(1)->GetValue()));
    pEngine->SetStepApproachP(GetStepApproachEdit(2)->GetValue());
    pEngine->SetStepApproachI(GetStepApproachEdit(3)->GetValue());
}

LRESULT CDialogMultipleDCMotor::OnParameterCommitted(WPARAM wParam, LPARAM lParam)
{
    if (!IsSettingEdits())
    {
        const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
        if (pEdit == GetSpeedEdit())
            QuantiseSpeed();
        LinkStepCountAndTime(pEdit);
    }
    return CDialogMultipleMotor::OnNumericCommitted(wParam, lParam);
}

LRESULT CDialogMultipleDCMotor::OnParameterScrolled(WPARAM wParam, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (pEdit == GetSpeedEdit())
        StepSpeed();
    LinkStepCountAndTime(pEdit);
    return CDialogMultipleMotor::OnNumericScrolled(wParam, lParam);
}

void CDialogMultipleDCMotor::StepSpeed()
{
    // A step too small to change the samples per step still moves the speed to its neighbour.
    const double fs = SamplingFrequency();
    const double lfStepped = GetSpeedValue();
    const int iOld = SamplesPerStep(fs, m_lfLastSpeed, m_iSamplesPerStep);
    int n = SamplesPerStep(fs, lfStepped, iOld);
    if (n == iOld)
        n = lfStepped > m_lfLastSpeed ? std::max(2, n - 1) : (lfStepped < m_lfLastSpeed ? n + 1 : n);
    const bool bSetting = IsSettingEdits();
    SetSettingEdits(true);
    const double lfShown = ShownSpeedOf(fs / n);
    if (fs > 0.0 && lfShown >= GetSpeedEdit()->GetMinimum() && lfShown <= GetSpeedEdit()->GetMaximum())
    {
        m_iSamplesPerStep = n;
        SetSpeedValue(fs / n);
    }
    else
        SetSpeedValue(m_lfLastSpeed);
    SetSettingEdits(bSetting);
    m_lfLastSpeed = GetSpeedValue();
}

LRESULT CDialogMultipleDCMotor::OnResetStepCount(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (GetStepCount() != 1)
    {
        m_pEditStepCount->SetValue(1.0);
        LinkStepCountAndTime(m_pEditStepCount.get());
    }
    return 0;
}

void CDialogMultipleDCMotor::ClearMotorDirections()
{
    if (CApproachMultipleMotor* pEngine = GetEngine())
    {
        pEngine->SetLateralDirections(0, 0);
        pEngine->SetAllZMotors(true, false);
    }
}

void CDialogMultipleDCMotor::SetZMotorsFromChecks(bool bApproach)
{
    if (CApproachMultipleMotor* pEngine = GetEngine())
        for (int i = 0; i < CApproachMultipleMotor::Z_MOTORS; ++i)
            pEngine->SetZMotor(bApproach, i, IsDlgButtonChecked(Z_CHECKS[i]) == BST_CHECKED);
}

bool CDialogMultipleDCMotor::ConfirmFastApproach()
{
    // Each kind of panel asks by its own step choice and keeps its own do-not-ask answer.
    bool* pbDoNotAsk = GetDoNotAskFastApproach();
    if (IsStepMotionChosen() || *pbDoNotAsk)
        return true;
    return ShowMessageBoxParent(FAST_APPROACH_WARNING, MB_YESNO | MB_ICONEXCLAMATION, pbDoNotAsk, 0,
                                nullptr) == IDYES;
}

bool CDialogMultipleDCMotor::StartPanelMotion()
{
    return StartPanelMotion(IsStepMotionChosen());
}

bool CDialogMultipleDCMotor::StartPanelMotion(bool bStep)
{
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine)
        return false;
    RefreshPhotodiodePanel();
    DrawZBar();
    if (!pEngine->StartMultiMotorMotion(bStep))
    {
        ShowMessage(NO_THREAD_TEXT);
        return false;
    }
    return true;
}

void CDialogMultipleDCMotor::EndPanelMotion()
{
    DrawZBar();
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine)
        return;
    pEngine->StopPanelMotion();
    if (pEngine->IsStepMotion())
        ClearMotorDirections();
    RefreshPhotodiodePanel();
}

void CDialogMultipleDCMotor::OnZButton(int nID)
{
    const ZButton_t* pButton = FindButton(Z_BUTTONS, nID);
    if (!pButton)
        return;
    RunButtonMotion(nID, pButton->iProcess,
                    [&](CApproachMultipleMotor& engine)
                    {
                        if (pButton->bApproach && !ConfirmFastApproach())
                            return false;
                        if (pButton->iMotor < 0)
                            SetZMotorsFromChecks(pButton->bApproach);
                        else
                            engine.SetZMotor(pButton->bApproach, pButton->iMotor, true);
                        ApplyMotorParameters();
                        if (pButton->bApproach)
                        {
                            engine.SetMotionInterlocks(false, true);
                            KeepWithdrawing();
                        }
                        return true;
                    });
}

void CDialogMultipleDCMotor::KeepWithdrawing()
{
    // A withdraw in progress goes on while the motors move.
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (!pMicro || !pMicro->IsWithdrawing() || !pDPRam)
        return;
    pDPRam->SetAction(DO_ZWITHDRAW);
    const ULONGLONG ulStart = GetTickCount64();
    while (pDPRam->GetDPRamAction() != DO_ZWITHDRAW &&
           GetTickCount64() - ulStart < CApproachMotor::THREAD_HANDSHAKE_BOUND_MS)
        Sleep(ZWITHDRAW_POLL_MS);
}

void CDialogMultipleDCMotor::OnLateralButton(int nID)
{
    const LateralButton_t* pButton = FindButton(LATERAL_BUTTONS, nID);
    if (!pButton)
        return;
    RunButtonMotion(nID, pButton->iProcess,
                    [&](CApproachMultipleMotor& engine)
                    {
                        engine.SetLateralDirections(pButton->iX, pButton->iY);
                        ApplyMotorParameters();
                        return true;
                    });
}

void CDialogMultipleDCMotor::RunButtonMotion(int nID, int iProcess,
                                             const std::function<bool(CApproachMultipleMotor&)>& prepare)
{
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine)
        return;
    const bool bTicked = IsDlgButtonChecked(nID) == BST_CHECKED;
    ClearMotorDirections();
    bool bRunning = false;
    if (!bTicked)
        EndPanelMotion();
    else if (prepare(*pEngine))
        bRunning = StartPanelMotion();
    if (bRunning)
        pEngine->SetProcess(iProcess);
    else
        EndOperation();
    UpdateButtons();
}

void CDialogMultipleDCMotor::OnAutoApproach()
{
    RunAutoApproach(IsDlgButtonChecked(IDC_CHECK_STEP_MOTION) == BST_CHECKED);
}

void CDialogMultipleDCMotor::RunAutoApproach(bool bStep)
{
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine)
        return;
    SetZMotorsFromChecks(true);
    ApplyMotorParameters();
    pEngine->SetStepMode(bStep);
    PauseGamepad();
    if (pEngine->IsBusy())
    {
        StopApproach();
        EndOperation();
    }
    else if (StartApproach())
        pEngine->SetProcess(bStep ? pEngine->GetFineApproachProcess() : pEngine->GetAutoApproachProcess());
    UpdateButtons();
    ResumeGamepad();
}

void CDialogMultipleDCMotor::OnStepMotion()
{
    const bool bStep = IsDlgButtonChecked(IDC_CHECK_STEP_MOTION) == BST_CHECKED;
    if (CApproachMultipleMotor* pEngine = GetEngine())
        pEngine->SetStepMode(bStep);
    if (CIniFile* pIni = GetIniFile())
        pIni->SetBool(SECTION, "Step", bStep);
    UpdateButtons();
}

void CDialogMultipleDCMotor::OnLaserPower()
{
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetLaser(IsDlgButtonChecked(IDC_CHECK_SNOM_LASER_POWER) == BST_CHECKED, false, false);
    else
        CheckDlgButton(IDC_CHECK_SNOM_LASER_POWER, BST_UNCHECKED);
}

LRESULT CDialogMultipleDCMotor::OnLaserSwitchChanged(WPARAM wParam, LPARAM /*lParam*/)
{
    if (IsSnomHead())
        CheckDlgButton(IDC_CHECK_SNOM_LASER_POWER, wParam != 0 ? BST_CHECKED : BST_UNCHECKED);
    return 0;
}

void CDialogMultipleDCMotor::OnFindSetPointButton()
{
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine)
        return;
    if (ToggleFindSetPoint())
        pEngine->SetProcess(Engine::MDCMP_FindSetPoint);
    else
        EndOperation();
}

void CDialogMultipleDCMotor::OneStepMotion(bool bApproach)
{
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine)
        return;
    // The DSP thread calls this during a scan: the step count's edit is reset by the panel's thread.
    PostMessage(WM_RESET_STEP_COUNT, 0, 0);
    pEngine->SetNumberOfSteps(1);
    SetZMotorsFromChecks(bApproach);
    pEngine->SetStepMode(true);
    pEngine->SendMotorSelection();
    if (CMicro* pMicro = GetMicro())
        pMicro->DoDSPAction(DO_MOVE_XY_TO_LINE_CENTER);
    pEngine->DoStep(0);
}

BYTE CDialogMultipleDCMotor::LimitOf(int nID) const
{
    if (!IsPellumarHead())
        return 0;
    if (const ZButton_t* pZ = FindButton(Z_BUTTONS, nID))
        return m_byLimitFlags & pZ->byLimit;
    if (const LateralButton_t* pLateral = FindButton(LATERAL_BUTTONS, nID))
        return m_byLimitFlags & pLateral->byLimit;
    if (nID == IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH)
        return m_byLimitFlags & LIMIT_Z_MINUS;
    return 0;
}

void CDialogMultipleDCMotor::UpdateButtons()
{
    CDialogMultipleMotor::UpdateButtons();
    if (!GetSafeHwnd())
        return;
    const CApproachMultipleMotor* pEngine = GetEngine();
    const int iProcess = pEngine ? pEngine->GetProcess() : Engine::MDCMP_None;
    const bool bAuto = iProcess == Engine::MDCMP_FineApproach || iProcess == Engine::MDCMP_AutoApproach;
    const auto Set = [&](int nID, bool bEnabled, bool bTicked)
    {
        if (CWnd* pItem = GetDlgItem(nID))
        {
            pItem->EnableWindow(bEnabled ? TRUE : FALSE);
            CheckDlgButton(nID, bTicked ? BST_CHECKED : BST_UNCHECKED);
        }
    };
    for (const ZButton_t& button : Z_BUTTONS)
        Set(button.nID, pEngine && !bAuto && !LimitOf(button.nID), iProcess == button.iProcess);
    for (const LateralButton_t& button : LATERAL_BUTTONS)
        Set(button.nID, pEngine && !bAuto && !LimitOf(button.nID), iProcess == button.iProcess);
    const bool bStep = pEngine && pEngine->IsStepMotion();
    Set(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH,
        pEngine && (iProcess == Engine::MDCMP_None || bAuto) &&
            !LimitOf(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH),
        bAuto);
    SetDlgItemText(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH,
                   IsDlgButtonChecked(IDC_CHECK_STEP_MOTION) == BST_CHECKED ? "Step Auto A&pproach ( - )"
                                                                            : "Fast Auto A&pproach ( - )");
    const bool bFinding = iProcess == Engine::MDCMP_FindSetPoint;
    Set(IDC_CHECK_FIND_SETPOINT, pEngine && (iProcess == Engine::MDCMP_None || bFinding), bFinding);
    SetDlgItemText(IDC_CHECK_FIND_SETPOINT, bFinding ? "&Stop" : "&Find Set Point");
    Set(IDC_CHECK_STEP_MOTION, pEngine && iProcess == Engine::MDCMP_None, bStep);
    for (const int nID : PELLUMAR_IDS)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(iProcess == Engine::MDCMP_None ? TRUE : FALSE);
}

void CDialogMultipleDCMotor::ReadLimitSwitches()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    pDPRam->SetActionAndWait(DO_NOTHING, 5);
    pDPRam->SetActionAndWait(DO_GET_DIGITAL_SIGNAL, 5);
    m_byLimitFlags = static_cast<BYTE>(pDPRam->GetDPRamParameter(0) & 0xFF);
}

void CDialogMultipleDCMotor::OnTimer(UINT_PTR nIDEvent)
{
    const CApproachMultipleMotor* pEngine = GetEngine();
    if (nIDEvent == LIMIT_TIMER)
    {
        if (IsWindowVisible() && pEngine && pEngine->GetProcess() == Engine::MDCMP_None && IsPellumarHead())
        {
            ReadLimitSwitches();
            UpdateButtons();
        }
        return;
    }
    CDialogMultipleMotor::OnTimer(nIDEvent);
}

void CDialogMultipleDCMotor::InitPellumarControls()
{
    if (!m_pEditCenterX || !m_comboDetectX.SubclassDlgItem(IDC_COMBO_PELLUMAR_CHN_DETECT_X, this) ||
        !m_comboDetectY.SubclassDlgItem(IDC_COMBO_PELLUMAR_CHN_DETECT_Y, this))
        return;
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    for (const char* pszChannel : DETECTION_CHANNELS)
    {
        const CChannel* pChannel = pInputs ? pInputs->FindChannel(pszChannel) : nullptr;
        const CString strName = pChannel ? pChannel->GetName() : CString(pszChannel);
        m_comboDetectX.AddString(strName);
        m_comboDetectY.AddString(strName);
    }
    CIniFile* pIni = GetIniFile();
    const auto Select = [&](CComboBox& combo, const char* pszKey, int iDefault)
    {
        if (!pIni || !pIni->HasKey(PELLUMAR_SECTION, pszKey))
        {
            combo.SetCurSel(iDefault);
            return;
        }
        CString strStored = pIni->GetString(PELLUMAR_SECTION, pszKey);
        if (strStored.IsEmpty())
            strStored = DETECTION_CHANNELS[iDefault];
        combo.SetCurSel(-1);
        for (int i = 0; i < static_cast<int>(std::size(DETECTION_CHANNELS)); ++i)
        {
            CString strItem;
            combo.GetLBText(i, strItem);
            if (strItem == strStored)
            {
                combo.SetCurSel(i);
                break;
            }
        }
    };
    Select(m_comboDetectX, "X position detection channel", 0);
    Select(m_comboDetectY, "Y position detection channel", 1);
    const auto Center = [&](CNumericColorEdit& edit, int nID, const char* pszKey)
    {
        const double lfValue = pIni && pIni->HasKey(PELLUMAR_SECTION, pszKey)
                                   ? pIni->GetNumber(PELLUMAR_SECTION, pszKey)
                                   : CENTER_DEFAULT_V;
        edit.SubclassEdit(nID, this, false, 1, 2, true, lfValue, "", -1, -1);
    };
    Center(*m_pEditCenterX, IDC_EDIT_PELLUMAR_CENTER_X, "X center position (V)");
    Center(*m_pEditCenterY, IDC_EDIT_PELLUMAR_CENTER_Y, "Y center position (V)");
}

void CDialogMultipleDCMotor::WritePellumarSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !m_pEditCenterX || !m_pEditCenterX->GetSafeHwnd())
        return;
    for (const auto& [pCombo, pszKey] : {std::pair{&m_comboDetectX, "X position detection channel"},
                                         std::pair{&m_comboDetectY, "Y position detection channel"}})
        if (pCombo->GetSafeHwnd() && pCombo->GetCurSel() >= 0)
        {
            CString strItem;
            pCombo->GetLBText(pCombo->GetCurSel(), strItem);
            pIni->SetString(PELLUMAR_SECTION, pszKey, strItem);
        }
    pIni->SetNumber(PELLUMAR_SECTION, "X center position (V)", m_pEditCenterX->GetValue());
    pIni->SetNumber(PELLUMAR_SECTION, "Y center position (V)", m_pEditCenterY->GetValue());
}

void CDialogMultipleDCMotor::OnCenter()
{
    CApproachMultipleMotor* pEngine = GetEngine();
    if (!pEngine || !IsPellumarHead() || !m_pEditCenterX ||
        ShowMessageBox(CENTER_QUESTION, MB_YESNO) != IDYES)
        return;
    const CElectronics* pUnit = GetElectronics();
    const CTopo* pTopo = GetTopo();
    if (pUnit && pTopo && pUnit->GetMaxZGainValue() > pTopo->GetZGain(false))
    {
        const int iAnswer = ShowMessageBox(Z_GAIN_QUESTION, MB_YESNOCANCEL);
        if (iAnswer == IDCANCEL)
            return;
        if (iAnswer == IDYES)
            if (CMicro* pMicro = GetMicro())
                pMicro->ChangeZGain(pUnit->GetMaxZGainValue(), 0, FALSE);
    }
    CWaitCursor wait;
    if (CMicro* pMicro = GetMicro())
        pMicro->ZWithdrawAndRefresh();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const auto ChannelOf = [&](const CComboBox& combo) -> const CChannel*
    {
        if (!pInputs || combo.GetCurSel() < 0)
            return nullptr;
        CString strName;
        combo.GetLBText(combo.GetCurSel(), strName);
        return pInputs->FindChannel(strName);
    };
    const CChannel* pX = ChannelOf(m_comboDetectX);
    const CChannel* pY = ChannelOf(m_comboDetectY);
    CDPRam* pDPRam = GetDPRam();
    if (!pX || !pY || !pDPRam)
    {
        LogMessage("[CDialogMultipleDCMotor::OnCenter] No detection channel to centre by: nothing sent");
        return;
    }
    pDPRam->SetActionAndWait(DO_NOTHING, 5);
    pDPRam->SetDPRamParameter(pX->GetPrimaryNumber(), 0, TRUE);
    pDPRam->SetDPRamParameter(pY->GetPrimaryNumber(), 1, TRUE);
    pDPRam->SetDPRamParameter(static_cast<int>(m_pEditCenterX->GetValue() * 32767.0 / 10.0), 2, TRUE);
    pDPRam->SetDPRamParameter(static_cast<int>(m_pEditCenterY->GetValue() * 32767.0 / 10.0), 3, TRUE);
    pDPRam->SetDPRamParameter(std::abs(pEngine->GetSpeedDAC()), 4, TRUE);
    pDPRam->SetDPRamParameter(0, 5, TRUE);
    pDPRam->SetActionAndWait(DO_CENTER_PELLUMAR, 5);
    const int iOutcome = pDPRam->GetDPRamParameter(6);
    if (iOutcome == CENTER_OUTCOME_LIMIT)
        ShowMessage(ComposeLimitText(static_cast<BYTE>(pDPRam->GetDPRamParameter(5) & 0xFF)) +
                    " Please check your configuration.");
    else if (iOutcome == CENTER_OUTCOME_TIME)
        ShowMessage(CENTER_TIME_TEXT);
}

void CDialogMultipleDCMotor::OnDestroy()
{
    if (IsPellumarHead())
    {
        KillTimer(LIMIT_TIMER);
        WritePellumarSettings();
    }
    CDialogMultipleMotor::OnDestroy();
}

LRESULT CDialogMultipleDCMotor::OnLimitReached(WPARAM wParam, LPARAM /*lParam*/)
{
    m_byLimitFlags = static_cast<BYTE>(wParam & 0xFF);
    const CString strText = ComposeLimitText(m_byLimitFlags);
    EndPanelMotion();
    if (CApproachMultipleMotor* pEngine = GetEngine())
        pEngine->SetProcess(Engine::MDCMP_None);
    UpdateButtons();
    ShowMessage(strText);
    return 0;
}

LRESULT CDialogMultipleDCMotor::OnMotionLimits(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    DrawZBar();
    if (CApproachMultipleMotor* pEngine = GetEngine())
        pEngine->StopPanelMotion();
    EndOperation();
    Invalidate();
    PlayBeep(0);
    ShowMessage(LIMITS_TEXT);
    return 0;
}

LRESULT CDialogMultipleDCMotor::OnMotionStepDone(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CApproachMultipleMotor* pEngine = GetEngine())
        pEngine->StopPanelMotion();
    EndOperation();
    Invalidate();
    // A withdraw that was in progress goes on.
    if (CMicro* pMicro = GetMicro(); pMicro && pMicro->IsWithdrawing())
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetAction(DO_ZWITHDRAW);
    return 0;
}

LRESULT CDialogMultipleDCMotor::ForwardGamepad(UINT message, WPARAM wParam)
{
    for (const auto& button : GAMEPAD_BUTTONS)
        if (button.message == message)
            ForwardGamepadButton(button.nID, wParam);
    return 0;
}
