#include "console/DialogFeedback.h"

#include <bit>
#include <cmath>
#include <iterator>

#include "acquisition/3dModes.h"
#include "acquisition/AntiParachutingSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "console/ConsoleAccessors.h"
#include "console/CurveSheetMessages.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetForceClamp.h"
#include "console/PSFrameForceClamp.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/PPToolTip.h"
#include "data/ImageSTMAcquired.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/PLL.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "remote/DialogNanoManipulator.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/SystemCondition.h"

BEGIN_MESSAGE_MAP(CDialogFeedback, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogFeedback::OnUpdateCommand)
ON_COMMAND(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialogFeedback::OnFeedbackOnOff)
ON_COMMAND(IDC_RADIO_FEEDBACK_LINEAR, &CDialogFeedback::OnLinear)
ON_COMMAND(IDC_RADIO_FEEDBACK_LOGARITHMIC, &CDialogFeedback::OnLogarithmic)
ON_COMMAND(IDC_BUTTON_FEEDBACK_TUNE_TILT, &CDialogFeedback::OnTuneTilt)
ON_COMMAND(IDC_BUTTON_FEEDBACK_CHAIN, &CDialogFeedback::OnChain)
ON_COMMAND(IDC_BUTTON_FEEDBACK_AUTO, &CDialogFeedback::OnAutoPI)
ON_COMMAND(IDC_CHECK_ANTIPARACHUTING, &CDialogFeedback::OnAntiParachuting)
ON_COMMAND(IDC_RADIO_AP_LINEAR, &CDialogFeedback::OnAntiParachutingLinear)
ON_COMMAND(IDC_RADIO_AP_CUBIC, &CDialogFeedback::OnAntiParachutingCubic)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_FEEDBACK_CHANNEL, &CDialogFeedback::OnSelChangeFeedbackChannel)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_MESSAGE(WM_FEEDBACK_ON, &CDialogFeedback::OnFeedbackOn)
ON_MESSAGE(WM_FEEDBACK_OFF, &CDialogFeedback::OnFeedbackOn)
ON_MESSAGE(WM_FEEDBACK_P_CHANGED, &CDialogFeedback::OnFeedbackPChanged)
ON_MESSAGE(WM_FEEDBACK_I_CHANGED, &CDialogFeedback::OnFeedbackIChanged)
ON_MESSAGE(WM_FEEDBACK_SMOOTH_SET, &CDialogFeedback::OnFeedbackSmoothSet)
ON_MESSAGE(WM_FEEDBACK_CHANNEL_SELECT, &CDialogFeedback::OnFeedbackChannelSelect)
ON_MESSAGE(WM_FEEDBACK_ONOFF_REFRESH, &CDialogFeedback::OnFeedbackOnOffRefresh)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogFeedback::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogFeedback::OnNumericEnter)
ON_UPDATE_COMMAND_UI(IDC_EDIT_I, &CDialogFeedback::OnUpdateI)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_I, &CDialogFeedback::OnUpdateI)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialogFeedback::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialogFeedback::OnUpdateOnOff)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FEEDBACK_TUNE_TILT, &CDialogFeedback::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FEEDBACK_CHAIN, &CDialogFeedback::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FEEDBACK_AUTO, &CDialogFeedback::OnUpdateAuto)
END_MESSAGE_MAP()

namespace
{
constexpr int FIRST_GAIN_EDIT = CDialogFeedback::EDIT_AP_THRESHOLD_MIN;
// The search may run only while scanning cannot be paused and no Falx scan is active.
constexpr int CONDITION_SCANNING_NOT_PAUSABLE = 205;
constexpr int CONDITION_NO_FALX_SCAN = 141;
// The PLL's frequency shift is input 12, which only the networked board feeds back on.
constexpr int PLL_INPUT = 12;
constexpr int PARAMETER_FEEDBACK_CHANNEL = 43;
constexpr int PARAMETER_SET_POINT = 91;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr double DAC_LIMIT = 32767.0;
constexpr char SECTION[] = "Feedback";
constexpr char KEY_PI_FACTOR[] = "PI factor";
constexpr char WARNING[] = "Warning";
constexpr char UNIT_DSP_VOLTS[] = "DSP V";

// An edit of the bar: its controls, configuration and tooltip, in dialog units.
struct EditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int x;
    int y;
    int cxLabel;
    int cxEdit;
    int iIntegerDigits;
    int iDecimals;
    double lfMinimum;
    double lfMaximum;
    double lfStep;
    // 1 allowed, 0 not, -1 only on the networked board.
    int iSign;
};
constexpr double NO_LIMIT = 0.0;
constexpr EditRow_t EDIT_ROWS[CDialogFeedback::EDITS] = {
    {"Feedback's P in Z Axis", IDC_LABEL_P, "P :", IDC_EDIT_P, IDC_SCROLL_P, 22, 28, 16, 50, 6, 4, NO_LIMIT,
     NO_LIMIT, 0.1, -1},
    {"Feedback's I in Z Axis", IDC_LABEL_I, "I  :", IDC_EDIT_I, IDC_SCROLL_I, 22, 42, 16, 50, 6, 4, NO_LIMIT,
     NO_LIMIT, 0.05, -1},
    {"Feedback's Tilt X", IDC_LABEL_TILT, "Tilt X (nm/nm) :", IDC_EDIT_FEEDBACK_TILT,
     IDC_SCROLL_FEEDBACK_TILT, 4, 74, 60, 50, 2, 4, -99.9999, 99.9999, 0.1, 1},
    {"Feedback's Tilt Y", IDC_LABEL_TILT_Y, "Tilt Y (nm/nm) :", IDC_EDIT_FEEDBACK_TILT_Y,
     IDC_SCROLL_FEEDBACK_TILT_Y, 4, 88, 60, 50, 2, 4, -99.9999, 99.9999, 0.1, 1},
    {"Smooth input %", IDC_STATIC_SMOOTH_INPUT, "Smooth input (%) :", IDC_EDIT_FEEDBACK_SMOOTH_INPUT,
     IDC_SCROLL_FEEDBACK_SMOOTH_INPUT, 4, 104, 60, 50, 2, 3, 0.0, 99.999, 0.1, 0},
    {"Antiparachuting Threshold Min (V)", IDC_STATIC, "Min:", IDC_EDIT_AP_THRESHOLD_MIN,
     IDC_SCROLL_AP_THRESHOLD_MIN, 12, 164, 16, 34, 2, 4, -10.0, 10.0, 0.1, 1},
    {"Antiparachuting Threshold Max (V)", IDC_STATIC, "Max:", IDC_EDIT_AP_THRESHOLD_MAX,
     IDC_SCROLL_AP_THRESHOLD_MAX, 80, 164, 16, 34, 2, 4, -10.0, 10.0, 0.1, 1},
    {"Antiparachuting Gain Below Min", IDC_STATIC, "", IDC_EDIT_AP_GAIN, IDC_SCROLL_AP_GAIN, 12, 178, 16, 34,
     4, 4, NO_LIMIT, NO_LIMIT, 0.1, 1},
    {"Antiparachuting Gain Above Max", IDC_STATIC, "", IDC_EDIT_AP_GAIN2, IDC_SCROLL_AP_GAIN2, 80, 178, 16,
     34, 4, 4, NO_LIMIT, NO_LIMIT, 0.1, 1},
    {"Antiparachuting Cubic Gain 1", IDC_STATIC_AP_CUBIC_G1, "G1:", IDC_EDIT_AP_CUBIC_FACTOR,
     IDC_SCROLL_AP_CUBIC_FACTOR, 12, 206, 16, 34, 4, 4, NO_LIMIT, NO_LIMIT, 0.1, 1},
    {"Antiparachuting Cubic Gain 2", IDC_STATIC_AP_CUBIC_G2, "G2:", IDC_EDIT_AP_CUBIC_FACTOR2,
     IDC_SCROLL_AP_CUBIC_FACTOR2, 80, 206, 16, 34, 4, 4, NO_LIMIT, NO_LIMIT, 0.1, 1},
};

constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_BUTTON_FEEDBACK_ON_OFF, "On/Off", BS_PUSHBUTTON, 4, 4, 24, 20},
    {IDC_RADIO_FEEDBACK_LINEAR, "Linear", BS_AUTORADIOBUTTON, 32, 9, 44, 10},
    {IDC_RADIO_FEEDBACK_LOGARITHMIC, "Logarithmic", BS_AUTORADIOBUTTON, 80, 9, 60, 10},
    {IDC_BUTTON_FEEDBACK_CHAIN, "Chain", BS_PUSHBUTTON, 4, 28, 16, 26},
    {IDC_BUTTON_FEEDBACK_AUTO, "Auto", BS_OWNERDRAW, 112, 28, 40, 26},
    {IDC_BUTTON_FEEDBACK_TUNE_TILT, "Tune", BS_OWNERDRAW, 134, 74, 18, 26},
    {IDC_SEPARATOR_ANTIPARACHUTING, "Anti-parachuting", BS_GROUPBOX, 4, 120, 148, 102},
    {IDC_CHECK_ANTIPARACHUTING, "Anti-parachuting", BS_AUTOCHECKBOX, 10, 130, 80, 10},
    {IDC_RADIO_AP_LINEAR, "Linear", BS_AUTORADIOBUTTON, 10, 142, 50, 10},
    {IDC_RADIO_AP_CUBIC, "Cubic", BS_AUTORADIOBUTTON, 10, 194, 50, 10},
    {IDC_BUTTON_UPDATE, "&Update", BS_PUSHBUTTON, 100, 226, 52, 12},
};

// The statics that are not an edit's label.
struct StaticRow_t
{
    UINT nID;
    const char* pszText;
    int x;
    int y;
    int cx;
};
constexpr StaticRow_t STATICS[] = {
    {IDC_STATIC_FEEDBACK_KIND, "Logarithmic Feedback", 32, 10, 120},
    {IDC_LABEL_FEEDBACK_CH, "Feedback Channel:", 4, 60, 64},
    {IDC_STATIC, "Error threshold (V):", 16, 154, 100},
    {IDC_STATIC, "Gain", 16, 170, 40},
};

// The tips that never change.
struct Tip_t
{
    UINT nID;
    const char* pszText;
};
constexpr char ANTIPARACHUTING_TIP[] =
    "if feedback error is outside the threshold, the gain is applied to it";
constexpr char CUBIC_TIP[] =
    "if feedback error is negative, G1 * error^3 + error will be used. Otherwise, G2 * "
    "error^3 + error will be used";
constexpr Tip_t TIPS[] = {
    {IDC_LABEL_P, "PI Feedback Proportional parameter"},
    {IDC_LABEL_I, "PI Feedback Integral parameter"},
    {IDC_LABEL_TILT, "Tilt compensation parameter in X"},
    {IDC_LABEL_TILT_Y, "Tilt compensation parameter in Y"},
    {IDC_BUTTON_FEEDBACK_TUNE_TILT,
     "Suggests a new value for tilt compensation based on recently acquired data"},
    {IDC_BUTTON_FEEDBACK_AUTO, "Finds P and I Feedback parameters."},
    {IDC_BUTTON_UPDATE, "Update yellow parameters"},
    {IDC_SCROLL_P, "Change Proportional parameter (SHIFT --> slow, CTRL --> very slow)"},
    {IDC_SCROLL_I, "Change Integral parameter (SHIFT --> slow, CTRL --> very slow)"},
    {IDC_SCROLL_FEEDBACK_TILT, "Change Tilt (SHIFT --> slow, CTRL --> very slow)"},
    {IDC_CHECK_ANTIPARACHUTING, ANTIPARACHUTING_TIP},
    {IDC_EDIT_AP_THRESHOLD_MIN, ANTIPARACHUTING_TIP},
    {IDC_EDIT_AP_THRESHOLD_MAX, ANTIPARACHUTING_TIP},
    {IDC_EDIT_AP_GAIN, ANTIPARACHUTING_TIP},
    {IDC_EDIT_AP_GAIN2, ANTIPARACHUTING_TIP},
    {IDC_STATIC_AP_CUBIC_G1, CUBIC_TIP},
    {IDC_STATIC_AP_CUBIC_G2, CUBIC_TIP},
    {IDC_EDIT_AP_CUBIC_FACTOR, CUBIC_TIP},
    {IDC_EDIT_AP_CUBIC_FACTOR2, CUBIC_TIP},
};

// The anti-parachuting values in the order of the bar's edits from the first threshold on.
constexpr std::atomic<double> CAntiParachutingSettings::*AP_MEMBERS[] = {
    &CAntiParachutingSettings::m_lfThresholdMin, &CAntiParachutingSettings::m_lfThresholdMax,
    &CAntiParachutingSettings::m_lfGainBelowMin, &CAntiParachutingSettings::m_lfGainAboveMax,
    &CAntiParachutingSettings::m_lfCubicGain1,   &CAntiParachutingSettings::m_lfCubicGain2,
};

// The controls EnableControls switches, besides the I edit and its scroll bar.
constexpr UINT SWITCHED_CONTROLS[] = {
    IDC_BUTTON_FEEDBACK_CHAIN,
    IDC_EDIT_P,
    IDC_SCROLL_P,
    IDC_BUTTON_FEEDBACK_ON_OFF,
    IDC_EDIT_FEEDBACK_SMOOTH_INPUT,
    IDC_SCROLL_FEEDBACK_SMOOTH_INPUT,
    IDC_EDIT_FEEDBACK_TILT,
    IDC_SCROLL_FEEDBACK_TILT,
    IDC_EDIT_FEEDBACK_TILT_Y,
    IDC_SCROLL_FEEDBACK_TILT_Y,
    IDC_BUTTON_FEEDBACK_TUNE_TILT,
    IDC_COMBO_FEEDBACK_CHANNEL,
    IDC_BUTTON_UPDATE,
    IDC_RADIO_FEEDBACK_LINEAR,
    IDC_RADIO_FEEDBACK_LOGARITHMIC,
};

double FromFloatBits(WPARAM wParam)
{
    return std::bit_cast<float>(static_cast<unsigned int>(wParam));
}

bool IsSTMHead()
{
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    return bSTM;
}

bool IsNetworkedBoard()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678();
}

// Whether the row's edit takes negative values on this board.
bool IsSignAllowed(const EditRow_t& row)
{
    return row.iSign == 1 || (row.iSign == -1 && IsNetworkedBoard());
}

// The combo's updater: the chosen name is the bar's to check, so it only notes it.
void NoteChannelName(void* /*pOwner*/, LPCVOID /*pArgument*/) {}
} // namespace

CDialogFeedback::CDialogFeedback()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogFeedback::~CDialogFeedback()
{
    if (const CFeedback* pFeedback = GetFeedback())
        if (CIniFile* pIni = GetIniFile())
            pIni->SetNumber(SECTION, KEY_PI_FACTOR, pFeedback->m_lfPIFactor);
    Unregister();
}

void CDialogFeedback::Unregister()
{
    ClearRegistration(this, &GetDialogFeedback, &SetDialogFeedback);
    ClearRegistration(static_cast<CFeedbackBarInterface*>(this), &GetFeedbackBarInterface,
                      &SetFeedbackBarInterface);
}

BOOL CDialogFeedback::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 241);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        const int xEdit = row.x + row.cxLabel + 2;
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(row.x, row.y + 2, row.cxLabel, 10), this, row.nLabelID) ||
            !GetEdit(i)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(xEdit, row.y, row.cxEdit, 12), this, row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ,
                             DialogUnitRect(xEdit + row.cxEdit + 2, row.y, 12, 12), this, row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    for (const StaticRow_t& row : STATICS)
    {
        auto pStatic = std::make_unique<CStatic>();
        if (!pStatic->Create(row.pszText, WS_CHILD | WS_VISIBLE | SS_LEFT,
                             DialogUnitRect(row.x, row.y, row.cx, 10), this, row.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pStatic));
    }
    if (!m_comboChannel.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                               DialogUnitRect(70, 58, 82, 100), this, IDC_COMBO_FEEDBACK_CHANNEL))
        return FALSE;
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return TRUE;
}

bool CDialogFeedback::IsValueAllowed(int iEdit, double lfValue)
{
    if (iEdit < 0 || iEdit >= EDITS || !std::isfinite(lfValue))
        return false;
    const EditRow_t& row = EDIT_ROWS[iEdit];
    if (lfValue < 0 && !IsSignAllowed(row))
        return false;
    if (std::fabs(lfValue) >= std::pow(10.0, row.iIntegerDigits))
        return false;
    return (row.lfMinimum == NO_LIMIT || lfValue >= row.lfMinimum) &&
           (row.lfMaximum == NO_LIMIT || lfValue <= row.lfMaximum);
}

void CDialogFeedback::ConfigureEdits(const CFeedback& feedback)
{
    const CAntiParachutingSettings& ap = *feedback.m_pAntiParachutingSettings;
    const double values[EDITS] = {feedback.m_lfP,      feedback.m_lfI,          feedback.m_fTiltX,
                                  feedback.m_fTiltY,   feedback.m_fSmoothInput, ap.m_lfThresholdMin,
                                  ap.m_lfThresholdMax, ap.m_lfGainBelowMin,     ap.m_lfGainAboveMax,
                                  ap.m_lfCubicGain1,   ap.m_lfCubicGain2};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, IsSignAllowed(row), row.iIntegerDigits,
                            row.iDecimals, true, values[i], row.pszName);
        pEdit->SetSteps(0, row.lfStep, 0.01, 0.001);
        if (row.lfMinimum != NO_LIMIT || row.lfMaximum != NO_LIMIT)
        {
            pEdit->SetMinimum(row.lfMinimum, true);
            pEdit->SetMaximum(row.lfMaximum, true);
        }
        ShowApplied(i, values[i]);
    }
    CheckDlgButton(static_cast<int>(IDC_CHECK_ANTIPARACHUTING), ap.m_bEnabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_AP_CUBIC), ap.m_bCubic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_AP_LINEAR), ap.m_bCubic ? BST_UNCHECKED : BST_CHECKED);
}

void CDialogFeedback::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    CFeedback* pFeedback = GetFeedback();
    if (m_bFirstInit)
    {
        m_bFirstInit = false;
        if (pFeedback)
        {
            if (CIniFile* pIni = GetIniFile())
                pFeedback->m_lfPIFactor = pIni->GetNumber(SECTION, KEY_PI_FACTOR);
            ConfigureEdits(*pFeedback);
        }
        for (const Tip_t& tip : TIPS)
            AddToolTip(tip.nID, tip.pszText);
        for (const UINT nID : {IDC_LABEL_FEEDBACK_CH, IDC_BUTTON_FEEDBACK_ON_OFF, IDC_STATIC_SMOOTH_INPUT,
                               IDC_EDIT_FEEDBACK_SMOOTH_INPUT, IDC_BUTTON_FEEDBACK_CHAIN})
            AddToolTip(nID, " ");
        AddPanel(static_cast<int>(IDC_SEPARATOR_ANTIPARACHUTING), true, false);
        SetWindowText(CAPTION);
        m_comboChannel.FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, this, &NoteChannelName);
        SetDialogFeedback(this);
        SetFeedbackBarInterface(this);
    }
    for (const UINT nID : {IDC_EDIT_P, IDC_SCROLL_P, IDC_EDIT_FEEDBACK_TILT, IDC_SCROLL_FEEDBACK_TILT,
                           IDC_EDIT_FEEDBACK_SMOOTH_INPUT, IDC_SCROLL_FEEDBACK_SMOOTH_INPUT})
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(TRUE);
    if (!m_buttonAuto.GetSafeHwnd())
    {
        m_buttonAuto.AttachToItem(static_cast<int>(IDC_BUTTON_FEEDBACK_AUTO), this, RGB(192, 192, 192),
                                  RGB(0, 128, 0), RGB(126, 126, 126), 1);
        m_buttonTuneTilt.AttachToItem(static_cast<int>(IDC_BUTTON_FEEDBACK_TUNE_TILT), this,
                                      RGB(192, 192, 192), RGB(0, 0, 255), RGB(126, 126, 126), 1);
    }
    UpdateOnOffButton();
    UpdateChainButton();
    UpdateKindText();
    UpdateChannelCombo();
    // Linear or logarithmic is the user's choice on heads other than tunnelling ones.
    const bool bSTM = IsSTMHead();
    for (const UINT nID : {IDC_RADIO_FEEDBACK_LINEAR, IDC_RADIO_FEEDBACK_LOGARITHMIC})
        if (CWnd* pRadio = GetDlgItem(static_cast<int>(nID)))
            pRadio->ShowWindow(bSTM ? SW_HIDE : SW_SHOW);
    if (CWnd* pKind = GetDlgItem(static_cast<int>(IDC_STATIC_FEEDBACK_KIND)))
        pKind->ShowWindow(bSTM ? SW_SHOW : SW_HIDE);
    if (pFeedback && !bSTM)
    {
        CheckDlgButton(static_cast<int>(IDC_RADIO_FEEDBACK_LINEAR),
                       pFeedback->m_bLinear ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_RADIO_FEEDBACK_LOGARITHMIC),
                       pFeedback->m_bLinear ? BST_UNCHECKED : BST_CHECKED);
    }
    // A board that is not ready cannot shape the error.
    CDsp* pDsp = GetDsp();
    if (pFeedback && pDsp && !pDsp->IsBoardReady())
    {
        CheckDlgButton(static_cast<int>(IDC_CHECK_ANTIPARACHUTING), BST_UNCHECKED);
        if (CWnd* pCheck = GetDlgItem(static_cast<int>(IDC_CHECK_ANTIPARACHUTING)))
            pCheck->EnableWindow(FALSE);
        pFeedback->m_pAntiParachutingSettings->m_bEnabled = false;
    }
    UpdateToolTips();
}

void CDialogFeedback::OnDestroy()
{
    for (const UINT nID : {IDC_BUTTON_FEEDBACK_ON_OFF, IDC_BUTTON_FEEDBACK_CHAIN})
        if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))))
            DestroyButtonIcon(pButton);
    Unregister();
    CZoltDialogBar::OnDestroy();
}

CString CDialogFeedback::GetToolTipText(UINT nID)
{
    ToolTipRecord record;
    CWnd* pControl = GetDlgItem(static_cast<int>(nID));
    return pControl && GetToolTip() && GetToolTip()->GetTool(record, pControl, nID) ? record.strText
                                                                                    : CString();
}

void CDialogFeedback::ShowApplied(int iEdit, double lfValue)
{
    GetEdit(iEdit)->SetValue(lfValue);
    GetEdit(iEdit)->RefreshColor(false, true);
}

void CDialogFeedback::DownloadController(CFeedback& feedback)
{
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro ? pMicro->StopThread(TRUE, TRUE, TRUE) : FALSE;
    if (!feedback.UpdateDSP())
        LogMessage("[CDialogFeedback::OnUpdate] The board did not take P = %g, I = %g", feedback.m_lfP.load(),
                   feedback.m_lfI.load());
    if (bStopped)
        pMicro->RestartThread();
}

void CDialogFeedback::OnUpdate()
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback)
        return;
    const double lfOldP = pFeedback->m_lfP;
    const double lfOldI = pFeedback->m_lfI;
    pFeedback->SetI(GetEdit(EDIT_I)->GetValue(), true, 1, false, false);
    pFeedback->SetP(GetEdit(EDIT_P)->GetValue(), true, 1, false, false);
    // What the bar shows as applied is what the board runs.
    if (pFeedback->m_lfP != lfOldP || pFeedback->m_lfI != lfOldI)
        DownloadController(*pFeedback);
    pFeedback->m_fTiltX = static_cast<float>(GetEdit(EDIT_TILT_X)->GetValue());
    pFeedback->m_fTiltY = static_cast<float>(GetEdit(EDIT_TILT_Y)->GetValue());
    pFeedback->m_fSmoothInput = static_cast<float>(GetEdit(EDIT_SMOOTH)->GetValue());
    CAntiParachutingSettings& ap = *pFeedback->m_pAntiParachutingSettings;
    ap.m_bEnabled = IsDlgButtonChecked(static_cast<int>(IDC_CHECK_ANTIPARACHUTING)) == BST_CHECKED;
    ap.m_bCubic = IsDlgButtonChecked(static_cast<int>(IDC_RADIO_AP_CUBIC)) == BST_CHECKED;
    for (int i = FIRST_GAIN_EDIT; i < EDITS; ++i)
        (ap.*AP_MEMBERS[i - FIRST_GAIN_EDIT]) = GetEdit(i)->GetValue();
    if (GetEdit(EDIT_TILT_X)->IsModified() || GetEdit(EDIT_TILT_Y)->IsModified())
        if (CMicro* pMicro = GetMicro())
            pMicro->ChangeTiltXY(GetEdit(EDIT_TILT_X)->GetValue(), GetEdit(EDIT_TILT_Y)->GetValue(), TRUE);
    if (pFeedback->m_bPIConnected)
        GetEdit(EDIT_I)->SetValue(pFeedback->m_lfI);
    for (int i = 0; i < EDITS; ++i)
        GetEdit(i)->RefreshColor(false, true);
    pFeedback->WriteSettings();
    UpdateToolTips();
    CDialogOpticalFiberEtching::FollowScanPanels();
    TellNanoManipulatorOfChanges();
}

void CDialogFeedback::ApplyTilt(double lfTiltX, double lfTiltY)
{
    SetTiltXEdit(lfTiltX);
    SetTiltYEdit(lfTiltY);
    OnUpdate();
}

void CDialogFeedback::OnPISearchEnded()
{
    if (!GetSafeHwnd())
        return;
    EnableControls(true, true);
    if (CTopoDlgBar* pScanBar = GetTopoDlgBar())
        pScanBar->EnableErrorScaleSafe(true, true);
}

void CDialogFeedback::SetTiltXEdit(double lfValue)
{
    GetEdit(EDIT_TILT_X)->SetValue(lfValue);
}

void CDialogFeedback::SetTiltYEdit(double lfValue)
{
    GetEdit(EDIT_TILT_Y)->SetValue(lfValue);
}

void CDialogFeedback::SetSmoothEdit(double lfValue)
{
    GetEdit(EDIT_SMOOTH)->SetValue(lfValue);
}

void CDialogFeedback::UpdateOnOffButton()
{
    const CFeedback* pFeedback = GetFeedback();
    const bool bOn = pFeedback && pFeedback->m_iFeedback != 0;
    m_nOnOffIcon = bOn ? IDI_ICON_FEEDBACK_ON : IDI_ICON_FEEDBACK_OFF;
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_FEEDBACK_ON_OFF))))
        SetButtonIcon(m_nOnOffIcon, pButton, 0.7);
    UpdateToolTip(IDC_BUTTON_FEEDBACK_ON_OFF,
                  bOn ? "PI Feedback control is active" : "PI Feedback control is not active");
}

void CDialogFeedback::UpdateChainButton()
{
    const CFeedback* pFeedback = GetFeedback();
    const bool bLinked = pFeedback && pFeedback->m_bPIConnected;
    m_nChainIcon = bLinked ? IDI_ICON_CHAIN_LINKED : IDI_ICON_CHAIN_FREE;
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_FEEDBACK_CHAIN))))
        SetButtonIcon(m_nChainIcon, pButton, 0.7);
    CString strTip = "PI parameters ratio is not fixed. P and I can be freely modified.";
    if (bLinked)
        strTip.Format("PI parameters ratio is fixed. I will be %f times P.", pFeedback->m_lfPIFactor.load());
    UpdateToolTip(IDC_BUTTON_FEEDBACK_CHAIN, strTip);
}

void CDialogFeedback::UpdateKindText()
{
    bool bLinearHead = false;
    ReadActiveHead(
        [&bLinearHead](const CHeadSettings& head)
        { bLinearHead = head.IsAFM() || head.IsSNOM() || head.IsInterferometer() || head.IsMFM(); });
    const CFeedback* pFeedback = GetFeedback();
    m_strKind = bLinearHead ? "Main Linear Feedback" : "Logarithmic Feedback";
    m_strKind += pFeedback && pFeedback->m_iFeedback != 0 ? " On" : " Off";
    SetDlgItemText(static_cast<int>(IDC_STATIC_FEEDBACK_KIND), m_strKind);
}

void CDialogFeedback::UpdateChannelCombo()
{
    const CFeedback* pFeedback = GetFeedback();
    m_comboChannel.FillChannelList(CHANNEL_LIST_ACQUIRED, false);
    if (pFeedback)
        SelectComboStringExact(&m_comboChannel, -1, pFeedback->GetChannelName());
}

void CDialogFeedback::ReselectChannel()
{
    const CFeedback* pFeedback = GetFeedback();
    if (pFeedback)
        SelectComboStringExact(&m_comboChannel, -1, pFeedback->GetChannelName());
}

void CDialogFeedback::UpdateToolTips()
{
    const CFeedback* pFeedback = GetFeedback();
    CString strChannel;
    strChannel.Format("Reference input channel: %s",
                      pFeedback ? pFeedback->GetChannelName().GetString() : "");
    UpdateToolTip(IDC_LABEL_FEEDBACK_CH, strChannel);
    const double s = GetEdit(EDIT_SMOOTH)->GetValue();
    CString strSmooth;
    strSmooth.Format(
        "The feedback input will be the %.1f%% of the last measured value and the other %.1f%% of "
        "previous data",
        100.0 - s, s);
    UpdateToolTip(IDC_STATIC_SMOOTH_INPUT, strSmooth);
    UpdateToolTip(IDC_EDIT_FEEDBACK_SMOOTH_INPUT, strSmooth);
    UpdateOnOffButton();
    UpdateChainButton();
}

void CDialogFeedback::EnableControls(bool bEnable, bool bPost)
{
    const CFeedback* pFeedback = GetFeedback();
    const bool bILinked = pFeedback && pFeedback->m_bPIConnected;
    std::vector<UINT> arrIDs(std::begin(SWITCHED_CONTROLS), std::end(SWITCHED_CONTROLS));
    if (!bILinked)
    {
        arrIDs.push_back(IDC_EDIT_I);
        arrIDs.push_back(IDC_SCROLL_I);
    }
    for (const UINT nID : arrIDs)
    {
        if (bPost)
            PostMessage(WM_ENABLE_DLG_ITEM, nID, bEnable ? TRUE : FALSE);
        else if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(bEnable ? TRUE : FALSE);
    }
    if (bPost)
        PostMessage(WM_REDRAW_BAR, 0, 0);
    else
        Invalidate(TRUE);
}

void CDialogFeedback::OnFeedbackOnOff()
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback)
        return;
    if (pFeedback->m_iFeedback != 0)
    {
        if (!m_bDontAskRemoveFeedback &&
            (ShowMessageBoxEx(REMOVE_FEEDBACK_TEXT, MB_YESNO | MB_ICONEXCLAMATION, WARNING,
                              &m_bDontAskRemoveFeedback, 0) &
             ~static_cast<int>(MB_CHECKBOXCHECKED)) != IDYES)
        {
            m_bDontAskRemoveFeedback = false;
            return;
        }
        pFeedback->SetFeedback(0, false);
        // The values bar shows where the loop left the tip.
        const CMicro* pMicro = GetMicro();
        const CDADoc* pDoc = GetDADoc();
        if (CValues* pValues = pDoc ? pDoc->GetValues() : nullptr; pValues && pMicro)
        {
            pValues->m_lfZPosition = pMicro->ZDACToNanometersWithPolarity(GetCurrentZ());
            const CMainDAFrame* pFrame = GetMainDAFrame();
            if (CWnd* pValuesBar = pFrame ? pFrame->m_pValuesDlgBar : nullptr;
                pValuesBar && pValuesBar->GetSafeHwnd())
                pValuesBar->PostMessage(WM_Z_POSITION_UPDATE, 0, 0);
        }
        BroadcastToAcquisitionPanels(WM_FEEDBACK_OFF, 0, 0, true);
    }
    else
    {
        pFeedback->SetFeedback(1, false);
        BroadcastToAcquisitionPanels(WM_FEEDBACK_ON, 0, 0, true);
    }
    UpdateOnOffButton();
    UpdateKindText();
}

void CDialogFeedback::SetLinear(bool bLinear)
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback)
        return;
    pFeedback->m_bLinear = bLinear;
    CheckDlgButton(static_cast<int>(IDC_RADIO_FEEDBACK_LINEAR), bLinear ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_FEEDBACK_LOGARITHMIC), bLinear ? BST_UNCHECKED : BST_CHECKED);
    const CTopo* pTopo = GetTopo();
    if (CMicro* pMicro = GetMicro(); pMicro && pTopo)
        pMicro->ChangeSetPoint(pTopo->GetSetPoint(UNIT_DSP_VOLTS));
}

void CDialogFeedback::OnLinear()
{
    SetLinear(true);
}

void CDialogFeedback::OnLogarithmic()
{
    SetLinear(false);
}

void CDialogFeedback::OnTuneTilt()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    TuneTilt(pFrame ? pFrame->GetLastLineDrawn() : -1);
}

bool CDialogFeedback::TuneTilt(int iRow)
{
    const C3dModes* p3dModes = Get3dModes();
    const CMicro* pMicro = GetMicro();
    const CFeedback* pFeedback = GetFeedback();
    const CDADoc* pDoc = GetDADoc();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if ((p3dModes && p3dModes->IsActive()) || !pMicro || !pFeedback || !pDoc || !pInputs ||
        pMicro->IsFastAmplitudeNull() || pMicro->IsSlowAmplitudeNull())
        return false;
    const CChannel* pTopography = pInputs->FindChannel("Topography");
    const CImageSTMAcquired* pImage =
        pTopography ? pDoc->GetAcquiredImage(true, pTopography->GetMainDataIndex()) : nullptr;
    // A line that is not in the image, or too short to slope, suggests nothing.
    if (!pImage || iRow < 0 || iRow >= pImage->GetRows() || pImage->GetColumns() < 2)
        return false;
    const CRealPoint tilt = pFeedback->EstimateTilt(pImage->m_mxData[iRow], pImage->GetColumns(), 0.0);
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    double lfPolarity = 1.0;
    if (pPiezo)
        lfPolarity = pPiezo->IsAuxZScannerInUse() ? pPiezo->GetAuxZScannerPolarity() : pPiezo->GetZPolarity();
    SetTiltXEdit(GetEdit(EDIT_TILT_X)->GetValue() + tilt.x * lfPolarity);
    SetTiltYEdit(GetEdit(EDIT_TILT_Y)->GetValue() + tilt.y * lfPolarity);
    return true;
}

void CDialogFeedback::OnChain()
{
    CFeedback* pFeedback = GetFeedback();
    const double lfP = GetEdit(EDIT_P)->GetValue();
    if (!pFeedback || lfP == 0.0)
        return;
    pFeedback->m_lfPIFactor = GetEdit(EDIT_I)->GetValue() / lfP;
    pFeedback->m_bPIConnected = !pFeedback->m_bPIConnected;
    UpdateChainButton();
}

void CDialogFeedback::OnAutoPI()
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback)
        return;
    CheckDlgButton(static_cast<int>(IDC_BUTTON_FEEDBACK_AUTO), BST_UNCHECKED);
    if (pFeedback->m_bPISearching)
    {
        pFeedback->StopPISearch();
        EnableControls(true, false);
        return;
    }
    EnableControls(false, false);
    if (CTopoDlgBar* pScanBar = GetTopoDlgBar())
        pScanBar->EnableErrorScale(false);
    if (!pFeedback->StartPISearch())
    {
        EnableControls(true, false);
        if (CTopoDlgBar* pScanBar = GetTopoDlgBar())
            pScanBar->EnableErrorScale(true);
    }
}

void CDialogFeedback::OnAntiParachuting()
{
    if (CFeedback* pFeedback = GetFeedback())
        pFeedback->m_pAntiParachutingSettings->m_bEnabled =
            !pFeedback->m_pAntiParachutingSettings->m_bEnabled;
}

void CDialogFeedback::OnAntiParachutingLinear()
{
    if (CFeedback* pFeedback = GetFeedback())
        pFeedback->m_pAntiParachutingSettings->m_bCubic = false;
    CheckDlgButton(static_cast<int>(IDC_RADIO_AP_LINEAR), BST_CHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_AP_CUBIC), BST_UNCHECKED);
    OnUpdate();
}

void CDialogFeedback::OnAntiParachutingCubic()
{
    if (CFeedback* pFeedback = GetFeedback())
        pFeedback->m_pAntiParachutingSettings->m_bCubic = true;
    CheckDlgButton(static_cast<int>(IDC_RADIO_AP_LINEAR), BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_AP_CUBIC), BST_CHECKED);
    OnUpdate();
}

bool CDialogFeedback::SendChannelAndSetPoint(int iChannel, double lfSetPointDAC)
{
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (!pMicro || !pDPRam)
        return true;
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    pDPRam->SetDPRamParameter(iChannel, PARAMETER_FEEDBACK_CHANNEL);
    pDPRam->SetDPRamParameter(static_cast<int>(std::trunc(lfSetPointDAC)), PARAMETER_SET_POINT);
    const BOOL bTaken = pMicro->DoDSPAction(DO_GET_CONTROLLER_WITH_SETPOINT);
    if (bStopped)
        pMicro->RestartThread();
    return bTaken != FALSE;
}

void CDialogFeedback::OnSelChangeFeedbackChannel()
{
    CFeedback* pFeedback = GetFeedback();
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    CTopo* pTopo = GetTopo();
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    auto* pNew = pInputs
                     ? dynamic_cast<CChannelInput*>(pInputs->FindChannel(m_comboChannel.GetSelectedText()))
                     : nullptr;
    if (!pFeedback || !pNew || !pTopo)
    {
        ReselectChannel();
        return;
    }
    CChannelInput* pOld = pFeedback->m_pChannel;
    if (pNew == pOld)
        return;
    const CString strOldUnit = pScanBar ? pScanBar->m_strSetPointUnit
                               : pOld   ? pOld->GetUnitName()
                                        : CString(UNIT_DSP_VOLTS);
    const double lfOldDSPVolts = pTopo->GetSetPoint(UNIT_DSP_VOLTS);
    const double lfShown = pTopo->GetSetPoint(strOldUnit);
    const bool bPLLInput = pNew->GetPrimaryNumber() == PLL_INPUT && IsNetworkedBoard();
    CString strNewUnit;
    double lfNewValue = 0.0;
    double lfNewDAC = 0.0;
    if (bPLLInput)
    {
        const CCommonLockIn* pLockIn = GetLockIn(0);
        const CPLL* pPLL = pLockIn ? pLockIn->GetPLL() : nullptr;
        if (!pPLL || !pPLL->IsActive())
        {
            ShowMessageBox(ACTIVATE_PLL_TEXT, MB_ICONEXCLAMATION);
            ReselectChannel();
            return;
        }
        pInputs->ReadAllValues();
        lfNewDAC = pInputs->GetLastValue(PLL_INPUT);
        strNewUnit = "Hz";
        lfNewValue = lfNewDAC * 10.0 / 32768.0 * pLockIn->GetOutputAttenuation() * 1000.0;
    }
    // The set point keeps its value where the new channel has the unit; otherwise its volts.
    pFeedback->SetChannel(pNew);
    if (!bPLLInput)
    {
        strNewUnit = pNew->HasUnit(strOldUnit) ? strOldUnit : pNew->GetUnitName();
        lfNewValue = pNew->HasUnit(strOldUnit) ? lfShown : DSPVoltsToUnit(lfOldDSPVolts, strNewUnit);
        lfNewDAC =
            std::clamp(UnitToDSPVolts(lfNewValue, strNewUnit) * DAC_UNITS_PER_VOLT, -DAC_LIMIT, DAC_LIMIT);
    }
    const bool bConvert = bPLLInput || UnitToDSPVolts(lfNewValue, strNewUnit) != lfOldDSPVolts;
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const bool bWizard = pFrame && pFrame->m_bIsWizardDAFrame;
    auto refuse = [&]()
    {
        pFeedback->SetChannel(pOld);
        ReselectChannel();
    };
    if (!bWizard)
    {
        CString strQuestion;
        strQuestion.Format(SET_POINT_CHANGE_TEXT, lfNewValue, strNewUnit.GetString());
        if (bConvert && !m_bDontAskSetPointChange &&
            (ShowMessageBoxEx(strQuestion, MB_YESNO | MB_ICONEXCLAMATION, WARNING, &m_bDontAskSetPointChange,
                              0) &
             ~static_cast<int>(MB_CHECKBOXCHECKED)) != IDYES)
        {
            m_bDontAskSetPointChange = false;
            refuse();
            return;
        }
        if (!m_bDontAskChangeChannel && (ShowMessageBoxEx(CHANGE_CHANNEL_TEXT, MB_YESNO | MB_ICONEXCLAMATION,
                                                          WARNING, &m_bDontAskChangeChannel, 0) &
                                         ~static_cast<int>(MB_CHECKBOXCHECKED)) != IDYES)
        {
            m_bDontAskChangeChannel = false;
            refuse();
            return;
        }
    }
    if (bConvert)
    {
        if (!SendChannelAndSetPoint(pNew->GetPrimaryNumber(), lfNewDAC))
        {
            // The board runs the old loop still: so does the program.
            LogMessage("[CDialogFeedback::OnSelChangeFeedbackChannel] The board did not take channel %d: "
                       "channel %d stays",
                       pNew->GetPrimaryNumber(), pOld ? pOld->GetPrimaryNumber() : -1);
            refuse();
            return;
        }
        pTopo->SetSetPoint(lfNewValue, strNewUnit);
    }
    if (pScanBar)
    {
        pScanBar->m_strSetPointUnit = strNewUnit;
        pScanBar->FillSetPointUnits(false);
        pScanBar->SetSignalGainEdit(GetInputGain());
        if (bConvert)
            pScanBar->OnSend();
    }
    // The force-clamp programme's set points were given on the old channel: the clamp window's
    // present page hears of the new one.
    const CPSFrameForceClamp* pClamp = pFrame ? pFrame->GetPSFrameForceClamp() : nullptr;
    if (CPropertyPage* pPage = pClamp && pClamp->GetSheet() ? pClamp->GetSheet()->GetActivePage() : nullptr)
        pPage->PostMessage(WM_FEEDBACK_CHANNEL_CHANGED, 0, 0);
    UpdateToolTips();
    CDialogOpticalFiberEtching::FollowScanPanels();
}

int CDialogFeedback::EditOfScrollBar(UINT nScrollID) const
{
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID == nScrollID)
            return i;
    return EDITS;
}

void CDialogFeedback::StoreEdit(int iEdit)
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback)
        return;
    const double lfValue = GetEdit(iEdit)->GetValue();
    switch (iEdit)
    {
    case EDIT_P:
        pFeedback->SetP(lfValue, true, 1, false, false);
        // A linked I has followed P.
        if (pFeedback->m_bPIConnected)
            ShowApplied(EDIT_I, pFeedback->m_lfI);
        break;
    case EDIT_I:
        pFeedback->SetI(lfValue, true, 1, false, false);
        break;
    case EDIT_TILT_X:
        pFeedback->m_fTiltX = static_cast<float>(lfValue);
        break;
    case EDIT_TILT_Y:
        pFeedback->m_fTiltY = static_cast<float>(lfValue);
        break;
    case EDIT_SMOOTH:
        pFeedback->m_fSmoothInput = static_cast<float>(lfValue);
        break;
    case EDIT_AP_CUBIC_G1:
    case EDIT_AP_CUBIC_G2:
        // Only stepped: Update stores them.
        return;
    default:
        (pFeedback->m_pAntiParachutingSettings.get()->*AP_MEMBERS[iEdit - FIRST_GAIN_EDIT]) = lfValue;
        break;
    }
    GetEdit(iEdit)->RefreshColor(false, true);
    CDialogOpticalFiberEtching::FollowScanPanels();
}

void CDialogFeedback::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const int iEdit = EditOfScrollBar(static_cast<UINT>(pScrollBar->GetDlgCtrlID()));
    if (iEdit == EDITS || !GetEdit(iEdit)->IsWindowEnabled())
        return;
    GetEdit(iEdit)->Step(nSBCode == SB_LINERIGHT);
    StoreEdit(iEdit);
    UpdateToolTips();
}

LRESULT CDialogFeedback::OnFeedbackOn(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateOnOffButton();
    UpdateKindText();
    return 0;
}

LRESULT CDialogFeedback::OnFeedbackPChanged(WPARAM wParam, LPARAM lParam)
{
    const double lfValue = FromFloatBits(wParam);
    if (GetEdit(EDIT_P)->GetValue() != lfValue)
        GetEdit(EDIT_P)->SetValue(lfValue);
    if (lParam != 0)
        GetEdit(EDIT_P)->RefreshColor(false, true);
    return 0;
}

LRESULT CDialogFeedback::OnFeedbackIChanged(WPARAM wParam, LPARAM lParam)
{
    const double lfValue = FromFloatBits(wParam);
    if (GetEdit(EDIT_I)->GetValue() != lfValue)
        GetEdit(EDIT_I)->SetValue(lfValue);
    if (lParam != 0)
        GetEdit(EDIT_I)->RefreshColor(false, true);
    return 0;
}

LRESULT CDialogFeedback::OnFeedbackSmoothSet(WPARAM wParam, LPARAM /*lParam*/)
{
    const double lfValue = FromFloatBits(wParam);
    if (CFeedback* pFeedback = GetFeedback())
        pFeedback->m_fSmoothInput = static_cast<float>(lfValue);
    ShowApplied(EDIT_SMOOTH, lfValue);
    return 0;
}

LRESULT CDialogFeedback::OnFeedbackChannelSelect(WPARAM wParam, LPARAM /*lParam*/)
{
    CFeedback* pFeedback = GetFeedback();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    auto* pChannel = pInputs
                         ? dynamic_cast<CChannelInput*>(pInputs->GetChannelByNumber(static_cast<int>(wParam)))
                         : nullptr;
    if (pFeedback && pChannel)
    {
        pFeedback->SetChannel(pChannel);
        UpdateChannelCombo();
    }
    return 0;
}

LRESULT CDialogFeedback::OnFeedbackOnOffRefresh(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateOnOffButton();
    return 0;
}

LRESULT CDialogFeedback::OnNumericChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    const CFeedback* pFeedback = GetFeedback();
    if (pFeedback && pFeedback->m_bPIConnected &&
        lParam == reinterpret_cast<LPARAM>(static_cast<CWnd*>(GetEdit(EDIT_P))))
        ShowApplied(EDIT_I, GetEdit(EDIT_P)->GetValue() * pFeedback->m_lfPIFactor);
    return 0;
}

LRESULT CDialogFeedback::OnNumericEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // Confirming any edit applies them all.
    OnUpdate();
    return 0;
}

void CDialogFeedback::OnUpdateI(CCmdUI* pCmdUI)
{
    const CFeedback* pFeedback = GetFeedback();
    pCmdUI->Enable(!pFeedback || !pFeedback->m_bPIConnected);
}

void CDialogFeedback::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDialogFeedback::OnUpdateOnOff(CCmdUI* pCmdUI)
{
    // A spectroscopy-imaging run drives the loop itself, and so do 3D modes that sweep Z.
    const CDADoc* pDoc = GetDADoc();
    const CSpectroscopyImagingSettings* pImaging = pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
    const C3dModes* p3dModes = Get3dModes();
    const bool bSweepingZ = p3dModes && p3dModes->IsActive() && p3dModes->HasZAxis();
    pCmdUI->Enable((!pImaging || !pImaging->m_bActive) && !bSweepingZ);
}

void CDialogFeedback::OnUpdateAuto(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CSystemCondition(CONDITION_SCANNING_NOT_PAUSABLE).IsMet() &&
                   CSystemCondition(CONDITION_NO_FALX_SCAN).IsMet());
}
