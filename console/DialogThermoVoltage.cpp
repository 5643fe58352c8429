#include "console/DialogThermoVoltage.h"

#include <algorithm>
#include <iterator>

#include "acquisition/2ndFeedback.h"
#include "acquisition/3dModes.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "shell/ToolbarNames.h"

namespace
{
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD SWITCH = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD LABEL = SS_LEFT;
constexpr DWORD SCROLL = SBS_HORZ;
constexpr DWORD LIST = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

const std::vector<CDialog::UnitItem_t> BAR_ITEMS = {
    {"Button", "", SWITCH, 4, 4, 16, 14, IDC_BUTTON_TV_ACTIVE},
    {"Button", "Update", PUSH, 130, 4, 44, 14, IDC_BUTTON_TV_UPDATE},
    {"Button", "Change SetPoint", CHECK, 4, 24, 80, 10, IDC_CHECK_TV_CHANGE_SP},
    {"Static", "Value (V):", LABEL, 8, 38, 60, 10, IDC_STATIC_TV_SP_VALUE},
    {"Edit", "", EDIT, 70, 36, 56, 12, IDC_EDIT_TV_SP_CHANGE_VALUE},
    {"ScrollBar", "", SCROLL, 128, 36, 14, 12, IDC_SCROLL_TV_SP_VALUE},
    {"Static", "Time (ms):", LABEL, 8, 52, 60, 10, IDC_STATIC},
    {"Edit", "", EDIT, 70, 50, 56, 12, IDC_EDIT_TV_SP_CHANGE_TIME},
    {"ScrollBar", "", SCROLL, 128, 50, 14, 12, IDC_SCROLL_TV_SP_TIME},
    {"Button", "", CHECK, 4, 68, 12, 10, IDC_CHECK_TV_OUTPUT_CHN_0},
    {"ComboBox", "", LIST, 18, 66, 64, 60, IDC_COMBO_TV_OUTPUT_CHN_0},
    {"Edit", "", EDIT, 86, 66, 56, 12, IDC_EDIT_TV_OUTPUT_CHN_VALUE_0},
    {"ScrollBar", "", SCROLL, 144, 66, 14, 12, IDC_SCROLL_TV_OUTPUT_CHN_0},
    {"Button", "", CHECK, 4, 84, 12, 10, IDC_CHECK_TV_OUTPUT_CHN_1},
    {"ComboBox", "", LIST, 18, 82, 64, 60, IDC_COMBO_TV_OUTPUT_CHN_1},
    {"Edit", "", EDIT, 86, 82, 56, 12, IDC_EDIT_TV_OUTPUT_CHN_VALUE_1},
    {"ScrollBar", "", SCROLL, 144, 82, 14, 12, IDC_SCROLL_TV_OUTPUT_CHN_1},
    {"Button", "2nd Feedback", CHECK, 4, 100, 62, 10, IDC_CHECK_TV_2ND_FB},
    {"Edit", "", EDIT, 70, 98, 56, 12, IDC_EDIT_TV_2ND_FB_TIME},
    {"ScrollBar", "", SCROLL, 128, 98, 14, 12, IDC_SCROLL_TV_2ND_FB_TIME},
    {"Button", "XY Movement", BS_GROUPBOX, 2, 114, 174, 28, IDC_STATIC},
    {"Static", "Control Time (ms):", LABEL, 8, 128, 60, 10, IDC_STATIC},
    {"Edit", "", EDIT, 70, 126, 56, 12, IDC_EDIT_TV_CONTROL_TIME},
    {"ScrollBar", "", SCROLL, 128, 126, 14, 12, IDC_SCROLL_TV_CONTROL_TIME},
};

// The edits in the order of eEdit: edit, spin, value name, sign, decimals, steps (plain, Shift,
// Ctrl) and their mode (0 added, 1 factors).
struct EditRow_t
{
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    bool bNegative;
    int iDecimals;
    int iStepMode;
    double tlfSteps[3];
};
constexpr EditRow_t EDIT_ROWS[] = {
    {IDC_EDIT_TV_SP_CHANGE_VALUE, IDC_SCROLL_TV_SP_VALUE, "Set Point value", true, 4, 1, {0.1, 0.01, 0.001}},
    {IDC_EDIT_TV_SP_CHANGE_TIME, IDC_SCROLL_TV_SP_TIME, "Approach time", false, 1, 0, {1.0, 0.1, 0.01}},
    {IDC_EDIT_TV_OUTPUT_CHN_VALUE_0,
     IDC_SCROLL_TV_OUTPUT_CHN_0,
     "Output Channel 0 value",
     true,
     4,
     1,
     {1.0, 0.1, 0.01}},
    {IDC_EDIT_TV_OUTPUT_CHN_VALUE_1,
     IDC_SCROLL_TV_OUTPUT_CHN_1,
     "Output Channel 1 value",
     true,
     4,
     1,
     {1.0, 0.1, 0.01}},
    {IDC_EDIT_TV_2ND_FB_TIME, IDC_SCROLL_TV_2ND_FB_TIME, "2nd Feedback time", false, 1, 1, {1.0, 0.1, 0.01}},
    {IDC_EDIT_TV_CONTROL_TIME, IDC_SCROLL_TV_CONTROL_TIME, "Control time", false, 1, 1, {1.0, 0.1, 0.01}},
};

// The times of a point, which the frequency follows.
constexpr int TIME_EDITS[] = {CDialogThermoVoltage::EDIT_APPROACH_TIME,
                              CDialogThermoVoltage::EDIT_2ND_FEEDBACK_TIME,
                              CDialogThermoVoltage::EDIT_CONTROL_TIME};

constexpr UINT OUTPUT_CHECKS[CThermoVoltageSettings::OUTPUTS] = {IDC_CHECK_TV_OUTPUT_CHN_0,
                                                                 IDC_CHECK_TV_OUTPUT_CHN_1};
constexpr UINT OUTPUT_COMBOS[CThermoVoltageSettings::OUTPUTS] = {IDC_COMBO_TV_OUTPUT_CHN_0,
                                                                 IDC_COMBO_TV_OUTPUT_CHN_1};

// Outputs the scanner and the bias own are never offered.
constexpr const char* RESERVED_PRIMARIES[] = {"Channel 1", "Channel 2", "Channel 3",
                                              "Channel 5", "Channel 6", "Channel 7"};

constexpr struct
{
    UINT nID;
    const char* pszTip;
} TIPS[] = {
    {IDC_BUTTON_TV_ACTIVE, "Enables / disables Thermovoltage mode."},
    {IDC_CHECK_TV_CHANGE_SP,
     "Enables / disables the use of Main Feedback with specific SetPoint on each point"},
    {IDC_EDIT_TV_SP_CHANGE_VALUE, "SetPoint value"},
    {IDC_EDIT_TV_SP_CHANGE_TIME, "Feedback Time"},
    {IDC_CHECK_TV_2ND_FB, "Enables / disables the activation of the 2nd Feedback on each point"},
    {IDC_EDIT_TV_2ND_FB_TIME, "Time that the 2nd feedback is active"},
    {IDC_EDIT_TV_CONTROL_TIME, "Time used when moving from one point to the next"},
};

CThermoVoltageSettings* Settings()
{
    CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_pThermoVoltageSettings : nullptr;
}

bool IsOfferedOutput(const CChannelOutput* pOutput)
{
    if (!pOutput || pOutput->GetPrimaryNumber() <= 0)
        return false;
    const CString strPrimary = pOutput->GetPrimaryChannelName();
    return std::none_of(std::begin(RESERVED_PRIMARIES), std::end(RESERVED_PRIMARIES),
                        [&strPrimary](const char* pszName) { return strPrimary == pszName; });
}

// The function that drives the output, "" when none or thermovoltage does.
CString OtherUserOf(const CChannelOutput* pOutput)
{
    const int iUsage = pOutput ? pOutput->GetUsage() : OUTPUT_USAGE_NONE;
    return iUsage == OUTPUT_USAGE_NONE || iUsage == OUTPUT_USAGE_THERMOVOLTAGE ? CString()
                                                                               : GetChannelUserName(iUsage);
}

// The modes that the board cannot run beside thermovoltage.
bool IsOtherModeActive()
{
    const CScanOptions* pOptions = GetScanOptions();
    if (pOptions && (pOptions->m_bJumpingMode || pOptions->m_bRetraceMode))
        return true;
    const CDADoc* pDoc = GetDADoc();
    const CSpectroscopyImagingSettings* pImaging = pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
    if (pImaging && pImaging->m_bActive)
        return true;
    if (const C3dModes* p3dModes = Get3dModes(); p3dModes && p3dModes->IsActive())
        return true;
    for (int i = 0; i < DADOC_2ND_FEEDBACKS; ++i)
        if (const C2ndFeedback* pLoop = Get2ndFeedback(i); pLoop && pLoop->IsOn())
            return true;
    return false;
}

// The set point is kept in the feedback channel's own unit, from which the board's word is made;
// the bar shows it in the scan bar's set-point unit, so that the number follows that unit. A unit
// the channel cannot convert to leaves the number as it is.
double SetPointForBar(double lfValue, bool bToBar)
{
    const CFeedback* pFeedback = GetFeedback();
    const CChannelInput* pChannel = pFeedback ? pFeedback->GetChannel() : nullptr;
    const CTopoDlgBar* pBar = GetTopoDlgBar();
    if (!pChannel || !pBar)
        return lfValue;
    const CString& strUnit = pBar->m_strSetPointUnit;
    if (strUnit == pChannel->GetUnitName() ||
        (!pChannel->HasUnit(strUnit) && pChannel->FindConvertibleUnit(strUnit) < 0))
        return lfValue;
    return bToBar ? pChannel->VoltsToUnit(pChannel->UnitToVolts(lfValue), strUnit)
                  : pChannel->VoltsToUnit(pChannel->UnitToVolts(lfValue, strUnit));
}

// The frequency that gives every point its time set through the scan bar; false when refused.
// Points that take no time ask for no frequency: the scan keeps its own.
bool SetPointFrequency()
{
    const double lfFrequency = CDialogThermoVoltage::GetPointFrequency();
    if (lfFrequency <= 0.0)
        return true;
    CTopoDlgBar* pBar = GetTopoDlgBar();
    return pBar && pBar->SetFrequencyAndApply(lfFrequency, true, false, false);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogThermoVoltage, CZoltDialogBar)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_TV_ACTIVE, &CDialogThermoVoltage::OnActive)
ON_COMMAND(IDC_BUTTON_TV_UPDATE, &CDialogThermoVoltage::OnUpdateEdits)
ON_COMMAND_RANGE(IDC_CHECK_TV_CHANGE_SP, IDC_CHECK_TV_CHANGE_SP, &CDialogThermoVoltage::OnFlag)
ON_COMMAND_RANGE(IDC_CHECK_TV_OUTPUT_CHN_0, IDC_CHECK_TV_OUTPUT_CHN_1, &CDialogThermoVoltage::OnFlag)
ON_COMMAND_RANGE(IDC_CHECK_TV_2ND_FB, IDC_CHECK_TV_2ND_FB, &CDialogThermoVoltage::OnFlag)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_TV_OUTPUT_CHN_0, IDC_COMBO_TV_OUTPUT_CHN_1,
                 &CDialogThermoVoltage::OnOutputChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogThermoVoltage::OnEditEnter)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_TV_ACTIVE, &CDialogThermoVoltage::OnUpdateActive)
END_MESSAGE_MAP()

CDialogThermoVoltage::CDialogThermoVoltage()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogThermoVoltage::~CDialogThermoVoltage() = default;

BOOL CDialogThermoVoltage::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 178, 146);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return CreateDialogItems(BAR_ITEMS, this, m_arrControls);
}

void CDialogThermoVoltage::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, 7, row.iDecimals, true,
                            Stored(i), row.pszName, -1, static_cast<int>(row.nScrollID));
        pEdit->SetSteps(row.iStepMode, row.tlfSteps[0], row.tlfSteps[1], row.tlfSteps[2]);
        pEdit->RefreshColor(false, true);
    }
    GetEdit(EDIT_CONTROL_TIME)->SetMinimum(1.0, true);
    for (const auto& tip : TIPS)
        AddToolTip(tip.nID, tip.pszTip);
    if (const CThermoVoltageSettings* pSettings = Settings())
    {
        SetButtonTicked(IDC_CHECK_TV_CHANGE_SP, pSettings->IsChangeSetPoint());
        SetButtonTicked(IDC_CHECK_TV_2ND_FB, pSettings->IsActivate2ndFeedback());
        for (int i = 0; i < CThermoVoltageSettings::OUTPUTS; ++i)
            SetButtonTicked(OUTPUT_CHECKS[i], pSettings->IsUseOutputChannel(i));
    }
    RefreshSetPointLabel();
    FillOutputChannels();
    RefreshActiveButton();
}

void CDialogThermoVoltage::RefreshActiveButton()
{
    const CThermoVoltageSettings* pSettings = Settings();
    SetSwitch(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_TV_ACTIVE))),
              pSettings && pSettings->IsActive(), true, &m_iActiveLamp);
}

void CDialogThermoVoltage::OnDestroy()
{
    DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_TV_ACTIVE))));
    m_iActiveLamp = 0;
    CZoltDialogBar::OnDestroy();
}

void CDialogThermoVoltage::RefreshSetPointLabel()
{
    const CTopoDlgBar* pBar = GetTopoDlgBar();
    if (CWnd* pLabel = GetDlgItem(static_cast<int>(IDC_STATIC_TV_SP_VALUE)))
    {
        CString strText;
        strText.Format("Value (%s):", pBar ? pBar->m_strSetPointUnit.GetString() : "V");
        pLabel->SetWindowText(strText);
    }
}

void CDialogThermoVoltage::OnSetPointUnitChanged()
{
    if (!GetSafeHwnd())
        return;
    RefreshSetPointLabel();
    CNumericColorEdit* pEdit = GetEdit(EDIT_SET_POINT);
    pEdit->SetValue(Stored(EDIT_SET_POINT));
    pEdit->RefreshColor(false, true);
}

void CDialogThermoVoltage::FillOutputChannels()
{
    const CThermoVoltageSettings* pSettings = Settings();
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    for (int i = 0; i < CThermoVoltageSettings::OUTPUTS; ++i)
    {
        auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(OUTPUT_COMBOS[i])));
        if (!pCombo)
            continue;
        pCombo->ResetContent();
        for (int j = 0; pOutputs && j < pOutputs->GetChannelCount(); ++j)
            if (const auto* pOutput = dynamic_cast<const CChannelOutput*>(pOutputs->GetChannel(j));
                IsOfferedOutput(pOutput))
                pCombo->AddString(pOutput->GetName());
        if (const CChannelOutput* pChosen = pSettings ? pSettings->GetOutputChannel(i) : nullptr)
            SelectComboStringExact(pCombo, -1, pChosen->GetName());
    }
}

double CDialogThermoVoltage::GetPointFrequency()
{
    const CThermoVoltageSettings* pSettings = Settings();
    const CTopo* pTopo = GetTopo();
    if (!pSettings || !pTopo)
        return 0.0;
    const double lfSeconds = 2.0 * pTopo->m_iPoints * pSettings->GetTotalTime();
    return lfSeconds > 0.0 ? 1.0 / lfSeconds : 0.0;
}

bool CDialogThermoVoltage::CheckFrequency()
{
    const CThermoVoltageSettings* pSettings = Settings();
    return !pSettings || !pSettings->IsActive() || SetPointFrequency();
}

void CDialogThermoVoltage::Store(int iEdit, double lfValue)
{
    CThermoVoltageSettings* pSettings = Settings();
    if (!pSettings)
        return;
    switch (iEdit)
    {
    case EDIT_SET_POINT:
        pSettings->SetSetPointValue(SetPointForBar(lfValue, false));
        break;
    case EDIT_APPROACH_TIME:
        pSettings->SetApproachTime(lfValue);
        break;
    case EDIT_OUTPUT_0:
    case EDIT_OUTPUT_1:
        pSettings->SetOutputValue(iEdit - EDIT_OUTPUT_0, lfValue);
        break;
    case EDIT_2ND_FEEDBACK_TIME:
        pSettings->Set2ndFeedbackTime(lfValue);
        break;
    case EDIT_CONTROL_TIME:
        pSettings->SetControlTime(lfValue);
        break;
    default:
        break;
    }
}

double CDialogThermoVoltage::Stored(int iEdit)
{
    const CThermoVoltageSettings* pSettings = Settings();
    if (!pSettings)
        return 0.0;
    switch (iEdit)
    {
    case EDIT_SET_POINT:
        return SetPointForBar(pSettings->GetSetPointValue(), true);
    case EDIT_APPROACH_TIME:
        return pSettings->GetApproachTime();
    case EDIT_OUTPUT_0:
    case EDIT_OUTPUT_1:
        return pSettings->GetOutputValue(iEdit - EDIT_OUTPUT_0);
    case EDIT_2ND_FEEDBACK_TIME:
        return pSettings->Get2ndFeedbackTime();
    case EDIT_CONTROL_TIME:
        return pSettings->GetControlTime();
    default:
        return 0.0;
    }
}

void CDialogThermoVoltage::OnActive()
{
    CThermoVoltageSettings* pSettings = Settings();
    if (!pSettings)
        return;
    const bool bOn = !pSettings->IsActive();
    if (bOn)
    {
        // Both outputs become the mode's, ticked or not: neither may be another's.
        for (int i = 0; i < CThermoVoltageSettings::OUTPUTS; ++i)
            if (const CString strUser = OtherUserOf(pSettings->GetOutputChannel(i)); !strUser.IsEmpty())
            {
                ShowMessageBox("Output channel is being used by " + strUser, MB_OK | MB_ICONERROR);
                RefreshActiveButton();
                return;
            }
        if (!SetPointFrequency())
        {
            RefreshActiveButton();
            return;
        }
    }
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    // The mode switches only once the board took it.
    if (CDialogScanOptions::HaltBoard() &&
        CDialogScanOptions::ChangeScanningMode(bOn ? CDialogScanOptions::SCANNING_MODE_THERMOVOLTAGE
                                                   : CDialogScanOptions::SCANNING_MODE_NORMAL))
        pSettings->SetActive(bOn);
    if (bStopped)
        pMicro->RestartThread();
    RefreshActiveButton();
}

void CDialogThermoVoltage::OnFlag(UINT nID)
{
    CThermoVoltageSettings* pSettings = Settings();
    if (!pSettings)
        return;
    const bool bTicked = IsButtonTicked(nID);
    auto set = [pSettings, nID](bool bValue)
    {
        if (nID == IDC_CHECK_TV_CHANGE_SP)
            pSettings->SetChangeSetPoint(bValue);
        else if (nID == IDC_CHECK_TV_2ND_FB)
            pSettings->SetActivate2ndFeedback(bValue);
        else
            pSettings->SetUseOutputChannel(nID == IDC_CHECK_TV_OUTPUT_CHN_0 ? 0 : 1, bValue);
    };
    set(bTicked);
    if (CheckFrequency() || !bTicked)
        return;
    // The point time the scan bar refused: the flag goes off again.
    set(false);
    SetButtonTicked(nID, false);
}

void CDialogThermoVoltage::OnOutputChanged(UINT nID)
{
    CThermoVoltageSettings* pSettings = Settings();
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    if (!pSettings || !pOutputs || !pCombo || pCombo->GetCurSel() < 0)
        return;
    CString strName;
    pCombo->GetLBText(pCombo->GetCurSel(), strName);
    pSettings->SetOutputChannel(nID == IDC_COMBO_TV_OUTPUT_CHN_0 ? 0 : 1,
                                dynamic_cast<CChannelOutput*>(pOutputs->GetChannelByName(strName, true)));
}

void CDialogThermoVoltage::OnUpdateEdits()
{
    double tlfBefore[EDITS] = {};
    for (int i = 0; i < EDITS; ++i)
    {
        tlfBefore[i] = Stored(i);
        // A set point not typed keeps its own digits: the field may show it rounded in another unit.
        if (i != EDIT_SET_POINT || GetEdit(i)->IsModified())
            Store(i, GetEdit(i)->GetValue());
        GetEdit(i)->RefreshColor(false, true);
    }
    if (CheckFrequency())
        return;
    for (const int iEdit : TIME_EDITS)
    {
        Store(iEdit, tlfBefore[iEdit]);
        GetEdit(iEdit)->SetValue(tlfBefore[iEdit]);
        GetEdit(iEdit)->RefreshColor(false, true);
    }
}

LRESULT CDialogThermoVoltage::OnEditEnter(WPARAM /*wParam*/, LPARAM lParam)
{
    for (int i = 0; i < EDITS; ++i)
    {
        CNumericColorEdit* pEdit = GetEdit(i);
        if (reinterpret_cast<LPARAM>(pEdit) != lParam)
            continue;
        const double lfBefore = Stored(i);
        Store(i, pEdit->GetValue());
        // The set point does not enter the point's time.
        if (i != EDIT_SET_POINT && !CheckFrequency())
        {
            Store(i, lfBefore);
            pEdit->SetValue(lfBefore);
        }
        pEdit->RefreshColor(false, true);
    }
    return 0;
}

void CDialogThermoVoltage::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID == nID)
            GetEdit(i)->Step(nSBCode == SB_LINERIGHT);
}

void CDialogThermoVoltage::OnUpdateActive(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(Settings() && !IsOtherModeActive() ? TRUE : FALSE);
}

CDialogThermoVoltage* GetDialogThermoVoltage()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogThermoVoltage*>(pFrame->m_pDialogThermoVoltage) : nullptr;
}
