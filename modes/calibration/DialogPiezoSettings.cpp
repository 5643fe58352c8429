#include "modes/calibration/DialogPiezoSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoSettingsManager.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogChangeFeedback.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/MessageBoxes.h"
#include "litho/LithoCodeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "shell/ToolbarNames.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF MODIFIED = RGB(255, 255, 160);
constexpr int ANY_DIGITS = 0x7fff;
constexpr int STEP_ADDITIVE = 0;
constexpr int STEP_MULTIPLICATIVE = 1;
constexpr int NO_STEPS = -1;
constexpr double NO_LIMIT = 0.0;
// Limits of the edits whose window depends on the head.
constexpr double RANGE_LIMIT = -1.0;

// One numeric edit: control, value name, kind (colour edit or plain), sign, digits, steps and its
// enforced limits (minimum equal to maximum: none).
struct EditRow_t
{
    UINT nID;
    UINT nScrollID;
    const char* pszName;
    bool bColor;
    bool bNegative;
    int iIntegerDigits;
    int iDecimals;
    int iStepMode;
    double lfPlain;
    double lfShift;
    double lfCtrl;
    double lfMinimum;
    double lfMaximum;
};

// In the order of CDialogPiezoSettings::eEdit.
constexpr EditRow_t EDIT_ROWS[] = {
    {IDC_EDIT_XCAL, 0, "X Cal", false, false, ANY_DIGITS, 2, STEP_ADDITIVE, 1, 0.1, 0.01, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_XCAL2, 0, "X Cal Size", false, false, 2, 3, STEP_ADDITIVE, 1, 0.1, 0.01, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_YCAL, 0, "Y Cal", false, false, ANY_DIGITS, 2, STEP_ADDITIVE, 1, 0.1, 0.01, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_YCAL2, 0, "Y Cal Size", false, false, 2, 3, STEP_ADDITIVE, 1, 0.1, 0.01, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_ZCAL, 0, "Z Cal", false, true, ANY_DIGITS, 2, STEP_ADDITIVE, 1, 0.1, 0.01, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_PIEZO_FAST_SLOW_SCAN_RATIO, 0, "Fast/Slow Ratio", false, false, 3, 0, STEP_ADDITIVE, 1, 10, 20,
     0.0, 200.0},
    {IDC_EDIT_MIN_SCAN_POLARITY, IDC_SCROLL_MIN_SCAN_POLARITY, "XY piezo minimum voltage", false, true, 3, 0,
     STEP_ADDITIVE, 10, 1, 1, RANGE_LIMIT, RANGE_LIMIT},
    {IDC_EDIT_MAX_SCAN_POLARITY, IDC_SCROLL_MAX_SCAN_POLARITY, "XY piezo maximum voltage", false, true, 3, 0,
     STEP_ADDITIVE, 10, 1, 1, RANGE_LIMIT, RANGE_LIMIT},
    {IDC_EDIT_MIN_Z_POLARITY, IDC_SCROLL_MIN_Z_POLARITY, "Z piezo minimum voltage", false, true, 3, 0,
     STEP_ADDITIVE, 10, 1, 1, RANGE_LIMIT, RANGE_LIMIT},
    {IDC_EDIT_MAX_Z_POLARITY, IDC_SCROLL_MAX_Z_POLARITY, "Z piezo maximum voltage", false, true, 3, 0,
     STEP_ADDITIVE, 10, 1, 1, RANGE_LIMIT, RANGE_LIMIT},
    {IDC_EDIT_HEAD_SPEED_XY, 0, "Speed", true, false, ANY_DIGITS, 0, STEP_MULTIPLICATIVE, 0.1, 0.01, 0.001,
     NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_HEAD_SPEED_Z, 0, "Z Offset Speed", true, false, ANY_DIGITS, 0, STEP_MULTIPLICATIVE, 0.1, 0.01,
     0.001, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_HEAD_ANGLE, 0, "Angle", false, true, 3, 1, STEP_ADDITIVE, 1, 0.1, 0.01, -360.0, 360.0},
    {IDC_EDIT_PIEZO_RESONANCE_FREQ, 0, "Resonance frequency", true, false, ANY_DIGITS, 2, STEP_MULTIPLICATIVE,
     0.1, 0.01, 0.001, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_PIEZO_DEADENING_FACTOR, 0, "Deadening factor", true, false, 1, 6, STEP_MULTIPLICATIVE, 0.1,
     0.01, 0.001, NO_LIMIT, 1.0},
    {IDC_EDIT_AUXILIAR_CUTOFF, 0, "Cutoff", false, false, 5, 2, NO_STEPS, 0, 0, 0, NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_AUXILIAR_ZCAL, 0, "Auxiliar Z calibration", false, true, 5, 2, NO_STEPS, 0, 0, 0, NO_LIMIT,
     NO_LIMIT},
    {IDC_EDIT_AUXILIAR_MIN_Z_POLARITY, 0, "Auxiliar Z min voltage", false, true, 3, 1, NO_STEPS, 0, 0, 0,
     NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_AUXILIAR_MAX_Z_POLARITY, 0, "Auxiliar Z max voltage", false, true, 3, 1, NO_STEPS, 0, 0, 0,
     NO_LIMIT, NO_LIMIT},
    {IDC_EDIT_AUXILIAR_Z_ANALOG_GAIN, 0, "Analog gain", false, true, 2, 2, NO_STEPS, 0, 0, 0, NO_LIMIT,
     NO_LIMIT},
};

constexpr const char* POLARITIES[] = {PIEZO_POLARITY_BOTH,      PIEZO_POLARITY_XY_PLUS,
                                      PIEZO_POLARITY_XY_MINUS,  PIEZO_POLARITY_XYZ_PLUS,
                                      PIEZO_POLARITY_XYZ_MINUS, PIEZO_POLARITY_CUSTOM};
constexpr const char* AUX_CHANNELS[] = {"CH 12", "CH 13", "CH 14"};
constexpr std::array<UINT, 5> X_CALIBRATION_CONTROLS = {
    IDC_LABEL_MICROSCOPE_XCAL, IDC_EDIT_XCAL, IDC_STATIC_X_CAL_PLUS, IDC_STATIC_X_CAL_DIV, IDC_EDIT_XCAL2};
constexpr std::array<UINT, 5> Y_CALIBRATION_CONTROLS = {
    IDC_LABEL_MICROSCOPE_YCAL, IDC_EDIT_YCAL, IDC_STATIC_Y_CAL_PLUS, IDC_STATIC_Y_CAL_DIV, IDC_EDIT_YCAL2};
constexpr UINT AUX_RADIOS[] = {IDC_RADIO_MAIN_SCANNER, IDC_RADIO_AUXILIAR_SCANNER, IDC_RADIO_TILT_OFFSET_MAIN,
                               IDC_RADIO_LOW_FREQ_MAIN};

using UnitItem_t = CDialog::UnitItem_t;

// A label and its edit, in dialog units.
struct Field_t
{
    const char* pszLabel;
    UINT nLabelID;
    int iEdit;
    int x;
    int y;
};

constexpr Field_t FIELDS[] = {
    {"X cal (nm/V):", IDC_LABEL_MICROSCOPE_XCAL, CDialogPiezoSettings::EDIT_XCAL, 7, 26},
    {"Y cal (nm/V):", IDC_LABEL_MICROSCOPE_YCAL, CDialogPiezoSettings::EDIT_YCAL, 7, 42},
    {"Z cal (nm/V):", IDC_STATIC, CDialogPiezoSettings::EDIT_ZCAL, 7, 58},
    {"Fast/Slow Scan Ratio (%):", IDC_STATIC, CDialogPiezoSettings::EDIT_RATIO, 7, 74},
    {"XY Offset Speed (nm/s):", IDC_STATIC, CDialogPiezoSettings::EDIT_XY_SPEED, 7, 122},
    {"Z Offset Speed (nm/s):", IDC_STATIC, CDialogPiezoSettings::EDIT_Z_SPEED, 7, 138},
    {"Angle:", IDC_STATIC_ANGLE, CDialogPiezoSettings::EDIT_ANGLE, 7, 154},
    {"Resonance frequency (Hz):", IDC_STATIC, CDialogPiezoSettings::EDIT_RESONANCE, 7, 186},
    {"Deadening factor:", IDC_STATIC, CDialogPiezoSettings::EDIT_DEADENING, 7, 202},
    {"Cutoff (Hz):", IDC_STATIC, CDialogPiezoSettings::EDIT_AUX_CUTOFF, 12, 288},
    {"Calibration (nm/V):", IDC_STATIC, CDialogPiezoSettings::EDIT_AUX_CALIBRATION, 12, 304},
    {"Analog gain:", IDC_STATIC, CDialogPiezoSettings::EDIT_AUX_GAIN, 12, 336},
};

std::vector<UnitItem_t> TemplateItems()
{
    std::vector<UnitItem_t> items = {
        {"ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 7, 7, 130, 100, ID_COMBO_MICROSCOPE_PIEZO},
        {"Button", "Add", WS_TABSTOP, 142, 6, 40, 14, IDC_BUTTON_ADD},
        {"Button", "Remove", WS_TABSTOP, 186, 6, 40, 14, IDC_BUTTON_REMOVE},
        {"Static", "+", 0, 160, 28, 6, 8, IDC_STATIC_X_CAL_PLUS},
        {"Static", "1/V", 0, 208, 28, 14, 8, IDC_STATIC_X_CAL_DIV},
        {"Static", "+", 0, 160, 44, 6, 8, IDC_STATIC_Y_CAL_PLUS},
        {"Static", "1/V", 0, 208, 44, 14, 8, IDC_STATIC_Y_CAL_DIV},
        {"Static", "Polarity:", 0, 7, 92, 60, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, 90, 110, 100,
         ID_COMBO_MICROSCOPE_POLARITY},
        {"Static", "XY range (V):", 0, 7, 108, 50, 8, IDC_STATIC},
        {"Static", "to", 0, 132, 108, 10, 8, IDC_STATIC},
        {"Static", "Z range (V):", 0, 7, 172, 50, 8, IDC_STATIC},
        {"Static", "to", 0, 132, 172, 10, 8, IDC_STATIC},
        {"Button", "Enable resonance correction", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 218, 150, 10,
         IDC_EDIT_PIEZO_USE_RESONANCE_CORRECTION},
        {"Button", "Auxiliar Z scanner", BS_GROUPBOX, 4, 234, 226, 122, IDC_PANEL_AUXILIAR_Z_SCANNER},
        {"Button", "Main scanner", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 246, 100, 10,
         IDC_RADIO_MAIN_SCANNER},
        {"Button", "Auxiliar scanner", BS_AUTORADIOBUTTON, 116, 246, 100, 10, IDC_RADIO_AUXILIAR_SCANNER},
        {"Button", "Tilt + offset on main", BS_AUTORADIOBUTTON, 12, 258, 100, 10, IDC_RADIO_TILT_OFFSET_MAIN},
        {"Button", "Low frequency on main", BS_AUTORADIOBUTTON, 116, 258, 100, 10, IDC_RADIO_LOW_FREQ_MAIN},
        {"Static", "Channel:", 0, 12, 274, 60, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, 272, 60, 80,
         IDC_COMBO_AUXILIAR_Z_CHANNEL},
        {"Static", "Range (V):", 0, 12, 322, 60, 8, IDC_STATIC},
        {"Static", "to", 0, 150, 322, 10, 8, IDC_STATIC},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 362, 50, 14, ID_ACEPTAR},
        {"Button", "Cancel", WS_TABSTOP, 176, 362, 50, 14, ID_CANCELAR},
    };
    for (const Field_t& field : FIELDS)
    {
        items.push_back({"Static", field.pszLabel, 0, field.x, field.y + 2, 90, 8, field.nLabelID});
        items.push_back({"Edit", "", WS_TABSTOP, 100, field.y, 56, 12, EDIT_ROWS[field.iEdit].nID});
    }
    // The size terms beside the X and Y calibrations, and the voltage windows with their arrows.
    items.push_back({"Edit", "", WS_TABSTOP, 168, 26, 38, 12, IDC_EDIT_XCAL2});
    items.push_back({"Edit", "", WS_TABSTOP, 168, 42, 38, 12, IDC_EDIT_YCAL2});
    const struct
    {
        int iEdit;
        int x;
        int y;
    } ranges[] = {{CDialogPiezoSettings::EDIT_XY_MIN, 60, 106},
                  {CDialogPiezoSettings::EDIT_XY_MAX, 144, 106},
                  {CDialogPiezoSettings::EDIT_Z_MIN, 60, 170},
                  {CDialogPiezoSettings::EDIT_Z_MAX, 144, 170}};
    for (const auto& range : ranges)
    {
        items.push_back({"Edit", "", WS_TABSTOP, range.x, range.y, 44, 12, EDIT_ROWS[range.iEdit].nID});
        items.push_back(
            {"ScrollBar", "", SBS_HORZ, range.x + 46, range.y, 20, 12, EDIT_ROWS[range.iEdit].nScrollID});
    }
    items.push_back({"Edit", "", WS_TABSTOP, 100, 320, 44, 12, IDC_EDIT_AUXILIAR_MIN_Z_POLARITY});
    items.push_back({"Edit", "", WS_TABSTOP, 162, 320, 44, 12, IDC_EDIT_AUXILIAR_MAX_Z_POLARITY});
    return items;
}

int Ask(const char* pszText, UINT nType)
{
    return ShowMessageBox(pszText, nType);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogPiezoSettings, CZoltDialog)
ON_COMMAND(ID_CANCELAR, &CDialogPiezoSettings::OnCancel)
ON_COMMAND(ID_ACEPTAR, &CDialogPiezoSettings::OnAccept)
ON_COMMAND(IDC_BUTTON_ADD, &CDialogPiezoSettings::OnAdd)
ON_COMMAND(IDC_BUTTON_REMOVE, &CDialogPiezoSettings::OnRemove)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO_MICROSCOPE_POLARITY, &CDialogPiezoSettings::OnPolarityChange)
ON_CONTROL(CBN_EDITCHANGE, ID_COMBO_MICROSCOPE_PIEZO, &CDialogPiezoSettings::OnPiezoRename)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO_MICROSCOPE_PIEZO, &CDialogPiezoSettings::OnPiezoChange)
ON_COMMAND_RANGE(IDC_RADIO_MAIN_SCANNER, IDC_RADIO_LOW_FREQ_MAIN, &CDialogPiezoSettings::OnAuxMode)
END_MESSAGE_MAP()

CDialogPiezoSettings::CDialogPiezoSettings(bool bOffline, CWnd* pParent, CPiezoSettingsManager* pManager)
    : CZoltDialog(IDD_DIALOG_PIEZO_SETTINGS, pParent), m_bOffline(bOffline), m_pManager(pManager)
{
    for (int i = 0; i < EDITS; ++i)
    {
        if (EDIT_ROWS[i].bColor)
            m_tpEdits[i] =
                std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, MODIFIED, MODIFIED, RGB(0, 0, 0));
        else
            m_tpEdits[i] = std::make_unique<CNumericEdit>(this);
    }
    SetTemplateInDialogUnits(234, 382, TemplateItems());
}

CDialogPiezoSettings::~CDialogPiezoSettings() = default;

CNumericEdit* CDialogPiezoSettings::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

double CDialogPiezoSettings::GetLargestRangeVoltage()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->m_bLowVoltageControlUnit ? 150.0 : 140.0;
}

CPiezoSettings* CDialogPiezoSettings::Active() const
{
    const CPiezoSettingsManager* pManager = Manager();
    return pManager ? pManager->GetActivePiezo() : nullptr;
}

void CDialogPiezoSettings::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ID_COMBO_MICROSCOPE_POLARITY, m_comboPolarity);
    DDX_Control(pDX, ID_COMBO_MICROSCOPE_PIEZO, m_comboPiezo);
    DDX_Control(pDX, IDC_COMBO_AUXILIAR_Z_CHANNEL, m_comboAuxChannel);
}

int CDialogPiezoSettings::CheckedAuxMode() const
{
    for (int i = 0; i < static_cast<int>(std::size(AUX_RADIOS)); ++i)
        if (IsDlgButtonChecked(static_cast<int>(AUX_RADIOS[i])) == BST_CHECKED)
            return i;
    return m_iAuxMode;
}

void CDialogPiezoSettings::OnAuxMode(UINT nID)
{
    m_iAuxMode = static_cast<int>(nID - IDC_RADIO_MAIN_SCANNER);
}

BOOL CDialogPiezoSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Piezo Settings");
    const double lfLimit = GetLargestRangeVoltage();
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nID), this, row.bNegative, row.iIntegerDigits, row.iDecimals,
                            true, 0.0, row.pszName, -1, row.nScrollID ? static_cast<int>(row.nScrollID) : -1);
        if (row.iStepMode != NO_STEPS)
            pEdit->SetSteps(row.iStepMode, row.lfPlain, row.lfShift, row.lfCtrl);
        if (row.lfMinimum == RANGE_LIMIT)
        {
            pEdit->SetMinimum(-lfLimit, true);
            pEdit->SetMaximum(lfLimit, true);
        }
        else if (row.lfMinimum != row.lfMaximum)
        {
            pEdit->SetMinimum(row.lfMinimum, true);
            pEdit->SetMaximum(row.lfMaximum, true);
        }
        else if (row.lfMaximum != NO_LIMIT)
            pEdit->SetMaximum(row.lfMaximum, true);
    }
    for (const char* pszPolarity : POLARITIES)
        m_comboPolarity.AddString(pszPolarity);
    for (const char* pszChannel : AUX_CHANNELS)
        m_comboAuxChannel.AddString(pszChannel);
    const CPiezoSettings* pPiezo = Active();
    if (pPiezo)
    {
        m_iAuxMode = std::clamp(pPiezo->GetAuxZScannerMode(), 0, static_cast<int>(std::size(AUX_RADIOS)) - 1);
        GetEdit(EDIT_AUX_CUTOFF)->SetValue(pPiezo->m_lfAuxZScannerCutOff);
        GetEdit(EDIT_AUX_CALIBRATION)->SetValue(pPiezo->GetAuxZScannerCalibration(false));
        GetEdit(EDIT_AUX_MIN)->SetValue(pPiezo->m_lfAuxZScannerMinVoltage);
        GetEdit(EDIT_AUX_MAX)->SetValue(pPiezo->m_lfAuxZScannerMaxVoltage);
        GetEdit(EDIT_AUX_GAIN)->SetValue(pPiezo->m_lfAuxZScannerAnalogGain);
        m_comboAuxChannel.SetCurSel(
            std::clamp(pPiezo->m_iAuxZScannerChannelIndex - AUX_Z_SCANNER_FIRST_CHANNEL, 0,
                       static_cast<int>(std::size(AUX_CHANNELS)) - 1));
    }
    CheckDlgButton(static_cast<int>(AUX_RADIOS[m_iAuxMode]), BST_CHECKED);
    const CPiezoSettingsManager* pManager = Manager();
    FillPiezoList(pManager ? pManager->m_iActivePiezo : -1);
    LoadControls();
    if (CPiezoSettings* pActive = Active())
        pActive->SendToDsp();
    // The effective angle of an STM head is 0: it is not offered.
    if (const CHeadSettings* pHead = GetHeadSettings(); pHead && pHead->IsSTM())
        for (const UINT nID : {IDC_STATIC_ANGLE, IDC_EDIT_HEAD_ANGLE})
            if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
                pItem->ShowWindow(SW_HIDE);
    for (const std::array<UINT, 5>& controls : {X_CALIBRATION_CONTROLS, Y_CALIBRATION_CONTROLS})
        for (const UINT nID : controls)
            AddToolTipNoText(nID);
    // A set on its main scanner keeps the auxiliary scanner's details folded away.
    AddPanel(static_cast<int>(IDC_PANEL_AUXILIAR_Z_SCANNER), m_iAuxMode != AUX_Z_SCANNER_MAIN, false);
    UpdateControls();
    return TRUE;
}

CString CDialogPiezoSettings::GetToolTipHeader(UINT nID)
{
    const auto holds = [nID](const std::array<UINT, 5>& controls)
    { return std::find(controls.begin(), controls.end(), nID) != controls.end(); };
    const bool bX = holds(X_CALIBRATION_CONTROLS);
    if (!bX && !holds(Y_CALIBRATION_CONTROLS))
        return CZoltDialog::GetToolTipHeader(nID);
    CString strTip;
    strTip.Format(
        "Current %s calibration is %.2lf nm/V plus another %.3lf nm/V for each V of piezo elongation",
        bX ? "X" : "Y", GetEdit(bX ? EDIT_XCAL : EDIT_YCAL)->GetValue(),
        GetEdit(bX ? EDIT_XCAL_SIZE : EDIT_YCAL_SIZE)->GetValue());
    return strTip;
}

void CDialogPiezoSettings::LoadControls()
{
    const CPiezoSettings* pPiezo = Active();
    if (!pPiezo)
        return;
    GetEdit(EDIT_XCAL)->SetValue(pPiezo->GetRawXCalibration());
    GetEdit(EDIT_XCAL_SIZE)->SetValue(pPiezo->m_lfXCalibrationSize);
    GetEdit(EDIT_YCAL)->SetValue(pPiezo->GetRawYCalibration());
    GetEdit(EDIT_YCAL_SIZE)->SetValue(pPiezo->m_lfYCalibrationSize);
    GetEdit(EDIT_ZCAL)->SetValue(pPiezo->GetRawZCalibration());
    GetEdit(EDIT_XY_SPEED)->SetValue(pPiezo->m_lfXYOffsetSpeed);
    GetEdit(EDIT_Z_SPEED)->SetValue(pPiezo->m_lfZOffsetSpeed);
    GetEdit(EDIT_ANGLE)->SetValue(pPiezo->GetAngle());
    GetEdit(EDIT_RESONANCE)->SetValue(pPiezo->m_lfResonanceFrequency);
    GetEdit(EDIT_DEADENING)->SetValue(std::min(pPiezo->m_lfDeadeningFactor, 1.0));
    GetEdit(EDIT_RATIO)->SetValue(std::clamp(pPiezo->m_iFastSlowRatio, 0, 200));
    CheckDlgButton(static_cast<int>(IDC_EDIT_PIEZO_USE_RESONANCE_CORRECTION),
                   pPiezo->m_bResonanceCorrection ? BST_CHECKED : BST_UNCHECKED);
    const int iPolarity = m_comboPolarity.SelectString(-1, pPiezo->GetScanPolarity());
    if (iPolarity < 0)
        m_comboPolarity.SetCurSel(0);
    RefreshPolarityRanges();
}

void CDialogPiezoSettings::FillPiezoList(int iIndex)
{
    const CPiezoSettingsManager* pManager = Manager();
    m_comboPiezo.ResetContent();
    for (int i = 0; pManager && i < pManager->GetCount(); ++i)
        m_comboPiezo.AddString(pManager->GetPiezo(i)->GetName());
    m_comboPiezo.SetCurSel(iIndex);
}

CString CDialogPiezoSettings::SelectedPolarity()
{
    CString strPolarity;
    const int iSel = m_comboPolarity.GetCurSel();
    if (iSel >= 0)
        m_comboPolarity.GetLBText(iSel, strPolarity);
    return strPolarity;
}

void CDialogPiezoSettings::SetClampedValue(double lfValue, CNumericEdit* pEdit)
{
    pEdit->SetValue(std::clamp(lfValue, pEdit->GetMinimum(), pEdit->GetMaximum()));
}

void CDialogPiezoSettings::RefreshPolarityRanges()
{
    const CString strPolarity = SelectedPolarity();
    const bool bCustom = strPolarity == PIEZO_POLARITY_CUSTOM;
    for (const int iEdit : {EDIT_XY_MIN, EDIT_XY_MAX, EDIT_Z_MIN, EDIT_Z_MAX})
        for (const UINT nID : {EDIT_ROWS[iEdit].nID, EDIT_ROWS[iEdit].nScrollID})
            if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
                pItem->EnableWindow(bCustom && m_bOffline ? TRUE : FALSE);
    const CPiezoSettings* pActive = Active();
    if (!pActive)
        return;
    CPiezoSettings temporary;
    temporary.Copy(*pActive);
    temporary.SetScanPolarity(strPolarity);
    const double L = GetLargestRangeVoltage();
    const double tlfValues[] = {
        bCustom ? std::max(temporary.m_lfXYMinVoltage, -L) : temporary.m_lfXYMinVoltage,
        bCustom ? std::min(temporary.m_lfXYMaxVoltage, L) : temporary.m_lfXYMaxVoltage,
        bCustom ? std::max(temporary.m_lfZMinVoltage, -L) : temporary.m_lfZMinVoltage,
        bCustom ? std::min(temporary.m_lfZMaxVoltage, L) : temporary.m_lfZMaxVoltage,
    };
    const int tiEdits[] = {EDIT_XY_MIN, EDIT_XY_MAX, EDIT_Z_MIN, EDIT_Z_MAX};
    for (int i = 0; i < 4; ++i)
        SetClampedValue(tlfValues[i], GetEdit(tiEdits[i]));
}

void CDialogPiezoSettings::UpdateControls()
{
    const CPiezoSettingsManager* pManager = Manager();
    const struct
    {
        UINT nID;
        bool bEnable;
    } states[] = {
        {IDC_BUTTON_ADD, m_bOffline},
        {ID_COMBO_MICROSCOPE_POLARITY, m_bOffline},
        {ID_COMBO_MICROSCOPE_PIEZO, m_bOffline},
        {IDC_BUTTON_REMOVE, m_bOffline && pManager && pManager->GetCount() > 1},
    };
    for (const auto& state : states)
        if (CWnd* pItem = GetDlgItem(static_cast<int>(state.nID)))
            pItem->EnableWindow(state.bEnable ? TRUE : FALSE);
}

void CDialogPiezoSettings::OnPolarityChange()
{
    if (Ask("Wrong type of polarity may destroy your scanner", MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
        if (const CPiezoSettings* pActive = Active())
            m_comboPolarity.SelectString(-1, pActive->GetScanPolarity());
    RefreshPolarityRanges();
}

void CDialogPiezoSettings::OnPiezoRename()
{
    const CPiezoSettingsManager* pManager = Manager();
    if (!pManager)
        return;
    CString strTyped;
    m_comboPiezo.GetWindowText(strTyped);
    const int iActive = pManager->m_iActivePiezo;
    m_comboPiezo.ResetContent();
    for (int i = 0; i < pManager->GetCount(); ++i)
        m_comboPiezo.AddString(i == iActive ? strTyped : pManager->GetPiezo(i)->GetName());
    m_comboPiezo.SetCurSel(iActive);
}

bool CDialogPiezoSettings::HasChanges()
{
    const CPiezoSettings* p = Active();
    if (!p)
        return false;
    const auto value = [this](int iEdit) { return GetEdit(iEdit)->GetValue(); };
    const std::pair<int, double> numbers[] = {
        {EDIT_XCAL, p->GetRawXCalibration()},
        {EDIT_YCAL, p->GetRawYCalibration()},
        {EDIT_ZCAL, p->GetRawZCalibration()},
        {EDIT_XCAL_SIZE, p->m_lfXCalibrationSize},
        {EDIT_YCAL_SIZE, p->m_lfYCalibrationSize},
        {EDIT_RESONANCE, p->m_lfResonanceFrequency},
        {EDIT_DEADENING, p->m_lfDeadeningFactor},
        {EDIT_RATIO, static_cast<double>(p->m_iFastSlowRatio)},
        {EDIT_XY_SPEED, p->m_lfXYOffsetSpeed},
        {EDIT_Z_SPEED, p->m_lfZOffsetSpeed},
        {EDIT_ANGLE, p->GetAngle()},
        {EDIT_AUX_CUTOFF, p->m_lfAuxZScannerCutOff},
        {EDIT_AUX_CALIBRATION, p->GetAuxZScannerCalibration(false)},
        {EDIT_AUX_MIN, p->m_lfAuxZScannerMinVoltage},
        {EDIT_AUX_MAX, p->m_lfAuxZScannerMaxVoltage},
        {EDIT_AUX_GAIN, p->m_lfAuxZScannerAnalogGain},
    };
    for (const auto& [iEdit, lfStored] : numbers)
        if (value(iEdit) != lfStored)
            return true;
    const bool bResonance =
        IsDlgButtonChecked(static_cast<int>(IDC_EDIT_PIEZO_USE_RESONANCE_CORRECTION)) != 0;
    const CString strPolarity = SelectedPolarity();
    if (bResonance != p->m_bResonanceCorrection || strPolarity != p->GetScanPolarity())
        return true;
    if (strPolarity == PIEZO_POLARITY_CUSTOM &&
        (value(EDIT_XY_MIN) != p->m_lfXYMinVoltage || value(EDIT_XY_MAX) != p->m_lfXYMaxVoltage ||
         value(EDIT_Z_MIN) != p->m_lfZMinVoltage || value(EDIT_Z_MAX) != p->m_lfZMaxVoltage))
        return true;
    const CPiezoSettingsManager* pManager = Manager();
    CString strName;
    if (pManager && pManager->m_iActivePiezo >= 0 && pManager->m_iActivePiezo < m_comboPiezo.GetCount())
        m_comboPiezo.GetLBText(pManager->m_iActivePiezo, strName);
    return strName != p->GetName() || CheckedAuxMode() != p->GetAuxZScannerMode() ||
           m_comboAuxChannel.GetCurSel() + AUX_Z_SCANNER_FIRST_CHANNEL != p->m_iAuxZScannerChannelIndex;
}

void CDialogPiezoSettings::StoreValues(bool bSend)
{
    CPiezoSettings* p = Active();
    const CPiezoSettingsManager* pManager = Manager();
    if (!p || !pManager)
        return;
    const auto value = [this](int iEdit) { return GetEdit(iEdit)->GetValue(); };
    if (pManager->m_iActivePiezo >= 0 && pManager->m_iActivePiezo < m_comboPiezo.GetCount())
    {
        CString strName;
        m_comboPiezo.GetLBText(pManager->m_iActivePiezo, strName);
        p->SetName(strName);
    }
    const CString strPolarity = SelectedPolarity();
    if (strPolarity == PIEZO_POLARITY_CUSTOM)
    {
        p->m_lfXYMaxVoltage = value(EDIT_XY_MAX);
        p->m_lfXYMinVoltage = value(EDIT_XY_MIN);
        p->m_lfZMaxVoltage = value(EDIT_Z_MAX);
        p->m_lfZMinVoltage = value(EDIT_Z_MIN);
    }
    p->SetScanPolarity(strPolarity);
    p->SetXCalibration(value(EDIT_XCAL));
    p->SetYCalibration(value(EDIT_YCAL));
    p->SetZCalibration(value(EDIT_ZCAL));
    p->m_lfXCalibrationSize = value(EDIT_XCAL_SIZE);
    p->m_lfYCalibrationSize = value(EDIT_YCAL_SIZE);
    p->m_lfXYOffsetSpeed = value(EDIT_XY_SPEED);
    p->m_lfZOffsetSpeed = value(EDIT_Z_SPEED);
    p->m_lfAngle = value(EDIT_ANGLE);
    p->SetAuxZScannerMode(CheckedAuxMode());
    p->m_lfAuxZScannerCutOff = value(EDIT_AUX_CUTOFF);
    p->m_lfAuxZScannerCalibration = value(EDIT_AUX_CALIBRATION);
    p->m_lfAuxZScannerMinVoltage = value(EDIT_AUX_MIN);
    p->m_lfAuxZScannerMaxVoltage = value(EDIT_AUX_MAX);
    p->m_lfAuxZScannerAnalogGain = value(EDIT_AUX_GAIN);
    p->m_iAuxZScannerChannelIndex = std::max(m_comboAuxChannel.GetCurSel(), 0) + AUX_Z_SCANNER_FIRST_CHANNEL;
    p->m_lfResonanceFrequency = value(EDIT_RESONANCE);
    p->m_lfDeadeningFactor = value(EDIT_DEADENING);
    p->m_bResonanceCorrection =
        IsDlgButtonChecked(static_cast<int>(IDC_EDIT_PIEZO_USE_RESONANCE_CORRECTION)) != 0;
    p->m_iFastSlowRatio = static_cast<int>(value(EDIT_RATIO));
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
    {
        const CHeadSettings* pHead = GetHeadSettings();
        CString strPane;
        strPane.Format("%s - %s", pHead ? pHead->GetName(false).GetString() : "", p->GetName().GetString());
        pFrame->SetStatusText(strPane, 0, TRUE);
    }
    if (bSend)
        p->SendToDsp();
}

void CDialogPiezoSettings::WriteManager()
{
    if (CPiezoSettingsManager* pManager = Manager())
        pManager->Write();
}

void CDialogPiezoSettings::OnPiezoChange()
{
    CPiezoSettingsManager* pManager = Manager();
    const int iChosen = m_comboPiezo.GetCurSel();
    if (!pManager || iChosen < 0 || iChosen == pManager->m_iActivePiezo)
        return;
    if (HasChanges())
    {
        if (Ask(QUESTION_SAVE, MB_YESNO | MB_ICONQUESTION) == IDYES)
        {
            StoreValues(true);
            WriteManager();
        }
        else
            FillPiezoList(iChosen);
    }
    pManager->m_iActivePiezo = iChosen;
    WriteManager();
    FillPiezoList(iChosen);
    LoadControls();
    UpdateControls();
}

void CDialogPiezoSettings::OnAdd()
{
    CPiezoSettingsManager* pManager = Manager();
    if (!pManager)
        return;
    if (HasChanges())
    {
        if (Ask(QUESTION_SAVE, MB_YESNO | MB_ICONQUESTION) == IDYES)
            StoreValues(false);
        else
            FillPiezoList(pManager->m_iActivePiezo);
    }
    if (!pManager->AddPiezo())
        return;
    FillPiezoList(pManager->m_iActivePiezo);
    LoadControls();
    WriteManager();
    UpdateControls();
}

void CDialogPiezoSettings::OnRemove()
{
    CPiezoSettingsManager* pManager = Manager();
    if (!pManager || pManager->GetCount() < 2 ||
        Ask("Are you sure that you would like to remove the current piezo settings configuration? ",
            MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (!pManager->RemoveActivePiezo())
        return;
    FillPiezoList(pManager->m_iActivePiezo);
    LoadControls();
    WriteManager();
    UpdateControls();
}

void CDialogPiezoSettings::OnOK()
{
    const auto value = [this](int iEdit) { return GetEdit(iEdit)->GetValue(); };
    if (value(EDIT_XY_MIN) >= value(EDIT_XY_MAX) || value(EDIT_Z_MIN) >= value(EDIT_Z_MAX))
    {
        Ask("Minimum piezo voltage must be lower than the maximum one.", MB_OK | MB_ICONERROR);
        return;
    }
    if (value(EDIT_AUX_MIN) >= value(EDIT_AUX_MAX))
    {
        Ask("Minimum auxiliar piezo voltage must be lower than the maximum one.", MB_OK | MB_ICONERROR);
        return;
    }
    CElectronics* pUnit = GetElectronics();
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!m_bOffline && pUnit && CheckedAuxMode() == AUX_Z_SCANNER_AUXILIARY && pOffsets &&
        pOffsets->GetZOffset() > 0.1)
    {
        if (Ask("Z offset is not allowed in Auxiliar Scanner mode. It will be set to 0 nm. Do you want to "
                "continue?",
                MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            return;
        pUnit->SetZOffset(0.0, true, false, true, true);
    }
    if (CheckedAuxMode() != AUX_Z_SCANNER_MAIN)
        if (const CString strUser = AuxiliaryChannelUser(); !strUser.IsEmpty())
        {
            Ask("Auxiliar Z channel is being used by " + strUser, MB_OK | MB_ICONERROR);
            return;
        }
    const CFeedback* pFeedback = GetFeedback();
    double lfP = pFeedback ? pFeedback->m_lfP.load() : 0.0;
    double lfI = pFeedback ? pFeedback->m_lfI.load() : 0.0;
    // Taking the auxiliary Z scanner into use drives a smaller actuator: the user confirms the
    // smaller P and I it needs, or stays in the dialog.
    if (const CPiezoSettings* pActive = Active(); !m_bOffline && pActive &&
                                                  CheckedAuxMode() != AUX_Z_SCANNER_MAIN &&
                                                  pActive->GetAuxZScannerMode() == AUX_Z_SCANNER_MAIN)
    {
        CDialogChangeFeedback dialog(this);
        if (dialog.DoModal() != IDOK)
            return;
        lfP = dialog.GetP();
        lfI = dialog.GetI();
    }
    if (HasChanges() && Ask(QUESTION_SAVE, MB_YESNO | MB_ICONQUESTION) == IDYES)
    {
        if (m_bOffline)
        {
            StoreValues(false);
            WriteManager();
        }
        else
            ApplyOnline(lfP, lfI);
    }
    EndDialog(IDOK);
}

CString CDialogPiezoSettings::AuxiliaryChannelUser()
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    // "CH 12" is output 12, whose index is 11.
    const auto* pChannel =
        pOutputs ? dynamic_cast<const CChannelOutput*>(pOutputs->GetChannelByNumber(
                       std::max(m_comboAuxChannel.GetCurSel(), 0) + AUX_Z_SCANNER_FIRST_CHANNEL + 1))
                 : nullptr;
    const int iUsage = pChannel ? pChannel->GetUsage() : OUTPUT_USAGE_NONE;
    return iUsage == OUTPUT_USAGE_NONE || iUsage == OUTPUT_USAGE_AUXILIARY_Z ? CString()
                                                                             : GetChannelUserName(iUsage);
}

void CDialogPiezoSettings::ApplyOnline(double lfP, double lfI)
{
    CPiezoSettings* pActive = Active();
    if (!pActive)
        return;
    const auto value = [this](int iEdit) { return GetEdit(iEdit)->GetValue(); };
    CMicro* pMicro = GetMicro();
    const bool bWasRunning = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    if (pMicro)
        pMicro->ZWithdrawAndRefresh();
    CFeedback* pFeedback = GetFeedback();
    const bool bFeedbackOn = pFeedback && pFeedback->IsOn();
    if (bFeedbackOn)
        pFeedback->SetFeedback(0, false);
    if (pFeedback)
    {
        pFeedback->SetP(lfP, true, 0, false, false);
        pFeedback->SetI(lfI, true, 0, false, false);
    }
    // The offsets below rescale about the scan centre, so the tip waits there.
    if (pMicro)
        pMicro->MoveXYToImageCenter(0.0);
    CScanningOffsets* pOffsets = GetScanningOffsets();
    // Z: the offset keeps its height in volts, so the nanometres follow the calibration's ratio;
    // the unit's SECURE button follows the sign.
    const double lfOldZ = pActive->GetRawZCalibration();
    const double lfNewZ = value(EDIT_ZCAL);
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetZPolarity(lfNewZ > 0.0 ? 1 : -1);
    if (lfNewZ != lfOldZ && lfOldZ != 0.0 && pActive->GetAuxZScannerMode() != AUX_Z_SCANNER_AUXILIARY)
    {
        const double lfRatio = lfNewZ / lfOldZ;
        if (pOffsets)
            pOffsets->ChangeZOffset(pOffsets->GetZOffset() * lfRatio, true);
        if (CDADoc* pDoc = GetDADoc(); pDoc && pDoc->GetValues())
            pDoc->GetValues()->m_lfZPosition = pDoc->GetValues()->m_lfZPosition * lfRatio;
        BroadcastToAcquisitionPanels(WM_Z_POSITION_CHANGED, 0, 0, false);
    }
    // X and Y: offsets and size keep their volts at the present scan size.
    const bool bXYChanged = value(EDIT_XCAL) != pActive->GetRawXCalibration() ||
                            value(EDIT_XCAL_SIZE) != pActive->m_lfXCalibrationSize ||
                            value(EDIT_YCAL) != pActive->GetRawYCalibration() ||
                            value(EDIT_YCAL_SIZE) != pActive->m_lfYCalibrationSize;
    if (bXYChanged)
    {
        const double lfOldX = CPiezoSettings::GetCalibrationForSize(
            pActive->m_lfXCalibrationSize, pActive->GetRawXCalibration(), PIEZO_SIZE_PRESENT_SCAN);
        const double lfOldY = CPiezoSettings::GetCalibrationForSize(
            pActive->m_lfYCalibrationSize, pActive->GetRawYCalibration(), PIEZO_SIZE_PRESENT_SCAN);
        const double lfNewX = CPiezoSettings::GetCalibrationForSize(value(EDIT_XCAL_SIZE), value(EDIT_XCAL),
                                                                    PIEZO_SIZE_PRESENT_SCAN);
        const double lfNewY = CPiezoSettings::GetCalibrationForSize(value(EDIT_YCAL_SIZE), value(EDIT_YCAL),
                                                                    PIEZO_SIZE_PRESENT_SCAN);
        if (pOffsets)
            pOffsets->SetXYOffsetValues(pOffsets->GetXOffset() / lfOldX * lfNewX,
                                        pOffsets->GetYOffset() / lfOldY * lfNewY, true);
        if (CTopoDlgBar* pTopoBar = GetTopoDlgBar(); pTopoBar && GetTopo())
            pTopoBar->SetSizeAndApply(GetTopo()->GetSize() / lfOldX * lfNewX, true);
    }
    StoreValues(false);
    WriteManager();
    if (pMicro)
        pMicro->EndZWithdrawAndRefresh(FALSE);
    if (bFeedbackOn)
        pFeedback->SetFeedback(1, false);
    if (bWasRunning && pMicro)
        pMicro->RestartThread();
    if (CLithoCodeManager* pLitho = GetLithoCodeManager())
        pLitho->RebuildProgram();
    if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
        pTopoBar->OnSend();
    pActive->SendToDsp();
    if (CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput())
        pOutputs->NotifyChannelsChanged(false);
}

void CDialogPiezoSettings::OnCancel()
{
    EndDialog(-1);
}
