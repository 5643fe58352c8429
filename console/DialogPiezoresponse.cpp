#include "console/DialogPiezoresponse.h"

#include <cmath>

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/EFMData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/ScanOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDAFZSelec.h"
#include "controls/DialogLayout.h"
#include "devices/AcquisitionAccessors.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/WaitCursor.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"
#include "shell/ToolbarNames.h"

namespace
{
constexpr double MILLI = 1000.0;
constexpr int PHASE_FIT_PASSES = 3;
// The output whose full scale bounds the bias amplitude.
constexpr const char* AMPLITUDE_OUTPUT = "Channel 11";
// The output filters (Hz) of the lock-ins, whose inverses are the time constants offered.
constexpr int FILTERS_OUT_HZ[] = {93613, 53778, 30824, 8079, 4641, 2660, 688, 395, 227, 59, 34, 19, 10};
constexpr int GC_FRAME_KIND = 4;
// The usage code of an output the PFM mode itself holds.
constexpr int USAGE_NONE = 0;
constexpr int USAGE_PFM = 10;

// An edit of the bar: value name, label, edit and spin, format; every step is multiplicative.
struct EditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int iIntegerDigits;
    int y;
};

// In the order of CDialogPiezoresponse::eEdit; the last two in the advanced panel.
constexpr EditRow_t EDIT_ROWS[] = {
    {"Bias Amplitude", IDC_STATIC_PIEZORESPONSE_BIAS_AMP,
     "Bias AC Amplitude (mV):", IDC_EDIT_PIEZORESPONSE_BIAS_AMP, IDC_SCROLL_PIEZORESPONSE_BIAS_AMP, 6, 32},
    {"Bias Frequency", IDC_STATIC_PIEZORESPONSE_BIAS_FREQ,
     "Bias AC Frequency (KHz):", IDC_EDIT_PIEZORESPONSE_BIAS_FREQ, IDC_SCROLL_PIEZORESPONSE_BIAS_FREQ, 4, 94},
    {"Time Constant", IDC_STATIC_PFM_TIME_CONSTANT, "Time constant (ms):", IDC_PFM_EDIT_TIME_CONSTANT,
     IDC_PFM_SCROLL_TIME_CONSTANT, 4, 108},
};
constexpr int EDIT_DECIMALS = 4;

constexpr DWORD CHECK_PUSH = BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_BUTTON_PFM_MODE_VERTICAL, "Vertical", CHECK_PUSH, 4, 4, 36, 24},
    {IDC_BUTTON_PFM_MODE_LATERAL, "Lateral", CHECK_PUSH, 42, 4, 36, 24},
    {IDC_BUTTON_PFM_MODE_DUAL, "Dual", CHECK_PUSH, 80, 4, 36, 24},
    {IDC_BUTTON_PFM_CURVES, "Curves", BS_PUSHBUTTON, 118, 4, 36, 24},
    {IDC_CHECK_PFM_AMPLIFIER, "Amplifier", BS_AUTOCHECKBOX, 4, 48, 60, 10},
    {ID_PIEZORESPONSE_FIT_PHASE, "&Fit Phase", BS_PUSHBUTTON, 66, 46, 48, 14},
    {IDC_BUTTON_PFM_MODE_DYN1, "1st", CHECK_PUSH, 118, 46, 17, 14},
    {IDC_BUTTON_PFM_MODE_DYN2, "2nd", CHECK_PUSH, 137, 46, 17, 14},
    {IDC_PANEL_PFM, "Advanced", BS_GROUPBOX, 4, 82, 150, 44},
    {ID_UPDATE_PIEZORESPONSE, "&Update", BS_PUSHBUTTON, 106, 130, 48, 14},
};

constexpr const char* TIP_CURVES = "Launches the Voltage Spectroscopy PFM Dialog";
constexpr const char* TIP_DUAL = "Activates / deactivates Dual PFM";
constexpr const char* TIP_LATERAL = "Activates / deactivates Lateral PFM";
constexpr const char* TIP_VERTICAL = "Activates / deactivates Vertical PFM";

constexpr const char* DYNAMIC_OFF_WARNING = "Dynamic mode will be turned off";
constexpr const char* OSCILLATION_CONTINUOUS =
    "Please make sure that the Oscillation signal is continuous again";
constexpr const char* FIT_WIRING_DUAL =
    "Please make sure the OSC. OUT2 (or VCO OUT2) signal is connected to both EXT. IN1 and EXT. IN2";
constexpr const char* FIT_WIRING =
    "Please make sure the OSC. OUT1 (or VCO OUT) signal is connected to EXT. IN1 (or EXT. IN)";
constexpr const char* NORMAL_FORCE_IN1 =
    "Amplified Normal Force (from your Amplifier) is connected to EXT. IN1 in your Tessarel Control Unit";
constexpr const char* NORMAL_FORCE_IN2 =
    "Amplified Normal Force (from your Amplifier) is connected to EXT. IN2 in your Tessarel Control Unit";
constexpr const char* LATERAL_FORCE_IN1 =
    "Amplified Lateral Force (from your Amplifier) is connected to EXT. IN1 in your Tessarel Control Unit";
constexpr const char* LATERAL_FORCE_IN2 =
    "Amplified Lateral Force (from your Amplifier) is connected to EXT. IN2 in your Tessarel Control Unit";
constexpr const char* MONITOR_C_IN1 = "Monitor C is connected to EXT. IN1 in your Tessarel Control Unit";
constexpr const char* MONITOR_C_IN2 = "Monitor C is connected to EXT. IN2 in your Tessarel Control Unit";

// Once ticked, the warning of the dynamic mode's end is not shown again in this run.
bool g_bDontShowDynamicOff = false;

// The condition ids the bar's controls follow.
enum eCondition
{
    DYNAMIC_BAR_OPEN = 66,
    SECOND_DYNAMIC_BAR_OPEN = 67,
    DYNAMIC_BOARD = 125,
    SECOND_DYNAMIC_BOARD = 126,
    NO_EFM = 130,
    PFM_AMPLIFIER = 190,
    PFM_ACTIVE = 191,
    DUAL_ACTIVE = 192,
    LATERAL_ACTIVE = 193,
    VERTICAL_ACTIVE = 194,
    NO_PFM = 195,
    NO_DUAL = 196,
    NO_LATERAL = 197,
    NO_VERTICAL = 198
};

bool IsPFMInMode(int iMode)
{
    const CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    return pSettings && pSettings->IsActive() && pSettings->GetMode() == iMode;
}

bool IsDynamicBarShown(int iUnit)
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const CZoltDialogBar* pBar = pFrame ? pFrame->m_ppDialogDynamicSmall[iUnit] : nullptr;
    return pBar && pBar->GetSafeHwnd() && pBar->IsWindowVisible();
}

struct PFMCondition_t
{
    int nID;
    const char* pszDescription;
    bool (*pfnHolds)();
};

constexpr PFMCondition_t PFM_CONDITIONS[] = {
    {DYNAMIC_BAR_OPEN, "Dynamic Settings dialog bar must be opened.", [] { return IsDynamicBarShown(0); }},
    {SECOND_DYNAMIC_BAR_OPEN, "Dynamic Settings (2nd) dialog bar must be opened.",
     [] { return IsDynamicBarShown(1); }},
    {DYNAMIC_BOARD, "Dynamic board must be present.", [] { return GetLockIn(0) != nullptr; }},
    {SECOND_DYNAMIC_BOARD, "2nd Dynamic board must be present.", [] { return GetLockIn(1) != nullptr; }},
    {NO_EFM, "EFM cannot be active.",
     []
     {
         const CEFMData* pEFM = GetEFMData();
         return !pEFM || !pEFM->m_bEFMActive;
     }},
    {PFM_AMPLIFIER, "A PFM amplifier must be used.",
     []
     {
         const CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
         return pSettings && pSettings->IsAmplifier();
     }},
    {PFM_ACTIVE, "PFM must be active.",
     []
     {
         const CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
         return pSettings && pSettings->IsActive();
     }},
    {DUAL_ACTIVE, "Dual PFM must be active.", [] { return IsPFMInMode(CPiezoresponseSettings::MODE_DUAL); }},
    {LATERAL_ACTIVE, "Lateral PFM must be active.",
     [] { return IsPFMInMode(CPiezoresponseSettings::MODE_LATERAL); }},
    {VERTICAL_ACTIVE, "Vertical PFM must be active.",
     [] { return IsPFMInMode(CPiezoresponseSettings::MODE_VERTICAL); }},
    {NO_PFM, "PFM cannot be active.",
     []
     {
         const CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
         return !pSettings || !pSettings->IsActive();
     }},
    {NO_DUAL, "Dual PFM cannot be active.", [] { return !IsPFMInMode(CPiezoresponseSettings::MODE_DUAL); }},
    {NO_LATERAL, "Lateral PFM cannot be active.",
     [] { return !IsPFMInMode(CPiezoresponseSettings::MODE_LATERAL); }},
    {NO_VERTICAL, "Vertical PFM cannot be active.",
     [] { return !IsPFMInMode(CPiezoresponseSettings::MODE_VERTICAL); }},
};

// The name of the function that holds the bias output, or empty when it is free for PFM.
CString BiasOutputUser()
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const auto* pOutput = dynamic_cast<const CChannelOutput*>(
        pOutputs ? pOutputs->GetChannel(CDialogPiezoresponse::BIAS_OUTPUT_INDEX) : nullptr);
    if (!pOutput)
        return CString();
    const int iUsage = pOutput->GetUsage();
    return iUsage == USAGE_NONE || iUsage == USAGE_PFM ? CString() : GetChannelUserName(iUsage);
}

void ShowInformation(const CString& strText)
{
    ShowMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}
} // namespace

void RegisterPiezoresponseConditions()
{
    for (const PFMCondition_t& condition : PFM_CONDITIONS)
        CSystemCondition::Register(
            condition.nID, [condition] { return condition.pfnHolds() ? TRUE : FALSE; },
            condition.pszDescription);
}

BEGIN_MESSAGE_MAP(CDialogPiezoresponse, CDialogBarResizing)
ON_WM_HSCROLL()
ON_WM_CLOSE()
ON_COMMAND_RANGE(IDC_BUTTON_PFM_MODE_VERTICAL, IDC_BUTTON_PFM_MODE_DUAL, &CDialogPiezoresponse::OnModeCommand)
ON_COMMAND(IDC_BUTTON_PFM_CURVES, &CDialogPiezoresponse::OnCurves)
ON_COMMAND(IDC_CHECK_PFM_AMPLIFIER, &CDialogPiezoresponse::OnAmplifier)
ON_COMMAND(ID_PIEZORESPONSE_FIT_PHASE, &CDialogPiezoresponse::OnFitPhase)
ON_COMMAND_RANGE(IDC_BUTTON_PFM_MODE_DYN1, IDC_BUTTON_PFM_MODE_DYN2, &CDialogPiezoresponse::OnDynamicBar)
ON_COMMAND(ID_UPDATE_PIEZORESPONSE, &CDialogPiezoresponse::OnUpdatePiezoresponse)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogPiezoresponse::OnEditEnter)
ON_MESSAGE(WM_LOCKIN_CHANGED, &CDialogPiezoresponse::OnLockInChanged)
ON_UPDATE_COMMAND_UI_RANGE(IDC_BUTTON_PFM_MODE_VERTICAL, ID_UPDATE_PIEZORESPONSE,
                           &CDialogPiezoresponse::OnUpdateControl)
END_MESSAGE_MAP()

CDialogPiezoresponse::CDialogPiezoresponse()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogPiezoresponse::~CDialogPiezoresponse() = default;

CNumericColorEdit* CDialogPiezoresponse::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

std::vector<CString> CDialogPiezoresponse::GetConnectionReminders(int iMode, bool bAmplifier,
                                                                  bool bSecondLockIn)
{
    std::vector<CString> arrReminders;
    const char* pszBiasIn = bAmplifier ? "Amplifier" : "Adder";
    CString strBias;
    const bool bVertical = iMode == CPiezoresponseSettings::MODE_VERTICAL;
    const bool bLateral = iMode == CPiezoresponseSettings::MODE_LATERAL;
    const bool bDual = iMode == CPiezoresponseSettings::MODE_DUAL;
    if (!bSecondLockIn)
    {
        arrReminders.emplace_back("the Oscillation signal path is cut");
        strBias.Format("OSC.OUT1 (or VCO OUT) is connected to %s's Bias-In", pszBiasIn);
        arrReminders.push_back(strBias);
        if (bAmplifier && bVertical)
            arrReminders.emplace_back(NORMAL_FORCE_IN1);
        else if (bAmplifier && bLateral)
            arrReminders.emplace_back(LATERAL_FORCE_IN1);
        else if (!bAmplifier && bLateral)
            arrReminders.emplace_back(MONITOR_C_IN1);
        return arrReminders;
    }
    strBias.Format("OSC.OUT2 (or VCO OUT2) is connected to %s's Bias-In", pszBiasIn);
    arrReminders.push_back(strBias);
    if (bAmplifier)
    {
        if (bVertical)
            arrReminders.emplace_back(NORMAL_FORCE_IN2);
        else if (bLateral)
            arrReminders.emplace_back(LATERAL_FORCE_IN2);
        else if (bDual)
        {
            arrReminders.emplace_back(NORMAL_FORCE_IN1);
            arrReminders.emplace_back(LATERAL_FORCE_IN2);
        }
    }
    else if (bLateral || bDual)
        arrReminders.emplace_back(MONITOR_C_IN2);
    return arrReminders;
}

std::vector<double> CDialogPiezoresponse::GetAllowedTimeConstants()
{
    std::vector<double> arrValues;
    for (const int iHz : FILTERS_OUT_HZ)
        arrValues.push_back(MILLI / iHz);
    return arrValues;
}

BOOL CDialogPiezoresponse::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 158, 148);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(8, row.y + 2, 80, 10), this, row.nLabelID) ||
            !GetEdit(i)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(90, row.y, 44, 12), this, row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(136, row.y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    return TRUE;
}

void CDialogPiezoresponse::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    SetWindowText(CAPTION);
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, false, row.iIntegerDigits, EDIT_DECIMALS,
                            true, 0.0, row.pszName);
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    }
    // The amplitude reaches what the bias output gives at full scale.
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (CChannel* pOutput = pOutputs ? pOutputs->FindChannel(AMPLITUDE_OUTPUT) : nullptr)
        GetEdit(EDIT_AMPLITUDE)->SetMaximum(pOutput->DACToPhysical(CChannel::MAX_DAC) * MILLI, true);
    GetEdit(EDIT_TIME_CONSTANT)->SetAllowedValuesFromArray(GetAllowedTimeConstants());
    CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    if (pSettings)
    {
        ShowApplied(EDIT_AMPLITUDE, pSettings->GetBiasACAmplitude() * MILLI);
        ShowApplied(EDIT_FREQUENCY, pSettings->GetBiasACFrequency() / MILLI);
        pSettings->SetAmplifier(pSettings->IsAmplifier());
        CheckDlgButton(static_cast<int>(IDC_CHECK_PFM_AMPLIFIER),
                       pSettings->IsAmplifier() ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowTimeConstant();
    RegisterPiezoresponseConditions();
    AddEnableConditions(IDC_BUTTON_PFM_MODE_VERTICAL, DYNAMIC_BOARD, NO_EFM, NO_DUAL, NO_LATERAL);
    AddCheckConditions(IDC_BUTTON_PFM_MODE_VERTICAL, VERTICAL_ACTIVE);
    AddEnableConditions(IDC_BUTTON_PFM_MODE_LATERAL, DYNAMIC_BOARD, NO_EFM, NO_DUAL, NO_VERTICAL);
    AddCheckConditions(IDC_BUTTON_PFM_MODE_LATERAL, LATERAL_ACTIVE);
    AddEnableConditions(IDC_BUTTON_PFM_MODE_DUAL, DYNAMIC_BOARD, SECOND_DYNAMIC_BOARD, NO_EFM, NO_VERTICAL,
                        NO_LATERAL);
    AddCheckConditions(IDC_BUTTON_PFM_MODE_DUAL, DUAL_ACTIVE);
    AddEnableConditions(ID_PIEZORESPONSE_FIT_PHASE, PFM_ACTIVE);
    AddEnableConditions(IDC_BUTTON_PFM_MODE_DYN1, DYNAMIC_BOARD);
    AddCheckConditions(IDC_BUTTON_PFM_MODE_DYN1, DYNAMIC_BAR_OPEN);
    AddEnableConditions(IDC_BUTTON_PFM_MODE_DYN2, SECOND_DYNAMIC_BOARD);
    AddCheckConditions(IDC_BUTTON_PFM_MODE_DYN2, SECOND_DYNAMIC_BAR_OPEN);
    AddEnableConditions(IDC_CHECK_PFM_AMPLIFIER, NO_PFM);
    AddCheckConditions(IDC_CHECK_PFM_AMPLIFIER, PFM_AMPLIFIER);
    AddToolTip(IDC_BUTTON_PFM_CURVES, TIP_CURVES);
    AddToolTip(IDC_BUTTON_PFM_MODE_DUAL, TIP_DUAL);
    AddToolTip(IDC_BUTTON_PFM_MODE_LATERAL, TIP_LATERAL);
    AddToolTip(IDC_BUTTON_PFM_MODE_VERTICAL, TIP_VERTICAL);
    AddPanel(static_cast<int>(IDC_PANEL_PFM), true, false);
}

void CDialogPiezoresponse::OnUpdateControl(CCmdUI* pCmdUI)
{
    if (!OnUpdateItem(pCmdUI) && !HasConditions(pCmdUI->m_nID))
        pCmdUI->Enable(GetPiezoresponseSettings() != nullptr);
}

void CDialogPiezoresponse::ShowApplied(int iEdit, double lfValue)
{
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

void CDialogPiezoresponse::ShowTimeConstant()
{
    const CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    if (pSettings)
        ShowApplied(EDIT_TIME_CONSTANT, pSettings->GetTimeConstant());
}

void CDialogPiezoresponse::ApplyEdit(int iEdit)
{
    CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    if (!pSettings || !pEdit)
        return;
    const double lfValue = pEdit->GetValue();
    switch (iEdit)
    {
    case EDIT_AMPLITUDE:
        pSettings->SetBiasACAmplitude(lfValue / MILLI, true);
        break;
    case EDIT_FREQUENCY:
        pSettings->SetBiasACFrequency(lfValue * MILLI, true);
        break;
    default:
        // The edit holds only the allowed constants, none of them 0, shown to four decimals: the
        // nearest filter, since the integer part of 1000 / 4.4053 ms would miss 227 Hz.
        if (lfValue > 0.0)
            for (int i = 0; i < 2; ++i)
                CPiezoresponseSettings::SetLockInFilterOut(GetLockIn(i),
                                                           static_cast<int>(std::lround(MILLI / lfValue)));
    }
    pEdit->RefreshColor(false, true);
}

void CDialogPiezoresponse::OnUpdatePiezoresponse()
{
    for (int i = 0; i < EDITS; ++i)
        ApplyEdit(i);
}

LRESULT CDialogPiezoresponse::OnEditEnter(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i) == pEdit)
            ApplyEdit(i);
    return 0;
}

LRESULT CDialogPiezoresponse::OnLockInChanged(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == CCommonLockIn::LOCKIN_CHANGED_FILTER_OUT)
        ShowTimeConstant();
    return 0;
}

void CDialogPiezoresponse::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (!pScrollBar || (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID == nID)
        {
            CNumericColorEdit* pEdit = GetEdit(i);
            pEdit->SetValue(pEdit->GetSteppedValue(nSBCode == SB_LINERIGHT));
            pEdit->RefreshColor(false, true);
        }
}

void CDialogPiezoresponse::OnClose()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(WM_COMMAND, ID_PIEZORESPONSE, 0);
}

void CDialogPiezoresponse::OnModeCommand(UINT nID)
{
    OnModeButton(static_cast<int>(nID - IDC_BUTTON_PFM_MODE_VERTICAL));
}

void CDialogPiezoresponse::OnModeButton(int iMode)
{
    const CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    if (!pSettings)
        return;
    if (pSettings->IsActive())
        SwitchOff();
    else
        SwitchOn(iMode);
    UpdateDialogControls(this, FALSE);
}

void CDialogPiezoresponse::SwitchOn(int iMode)
{
    CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    if (const CString strUser = BiasOutputUser(); !strUser.IsEmpty())
    {
        ShowMessageBox("Output channel is being used by " + strUser, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CScanOptions* pOptions = GetScanOptions();
    if (pOptions && pOptions->m_bDynamicMode && !g_bDontShowDynamicOff)
        ShowMessageBoxEx(DYNAMIC_OFF_WARNING, MB_OK | MB_ICONEXCLAMATION, CString(), &g_bDontShowDynamicOff,
                         0);
    const std::vector<CString> arrReminders =
        GetConnectionReminders(iMode, pSettings->IsAmplifier(), GetLockIn(1) != nullptr);
    if (!arrReminders.empty())
    {
        CString strText = "Please make sure that:\n";
        for (const CString& strReminder : arrReminders)
            strText += "- " + strReminder + "\n";
        ShowMessageBoxCaption(strText, MB_OK | MB_ICONINFORMATION, CONNECTIONS_CAPTION);
    }
    const bool bPaused = PauseAcquisitionThread();
    pSettings->Start(iMode);
    ApplyEdit(EDIT_AMPLITUDE);
    ApplyEdit(EDIT_FREQUENCY);
    ShowTimeConstant();
    if (bPaused)
        ResumeAcquisitionThread();
}

void CDialogPiezoresponse::SwitchOff()
{
    CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    const bool bPaused = PauseAcquisitionThread();
    pSettings->Stop();
    if (!GetLockIn(1))
        ShowInformation(OSCILLATION_CONTINUOUS);
    ShowTimeConstant();
    if (bPaused)
        ResumeAcquisitionThread();
}

void CDialogPiezoresponse::OnFitPhase()
{
    CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    if (!pSettings)
        return;
    const bool bDual = GetLockIn(1) && pSettings->GetMode() == CPiezoresponseSettings::MODE_DUAL;
    ShowInformation(bDual ? FIT_WIRING_DUAL : FIT_WIRING);
    const bool bPaused = PauseAcquisitionThread();
    {
        CWaitCursor wait;
        CCommonLockIn* pRead = CPiezoresponseSettings::GetReadLockIn();
        CCommonLockIn* pSecond = pSettings->GetSecondLockIn();
        _sLockInState_t readState;
        _sLockInState_t secondState;
        CPiezoresponseSettings::SaveLockInState(pRead, &readState);
        CPiezoresponseSettings::SaveLockInState(pSecond, &secondState);
        CPiezoresponseSettings::PrepareForPhaseFit(pRead, 0.0f, PHASE_FIT_PASSES);
        CPiezoresponseSettings::PrepareForPhaseFit(pSecond, 0.0f, PHASE_FIT_PASSES);
        CPiezoresponseSettings::RestoreLockInState(pRead, readState);
        CPiezoresponseSettings::RestoreLockInState(pSecond, secondState);
    }
    if (bPaused)
        ResumeAcquisitionThread();
}

void CDialogPiezoresponse::OnCurves()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    const CPSFrameFZ* pCurves = pFrame->GetCurveFrame(GC_FRAME_KIND);
    if (!pCurves || !pCurves->GetSafeHwnd() || !pCurves->IsWindowVisible())
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_GC, 0);
    if (CPSFrameFZ* pOpen = pFrame->GetCurveFrame(GC_FRAME_KIND); pOpen && pOpen->GetSafeHwnd())
    {
        pOpen->SetFocus();
        const CModelessPropertySheetFZ* pSheet = pOpen->GetSheet();
        if (CPageDAFZSelec* pLevel = pSheet ? pSheet->GetSelectionPage() : nullptr;
            pLevel && pLevel->GetSafeHwnd())
            pLevel->SelectPFMLevel();
    }
}

void CDialogPiezoresponse::OnDynamicBar(UINT nID)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        CMainDAFrame::ToggleBar(pFrame->m_ppDialogDynamicSmall[nID - IDC_BUTTON_PFM_MODE_DYN1]);
}

void CDialogPiezoresponse::OnAmplifier()
{
    if (CPiezoresponseSettings* pSettings = GetPiezoresponseSettings())
        pSettings->SetAmplifier(IsDlgButtonChecked(static_cast<int>(IDC_CHECK_PFM_AMPLIFIER)) != 0);
}
