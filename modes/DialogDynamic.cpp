#include "modes/DialogDynamic.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "data/Curve.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogCantileverCalibration.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Rect.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF EDIT_COLOUR = RGB(255, 255, 255);
constexpr COLORREF MODIFIED_COLOUR = RGB(255, 255, 160);
constexpr double OUTPUT_GAINS[] = {1, 2, 5, 10};
constexpr double BOARD_OUTPUT_FILTERS[] = {10,   19,   34,   59,    227,   395,  688,
                                           2660, 4641, 8079, 30824, 53778, 93613};
constexpr int MAX_INPUT_GAINS = 9;
constexpr DWORD ACK_POLL_MS = 100;

// The twelve parameter edits, in the order of m_tpEdits.
enum eEdit
{
    EDIT_MIN_FREQ,
    EDIT_MAX_FREQ,
    EDIT_FREQ,
    EDIT_DELAY,
    EDIT_AMPLITUDE,
    EDIT_PHASE,
    EDIT_FILTER_IN_LOW,
    EDIT_FILTER_IN_HIGH,
    EDIT_GAIN_IN,
    EDIT_GAIN_OUT_X,
    EDIT_GAIN_OUT_Y,
    EDIT_FILTER_OUT,
    EDITS
};
struct Edit_t
{
    int nID;
    int nScrollID;
    const char* pszLabel;
    const char* pszName;
    int iDecimals;
    bool bNegative;
    bool bEditable;
};
constexpr Edit_t EDIT_TABLE[EDITS] = {
    {IDC_DYNAMIC_EDIT_MIN_FREQ, IDC_DYNAMIC_SCROLL_MIN_FREQ, "Min. frequency (Hz):", "Minimum Frequency", 1,
     false, true},
    {IDC_DYNAMIC_EDIT_MAX_FREQ, IDC_DYNAMIC_SCROLL_MAX_FREQ, "Max. frequency (Hz):", "Maximum Frequency", 1,
     false, true},
    {IDC_DYNAMIC_EDIT_FREQ, IDC_DYNAMIC_SCROLL_FREQ, "Frequency (Hz):", "Frequency", 3, false, true},
    {IDC_DYNAMIC_EDIT_DELAY, IDC_DYNAMIC_SCROLL_DELAY, "Delay (ms):", "Delay", 0, false, true},
    {IDC_DYNAMIC_EDIT_AMPLITUDE, IDC_DYNAMIC_SCROLL_AMPLITUDE, "Amplitude (V):", "Amplitude", 6, false, true},
    {IDC_DYNAMIC_EDIT_PHASE, IDC_DYNAMIC_SCROLL_PHASE, "Phase (Deg):", "Phase", 1, true, true},
    {IDC_DYNAMIC_EDIT_FILTER_IN_LOW, IDC_DYNAMIC_SCROLL_FILTER_IN_LOW, "", "Low Pass Filter", 1, false,
     false},
    {IDC_DYNAMIC_EDIT_FILTER_IN_HIGH, IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH, "", "Hi Pass Filter", 3, false,
     false},
    {IDC_DYNAMIC_EDIT_GAIN_IN, IDC_DYNAMIC_SCROLL_GAIN_IN, "Gain in:", "Gain in", 0, false, false},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_X, IDC_DYNAMIC_SCROLL_GAIN_OUT_X, "Gain out X:", "Gain out X", 0, false,
     false},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_Y, IDC_DYNAMIC_SCROLL_GAIN_OUT_Y, "Gain out Y:", "Gain out Y", 0, false,
     false},
    {IDC_DYNAMIC_EDIT_FILTER_OUT, IDC_DYNAMIC_SCROLL_FILTER_OUT, "Filter out (Hz):", "Filter out", 0, false,
     true},
};
// The edits a run makes read-only and its end makes editable again.
constexpr int RUN_LOCKED_EDITS[] = {EDIT_AMPLITUDE,  EDIT_DELAY,         EDIT_FREQ,
                                    EDIT_MAX_FREQ,   EDIT_MIN_FREQ,      EDIT_PHASE,
                                    EDIT_FILTER_OUT, EDIT_FILTER_IN_LOW, EDIT_FILTER_IN_HIGH};

struct Control_t
{
    const char* pszClass;
    const char* pszText;
    DWORD dwStyle;
    CRect rect;
    int nID;
};
constexpr DWORD BUTTON = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
const Control_t CONTROLS[] = {
    {"Button", "Tune", BUTTON, CRect(8, 8, 78, 24), IDC_DYNAMIC_BUTTON_TUNE},
    {"Button", "Linear Scan", BUTTON, CRect(84, 8, 154, 24), IDC_DYNAMIC_BUTTON_LINEAR_SCAN},
    {"Button", "Exp. Scan", BUTTON, CRect(160, 8, 230, 24), IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN},
    {"Button", "Scan Phase", BUTTON, CRect(236, 8, 306, 24), IDC_DYNAMIC_BUTTON_SCAN_PHASE},
    {"Button", "Fit Phase", BUTTON, CRect(312, 8, 382, 24), IDC_DYNAMIC_BUTTON_FIT_PHASE},
    {"Button", "Exit", BUTTON, CRect(458, 8, 528, 24), ID_EXIT},
    {"Button", "Default limits", BUTTON, CRect(8, 300, 90, 316), IDC_BUTTON_DYNAMIC_DEFAULT_VALUES},
    {"Button", "Select limits", CHECK, CRect(96, 300, 180, 316), IDC_CHECK_DYMANIC_SELECT_LIMITS},
    {"Button", "Low-pass filter in (KHz):", CHECK, CRect(8, 190, 110, 202), IDC_CHECK_DYNAMIC_FILTER_IN_LOW},
    {"Button", "High-pass filter in (KHz):", CHECK, CRect(8, 208, 110, 220), IDC_CHECK_DYNAMIC_FILTER_IN_HI},
    {"Static", "High-pass filter in (KHz):", SS_LEFT, CRect(8, 208, 110, 220),
     IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH},
    {"Button", "Show extra channel:", CHECK, CRect(8, 322, 110, 336), IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL},
    {"Button", "Activate Dynamic at exit", CHECK, CRect(8, 342, 150, 356),
     IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH},
    {"Button", "View Lorentzian fit", CHECK, CRect(186, 300, 290, 316), IDC_CHECK_VIEW_GAUSSIAN_FIT},
    {"Button", "Advanced settings", BUTTON, CRect(8, 362, 100, 378), IDC_BUTTON_ADVANCED_SETTINGS},
    {"Button", "Calculate force constant", BUTTON, CRect(106, 362, 220, 378),
     IDC_BUTTON_CALCULATE_FORCE_CONSTANT},
    {"Button", "Thermal Noise Calibration", BUTTON, CRect(226, 362, 340, 378),
     IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION},
    {"Button", "Save", BUTTON, CRect(296, 300, 336, 316), IDC_DYNAMIC_BUTTON_SAVE_XY},
    {"Button", "Save", BUTTON, CRect(342, 300, 382, 316), IDC_DYNAMIC_BUTTON_SAVE_AMP},
    {"Static", "Resonance frequency:", SS_LEFT, CRect(300, 40, 400, 52), 0},
    {"Static", "", SS_LEFT, CRect(404, 40, 528, 52), IDC_DYNAMIC_STATIC_RESONANCE_FREQ},
    {"Static", "Quality factor:", SS_LEFT, CRect(300, 56, 400, 68), 0},
    {"Static", "", SS_LEFT, CRect(404, 56, 528, 68), IDC_DYNAMIC_STATIC_QUALITY_FACTOR},
    {"Static", "Bandwidth:", SS_LEFT, CRect(300, 72, 400, 84), 0},
    {"Static", "", SS_LEFT, CRect(404, 72, 528, 84), IDC_DYNAMIC_STATIC_BANDWIDTH},
    {"Static", "Frequency [Hz]", SS_LEFT, CRect(300, 92, 400, 104), IDC_TEXT_DYNAMIC_INFO_FREQUENCY},
    {"Static", "", SS_LEFT, CRect(404, 92, 528, 104), IDC_DYNAMIC_STATIC_FREQ},
    {"Static", "Amplitude:", SS_LEFT, CRect(300, 108, 400, 120), 0},
    {"Static", "", SS_LEFT, CRect(404, 108, 528, 120), IDC_DYNAMIC_STATIC_AMP},
    {"Static", "X component:", SS_LEFT, CRect(300, 124, 400, 136), 0},
    {"Static", "", SS_LEFT, CRect(404, 124, 528, 136), IDC_DYNAMIC_STATIC_X_COMP},
    {"Static", "Y component:", SS_LEFT, CRect(300, 140, 400, 152), 0},
    {"Static", "", SS_LEFT, CRect(404, 140, 528, 152), IDC_DYNAMIC_STATIC_Y_COMP},
    {"Static", "Extra channel:", SS_LEFT, CRect(300, 156, 400, 168), IDC_DYNAMIC_TEXT_EXTRA_CHANNEL},
    {"Static", "", SS_LEFT, CRect(404, 156, 528, 168), IDC_DYNAMIC_STATIC_EXTRA_CHANNEL},
    {"Static", "X (V):", SS_LEFT, CRect(300, 180, 340, 192), 0},
    {"Edit", "", ES_LEFT | WS_BORDER | ES_READONLY, CRect(344, 178, 400, 192), IDC_EDIT_X},
    {"Static", "Y (V):", SS_LEFT, CRect(300, 196, 340, 208), 0},
    {"Edit", "", ES_LEFT | WS_BORDER | ES_READONLY, CRect(344, 194, 400, 208), IDC_EDIT_Y},
    {"Static", "Amplitude (V):", SS_LEFT, CRect(300, 212, 340, 224), 0},
    {"Edit", "", ES_LEFT | WS_BORDER | ES_READONLY, CRect(344, 210, 400, 224), IDC_EDIT_AMPLITUDE},
    {"Static", "", SS_LEFT, CRect(300, 240, 528, 264), IDC_STATIC_INFO},
};

bool IsDspPresent()
{
    return GetDsp() != nullptr;
}

CString SettingsSection(const CCommonLockIn* pLockIn)
{
    return pLockIn && pLockIn->m_iUnitIndex == 1 ? "Second Dynamic settings" : "Dynamic settings";
}

int TipAction(const CCommonLockIn* pLockIn)
{
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    const int i = pLockIn && pLockIn->m_iUnitIndex == 1 ? 1 : 0;
    return pSettings ? pSettings->m_iDynamicTuningTipAction[i] : 0;
}

bool IsStmHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetType() == "STM";
}

CString Format(const char* pszFormat, double lfValue)
{
    CString strText;
    strText.Format(pszFormat, lfValue);
    return strText;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogDynamic, CDialogResizing)
ON_WM_DESTROY()
ON_COMMAND(IDC_DYNAMIC_BUTTON_TUNE, &CDialogDynamic::OnTune)
ON_COMMAND(IDC_DYNAMIC_BUTTON_LINEAR_SCAN, &CDialogDynamic::OnLinearScan)
ON_COMMAND(IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN, &CDialogDynamic::OnExponentialScan)
ON_COMMAND(IDC_DYNAMIC_BUTTON_SCAN_PHASE, &CDialogDynamic::OnScanPhase)
ON_COMMAND(IDC_DYNAMIC_BUTTON_FIT_PHASE, &CDialogDynamic::OnFitPhase)
ON_COMMAND(ID_EXIT, &CDialogDynamic::OnExit)
ON_COMMAND(IDC_BUTTON_DYNAMIC_DEFAULT_VALUES, &CDialogDynamic::OnDefaultLimits)
ON_COMMAND(IDC_CHECK_DYMANIC_SELECT_LIMITS, &CDialogDynamic::OnSelectLimits)
ON_COMMAND(IDC_CHECK_DYNAMIC_FILTER_IN_LOW, &CDialogDynamic::OnFilterInLow)
ON_COMMAND(IDC_CHECK_DYNAMIC_FILTER_IN_HI, &CDialogDynamic::OnFilterInHigh)
ON_COMMAND(IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL, &CDialogDynamic::OnShowExtraChannel)
ON_COMMAND(IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH, &CDialogDynamic::OnActivateAtFinish)
ON_COMMAND(IDC_CHECK_VIEW_GAUSSIAN_FIT, &CDialogDynamic::OnViewFit)
ON_COMMAND(IDC_DYNAMIC_BUTTON_SAVE_XY, &CDialogDynamic::OnSaveXY)
ON_COMMAND(IDC_DYNAMIC_BUTTON_SAVE_AMP, &CDialogDynamic::OnSaveAmplitude)
ON_COMMAND(IDC_BUTTON_CALCULATE_FORCE_CONSTANT, &CDialogDynamic::OnCalculateForceConstant)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogDynamic::OnNumericApply)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogDynamic::OnNumericApply)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogDynamic::OnNumericScrolled)
ON_MESSAGE(WM_DYNAMIC_FREQUENCY_CHANGED, &CDialogDynamic::OnFrequencyChanged)
ON_MESSAGE(WM_DYNAMIC_PHASE_CHANGED, &CDialogDynamic::OnPhaseChanged)
ON_MESSAGE(WM_DYNAMIC_LOW_PASS_CHANGED, &CDialogDynamic::OnLowPassChanged)
ON_MESSAGE(WM_DYNAMIC_HIGH_PASS_CHANGED, &CDialogDynamic::OnHighPassChanged)
ON_MESSAGE(WM_DYNAMIC_REFRESH_EDIT, &CDialogDynamic::OnRefreshEdit)
ON_MESSAGE(WM_DYNAMIC_REFRESH_INFO, &CDialogDynamic::OnRefreshInfo)
ON_MESSAGE(WM_DYNAMIC_SHOW_FIT, &CDialogDynamic::OnShowFit)
ON_MESSAGE(WM_DYNAMIC_CURVES_READY, &CDialogDynamic::OnCurvesReady)
ON_MESSAGE(WM_DYNAMIC_STOPPED, &CDialogDynamic::OnStopped)
ON_MESSAGE(WM_DYNAMIC_TUNE_DONE, &CDialogDynamic::OnTuneDone)
ON_MESSAGE(WM_DYNAMIC_LINEAR_SCAN_DONE, &CDialogDynamic::OnLinearScanDone)
ON_MESSAGE(WM_DYNAMIC_EXP_SCAN_DONE, &CDialogDynamic::OnExpScanDone)
ON_MESSAGE(WM_DYNAMIC_PHASE_SCAN_DONE, &CDialogDynamic::OnPhaseScanDone)
ON_MESSAGE(WM_DYNAMIC_FIT_PHASE_DONE, &CDialogDynamic::OnFitPhaseDone)
ON_MESSAGE(WM_DYNAMIC_REAL_TIME_VALUES, &CDialogDynamic::OnRealTimeValues)
END_MESSAGE_MAP()

CDialogDynamic::CDialogDynamic(CCommonLockIn* pLockIn, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_DYNAMIC, pParent), m_pCommonLockIn(pLockIn)
{
    SetPlacementKey("Dynamic dialog placement");
    SetTemplateSize(536, 417);
    for (const Control_t& control : CONTROLS)
        AddItem(control.pszClass, control.pszText, control.dwStyle, control.rect,
                static_cast<UINT>(control.nID));
    int y = 40;
    for (const Edit_t& edit : EDIT_TABLE)
    {
        if (*edit.pszLabel)
            AddItem("Static", edit.pszLabel, SS_LEFT, CRect(8, y + 2, 110, y + 14), 0);
        AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(114, y, 200, y + 14),
                static_cast<UINT>(edit.nID));
        AddItem("ScrollBar", "", SBS_HORZ, CRect(204, y, 230, y + 14), static_cast<UINT>(edit.nScrollID));
        y += 18;
    }
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, EDIT_COLOUR, EDIT_COLOUR, MODIFIED_COLOUR,
                                                    MODIFIED_COLOUR, RGB(0, 0, 0));
    if (!m_pCommonLockIn)
        return;
    CCommonLockIn& lockIn = *m_pCommonLockIn;
    lockIn.SetFitType(0);
    lockIn.m_iLastAction = 2;
    lockIn.SetThreadAction(0);
    lockIn.SetThreadAck(0);
    lockIn.AllocateSweepData();
    if (lockIn.IsDynamicImpedance())
    {
        delete lockIn.GetCurveAmp();
        lockIn.SetCurveAmp(nullptr);
    }
    else if (!lockIn.GetCurveAmp())
        lockIn.SetCurveAmp(new (std::nothrow) CCurve("Hz", "V", 0));
    if (CCurve* pAmplitude = lockIn.GetCurveAmp())
        pAmplitude->SetTitle("Amplitude [#y]");
    delete lockIn.GetCurvePhase();
    lockIn.SetCurvePhase(new (std::nothrow) CCurve("Hz", "V", 0));
    if (CCurve* pPhase = lockIn.GetCurvePhase())
        pPhase->SetTitle("X-Y components [#y]");
    delete lockIn.GetCurveRealTimeVector();
    lockIn.SetCurveRealTimeVector(new (std::nothrow) CCurve("V", "V", 0));
    delete lockIn.GetCurvePhaseShift();
    delete lockIn.GetCurveGainShift();
    lockIn.SetCurvePhaseShift(lockIn.IsDynamicImpedance() ? new (std::nothrow) CCurve("Hz", "", 0) : nullptr);
    lockIn.SetCurveGainShift(lockIn.IsDynamicImpedance() ? new (std::nothrow) CCurve("Hz", "", 0) : nullptr);
}

CDialogDynamic::~CDialogDynamic()
{
    StopWorker();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (!m_pCommonLockIn)
        return;
    CCommonLockIn& lockIn = *m_pCommonLockIn;
    delete lockIn.GetCurveAmp();
    delete lockIn.GetCurvePhase();
    delete lockIn.GetCurvePhaseShift();
    delete lockIn.GetCurveGainShift();
    delete lockIn.GetCurveRealTimeVector();
    lockIn.SetCurveAmp(nullptr);
    lockIn.SetCurvePhase(nullptr);
    lockIn.SetCurvePhaseShift(nullptr);
    lockIn.SetCurveGainShift(nullptr);
    lockIn.SetCurveRealTimeVector(nullptr);
    for (std::unique_ptr<float[]>& pBuffer : lockIn.m_pfSweepData)
        pBuffer.reset();
}

void CDialogDynamic::StopWorker()
{
    if (!m_pBkgndThread)
        return;
    if (m_pCommonLockIn)
        m_pCommonLockIn->SetThreadAction(0);
    if (!m_pBkgndThread->Stop(TRUE))
    {
        // A worker that did not end within its bound keeps its thread object for the process.
        CCommonThread::EndAndDelete(m_pBkgndThread.release());
        return;
    }
    m_pBkgndThread.reset();
}

CNumericColorEdit* CDialogDynamic::GetEdit(int nID) const
{
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_TABLE[i].nID == nID)
            return m_tpEdits[i].get();
    return nullptr;
}

CNumericColorEdit* CDialogDynamic::EditOf(LPARAM lParam) const
{
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        if (reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(pEdit.get())) == lParam)
            return pEdit.get();
    return nullptr;
}

BOOL CDialogDynamic::OnInitDialog()
{
    const BOOL bResult = CDialogResizing::OnInitDialog();
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pLockIn)
        return bResult;
    const bool bSecond = pLockIn->m_iUnitIndex == 1;
    const CDsp* pDsp = GetDsp();
    SetWindowText(bSecond ? "Dynamic (2nd)" : "Dynamic");
    if (bSecond && !(pDsp && pDsp->IsC6678()))
        GetDlgItem(IDC_DYNAMIC_BUTTON_TUNE)->ShowWindow(SW_HIDE);
    SetDspWindow(bSecond ? DSP_WINDOW_SECOND_DYNAMIC_DIALOG : DSP_WINDOW_FIRST_DYNAMIC_DIALOG, m_hWnd);

    // The tip is kept off the sample while the oscillation is tuned.
    if (CMicro* pMicro = GetMicro(); pMicro && IsDspPresent())
    {
        if (TipAction(pLockIn) == 0 || pLockIn->IsDynamicImpedance())
            m_bWithdrawn = pMicro->ZWithdraw(FALSE) != FALSE;
        else
            m_bThreadPaused = pMicro->StopThread(TRUE, TRUE, TRUE) != FALSE;
    }

    GetDlgItem(IDC_CHECK_VIEW_GAUSSIAN_FIT)
        ->SetWindowText(pLockIn->GetFitType() != 0 ? "View Gaussian fit" : "View Lorentzian fit");
    CheckDlgButton(IDC_CHECK_VIEW_GAUSSIAN_FIT, m_bViewGaussianFit ? BST_CHECKED : BST_UNCHECKED);

    const double tlfValues[EDITS] = {pLockIn->m_lfMinFreq,
                                     pLockIn->m_lfMaxFreq,
                                     pLockIn->GetFrequency(),
                                     static_cast<double>(pLockIn->m_iDelay),
                                     pLockIn->GetAmplitude(),
                                     pLockIn->GetPhase(),
                                     pLockIn->GetLowPassFilterFrequency(),
                                     pLockIn->GetHighPassFilterFrequency(),
                                     static_cast<double>(pLockIn->m_iGainIn),
                                     static_cast<double>(pLockIn->m_iGainOutX),
                                     static_cast<double>(pLockIn->m_iGainOutY),
                                     static_cast<double>(pLockIn->GetFilterOut())};
    for (int i = 0; i < EDITS; ++i)
    {
        const Edit_t& edit = EDIT_TABLE[i];
        m_tpEdits[i]->SubclassEdit(edit.nID, this, edit.bNegative, i == EDIT_AMPLITUDE ? 1 : 9,
                                   edit.iDecimals, edit.bEditable, tlfValues[i], edit.pszName, -1,
                                   edit.nScrollID);
    }
    m_tpEdits[EDIT_DELAY]->SetSteps(0, 1, 1, 1);
    m_tpEdits[EDIT_PHASE]->SetSteps(0, 1, 1, 1);
    m_tpEdits[EDIT_AMPLITUDE]->SetSteps(1, 0.1, 0.01, 0.001);
    m_tpEdits[EDIT_AMPLITUDE]->SetMinimum(0.0, true);
    if (const int iFilters = pLockIn->GetFilterCount(); iFilters > 0)
    {
        m_tpEdits[EDIT_FILTER_IN_LOW]->SetAllowedValues(pLockIn->GetLowPassFilterTable(), iFilters);
        m_tpEdits[EDIT_FILTER_IN_HIGH]->SetAllowedValues(pLockIn->GetHighPassFilterTable(), iFilters);
    }
    double tlfGains[MAX_INPUT_GAINS] = {};
    if (const int iGains = pLockIn->GetInputGainValues(tlfGains, MAX_INPUT_GAINS); iGains > 0)
        m_tpEdits[EDIT_GAIN_IN]->SetAllowedValues(tlfGains, iGains);
    m_tpEdits[EDIT_GAIN_IN]->SetStepMode(0);
    for (const int i : {EDIT_GAIN_OUT_X, EDIT_GAIN_OUT_Y})
    {
        m_tpEdits[i]->SetAllowedValues(OUTPUT_GAINS, static_cast<int>(std::size(OUTPUT_GAINS)));
        m_tpEdits[i]->SetStepMode(0);
    }
    if (pLockIn->IsComputedInDsp())
        m_tpEdits[EDIT_FILTER_OUT]->SetSteps(1, 0.1, 0.01, 0.001);
    else
        m_tpEdits[EDIT_FILTER_OUT]->SetAllowedValues(BOARD_OUTPUT_FILTERS,
                                                     static_cast<int>(std::size(BOARD_OUTPUT_FILTERS)));
    if (pLockIn->GetCrystalFrequency() > 0.0)
        m_tpEdits[EDIT_FREQ]->SetMaximum(pLockIn->GetCrystalFrequency() * 1e6 / 4.0, true);
    LimitAmplitude();
    UpdateFrequencySteps();
    const bool bDspLockIn = dynamic_cast<CLockIn*>(pLockIn) != nullptr;
    GetDlgItem(IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH)->ShowWindow(bDspLockIn ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_CHECK_DYNAMIC_FILTER_IN_HI)->ShowWindow(bDspLockIn ? SW_SHOW : SW_HIDE);
    if (bSecond)
        GetDlgItem(IDC_BUTTON_CALCULATE_FORCE_CONSTANT)->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_CHECK_DYNAMIC_FILTER_IN_LOW,
                   pLockIn->IsLowPassFilterOn() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_DYNAMIC_FILTER_IN_HI,
                   pLockIn->IsHighPassFilterOn() ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_DYNAMIC_SCROLL_FILTER_IN_LOW)->EnableWindow(pLockIn->IsLowPassFilterOn());

    if (pLockIn->GetResonanceFrequency() > 0.0)
    {
        RefreshInfo(IDC_DYNAMIC_STATIC_RESONANCE_FREQ);
        RefreshInfo(IDC_DYNAMIC_STATIC_QUALITY_FACTOR);
        RefreshInfo(IDC_DYNAMIC_STATIC_BANDWIDTH);
        SetDlgItemText(IDC_DYNAMIC_STATIC_FREQ, Format("%.3lf", pLockIn->GetFrequency()));
        SetDlgItemText(IDC_DYNAMIC_STATIC_AMP,
                       Format("%.3f", pLockIn->IsDynamicImpedance() ? 0.0 : pLockIn->GetAmplitude()));
    }
    pLockIn->SetControlManual();
    pLockIn->SetPhase(static_cast<float>(m_tpEdits[EDIT_PHASE]->GetValue()), TRUE, TRUE);
    pLockIn->SetAmplitude(static_cast<float>(m_tpEdits[EDIT_AMPLITUDE]->GetValue()), TRUE, TRUE);
    pLockIn->ChangeFrequency(m_tpEdits[EDIT_FREQ]->GetValue(), TRUE);
    if (!bSecond && pLockIn->GetResonanceFrequency() < 0.0)
        for (const int nID : {IDC_DYNAMIC_BUTTON_SCAN_PHASE, IDC_DYNAMIC_BUTTON_FIT_PHASE})
            GetDlgItem(nID)->EnableWindow(FALSE);
    if (CCurve* pVector = pLockIn->GetCurveRealTimeVector(); pVector && m_bFirstTime)
    {
        pVector->SetSize(1, 2, true);
        pVector->SetPoint(0, 0, 0.0, 0.0);
        pVector->SetPoint(0, 1, 0.0, 0.0);
    }

    m_bOldGeneralConmutationIn = pLockIn->m_bGeneralConmutationIn;
    if (!m_bOldGeneralConmutationIn)
    {
        pLockIn->SetGeneralConmutationIn(true, TRUE);
        if (CMicro* pMicro = GetMicro(); pMicro && !bSecond)
            pMicro->SetDynamicMode(TRUE);
    }
    ShowCurves(m_bLinearProcess);
    for (const int nID : {IDC_DYNAMIC_BUTTON_SAVE_XY, IDC_DYNAMIC_BUTTON_SAVE_AMP})
        GetDlgItem(nID)->EnableWindow(nID == IDC_DYNAMIC_BUTTON_SAVE_XY ? pLockIn->GetCurvePhase() != nullptr
                                                                        : pLockIn->GetCurveAmp() != nullptr);
    if (pLockIn->IsHighQ())
    {
        CString strInfo;
        strInfo.Format("High Q settings \n CrystalFrequency=%lfMHz", pLockIn->GetCrystalFrequency());
        SetDlgItemText(IDC_STATIC_INFO, strInfo);
    }
    if (!pLockIn->IsDynamicImpedance() && !IsStmHead())
        CheckDlgButton(IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH,
                       pLockIn->IsActivateDynamicAtDialogExit() ? BST_CHECKED : BST_UNCHECKED);
    else
    {
        GetDlgItem(IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH)->ShowWindow(SW_HIDE);
        pLockIn->SetActivateDynamicAtDialogExit(false);
    }
    // The extra channel, the advanced settings and the noise streamer come with later work.
    for (const int nID : {IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL, IDC_BUTTON_ADVANCED_SETTINGS})
        GetDlgItem(nID)->EnableWindow(FALSE);
    GetDlgItem(IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_BUTTON_CALCULATE_FORCE_CONSTANT)->EnableWindow(pLockIn->IsAllowDynamic());

    if (!m_pBkgndThread)
    {
        m_pBkgndThread.reset(new (std::nothrow) CCommonThread("Dialog Dynamic"));
        if (m_pBkgndThread)
            m_pBkgndThread->SetFunction(&CDialogDynamic::WorkerProc, this);
    }
    if (!m_pBkgndThread || !m_pBkgndThread->Start())
        LogMessage("[CDialogDynamic::OnInitDialog] The worker \"Dialog Dynamic\" did not start");
    m_bFirstTime = false;
    return bResult;
}

void CDialogDynamic::OnDestroy()
{
    StopWorker();
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (pLockIn)
    {
        const bool bSecond = pLockIn->m_iUnitIndex == 1;
        pLockIn->SetSetPoint(ClosingSetPoint(m_lfXValue));
        pLockIn->SetAmplitude(pLockIn->GetAmplitude(), TRUE, TRUE);
        Sleep(100);
        pLockIn->ChangeFrequency(pLockIn->GetFrequency(), TRUE);
        if (pLockIn->m_bGeneralConmutationIn != m_bOldGeneralConmutationIn)
        {
            pLockIn->SetGeneralConmutationIn(m_bOldGeneralConmutationIn, TRUE);
            if (CMicro* pMicro = GetMicro(); pMicro && !m_bOldGeneralConmutationIn && !bSecond)
                pMicro->SetDynamicMode(FALSE);
        }
        if (CMicro* pMicro = GetMicro())
        {
            if (m_bWithdrawn)
                pMicro->EndZWithdraw(TRUE, FALSE, TRUE);
            else if (m_bThreadPaused)
                pMicro->RestartThread();
        }
        m_bWithdrawn = false;
        m_bThreadPaused = false;
        if (m_hWnd && GetDspWindow(bSecond ? DSP_WINDOW_SECOND_DYNAMIC_DIALOG
                                           : DSP_WINDOW_FIRST_DYNAMIC_DIALOG) == m_hWnd)
            SetDspWindow(bSecond ? DSP_WINDOW_SECOND_DYNAMIC_DIALOG : DSP_WINDOW_FIRST_DYNAMIC_DIALOG,
                         nullptr);
    }
    CDialogResizing::OnDestroy();
}

bool CDialogDynamic::IsRunning() const
{
    return m_pCommonLockIn && m_pCommonLockIn->GetThreadAck() != 0;
}

void CDialogDynamic::OnCancel()
{
    if (IsRunning())
    {
        ShowMessageBox(CANNOT_CLOSE_TEXT, MB_OK | MB_ICONINFORMATION);
        return;
    }
    OnExit();
}

void CDialogDynamic::OnExit()
{
    StopWorker();
    if (CCommonLockIn* pLockIn = m_pCommonLockIn)
        if (const CPLL* pPLL = pLockIn->GetPLL(); pPLL && pPLL->IsActive())
            pLockIn->SetControlInput();
    EndDialog(IDOK);
}

void CDialogDynamic::StartRun(int iAction, int nButton)
{
    DisableControls();
    if (nButton)
    {
        SetDlgItemText(nButton, "Stop");
        GetDlgItem(nButton)->EnableWindow(TRUE);
    }
    m_pCommonLockIn->SetThreadAction(iAction);
}

void CDialogDynamic::OnTune()
{
    if (!m_pCommonLockIn)
        return;
    if (IsRunning())
    {
        Stop();
        return;
    }
    if (CIniFile* pIni = GetIniFile())
    {
        const CString strSection = SettingsSection(m_pCommonLockIn);
        pIni->SetMeasure(strSection, "Minimum frequency for tune",
                         CMeasure(m_tpEdits[EDIT_MIN_FREQ]->GetValue(), "Hz"));
        pIni->SetMeasure(strSection, "Maximum frequency for tune",
                         CMeasure(m_tpEdits[EDIT_MAX_FREQ]->GetValue(), "Hz"));
    }
    m_pCommonLockIn->m_lfMinFreq = m_tpEdits[EDIT_MIN_FREQ]->GetValue();
    m_pCommonLockIn->m_lfMaxFreq = m_tpEdits[EDIT_MAX_FREQ]->GetValue();
    StartRun(1, IDC_DYNAMIC_BUTTON_TUNE);
}

void CDialogDynamic::StartScan(bool bLinear, bool bImpedance)
{
    if (!m_pCommonLockIn)
        return;
    if (m_pCommonLockIn->GetFactorFrom1stDynamic() >= 0.0)
    {
        CString strText;
        strText.Format(FACTOR_TEXT, m_pCommonLockIn->GetFactorFrom1stDynamic());
        ShowMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (IsRunning())
    {
        Stop();
        return;
    }
    if (bImpedance)
        StartRun(8, 0);
    else if (bLinear)
        StartRun(2, IDC_DYNAMIC_BUTTON_LINEAR_SCAN);
    else
        StartRun(5, IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN);
}

void CDialogDynamic::OnLinearScan()
{
    StartScan(true, false);
}

void CDialogDynamic::OnExponentialScan()
{
    StartScan(false, false);
}

void CDialogDynamic::OnScanPhase()
{
    if (!m_pCommonLockIn)
        return;
    m_bLinearProcess = true;
    if (IsRunning())
    {
        Stop();
        return;
    }
    StartRun(4, IDC_DYNAMIC_BUTTON_SCAN_PHASE);
}

void CDialogDynamic::OnFitPhase()
{
    if (!m_pCommonLockIn)
        return;
    if (IsRunning())
    {
        Stop();
        return;
    }
    StartRun(6, 0);
}

void CDialogDynamic::Stop()
{
    if (m_pCommonLockIn)
        m_pCommonLockIn->SetThreadAction(0);
    PostMessage(WM_DYNAMIC_STOPPED, 0, 0);
}

LRESULT CDialogDynamic::OnStopped(WPARAM, LPARAM)
{
    if (IsRunning())
    {
        // The worker leaves its run at its next point: asked again rather than waited for here.
        Sleep(10);
        Stop();
        return 0;
    }
    SetDlgItemText(IDC_DYNAMIC_BUTTON_TUNE, "Tune");
    SetDlgItemText(IDC_DYNAMIC_BUTTON_SCAN_PHASE, "Scan Phase");
    SetDlgItemText(IDC_DYNAMIC_BUTTON_FIT_PHASE, "Fit Phase");
    SetDlgItemText(IDC_DYNAMIC_BUTTON_LINEAR_SCAN, "Linear Scan");
    SetDlgItemText(IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN, "Exp. Scan");
    EnableControls();
    return 0;
}

void CDialogDynamic::EndRun(int nButton, const char* pszText)
{
    if (m_pCommonLockIn)
    {
        m_pCommonLockIn->SetThreadAction(0);
        const DWORD dwStart = GetTickCount();
        while (m_pCommonLockIn->GetThreadAck() != 0 && GetTickCount() - dwStart < WORKER_ACK_BOUND_MS)
            Sleep(ACK_POLL_MS);
        if (m_pCommonLockIn->GetThreadAck() != 0)
            LogMessage("[CDialogDynamic::EndRun] The worker did not leave run %d within %u ms",
                       m_pCommonLockIn->GetThreadAck(), static_cast<unsigned>(WORKER_ACK_BOUND_MS));
    }
    if (nButton)
        SetDlgItemText(nButton, pszText);
    EnableControls();
}

LRESULT CDialogDynamic::OnRunDone(WPARAM, LPARAM)
{
    EndRun(0, "");
    return 0;
}

LRESULT CDialogDynamic::OnTuneDone(WPARAM, LPARAM)
{
    EndRun(IDC_DYNAMIC_BUTTON_TUNE, "Tune");
    ShowPointInfo(0.0);
    if (m_pCommonLockIn)
        m_pCommonLockIn->SetAllowDynamic(TRUE);
    GetDlgItem(IDC_BUTTON_CALCULATE_FORCE_CONSTANT)->EnableWindow(TRUE);
    return 0;
}

LRESULT CDialogDynamic::OnLinearScanDone(WPARAM wParam, LPARAM)
{
    EndRun(IDC_DYNAMIC_BUTTON_LINEAR_SCAN, wParam ? "Spectroscopy" : "Linear Scan");
    return 0;
}

LRESULT CDialogDynamic::OnExpScanDone(WPARAM, LPARAM)
{
    EndRun(IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN, "Exp. Scan");
    return 0;
}

LRESULT CDialogDynamic::OnPhaseScanDone(WPARAM, LPARAM lParam)
{
    EndRun(IDC_DYNAMIC_BUTTON_SCAN_PHASE, "Scan Phase");
    if (lParam)
        ShowMessageBox(NO_RESONANCE_TEXT, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

LRESULT CDialogDynamic::OnFitPhaseDone(WPARAM, LPARAM)
{
    EnableControls();
    return 0;
}

void CDialogDynamic::DisableControls()
{
    for (const int i : RUN_LOCKED_EDITS)
        if (m_tpEdits[i]->GetSafeHwnd())
            m_tpEdits[i]->SetReadOnlyMode();
    for (const int nID :
         {IDC_DYNAMIC_BUTTON_LINEAR_SCAN, IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN, IDC_DYNAMIC_BUTTON_TUNE,
          IDC_DYNAMIC_BUTTON_SCAN_PHASE, IDC_DYNAMIC_BUTTON_FIT_PHASE, ID_EXIT,
          IDC_BUTTON_DYNAMIC_DEFAULT_VALUES, IDC_CHECK_DYNAMIC_FILTER_IN_LOW, IDC_CHECK_DYNAMIC_FILTER_IN_HI,
          IDC_CHECK_DYMANIC_SELECT_LIMITS, IDC_BUTTON_CALCULATE_FORCE_CONSTANT})
        GetDlgItem(nID)->EnableWindow(FALSE);
    for (const Edit_t& edit : EDIT_TABLE)
        GetDlgItem(edit.nScrollID)->EnableWindow(FALSE);
    CheckDlgButton(IDC_CHECK_DYMANIC_SELECT_LIMITS, BST_UNCHECKED);
    m_bSelectLimits = false;
    m_bLowerMarker = false;
    m_bUpperMarker = false;
}

void CDialogDynamic::EnableControls()
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    const bool bPhase = pLockIn && (pLockIn->m_iUnitIndex == 1 || pLockIn->GetResonanceFrequency() > 0.0);
    GetDlgItem(IDC_DYNAMIC_BUTTON_SCAN_PHASE)->EnableWindow(bPhase);
    GetDlgItem(IDC_DYNAMIC_BUTTON_FIT_PHASE)->EnableWindow(bPhase);
    for (const int nID :
         {ID_EXIT, IDC_DYNAMIC_BUTTON_LINEAR_SCAN, IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN,
          IDC_DYNAMIC_BUTTON_TUNE, IDC_BUTTON_DYNAMIC_DEFAULT_VALUES, IDC_CHECK_DYNAMIC_FILTER_IN_LOW,
          IDC_CHECK_DYNAMIC_FILTER_IN_HI, IDC_CHECK_DYMANIC_SELECT_LIMITS})
        GetDlgItem(nID)->EnableWindow(TRUE);
    GetDlgItem(IDC_BUTTON_CALCULATE_FORCE_CONSTANT)->EnableWindow(pLockIn && pLockIn->IsAllowDynamic());
    for (const int i : RUN_LOCKED_EDITS)
        if (m_tpEdits[i]->GetSafeHwnd())
            m_tpEdits[i]->SetEditableMode();
    for (const Edit_t& edit : EDIT_TABLE)
        GetDlgItem(edit.nScrollID)
            ->EnableWindow(edit.nID != IDC_DYNAMIC_EDIT_FILTER_IN_LOW ||
                           (pLockIn && pLockIn->IsLowPassFilterOn()));
}

void CDialogDynamic::ShowCurves(bool bLinear)
{
    m_bLinearProcess = bLinear;
    GetDlgItem(IDC_DYNAMIC_BUTTON_SAVE_XY)->EnableWindow(TRUE);
    GetDlgItem(IDC_DYNAMIC_BUTTON_SAVE_AMP)->EnableWindow(TRUE);
}

LRESULT CDialogDynamic::OnCurvesReady(WPARAM wParam, LPARAM)
{
    ShowCurves(wParam != 0);
    return 0;
}

void CDialogDynamic::ShowPointInfo(double lfFraction)
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    const CCurve* pPhase = pLockIn ? pLockIn->GetCurvePhase() : nullptr;
    const CCurve* pAmplitude = pLockIn ? pLockIn->GetCurveAmp() : nullptr;
    if (!pPhase || pPhase->GetNumberOfLines() < 2)
        return;
    const int n = pPhase->GetNumberOfPoints(0);
    if (n <= 0)
        return;
    double lfFirst = pPhase->GetX(0, 0);
    double lfLast = pPhase->GetX(0, n - 1);
    int i = std::clamp(static_cast<int>(lfFraction * n), 0, n - 1);
    const bool bDecreasing = lfLast < lfFirst;
    if (bDecreasing)
        std::swap(lfFirst, lfLast);
    const double lfX = m_bLinearProcess ? lfFirst + (lfLast - lfFirst) / n * i
                                        : lfFirst * std::pow(pLockIn->IsHighQ() ? 1.001 : 1.005, i);
    if (bDecreasing)
        i = n - 1 - i;
    SetDlgItemText(IDC_TEXT_DYNAMIC_INFO_FREQUENCY,
                   pLockIn->GetLastAction() == 4 ? "Phase [Deg]" : "Frequency [Hz]");
    SetDlgItemText(IDC_DYNAMIC_STATIC_FREQ, Format("%.3lf", lfX));
    const bool bAmplitude = pAmplitude && !pLockIn->IsDynamicImpedance() &&
                            pAmplitude->GetNumberOfLines() > 0 && i < pAmplitude->GetNumberOfPoints(0);
    SetDlgItemText(IDC_DYNAMIC_STATIC_AMP, Format("%.3f", bAmplitude ? pAmplitude->GetY(0, i) : 0.0));
    SetDlgItemText(IDC_DYNAMIC_STATIC_X_COMP, Format("%.3f", pPhase->GetY(0, i)));
    SetDlgItemText(IDC_DYNAMIC_STATIC_Y_COMP, Format("%.3f", pPhase->GetY(1, i)));
    if (pLockIn->IsShowExtraChannel() && bAmplitude)
        SetDlgItemText(IDC_DYNAMIC_STATIC_EXTRA_CHANNEL,
                       Format("%.3f", pAmplitude->GetY(pAmplitude->GetNumberOfLines() - 1, i)));
}

void CDialogDynamic::RefreshInfo(int nID)
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pLockIn)
        return;
    double lfValue = pLockIn->GetResonanceFrequency();
    if (nID == IDC_DYNAMIC_STATIC_QUALITY_FACTOR)
        lfValue = pLockIn->GetQ();
    else if (nID == IDC_DYNAMIC_STATIC_BANDWIDTH)
        lfValue = pLockIn->GetBandwidth();
    else if (nID != IDC_DYNAMIC_STATIC_RESONANCE_FREQ)
        return;
    SetDlgItemText(nID, nID != IDC_DYNAMIC_STATIC_RESONANCE_FREQ && lfValue == -1.0
                            ? CString("Undefined")
                            : Format("%.3f", lfValue));
}

LRESULT CDialogDynamic::OnRefreshInfo(WPARAM wParam, LPARAM)
{
    RefreshInfo(static_cast<int>(wParam));
    return 0;
}

LRESULT CDialogDynamic::OnRefreshEdit(WPARAM wParam, LPARAM)
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    CNumericColorEdit* pEdit = GetEdit(static_cast<int>(wParam));
    if (!pLockIn || !pEdit || !pEdit->GetSafeHwnd())
        return 0;
    switch (static_cast<int>(wParam))
    {
    case IDC_DYNAMIC_EDIT_MAX_FREQ:
        pEdit->SetValue(pLockIn->m_lfMaxFreq);
        break;
    case IDC_DYNAMIC_EDIT_MIN_FREQ:
        pEdit->SetValue(pLockIn->m_lfMinFreq);
        break;
    case IDC_DYNAMIC_EDIT_FREQ:
        pEdit->SetValue(pLockIn->GetFrequency());
        break;
    case IDC_DYNAMIC_EDIT_PHASE:
        pEdit->SetValue(pLockIn->GetPhase());
        break;
    default:
        return 0;
    }
    pEdit->RefreshColor(false, true);
    return 0;
}

LRESULT CDialogDynamic::OnFrequencyChanged(WPARAM, LPARAM)
{
    return OnRefreshEdit(IDC_DYNAMIC_EDIT_FREQ, 0);
}

LRESULT CDialogDynamic::OnPhaseChanged(WPARAM, LPARAM)
{
    return OnRefreshEdit(IDC_DYNAMIC_EDIT_PHASE, 0);
}

LRESULT CDialogDynamic::OnLowPassChanged(WPARAM, LPARAM)
{
    if (m_pCommonLockIn && m_tpEdits[EDIT_FILTER_IN_LOW]->GetSafeHwnd())
        m_tpEdits[EDIT_FILTER_IN_LOW]->SetValue(m_pCommonLockIn->GetLowPassFilterFrequency());
    return 0;
}

LRESULT CDialogDynamic::OnHighPassChanged(WPARAM, LPARAM)
{
    if (m_pCommonLockIn && m_tpEdits[EDIT_FILTER_IN_HIGH]->GetSafeHwnd())
        m_tpEdits[EDIT_FILTER_IN_HIGH]->SetValue(m_pCommonLockIn->GetHighPassFilterFrequency());
    return 0;
}

LRESULT CDialogDynamic::OnShowFit(WPARAM wParam, LPARAM)
{
    (void)wParam;
    if (!m_pCommonLockIn)
        return 0;
    if (CCurve* pAmplitude = m_pCommonLockIn->GetCurveAmp(); pAmplitude && pAmplitude->GetNumberOfLines() > 1)
        pAmplitude->ShowLine(1, m_bViewGaussianFit != 0);
    return 0;
}

void CDialogDynamic::OnViewFit()
{
    m_bViewGaussianFit = IsDlgButtonChecked(IDC_CHECK_VIEW_GAUSSIAN_FIT) ? 1 : 0;
    OnShowFit(1, 0);
}

void CDialogDynamic::OnDefaultLimits()
{
    if (!m_pCommonLockIn)
        return;
    m_pCommonLockIn->m_lfMinFreq = DEFAULT_MIN_FREQUENCY;
    m_pCommonLockIn->m_lfMaxFreq = DEFAULT_MAX_FREQUENCY;
    OnRefreshEdit(IDC_DYNAMIC_EDIT_MIN_FREQ, 0);
    OnRefreshEdit(IDC_DYNAMIC_EDIT_MAX_FREQ, 0);
}

void CDialogDynamic::OnSelectLimits()
{
    m_bSelectLimits = IsDlgButtonChecked(IDC_CHECK_DYMANIC_SELECT_LIMITS) != 0;
    if (!m_bSelectLimits)
    {
        m_bLowerMarker = false;
        m_bUpperMarker = false;
    }
}

void CDialogDynamic::SetLimitFrequency(bool bUpper, double lfHz)
{
    if (bUpper)
        m_pCommonLockIn->m_lfMaxFreq = lfHz;
    else
        m_pCommonLockIn->m_lfMinFreq = lfHz;
    OnRefreshEdit(bUpper ? IDC_DYNAMIC_EDIT_MAX_FREQ : IDC_DYNAMIC_EDIT_MIN_FREQ, 0);
}

void CDialogDynamic::SelectLimit(bool bUpper, double lfFraction)
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    const CCurve* pAmplitude = pLockIn ? pLockIn->GetCurveAmp() : nullptr;
    if (!m_bSelectLimits || !pAmplitude || pAmplitude->GetNumberOfLines() == 0 ||
        pAmplitude->GetNumberOfPoints(0) < 2)
        return;
    const int n = pAmplitude->GetNumberOfPoints(0);
    const double lfFirst = std::min(pAmplitude->GetX(0, 0), pAmplitude->GetX(0, n - 1));
    const double lfRange = std::fabs(pAmplitude->GetX(0, n - 1) - pAmplitude->GetX(0, 0));
    if (!(lfRange > 0.0))
        return;
    const double lfHz = lfFirst + lfFraction * lfRange;
    SetLimitFrequency(bUpper, lfHz);
    (bUpper ? m_bUpperMarker : m_bLowerMarker) = true;
    bool& bOther = bUpper ? m_bLowerMarker : m_bUpperMarker;
    if (bOther)
        return;
    // The other limit mirrored about the resonance.
    const double lfShift = 2.0 * std::fabs(lfHz - pLockIn->GetResonanceFrequency()) / lfRange;
    const double lfOther = bUpper ? lfFraction - lfShift : lfFraction + lfShift;
    SetLimitFrequency(!bUpper, lfFirst + lfOther * lfRange);
    bOther = true;
}

void CDialogDynamic::OnFilterInLow()
{
    if (!m_pCommonLockIn)
        return;
    const bool bOn = IsDlgButtonChecked(IDC_CHECK_DYNAMIC_FILTER_IN_LOW) != 0;
    m_pCommonLockIn->SetLowPassFilter(bOn, m_tpEdits[EDIT_FILTER_IN_LOW]->GetValue());
    GetDlgItem(IDC_DYNAMIC_SCROLL_FILTER_IN_LOW)->EnableWindow(bOn);
}

void CDialogDynamic::OnFilterInHigh()
{
    if (!m_pCommonLockIn)
        return;
    const bool bOn = IsDlgButtonChecked(IDC_CHECK_DYNAMIC_FILTER_IN_HI) != 0;
    m_pCommonLockIn->SetHighPassFilter(bOn, m_tpEdits[EDIT_FILTER_IN_HIGH]->GetValue());
    GetDlgItem(IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH)->EnableWindow(bOn);
}

void CDialogDynamic::OnShowExtraChannel()
{
    if (m_pCommonLockIn)
        m_pCommonLockIn->SetShowExtraChannel(IsDlgButtonChecked(IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL) != 0);
}

void CDialogDynamic::OnActivateAtFinish()
{
    if (m_pCommonLockIn)
        m_pCommonLockIn->SetActivateDynamicAtDialogExit(
            IsDlgButtonChecked(IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH) != 0);
}

void CDialogDynamic::LimitAmplitude()
{
    CNumericColorEdit* pEdit = m_tpEdits[EDIT_AMPLITUDE].get();
    if (!m_pCommonLockIn || !pEdit->GetSafeHwnd())
        return;
    const double lfDivision = m_pCommonLockIn->m_lfDivision > 0.0 ? m_pCommonLockIn->m_lfDivision : 1.0;
    const double lfMaximum = MAX_AMPLITUDE / lfDivision;
    pEdit->SetMaximum(lfMaximum, true);
    if (pEdit->GetValue() > lfMaximum || m_pCommonLockIn->GetAmplitude() > lfMaximum)
    {
        pEdit->SetValue(lfMaximum);
        m_pCommonLockIn->SetAmplitude(static_cast<float>(lfMaximum), TRUE, TRUE);
        pEdit->RefreshColor(false, true);
    }
}

void CDialogDynamic::UpdateFrequencySteps()
{
    if (!m_pCommonLockIn)
        return;
    const double b = m_pCommonLockIn->GetBandwidth();
    if (b == -1.0 || !(b > 0.0))
    {
        m_tpEdits[EDIT_MIN_FREQ]->SetSteps(1, 0.1, 0.01, 0.001);
        m_tpEdits[EDIT_MAX_FREQ]->SetSteps(1, 0.1, 0.01, 0.001);
        if (m_pCommonLockIn->IsHighQ())
            m_tpEdits[EDIT_FREQ]->SetSteps(1, 1e-5, 1e-6, 1e-7);
        else
            m_tpEdits[EDIT_FREQ]->SetSteps(1, 0.01, 0.001, 0.0001);
        return;
    }
    for (const int i : {EDIT_MIN_FREQ, EDIT_MAX_FREQ, EDIT_FREQ})
        m_tpEdits[i]->SetSteps(0, b, b / 10.0, b / 100.0);
}

void CDialogDynamic::ApplyEditValue(CNumericEdit* pEdit, bool bFromNotification)
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pLockIn || !pEdit || !pEdit->GetSafeHwnd() || (bFromNotification && IsRunning()))
        return;
    const double lfValue = pEdit->GetValue();
    const int nID = pEdit->GetDlgCtrlID();
    switch (nID)
    {
    case IDC_DYNAMIC_EDIT_AMPLITUDE:
        pLockIn->SetAmplitude(static_cast<float>(lfValue), TRUE, TRUE);
        break;
    case IDC_DYNAMIC_EDIT_DELAY:
        pLockIn->m_iDelay = static_cast<int>(lfValue);
        break;
    case IDC_DYNAMIC_EDIT_FREQ:
        pLockIn->ChangeFrequency(lfValue, TRUE);
        break;
    case IDC_DYNAMIC_EDIT_GAIN_IN:
        pLockIn->SetGainIn(static_cast<int>(lfValue), TRUE);
        break;
    case IDC_DYNAMIC_EDIT_GAIN_OUT_X:
        pLockIn->ChangeGainOutX(static_cast<int>(lfValue), FALSE);
        break;
    case IDC_DYNAMIC_EDIT_GAIN_OUT_Y:
        pLockIn->ChangeGainOutY(static_cast<int>(lfValue), FALSE, FALSE);
        break;
    case IDC_DYNAMIC_EDIT_MAX_FREQ:
        pLockIn->m_lfMaxFreq = lfValue;
        break;
    case IDC_DYNAMIC_EDIT_MIN_FREQ:
        pLockIn->m_lfMinFreq = lfValue;
        break;
    case IDC_DYNAMIC_EDIT_PHASE:
        pLockIn->SetPhase(static_cast<float>(lfValue), TRUE, TRUE);
        break;
    case IDC_DYNAMIC_EDIT_FILTER_IN_LOW:
        pLockIn->SetLowPassFilter(pLockIn->IsLowPassFilterOn(), lfValue);
        break;
    case IDC_DYNAMIC_EDIT_FILTER_IN_HIGH:
        pLockIn->SetHighPassFilter(pLockIn->IsHighPassFilterOn(), lfValue);
        break;
    case IDC_DYNAMIC_EDIT_FILTER_OUT:
        pLockIn->SetFilterOut(static_cast<int>(lfValue), TRUE);
        pEdit->SetValue(pLockIn->GetFilterOut());
        break;
    default:
        return;
    }
    if (CNumericColorEdit* pColour = GetEdit(nID))
        pColour->RefreshColor(false, true);
}

LRESULT CDialogDynamic::OnNumericApply(WPARAM, LPARAM lParam)
{
    ApplyEditValue(EditOf(lParam), true);
    return 0;
}

LRESULT CDialogDynamic::OnNumericScrolled(WPARAM, LPARAM lParam)
{
    CNumericColorEdit* pEdit = EditOf(lParam);
    ApplyEditValue(pEdit, false);
    // The two output gains go together when X is stepped.
    if (pEdit == m_tpEdits[EDIT_GAIN_OUT_X].get())
    {
        m_tpEdits[EDIT_GAIN_OUT_Y]->SetValue(pEdit->GetValue());
        ApplyEditValue(m_tpEdits[EDIT_GAIN_OUT_Y].get(), false);
    }
    return 0;
}

LRESULT CDialogDynamic::OnRealTimeValues(WPARAM, LPARAM)
{
    SetDlgItemText(IDC_EDIT_X, Format("%.3lf", m_lfXValue));
    SetDlgItemText(IDC_EDIT_Y, Format("%.3lf", m_lfYValue));
    SetDlgItemText(IDC_EDIT_AMPLITUDE, Format("%.3lf", m_lfAmplitudeValue));
    if (CCurve* pVector = m_pCommonLockIn ? m_pCommonLockIn->GetCurveRealTimeVector() : nullptr;
        pVector && pVector->GetNumberOfLines() > 0 && pVector->GetNumberOfPoints(0) > 1)
    {
        pVector->SetPoint(0, 1, m_lfXValue, m_lfYValue);
        pVector->UpdateLimits(false);
    }
    return 0;
}

void CDialogDynamic::RunAdvancedTask(CWnd* pDialog, float fAmplitude)
{
    if (!m_pCommonLockIn)
        return;
    if (IsRunning())
    {
        Stop();
        return;
    }
    m_fOffsetsTuneAmplitude = fAmplitude;
    m_pDialogAdvanced = pDialog;
    m_pCommonLockIn->SetThreadAction(7);
}

void CDialogDynamic::WriteCurveSettings(CCurve* pCurve) const
{
    CImageHeader* pHeader = pCurve ? pCurve->GetHeader() : nullptr;
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pHeader || !pLockIn)
        return;
    pHeader->SetNumber(SECTION_CURVE, "Quality factor", pLockIn->GetQ());
    pHeader->SetNumber(SECTION_CURVE, "Bandwidth", pLockIn->GetBandwidth());
    pHeader->SetMeasure(SECTION_CURVE, "Amplitude", CMeasure(pLockIn->GetAmplitude(), "V"));
    pHeader->SetMeasure(SECTION_CURVE, "Phase", CMeasure(pLockIn->GetPhase(), "Deg"));
    pHeader->SetMeasure(SECTION_CURVE, "Frq. Scan Sensitivity",
                        CMeasure(pLockIn->GetOutputAttenuation(), "KHz/V"));
    pHeader->SetInt(SECTION_CURVE, "Gain in", pLockIn->m_iGainIn);
    pHeader->SetInt(SECTION_CURVE, "Gain out X", pLockIn->m_iGainOutX);
    pHeader->SetInt(SECTION_CURVE, "Gain out Y", pLockIn->m_iGainOutY);
    pHeader->SetMeasure(SECTION_CURVE, "Resonance frequency", CMeasure(pLockIn->GetFrequency(), "Hz"));
}

BOOL CDialogDynamic::SaveCurveToFile(CCurve* pCurve, const CString& strPath)
{
    if (!pCurve || strPath.IsEmpty())
        return FALSE;
    pCurve->WriteCurveSettings();
    if (pCurve->SaveToFile(strPath))
        return TRUE;
    ShowMessageBox(WRITE_ERROR_TEXT, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CDialogDynamic::SaveCurve(CCurve* pCurve)
{
    if (!pCurve)
        return FALSE;
    WriteCurveSettings(pCurve);
    CFileDialog dialog(FALSE, "cur", pCurve->GetTitle() + ".cur", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Generic curve source files (*.cur)|*.cur||", this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    return SaveCurveToFile(pCurve, dialog.GetPathName());
}

void CDialogDynamic::OnSaveXY()
{
    if (CCurve* pCurve = m_pCommonLockIn ? m_pCommonLockIn->GetCurvePhase() : nullptr)
    {
        pCurve->UpdateLimits(false);
        SaveCurve(pCurve);
    }
}

void CDialogDynamic::OnSaveAmplitude()
{
    if (CCurve* pCurve = m_pCommonLockIn ? m_pCommonLockIn->GetCurveAmp() : nullptr)
    {
        pCurve->UpdateLimits(false);
        SaveCurve(pCurve);
    }
}

void CDialogDynamic::OnCalculateForceConstant()
{
    // Only between runs, once a resonance allows the dynamic mode.
    if (!m_pCommonLockIn || m_pCommonLockIn->GetThreadAction() != 0 || !m_pCommonLockIn->IsAllowDynamic())
        return;
    CDialogCantileverCalibration dialog(this);
    dialog.DoModal();
}
