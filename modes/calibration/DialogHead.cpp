#include "modes/calibration/DialogHead.h"

#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogEFM.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "litho/LithoCodeManager.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr int ANY_DIGITS = 0x7fff;
constexpr int STEP_RELATIVE = 1;

constexpr const char* TYPES[] = {HEAD_TYPE_AFM,         HEAD_TYPE_STM,
                                 HEAD_TYPE_SNOM,        HEAD_TYPE_INTERFEROMETER,
                                 HEAD_TYPE_TUNING_FORK, HEAD_TYPE_MFM};
constexpr const char* STM_APPROACHES[] = {"None",
                                          "Beetle",
                                          "DC Motor",
                                          "Multiple Piezomotor",
                                          "Multiple DC Motor",
                                          "Multiple DC Motor B",
                                          "Pellumar",
                                          "Inertial box",
                                          "Omicron",
                                          "Omicron Large Sample",
                                          "Omicron STM 1",
                                          "Omicron STM 1 Kvlm",
                                          "Inertial",
                                          "Omicron NC-AFM",
                                          "Molecular Imaging Interface",
                                          "Molecular Imaging Interface Steps",
                                          "NC-AFM Interface",
                                          "NC-AFM HVB",
                                          "Attocube",
                                          "Low temperature ZQK",
                                          "UNISOKU",
                                          "Inertial Custom",
                                          "Inch Walker"};
// "Veeco" is the AFM's only: the other force heads take the list without it.
constexpr const char* AFM_APPROACHES[] = {"None",
                                          "DC Motor",
                                          "Multiple Piezomotor",
                                          "Multiple DC Motor",
                                          "Multiple DC Motor B",
                                          "Pellumar",
                                          "Inertial box",
                                          "Omicron",
                                          "Omicron Large Sample",
                                          "Omicron NC-AFM",
                                          "Inertial",
                                          "NC-AFM Interface",
                                          "NC-AFM HVB",
                                          "Attocube",
                                          "UNISOKU",
                                          "Veeco",
                                          "Inertial Custom",
                                          "Inch Walker"};
constexpr const char* VEECO = "Veeco";
constexpr const char* TUNING_FORK_APPROACHES[] = {
    "None", "DC Motor", "Omicron NC-AFM", "Inertial box", "Inertial", "Inertial Custom", "Inch Walker"};
constexpr const char* NO_APPROACH = "None";

// The preamplifier boxes, one of them ticked at most, and the preamplifier each names.
struct Preamplifier_t
{
    UINT nID;
    const char* pszName;
};
// In the order StoreControls takes the first ticked one.
constexpr Preamplifier_t PREAMPLIFIERS[] = {{IDC_CHECK_IV_VARIABLE_GAIN, PREAMPLIFIER_IV_CONVERTER},
                                            {IDC_CHECK_DLPCA_200, PREAMPLIFIER_DLPCA200},
                                            {IDC_CHECK_TUNA, PREAMPLIFIER_TUNA},
                                            {IDC_CHECK_TOLVEX, PREAMPLIFIER_TOLVEX}};

// Disabled while measuring.
constexpr UINT EDITABLE_ONLY[] = {ID_COMBO_MICROSCOPE_NAME,
                                  IDC_LABEL_MICROSCOPE_NAME,
                                  ID_COMBO_MICROSCOPE_TYPE,
                                  IDC_LABEL_MICROSCOPE_TYPE,
                                  ID_COMBO_MICROSCOPE_APPROACH,
                                  IDC_STATIC_TYPE,
                                  IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON,
                                  IDC_EDIT_HEAD_INITIAL_Z_GAIN,
                                  IDC_STATIC_INITIAL_Z,
                                  IDC_CHECK_HEAD_PREAMP_INV,
                                  IDC_CHECK_IV_VARIABLE_GAIN,
                                  IDC_CHECK_TUNA,
                                  IDC_CHECK_TOLVEX,
                                  IDC_CHECK_TESSAREL_LV,
                                  IDC_CHECK_HEAD_FAST_STM,
                                  IDC_CHECK_ELECTROCHEMISTRY,
                                  IDC_CHECK_DLPCA_200,
                                  IDC_CHECK_LASER_POWER_CONTROL,
                                  IDC_CHECK_SECOND_HEAD,
                                  IDC_CHECK_ATTOCUBE_ANC150};

bool IsOneOf(const CString& strText, std::initializer_list<const char*> texts)
{
    for (const char* pszText : texts)
        if (strText == pszText)
            return true;
    return false;
}

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
    return {
        {"Static", "Name:", 0, 7, 9, 40, 8, IDC_LABEL_MICROSCOPE_NAME},
        {"ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 60, 7, 120, 100, ID_COMBO_MICROSCOPE_NAME},
        {"Static", "Type :", 0, 7, 25, 40, 8, IDC_LABEL_MICROSCOPE_TYPE},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 23, 120, 100,
         ID_COMBO_MICROSCOPE_TYPE},
        // Everything below the name and type folds away.
        {"Button", "Advanced", BS_GROUPBOX, 2, 38, 186, 238, IDC_HEAD_SETTINGS_SEPARATOR},
        {"Button", "Approach", BS_GROUPBOX, 4, 54, 180, 44, IDC_STATIC},
        {"Static", "Type:", 0, 10, 68, 30, 8, IDC_STATIC_TYPE},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 66, 118, 120,
         ID_COMBO_MICROSCOPE_APPROACH},
        {"Button", "Positive", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 83, 60, 10,
         IDC_RADIO_APPROACH_POSITIVE},
        {"Button", "Negative", BS_AUTORADIOBUTTON, 80, 83, 60, 10, IDC_RADIO_APPROACH_NEGATIVE},
        {"Static", "Preamp Gain (mV/nA):", 0, 7, 106, 80, 8, IDC_LABEL_MICROSCOPE_IVGAIN},
        {"Edit", "", WS_TABSTOP, 90, 104, 60, 12, IDC_EDIT_PREAMPGAIN},
        {"Button", "Inv", CHECK, 154, 105, 28, 10, IDC_CHECK_HEAD_PREAMP_INV},
        {"Button", "High Voltage Bias", BS_GROUPBOX, 4, 120, 180, 34, IDC_STATIC_HIGH_VOLTAGE_BIAS},
        {"Button", "Allow High Voltage bias", CHECK, 10, 130, 150, 10, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS},
        {"Button", "Active HV on startup", CHECK, 10, 141, 150, 10, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON},
        {"Button", "Bias Gain:", BS_GROUPBOX, 4, 158, 88, 44, IDC_STATIC},
        {"Static", "LV:", 0, 10, 171, 14, 8, IDC_STATIC_HEAD_BIAS_GAIN_LV},
        {"Edit", "", WS_TABSTOP, 26, 169, 60, 12, IDC_EDIT_BIASGAIN_LV},
        {"Static", "HV:", 0, 10, 187, 14, 8, IDC_STATIC_HEAD_BIAS_GAIN_HV},
        {"Edit", "", WS_TABSTOP, 26, 185, 60, 12, IDC_EDIT_BIASGAIN_HV},
        {"Button", "Bias Offset (mV):", BS_GROUPBOX, 96, 158, 88, 44, IDC_STATIC},
        {"Static", "LV:", 0, 102, 171, 14, 8, IDC_STATIC_HEAD_BIAS_OFFSET_LV},
        {"Edit", "", WS_TABSTOP, 118, 169, 60, 12, IDC_EDIT_HEADS_BIAS_OFFSET},
        {"Static", "HV:", 0, 102, 187, 14, 8, IDC_STATIC_HEAD_BIAS_OFFSET_HV},
        {"Edit", "", WS_TABSTOP, 118, 185, 60, 12, IDC_EDIT_HEADS_HV_BIAS_OFFSET},
        {"Static", "Initial Z Gain:", 0, 7, 210, 60, 8, IDC_STATIC_INITIAL_Z},
        {"Edit", "", WS_TABSTOP, 90, 208, 40, 12, IDC_EDIT_HEAD_INITIAL_Z_GAIN},
        // Boxes that share a place are never shown together.
        {"Button", "Second head present", CHECK, 7, 226, 88, 10, IDC_CHECK_SECOND_HEAD},
        {"Button", "ANC 150 model", CHECK, 7, 226, 88, 10, IDC_CHECK_ATTOCUBE_ANC150},
        {"Button", "Low Voltage Tessarel", CHECK, 96, 226, 88, 10, IDC_CHECK_TESSAREL_LV},
        {"Button", "Fast STM Head", CHECK, 7, 238, 88, 10, IDC_CHECK_HEAD_FAST_STM},
        {"Button", "Variable Gain IV Converter", CHECK, 7, 238, 88, 10, IDC_CHECK_IV_VARIABLE_GAIN},
        {"Button", "DLPCA-200", CHECK, 96, 238, 88, 10, IDC_CHECK_DLPCA_200},
        {"Button", "Tolvex", CHECK, 96, 250, 88, 10, IDC_CHECK_TOLVEX},
        {"Button", "Electrochemistry mode", CHECK, 7, 250, 88, 10, IDC_CHECK_ELECTROCHEMISTRY},
        {"Button", "Laser power control", CHECK, 7, 250, 88, 10, IDC_CHECK_LASER_POWER_CONTROL},
        {"Button", "TUNA", CHECK, 96, 262, 88, 10, IDC_CHECK_TUNA},
        {"Button", "OK", WS_TABSTOP, 78, 280, 50, 14, ID_ACEPTAR},
        {"Button", "Cancel", WS_TABSTOP, 134, 280, 50, 14, ID_CANCELAR},
    };
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogHead, CZoltDialog)
ON_COMMAND(ID_ACEPTAR, &CDialogHead::OnAccept)
ON_COMMAND(ID_CANCELAR, &CDialogHead::OnClose)
ON_WM_CLOSE()
ON_COMMAND(IDC_CHECK_HEAD_PREAMP_INV, &CDialogHead::OnMarkModified)
ON_COMMAND(IDC_CHECK_HEAD_FAST_STM, &CDialogHead::OnMarkModified)
ON_COMMAND_RANGE(IDC_CHECK_DLPCA_200, IDC_CHECK_TOLVEX, &CDialogHead::OnPreamplifier)
ON_COMMAND_RANGE(IDC_CHECK_TUNA, IDC_CHECK_TUNA, &CDialogHead::OnPreamplifier)
ON_COMMAND(IDC_CHECK_TESSAREL_LV, &CDialogHead::OnHighVoltageRules)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO_MICROSCOPE_NAME, &CDialogHead::OnSelectHead)
ON_CONTROL(CBN_EDITCHANGE, ID_COMBO_MICROSCOPE_NAME, &CDialogHead::OnRenameHead)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO_MICROSCOPE_TYPE, &CDialogHead::OnTypeChanged)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO_MICROSCOPE_APPROACH, &CDialogHead::OnStoreControls)
ON_COMMAND(IDC_RADIO_APPROACH_POSITIVE, &CDialogHead::OnStoreControls)
ON_COMMAND(IDC_RADIO_APPROACH_NEGATIVE, &CDialogHead::OnStoreControls)
END_MESSAGE_MAP()

CDialogHead::CDialogHead(bool bEditable, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_HEAD, pParent), m_bEditable(bEditable),
      m_editZGain(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0)),
      m_editPreampGain(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, RGB(0, 0, 0)), m_editBiasGain(this),
      m_editBiasHVGain(this), m_editBiasOffset(this), m_editBiasHVOffset(this)
{
    SetTemplateInDialogUnits(190, 300, TemplateItems());
}

CDialogHead::~CDialogHead() = default;

const CHeadSettings* CDialogHead::GetEditedHead() const
{
    return m_pHeads ? &(*m_pHeads)[static_cast<std::size_t>(m_iEdited)] : nullptr;
}

void CDialogHead::SetChecked(UINT nID, bool bChecked)
{
    CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
}

bool CDialogHead::IsShown(UINT nID)
{
    return IsPanelControlShown(GetDlgItem(static_cast<int>(nID)));
}

void CDialogHead::Show(UINT nID, bool bShow)
{
    ShowPanelControl(GetDlgItem(static_cast<int>(nID)), bShow);
}

void CDialogHead::Enable(UINT nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

CString CDialogHead::SelectedText(CComboBox& combo) const
{
    CString strText;
    if (const int iSel = combo.GetCurSel(); iSel >= 0)
        combo.GetLBText(iSel, strText);
    return strText;
}

BOOL CDialogHead::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    m_editZGain.SubclassEdit(static_cast<int>(IDC_EDIT_HEAD_INITIAL_Z_GAIN), this, false, 2, 0, true, 0.0,
                             "Z Gain");
    m_editZGain.SetMinimum(1.0, true);
    m_editZGain.SetMaximum(50.0, true);
    m_editZGain.SetSteps(STEP_RELATIVE, 0.1, 0.01, 0.001);
    m_editPreampGain.SubclassEdit(static_cast<int>(IDC_EDIT_PREAMPGAIN), this, true, ANY_DIGITS, 2, true, 0.0,
                                  "Preamp Gain");
    m_editPreampGain.SetSteps(STEP_RELATIVE, 0.1, 0.01, 0.001);
    m_editBiasGain.SubclassEdit(static_cast<int>(IDC_EDIT_BIASGAIN_LV), this, true, ANY_DIGITS, 4, true, 0.0,
                                "Bias Gain");
    m_editBiasHVGain.SubclassEdit(static_cast<int>(IDC_EDIT_BIASGAIN_HV), this, true, ANY_DIGITS, 4, true,
                                  0.0, "Bias HV Gain");
    m_editBiasOffset.SubclassEdit(static_cast<int>(IDC_EDIT_HEADS_BIAS_OFFSET), this, true, ANY_DIGITS, 4,
                                  true, 0.0, "Bias Offset");
    m_editBiasOffset.SetSteps(STEP_RELATIVE, 0.1, 0.01, 0.001);
    m_editBiasHVOffset.SubclassEdit(static_cast<int>(IDC_EDIT_HEADS_HV_BIAS_OFFSET), this, true, ANY_DIGITS,
                                    4, true, 0.0, "Bias HV Offset");
    m_editBiasHVOffset.SetSteps(STEP_RELATIVE, 0.1, 0.01, 0.001);
    for (const UINT nID : {IDC_CHECK_DLPCA_200, IDC_CHECK_IV_VARIABLE_GAIN, IDC_CHECK_TOLVEX, IDC_CHECK_TUNA,
                           IDC_CHECK_LASER_POWER_CONTROL, IDC_CHECK_ATTOCUBE_ANC150})
        Show(nID, false);

    m_pHeads.reset(new (std::nothrow) std::array<CHeadSettings, HEAD_COUNT>);
    int iActive = -1;
    if (!m_pHeads || !ReadHeadList(m_pHeads->data(), &iActive) || iActive < 0 || iActive >= HEAD_COUNT)
    {
        ShowMessageBox(ERROR_BAD_FILE, MB_OK | MB_ICONERROR);
        m_pHeads.reset();
        EndDialog(0);
        return TRUE;
    }
    m_iEdited = iActive;
    FillApproachList(Edited().GetType());
    if (SelectComboStringExact(&m_comboApproach, -1, Edited().GetApproach()) < 0)
    {
        m_comboApproach.SelectString(-1, NO_APPROACH);
        Edited().m_strApproach = NO_APPROACH;
    }
    for (const UINT nID : EDITABLE_ONLY)
        Enable(nID, m_bEditable);
    FillNameList();
    for (const char* pszType : TYPES)
        m_comboType.AddString(pszType);
    SelectComboStringExact(&m_comboType, -1, Edited().GetType());
    ShowHeadValues();
    UpdateHighVoltageGroup();
    SetChecked(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS, Edited().m_bHighVoltageBiasAllowed);
    SetChecked(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON,
               Edited().m_bHighVoltageBiasAllowed && Edited().m_bHighVoltageBiasAtStart);
    UpdateStmControls();
    UpdateApproachControls();
    OnHighVoltageRules();
    AddToolTip(IDC_STATIC_HEAD_BIAS_OFFSET_LV, "Low voltage Bias offset (mV)");
    AddToolTip(IDC_STATIC_HEAD_BIAS_OFFSET_HV, "High voltage Bias offset (mV)");
    AddToolTip(IDC_STATIC_HEAD_BIAS_GAIN_LV, "Low voltage Bias gain");
    AddToolTip(IDC_STATIC_HEAD_BIAS_GAIN_HV, "High voltage Bias gain");
    AddPanel(static_cast<int>(IDC_HEAD_SETTINGS_SEPARATOR), true, false);
    m_bModified = false;
    return TRUE;
}

void CDialogHead::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(ID_COMBO_MICROSCOPE_APPROACH), m_comboApproach);
    DDX_Control(pDX, static_cast<int>(ID_COMBO_MICROSCOPE_TYPE), m_comboType);
    DDX_Control(pDX, static_cast<int>(ID_COMBO_MICROSCOPE_NAME), m_comboName);
}

void CDialogHead::FillApproachList(const CString& strType)
{
    m_comboApproach.ResetContent();
    if (strType == HEAD_TYPE_STM)
        for (const char* pszApproach : STM_APPROACHES)
            m_comboApproach.AddString(pszApproach);
    else if (strType == HEAD_TYPE_TUNING_FORK)
        for (const char* pszApproach : TUNING_FORK_APPROACHES)
            m_comboApproach.AddString(pszApproach);
    else if (IsOneOf(strType, {HEAD_TYPE_AFM, HEAD_TYPE_SNOM, HEAD_TYPE_INTERFEROMETER, HEAD_TYPE_MFM}))
        for (const char* pszApproach : AFM_APPROACHES)
            if (strType == HEAD_TYPE_AFM || CString(pszApproach) != VEECO)
                m_comboApproach.AddString(pszApproach);
}

void CDialogHead::FillNameList()
{
    m_comboName.ResetContent();
    for (const CHeadSettings& head : *m_pHeads)
        m_comboName.AddString(head.GetName(false));
    m_comboName.SetCurSel(m_iEdited);
}

void CDialogHead::ShowHeadValues()
{
    const CHeadSettings& head = Edited();
    m_editBiasGain.SetValue(static_cast<float>(head.m_lfBiasGain));
    m_editBiasHVGain.SetValue(static_cast<float>(head.m_lfHighVoltageBiasGain));
    m_editBiasOffset.SetValue(head.m_lfBiasOffset);
    m_editBiasHVOffset.SetValue(head.m_lfHighVoltageBiasOffset);
    m_editPreampGain.SetValue(head.GetPreamplifierGain());
    m_editZGain.SetValue(head.GetInitialZGain());
    SetChecked(IDC_RADIO_APPROACH_POSITIVE, head.GetApproachSign() == 1);
    SetChecked(IDC_RADIO_APPROACH_NEGATIVE, head.GetApproachSign() != 1);
    SetChecked(IDC_CHECK_HEAD_PREAMP_INV, head.m_bPreamplifierInverted);
    SetChecked(IDC_CHECK_HEAD_FAST_STM, head.m_bFastSTM);
    for (const Preamplifier_t& preamplifier : PREAMPLIFIERS)
        SetChecked(preamplifier.nID, head.GetPreamplifier() == preamplifier.pszName);
    SetChecked(IDC_CHECK_LASER_POWER_CONTROL, head.m_bLaserPowerControl);
    SetChecked(IDC_CHECK_ELECTROCHEMISTRY, head.m_bElectrochemistryMode);
    SetChecked(IDC_CHECK_SECOND_HEAD, head.m_bSecondHeadPresent);
    SetChecked(IDC_CHECK_TESSAREL_LV, head.m_bLowVoltageControlUnit);
    SetChecked(IDC_CHECK_ATTOCUBE_ANC150, head.m_bAttocubeANC150);
    EnablePreampGain();
}

void CDialogHead::EnablePreampGain()
{
    // With these converters the gain is the variable-gain settings'.
    const bool bOwnGain = !IsChecked(IDC_CHECK_DLPCA_200) && !IsChecked(IDC_CHECK_TOLVEX);
    Enable(IDC_EDIT_PREAMPGAIN, bOwnGain);
    Enable(IDC_CHECK_HEAD_PREAMP_INV, bOwnGain && m_bEditable);
}

void CDialogHead::UpdateHighVoltageGroup()
{
    const bool bShow = !IsOneOf(Edited().GetApproach(), {"NC-AFM Interface", "UNISOKU"});
    for (const UINT nID : {IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON,
                           IDC_STATIC_HIGH_VOLTAGE_BIAS})
        Show(nID, bShow);
    if (!bShow)
        Edited().m_bHighVoltageBiasAllowed = false;
}

void CDialogHead::UpdateStmControls()
{
    const bool bSTM = m_comboType.GetCurSel() == 1;
    for (const UINT nID : {IDC_LABEL_MICROSCOPE_IVGAIN, IDC_EDIT_PREAMPGAIN, IDC_CHECK_HEAD_PREAMP_INV})
        Show(nID, bSTM);
    Show(IDC_CHECK_HEAD_FAST_STM,
         bSTM && !IsOneOf(Edited().GetApproach(),
                          {"Molecular Imaging Interface", "Molecular Imaging Interface Steps"}));
}

void CDialogHead::UpdateApproachControls()
{
    const CHeadSettings& head = Edited();
    const bool bSTM = head.GetType() == HEAD_TYPE_STM;
    const CString strApproach = head.GetApproach();
    Show(IDC_CHECK_IV_VARIABLE_GAIN,
         !bSTM && IsOneOf(strApproach, {"DC Motor", "Multiple Motor", "Multiple Piezomotor"}));
    // The multiple piezomotor head always reads its current through the variable-gain converter.
    const bool bForced = !bSTM && strApproach == "Multiple Piezomotor";
    if (bForced && !IsChecked(IDC_CHECK_IV_VARIABLE_GAIN))
    {
        SetChecked(IDC_CHECK_IV_VARIABLE_GAIN, true);
        OnPreamplifier(IDC_CHECK_IV_VARIABLE_GAIN);
    }
    Enable(IDC_CHECK_IV_VARIABLE_GAIN, !bForced && m_bEditable);
    Show(IDC_CHECK_TUNA, !bSTM && strApproach == "DC Motor");
    Show(IDC_CHECK_TOLVEX, false);
    const bool bDLPCA =
        !bForced && !IsOneOf(strApproach, {"Omicron NC-AFM", "Inertial box", "Multiple DC Motor",
                                           "Multiple DC Motor B", "Pellumar"});
    Show(IDC_CHECK_DLPCA_200, bDLPCA);
    if (!bDLPCA)
        SetChecked(IDC_CHECK_DLPCA_200, false);
    const bool bLaser = strApproach == "Omicron NC-AFM" && !bSTM && head.GetType() != HEAD_TYPE_TUNING_FORK;
    Show(IDC_CHECK_LASER_POWER_CONTROL, bLaser);
    if (!bLaser)
        SetChecked(IDC_CHECK_LASER_POWER_CONTROL, false);
    SetChecked(IDC_CHECK_SECOND_HEAD, false);
    Show(IDC_CHECK_SECOND_HEAD, false);
    Show(IDC_CHECK_ATTOCUBE_ANC150, strApproach == "Attocube");
    Show(IDC_CHECK_ELECTROCHEMISTRY,
         IsOneOf(strApproach, {"Molecular Imaging Interface", "Molecular Imaging Interface Steps"}));
    EnablePreampGain();
}

void CDialogHead::StoreControls()
{
    if (!m_pHeads || m_comboType.GetCurSel() < 0)
        return;
    CHeadSettings& head = Edited();
    head.m_strType = SelectedText(m_comboType);
    head.m_strApproach = SelectedText(m_comboApproach);
    head.m_lfBiasGain = m_editBiasGain.GetValue();
    head.m_lfHighVoltageBiasGain = m_editBiasHVGain.GetValue();
    head.m_lfBiasOffset = m_editBiasOffset.GetValue();
    head.m_lfHighVoltageBiasOffset = m_editBiasHVOffset.GetValue();
    head.m_lfPreamplifierGain = m_editPreampGain.GetValue();
    head.SetInitialZGain(m_editZGain.GetValue());
    head.m_iApproachSign = IsChecked(IDC_RADIO_APPROACH_NEGATIVE) ? -1 : 1;
    head.m_bPreamplifierInverted = IsChecked(IDC_CHECK_HEAD_PREAMP_INV);
    head.m_bFastSTM = IsChecked(IDC_CHECK_HEAD_FAST_STM);
    head.m_strPreamplifier = PREAMPLIFIER_FIXED;
    for (const Preamplifier_t& preamplifier : PREAMPLIFIERS)
        if (IsShown(preamplifier.nID) && IsChecked(preamplifier.nID))
        {
            head.m_strPreamplifier = preamplifier.pszName;
            break;
        }
    const auto shownAndTicked = [this](UINT nID) { return IsShown(nID) && IsChecked(nID); };
    head.m_bLaserPowerControl = shownAndTicked(IDC_CHECK_LASER_POWER_CONTROL);
    head.m_bSecondHeadPresent = shownAndTicked(IDC_CHECK_SECOND_HEAD);
    head.m_bAttocubeANC150 = shownAndTicked(IDC_CHECK_ATTOCUBE_ANC150);
    head.m_bLowVoltageControlUnit = IsChecked(IDC_CHECK_TESSAREL_LV);
    UpdateHighVoltageGroup();
    head.m_bHighVoltageBiasAllowed =
        IsShown(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS) && IsChecked(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS);
    head.m_bHighVoltageBiasAtStart = IsChecked(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON);
    head.m_bElectrochemistryMode = IsChecked(IDC_CHECK_ELECTROCHEMISTRY);
    UpdateStmControls();
    UpdateApproachControls();
    m_bModified = true;
}

void CDialogHead::OnPreamplifier(UINT nID)
{
    if (IsChecked(nID))
        for (const Preamplifier_t& preamplifier : PREAMPLIFIERS)
            if (preamplifier.nID != nID)
                SetChecked(preamplifier.nID, false);
    EnablePreampGain();
}

void CDialogHead::OnHighVoltageRules()
{
    const bool bLowVoltage = IsChecked(IDC_CHECK_TESSAREL_LV);
    const CElectronics* pUnit = GetElectronics();
    const bool bActive = !m_bEditable && pUnit && pUnit->IsHighVoltageBiasActive();
    Enable(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS, !bLowVoltage && !bActive);
    if (bLowVoltage)
        SetChecked(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON, false);
    Enable(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON, !bLowVoltage && m_bEditable);
}

void CDialogHead::OnSelectHead()
{
    const int iChosen = m_comboName.GetCurSel();
    if (!m_pHeads || iChosen < 0 || iChosen >= HEAD_COUNT)
        return;
    StoreControls();
    m_iEdited = iChosen;
    FillApproachList(Edited().GetType());
    SelectComboStringExact(&m_comboApproach, -1, Edited().GetApproach());
    SelectComboStringExact(&m_comboType, -1, Edited().GetType());
    ShowHeadValues();
    UpdateHighVoltageGroup();
    SetChecked(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS, Edited().m_bHighVoltageBiasAllowed);
    SetChecked(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON, Edited().m_bHighVoltageBiasAtStart);
    UpdateStmControls();
    UpdateApproachControls();
    OnHighVoltageRules();
}

void CDialogHead::OnRenameHead()
{
    if (!m_pHeads)
        return;
    CString strTyped;
    m_comboName.GetWindowText(strTyped);
    Edited().m_strName = strTyped;
    FillNameList();
}

void CDialogHead::OnTypeChanged()
{
    const CString strApproach = SelectedText(m_comboApproach);
    FillApproachList(SelectedText(m_comboType));
    if (SelectComboStringExact(&m_comboApproach, -1, strApproach) < 0)
        m_comboApproach.SetCurSel(0);
    StoreControls();
}

void CDialogHead::OnAccept()
{
    if (!m_pHeads)
        return;
    const CElectronics* pUnit = GetElectronics();
    const bool bHighVoltageWasOn = pUnit && pUnit->GetLockIn(0) && pUnit->IsHighVoltageBiasActive();
    StoreControls();
    if (m_bEditable)
    {
        if (!RefreshActiveHead(m_pHeads->data(), m_iEdited))
            LogMessage("[CDialogHead::OnAccept] The head list was not saved");
    }
    else
        ApplyWhileMeasuring(bHighVoltageWasOn);
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
    {
        const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        CString strPane;
        strPane.Format("%s - %s", Edited().GetType().GetString(),
                       pPiezo ? pPiezo->GetName().GetString() : "");
        pFrame->SetStatusText(strPane, 0, TRUE);
        pFrame->ApplyHeadToolBars(Edited().GetType());
    }
    m_pHeads.reset();
    if (!m_bEditable)
        if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
            pTopoBar->OnSend();
    EndDialog(IDOK);
}

void CDialogHead::ApplyWhileMeasuring(bool bHighVoltageWasOn)
{
    CMicro* pMicro = GetMicro();
    const bool bWasRunning = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    if (pMicro)
    {
        pMicro->ZWithdrawAndRefresh();
        pMicro->MoveXYToImageCenter(0.0);
    }
    CFeedback* pFeedback = GetFeedback();
    const bool bFeedbackOn = pFeedback && pFeedback->IsOn();
    if (bFeedbackOn)
        pFeedback->SetFeedback(0, false);
    const CHeadSettings* pActive = GetHeadSettings();
    const double lfOldGain =
        pActive ? (bHighVoltageWasOn ? pActive->m_lfHighVoltageBiasGain : pActive->m_lfBiasGain) : 0.0;
    const double lfNewGain = bHighVoltageWasOn ? Edited().m_lfHighVoltageBiasGain : Edited().m_lfBiasGain;
    const CTopo* pTopo = GetTopo();
    double lfBias = pTopo ? pTopo->m_lfBias.load() : 0.0;
    CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    if (pTopoBar)
        pTopoBar->SetBiasEdit(0.0, true, true);
    if (!RefreshActiveHead(m_pHeads->data(), m_iEdited))
        LogMessage("[CDialogHead::ApplyWhileMeasuring] The head list was not saved");
    ShowHighVoltageButton();
    if (bFeedbackOn)
        pFeedback->SetFeedback(1, false);
    // The bias output keeps its volts: the millivolts the bar shows follow the gain.
    const bool bGainChanged = lfNewGain != lfOldGain;
    if (bGainChanged && lfOldGain != 0.0 && std::isfinite(lfNewGain / lfOldGain))
        lfBias *= lfNewGain / lfOldGain;
    if (CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput())
        pOutputs->UpdateBiasFactors();
    // The EFM's bias is bounded by the new gain.
    if (CDialogEFM* pEFM = GetDialogEFM(); bGainChanged && pEFM && pEFM->GetSafeHwnd())
        pEFM->LimitBiasDCMax();
    if (pTopoBar)
        pTopoBar->SetBiasEdit(lfBias, true, true);
    if (pMicro)
        pMicro->EndZWithdrawAndRefresh(FALSE);
    if (bWasRunning && pMicro)
        pMicro->RestartThread();
    if (CLithoCodeManager* pLitho = GetLithoCodeManager())
        pLitho->RebuildProgram();
}

void CDialogHead::ShowHighVoltageButton()
{
    CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    if (!pTopoBar)
        return;
    const CElectronics* pUnit = GetElectronics();
    const CHeadSettings* pActive = GetHeadSettings();
    pTopoBar->ShowHighVoltageButton(pUnit && pUnit->GetLockIn(0) && pActive &&
                                    pActive->m_bHighVoltageBiasAllowed);
}

void CDialogHead::OnClose()
{
    if (!m_bModified)
    {
        EndDialog(-1);
        return;
    }
    if (m_bEditable)
    {
        if (ShowMessageBox(QUESTION_QUIT, MB_YESNO | MB_ICONQUESTION) == IDYES)
            EndDialog(-1);
        return;
    }
    ShowMessageBox(WARNING_MEASURING, MB_OK | MB_ICONEXCLAMATION);
    EndDialog(-1);
}
