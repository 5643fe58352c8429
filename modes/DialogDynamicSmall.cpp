#include "modes/DialogDynamicSmall.h"

#include <iterator>
#include <new>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DspThreadPause.h"
#include "acquisition/EFMData.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/ScanOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPiezoresponse.h"
#include "console/DialogRetrace.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/PLL.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogDynamicAdvancedSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WaitCursor.h"
#include "remote/DialogNanoManipulator.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"

namespace
{
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
constexpr float TUNE_PHASE_OFFSET = 180.0f;
// The input whose raw value the centring takes as the frequency. "Channel 12" names the input, not
// the channel on it: with a lock-in that channel is called "Excitation frequency".
constexpr int CENTRE_INPUT = 12;
constexpr const char* CENTRE_CHANNEL = "Channel 12";
constexpr int FEEDBACK_ON_PLL_INPUT = 12;

enum eCondition
{
    ANALOG_PLL_ACTIVE = 7,
    DYNAMIC_MODE_ACTIVE = 127,
    NO_PFM = 195,
    NO_DUAL_PFM = 196
};

struct BarEdit_t
{
    UINT nID;
    UINT nScrollID;
    const char* pszName;
    bool bNegative;
    int iIntegerDigits;
    int iDecimals;
};
// In the order of eBarEdit.
constexpr BarEdit_t BAR_EDITS[CDialogDynamicSmall::BAR_EDITS] = {
    {IDC_PLL_EDIT_PHASE_P, IDC_PLL_SCROLL_PHASE_P, "Phase P", false, 4, 2},
    {IDC_PLL_EDIT_PHASE_I, IDC_PLL_SCROLL_PHASE_I, "Phase I", false, 4, 2},
    {IDC_EDIT_AMPL_FB_P, IDC_SCROLL_AMPL_FB_P, "Amplitude P", true, 0x7fff, 4},
    {IDC_EDIT_AMPL_FB_I, IDC_SCROLL_AMPL_FB_I, "Amplitude I", true, 0x7fff, 4},
    {IDC_EDIT_AMPL_FB_SETPOINT, IDC_SCROLL_AMPL_FB_SETPOINT, "Amplitude Set Point", true, 1, 6},
};

constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD CHECK_PUSH = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD RADIO = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD LABEL = SS_LEFT;
constexpr DWORD SCROLL = SBS_HORZ;
// Label, edit and scroll bar of one row.
#define ROW(label, labelID, editID, scrollID, y)                                                             \
    {"Static", label, LABEL, 6, (y) + 2, 70, 10, labelID}, {"Edit", "", EDIT, 78, y, 60, 12, editID},        \
    {                                                                                                        \
        "ScrollBar", "", SCROLL, 140, y, 16, 12, scrollID                                                    \
    }
const std::vector<CDialog::UnitItem_t> BAR_ITEMS = {
    {"Button", "", PUSH, 4, 4, 22, 14, IDC_BUTTON_DYNAMIC_ACTIVE},
    {"Static", "", LABEL, 8, 6, 12, 10, IDC_STATIC_DYNAMIC_ACTIVE},
    {"Static", "2nd", LABEL, 30, 7, 16, 10, IDC_STATIC_2ND_DYNAMIC},
    {"Button", "Update", PUSH, 50, 4, 36, 14, IDC_BUTTON_DYNAMIC_UPDATE},
    {"Button", "Advanced ...", PUSH, 88, 4, 44, 14, IDC_BUTTON_ADVANCED_SETTINGS},
    {"Button", "Fit", PUSH, 134, 4, 26, 14, IDC_BUTTON_DYNAMIC_TUNE_PHASE},
    ROW("Amplitude (V):", IDC_DYNAMIC_STATIC_AMPLITUDE, IDC_DYNAMIC_EDIT_AMPLITUDE,
        IDC_DYNAMIC_SCROLL_AMPLITUDE, 22),
    ROW("Frequency (Hz):", IDC_DYNAMIC_STATIC_EDIT_FREQ, IDC_DYNAMIC_EDIT_FREQ, IDC_DYNAMIC_SCROLL_FREQ, 36),
    ROW("Phase (Deg):", IDC_DYNAMIC_STATIC_PHASE, IDC_DYNAMIC_EDIT_PHASE, IDC_DYNAMIC_SCROLL_PHASE, 50),
    ROW("Frq. Scan Sensitivity (KHz/V):", IDC_STATIC_FREQ_SCAN_SENS,
        IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY, IDC_DYNAMIC_SCROLL_FREQUENCY_SCAN_SENSITIVITY, 64),
    {"Static", "", LABEL, 6, 78, 150, 10, IDC_STATIC_FSG_RANGE_AND_RES},
    {"Button", "Gains and filters", BS_GROUPBOX, 2, 90, 162, 100, IDC_DIALOG_DYNAMIC_SEPARATOR_GAINS},
    ROW("Gain in:", IDC_DYNAMIC_STATIC_GAIN_IN, IDC_DYNAMIC_EDIT_GAIN_IN, IDC_DYNAMIC_SCROLL_GAIN_IN, 102),
    ROW("Gain out X:", IDC_DYNAMIC_STATIC_GAIN_OUT_X, IDC_DYNAMIC_EDIT_GAIN_OUT_X,
        IDC_DYNAMIC_SCROLL_GAIN_OUT_X, 116),
    ROW("Gain out Y:", IDC_DYNAMIC_STATIC_GAIN_OUT_Y, IDC_DYNAMIC_EDIT_GAIN_OUT_Y,
        IDC_DYNAMIC_SCROLL_GAIN_OUT_Y, 130),
    ROW("Filter out (Hz):", IDC_DYNAMIC_STATIC_FILTER_OUT, IDC_DYNAMIC_EDIT_FILTER_OUT,
        IDC_DYNAMIC_SCROLL_FILTER_OUT, 144),
    {"Button", "Low-pass in (KHz):", CHECK, 6, 160, 70, 10, IDC_CHECK_DYNAMIC_FILTER_IN_LOW},
    {"Edit", "", EDIT, 78, 158, 60, 12, IDC_DYNAMIC_EDIT_FILTER_IN_LOW},
    {"ScrollBar", "", SCROLL, 140, 158, 16, 12, IDC_DYNAMIC_SCROLL_FILTER_IN_LOW},
    {"Button", "High-pass in (KHz):", CHECK, 6, 174, 70, 10, IDC_CHECK_DYNAMIC_FILTER_IN_HI},
    {"Static", "High-pass in (KHz):", LABEL, 6, 174, 70, 10, IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH},
    {"Edit", "", EDIT, 78, 172, 60, 12, IDC_DYNAMIC_EDIT_FILTER_IN_HIGH},
    {"ScrollBar", "", SCROLL, 140, 172, 16, 12, IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH},
    {"Button", "PLL", BS_GROUPBOX, 2, 192, 162, 92, IDC_DIALOG_DYNAMIC_SEPARATOR_PLL},
    {"Button", "PLL: No", CHECK_PUSH, 6, 204, 50, 14, IDC_PLL_CHECK_PLL},
    {"Button", "Analog", RADIO | WS_GROUP, 62, 206, 44, 10, IDC_RADIO_PLL_ANALOG},
    {"Button", "Digital", RADIO, 108, 206, 44, 10, IDC_RADIO_PLL_DIGITAL},
    ROW("Phase P:", IDC_STATIC, IDC_PLL_EDIT_PHASE_P, IDC_PLL_SCROLL_PHASE_P, 222),
    ROW("Phase I:", IDC_STATIC, IDC_PLL_EDIT_PHASE_I, IDC_PLL_SCROLL_PHASE_I, 236),
    {"Button", "Filter output", CHECK, 6, 254, 60, 10, IDC_CHECK_PLL_FILTER_OUTPUT},
    {"Button", "Center Output", PUSH, 68, 252, 54, 14, IDC_PLL_CENTER_OUTPUT},
    {"Button", "Update", PUSH, 124, 252, 36, 14, IDC_BUTTON_PLL_UPDATE},
    {"Button", "Amplitude feedback", BS_GROUPBOX, 2, 286, 162, 76, IDC_DIALOG_DYNAMIC_SEPARATOR_AMPL_FB},
    {"Button", "Active: No", CHECK_PUSH, 6, 298, 50, 14, IDC_CHECK_AMPL_FB},
    ROW("P:", IDC_STATIC, IDC_EDIT_AMPL_FB_P, IDC_SCROLL_AMPL_FB_P, 316),
    ROW("I:", IDC_STATIC, IDC_EDIT_AMPL_FB_I, IDC_SCROLL_AMPL_FB_I, 330),
    ROW("Set point (V):", IDC_STATIC, IDC_EDIT_AMPL_FB_SETPOINT, IDC_SCROLL_AMPL_FB_SETPOINT, 344),
};
#undef ROW
constexpr int BAR_WIDTH = 166;
constexpr int BAR_HEIGHT = 364;

struct Tip_t
{
    UINT nID;
    const char* pszText;
};
constexpr Tip_t ROW_TIPS[] = {
    {IDC_DYNAMIC_STATIC_EDIT_FREQ, "Current frequency"},
    {IDC_DYNAMIC_EDIT_FREQ, "Current frequency"},
    {IDC_DYNAMIC_SCROLL_FREQ, "Current frequency"},
    {IDC_DYNAMIC_STATIC_AMPLITUDE, "Excitation amplitude"},
    {IDC_DYNAMIC_EDIT_AMPLITUDE, "Excitation amplitude"},
    {IDC_DYNAMIC_SCROLL_AMPLITUDE, "Excitation amplitude"},
    {IDC_DYNAMIC_STATIC_PHASE, "Reference phase"},
    {IDC_DYNAMIC_EDIT_PHASE, "Reference phase"},
    {IDC_DYNAMIC_SCROLL_PHASE, "Reference phase"},
    {IDC_DYNAMIC_STATIC_FILTER_OUT, "Low-pass filter for the output (DC) signals"},
    {IDC_DYNAMIC_EDIT_FILTER_OUT, "Low-pass filter for the output (DC) signals"},
    {IDC_DYNAMIC_SCROLL_FILTER_OUT, "Low-pass filter for the output (DC) signals"},
    {IDC_CHECK_DYNAMIC_FILTER_IN_LOW, "Low-pass filter for the input (AC) signal"},
    {IDC_DYNAMIC_EDIT_FILTER_IN_LOW, "Low-pass filter for the input (AC) signal"},
    {IDC_DYNAMIC_SCROLL_FILTER_IN_LOW, "Low-pass filter for the input (AC) signal"},
    {IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH, "High-pass filter for the input (AC) signal"},
    {IDC_DYNAMIC_EDIT_FILTER_IN_HIGH, "High-pass filter for the input (AC) signal"},
    {IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH, "High-pass filter for the input (AC) signal"},
    {IDC_DYNAMIC_STATIC_GAIN_IN, "Input (AC) signal gain"},
    {IDC_DYNAMIC_EDIT_GAIN_IN, "Input (AC) signal gain"},
    {IDC_DYNAMIC_SCROLL_GAIN_IN, "Input (AC) signal gain"},
    {IDC_DYNAMIC_STATIC_GAIN_OUT_X, "Output X (DC) signal gain"},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_X, "Output X (DC) signal gain"},
    {IDC_DYNAMIC_SCROLL_GAIN_OUT_X, "Output X (DC) signal gain"},
    {IDC_DYNAMIC_STATIC_GAIN_OUT_Y, "Output Y (DC) signal gain"},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_Y, "Output Y (DC) signal gain"},
    {IDC_DYNAMIC_SCROLL_GAIN_OUT_Y, "Output Y (DC) signal gain"},
};
// The first unit's controls that dual PFM drives, and every unit's output filter that PFM sets.
constexpr UINT DUAL_PFM_LOCKED[] = {IDC_DYNAMIC_EDIT_AMPLITUDE, IDC_DYNAMIC_SCROLL_AMPLITUDE,
                                    IDC_DYNAMIC_EDIT_FREQ, IDC_DYNAMIC_SCROLL_FREQ, IDC_DYNAMIC_EDIT_PHASE};
constexpr UINT PFM_LOCKED[] = {IDC_DYNAMIC_EDIT_FILTER_OUT, IDC_DYNAMIC_SCROLL_FILTER_OUT};

bool IsNetworkedBoard()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678();
}

bool IsStmHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->IsSTM();
}

void RegisterDynamicBarConditions()
{
    CSystemCondition::Register(
        ANALOG_PLL_ACTIVE,
        []
        {
            const CCommonLockIn* pUnit = GetDADoc() ? GetLockIn(0) : nullptr;
            const CPLL* pPLL = pUnit ? pUnit->GetPLL() : nullptr;
            return pPLL && pPLL->IsActive() && pPLL->IsAnalog() ? TRUE : FALSE;
        },
        "Analog PLL must be active");
    CSystemCondition::Register(
        DYNAMIC_MODE_ACTIVE,
        []
        {
            const CScanOptions* pOptions = GetScanOptions();
            return pOptions && pOptions->m_bDynamicMode ? TRUE : FALSE;
        },
        "Dynamic mode must be active.");
    // The PFM conditions the bar's controls follow.
    RegisterPiezoresponseConditions();
}

} // namespace

BEGIN_MESSAGE_MAP(CDialogDynamicSmall, CDialogBarResizing)
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_MOVE()
ON_WM_HSCROLL()
ON_COMMAND(IDC_BUTTON_DYNAMIC_UPDATE, &CDialogDynamicSmall::OnUpdate)
ON_COMMAND(IDC_BUTTON_PLL_UPDATE, &CDialogDynamicSmall::OnUpdate)
ON_COMMAND(IDC_BUTTON_DYNAMIC_ACTIVE, &CDialogDynamicSmall::OnDynamicActive)
ON_COMMAND(IDC_BUTTON_ADVANCED_SETTINGS, &CDialogDynamicSmall::OnAdvancedSettings)
ON_COMMAND(IDC_CHECK_DYNAMIC_FILTER_IN_LOW, &CDialogDynamicSmall::OnLowPassFilter)
ON_COMMAND(IDC_CHECK_DYNAMIC_FILTER_IN_HI, &CDialogDynamicSmall::OnHighPassFilter)
ON_COMMAND(IDC_BUTTON_DYNAMIC_TUNE_PHASE, &CDialogDynamicSmall::OnTunePhase)
ON_COMMAND(IDC_RADIO_PLL_ANALOG, &CDialogDynamicSmall::OnAnalogPLL)
ON_COMMAND(IDC_RADIO_PLL_DIGITAL, &CDialogDynamicSmall::OnDigitalPLL)
ON_COMMAND(IDC_CHECK_PLL_FILTER_OUTPUT, &CDialogDynamicSmall::OnFilterOutput)
ON_COMMAND(IDC_PLL_CENTER_OUTPUT, &CDialogDynamicSmall::OnCenterOutput)
ON_COMMAND(IDC_PLL_CHECK_PLL, &CDialogDynamicSmall::OnPLLCheck)
ON_COMMAND(IDC_CHECK_AMPL_FB, &CDialogDynamicSmall::OnAmplitudeFeedbackCheck)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_DYNAMIC_UPDATE, &CDialogDynamicSmall::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_PLL_UPDATE, &CDialogDynamicSmall::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_ADVANCED_SETTINGS, &CDialogDynamicSmall::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_DYNAMIC_TUNE_PHASE, &CDialogDynamicSmall::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(IDC_CHECK_AMPL_FB, &CDialogDynamicSmall::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_DYNAMIC_ACTIVE, &CDialogDynamicSmall::OnUpdateDynamicActive)
ON_UPDATE_COMMAND_UI(IDC_STATIC_DYNAMIC_ACTIVE, &CDialogDynamicSmall::OnUpdateDynamicActive)
ON_UPDATE_COMMAND_UI(IDC_CHECK_DYNAMIC_FILTER_IN_LOW, &CDialogDynamicSmall::OnUpdateLowPass)
ON_UPDATE_COMMAND_UI(IDC_CHECK_DYNAMIC_FILTER_IN_HI, &CDialogDynamicSmall::OnUpdateHighPass)
ON_UPDATE_COMMAND_UI(IDC_RADIO_PLL_ANALOG, &CDialogDynamicSmall::OnUpdateAnalogPLL)
ON_UPDATE_COMMAND_UI(IDC_RADIO_PLL_DIGITAL, &CDialogDynamicSmall::OnUpdateDigitalPLL)
ON_UPDATE_COMMAND_UI(IDC_CHECK_PLL_FILTER_OUTPUT, &CDialogDynamicSmall::OnUpdateFilterOutput)
ON_UPDATE_COMMAND_UI(IDC_PLL_CHECK_PLL, &CDialogDynamicSmall::OnUpdatePLLCheck)
ON_UPDATE_COMMAND_UI(IDC_PLL_CENTER_OUTPUT, &CDialogDynamicSmall::OnUpdateConditioned)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_EDIT_AMPLITUDE, &CDialogDynamicSmall::OnUpdateConditioned)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_SCROLL_AMPLITUDE, &CDialogDynamicSmall::OnUpdateConditioned)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_EDIT_FREQ, &CDialogDynamicSmall::OnUpdateConditioned)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_SCROLL_FREQ, &CDialogDynamicSmall::OnUpdateConditioned)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_EDIT_PHASE, &CDialogDynamicSmall::OnUpdateConditioned)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_EDIT_FILTER_OUT, &CDialogDynamicSmall::OnUpdateConditioned)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_SCROLL_FILTER_OUT, &CDialogDynamicSmall::OnUpdateConditioned)
ON_MESSAGE(WM_LOCKIN_CHANGED, &CDialogDynamicSmall::OnLockInChangedMessage)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogDynamicSmall::OnNumericStepped)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogDynamicSmall::OnIgnored)
ON_MESSAGE(WM_LITHO_SET_PLL, &CDialogDynamicSmall::OnLithoSetPLL)
END_MESSAGE_MAP()

CDialogDynamicSmall::CDialogDynamicSmall(CCommonLockIn* pLockIn, CPLL* pPLL)
    : m_pCommonLockIn(pLockIn), m_pPLL(pPLL)
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpBarEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, RGB(255, 255, 255), GREY, YELLOW, LIGHT_YELLOW,
                                                    RGB(0, 0, 0));
}

CDialogDynamicSmall::~CDialogDynamicSmall() = default;

bool CDialogDynamicSmall::IsSecondUnit() const
{
    return m_pCommonLockIn && m_pCommonLockIn->m_iUnitIndex == 1;
}

bool CDialogDynamicSmall::HasActiveButton() const
{
    return IsSecondUnit() || IsStmHead();
}

CNumericColorEdit* CDialogDynamicSmall::GetBarEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < BAR_EDITS ? m_tpBarEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

CNumericColorEdit* CDialogDynamicSmall::GetBarEditForScrollBar(UINT nID) const
{
    for (int i = 0; i < BAR_EDITS; ++i)
        if (::BAR_EDITS[i].nScrollID == nID)
            return GetBarEdit(i);
    return nullptr;
}

BOOL CDialogDynamicSmall::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, BAR_WIDTH, BAR_HEIGHT);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    if (!CreateDialogItems(BAR_ITEMS, this, m_arrControls))
        return FALSE;
    return GetSlider().Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(6, 64, 150, 12), this,
                              IDC_SLIDER_FREQ_SHIFT_GAIN);
}

void CDialogDynamicSmall::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    CCommonLockIn* pUnit = m_pCommonLockIn;
    InitControls(this, pUnit);
    const double tlfValues[BAR_EDITS] = {m_pPLL ? m_pPLL->GetP() : 0.0, m_pPLL ? m_pPLL->GetI() : 0.0,
                                         pUnit ? pUnit->GetAmplP() : 0.0, pUnit ? pUnit->GetAmplI() : 0.0,
                                         pUnit ? pUnit->GetAmplSetPoint() : 0.0};
    for (int i = 0; i < BAR_EDITS; ++i)
    {
        const BarEdit_t& row = ::BAR_EDITS[i];
        CNumericColorEdit* pEdit = GetBarEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nID), this, row.bNegative, row.iIntegerDigits, row.iDecimals,
                            true, tlfValues[i], row.pszName);
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    }
    for (const int i : {BAR_EDIT_PHASE_P, BAR_EDIT_PHASE_I})
    {
        GetBarEdit(i)->SetMinimum(0.0, true);
        GetBarEdit(i)->SetMaximum(ANALOG_PLL_MAXIMUM, true);
    }
    if (m_pPLL)
    {
        if (pUnit && pUnit->IsComputedInDsp())
        {
            GetDlgItem(IDC_RADIO_PLL_DIGITAL)->ShowWindow(SW_HIDE);
            GetDlgItem(IDC_RADIO_PLL_ANALOG)->ShowWindow(SW_HIDE);
            m_pPLL->SetDigital();
        }
        if (!m_pPLL->IsAnalog() && !CanSelectDigitalPLL())
            m_pPLL->SetAnalog();
        CheckDlgButton(IDC_RADIO_PLL_ANALOG, m_pPLL->IsAnalog() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_RADIO_PLL_DIGITAL, m_pPLL->IsAnalog() ? BST_UNCHECKED : BST_CHECKED);
        SetPLLMode(m_pPLL->IsAnalog());
    }
    SetWindowText(IsSecondUnit() ? CAPTION_2ND : CAPTION);
    GetDlgItem(IDC_STATIC_2ND_DYNAMIC)->ShowWindow(IsSecondUnit() ? SW_SHOW : SW_HIDE);
    const bool bButton = HasActiveButton();
    GetDlgItem(IDC_BUTTON_DYNAMIC_ACTIVE)->ShowWindow(bButton ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_STATIC_DYNAMIC_ACTIVE)->ShowWindow(bButton ? SW_HIDE : SW_SHOW);
    if (!bButton)
        m_iconActive.SubclassIcon(static_cast<int>(IDC_STATIC_DYNAMIC_ACTIVE), this);
    RefreshControls();
    ApplyFrequencyCoupling();
    UpdatePLLLimits();
    RegisterDynamicBarConditions();
    AddEnableConditions(IDC_PLL_CENTER_OUTPUT, DYNAMIC_MODE_ACTIVE, ANALOG_PLL_ACTIVE);
    if (IsSecondUnit())
        GetDlgItem(IDC_PLL_CENTER_OUTPUT)->ShowWindow(SW_HIDE);
    AddPanel(static_cast<int>(IDC_DIALOG_DYNAMIC_SEPARATOR_PLL), true, false);
    AddPanel(static_cast<int>(IDC_DIALOG_DYNAMIC_SEPARATOR_GAINS), true, false);
    AddPanel(static_cast<int>(IDC_DIALOG_DYNAMIC_SEPARATOR_AMPL_FB), IsNetworkedBoard(), false);
    AddToolTipNoText(IDC_PLL_CHECK_PLL);
    AddToolTipNoText(IDC_PLL_CENTER_OUTPUT);
    for (const Tip_t& tip : ROW_TIPS)
        AddToolTip(tip.nID, tip.pszText);
    if (!IsSecondUnit())
        for (const UINT nID : DUAL_PFM_LOCKED)
            AddEnableConditions(nID, NO_DUAL_PFM);
    for (const UINT nID : PFM_LOCKED)
        AddEnableConditions(nID, NO_PFM);
    UpdateStateToolTips();
    if (pUnit)
        SetDialogDynamicSmallWindow(pUnit->m_iUnitIndex, GetSafeHwnd());
}

void CDialogDynamicSmall::OnDestroy()
{
    if (m_pCommonLockIn && GetDialogDynamicSmallWindow(m_pCommonLockIn->m_iUnitIndex) == GetSafeHwnd())
        SetDialogDynamicSmallWindow(m_pCommonLockIn->m_iUnitIndex, nullptr);
    DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_BUTTON_DYNAMIC_ACTIVE)));
    CDialogBarResizing::OnDestroy();
}

void CDialogDynamicSmall::SetPLLMode(bool bAnalog)
{
    for (const int i : {BAR_EDIT_PHASE_P, BAR_EDIT_PHASE_I})
    {
        CNumericColorEdit* pEdit = GetBarEdit(i);
        if (!pEdit->GetSafeHwnd())
            continue;
        if (bAnalog)
        {
            if (pEdit->GetValue() > ANALOG_PLL_MAXIMUM)
                pEdit->SetValue(ANALOG_PLL_MAXIMUM);
            pEdit->SetMinimum(0.0, true);
            pEdit->SetMaximum(ANALOG_PLL_MAXIMUM, true);
            pEdit->SetMaxIntegerDigits(4);
            pEdit->SetDecimals(2);
            pEdit->SetAllowNegative(false);
        }
        else
        {
            pEdit->SetMinimum(-DIGITAL_PLL_LIMIT, true);
            pEdit->SetMaximum(DIGITAL_PLL_LIMIT, true);
            pEdit->SetMaxIntegerDigits(6);
            pEdit->SetDecimals(4);
            pEdit->SetAllowNegative(true);
        }
    }
}

void CDialogDynamicSmall::OnEditChanged(CNumericColorEdit* pEdit, bool bForce)
{
    if (!pEdit || !pEdit->GetSafeHwnd() || (!pEdit->IsModified() && !bForce))
        return;
    const double lfValue = pEdit->GetValue();
    CCommonLockIn* pUnit = m_pCommonLockIn;
    if (pEdit == GetBarEdit(BAR_EDIT_PHASE_P))
    {
        if (m_pPLL)
        {
            m_pPLL->SetP(static_cast<float>(lfValue));
            pEdit->SetValue(m_pPLL->GetP());
        }
    }
    else if (pEdit == GetBarEdit(BAR_EDIT_PHASE_I))
    {
        if (m_pPLL)
        {
            m_pPLL->SetI(static_cast<float>(lfValue));
            pEdit->SetValue(m_pPLL->GetI());
        }
    }
    else if (pEdit == GetBarEdit(BAR_EDIT_AMPL_P))
    {
        if (pUnit)
            pUnit->SetAmplP(lfValue);
    }
    else if (pEdit == GetBarEdit(BAR_EDIT_AMPL_I))
    {
        if (pUnit)
            pUnit->SetAmplI(lfValue);
    }
    else if (pEdit == GetBarEdit(BAR_EDIT_AMPL_SET_POINT))
    {
        if (pUnit)
            pUnit->SetAmplSetPoint(lfValue);
    }
    else
        CLockInSettingsInterface::OnEditChanged(pUnit, pEdit, false);
    pEdit->RefreshColor(false, true);
}

void CDialogDynamicSmall::RefreshControls()
{
    const CCommonLockIn* pUnit = m_pCommonLockIn;
    const double tlfValues[BAR_EDITS] = {m_pPLL ? m_pPLL->GetP() : 0.0, m_pPLL ? m_pPLL->GetI() : 0.0,
                                         pUnit ? pUnit->GetAmplP() : 0.0, pUnit ? pUnit->GetAmplI() : 0.0,
                                         pUnit ? pUnit->GetAmplSetPoint() : 0.0};
    for (int i = 0; i < BAR_EDITS; ++i)
        if (CNumericColorEdit* pEdit = GetBarEdit(i); pEdit->GetSafeHwnd())
        {
            pEdit->SetValue(tlfValues[i]);
            pEdit->RefreshColor(false, true);
        }
    CLockInSettingsInterface::RefreshControls(m_pCommonLockIn);
}

void CDialogDynamicSmall::ApplyAll(bool bForce)
{
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpBarEdits)
        OnEditChanged(pEdit.get(), bForce);
    {
        const CDspThreadPause pause;
        CLockInSettingsInterface::ApplyAll(m_pCommonLockIn, bForce);
    }
    TellNanoManipulatorOfChanges();
}

void CDialogDynamicSmall::UpdatePLLLimits()
{
    CNumericColorEdit* pP = GetBarEdit(BAR_EDIT_PHASE_P);
    CNumericColorEdit* pI = GetBarEdit(BAR_EDIT_PHASE_I);
    if (!pP->GetSafeHwnd() || !pI->GetSafeHwnd())
        return;
    OnEditChanged(pP, true);
    OnEditChanged(pI, true);
    if (!m_pPLL || !m_pPLL->IsAnalog() || !m_pCommonLockIn)
        return;
    const double lfMaximumP =
        m_pCommonLockIn->GetOutputAttenuation() / PHASE_P_SENSITIVITY * ANALOG_PLL_MAXIMUM;
    pP->SetMaximum(lfMaximumP, true);
    if (pP->GetValue() > lfMaximumP)
    {
        pP->SetValue(lfMaximumP);
        OnEditChanged(pP, true);
    }
    pI->SetMaximum(ANALOG_PLL_MAXIMUM, true);
    if (pI->GetValue() > ANALOG_PLL_MAXIMUM)
    {
        pI->SetValue(ANALOG_PLL_MAXIMUM);
        OnEditChanged(pI, true);
    }
}

void CDialogDynamicSmall::ApplyFrequencyCoupling()
{
    CLockInSettingsInterface::ApplyFrequencyCoupling(m_pCommonLockIn);
}

void CDialogDynamicSmall::LimitAmplitude()
{
    CLockInSettingsInterface::LimitAmplitude(m_pCommonLockIn);
}

void CDialogDynamicSmall::UpdateStateToolTips()
{
    const bool bPLL = m_pPLL && m_pPLL->IsActive();
    UpdateToolTip(IDC_PLL_CHECK_PLL, bPLL ? "PLL is active" : "PLL is not active");
    const bool bAmplitude = m_pCommonLockIn && m_pCommonLockIn->IsAmplActive();
    UpdateToolTip(IDC_CHECK_AMPL_FB, bAmplitude ? "Dissipation amplitude feedback is active"
                                                : "Dissipation amplitude feedback is not active");
}

bool CDialogDynamicSmall::CanSelectDigitalPLL() const
{
    if (m_pPLL && m_pPLL->IsActive())
        return false;
    return !(IsSecondUnit() && !IsNetworkedBoard());
}

void CDialogDynamicSmall::OnUpdate()
{
    ApplyAll(false);
}

void CDialogDynamicSmall::OnDynamicActive()
{
    CCommonLockIn* pUnit = m_pCommonLockIn;
    if (!pUnit || (!IsSecondUnit() && !IsStmHead()))
        return;
    const CEFMData* pEFM = GetEFMData();
    if (pEFM && pEFM->m_bEFMActive)
    {
        if (pUnit->IsActive())
            ShowMessageBox(EFM_ACTIVE_TEXT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CPiezoresponseSettings* pPFM = GetPiezoresponseSettings();
    if (IsSecondUnit() && pPFM && pPFM->IsActive())
    {
        if (pUnit->IsActive())
            ShowMessageBox(PFM_ACTIVE_TEXT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pUnit->SetActive(!pUnit->IsActive());
    pUnit->SetGeneralConmutationIn(pUnit->IsActive(), TRUE);
}

void CDialogDynamicSmall::OnAdvancedSettings()
{
    CDialogDynamicAdvancedSettings dialog(m_pCommonLockIn, this);
    if (dialog.DoModal() != IDOK)
        return;
    LimitAmplitude();
    ApplyFrequencyCoupling();
}

void CDialogDynamicSmall::OnLowPassFilter()
{
    if (m_pCommonLockIn)
        OnLowPassCheck(m_pCommonLockIn);
}

void CDialogDynamicSmall::OnHighPassFilter()
{
    if (m_pCommonLockIn)
        OnHighPassCheck(m_pCommonLockIn);
}

void CDialogDynamicSmall::OnTunePhase()
{
    CCommonLockIn* pUnit = m_pCommonLockIn;
    if (!pUnit)
        return;
    const CWaitCursor wait;
    const CDspThreadPause pause;
    if (CMicro* pMicro = GetMicro())
        pMicro->DoDSPAction(DO_NOTHING);
    pUnit->AutoPhase(TUNE_PHASE_OFFSET);
    ShowPhase(pUnit->GetPhase());
}

void CDialogDynamicSmall::OnAnalogPLL()
{
    SetPLLMode(true);
    if (m_pPLL)
        m_pPLL->SetAnalog();
    UpdatePLLLimits();
}

void CDialogDynamicSmall::OnDigitalPLL()
{
    SetPLLMode(false);
    if (m_pPLL)
        m_pPLL->SetDigital();
}

void CDialogDynamicSmall::OnFilterOutput()
{
    if (m_pPLL)
        m_pPLL->SetRange(IsDlgButtonChecked(IDC_CHECK_PLL_FILTER_OUTPUT) == BST_CHECKED ? 1 : 0);
}

void CDialogDynamicSmall::OnCenterOutput()
{
    const CDspThreadPause pause;
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pInputs || !m_pCommonLockIn)
        return;
    pInputs->ReadAllValues();
    const short iRaw = pInputs->GetLastValue(CENTRE_INPUT);
    if (const CChannel* pChannel = pInputs->FindChannel(CENTRE_CHANNEL, false))
        CLockInSettingsInterface::SetFrequency(m_pCommonLockIn, pChannel->DACToPhysical(iRaw));
}

void CDialogDynamicSmall::ShowPLLCheckText()
{
    const bool bOn = IsDlgButtonChecked(IDC_PLL_CHECK_PLL) == BST_CHECKED;
    SetDlgItemText(IDC_PLL_CHECK_PLL, bOn ? "PLL: Yes" : "PLL: No");
}

void CDialogDynamicSmall::OnPLLCheck()
{
    if (m_pPLL)
        m_pPLL->SetActive(IsDlgButtonChecked(IDC_PLL_CHECK_PLL) == BST_CHECKED);
    ShowPLLCheckText();
    if (CTopoDlgBar* pTopo = GetTopoDlgBar())
        pTopo->RefreshSetPoint();
    UpdateStateToolTips();
}

void CDialogDynamicSmall::OnAmplitudeFeedbackCheck()
{
    const bool bOn = IsDlgButtonChecked(IDC_CHECK_AMPL_FB) == BST_CHECKED;
    if (m_pCommonLockIn)
        m_pCommonLockIn->SetAmplActive(bOn);
    SetDlgItemText(IDC_CHECK_AMPL_FB, bOn ? "Active: Yes" : "Active: No");
    UpdateStateToolTips();
}

void CDialogDynamicSmall::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    const bool bSlider = nID == IDC_SLIDER_FREQ_SHIFT_GAIN;
    if (!bSlider && nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT)
        return;
    const CDspThreadPause pause;
    if (CNumericColorEdit* pEdit = GetBarEditForScrollBar(nID))
    {
        pEdit->Step(nSBCode == SB_LINERIGHT);
        OnEditChanged(pEdit, false);
    }
    else
        CLockInSettingsInterface::OnHScroll(m_pCommonLockIn, nSBCode, nPos, pScrollBar);
}

void CDialogDynamicSmall::OnClose()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(WM_COMMAND, IsSecondUnit() ? ID_DYNAMIC_SMALL_2 : ID_DYNAMIC_SMALL, 0);
}

void CDialogDynamicSmall::OnMove(int x, int y)
{
    CDialogBarResizing::OnMove(x, y);
    // A docked bar dragged along shows its controls at once.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CDialogDynamicSmall::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDialogDynamicSmall::OnUpdateDynamicActive(CCmdUI* pCmdUI)
{
    const bool bActive = m_pCommonLockIn && m_pCommonLockIn->IsActive();
    pCmdUI->Enable(TRUE);
    if (!HasActiveButton())
    {
        if (pCmdUI->m_nID == IDC_STATIC_DYNAMIC_ACTIVE && m_iconActive.GetSafeHwnd())
            m_iconActive.SetActive(nullptr, bActive);
        return;
    }
    // The icon is made afresh only when the state it shows changes.
    if (pCmdUI->m_nID != IDC_BUTTON_DYNAMIC_ACTIVE || m_iShownActive == (bActive ? 1 : 0))
        return;
    m_iShownActive = bActive ? 1 : 0;
    SetCheckButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_BUTTON_DYNAMIC_ACTIVE)), bActive, true, -1, -1,
                       CHECK_BUTTON_ICON_DEFAULT_FRACTION);
}

void CDialogDynamicSmall::OnUpdateLowPass(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_pCommonLockIn && m_pCommonLockIn->IsLowPassFilterOn() ? 1 : 0);
}

void CDialogDynamicSmall::OnUpdateHighPass(CCmdUI* pCmdUI)
{
    const bool bSwitchable = m_pCommonLockIn && m_pCommonLockIn->CanSwitchHighPassFilter();
    pCmdUI->Enable(bSwitchable);
    pCmdUI->SetCheck(!bSwitchable || m_pCommonLockIn->IsHighPassFilterOn() ? 1 : 0);
}

void CDialogDynamicSmall::OnUpdateAnalogPLL(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPLL && !m_pPLL->IsActive());
}

void CDialogDynamicSmall::OnUpdateDigitalPLL(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanSelectDigitalPLL());
}

void CDialogDynamicSmall::OnUpdateFilterOutput(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCommonLockIn && m_pPLL && m_pPLL->IsAnalog());
}

void CDialogDynamicSmall::OnUpdatePLLCheck(CCmdUI* pCmdUI)
{
    const CFeedback* pFeedback = GetFeedback();
    const bool bLocked = IsNetworkedBoard() && !IsSecondUnit() && m_pPLL && m_pPLL->IsActive() && pFeedback &&
                         pFeedback->GetChannelNumber() == FEEDBACK_ON_PLL_INPUT;
    pCmdUI->Enable(!bLocked);
}

void CDialogDynamicSmall::OnUpdateConditioned(CCmdUI* pCmdUI)
{
    EnableByConditions(pCmdUI);
}

LRESULT CDialogDynamicSmall::OnLockInChangedMessage(WPARAM wParam, LPARAM lParam)
{
    OnLockInChanged(m_pCommonLockIn, static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT CDialogDynamicSmall::OnNumericStepped(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // ApplyAll stops the DSP thread around what reaches the unit.
    ApplyAll(false);
    return 0;
}

LRESULT CDialogDynamicSmall::OnIgnored(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return 0;
}

LRESULT CDialogDynamicSmall::OnLithoSetPLL(WPARAM wParam, LPARAM /*lParam*/)
{
    const bool bRequest = wParam == 1;
    // The program waits for the acknowledgement of a PLL not in the state asked, whatever the box
    // shows.
    const bool bChecked = IsDlgButtonChecked(IDC_PLL_CHECK_PLL) == BST_CHECKED;
    if (bChecked == bRequest && (!m_pPLL || m_pPLL->IsActive() == bRequest))
        return 0;
    CheckDlgButton(IDC_PLL_CHECK_PLL, bRequest ? BST_CHECKED : BST_UNCHECKED);
    OnPLLCheck();
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetDPRamParameter(1, LITHO_PLL_DONE_PARAMETER);
    return 0;
}

CDialogDynamicSmall* GetDialogDynamicSmall(int iIndex)
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pFrame || iIndex < 0 || iIndex >= LOCK_IN_PANELS)
        return nullptr;
    auto* pBar = dynamic_cast<CDialogDynamicSmall*>(pFrame->m_ppDialogDynamicSmall[iIndex]);
    return pBar && pBar->GetSafeHwnd() ? pBar : nullptr;
}

CZoltDialogBar* MakeDialogDynamicSmall(int iLockInBoard)
{
    CCommonLockIn* pUnit = ::GetLockIn(iLockInBoard);
    return pUnit ? new (std::nothrow) CDialogDynamicSmall(pUnit, pUnit->GetPLL()) : nullptr;
}
