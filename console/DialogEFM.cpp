#include "console/DialogEFM.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "acquisition/2ndFeedback.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/DspThreadPause.h"
#include "acquisition/EFMData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanBarInterface.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPageInputChannel.h"
#include "console/DialogPiezoresponse.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/ProgressInStatus.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogDynamicSmall.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"

namespace
{
constexpr double MILLI = 1000.0;
constexpr double INPUT_GAINS[] = {1, 2, 3, 10, 30, 100};
constexpr double OUTPUT_GAINS[] = {1, 2, 5, 10};
constexpr double BOARD_OUTPUT_FILTERS[] = {10,   19,   34,   59,    227,   395,  688,
                                           2660, 4641, 8079, 30824, 53778, 93613};
constexpr double MIN_HALF_RANGE_MV = 1000.0;
constexpr double MAX_HALF_RANGE_MV = 5000.0;
constexpr double TUNE_RATE_FRACTION = 0.015625;
// The time constant the Auto box gives, over the frequency: longer with KPM's loop closed.
constexpr double AUTO_TIME_CONSTANT_KPM = 10000.0;
constexpr double AUTO_TIME_CONSTANT = 3000.0;
constexpr double BIAS_MAX_PER_GAIN = 10.0;
constexpr double DEFAULT_KPM_P = 500.0;
constexpr double DEFAULT_KPM_I = 200.0;
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
constexpr COLORREF LEVEL_BACKGROUND = RGB(200, 200, 254);
constexpr COLORREF LEVEL_COLOUR = RGB(252, 40, 40);
constexpr int NO_PFM = 195;
constexpr const char* TIP_EFM = "Activates / deactivates EFM";
constexpr const char* PROGRESS_TEXT = "Processing EFM/KPM...";

struct Edit_t
{
    UINT nID;
    UINT nScrollID;
    const char* pszName;
    int iIntegerDigits;
    int iDecimals;
    bool bNegative;
    bool bEditable;
};
// In the order of eEdit.
constexpr Edit_t EDIT_TABLE[CDialogEFM::EDITS] = {
    {IDC_DYNAMIC_EDIT_AMPLITUDE, IDC_DYNAMIC_SCROLL_AMPLITUDE, "Amplitude", 4, 0, false, true},
    {IDC_DYNAMIC_EDIT_PHASE, IDC_DYNAMIC_SCROLL_PHASE, "Phase", 3, 1, false, true},
    {IDC_EDIT_FREQUENCY, IDC_SCROLL_FREQUENCY, "Frequency", 0x7fff, 0, false, true},
    {IDC_EDIT_GAIN_IN, IDC_SCROLL_GAIN_IN, "Gain in", 0x7fff, 0, false, true},
    {IDC_EDIT_GAIN_OUT, IDC_SCROLL_GAIN_OUT, "Gain Out", 0x7fff, 0, false, true},
    {IDC_DYNAMIC_EDIT_TIME_CONSTANT, IDC_DYNAMIC_SCROLL_TIME_CONSTANT, "Time Constant", 0x7fff, 4, false,
     true},
    {IDC_EDIT_P, IDC_SCROLL_P, "Feedback P", 0x7fff, 4, false, true},
    {IDC_EDIT_I, IDC_SCROLL_I, "Feedback I", 0x7fff, 4, false, true},
    {IDC_EDIT_BIAS_DC, 0, "Bias DC max", 0x7fff, 1, false, true},
    {IDC_EDIT_EFM_SIGNAL, 0, "EFM Signal max", 0x7fff, 1, false, true},
    {IDC_EDIT_CH_OUT, 0, "Potential Surface", 0x7fff, 4, true, false},
};

constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD RADIO = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD LABEL = SS_LEFT;
constexpr DWORD SCROLL = SBS_HORZ;
const std::vector<CDialog::UnitItem_t> BAR_ITEMS = {
    {"Button", "", PUSH, 4, 4, 26, 16, IDC_BUTTON_EFM_ACTIVE},
    {"Button", "Update", PUSH, 34, 4, 40, 16, IDC_BUTTON_UPDATE},
    {"Button", "Tune System", PUSH, 78, 4, 60, 16, IDC_BUTTON_DYNAMIC_FIT_PHASE},
    {"Button", "Input", BS_GROUPBOX, 2, 24, 186, 24, IDC_STATIC_EFM_INPUT},
    {"Button", "Force Gradient", RADIO | WS_GROUP, 6, 34, 62, 10, IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1},
    {"Button", "Force", RADIO, 72, 34, 40, 10, IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE},
    {"Button", "Ext. in", RADIO, 116, 34, 44, 10, IDC_RADIO_DYNAMIC_INPUT_EXTERNAL_IN},
    {"Static", "Amplitude (mV):", LABEL, 6, 54, 66, 10, IDC_STATIC},
    {"Edit", "", EDIT, 74, 52, 56, 12, IDC_DYNAMIC_EDIT_AMPLITUDE},
    {"ScrollBar", "", SCROLL, 132, 52, 14, 12, IDC_DYNAMIC_SCROLL_AMPLITUDE},
    {"Static", "Frequency (Hz):", LABEL, 6, 68, 66, 10, IDC_STATIC},
    {"Edit", "", EDIT, 74, 66, 56, 12, IDC_EDIT_FREQUENCY},
    {"ScrollBar", "", SCROLL, 132, 66, 14, 12, IDC_SCROLL_FREQUENCY},
    {"Static", "Auto", LABEL, 152, 70, 30, 8, IDC_STATIC_AUTO},
    {"Static", "Phase (Deg):", LABEL, 6, 82, 66, 10, IDC_STATIC},
    {"Edit", "", EDIT, 74, 80, 56, 12, IDC_DYNAMIC_EDIT_PHASE},
    {"ScrollBar", "", SCROLL, 132, 80, 14, 12, IDC_DYNAMIC_SCROLL_PHASE},
    {"Button", "", CHECK, 152, 81, 12, 10, IDC_CHECK_PHASE},
    {"Static", "Time Constant (ms):", LABEL, 6, 96, 66, 10, IDC_STATIC},
    {"Edit", "", EDIT, 74, 94, 56, 12, IDC_DYNAMIC_EDIT_TIME_CONSTANT},
    {"ScrollBar", "", SCROLL, 132, 94, 14, 12, IDC_DYNAMIC_SCROLL_TIME_CONSTANT},
    {"Button", "", CHECK, 152, 95, 12, 10, IDC_CHECK_TIME_CONST},
    {"Static", "Gain in:", LABEL, 6, 110, 66, 10, IDC_STATIC},
    {"Edit", "", EDIT, 74, 108, 56, 12, IDC_EDIT_GAIN_IN},
    {"ScrollBar", "", SCROLL, 132, 108, 14, 12, IDC_SCROLL_GAIN_IN},
    {"Button", "", CHECK, 152, 109, 12, 10, IDC_CHECK_GAIN_IN},
    {"Static", "Gain out:", LABEL, 6, 124, 66, 10, IDC_STATIC},
    {"Edit", "", EDIT, 74, 122, 56, 12, IDC_EDIT_GAIN_OUT},
    {"ScrollBar", "", SCROLL, 132, 122, 14, 12, IDC_SCROLL_GAIN_OUT},
    {"Button", "", CHECK, 152, 123, 12, 10, IDC_CHECK_GAIN_OUT},
    {"Button", "KPM", BS_GROUPBOX, 2, 140, 186, 78, IDC_STATIC_KPM},
    {"Button", "", PUSH, 6, 152, 26, 16, IDC_BUTTON_EFM_KPM},
    {"Static", "P:", LABEL, 6, 174, 66, 10, IDC_LABEL_P},
    {"Edit", "", EDIT, 74, 172, 56, 12, IDC_EDIT_P},
    {"ScrollBar", "", SCROLL, 132, 172, 14, 12, IDC_SCROLL_P},
    {"Static", "I:", LABEL, 6, 188, 66, 10, IDC_LABEL_I},
    {"Edit", "", EDIT, 74, 186, 56, 12, IDC_EDIT_I},
    {"ScrollBar", "", SCROLL, 132, 186, 14, 12, IDC_SCROLL_I},
    {"Static", "Surface potential:", LABEL, 6, 202, 66, 10, IDC_STATIC_US},
    {"Edit", "", EDIT | ES_READONLY, 74, 200, 56, 12, IDC_EDIT_CH_OUT},
    {"Static", "V", LABEL, 132, 202, 8, 10, IDC_STATIC_USTEXT},
    {"Button", "", BS_OWNERDRAW, 142, 202, 42, 8, IDC_BUTTON_US},
    {"Button", "Advanced", BS_GROUPBOX, 2, 220, 186, 46, IDC_EFM_ADVANCED},
    {"Static", "Bias DC max (V):", LABEL, 6, 234, 66, 10, IDC_STATIC_BIAS_MAX},
    {"Edit", "", EDIT, 74, 232, 56, 12, IDC_EDIT_BIAS_DC},
    {"Static", "EFM Signal max (V):", LABEL, 6, 248, 66, 10, IDC_STATIC_EFM_MAX},
    {"Edit", "", EDIT, 74, 246, 56, 12, IDC_EDIT_EFM_SIGNAL},
};
constexpr int BAR_WIDTH = 190;
constexpr int BAR_HEIGHT = 270;

// The Auto boxes and the edits they fill.
struct Auto_t
{
    UINT nCheckID;
    int iEdit;
};
constexpr Auto_t AUTO_BOXES[] = {{IDC_CHECK_PHASE, CDialogEFM::EDIT_PHASE},
                                 {IDC_CHECK_TIME_CONST, CDialogEFM::EDIT_TIME_CONSTANT},
                                 {IDC_CHECK_GAIN_IN, CDialogEFM::EDIT_GAIN_IN},
                                 {IDC_CHECK_GAIN_OUT, CDialogEFM::EDIT_GAIN_OUT}};
// The EFM input of each radio.
struct Input_t
{
    UINT nID;
    int iInput;
};
constexpr Input_t INPUT_RADIOS[] = {{IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1, EFM_INPUT_FORCE_GRADIENT},
                                    {IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE, EFM_INPUT_FORCE},
                                    {IDC_RADIO_DYNAMIC_INPUT_EXTERNAL_IN, EFM_INPUT_EXTERNAL_IN}};
// The controls usable only while EFM is on, whatever their Auto box.
constexpr UINT EFM_CONTROLS[] = {
    IDC_BUTTON_EFM_KPM,   IDC_LABEL_P,        IDC_LABEL_I,        IDC_EDIT_P,         IDC_EDIT_I,
    IDC_SCROLL_P,         IDC_SCROLL_I,       IDC_STATIC_US,      IDC_STATIC_AUTO,    IDC_CHECK_PHASE,
    IDC_CHECK_TIME_CONST, IDC_CHECK_GAIN_IN,  IDC_CHECK_GAIN_OUT, IDC_STATIC_USTEXT,  IDC_BUTTON_US,
    IDC_STATIC_BIAS_MAX,  IDC_STATIC_EFM_MAX, IDC_EDIT_BIAS_DC,   IDC_EDIT_EFM_SIGNAL};

// The largest list value not above the value; the first for a smaller one.
double SnapDown(double lfValue, const double* plfList, int iCount)
{
    double lfResult = plfList[0];
    for (int i = 0; i < iCount; ++i)
        if (plfList[i] <= lfValue)
            lfResult = plfList[i];
    return lfResult;
}

bool IsNetworkedBoard()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678();
}

void RefreshSecondDynamicBar()
{
    if (CDialogDynamicSmall* pBar = GetDialogDynamicSmall(1))
        pBar->RefreshControls();
}

void ShowError(const char* pszText)
{
    ShowMessageBox(pszText, MB_OK | MB_ICONERROR);
}

} // namespace

BEGIN_MESSAGE_MAP(CDialogEFM, CDialogBarResizing)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_COMMAND(IDC_BUTTON_EFM_ACTIVE, &CDialogEFM::OnEFMActive)
ON_COMMAND(IDC_BUTTON_EFM_KPM, &CDialogEFM::OnKPM)
ON_COMMAND(IDC_BUTTON_DYNAMIC_FIT_PHASE, &CDialogEFM::OnTuneSystem)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogEFM::OnUpdateButton)
ON_COMMAND_RANGE(IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE, IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1,
                 &CDialogEFM::OnInput)
ON_COMMAND_RANGE(IDC_CHECK_PHASE, IDC_CHECK_GAIN_OUT, &CDialogEFM::OnAuto)
ON_UPDATE_COMMAND_UI_RANGE(IDC_BUTTON_EFM_ACTIVE, IDC_STATIC_EFM_INPUT, &CDialogEFM::OnUpdateControl)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_EDIT_PHASE, &CDialogEFM::OnUpdateControl)
ON_UPDATE_COMMAND_UI(IDC_DYNAMIC_SCROLL_PHASE, &CDialogEFM::OnUpdateControl)
ON_UPDATE_COMMAND_UI(IDC_EDIT_GAIN_IN, &CDialogEFM::OnUpdateControl)
ON_MESSAGE(WM_LOCKIN_CHANGED, &CDialogEFM::OnLockInChangedMessage)
ON_MESSAGE(WM_2ND_FEEDBACK_CHANGED, &CDialogEFM::OnAuxiliaryFeedbackChanged)
ON_MESSAGE(WM_HIGH_VOLTAGE_BIAS_CHANGED, &CDialogEFM::OnBiasRangeChanged)
ON_MESSAGE(WM_CURVE_ACQUISITION_FINISHED, &CDialogEFM::OnSweepFinished)
ON_MESSAGE(WM_THREAD_UPDATE, &CDialogEFM::OnRefreshMessage)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogEFM::OnNumericStepped)
END_MESSAGE_MAP()

CDialogEFM::CDialogEFM() : m_pIVSettings(std::make_unique<CIVSettings>())
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, RGB(255, 255, 255), GREY, YELLOW, LIGHT_YELLOW,
                                                    RGB(0, 0, 0));
    // The tune's sweep: 64 points of a tenth of the board's rate each, once up, with the
    // feedback kept.
    m_pIVSettings->SetOutputChannel(nullptr);
    m_pIVSettings->m_iNumberOfPoints = SWEEP_POINTS;
    const CDsp* pDsp = GetDsp();
    m_pIVSettings->m_iNumberOfSamples =
        static_cast<int>(std::trunc((pDsp ? pDsp->GetSamplingFrequency() : 0.0) * 10.0 * TUNE_RATE_FRACTION));
    m_pIVSettings->m_iNumberOfCurves = m_pIVSettings->m_iNumberOfCurvesToAcquire = 1;
    m_pIVSettings->m_bForwardAndBackward = false;
    m_pIVSettings->m_bKeepFeedbackActive = true;
}

CDialogEFM::~CDialogEFM() = default;

CNumericColorEdit* CDialogEFM::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

CNumericColorEdit* CDialogEFM::GetEditForScrollBar(UINT nID) const
{
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_TABLE[i].nScrollID != 0 && EDIT_TABLE[i].nScrollID == nID)
            return GetEdit(i);
    return GetEdit(EDIT_AMPLITUDE);
}

BOOL CDialogEFM::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, BAR_WIDTH, BAR_HEIGHT);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return CreateDialogItems(BAR_ITEMS, this, m_arrControls);
}

double CDialogEFM::SweepHalfRange(double lfAmplitudeMV)
{
    return std::clamp(lfAmplitudeMV * 3.0, MIN_HALF_RANGE_MV, MAX_HALF_RANGE_MV);
}

void CDialogEFM::AdjustGains(double lfSignalMaxVolts, double lfSignalMV, int* piGainIn, int* piGainOut)
{
    if (!(lfSignalMV > 0.0) || !std::isfinite(lfSignalMV))
    {
        LogMessage("[CDialogEFM::AdjustGains] No signal (%g mV): the gains stay", lfSignalMV);
        return;
    }
    const int iIns = static_cast<int>(std::size(INPUT_GAINS));
    const int iOuts = static_cast<int>(std::size(OUTPUT_GAINS));
    const double g = lfSignalMaxVolts * MILLI * *piGainIn * *piGainOut / lfSignalMV;
    // Below the product of both lists' second entries the output gain goes first.
    if (g < INPUT_GAINS[1] * OUTPUT_GAINS[1])
    {
        *piGainOut = static_cast<int>(SnapDown(g / 2.0, OUTPUT_GAINS, iOuts));
        *piGainIn = static_cast<int>(SnapDown(g / *piGainOut, INPUT_GAINS, iIns));
    }
    else
    {
        *piGainIn = static_cast<int>(SnapDown(g / 2.0, INPUT_GAINS, iIns));
        *piGainOut = static_cast<int>(SnapDown(g / *piGainIn, OUTPUT_GAINS, iOuts));
    }
}

void CDialogEFM::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    CEFMData* pEFM = GetEFMData();
    const CCommonLockIn* pSecond = GetLockIn(1);
    const double tlfValues[EDITS] = {
        pSecond ? pSecond->GetAmplitude() * MILLI : 0.0,
        pSecond ? pSecond->GetPhase() : 0.0,
        pSecond ? pSecond->GetFrequency() : 0.0,
        pSecond ? static_cast<double>(pSecond->m_iGainIn) : 1.0,
        pSecond ? static_cast<double>(pSecond->m_iGainOutX) : 1.0,
        pSecond && pSecond->GetFrequency() > 0.0 ? AUTO_TIME_CONSTANT / pSecond->GetFrequency() : 0.0,
        DEFAULT_KPM_P,
        DEFAULT_KPM_I,
        pEFM ? std::fabs(pEFM->m_lfBiasDCMax) : 0.0,
        pEFM ? pEFM->m_lfEFMSignalMax : 0.0,
        0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        const Edit_t& row = EDIT_TABLE[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nID), this, row.bNegative, row.iIntegerDigits, row.iDecimals,
                            row.bEditable, tlfValues[i], row.pszName);
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    }
    CNumericColorEdit& amplitude = *GetEdit(EDIT_AMPLITUDE);
    amplitude.SetMinimum(0.0, true);
    amplitude.SetMaximum(9999.999, true);
    CNumericColorEdit& phase = *GetEdit(EDIT_PHASE);
    phase.SetSteps(0, 1, 1, 1);
    phase.SetPeriod(360);
    std::vector<double> arrTimeConstants;
    for (const double lfHz : BOARD_OUTPUT_FILTERS)
        arrTimeConstants.push_back(MILLI / lfHz);
    GetEdit(EDIT_TIME_CONSTANT)->SetAllowedValuesFromArray(arrTimeConstants);
    GetEdit(EDIT_GAIN_IN)->SetAllowedValues(INPUT_GAINS, static_cast<int>(std::size(INPUT_GAINS)));
    GetEdit(EDIT_GAIN_OUT)->SetAllowedValues(OUTPUT_GAINS, static_cast<int>(std::size(OUTPUT_GAINS)));
    LimitBiasDCMax();
    if (pEFM)
    {
        if (IsNetworkedBoard() && pEFM->GetInputMode() == EFM_INPUT_FORCE_GRADIENT)
        {
            GetDlgItem(IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1)->EnableWindow(FALSE);
            pEFM->SetInputMode(EFM_INPUT_FORCE);
        }
        for (const Input_t& radio : INPUT_RADIOS)
            if (radio.iInput == pEFM->GetInputMode())
                OnInput(radio.nID);
    }
    m_levelSurfacePotential.SubclassDlgItem(IDC_BUTTON_US, this);
    m_levelSurfacePotential.SetBackgroundColor(LEVEL_BACKGROUND);
    m_levelSurfacePotential.SetBarColor(LEVEL_COLOUR);
    m_levelSurfacePotential.SetLevels(0.0f, 0.0f);
    for (const Auto_t& box : AUTO_BOXES)
        CheckDlgButton(static_cast<int>(box.nCheckID), BST_CHECKED);
    AddPanel(static_cast<int>(IDC_EFM_ADVANCED), true, false);
    AddPanel(static_cast<int>(IDC_STATIC_KPM), true, false);
    RegisterPiezoresponseConditions();
    AddToolTip(IDC_BUTTON_EFM_ACTIVE, TIP_EFM);
    AddEnableConditions(IDC_BUTTON_EFM_ACTIVE, NO_PFM);
    UpdateAll();
    RefreshControls();
    SetWindowText(CAPTION);
    SetDialogEFM(this);
}

void CDialogEFM::OnDestroy()
{
    if (GetDialogEFM() == this)
        SetDialogEFM(nullptr);
    if (GetSafeHwnd())
        KillTimer(TUNE_TIMER);
    EndTuneProgress();
    for (const int nID : {IDC_BUTTON_EFM_ACTIVE, IDC_BUTTON_EFM_KPM})
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(nID)));
    CDialogBarResizing::OnDestroy();
}

void CDialogEFM::Show(int iEdit, double lfValue)
{
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    if (!pEdit->GetSafeHwnd())
        return;
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

void CDialogEFM::Apply(int iEdit, double lfValue)
{
    CEFMData* pEFM = GetEFMData();
    if (!pEFM)
        return;
    switch (iEdit)
    {
    case EDIT_AMPLITUDE:
        pEFM->SetAmplitude(static_cast<float>(lfValue / MILLI));
        break;
    case EDIT_PHASE:
        pEFM->SetPhase(std::trunc(lfValue));
        break;
    case EDIT_FREQUENCY:
        pEFM->SetFrequency(lfValue);
        break;
    case EDIT_TIME_CONSTANT:
        pEFM->SetTimeConstant(lfValue);
        break;
    case EDIT_GAIN_IN:
        pEFM->SetGainIn(static_cast<int>(lfValue));
        RefreshSecondDynamicBar();
        break;
    case EDIT_GAIN_OUT:
        pEFM->SetGainOut(static_cast<int>(lfValue));
        RefreshSecondDynamicBar();
        break;
    case EDIT_P:
        pEFM->SetP(lfValue);
        break;
    case EDIT_I:
        pEFM->SetI(lfValue);
        break;
    case EDIT_BIAS_DC:
        pEFM->SetBiasDCMax(lfValue);
        break;
    case EDIT_EFM_SIGNAL:
        pEFM->m_lfEFMSignalMax = lfValue;
        break;
    default:
        break;
    }
}

void CDialogEFM::OnEditChanged(CNumericColorEdit* pEdit)
{
    if (!pEdit || !pEdit->GetSafeHwnd() || !pEdit->IsModified())
        return;
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i) == pEdit)
            Apply(i, pEdit->GetValue());
    pEdit->RefreshColor(false, true);
}

void CDialogEFM::UpdateAll()
{
    for (const int i : {EDIT_AMPLITUDE, EDIT_PHASE, EDIT_TIME_CONSTANT, EDIT_I, EDIT_P, EDIT_FREQUENCY,
                        EDIT_GAIN_IN, EDIT_GAIN_OUT, EDIT_BIAS_DC, EDIT_EFM_SIGNAL})
    {
        CNumericColorEdit* pEdit = GetEdit(i);
        if (!pEdit->GetSafeHwnd())
            continue;
        Apply(i, pEdit->GetValue());
        pEdit->RefreshColor(false, true);
    }
}

void CDialogEFM::RefreshControls()
{
    if (!GetSafeHwnd())
        return;
    const CEFMData* pEFM = GetEFMData();
    SetCheckButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_BUTTON_EFM_ACTIVE)), pEFM && pEFM->m_bEFMActive,
                       true, -1, -1, CHECK_BUTTON_ICON_DEFAULT_FRACTION);
    SetCheckButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_BUTTON_EFM_KPM)), pEFM && pEFM->m_bKPMActive,
                       true, -1, -1, CHECK_BUTTON_ICON_DEFAULT_FRACTION);
    const CCommonLockIn* pSecond = GetLockIn(1);
    if (!pEFM)
        return;
    Show(EDIT_AMPLITUDE, pEFM->GetAmplitude() * MILLI);
    Show(EDIT_FREQUENCY, pEFM->GetFrequency());
    Show(EDIT_PHASE, pEFM->GetPhase());
    Show(EDIT_TIME_CONSTANT,
         pSecond && pSecond->GetFilterOut() != 0 ? MILLI / pSecond->GetFilterOut() : MILLI);
    Show(EDIT_GAIN_IN, pEFM->GetGainIn());
    Show(EDIT_GAIN_OUT, pEFM->GetGainOut());
}

void CDialogEFM::ShowSurfacePotential(int iRow)
{
    const CEFMData* pEFM = GetEFMData();
    const C2ndFeedback* pLoop = pEFM ? Get2ndFeedback(pEFM->m_iAuxiliaryLoop) : nullptr;
    if (pLoop)
        pLoop->ShowOutputLevels(iRow, GetEdit(EDIT_SURFACE_POTENTIAL), &m_levelSurfacePotential);
}

void CDialogEFM::LimitBiasDCMax()
{
    CNumericColorEdit* pEdit = GetEdit(EDIT_BIAS_DC);
    if (!pEdit->GetSafeHwnd())
        return;
    const double lfMaximum = std::fabs(GetBiasGain()) * BIAS_MAX_PER_GAIN;
    pEdit->SetMaximum(lfMaximum, true);
    if (pEdit->GetValue() > lfMaximum)
    {
        pEdit->SetValue(lfMaximum);
        OnEditChanged(pEdit);
    }
}

bool CDialogEFM::IsAuto(UINT nCheckID) const
{
    return IsDlgButtonChecked(static_cast<int>(nCheckID)) == BST_CHECKED;
}

void CDialogEFM::ApplyTimeConstantAuto()
{
    const CEFMData* pEFM = GetEFMData();
    if (!pEFM || !IsAuto(IDC_CHECK_TIME_CONST) || !(pEFM->GetFrequency() > 0.0))
        return;
    const double lfValue =
        (pEFM->m_bKPMActive ? AUTO_TIME_CONSTANT_KPM : AUTO_TIME_CONSTANT) / pEFM->GetFrequency();
    Show(EDIT_TIME_CONSTANT, lfValue);
    Apply(EDIT_TIME_CONSTANT, GetEdit(EDIT_TIME_CONSTANT)->GetValue());
}

void CDialogEFM::ShowInput(int iInput)
{
    for (const Input_t& radio : INPUT_RADIOS)
        CheckDlgButton(static_cast<int>(radio.nID), radio.iInput == iInput ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogEFM::OnInput(UINT nID)
{
    CEFMData* pEFM = GetEFMData();
    if (!pEFM)
        return;
    for (const Input_t& radio : INPUT_RADIOS)
        if (radio.nID == nID)
            pEFM->SetInputMode(radio.iInput);
    ShowInput(pEFM->GetInputMode());
    // The loop takes the gains stored for the input while EFM and KPM run.
    const double lfP = pEFM->GetP(false);
    const double lfI = pEFM->GetI(false);
    if (pEFM->m_bEFMActive && pEFM->m_bKPMActive)
    {
        pEFM->SetP(lfP);
        pEFM->SetI(lfI);
    }
    Show(EDIT_P, lfP);
    Show(EDIT_I, lfI);
}

void CDialogEFM::OnAuto(UINT nID)
{
    const CEFMData* pEFM = GetEFMData();
    for (const Auto_t& box : AUTO_BOXES)
    {
        if (box.nCheckID != nID)
            continue;
        if (IsAuto(nID) && pEFM)
        {
            if (box.iEdit == EDIT_TIME_CONSTANT)
            {
                ApplyTimeConstantAuto();
                return;
            }
            Show(box.iEdit, box.iEdit == EDIT_PHASE     ? pEFM->m_lfTunedPhase
                            : box.iEdit == EDIT_GAIN_IN ? pEFM->m_iTunedGainIn
                                                        : pEFM->m_iTunedGainOut);
        }
        Apply(box.iEdit, GetEdit(box.iEdit)->GetValue());
        GetEdit(box.iEdit)->RefreshColor(false, true);
    }
}

void CDialogEFM::OnUpdateButton()
{
    UpdateAll();
}

LRESULT CDialogEFM::OnNumericStepped(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateAll();
    return 0;
}

void CDialogEFM::OnEFMActive()
{
    CEFMData* pEFM = GetEFMData();
    if (!pEFM)
        return;
    const bool bOn = !pEFM->m_bEFMActive;
    if (bOn)
    {
        const CCommonLockIn* pFirst = GetLockIn(0);
        if (!pFirst || !pFirst->IsActive())
        {
            ShowError(NO_DYNAMIC_TEXT);
            return;
        }
        if (!GetLockIn(1))
        {
            ShowError(NO_SECOND_UNIT_TEXT);
            return;
        }
    }
    else
    {
        if (pEFM->m_bKPMActive)
            OnKPM();
        ApplyTimeConstantAuto();
    }
    pEFM->SetEFMActive(bOn);
    RefreshControls();
}

void CDialogEFM::OnKPM()
{
    CEFMData* pEFM = GetEFMData();
    if (!pEFM)
        return;
    if (!pEFM->m_bEFMActive)
    {
        ShowError(NO_EFM_TEXT);
        return;
    }
    const CDspThreadPause pause;
    const bool bOn = !pEFM->m_bKPMActive;
    if (!pEFM->SetKPMActive(bOn))
        return;
    pEFM->SetBiasDCMax(pEFM->m_lfBiasDCMax);
    pEFM->UpdateSurfacePotentialChannels(bOn);
    ApplyTimeConstantAuto();
    RefreshControls();
}

void CDialogEFM::OnUpdateControl(CCmdUI* pCmdUI)
{
    const CEFMData* pEFM = GetEFMData();
    const bool bEFM = pEFM && pEFM->m_bEFMActive;
    const UINT nID = pCmdUI->m_nID;
    for (const Auto_t& box : AUTO_BOXES)
    {
        const Edit_t& row = EDIT_TABLE[box.iEdit];
        if (nID != row.nID && nID != row.nScrollID)
            continue;
        const bool bAuto = IsAuto(box.nCheckID);
        pCmdUI->Enable(bEFM && !(bAuto && nID == row.nScrollID));
        if (nID == row.nID)
        {
            if (bAuto)
                GetEdit(box.iEdit)->SetReadOnlyMode();
            else
                GetEdit(box.iEdit)->SetEditableMode();
        }
        return;
    }
    if (nID == IDC_EDIT_CH_OUT)
    {
        pCmdUI->Enable(bEFM);
        if (!bEFM && GetEdit(EDIT_SURFACE_POTENTIAL)->GetValue() != 0.0)
            Show(EDIT_SURFACE_POTENTIAL, 0.0);
        return;
    }
    if (nID == IDC_BUTTON_DYNAMIC_FIT_PHASE)
    {
        pCmdUI->Enable(bEFM && !pEFM->m_bKPMActive && !IsTuning());
        return;
    }
    if (std::find(std::begin(EFM_CONTROLS), std::end(EFM_CONTROLS), nID) != std::end(EFM_CONTROLS))
    {
        pCmdUI->Enable(bEFM);
        return;
    }
    EnableByConditions(pCmdUI);
}

void CDialogEFM::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (!pScrollBar || (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    CNumericColorEdit* pEdit = GetEditForScrollBar(static_cast<UINT>(pScrollBar->GetDlgCtrlID()));
    pEdit->Step(nSBCode == SB_LINERIGHT);
    OnEditChanged(pEdit);
}

LRESULT CDialogEFM::OnLockInChangedMessage(WPARAM wParam, LPARAM lParam)
{
    const CCommonLockIn* pSecond = GetLockIn(1);
    if (lParam == 0 || !pSecond)
        return 0;
    switch (static_cast<int>(wParam))
    {
    case CCommonLockIn::LOCKIN_CHANGED_AMPLITUDE:
        Show(EDIT_AMPLITUDE, pSecond->GetAmplitude() * MILLI);
        break;
    case CCommonLockIn::LOCKIN_CHANGED_PHASE:
        if (!IsAuto(IDC_CHECK_PHASE))
            Show(EDIT_PHASE, pSecond->GetPhase());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_FREQUENCY:
        Show(EDIT_FREQUENCY, pSecond->GetFrequency());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_GAIN_IN:
        if (!IsAuto(IDC_CHECK_GAIN_IN))
            Show(EDIT_GAIN_IN, pSecond->m_iGainIn);
        break;
    case CCommonLockIn::LOCKIN_CHANGED_GAIN_OUT_X:
        if (!IsAuto(IDC_CHECK_GAIN_OUT))
            Show(EDIT_GAIN_OUT, pSecond->m_iGainOutX);
        break;
    case CCommonLockIn::LOCKIN_CHANGED_FILTER_OUT:
        if (!IsAuto(IDC_CHECK_TIME_CONST) && pSecond->GetFilterOut() != 0)
            Show(EDIT_TIME_CONSTANT, MILLI / pSecond->GetFilterOut());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_INPUT_MODE:
        ShowInput(pSecond->m_iInputMode);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CDialogEFM::OnAuxiliaryFeedbackChanged(WPARAM wParam, LPARAM lParam)
{
    const CEFMData* pEFM = GetEFMData();
    if (!pEFM || lParam != pEFM->m_iAuxiliaryLoop)
        return 0;
    if (wParam == 0)
        Show(EDIT_P, pEFM->GetP(true));
    else if (wParam == 1)
        Show(EDIT_I, pEFM->GetI(true));
    return 0;
}

LRESULT CDialogEFM::OnBiasRangeChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LimitBiasDCMax();
    return 0;
}

LRESULT CDialogEFM::OnRefreshMessage(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == 0)
        RefreshControls();
    return 0;
}

void CDialogEFM::OnTuneSystem()
{
    if (IsTuning() || !GetEFMData())
        return;
    StartTunePass();
}

void CDialogEFM::StartTunePass()
{
    if (m_iPass == 0)
    {
        m_iStartGainIn = static_cast<int>(GetEdit(EDIT_GAIN_IN)->GetValue());
        m_iStartGainOut = static_cast<int>(GetEdit(EDIT_GAIN_OUT)->GetValue());
        m_lfStartPhase = GetEdit(EDIT_PHASE)->GetValue();
    }
    EnableWindow(FALSE);
    if (!IsAuto(IDC_CHECK_GAIN_IN))
        m_iSavedGainIn = static_cast<int>(GetEdit(EDIT_GAIN_IN)->GetValue());
    if (!IsAuto(IDC_CHECK_GAIN_OUT))
        m_iSavedGainOut = static_cast<int>(GetEdit(EDIT_GAIN_OUT)->GetValue());
    if (!IsAuto(IDC_CHECK_PHASE))
        m_lfSavedPhase = GetEdit(EDIT_PHASE)->GetValue();
    ++m_iPass;
    RunTuneStep();
}

void CDialogEFM::RunTuneStep()
{
    ++m_iStep;
    m_lfHalfRange = SweepHalfRange(GetEdit(EDIT_AMPLITUDE)->GetValue());
    // The ramp of the bias output, in volts.
    m_pIVSettings->m_lfInitialValue = -m_lfHalfRange / MILLI;
    m_pIVSettings->m_lfFinalValue = m_lfHalfRange / MILLI;
    m_pIVSettings->ComputeCurveTime();
    m_iTicks = 0;
    m_dwStepStart = GetTickCount();
    EndTuneProgress();
    m_pProgress = std::make_unique<CProgressInStatus>(PROGRESS_TEXT, TUNE_PROGRESS_STEPS);
    SetTimer(TUNE_TIMER, TUNE_TIMER_MS, nullptr);
    m_pIVSettings->PrepareAcquisition(GetSafeHwnd());
    // A sweep the curve acquisition refused never comes: the tune stops at once.
    if (!m_pIVSettings->m_pThread || m_pIVSettings->m_pThread->IsStopped())
        AbortTune();
}

void CDialogEFM::EndTuneProgress()
{
    m_pProgress.reset();
}

void CDialogEFM::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TUNE_TIMER)
        return;
    if (++m_iTicks <= TUNE_PROGRESS_STEPS && m_pProgress)
        m_pProgress->StepIt();
    if (m_iTicks == TUNE_PROGRESS_STEPS)
        EndTuneProgress();
    const DWORD dwBound = static_cast<DWORD>(std::max(m_pIVSettings->m_iCurveTime, 0)) + TUNE_BOUND_MS;
    if (IsTuning() && GetTickCount() - m_dwStepStart > dwBound)
        AbortTune();
}

void CDialogEFM::AbortTune()
{
    LogMessage("[CDialogEFM::AbortTune] The bias sweep of step %d did not come within %u ms: the tune stops",
               m_iStep, static_cast<unsigned>(std::max(m_pIVSettings->m_iCurveTime, 0) + TUNE_BOUND_MS));
    KillTimer(TUNE_TIMER);
    EndTuneProgress();
    m_pIVSettings->StopAcquisition();
    m_iStep = -1;
    m_iPass = 0;
    EnableWindow(TRUE);
    for (const auto& [iEdit, lfValue] : {std::pair{EDIT_GAIN_IN, static_cast<double>(m_iStartGainIn)},
                                         std::pair{EDIT_GAIN_OUT, static_cast<double>(m_iStartGainOut)},
                                         std::pair{EDIT_PHASE, m_lfStartPhase}})
    {
        Show(iEdit, lfValue);
        Apply(iEdit, lfValue);
    }
    if (CScanBarInterface* pBar = GetScanBarInterface())
        pBar->EnableBar(true);
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
}

LRESULT CDialogEFM::OnSweepFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CEFMData* pEFM = GetEFMData();
    if (!IsTuning() || !pEFM)
        return 0;
    KillTimer(TUNE_TIMER);
    EndTuneProgress();
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
    double lfSignal = 0.0;
    const bool bAgain = pEFM->FitPhase(*m_pIVSettings, m_lfHalfRange, m_iStep, &lfSignal);
    int iGainIn = static_cast<int>(GetEdit(EDIT_GAIN_IN)->GetValue());
    int iGainOut = static_cast<int>(GetEdit(EDIT_GAIN_OUT)->GetValue());
    AdjustGains(pEFM->m_lfEFMSignalMax, lfSignal, &iGainIn, &iGainOut);
    Show(EDIT_GAIN_IN, iGainIn);
    Apply(EDIT_GAIN_IN, iGainIn);
    Show(EDIT_GAIN_OUT, iGainOut);
    Apply(EDIT_GAIN_OUT, iGainOut);
    if (bAgain)
        RunTuneStep();
    else
        EndTunePass();
    return 0;
}

void CDialogEFM::EndTunePass()
{
    CEFMData* pEFM = GetEFMData();
    pEFM->m_iTunedGainIn = pEFM->GetGainIn();
    pEFM->m_iTunedGainOut = pEFM->GetGainOut();
    pEFM->m_lfTunedPhase = pEFM->GetPhase();
    m_iStep = -1;
    EnableWindow(TRUE);
    if (CScanBarInterface* pBar = GetScanBarInterface())
        pBar->EnableBar(true);
    if (!IsAuto(IDC_CHECK_GAIN_IN))
    {
        Show(EDIT_GAIN_IN, m_iSavedGainIn);
        Apply(EDIT_GAIN_IN, m_iSavedGainIn);
    }
    if (!IsAuto(IDC_CHECK_GAIN_OUT))
    {
        Show(EDIT_GAIN_OUT, m_iSavedGainOut);
        Apply(EDIT_GAIN_OUT, m_iSavedGainOut);
    }
    Show(EDIT_PHASE, IsAuto(IDC_CHECK_PHASE) ? pEFM->m_lfTunedPhase : m_lfSavedPhase);
    Apply(EDIT_PHASE, GetEdit(EDIT_PHASE)->GetValue());
    if (m_iPass >= TUNE_PASSES)
        m_iPass = 0;
    else
        StartTunePass();
}
