#include "modes/DialogMotor.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ApproachMultipleMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "controls/CollapsiblePanel.h"
#include "data/Curve.h"
#include "devices/Electronics.h"
#include "dsp/ApproachTypeCodes.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Motor Approach";
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF WHITE = RGB(255, 255, 255);
// The converter's range that the Z bar spans.
constexpr int Z_BAR_DAC_LIMIT = 32767;
// No rounding of a value shown with free decimals.
constexpr int FREE_DECIMALS = 0x7fff;
// Shared by every motor panel of the process: the do-not-ask-again answers.
bool g_bDoNotAskSecure = false;
bool g_bDoNotAskGreenBar = false;

constexpr DWORD PUSH_CHECK = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP;
// Every motor panel's controls.
const CDialog::UnitItem_t CONTROLS[] = {
    {"Button", "", BS_OWNERDRAW, 8, 8, 120, 120, IDC_BUTTON_TARGET},
    {"Button", "", BS_OWNERDRAW, 134, 8, 12, 120, IDC_BUTTON_MOTOR_BAR},
    {"Static", "", SS_LEFT, 148, 8, 8, 120, IDC_STATIC_CENTER_SCALE_BAR},
    {"Static", "Z-Piezo\nposition", SS_LEFT, 126, 130, 36, 20, IDC_STATIC_BAR_TITLE},
    {"Button", "Find Set Point", BS_GROUPBOX, 8, 270, 148, 42, IDC_STATIC_FIND_SETPOINT},
    {"Button", "&Find Set Point", PUSH_CHECK, 14, 296, 136, 12, IDC_CHECK_FIND_SETPOINT},
    {"Button", "Fine Approach", BS_GROUPBOX, 8, 316, 148, 80, IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR},
};
// The controls of the one-motor panel, whose multi-motor panels have motor buttons of their own.
const CDialog::UnitItem_t SINGLE_MOTOR_CONTROLS[] = {
    {"Button", "F&ull Auto Approach", PUSH_CHECK, 8, 132, 68, 14, IDC_CHECK_FULL_AUTO_APPROACH},
    {"Button", "&Withdraw", PUSH_CHECK, 80, 132, 42, 14, IDC_CHECK_FAA_MOVEBACK},
    // The Advanced panel holds everything below it.
    {"Button", "Advanced", BS_GROUPBOX, 4, 152, 156, 246, IDC_STATIC_MOTOR_ADVANCED},
    {"Button", "Move", BS_GROUPBOX, 8, 222, 72, 44, 0},
    {"Button", "&Withdraw", PUSH_CHECK, 14, 232, 60, 14, IDC_CHECK_MOVEBACK},
    {"Button", "&Approach", PUSH_CHECK, 14, 248, 60, 14, IDC_CHECK_MOVEFOR},
    {"Button", "Step", BS_GROUPBOX, 84, 222, 72, 44, 0},
    {"Button", "W&ithdraw", PUSH, 90, 232, 60, 14, IDC_BUTTON_STEPBACK},
    {"Button", "A&pproach", PUSH, 90, 248, 60, 14, IDC_BUTTON_STEPFOR},
    {"Button", "&Fine Approach", PUSH_CHECK, 14, 380, 136, 13, IDC_CHECK_FINE_APPROACH},
};
// The parameter rows: label, edit and the scroll bar that steps it.
struct Row_t
{
    int nLabelID;
    const char* pszLabel;
    int nEditID;
    int nScrollID;
    int x;
    int y;
};
constexpr Row_t ROWS[] = {
    {IDC_STATIC_MOTOR_VOLTAGE, "Motor Voltage (V):", IDC_EDIT_MOTOR_VOLTAGE, IDC_SCROLL_MOTOR_VOLTAGE, 8,
     164},
    {IDC_STATIC_STEP_TIME, "Motor Step Time (ms):", IDC_EDIT_STEP_TIME, IDC_SCROLL_STEPNUMBER, 8, 178},
    {IDC_STATIC_MOTOR_FORCE_DIFFERENCE, "Force slope to stop (mV/nm):", IDC_EDIT_FORCE_DIFFERENCE,
     IDC_SCROLL_FORCE_DIFFERENCE, 8, 192},
    {IDC_STATIC_AMP_REDUCTION_TO_SLOW_DOWN, "Amp. reduction to slow down (%):",
     IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN, IDC_SCROLL_AMP_REDUCTION_TO_SLOW_DOWN, 8, 206},
    {IDC_STATIC_MOTOR_LAST_Z_INC, "Last Z Increment (nm):", IDC_EDIT_LAST_Z_INC, IDC_SCROLL_LAST_Z_INC, 12,
     282},
    {0, "Motor Time (ms):", IDC_EDIT_FINE_APPROACH_STEPTIME, IDC_SCROLL_FINE_APPROACH_STEPTIME, 12, 326},
    {0, "Wait Time (ms):", IDC_EDIT_FINE_APPROACH_WAIT_TIME, IDC_SCROLL_FINE_APPROACH_WAIT_TIME, 12, 340},
    {0, "Approach feedback P:", IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_P,
     IDC_SCROLL_FINE_APPROACH_FEEDBACK_P, 12, 354},
    {0, "Approach feedback I:", IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I,
     IDC_SCROLL_FINE_APPROACH_FEEDBACK_I, 12, 368},
};
// Disabled while the fine approach runs: its parameters are the board's then.
constexpr int FINE_APPROACH_LOCKED[] = {IDC_EDIT_MOTOR_VOLTAGE,
                                        IDC_SCROLL_MOTOR_VOLTAGE,
                                        IDC_EDIT_STEP_TIME,
                                        IDC_SCROLL_STEPNUMBER,
                                        IDC_EDIT_FORCE_DIFFERENCE,
                                        IDC_SCROLL_FORCE_DIFFERENCE,
                                        IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN,
                                        IDC_SCROLL_AMP_REDUCTION_TO_SLOW_DOWN,
                                        IDC_EDIT_LAST_Z_INC,
                                        IDC_SCROLL_LAST_Z_INC,
                                        IDC_EDIT_FINE_APPROACH_STEPTIME,
                                        IDC_SCROLL_FINE_APPROACH_STEPTIME,
                                        IDC_EDIT_FINE_APPROACH_WAIT_TIME,
                                        IDC_SCROLL_FINE_APPROACH_WAIT_TIME,
                                        IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_P,
                                        IDC_SCROLL_FINE_APPROACH_FEEDBACK_P,
                                        IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I,
                                        IDC_SCROLL_FINE_APPROACH_FEEDBACK_I};
constexpr int SLOW_DOWN_CONTROLS[] = {IDC_STATIC_AMP_REDUCTION_TO_SLOW_DOWN,
                                      IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN,
                                      IDC_SCROLL_AMP_REDUCTION_TO_SLOW_DOWN};
constexpr int FIND_SET_POINT_CONTROLS[] = {IDC_STATIC_MOTOR_LAST_Z_INC, IDC_SCROLL_LAST_Z_INC,
                                           IDC_STATIC_FIND_SETPOINT, IDC_EDIT_LAST_Z_INC,
                                           IDC_CHECK_FIND_SETPOINT};
constexpr const char* MULTIPLE_MOTOR_TYPES[] = {"Multiple Motor", "Multiple Piezomotor", "Multiple DC Motor",
                                                "Multiple DC Motor B", "Pellumar"};
// The motor-driven approach types, whose withdraw runs continuously.
constexpr const char* MOTOR_DRIVEN_TYPES[] = {"DC Motor", "Burleigh", "Molecular Imaging Interface",
                                              "Molecular Imaging Interface Steps", "Veeco"};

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

template <std::size_t N> bool IsOneOf(const CString& strType, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* pszName) { return strType == pszName; });
}

bool IsMultipleMotorType(const CString& strApproach)
{
    return IsOneOf(strApproach, MULTIPLE_MOTOR_TYPES);
}

// "DC Motor" and the multi-motor types: the head's own motor approach.
bool IsMotorApproachType(const CString& strApproach)
{
    return strApproach == "DC Motor" || IsMultipleMotorType(strApproach);
}

bool HeadHasMotorApproach()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && IsMotorApproachType(pHead->GetApproach());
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
ON_WM_PAINT()
ON_COMMAND(IDC_CHECK_MOVEFOR, &CDialogMotor::OnMoveForward)
ON_COMMAND(IDC_CHECK_MOVEBACK, &CDialogMotor::OnMoveBack)
ON_COMMAND(IDC_CHECK_FAA_MOVEBACK, &CDialogMotor::OnMoveBack)
ON_COMMAND(IDC_BUTTON_STEPBACK, &CDialogMotor::OnStepBack)
ON_COMMAND(IDC_CHECK_FIND_SETPOINT, &CDialogMotor::OnFindSetPoint)
ON_COMMAND(IDC_CHECK_FINE_APPROACH, &CDialogMotor::OnFineApproach)
ON_MESSAGE(WM_APPROACH_NOTIFY, &CDialogMotor::OnApproachNotify)
ON_MESSAGE(WM_APPROACH_LIMITS_EXCEEDED, &CDialogMotor::OnLimitsExceeded)
ON_MESSAGE(WM_APPROACH_STEP_DONE, &CDialogMotor::OnStepDone)
ON_MESSAGE(WM_APPROACH_CURVE_UPDATE, &CDialogMotor::OnCurveUpdate)
ON_MESSAGE(WM_Z_POSITION_CHANGED, &CDialogMotor::OnZPositionChanged)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogMotor::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogMotor::OnNumericCommitted)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogMotor::OnNumericCommitted)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogMotor::OnNumericScrolled)
ON_MESSAGE(WM_JOYSTICK_AXIS, &CDialogMotor::OnJoystickAxis)
ON_MESSAGE(WM_JOYSTICK_R1, &CDialogMotor::OnJoystickR1)
ON_MESSAGE(WM_JOYSTICK_R2, &CDialogMotor::OnJoystickR2)
ON_MESSAGE(WM_RESIZE_FOR_PANELS, &CDialogMotor::OnPanelsResized)
END_MESSAGE_MAP()

CDialogMotor::CDialogMotor(UINT nIDTemplate) : CDialogMotor(nIDTemplate, false) {}

CDialogMotor::CDialogMotor(UINT nIDTemplate, bool bMultipleMotorLayout)
    : CDialogApproach(nIDTemplate, nullptr), m_bMultipleMotorLayout(bMultipleMotorLayout)
{
    SetPlacementKey("Motor dialog placement");
    std::vector<UnitItem_t> arrItems(std::begin(CONTROLS), std::end(CONTROLS));
    if (!bMultipleMotorLayout)
        arrItems.insert(arrItems.end(), std::begin(SINGLE_MOTOR_CONTROLS), std::end(SINGLE_MOTOR_CONTROLS));
    for (const Row_t& row : ROWS)
    {
        arrItems.push_back({"Static", row.pszLabel, SS_LEFT, row.x, row.y + 1, 86 - row.x, 11,
                            static_cast<UINT>(row.nLabelID)});
        arrItems.push_back({"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 88, row.y, 42, 12,
                            static_cast<UINT>(row.nEditID)});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, 132, row.y, 20, 12, static_cast<UINT>(row.nScrollID)});
    }
    SetTemplateInDialogUnits(164, 402, arrItems);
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
    m_ZBar.m_bVertical = true;
    m_ZBar.m_bScaleStrip = false;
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
    m_ApproachCurvePreview.SetGraph(nullptr);
}

CApproachMotor* CDialogMotor::GetApproachMotor() const
{
    return GetMotor();
}

int CDialogMotor::GetKind() const
{
    return ::GetApproachTypeCode(GetApproachType());
}

bool CDialogMotor::IsZBarIdle() const
{
    const CApproachMotor* pMotor = GetApproachMotor();
    return !pMotor || !pMotor->IsFineApproach();
}

CNumericColorEdit* CDialogMotor::GetStepApproachEdit(int i) const
{
    const std::unique_ptr<CNumericColorEdit>* tpEdits[] = {&m_pEditStepApproachMotorTime,
                                                           &m_pEditStepApproachWaitTime,
                                                           &m_pEditStepApproachP, &m_pEditStepApproachI};
    return i >= 0 && i < static_cast<int>(std::size(tpEdits)) ? tpEdits[i]->get() : nullptr;
}

CNumericColorEdit* CDialogMotor::EditOf(LPARAM lParam) const
{
    for (const std::unique_ptr<CNumericColorEdit>* ppEdit :
         {&m_pEditStepTime, &m_pEditMotorSpeed, &m_pEditForceDifference, &m_pEditLastZIncrement,
          &m_pEditAmplitudeReductionToSlowDown, &m_pEditStepApproachMotorTime, &m_pEditStepApproachWaitTime,
          &m_pEditStepApproachP, &m_pEditStepApproachI})
        if (reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(ppEdit->get())) == lParam)
            return ppEdit->get();
    return nullptr;
}

BOOL CDialogMotor::OnInitDialog()
{
    const BOOL bResult = CDialogApproach::OnInitDialog();
    m_bSettingEdits = true;
    SetWindowText("Approach");
    SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, m_hWnd);
    const CApproachMotor* pMotor = GetApproachMotor();
    const int iKind = GetKind();
    const bool bSteps = iKind == CApproachMotor::KIND_MI_INTERFACE_STEPS;
    const double p = pMotor && bSteps ? pMotor->GetStepPeriod() : 1.0;
    const auto ScrollOf = [](int nEditID)
    {
        for (const Row_t& row : ROWS)
            if (row.nEditID == nEditID)
                return row.nScrollID;
        return -1;
    };
    const auto Subclass =
        [&](CNumericColorEdit* pEdit, int nID, int iDecimals, double lfValue, const char* pszName)
    { pEdit->SubclassEdit(nID, this, false, 9, iDecimals, true, lfValue, pszName, -1, ScrollOf(nID)); };

    // The step time as it was left, in whole motor periods for the motor-frequency kind.
    CIniFile* pIni = GetIniFile();
    const double lfStepTime = pIni && pIni->HasKey(SECTION, "Motor's step time")
                                  ? pIni->GetNumber(SECTION, "Motor's step time")
                                  : (pMotor ? pMotor->GetMotorStepTime() : 1.0);
    Subclass(m_pEditStepTime.get(), IDC_EDIT_STEP_TIME, 2, 0.0, "Motor's step time");
    if (bSteps)
    {
        m_pEditStepTime->SetSteps(0, p, p, p);
        m_pEditStepTime->SetMinimum(p, true);
        m_pEditStepTime->SetQuantum(true, p);
    }
    else
    {
        m_pEditStepTime->SetSteps(0, 1.0, 1.0, 1.0);
        m_pEditStepTime->SetMinimum(1.0, true);
    }
    m_pEditStepTime->SetValue(lfStepTime);

    const CString strUnit = pMotor ? pMotor->GetSpeed().GetUnit() : CString();
    SetDlgItemText(IDC_STATIC_MOTOR_VOLTAGE,
                   (bSteps ? "Motor Frequency (" : "Motor speed (") + strUnit + "):");
    Subclass(m_pEditMotorSpeed.get(), IDC_EDIT_MOTOR_VOLTAGE, 2, 0.0, "Value");
    m_pEditMotorSpeed->SetSteps(1, 0.1, 0.01, 0.001);
    if (iKind == CApproachMotor::KIND_MI_INTERFACE || iKind == CApproachMotor::KIND_VEECO)
        for (const int nID : {IDC_STATIC_MOTOR_VOLTAGE, IDC_EDIT_MOTOR_VOLTAGE, IDC_SCROLL_MOTOR_VOLTAGE})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
    if (bSteps)
    {
        m_pEditMotorSpeed->SetMaximum(1000.0, true);
        m_pEditMotorSpeed->SetMinimum(1.0, true);
    }
    else
    {
        m_pEditMotorSpeed->SetMaximum(std::fabs(CApproachMotor::VoltsToSpeed(10.0, strUnit)), true);
        m_pEditMotorSpeed->SetMinimum(0.0, true);
    }
    SetSpeedValue(pMotor ? pMotor->GetSpeed().GetValue("") : 0.0);

    const bool bDynamic = IsDynamicMode();
    Subclass(m_pEditLastZIncrement.get(), IDC_EDIT_LAST_Z_INC, 2,
             pMotor ? (bDynamic ? pMotor->GetLastZIncrement() : pMotor->GetSetPointIncrement()) : 0.0,
             "Last Z increment");
    m_pEditLastZIncrement->SetSteps(1, 0.1, 0.01, 0.001);
    Subclass(m_pEditAmplitudeReductionToSlowDown.get(), IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN, 2,
             pMotor ? 0.25 * pMotor->GetAmplitudeReduction() : 0.0, "Amplitude reduction to slow down");
    m_pEditAmplitudeReductionToSlowDown->SetSteps(1, 0.1, 0.01, 0.001);

    // The multi-motor panels show all their parameters at once.
    if (!m_bMultipleMotorLayout)
    {
        AddPanel(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR, false, false);
        AddPanel(IDC_STATIC_FIND_SETPOINT, true, false);
        AddPanel(IDC_STATIC_MOTOR_ADVANCED, false, false);
    }

    Subclass(m_pEditForceDifference.get(), IDC_EDIT_FORCE_DIFFERENCE, 2, 0.0, "Value");
    SetModeLayout();

    m_ApproachCurvePreview.InitPreview();
    m_ApproachCurvePreview.SetGraph(m_pShownApproachCurve.get());
    m_ApproachCurvePreview.SetCrosshairMode(true, true);

    Subclass(m_pEditStepApproachMotorTime.get(), IDC_EDIT_FINE_APPROACH_STEPTIME, 2,
             pMotor ? pMotor->GetStepTimeInApproach() : 0.0, "Motor's step time in approach");
    if (bSteps)
    {
        m_pEditStepApproachMotorTime->SetSteps(0, p, p, p);
        m_pEditStepApproachMotorTime->SetMinimum(p, true);
        m_pEditStepApproachMotorTime->SetMaximum(1000.0 * p, true);
        m_pEditStepApproachMotorTime->SetQuantum(true, p);
    }
    else
    {
        m_pEditStepApproachMotorTime->SetSteps(0, 1.0, 1.0, 1.0);
        m_pEditStepApproachMotorTime->SetMinimum(1.0, true);
        m_pEditStepApproachMotorTime->SetMaximum(10000.0, true);
    }
    if (pMotor)
        m_pEditStepApproachMotorTime->SetValue(pMotor->GetStepTimeInApproach());
    Subclass(m_pEditStepApproachWaitTime.get(), IDC_EDIT_FINE_APPROACH_WAIT_TIME, 0,
             pMotor ? pMotor->GetWaitTimeInApproach() : 0.0, "Motor's wait time in approach");
    m_pEditStepApproachWaitTime->SetSteps(0, 100.0, 10.0, 1.0);
    Subclass(m_pEditStepApproachP.get(), IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_P, 2,
             pMotor ? pMotor->GetStepApproachP() : 0.0, "Motor's step approach feedback P");
    Subclass(m_pEditStepApproachI.get(), IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I, 2,
             pMotor ? pMotor->GetStepApproachI() : 0.0, "Motor's step approach feedback I");
    for (CNumericColorEdit* pEdit : {m_pEditStepApproachP.get(), m_pEditStepApproachI.get()})
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);

    for (const int nID : {IDC_STATIC_MOTOR_VOLTAGE, IDC_EDIT_MOTOR_VOLTAGE, IDC_STATIC_STEP_TIME,
                          IDC_EDIT_STEP_TIME, IDC_SCROLL_STEPNUMBER})
        AddToolTipNoText(static_cast<UINT>(nID));
    UpdateStepDistanceTip();
    UpdateSpeedTip();
    m_bSettingEdits = false;
    UpdateButtons();
    DrawZBar();
    return bResult;
}

void CDialogMotor::SetModeLayout()
{
    SetDlgItemText(IDC_STATIC_BAR_TITLE, "Z-Piezo\nposition");
    if (HeadType() == "STM")
        SetCurrentLayout();
    else if (IsDynamicMode())
        SetDynamicLayout();
    else
        SetStaticLayout(true);
}

void CDialogMotor::SetDynamicLayout()
{
    CApproachMotor* pMotor = GetApproachMotor();
    SetDlgItemText(IDC_STATIC_MOTOR_LAST_Z_INC, "Last Z Increment (nm):");
    SetDlgItemText(IDC_STATIC_MOTOR_FORCE_DIFFERENCE, "Amplitude reduction to Range (%):");
    if (pMotor && m_pEditForceDifference->GetSafeHwnd())
    {
        const bool bSetting = m_bSettingEdits;
        m_bSettingEdits = true;
        m_pEditForceDifference->SetDecimals(2);
        m_pEditForceDifference->SetSteps(0, 1.0, 1.0, 1.0);
        m_pEditForceDifference->SetMinimum(0.0, true);
        m_pEditForceDifference->SetMaximum(100.0, true);
        m_pEditForceDifference->SetValue(pMotor->GetAmplitudeReduction());
        // The edit held the static mode's set-point increment until now.
        pMotor->SetSetPointIncrement(m_pEditLastZIncrement->GetValue());
        m_pEditLastZIncrement->SetValue(pMotor->GetLastZIncrement());
        m_pEditLastZIncrement->RefreshColor(false, true);
        m_bSettingEdits = bSetting;
    }
    UpdateLayout();
}

void CDialogMotor::SetStaticLayout(bool bInitial)
{
    CApproachMotor* pMotor = GetApproachMotor();
    SetDlgItemText(IDC_STATIC_MOTOR_LAST_Z_INC, "SetPoint Increment (mV)");
    SetDlgItemText(IDC_STATIC_MOTOR_FORCE_DIFFERENCE, HeadHasMotorApproach()
                                                          ? "Force slope to stop (mV/nm):"
                                                          : "Force difference to Range (V):");
    if (pMotor && m_pEditForceDifference->GetSafeHwnd())
    {
        const bool bSetting = m_bSettingEdits;
        m_bSettingEdits = true;
        m_pEditForceDifference->SetDecimals(FREE_DECIMALS);
        m_pEditForceDifference->SetSteps(1, 0.1, 0.01, 0.001);
        m_pEditForceDifference->SetMaximum(1000.0, true);
        m_pEditForceDifference->SetMinimum(0.0, true);
        m_pEditForceDifference->SetValue(pMotor->GetForceThresholdMeasure().GetValue(""));
        if (!bInitial)
            pMotor->SetLastZIncrement(m_pEditLastZIncrement->GetValue());
        m_pEditLastZIncrement->SetValue(pMotor->GetSetPointIncrement());
        m_pEditLastZIncrement->RefreshColor(false, true);
        m_bSettingEdits = bSetting;
    }
    UpdateLayout();
}

void CDialogMotor::SetCurrentLayout()
{
    CApproachMotor* pMotor = GetApproachMotor();
    SetDlgItemText(IDC_STATIC_MOTOR_FORCE_DIFFERENCE, "Approach current (nA):");
    if (pMotor && m_pEditForceDifference->GetSafeHwnd())
    {
        const bool bSetting = m_bSettingEdits;
        m_bSettingEdits = true;
        m_pEditForceDifference->SetDecimals(FREE_DECIMALS);
        m_pEditForceDifference->SetSteps(1, 0.1, 0.01, 0.001);
        // The current that half the converter's range stands for at the feedback's input gain.
        if (const CMicro* pMicro = GetMicro())
            m_pEditForceDifference->SetMaximum(
                std::fabs(
                    pMicro->ConvertToDSPUnits(0.5 * CDsp::GetDACRangeVolts(), "nA", GetInputGain(), nullptr)),
                true);
        m_pEditForceDifference->SetMinimum(0.0, true);
        m_pEditForceDifference->SetValue(pMotor->GetForceThresholdMeasure().GetValue("nA"));
        m_bSettingEdits = bSetting;
    }
    UpdateLayout();
}

void CDialogMotor::ShowLayoutControl(int nID, bool bShow)
{
    CWnd* pItem = GetDlgItem(nID);
    if (!pItem)
        return;
    const HWND hItem = pItem->m_hWnd;
    const RECT rect = GetRectInParent(pItem);
    for (int i = 0; i < GetPanelCount(); ++i)
    {
        CCollapsiblePanel* pPanel = GetPanel(i);
        auto it = std::find(pPanel->m_arrHidden.begin(), pPanel->m_arrHidden.end(), hItem);
        if (it != pPanel->m_arrHidden.end())
        {
            // Folded away: the panel shows it again on expanding only when the layout wants it.
            if (!bShow)
                pPanel->m_arrHidden.erase(it);
            return;
        }
        const RECT& group = pPanel->GetGroupRect();
        if (bShow && IsLayoutDone() && !pPanel->IsExpanded() && rect.top > group.top &&
            rect.top < group.bottom)
        {
            pPanel->m_arrHidden.push_back(hItem);
            return;
        }
    }
    pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDialogMotor::UpdateLayout()
{
    if (!GetSafeHwnd())
        return;
    if (CWnd* pWithdraw = GetDlgItem(IDC_CHECK_FAA_MOVEBACK))
        pWithdraw->ShowWindow(IsPanelExpanded(IDC_STATIC_MOTOR_ADVANCED) ? SW_HIDE : SW_SHOW);
    const CString strApproach = GetApproachType();
    const bool bStm = HeadType() == "STM";
    const bool bMultiple = IsMultipleMotorType(strApproach);
    if (bStm)
    {
        for (const int nID : SLOW_DOWN_CONTROLS)
            ShowLayoutControl(nID, false);
        SetPanelState(IDC_STATIC_FIND_SETPOINT, false, true);
        ShowLayoutControl(IDC_CHECK_FULL_AUTO_APPROACH, false);
    }
    else
    {
        const bool bDynamic = IsDynamicMode();
        if (!bDynamic || IsMotorApproachType(strApproach))
            for (const int nID : SLOW_DOWN_CONTROLS)
                ShowLayoutControl(nID, bDynamic);
        if (bDynamic && GetKind() == CApproachMotor::KIND_DC_MOTOR)
            SetPanelState(IDC_STATIC_FIND_SETPOINT, true, false);
        else if (bMultiple)
            for (const int nID : FIND_SET_POINT_CONTROLS)
                ShowLayoutControl(nID, bDynamic);
        ShowLayoutControl(IDC_CHECK_FULL_AUTO_APPROACH, true);
    }
    UpdateButtons();
}

LRESULT CDialogMotor::OnPanelsResized(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = OnResizeForPanels(wParam, lParam);
    UpdateLayout();
    return lResult;
}

void CDialogMotor::OnDestroy()
{
    if (GetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG) == m_hWnd)
        SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, nullptr);
    CDialogResizing::OnDestroy();
}

void CDialogMotor::OnPaint()
{
    CDialogApproach::OnPaint();
    DrawZBar();
}

void CDialogMotor::DoDataExchange(CDataExchange* pDX)
{
    CDialogApproach::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_MOTOR_BAR, m_ZBar);
    DDX_Control(pDX, IDC_BUTTON_TARGET, m_ApproachCurvePreview);
}

int CDialogMotor::GetStepTime() const
{
    return m_pEditStepTime && m_pEditStepTime->GetSafeHwnd() ? static_cast<int>(m_pEditStepTime->GetValue())
                                                             : 0;
}

double CDialogMotor::GetSpeedValue() const
{
    const CApproachMotor* pMotor = GetApproachMotor();
    const double lfShown = m_pEditMotorSpeed->GetSafeHwnd() ? m_pEditMotorSpeed->GetValue() : 0.0;
    if (pMotor && ShowsSpeedInLength() && pMotor->GetStepSize() != 0.0)
        return lfShown / pMotor->GetStepSize();
    return lfShown;
}

double CDialogMotor::ShownSpeedOf(double lfValue) const
{
    const CApproachMotor* pMotor = GetApproachMotor();
    return pMotor && ShowsSpeedInLength() ? lfValue * pMotor->GetStepSize() : lfValue;
}

bool CDialogMotor::ShowsSpeedInLength() const
{
    const CString strApproach = GetApproachType();
    return strApproach == "Multiple Motor" || strApproach == "Multiple Piezomotor";
}

void CDialogMotor::SetSpeedValue(double lfValue)
{
    if (m_pEditMotorSpeed->GetSafeHwnd())
        m_pEditMotorSpeed->SetValue(ShownSpeedOf(lfValue));
}

void CDialogMotor::ApplyThresholds()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || !m_pEditForceDifference->GetSafeHwnd())
        return;
    if (IsDynamicMode())
    {
        pMotor->SetAmplitudeReduction(m_pEditForceDifference->GetValue());
        pMotor->SetAmplitudeReductionToSlowDown(m_pEditAmplitudeReductionToSlowDown->GetValue());
    }
    else
        pMotor->SetForceThreshold(CMeasure(m_pEditForceDifference->GetValue(), ThresholdUnit()));
}

void CDialogMotor::ApplyParameters()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || !m_pEditStepTime->GetSafeHwnd())
        return;
    pMotor->SetMotorStepTime(static_cast<int>(m_pEditStepTime->GetValue()));
    pMotor->SetSpeed(CMeasure(GetSpeedValue(), pMotor->GetSpeed().GetUnit()));
    ApplyThresholds();
    if (IsDynamicMode())
        pMotor->SetLastZIncrement(m_pEditLastZIncrement->GetValue());
    else
        pMotor->SetSetPointIncrement(m_pEditLastZIncrement->GetValue());
    pMotor->SetStepTimeInApproach(static_cast<int>(m_pEditStepApproachMotorTime->GetValue()));
    pMotor->SetWaitTimeInApproach(static_cast<int>(m_pEditStepApproachWaitTime->GetValue()));
    pMotor->SetStepApproachP(m_pEditStepApproachP->GetValue());
    pMotor->SetStepApproachI(m_pEditStepApproachI->GetValue());
    UpdateSpeedTip();
}

void CDialogMotor::UpdateStepMultiples()
{
    CApproachMotor* pMotor = GetApproachMotor();
    const double lfFrequency = GetSpeedValue();
    if (!pMotor || !(lfFrequency > 0.0) || !m_pEditStepTime->GetSafeHwnd())
        return;
    const double p = 1000.0 / lfFrequency;
    const bool bSetting = m_bSettingEdits;
    m_bSettingEdits = true;
    for (CNumericColorEdit* pEdit : {m_pEditStepTime.get(), m_pEditStepApproachMotorTime.get()})
    {
        pEdit->SetSteps(0, p, p, p);
        pEdit->SetMinimum(p, true);
        pEdit->SetQuantum(true, p);
        if (pEdit == m_pEditStepApproachMotorTime.get())
            pEdit->SetMaximum(1000.0 * p, true);
        pEdit->SetValue(pEdit->GetValue());
    }
    m_bSettingEdits = bSetting;
    pMotor->SetSpeed(CMeasure(lfFrequency, pMotor->GetSpeed().GetUnit()));
    pMotor->SetMotorStepTime(static_cast<int>(m_pEditStepTime->GetValue()));
    pMotor->SetStepTimeInApproach(static_cast<int>(m_pEditStepApproachMotorTime->GetValue()));
}

void CDialogMotor::UpdateStepDistanceTip()
{
    if (GetKind() == CApproachMotor::KIND_MI_INTERFACE_STEPS || !m_pEditStepTime->GetSafeHwnd())
        return;
    CString strTip;
    strTip.Format("Motor step distance: %.2f %s (aprox.)", GetSpeedValue() * GetStepTime() / 1000.0, "\xB5m");
    for (const int nID : {IDC_STATIC_STEP_TIME, IDC_EDIT_STEP_TIME, IDC_SCROLL_STEPNUMBER})
        UpdateToolTip(static_cast<UINT>(nID), strTip);
}

void CDialogMotor::UpdateSpeedTip()
{
    const CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || !m_pEditMotorSpeed->GetSafeHwnd())
        return;
    const CString strUnit = pMotor->GetSpeed().GetUnit();
    CString strTip;
    if (GetKind() == CApproachMotor::KIND_MI_INTERFACE_STEPS)
        strTip.Format("Motor Frequency: %.2f %s", GetSpeedValue(), strUnit.GetString());
    else
        strTip.Format("Approach speed: %.2f %s (%.2f V)", GetSpeedValue(), strUnit.GetString(),
                      pMotor->GetMotorVoltage());
    for (const int nID : {IDC_STATIC_MOTOR_VOLTAGE, IDC_EDIT_MOTOR_VOLTAGE})
        UpdateToolTip(static_cast<UINT>(nID), strTip);
}

void CDialogMotor::DrawZBar()
{
    DrawElongationBar(m_ZBar, GetDlgItem(IDC_STATIC_CENTER_SCALE_BAR), IsZBarIdle());
}

void CDialogMotor::DrawElongationBar(CButtonMaxMinLevel& bar, CWnd* pScale, bool bIdle)
{
    if (!bar.GetSafeHwnd())
        return;
    const int iZ = GetTopo() ? GetCurrentZ() : 0;
    bar.SetBarColor(bIdle ? Z_BAR_IDLE_COLOUR : Z_BAR_BUSY_COLOUR);
    bar.SetLevels(static_cast<float>(std::clamp(iZ, -Z_BAR_DAC_LIMIT, Z_BAR_DAC_LIMIT)) / Z_BAR_DAC_LIMIT,
                  -1.0f);
    if (!pScale || !pScale->GetSafeHwnd())
        return;
    CDC* pDC = pScale->GetDC();
    if (!pDC)
        return;
    CRect rect;
    pScale->GetClientRect(&rect);
    const int iMiddle = rect.top + rect.Height() / 2;
    for (const CRect& mark : {CRect(rect.left, rect.top, rect.right, rect.top + 2),
                              CRect(rect.left, iMiddle - 1, rect.right, iMiddle + 1),
                              CRect(rect.left, rect.bottom - 2, rect.right, rect.bottom)})
        pDC->FillSolidRect(&mark, Z_BAR_MARK_COLOUR);
    pScale->ReleaseDC(pDC);
}

void CDialogMotor::ResetZBar(bool bRedraw)
{
    m_ZBar.SetBarColor(Z_BAR_IDLE_COLOUR);
    if (bRedraw)
        DrawZBar();
}

void CDialogMotor::PauseGamepad()
{
    if (CJoystick* pGamepad = GetGamepad())
        pGamepad->SetPolling(false);
}

void CDialogMotor::ResumeGamepad()
{
    if (CJoystick* pGamepad = GetGamepad())
        pGamepad->SetPolling(true);
}

void CDialogMotor::StopContinuousWithdraw(int iExceptID)
{
    if (!IsOneOf(GetApproachType(), MOTOR_DRIVEN_TYPES) && !IsMultipleMotorType(GetApproachType()))
        return;
    if (IsDlgButtonChecked(IDC_CHECK_MOVEBACK) && iExceptID != IDC_CHECK_MOVEBACK)
    {
        CheckDlgButton(IDC_CHECK_MOVEBACK, BST_UNCHECKED);
        SendMessage(WM_COMMAND, IDC_CHECK_MOVEBACK, 0);
    }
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

bool CDialogMotor::RunsStepAutoApproach() const
{
    const auto* pMotor = dynamic_cast<const CApproachMultipleMotor*>(GetApproachMotor());
    return pMotor && pMotor->IsStepMotion();
}

BOOL CDialogMotor::StartApproach()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor || !ConfirmApproach())
        return FALSE;
    ApplyParameters();
    DrawZBar();
    // The multi-motor panels' step mode approaches by the board's own steps.
    const bool bStarted =
        RunsStepAutoApproach() ? pMotor->RunDspApproach(true) : pMotor->RunMotor(true, true);
    if (!bStarted)
    {
        ShowMessage(NO_THREAD_TEXT);
        return FALSE;
    }
    return TRUE;
}

void CDialogMotor::StopApproach()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return;
    if (RunsStepAutoApproach())
        pMotor->RunDspApproach(false);
    else
        pMotor->RunMotor(false, true);
}

void CDialogMotor::ToggleWithdraw()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return;
    PauseGamepad();
    if (pMotor->IsBusy())
    {
        pMotor->RunMotor(false, false);
        EndOperation();
    }
    else
    {
        ApplyParameters();
        DrawZBar();
        if (pMotor->RunMotor(true, false))
            pMotor->Withdraw();
        else
        {
            UpdateButtons();
            ShowMessage(NO_THREAD_TEXT);
        }
        UpdateButtons();
    }
    ResumeGamepad();
}

BOOL CDialogMotor::ToggleFindSetPoint()
{
    CApproachMotor* pMotor = GetApproachMotor();
    if (!pMotor)
        return FALSE;
    PauseGamepad();
    BOOL bStarted = FALSE;
    if (pMotor->IsBusy())
    {
        pMotor->StopFindSetPoint();
        EndOperation();
    }
    else
    {
        ApplyParameters();
        DrawZBar();
        bStarted = pMotor->StartFindSetPoint();
        if (bStarted)
            pMotor->FindSetPointProcess();
        UpdateButtons();
        if (!bStarted)
            ShowMessage(NO_THREAD_TEXT);
    }
    ResumeGamepad();
    return bStarted;
}

void CDialogMotor::EndOperation()
{
    const bool bWasIdle = IsZBarIdle();
    if (CApproachMotor* pMotor = GetApproachMotor())
        pMotor->Stop();
    ResetZBar(!bWasIdle);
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
    const bool bFullAuto = pMotor && pMotor->IsFullAutoApproach();
    CheckDlgButton(IDC_CHECK_FULL_AUTO_APPROACH, bFullAuto ? 1 : 0);
    SetDlgItemText(IDC_CHECK_FULL_AUTO_APPROACH, bFullAuto ? "&Stop" : "F&ull Auto Approach");
    CheckDlgButton(IDC_CHECK_FINE_APPROACH, bFine ? 1 : 0);
    SetDlgItemText(IDC_CHECK_FINE_APPROACH, bFine ? "&Stop" : "&Fine Approach");
    CheckDlgButton(IDC_CHECK_MOVEFOR, bApproaching ? 1 : 0);
    CheckDlgButton(IDC_CHECK_MOVEBACK, bWithdrawing ? 1 : 0);
    // The withdraw beside the bar stands in for the folded-away one.
    const bool bShortcut = !IsPanelExpanded(IDC_STATIC_MOTOR_ADVANCED) && pMotor && (!bBusy || bWithdrawing);
    CheckDlgButton(IDC_CHECK_FAA_MOVEBACK, bShortcut && bWithdrawing ? 1 : 0);
    SetDlgItemText(IDC_CHECK_FAA_MOVEBACK, bShortcut && bWithdrawing ? "&Stop" : "&Withdraw");
    CheckDlgButton(IDC_CHECK_FIND_SETPOINT, bFinding ? 1 : 0);
    SetDlgItemText(IDC_CHECK_MOVEFOR, bApproaching ? "&Stop" : "&Approach");
    SetDlgItemText(IDC_CHECK_MOVEBACK, bWithdrawing ? "&Stop" : "&Withdraw");
    const struct
    {
        int nID;
        bool bEnabled;
    } states[] = {{IDC_CHECK_MOVEFOR, pMotor && (!bBusy || bApproaching)},
                  {IDC_CHECK_MOVEBACK, pMotor && (!bBusy || bWithdrawing)},
                  {IDC_CHECK_FAA_MOVEBACK, bShortcut},
                  {IDC_BUTTON_STEPBACK, pMotor && !bBusy},
                  {IDC_CHECK_FIND_SETPOINT, pMotor && (!bBusy || bFinding)},
                  {IDC_BUTTON_STEPFOR, pMotor && !bBusy},
                  {IDC_CHECK_FINE_APPROACH, pMotor && (!bBusy || bFine)},
                  {IDC_CHECK_FULL_AUTO_APPROACH, pMotor && (!bBusy || bFullAuto)}};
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
    DrawZBar();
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
    PauseGamepad();
    if (pMotor->IsBusy())
    {
        StopApproach();
        EndOperation();
    }
    else if (StartApproach())
        pMotor->Approach();
    UpdateButtons();
    ResumeGamepad();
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
    StopContinuousWithdraw(-1);
    DrawZBar();
    if (pMotor->StartStepBackward())
        pMotor->StepWithdraw();
    else
    {
        pMotor->SetMotorActionRunning(false);
        pMotor->SetMotionInterlocks(true, false);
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
    {
        pMotor->StopStep();
        pMotor->SetMotionInterlocks(true, false);
    }
    EndOperation();
    return 0;
}

void CDialogMotor::ShowApproachCurve()
{
    // The DSP thread appends to the engine's curve.
    CApproachMotor* pMotor = GetApproachMotor();
    if (pMotor && m_pShownApproachCurve && pMotor->CopyApproachCurve(m_pShownApproachCurve.get()) &&
        m_ApproachCurvePreview.GetSafeHwnd())
        m_ApproachCurvePreview.Invalidate();
}

LRESULT CDialogMotor::OnCurveUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowApproachCurve();
    return 0;
}

void CDialogMotor::SetThresholdEdits(double lfThreshold, double lfSlowDown, double lfStepTime)
{
    const bool bSetting = m_bSettingEdits;
    m_bSettingEdits = true;
    for (const auto& [pEdit, lfValue] : {std::pair{m_pEditForceDifference.get(), lfThreshold},
                                         std::pair{m_pEditAmplitudeReductionToSlowDown.get(), lfSlowDown},
                                         std::pair{m_pEditStepTime.get(), lfStepTime}})
        if (lfValue != -1.0 && pEdit->GetSafeHwnd())
        {
            pEdit->SetValue(lfValue);
            pEdit->RefreshColor(false, true);
        }
    m_bSettingEdits = bSetting;
}

LRESULT CDialogMotor::OnNumericChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CApproachMotor* pMotor = GetApproachMotor();
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (!pMotor || !pEdit || m_bSettingEdits)
        return 0;
    const bool bDynamic = IsDynamicMode();
    if (pEdit == m_pEditMotorSpeed.get())
    {
        pMotor->SetSpeed(CMeasure(GetSpeedValue(), pMotor->GetSpeed().GetUnit()));
        UpdateStepDistanceTip();
    }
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

LRESULT CDialogMotor::OnNumericCommitted(WPARAM /*wParam*/, LPARAM lParam)
{
    CNumericColorEdit* pEdit = EditOf(lParam);
    if (!pEdit || m_bSettingEdits)
        return 0;
    double lfQuantum = 0.0;
    if (pEdit->GetQuantum(&lfQuantum))
        pEdit->SetValue(pEdit->GetValue());
    ApplyParameters();
    if (GetKind() == CApproachMotor::KIND_MI_INTERFACE_STEPS)
        UpdateStepMultiples();
    return 0;
}

LRESULT CDialogMotor::OnNumericScrolled(WPARAM /*wParam*/, LPARAM lParam)
{
    CNumericColorEdit* pEdit = EditOf(lParam);
    if (!pEdit)
        return 0;
    ApplyThresholds();
    if (pEdit == m_pEditMotorSpeed.get() && GetKind() == CApproachMotor::KIND_MI_INTERFACE_STEPS)
        UpdateStepMultiples();
    double lfQuantum = 0.0;
    if (pEdit->GetQuantum(&lfQuantum))
        ApplyParameters();
    UpdateStepDistanceTip();
    UpdateSpeedTip();
    return 0;
}

void CDialogMotor::ApplyThrottle(double lfThrottle)
{
    const int iKind = GetKind();
    if (iKind == CApproachMotor::KIND_MI_INTERFACE || iKind == CApproachMotor::KIND_VEECO ||
        iKind == CApproachMotor::KIND_MI_INTERFACE_STEPS || !m_pEditMotorSpeed->GetSafeHwnd())
        return;
    const double t = (std::clamp(lfThrottle, -1.0, 1.0) + 1.0) / 2.0;
    SetSpeedValue(0.5 * m_pEditMotorSpeed->GetMaximum() * (2.0 - t));
}

LRESULT CDialogMotor::OnJoystickAxis(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CJoystick* pGamepad = GetGamepad())
        ApplyThrottle(pGamepad->GetThrottle());
    return 0;
}

LRESULT CDialogMotor::OnZPositionChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    DrawZBar();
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
    HidePanel();
}
