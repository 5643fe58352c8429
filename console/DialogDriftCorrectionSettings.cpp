#include "console/DialogDriftCorrectionSettings.h"

#include <iterator>
#include <tuple>

#include "acquisition/AtomTrackingData.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogAtomTracking.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD SWITCH = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD RADIO = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD LABEL = SS_LEFT;
constexpr DWORD SCROLL = SBS_HORZ;
constexpr DWORD LIST = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

const std::vector<CDialog::UnitItem_t> BAR_ITEMS = {
    {"Static", "X off (nm):", LABEL, 4, 6, 44, 10, IDC_LABEL_XOFF},
    {"Edit", "", EDIT, 50, 4, 60, 12, IDC_XOFF},
    {"ScrollBar", "", SCROLL, 112, 4, 14, 12, IDC_SCROLL_XOFF},
    {"Static", "Y off (nm):", LABEL, 4, 20, 44, 10, IDC_LABEL_YOFF},
    {"Edit", "", EDIT, 50, 18, 60, 12, IDC_YOFF},
    {"ScrollBar", "", SCROLL, 112, 18, 14, 12, IDC_SCROLL_YOFF},
    {"Static", "Z off (nm):", LABEL, 4, 34, 44, 10, IDC_LABEL_ZOFF},
    {"Edit", "", EDIT, 50, 32, 60, 12, IDC_ZOFF},
    {"ScrollBar", "", SCROLL, 112, 32, 14, 12, IDC_SCROLL_ZOFF},
    {"Button", "", SWITCH, 128, 32, 14, 12, IDC_CHECK_TOPO_Z_OFFSET_HARDWARE},
    {"Button", "Center Z", PUSH, 144, 32, 34, 12, IDC_BUTTON_CENTER_ZSCAN},
    {"Button", "Update", PUSH, 132, 4, 44, 14, IDC_BUTTON_UPDATE},
    {"Button", "Z Drift", BS_GROUPBOX, 2, 48, 176, 46, IDC_SEPARATOR_DRIFT_CORRECTION_SETTINGS_Z},
    {"Static", "Discrete:", LABEL, 6, 60, 40, 10, IDC_STATIC},
    {"Button", "", SWITCH, 160, 58, 14, 12, IDC_CHECK_AUTO_Z_OFFSET_CORRECTION},
    {"Static", "Z (nm/s):", LABEL, 6, 76, 40, 10, IDC_STATIC},
    {"Edit", "", EDIT, 48, 74, 56, 12, IDC_EDIT_DRIFT_CORRECTION_Z_SPEED},
    {"ScrollBar", "", SCROLL, 106, 74, 14, 12, IDC_SCROLL_DRIFT_CORRECTION_Z_SPEED},
    {"Button", "Auto", CHECK, 122, 75, 24, 10, IDC_CHECK_CONTINUOUS_DRIFT_AUTO_Z},
    {"Button", "", SWITCH, 160, 74, 14, 12, IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z},
    {"Button", "XY Drift discrete", BS_GROUPBOX, 2, 96, 176, 88, IDC_STATIC_DISCRETE_DRIFT},
    {"Static", "Image:", LABEL, 6, 110, 30, 10, IDC_STATIC},
    {"ComboBox", "", LIST, 38, 108, 58, 60, IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE},
    {"Button", "Reset", PUSH, 98, 108, 46, 12, IDC_BUTTON_DRIFT_CORRECTION_REFERENCE_RESET_CURRENT},
    {"Button", "", SWITCH, 160, 108, 14, 12, IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE},
    {"Static", "Channel:", LABEL, 6, 126, 30, 10, IDC_STATIC},
    {"ComboBox", "", LIST, 38, 124, 96, 60, IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL},
    {"Button", "Auto", CHECK, 138, 125, 30, 10, IDC_CHECK_DRIFT_CORRECTION_REFERENCE_CHANNEL_AUTO},
    {"Static", "Image synchronization:", LABEL, 6, 142, 80, 10, IDC_STATIC},
    {"ComboBox", "", LIST, 88, 140, 50, 60, IDC_COMBO_DRIFT_CORRECTION_SYNC},
    {"Button", "Max. drift (nm):", CHECK, 6, 156, 68, 10, IDC_CHECK_DRIFT_CORRECTION_MAXIMUM_DRIFT},
    {"Edit", "", EDIT, 76, 155, 56, 12, IDC_EDIT_DRIFT_CORRECTION_MAXIMUM_DRIFT},
    {"ScrollBar", "", SCROLL, 134, 155, 14, 12, IDC_SCROLL_DRIFT_CORRECTION_MAXIMUM_DRIFT},
    {"Button", "Find local maximum if max. drift exceeded", CHECK, 6, 170, 166, 10, IDC_CHECK_FIND_LOCAL_MAX},
    {"Button", "XY Drift continuous", BS_GROUPBOX, 2, 186, 176, 60, IDC_STATIC_CONTINUOUS_CORRECTION},
    {"Button", "Auto", RADIO | WS_GROUP, 6, 200, 32, 10, IDC_RADIO_DRIFT_AUTO},
    {"Button", "Standard", RADIO, 40, 200, 44, 10, IDC_RADIO_DRIFT_STANDARD},
    {"Button", "Fine", RADIO, 86, 200, 30, 10, IDC_RADIO_DRIFT_FINE},
    {"Button", "", SWITCH, 160, 198, 14, 12, IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE},
    {"Static", "X (nm/s):", LABEL, 6, 216, 40, 10, IDC_STATIC},
    {"Edit", "", EDIT, 48, 214, 56, 12, IDC_EDIT_DRIFT_CORRECTION_X_SPEED},
    {"ScrollBar", "", SCROLL, 106, 214, 14, 12, IDC_SCROLL_DRIFT_CORRECTION_X_SPEED},
    {"Button", "Auto", CHECK, 122, 215, 24, 10, IDC_CHECK_CONTINUOUS_DRIFT_AUTO},
    {"Static", "Y (nm/s):", LABEL, 6, 230, 40, 10, IDC_STATIC},
    {"Edit", "", EDIT, 48, 228, 56, 12, IDC_EDIT_DRIFT_CORRECTION_Y_SPEED},
    {"ScrollBar", "", SCROLL, 106, 228, 14, 12, IDC_SCROLL_DRIFT_CORRECTION_Y_SPEED},
};

// The edits in the order of eEdit: edit, spin, value name, decimals, multiplicative steps.
struct EditRow_t
{
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    int iDecimals;
    bool bFactors;
};
constexpr EditRow_t EDIT_ROWS[] = {
    {IDC_XOFF, IDC_SCROLL_XOFF, "X Offset", 4, false},
    {IDC_YOFF, IDC_SCROLL_YOFF, "Y Offset", 4, false},
    {IDC_ZOFF, IDC_SCROLL_ZOFF, "Z Offset", 4, false},
    {IDC_EDIT_DRIFT_CORRECTION_MAXIMUM_DRIFT, IDC_SCROLL_DRIFT_CORRECTION_MAXIMUM_DRIFT,
     "Maximum drift correction", 5, true},
    {IDC_EDIT_DRIFT_CORRECTION_X_SPEED, IDC_SCROLL_DRIFT_CORRECTION_X_SPEED, "X Drift", 5, true},
    {IDC_EDIT_DRIFT_CORRECTION_Y_SPEED, IDC_SCROLL_DRIFT_CORRECTION_Y_SPEED, "Y Drift", 5, true},
    {IDC_EDIT_DRIFT_CORRECTION_Z_SPEED, IDC_SCROLL_DRIFT_CORRECTION_Z_SPEED, "Z Drift", 5, true},
};

// The continuous XY mode of each radio.
struct ModeRow_t
{
    UINT nID;
    int iType;
};
constexpr ModeRow_t MODE_ROWS[] = {
    {IDC_RADIO_DRIFT_AUTO, 4}, {IDC_RADIO_DRIFT_STANDARD, 1}, {IDC_RADIO_DRIFT_FINE, 2}};

constexpr const char* SYNC_ITEMS[] = {"Off", "On", "Auto"};
constexpr const char* REFERENCE_ITEMS[] = {"Fixed", "Previous", "Auto"};

constexpr struct
{
    UINT nID;
    const char* pszTip;
} TIPS[] = {
    {IDC_CHECK_AUTO_Z_OFFSET_CORRECTION, "Z Drift discrete correction"},
    {IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z, "Z Drift continuous correction"},
    {IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE, "XY Drift discrete correction"},
    {IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE, "XY Drift continuous correction"},
    {IDC_SCROLL_XOFF, "Change X Offset (SHIFT --> slow, CTRL --> very slow)"},
    {IDC_SCROLL_YOFF, "Change Y Offset (SHIFT --> slow, CTRL --> very slow)"},
    {IDC_SCROLL_ZOFF, "Change Z Offset (SHIFT --> slow, CTRL --> very slow)"},
};

// The system conditions of the switches.
constexpr int CONDITION_FEEDBACK_CLOSED = 145;
constexpr int CONDITION_NO_CONTINUOUS_XY = 105;
constexpr int CONDITION_NO_CONTINUOUS_Z = 107;
constexpr int CONDITION_NO_DISCRETE_Z = 108;
constexpr int CONDITION_NO_APPROACH_PANEL = 42;
constexpr int CONDITION_NO_DRIFT_CORRECTION = 187;
constexpr int CONDITION_NO_Z_OFFSET_CORRECTION = 221;
constexpr int CONDITION_NO_AUXILIARY_Z_SCANNER = 224;

// The board's wait for DO_UPDATE_DRIFT_LIMITS.
constexpr int DRIFT_LIMITS_WAIT_MS = 5;

void ShowApplied(CNumericColorEdit* pEdit, double lfValue)
{
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

// The ON switches, in the order of the lamps the panel keeps.
constexpr UINT SWITCH_IDS[] = {
    IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE, IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE,
    IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z, IDC_CHECK_AUTO_Z_OFFSET_CORRECTION};
} // namespace

BEGIN_MESSAGE_MAP(CDialogDriftCorrectionSettings, CZoltDialogBar)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogDriftCorrectionSettings::ApplyEdits)
ON_COMMAND(IDC_BUTTON_CENTER_ZSCAN, &CDialogDriftCorrectionSettings::OnCenterZ)
ON_COMMAND(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, &CDialogDriftCorrectionSettings::OnZOffsetHardware)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CENTER_ZSCAN, &CDialogDriftCorrectionSettings::OnUpdateScanBarControl)
ON_UPDATE_COMMAND_UI(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE,
                     &CDialogDriftCorrectionSettings::OnUpdateScanBarControl)
ON_COMMAND(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE, &CDialogDriftCorrectionSettings::OnContinuousXY)
ON_COMMAND(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z, &CDialogDriftCorrectionSettings::OnContinuousZ)
ON_COMMAND(IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE, &CDialogDriftCorrectionSettings::OnDiscrete)
ON_COMMAND(IDC_CHECK_AUTO_Z_OFFSET_CORRECTION, &CDialogDriftCorrectionSettings::OnAutoZOffsetCorrection)
ON_COMMAND(IDC_BUTTON_DRIFT_CORRECTION_REFERENCE_RESET_CURRENT,
           &CDialogDriftCorrectionSettings::OnResetReference)
ON_COMMAND(IDC_CHECK_DRIFT_CORRECTION_REFERENCE_CHANNEL_AUTO,
           &CDialogDriftCorrectionSettings::OnReferenceChannelAuto)
ON_COMMAND(IDC_CHECK_DRIFT_CORRECTION_MAXIMUM_DRIFT, &CDialogDriftCorrectionSettings::OnFlags)
ON_COMMAND(IDC_CHECK_FIND_LOCAL_MAX, &CDialogDriftCorrectionSettings::OnFlags)
ON_COMMAND(IDC_CHECK_CONTINUOUS_DRIFT_AUTO, &CDialogDriftCorrectionSettings::OnFlags)
ON_COMMAND(IDC_CHECK_CONTINUOUS_DRIFT_AUTO_Z, &CDialogDriftCorrectionSettings::OnFlags)
ON_COMMAND_RANGE(IDC_RADIO_DRIFT_AUTO, IDC_RADIO_DRIFT_FINE, &CDialogDriftCorrectionSettings::OnMode)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DRIFT_CORRECTION_SYNC, &CDialogDriftCorrectionSettings::OnSyncChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE,
           &CDialogDriftCorrectionSettings::OnReferenceModeChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL,
           &CDialogDriftCorrectionSettings::OnReferenceChannelChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogDriftCorrectionSettings::OnEditEnter)
ON_MESSAGE(WM_THREAD_UPDATE, &CDialogDriftCorrectionSettings::OnRefresh)
ON_MESSAGE(WM_SCAN_PARAMETERS_APPLIED, &CDialogDriftCorrectionSettings::OnScanParametersApplied)
ON_MESSAGE(WM_DRIFT_OFFSETS, &CDialogDriftCorrectionSettings::OnDriftOffsets)
ON_MESSAGE(WM_X_OFFSET_CHANGED, &CDialogDriftCorrectionSettings::OnXOffsetChanged)
ON_MESSAGE(WM_Y_OFFSET_CHANGED, &CDialogDriftCorrectionSettings::OnYOffsetChanged)
ON_MESSAGE(WM_XY_OFFSETS_CHANGED, &CDialogDriftCorrectionSettings::OnXYOffsetsChanged)
ON_MESSAGE(WM_Z_OFFSET_CHANGED, &CDialogDriftCorrectionSettings::OnZOffsetChanged)
ON_UPDATE_COMMAND_UI_RANGE(IDC_DRIFT_CORRECTION_FIRST, IDC_DRIFT_CORRECTION_LAST,
                           &CDialogDriftCorrectionSettings::OnUpdateControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_LABEL_XOFF, IDC_SCROLL_YOFF, &CDialogDriftCorrectionSettings::OnUpdateOffset)
ON_UPDATE_COMMAND_UI_RANGE(IDC_LABEL_ZOFF, IDC_SCROLL_ZOFF, &CDialogDriftCorrectionSettings::OnUpdateOffset)
END_MESSAGE_MAP()

CDialogDriftCorrectionSettings::CDialogDriftCorrectionSettings()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogDriftCorrectionSettings::~CDialogDriftCorrectionSettings()
{
    ClearRegistration(this, &GetDialogDriftCorrectionSettings, &SetDialogDriftCorrectionSettings);
}

void CDialogDriftCorrectionSettings::OnDestroy()
{
    // The Z-offset switch's picture is the panel's own.
    DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE)));
    m_nZOffsetIcon = 0;
    for (const UINT nID : SWITCH_IDS)
        DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(nID))));
    m_tiSwitchLamps.fill(0);
    CZoltDialogBar::OnDestroy();
}

BOOL CDialogDriftCorrectionSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 180, 250);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return CreateDialogItems(BAR_ITEMS, this, m_arrControls);
}

void CDialogDriftCorrectionSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    const double tlfOffsets[3] = {pOffsets ? pOffsets->GetXOffset() : 0.0,
                                  pOffsets ? pOffsets->GetYOffset() : 0.0,
                                  pOffsets ? pOffsets->GetZOffset() : 0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, true, 7, row.iDecimals, true,
                            i <= EDIT_Z_OFFSET ? tlfOffsets[i] : 0.0, row.pszName, -1,
                            static_cast<int>(row.nScrollID));
        if (row.bFactors)
            pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        else
            pEdit->SetSteps(0, 10.0, 1.0, 0.1);
        pEdit->RefreshColor(false, true);
    }
    if (const CMicro* pMicro = GetMicro())
    {
        const CTopo* pTopo = GetTopo();
        const double lfRange = pMicro->GetZRange(pTopo ? pTopo->GetZGain() : 1.0);
        GetEdit(EDIT_Z_OFFSET)->SetMinimum(-lfRange, true);
        GetEdit(EDIT_Z_OFFSET)->SetMaximum(lfRange, true);
    }
    for (const auto& [nID, pItems, iCount] :
         {std::tuple{IDC_COMBO_DRIFT_CORRECTION_SYNC, SYNC_ITEMS, static_cast<int>(std::size(SYNC_ITEMS))},
          std::tuple{IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE, REFERENCE_ITEMS,
                     static_cast<int>(std::size(REFERENCE_ITEMS))}})
        if (CComboBox* pCombo = Combo(nID))
        {
            pCombo->ResetContent();
            for (int i = 0; i < iCount; ++i)
                pCombo->AddString(pItems[i]);
        }
    for (const auto& tip : TIPS)
        AddToolTip(tip.nID, tip.pszTip);
    // The switches that exclude each other, and the Z ones the open loop holds, say why they are
    // disabled.
    for (const auto& [nID, iFirst, iSecond] :
         {std::tuple{IDC_CHECK_AUTO_Z_OFFSET_CORRECTION, CONDITION_FEEDBACK_CLOSED,
                     CONDITION_NO_CONTINUOUS_Z},
          std::tuple{IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z, CONDITION_FEEDBACK_CLOSED,
                     CONDITION_NO_DISCRETE_Z},
          std::tuple{IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE, CONDITION_NO_CONTINUOUS_XY, -1}})
        AddEnableConditions(nID, iFirst, iSecond);
    // While a correction moves an offset, it is not typed here.
    for (UINT nID = IDC_LABEL_XOFF; nID <= IDC_SCROLL_YOFF; ++nID)
        AddEnableConditions(nID, CONDITION_NO_APPROACH_PANEL, CONDITION_NO_DRIFT_CORRECTION);
    for (UINT nID = IDC_LABEL_ZOFF; nID <= IDC_SCROLL_ZOFF; ++nID)
        AddEnableConditions(nID, CONDITION_NO_Z_OFFSET_CORRECTION, CONDITION_NO_AUXILIARY_Z_SCANNER,
                            CONDITION_NO_APPROACH_PANEL);
    // Each correction's group folds away, so that the panel may show only the offsets.
    for (const UINT nGroup : {IDC_SEPARATOR_DRIFT_CORRECTION_SETTINGS_Z, IDC_STATIC_DISCRETE_DRIFT,
                              IDC_STATIC_CONTINUOUS_CORRECTION})
        AddPanel(static_cast<int>(nGroup), true, false);
    if (const CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings())
    {
        UINT nMode = IDC_RADIO_DRIFT_FINE;
        for (const ModeRow_t& row : MODE_ROWS)
            if (row.iType == pSettings->m_iType)
                nMode = row.nID;
        for (const ModeRow_t& row : MODE_ROWS)
            SetButtonTicked(row.nID, row.nID == nMode);
    }
    RefreshFromSettings();
    SetDialogDriftCorrectionSettings(this);
}

CComboBox* CDialogDriftCorrectionSettings::Combo(UINT nID) const
{
    return dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
}

void CDialogDriftCorrectionSettings::SetContinuousDriftSpeeds(double lfVx, double lfVy)
{
    GetEdit(EDIT_SPEED_X)->SendSetValue(lfVx, true);
    GetEdit(EDIT_SPEED_Y)->SendSetValue(lfVy, true);
}

void CDialogDriftCorrectionSettings::RefreshFromSettings()
{
    const CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    if (!pSettings || !GetSafeHwnd())
        return;
    ShowApplied(GetEdit(EDIT_MAX_DRIFT), pSettings->m_lfMaximumDriftCorrection);
    ShowApplied(GetEdit(EDIT_SPEED_X), pSettings->m_lfSpeedX);
    ShowApplied(GetEdit(EDIT_SPEED_Y), pSettings->m_lfSpeedY);
    ShowApplied(GetEdit(EDIT_SPEED_Z), pSettings->m_lfSpeedZ);
    SelectComboStringExact(Combo(IDC_COMBO_DRIFT_CORRECTION_SYNC), -1, pSettings->GetImageSyncModeText());
    SelectComboStringExact(Combo(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE), -1,
                           pSettings->GetReferenceModeText());
    SetButtonTicked(IDC_CHECK_DRIFT_CORRECTION_REFERENCE_CHANNEL_AUTO, pSettings->m_bReferenceChannelAuto);
    SetButtonTicked(IDC_CHECK_DRIFT_CORRECTION_MAXIMUM_DRIFT, pSettings->m_bMaximumDriftCorrection);
    SetButtonTicked(IDC_CHECK_FIND_LOCAL_MAX, pSettings->m_bFindLocalMaximum);
    SetButtonTicked(IDC_CHECK_CONTINUOUS_DRIFT_AUTO, pSettings->m_bAutoSpeedXY);
    SetButtonTicked(IDC_CHECK_CONTINUOUS_DRIFT_AUTO_Z, pSettings->m_bAutoSpeedZ);
    UpdateResetButton();
    FillReferenceChannels();
    UpdateSwitches();
}

void CDialogDriftCorrectionSettings::UpdateSwitches()
{
    const CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    if (!pSettings)
        return;
    const bool tbOn[SWITCHES] = {
        pSettings->m_bContinuousXY || pSettings->m_iType == CDriftCorrectionSettings::SUSPENDED,
        pSettings->m_bDiscrete, pSettings->m_bContinuousZ, pSettings->m_bAutoZOffsetCorrection};
    for (std::size_t i = 0; i < SWITCHES; ++i)
        SetSwitch(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(SWITCH_IDS[i]))), tbOn[i], true,
                  &m_tiSwitchLamps[i]);
}

void CDialogDriftCorrectionSettings::UpdateResetButton()
{
    const CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    CWnd* pButton = GetDlgItem(static_cast<int>(IDC_BUTTON_DRIFT_CORRECTION_REFERENCE_RESET_CURRENT));
    if (!pSettings || !pButton)
        return;
    const int iMode = pSettings->GetReferenceMode();
    pButton->SetWindowText(iMode == 0 ? "Use current" : iMode == 2 ? "Reset" : "");
    // Inside a folded group the button shows, or stays hidden, once the group unfolds.
    ShowPanelControl(pButton, iMode != 1);
}

void CDialogDriftCorrectionSettings::FillReferenceChannels()
{
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    CComboBox* pCombo = Combo(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL);
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pSettings || !pCombo)
        return;
    pCombo->ResetContent();
    for (int i = 0; pInputs && i < pInputs->GetChannelCount(); ++i)
        if (const auto* pInput = dynamic_cast<const CChannelInput*>(pInputs->GetChannel(i));
            pInput && pInput->IsAcquired())
            pCombo->AddString(pInput->GetName());
    const CChannel* pReference = pSettings->GetReferenceChannel();
    if (pReference && SelectComboStringExact(pCombo, -1, pReference->GetName()) >= 0)
    {
        pSettings->SetReferenceChannel(pInputs->FindChannel(pReference->GetName()));
        return;
    }
    // No longer acquired: the reference follows the automatic channel.
    pSettings->SetReferenceChannelAuto(true);
    SetButtonTicked(IDC_CHECK_DRIFT_CORRECTION_REFERENCE_CHANNEL_AUTO, true);
    if (const CChannel* pAuto = pSettings->GetReferenceChannel())
        SelectComboStringExact(pCombo, -1, pAuto->GetName());
}

void CDialogDriftCorrectionSettings::ShowOffsets(bool bX, bool bY, bool bZ)
{
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pOffsets)
        return;
    if (bX)
        ShowApplied(GetEdit(EDIT_X_OFFSET), pOffsets->GetXOffset());
    if (bY)
        ShowApplied(GetEdit(EDIT_Y_OFFSET), pOffsets->GetYOffset());
    if (bZ)
        ShowApplied(GetEdit(EDIT_Z_OFFSET), pOffsets->GetZOffset());
}

void CDialogDriftCorrectionSettings::ResetAtomTracking(WPARAM wParam)
{
    const CAtomTrackingData* pTracking = GetAtomTrackingData();
    CDialogAtomTracking* pPanel = GetDialogAtomTracking();
    if (pTracking && pTracking->m_bTrackingOn && pPanel && pPanel->GetSafeHwnd())
        pPanel->PostMessage(WM_ATOM_TRACKING_RESET, wParam, 0);
}

void CDialogDriftCorrectionSettings::OnContinuousXY()
{
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    if (!pSettings)
        return;
    const bool bOn = IsButtonTicked(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE);
    pSettings->SetContinuousXYCorrection(bOn, true, pSettings->m_iType == 2, false);
    ResetAtomTracking(bOn ? 0 : 1);
    UpdateSwitches();
}

void CDialogDriftCorrectionSettings::OnContinuousZ()
{
    if (CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings())
        pSettings->SetContinuousZCorrection(IsButtonTicked(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z),
                                            true, false);
    UpdateSwitches();
}

void CDialogDriftCorrectionSettings::OnDiscrete()
{
    if (CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings())
        pSettings->SetDiscrete(IsButtonTicked(IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE));
    UpdateSwitches();
}

void CDialogDriftCorrectionSettings::OnAutoZOffsetCorrection()
{
    if (CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings())
        pSettings->m_bAutoZOffsetCorrection = IsButtonTicked(IDC_CHECK_AUTO_Z_OFFSET_CORRECTION);
    UpdateSwitches();
}

void CDialogDriftCorrectionSettings::OnResetReference()
{
    if (CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings())
        pSettings->m_iXYCountdown = 1;
}

void CDialogDriftCorrectionSettings::OnReferenceChannelAuto()
{
    if (CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings())
        pSettings->SetReferenceChannelAuto(IsButtonTicked(IDC_CHECK_DRIFT_CORRECTION_REFERENCE_CHANNEL_AUTO));
    FillReferenceChannels();
}

void CDialogDriftCorrectionSettings::OnFlags()
{
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    if (!pSettings)
        return;
    pSettings->m_bMaximumDriftCorrection = IsButtonTicked(IDC_CHECK_DRIFT_CORRECTION_MAXIMUM_DRIFT);
    pSettings->m_bFindLocalMaximum = IsButtonTicked(IDC_CHECK_FIND_LOCAL_MAX);
    pSettings->m_bAutoSpeedXY = IsButtonTicked(IDC_CHECK_CONTINUOUS_DRIFT_AUTO);
    pSettings->m_bAutoSpeedZ = IsButtonTicked(IDC_CHECK_CONTINUOUS_DRIFT_AUTO_Z);
}

void CDialogDriftCorrectionSettings::OnMode(UINT nID)
{
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    for (const ModeRow_t& row : MODE_ROWS)
        if (row.nID == nID && pSettings)
            pSettings->SetType(row.iType, true);
}

void CDialogDriftCorrectionSettings::OnSyncChanged()
{
    CComboBox* pCombo = Combo(IDC_COMBO_DRIFT_CORRECTION_SYNC);
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    CString strText;
    if (!pCombo || !pSettings || pCombo->GetCurSel() < 0)
        return;
    pCombo->GetLBText(pCombo->GetCurSel(), strText);
    pSettings->SetImageSyncModeText(strText);
}

void CDialogDriftCorrectionSettings::OnReferenceModeChanged()
{
    CComboBox* pCombo = Combo(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE);
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    CString strText;
    if (!pCombo || !pSettings || pCombo->GetCurSel() < 0)
        return;
    pCombo->GetLBText(pCombo->GetCurSel(), strText);
    pSettings->SetReferenceModeText(strText);
    UpdateResetButton();
}

void CDialogDriftCorrectionSettings::OnReferenceChannelChanged()
{
    CComboBox* pCombo = Combo(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL);
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    CString strText;
    if (!pCombo || !pSettings || !pInputs || pCombo->GetCurSel() < 0)
        return;
    pCombo->GetLBText(pCombo->GetCurSel(), strText);
    pSettings->SetReferenceChannel(pInputs->FindChannel(strText));
}

void CDialogDriftCorrectionSettings::ApplyEdits()
{
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    if (!pSettings)
        return;
    pSettings->m_lfMaximumDriftCorrection = GetEdit(EDIT_MAX_DRIFT)->GetValue();
    pSettings->m_lfSpeedX = GetEdit(EDIT_SPEED_X)->GetValue();
    pSettings->m_lfSpeedY = GetEdit(EDIT_SPEED_Y)->GetValue();
    pSettings->m_lfSpeedZ = GetEdit(EDIT_SPEED_Z)->GetValue();
    for (const int iEdit : {EDIT_MAX_DRIFT, EDIT_SPEED_X, EDIT_SPEED_Y, EDIT_SPEED_Z})
        GetEdit(iEdit)->RefreshColor(false, true);
    const double lfX = GetEdit(EDIT_X_OFFSET)->GetValue();
    const double lfY = GetEdit(EDIT_Y_OFFSET)->GetValue();
    const double lfZ = GetEdit(EDIT_Z_OFFSET)->GetValue();
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    if (CScanningOffsets* pOffsets = GetScanningOffsets())
    {
        if (!pSettings->m_bDiscrete)
            pOffsets->ChangeXYOffset(lfX, lfY, true, 1);
        pOffsets->ChangeZOffset(lfZ, true);
    }
    if (CDPRam* pDPRam = GetDPRam())
    {
        if (!pDPRam->SetActionAndWait(DO_UPDATE_DRIFT_LIMITS, DRIFT_LIMITS_WAIT_MS))
            LogMessage(
                "[CDialogDriftCorrectionSettings::ApplyEdits] The board did not take the drift limits");
        pSettings->WriteBoardWords(*pDPRam);
    }
    if (pSettings->m_bContinuousXY)
        ResetAtomTracking(1);
    if (bStopped)
        pMicro->RestartThread();
    ShowOffsets(!pSettings->m_bDiscrete, !pSettings->m_bDiscrete, true);
}

void CDialogDriftCorrectionSettings::CenterZ(bool bAsk)
{
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    double lfTarget = 0.0;
    if (!pSettings || pSettings->CenterZ(bAsk, &lfTarget) != CDriftCorrectionSettings::CENTER_Z_PROPOSED)
        return;
    // Proposed only: the fields show it, unapplied, until Update.
    if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && pBar->GetSafeHwnd())
        pBar->GetEdit(CTopoDlgBar::EDIT_Z_OFFSET)->SetValue(lfTarget);
    if (CDialogDriftCorrectionSettings* pPanel = GetDialogDriftCorrectionSettings();
        pPanel && pPanel->GetSafeHwnd())
        pPanel->GetEdit(EDIT_Z_OFFSET)->SetValue(lfTarget);
}

void CDialogDriftCorrectionSettings::OnCenterZ()
{
    CenterZ(false);
}

void CDialogDriftCorrectionSettings::OnZOffsetHardware()
{
    // The scan bar's switch: its command, and the state the unit took.
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->OnZOffsetMode();
    const CElectronics* pUnit = GetElectronics();
    SetButtonTicked(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, pUnit && pUnit->IsHardwareZOffset());
}

void CDialogDriftCorrectionSettings::OnUpdateScanBarControl(CCmdUI* pCmdUI)
{
    // Enabled and ticked as the scan bar's own control.
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->UpdateControlState(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
    if (pCmdUI->m_nID == IDC_CHECK_TOPO_Z_OFFSET_HARDWARE)
    {
        // The scan bar's picture of the unit's Z-offset mode, drawn again only when it changes.
        const CElectronics* pUnit = GetElectronics();
        const UINT nIcon =
            pUnit && pUnit->IsHardwareZOffset() ? IDI_ICON_Z_OFFSET_HARDWARE : IDI_ICON_Z_OFFSET_SOFTWARE;
        auto* pButton = dynamic_cast<CButton*>(GetDlgItem(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
        if (pButton && nIcon != m_nZOffsetIcon)
        {
            m_nZOffsetIcon = nIcon;
            SetButtonIcon(nIcon, pButton, CTopoDlgBar::STATE_ICON_FRACTION);
            pButton->Invalidate();
        }
    }
}

void CDialogDriftCorrectionSettings::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = 0; i < EDITS; ++i)
    {
        if (EDIT_ROWS[i].nScrollID != nID)
            continue;
        const double lfValue = GetEdit(i)->Step(nSBCode == SB_LINERIGHT);
        // The Z offset steps at once; the others wait for Update.
        if (i != EDIT_Z_OFFSET)
            continue;
        if (CScanningOffsets* pOffsets = GetScanningOffsets())
            pOffsets->SetZOffsetValue(lfValue, false);
        GetEdit(i)->RefreshColor(false, true);
    }
}

LRESULT CDialogDriftCorrectionSettings::OnEditEnter(WPARAM /*wParam*/, LPARAM lParam)
{
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        if (reinterpret_cast<LPARAM>(pEdit.get()) == lParam)
        {
            ApplyEdits();
            break;
        }
    return 0;
}

LRESULT CDialogDriftCorrectionSettings::OnRefresh(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshFromSettings();
    return 0;
}

LRESULT CDialogDriftCorrectionSettings::OnScanParametersApplied(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowOffsets(true, true, true);
    return 0;
}

LRESULT CDialogDriftCorrectionSettings::OnDriftOffsets(WPARAM wParam, LPARAM lParam)
{
    // Each value was made for this message alone.
    auto* plfX = reinterpret_cast<double*>(wParam);
    auto* plfY = reinterpret_cast<double*>(lParam);
    if (plfX)
        ShowApplied(GetEdit(EDIT_X_OFFSET), *plfX);
    if (plfY)
        ShowApplied(GetEdit(EDIT_Y_OFFSET), *plfY);
    delete plfX;
    delete plfY;
    return 0;
}

LRESULT CDialogDriftCorrectionSettings::OnXOffsetChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowOffsets(true, false, false);
    return 0;
}

LRESULT CDialogDriftCorrectionSettings::OnYOffsetChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowOffsets(false, true, false);
    return 0;
}

LRESULT CDialogDriftCorrectionSettings::OnXYOffsetsChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowOffsets(true, true, false);
    return 0;
}

LRESULT CDialogDriftCorrectionSettings::OnZOffsetChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowOffsets(false, false, true);
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    if (pSettings && pSettings->m_iTypeZ == CDriftCorrectionSettings::SUSPENDED)
    {
        // Center Z suspended the continuous Z correction: it resumes from the new offset.
        ApplyEdits();
        pSettings->m_iTypeZ = 1;
        pSettings->SetContinuousZCorrection(true, true, false);
    }
    return 0;
}

void CDialogDriftCorrectionSettings::OnUpdateOffset(CCmdUI* pCmdUI)
{
    EnableByConditions(pCmdUI);
}

void CDialogDriftCorrectionSettings::OnUpdateControl(CCmdUI* pCmdUI)
{
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    if (!pSettings)
    {
        pCmdUI->Enable(FALSE);
        return;
    }
    const bool bXYHeld =
        pSettings->m_bContinuousXY || pSettings->m_iType == CDriftCorrectionSettings::SUSPENDED;
    const UINT nID = pCmdUI->m_nID;
    bool bEnable = true;
    switch (nID)
    {
    case IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL:
        bEnable = !pSettings->m_bReferenceChannelAuto;
        break;
    case IDC_EDIT_DRIFT_CORRECTION_MAXIMUM_DRIFT:
    case IDC_SCROLL_DRIFT_CORRECTION_MAXIMUM_DRIFT:
    case IDC_CHECK_FIND_LOCAL_MAX:
        bEnable = pSettings->m_bMaximumDriftCorrection;
        break;
    case IDC_EDIT_DRIFT_CORRECTION_X_SPEED:
    case IDC_SCROLL_DRIFT_CORRECTION_X_SPEED:
    case IDC_EDIT_DRIFT_CORRECTION_Y_SPEED:
    case IDC_SCROLL_DRIFT_CORRECTION_Y_SPEED:
        bEnable = !pSettings->m_bAutoSpeedXY;
        break;
    case IDC_EDIT_DRIFT_CORRECTION_Z_SPEED:
    case IDC_SCROLL_DRIFT_CORRECTION_Z_SPEED:
        bEnable = !pSettings->m_bAutoSpeedZ;
        break;
    case IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE:
        bEnable = !pSettings->m_bDiscrete || pSettings->m_iType == CDriftCorrectionSettings::SUSPENDED ||
                  pSettings->m_iType == 4;
        break;
    case IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE:
        bEnable = !bXYHeld && IsItemEnabledByConditions(nID);
        break;
    case IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE:
        bEnable = !bXYHeld;
        break;
    case IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z:
        bEnable = IsItemEnabledByConditions(nID) != FALSE;
        break;
    case IDC_RADIO_DRIFT_AUTO:
    case IDC_RADIO_DRIFT_STANDARD:
    case IDC_RADIO_DRIFT_FINE:
        bEnable = !bXYHeld || IsButtonTicked(nID);
        break;
    case IDC_CHECK_AUTO_Z_OFFSET_CORRECTION:
        bEnable = GetLockIn(0) && IsItemEnabledByConditions(nID);
        if (!bEnable && pSettings->m_bAutoZOffsetCorrection)
        {
            // The correction switches itself off once it may no longer run.
            pSettings->m_bAutoZOffsetCorrection = false;
            UpdateSwitches();
        }
        break;
    default:
        break;
    }
    pCmdUI->Enable(bEnable ? TRUE : FALSE);
}
