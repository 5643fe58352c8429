#include "modes/DialogDynamic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <new>
#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "console/ConsoleAccessors.h"
#include "controls/ChannelListSource.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/DumpMemberWriter.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogCantileverCalibration.h"
#include "modes/DialogDynamicAdvancedSettings.h"
#include "modes/LockInSettingsInterface.h"
#include "modes/calibration/DialogStreamer.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"
#include "process/StreamerSpectrum.h"
#include "remote/DialogNanoManipulator.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/ToolbarNames.h"

namespace
{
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
    // The label the edit's tooltip also goes to; a plain label is made for it when it has a text.
    int nLabelID;
    const char* pszLabel;
    const char* pszName;
    int iDecimals;
    bool bNegative;
    bool bEditable;
    const char* pszTip;
};
constexpr Edit_t EDIT_TABLE[EDITS] = {
    {IDC_DYNAMIC_EDIT_MIN_FREQ, IDC_DYNAMIC_SCROLL_MIN_FREQ, IDC_DYNAMIC_STATIC_MIN_FREQ,
     "Min. frequency (Hz):", "Minimum Frequency", 1, false, true,
     "Lower limit for the resonance frequency search"},
    {IDC_DYNAMIC_EDIT_MAX_FREQ, IDC_DYNAMIC_SCROLL_MAX_FREQ, IDC_DYNAMIC_STATIC_MAX_FREQ,
     "Max. frequency (Hz):", "Maximum Frequency", 1, false, true,
     "Higher limit for the resonance frequency search"},
    {IDC_DYNAMIC_EDIT_FREQ, IDC_DYNAMIC_SCROLL_FREQ, IDC_DYNAMIC_STATIC_EDIT_FREQ,
     "Frequency (Hz):", "Frequency", 3, false, true, "Current frequency"},
    {IDC_DYNAMIC_EDIT_DELAY, IDC_DYNAMIC_SCROLL_DELAY, IDC_DYNAMIC_STATIC_DELAY, "Delay (ms):", "Delay", 0,
     false, true, "Delay for the resonance frequency search"},
    {IDC_DYNAMIC_EDIT_AMPLITUDE, IDC_DYNAMIC_SCROLL_AMPLITUDE, IDC_DYNAMIC_STATIC_AMPLITUDE,
     "Amplitude (V):", "Amplitude", 6, false, true, "Excitation amplitude"},
    {IDC_DYNAMIC_EDIT_PHASE, IDC_DYNAMIC_SCROLL_PHASE, IDC_DYNAMIC_STATIC_PHASE, "Phase (Deg):", "Phase", 1,
     true, true, "Reference phase"},
    {IDC_DYNAMIC_EDIT_FILTER_IN_LOW, IDC_DYNAMIC_SCROLL_FILTER_IN_LOW, IDC_CHECK_DYNAMIC_FILTER_IN_LOW, "",
     "Low Pass Filter", 1, false, false, "Low-pass filter for the input (AC) signal"},
    {IDC_DYNAMIC_EDIT_FILTER_IN_HIGH, IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH, IDC_CHECK_DYNAMIC_FILTER_IN_HI, "",
     "Hi Pass Filter", 3, false, false, "High-pass filter for the input (AC) signal"},
    {IDC_DYNAMIC_EDIT_GAIN_IN, IDC_DYNAMIC_SCROLL_GAIN_IN, IDC_DYNAMIC_STATIC_GAIN_IN, "Gain in:", "Gain in",
     0, false, false, "Input (AC) signal gain"},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_X, IDC_DYNAMIC_SCROLL_GAIN_OUT_X, IDC_DYNAMIC_STATIC_GAIN_OUT_X,
     "Gain out X:", "Gain out X", 0, false, false, "Output X (DC) signal gain"},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_Y, IDC_DYNAMIC_SCROLL_GAIN_OUT_Y, IDC_DYNAMIC_STATIC_GAIN_OUT_Y,
     "Gain out Y:", "Gain out Y", 0, false, false, "Output Y (DC) signal gain"},
    {IDC_DYNAMIC_EDIT_FILTER_OUT, IDC_DYNAMIC_SCROLL_FILTER_OUT, IDC_DYNAMIC_STATIC_FILTER_OUT,
     "Filter out (Hz):", "Filter out", 0, false, true, "Low-pass filter for the output (DC) signals"},
};
// The edits a run makes read-only and its end makes editable again.
constexpr int RUN_LOCKED_EDITS[] = {EDIT_AMPLITUDE,  EDIT_DELAY,         EDIT_FREQ,
                                    EDIT_MAX_FREQ,   EDIT_MIN_FREQ,      EDIT_PHASE,
                                    EDIT_FILTER_OUT, EDIT_FILTER_IN_LOW, EDIT_FILTER_IN_HIGH};

constexpr DWORD BUTTON = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
const CDialog::UnitItem_t CONTROLS[] = {
    {"Button", "Tune", BUTTON, 8, 8, 70, 16, IDC_DYNAMIC_BUTTON_TUNE},
    {"Button", "Linear Scan", BUTTON, 84, 8, 70, 16, IDC_DYNAMIC_BUTTON_LINEAR_SCAN},
    {"Button", "Exp. Scan", BUTTON, 160, 8, 70, 16, IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN},
    {"Button", "Scan Phase", BUTTON, 238, 8, 70, 16, IDC_DYNAMIC_BUTTON_SCAN_PHASE},
    {"Button", "Fit Phase", BUTTON, 318, 8, 70, 16, IDC_DYNAMIC_BUTTON_FIT_PHASE},
    {"Button", "Exit", BUTTON, 458, 8, 70, 16, ID_EXIT},
    // The tune curves; the impedance previews take the places of the ordinary ones.
    {"Button", "", BS_OWNERDRAW, 238, 32, 150, 130, IDC_DYNAMIC_BUTTON_AMP},
    {"Button", "", BS_OWNERDRAW, 238, 166, 150, 130, IDC_DYNAMIC_BUTTON_XY},
    {"Button", "", BS_OWNERDRAW, 238, 32, 150, 64, IDC_DYNAMIC_BUTTON_PS},
    {"Button", "", BS_OWNERDRAW, 238, 98, 150, 64, IDC_DYNAMIC_BUTTON_GS},
    {"Button", "", BS_OWNERDRAW, 238, 166, 150, 130, IDC_DYNAMIC_BUTTON_XY_IM},
    {"Button", "Save", BUTTON, 238, 300, 70, 16, IDC_DYNAMIC_BUTTON_SAVE_AMP},
    {"Button", "Save", BUTTON, 318, 300, 70, 16, IDC_DYNAMIC_BUTTON_SAVE_XY},
    {"Button", "Default limits", BUTTON, 8, 262, 82, 16, IDC_BUTTON_DYNAMIC_DEFAULT_VALUES},
    {"Button", "Select limits", CHECK, 96, 262, 84, 16, IDC_CHECK_DYMANIC_SELECT_LIMITS},
    {"Button", "View Lorentzian fit", CHECK, 8, 282, 142, 14, IDC_CHECK_VIEW_GAUSSIAN_FIT},
    {"Button", "Low-pass filter in (KHz):", CHECK, 8, 150, 102, 12, IDC_CHECK_DYNAMIC_FILTER_IN_LOW},
    {"Button", "High-pass filter in (KHz):", CHECK, 8, 168, 102, 12, IDC_CHECK_DYNAMIC_FILTER_IN_HI},
    {"Static", "High-pass filter in (KHz):", SS_LEFT, 8, 168, 102, 12,
     IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH},
    {"Button", "Show extra channel:", CHECK, 8, 302, 102, 14, IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 114, 300, 116, 80,
     IDC_COMBO_DYNAMIC_EXTRA_CHANNEL},
    {"Button", "Activate Dynamic at exit", CHECK, 8, 322, 142, 14, IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH},
    {"Button", "Advanced settings", BUTTON, 8, 342, 92, 16, IDC_BUTTON_ADVANCED_SETTINGS},
    {"Button", "Calculate force constant", BUTTON, 106, 342, 114, 16, IDC_BUTTON_CALCULATE_FORCE_CONSTANT},
    {"Button", "Thermal Noise Calibration", BUTTON, 238, 342, 150, 16,
     IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION},
    {"Static", "Resonance frequency:", SS_LEFT, 396, 32, 74, 12, 0},
    {"Static", "", SS_LEFT, 472, 32, 56, 12, IDC_DYNAMIC_STATIC_RESONANCE_FREQ},
    {"Static", "Quality factor:", SS_LEFT, 396, 46, 74, 12, 0},
    {"Static", "", SS_LEFT, 472, 46, 56, 12, IDC_DYNAMIC_STATIC_QUALITY_FACTOR},
    {"Static", "Bandwidth:", SS_LEFT, 396, 60, 74, 12, 0},
    {"Static", "", SS_LEFT, 472, 60, 56, 12, IDC_DYNAMIC_STATIC_BANDWIDTH},
    {"Static", "Frequency [Hz]", SS_LEFT, 396, 78, 74, 12, IDC_TEXT_DYNAMIC_INFO_FREQUENCY},
    {"Static", "", SS_LEFT, 472, 78, 56, 12, IDC_DYNAMIC_STATIC_FREQ},
    {"Static", "Amplitude:", SS_LEFT, 396, 92, 74, 12, IDC_DYNAMIC_TEXT_AMPLITUDE},
    {"Static", "", SS_LEFT, 472, 92, 56, 12, IDC_DYNAMIC_STATIC_AMP},
    {"Static", "X component:", SS_LEFT, 396, 106, 74, 12, IDC_DYNAMIC_TEXT_X_COMP},
    {"Static", "", SS_LEFT, 472, 106, 56, 12, IDC_DYNAMIC_STATIC_X_COMP},
    {"Static", "Y component:", SS_LEFT, 396, 120, 74, 12, IDC_DYNAMIC_TEXT_Y_COMP},
    {"Static", "", SS_LEFT, 472, 120, 56, 12, IDC_DYNAMIC_STATIC_Y_COMP},
    {"Static", "Extra channel:", SS_LEFT, 396, 134, 74, 12, IDC_DYNAMIC_TEXT_EXTRA_CHANNEL},
    {"Static", "", SS_LEFT, 472, 134, 56, 12, IDC_DYNAMIC_STATIC_EXTRA_CHANNEL},
    {"Static", "X (V):", SS_LEFT, 396, 154, 34, 12, 0},
    {"Edit", "", ES_LEFT | WS_BORDER | ES_READONLY, 432, 152, 48, 14, IDC_EDIT_X},
    {"Button", "", BS_OWNERDRAW, 484, 154, 44, 10, IDC_BUTTON_LEVEL_X},
    {"Static", "Y (V):", SS_LEFT, 396, 170, 34, 12, 0},
    {"Edit", "", ES_LEFT | WS_BORDER | ES_READONLY, 432, 168, 48, 14, IDC_EDIT_Y},
    {"Button", "", BS_OWNERDRAW, 484, 170, 44, 10, IDC_BUTTON_LEVEL_Y},
    {"Static", "Amplitude (V):", SS_LEFT, 396, 186, 34, 12, 0},
    {"Edit", "", ES_LEFT | WS_BORDER | ES_READONLY, 432, 184, 48, 14, IDC_EDIT_AMPLITUDE},
    {"Button", "", BS_OWNERDRAW, 484, 186, 44, 10, IDC_BUTTON_LEVEL_AMPLITUDE},
    {"Button", "", BS_OWNERDRAW, 396, 204, 80, 80, IDC_DYNAMIC_BUTTON_REAL_TIME_VECTOR},
    {"Static", "", SS_LEFT, 396, 288, 132, 28, IDC_STATIC_INFO},
};
// The curve previews, in the order of m_tPreviews; those of the impedance unit last.
constexpr int PREVIEW_IDS[CDialogDynamic::PREVIEWS] = {IDC_DYNAMIC_BUTTON_AMP, IDC_DYNAMIC_BUTTON_XY,
                                                       IDC_DYNAMIC_BUTTON_XY_IM, IDC_DYNAMIC_BUTTON_PS,
                                                       IDC_DYNAMIC_BUTTON_GS};
constexpr int LEVEL_IDS[] = {IDC_BUTTON_LEVEL_X, IDC_BUTTON_LEVEL_Y, IDC_BUTTON_LEVEL_AMPLITUDE};
// What the impedance unit alone shows.
constexpr int IMPEDANCE_CONTROLS[] = {IDC_DYNAMIC_BUTTON_XY_IM, IDC_DYNAMIC_BUTTON_PS, IDC_DYNAMIC_BUTTON_GS};
// The buttons and checks a run disables and its end enables again.
constexpr int RUN_LOCKED_CONTROLS[] = {ID_EXIT,
                                       IDC_BUTTON_DYNAMIC_DEFAULT_VALUES,
                                       IDC_CHECK_DYNAMIC_FILTER_IN_LOW,
                                       IDC_CHECK_DYNAMIC_FILTER_IN_HI,
                                       IDC_CHECK_DYMANIC_SELECT_LIMITS,
                                       IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL,
                                       IDC_COMBO_DYNAMIC_EXTRA_CHANNEL,
                                       IDC_DYNAMIC_BUTTON_LINEAR_SCAN,
                                       IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN,
                                       IDC_DYNAMIC_BUTTON_TUNE};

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

// A head whose cantilever a laser reads: neither a tuning fork nor a tunnelling tip.
bool IsHeadReadByLaser()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetType() != "STM" && pHead->GetType() != "Tuning Fork";
}

// A scale's setting in the shown set and in the default set of the settings alike: a preview's
// refresh takes the default set back.
template <typename TSet> void SetScale(CDrawingSettings* pSettings, int iScale, TSet set)
{
    set(*pSettings->GetScaleSettings(iScale));
    set(*pSettings->GetDefaultScaleSettings(iScale));
}

// The tune curves' frame: the bottom and left scales span the data, the left values stand upright,
// the top and right axes are off and the zero level shows on the left and right; the curves are
// those of dialogs from the start, so that binding them to a preview keeps this.
void PrepareTuneCurve(CCurve* pCurve)
{
    CCurveDrawingSettings* pSettings = pCurve ? pCurve->GetDrawingSettings() : nullptr;
    if (!pSettings)
        return;
    pSettings->SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, true);
    if (GetCurvePreviewMode() == CURVE_PREVIEW_DEFAULT)
        pSettings->SetDefaultScales();
    for (const int iScale : {0, 1})
        SetScale(pSettings, iScale,
                 [](CCurveScaleSettings& scale)
                 {
                     scale.SetScaleMode(CCurveScaleSettings::SCALE_MODE_MAX_MIN);
                     scale.SetMarginSize(15);
                     scale.m_iCharSize = 6;
                 });
    SetScale(pSettings, 1, [](CCurveScaleSettings& scale) { scale.m_iTextOrientation = 90; });
    for (const int iScale : {2, 3})
        SetScale(pSettings, iScale, [](CCurveScaleSettings& scale) { scale.SetAxisShown(false); });
    for (const int iScale : {1, 3})
        SetScale(pSettings, iScale, [](CCurveScaleSettings& scale) { scale.m_bShowZeroMarker = true; });
}

// The fixed line colours, unless the user chose the previews' own drawing settings.
void ColourLines(CCurve* pCurve, std::initializer_list<COLORREF> colours)
{
    if (!pCurve || GetCurvePreviewMode() != CURVE_PREVIEW_DEFAULT)
        return;
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    int iLine = 0;
    for (const COLORREF colour : colours)
    {
        if (iLine < pCurve->GetNumberOfLines())
            for (CCurveColorSettings* pColours : {pSettings->GetUserColors(), pSettings->GetDefaultColors()})
                if (iLine < pColours->GetNumberOfLines())
                    pColours->SetLineColor(iLine, colour);
        ++iLine;
    }
}

CString Format(const char* pszFormat, double lfValue)
{
    CString strText;
    strText.Format(pszFormat, lfValue);
    return strText;
}

// The board's dynamic mode switched: a manipulation client hears of its new mode.
void SetDynamicModeOfBoard(CMicro* pMicro, bool bDynamic)
{
    pMicro->SetDynamicMode(bDynamic ? TRUE : FALSE);
    TellNanoManipulatorOfDynamicMode(bDynamic);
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
ON_COMMAND(IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION, &CDialogDynamic::OnThermalNoiseCalibration)
ON_COMMAND(IDC_BUTTON_ADVANCED_SETTINGS, &CDialogDynamic::OnAdvancedSettings)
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
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DYNAMIC_EXTRA_CHANNEL, &CDialogDynamic::OnExtraChannelChanged)
ON_MESSAGE(WM_CURVE_PREVIEW_CLICK, &CDialogDynamic::OnPreviewClick)
ON_MESSAGE(WM_CURVE_PREVIEW_LOWER_LIMIT, &CDialogDynamic::OnPreviewLowerLimit)
ON_MESSAGE(WM_CURVE_PREVIEW_UPPER_LIMIT, &CDialogDynamic::OnPreviewUpperLimit)
ON_MESSAGE(WM_BROADCAST_REFRESH, &CDialogDynamic::OnRefreshAll)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogDynamic::CDialogDynamic(CCommonLockIn* pLockIn, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_DYNAMIC, pParent), m_pCommonLockIn(pLockIn)
{
    SetPlacementKey("Dynamic dialog placement");
    std::vector<UnitItem_t> arrItems(std::begin(CONTROLS), std::end(CONTROLS));
    int y = 40;
    for (const Edit_t& edit : EDIT_TABLE)
    {
        if (*edit.pszLabel)
            arrItems.push_back(
                {"Static", edit.pszLabel, SS_LEFT, 8, y + 2, 102, 12, static_cast<UINT>(edit.nLabelID)});
        arrItems.push_back(
            {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 114, y, 86, 14, static_cast<UINT>(edit.nID)});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, 204, y, 26, 14, static_cast<UINT>(edit.nScrollID)});
        y += 18;
    }
    SetTemplateInDialogUnits(536, 417, arrItems);
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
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
    for (CCurve* pCurve : {lockIn.GetCurveAmp(), lockIn.GetCurvePhase(), lockIn.GetCurvePhaseShift(),
                           lockIn.GetCurveGainShift()})
        PrepareTuneCurve(pCurve);
}

CDialogDynamic::~CDialogDynamic()
{
    StopWorker();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    for (CCurveButtonPreviewWithTools& preview : m_tPreviews)
        preview.SetGraph(nullptr);
    m_previewVector.SetGraph(nullptr);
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

void CDialogDynamic::StartWorker()
{
    if (!m_pBkgndThread)
    {
        m_pBkgndThread.reset(new (std::nothrow) CCommonThread("Dialog Dynamic"));
        if (m_pBkgndThread)
            m_pBkgndThread->SetFunction(&CDialogDynamic::WorkerProc, this);
    }
    if (!m_pBkgndThread || !m_pBkgndThread->Start())
        LogMessage("[CDialogDynamic::StartWorker] The worker \"Dialog Dynamic\" did not start");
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

CCurveButtonPreviewWithTools* CDialogDynamic::GetPreview(int nID)
{
    for (int i = 0; i < PREVIEWS; ++i)
        if (PREVIEW_IDS[i] == nID)
            return &m_tPreviews[i];
    return nullptr;
}

CButtonMaxMinLevel* CDialogDynamic::GetLevelBar(int nID)
{
    for (std::size_t i = 0; i < std::size(LEVEL_IDS); ++i)
        if (LEVEL_IDS[i] == nID)
            return &m_tLevels[i];
    return nullptr;
}

void CDialogDynamic::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    for (int i = 0; i < PREVIEWS; ++i)
        DDX_Control(pDX, PREVIEW_IDS[i], m_tPreviews[i]);
    for (std::size_t i = 0; i < std::size(LEVEL_IDS); ++i)
        DDX_Control(pDX, LEVEL_IDS[i], m_tLevels[i]);
    DDX_Control(pDX, IDC_DYNAMIC_BUTTON_REAL_TIME_VECTOR, m_previewVector);
    DDX_Control(pDX, IDC_COMBO_DYNAMIC_EXTRA_CHANNEL, m_comboExtraChannel);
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
    for (CButtonMaxMinLevel& bar : m_tLevels)
    {
        bar.SetBackgroundColor(LEVEL_BACKGROUND);
        bar.SetBarColor(LEVEL_COLOUR);
    }

    // The tip is kept off the sample while the oscillation is tuned.
    if (CMicro* pMicro = GetMicro(); pMicro && IsDspPresent())
    {
        if (TipAction(pLockIn) == 0 || pLockIn->IsDynamicImpedance())
            m_bWithdrawn = pMicro->ZWithdraw(FALSE) != FALSE;
        else
            m_bThreadPaused = pMicro->StopThread(TRUE, TRUE, TRUE) != FALSE;
    }

    if (!pLockIn->IsDynamicImpedance())
        for (const int nID : IMPEDANCE_CONTROLS)
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CHECK_VIEW_GAUSSIAN_FIT)
        ->SetWindowText(pLockIn->GetFitType() != 0 ? "View Gaussian fit" : "View Lorentzian fit");
    m_comboExtraChannel.FillChannelListAndWatch(CHANNEL_LIST_PRIMARY, this,
                                                &CDialogDynamic::OnExtraChannelSelected);
    if (CIniFile* pIni = GetIniFile())
        m_comboExtraChannel.SelectChannel(pIni->GetString(SettingsSection(pLockIn), "Extra channel"));
    UpdateExtraChannelLabel();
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
    {
        for (const int nID : {IDC_DYNAMIC_BUTTON_SCAN_PHASE, IDC_DYNAMIC_BUTTON_FIT_PHASE})
            GetDlgItem(nID)->EnableWindow(FALSE);
        for (const int nID : PREVIEW_IDS)
            GetDlgItem(nID)->EnableWindow(FALSE);
    }
    if (m_bFirstTime)
    {
        PrepareVectorCurve();
        SIZE removed{};
        m_previewVector.MakeSquare(&removed);
    }
    else if (!m_bLinearProcess)
        SetBottomAxisType(false);
    BindPreviews();
    if (m_bFirstTime)
    {
        for (int i = 0; i < PREVIEWS; ++i)
        {
            m_tPreviews[i].InitPreview();
            m_tPreviews[i].m_crMarker =
                PREVIEW_IDS[i] == IDC_DYNAMIC_BUTTON_XY ? XY_TOOL_COLOUR : TOOL_COLOUR;
        }
        m_previewVector.InitPreview();
    }
    OnShowFit(0, 0);

    m_bOldGeneralConmutationIn = pLockIn->m_bGeneralConmutationIn;
    if (!m_bOldGeneralConmutationIn)
    {
        pLockIn->SetGeneralConmutationIn(true, TRUE);
        if (CMicro* pMicro = GetMicro(); pMicro && !bSecond)
            SetDynamicModeOfBoard(pMicro, true);
    }
    ShowCurves(m_bLinearProcess);
    // A save button has nothing to save while its preview shows no curve.
    const struct
    {
        int nButton;
        const CCurve* pCurve;
    } saves[] = {{IDC_DYNAMIC_BUTTON_SAVE_XY, pLockIn->GetCurvePhase()},
                 {IDC_DYNAMIC_BUTTON_SAVE_AMP, pLockIn->GetCurveAmp()}};
    for (const auto& save : saves)
        GetDlgItem(save.nButton)
            ->EnableWindow(save.pCurve && save.pCurve->GetNumberOfLines() > 0 &&
                           save.pCurve->GetNumberOfPoints(0) > 0);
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
    CheckDlgButton(IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL,
                   pLockIn->IsShowExtraChannel() ? BST_CHECKED : BST_UNCHECKED);
    // The noise streamer records only from the networked board.
    GetDlgItem(IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION)
        ->ShowWindow(pDsp && pDsp->IsC6678() ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_BUTTON_CALCULATE_FORCE_CONSTANT)->EnableWindow(pLockIn->IsAllowDynamic());

    StartWorker();
    m_bFirstTime = false;
    AddToolTips();
    // The cantilever's motion is read by the laser: it is offered when off.
    if (CElectronics* pElectronics = GetElectronics(); pElectronics && pDsp &&
                                                       !pLockIn->IsDynamicImpedance() &&
                                                       !pElectronics->IsLaserOn() && IsHeadReadByLaser())
        pElectronics->AskLaserOn("dynamic tune");
    WarnIfAmplitudeOutputInUse(bSecond);
    return bResult;
}

void CDialogDynamic::WarnIfAmplitudeOutputInUse(bool bSecond) const
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const auto* pAmplitude = pOutputs
                                 ? dynamic_cast<const CChannelOutput*>(pOutputs->GetChannelByName(
                                       bSecond ? SECOND_AMPLITUDE_OUTPUT : FIRST_AMPLITUDE_OUTPUT, false))
                                 : nullptr;
    const int iUsage = pAmplitude ? pAmplitude->GetUsage() : OUTPUT_USAGE_NONE;
    if (iUsage != OUTPUT_USAGE_NONE)
        ShowMessageBox(CString(AMPLITUDE_OUTPUT_IN_USE_TEXT) + GetChannelUserName(iUsage) + ".\n" +
                           AMPLITUDE_OUTPUT_IN_USE_CONSEQUENCE,
                       MB_ICONEXCLAMATION);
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
                SetDynamicModeOfBoard(pMicro, false);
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
    for (const int nID : RUN_LOCKED_CONTROLS)
        GetDlgItem(nID)->EnableWindow(FALSE);
    for (const int nID : PREVIEW_IDS)
        GetDlgItem(nID)->EnableWindow(FALSE);
    for (const int nID :
         {IDC_DYNAMIC_BUTTON_SCAN_PHASE, IDC_DYNAMIC_BUTTON_FIT_PHASE, IDC_BUTTON_CALCULATE_FORCE_CONSTANT})
        GetDlgItem(nID)->EnableWindow(FALSE);
    for (const Edit_t& edit : EDIT_TABLE)
        GetDlgItem(edit.nScrollID)->EnableWindow(FALSE);
    CheckDlgButton(IDC_CHECK_DYMANIC_SELECT_LIMITS, BST_UNCHECKED);
    m_bSelectLimits = false;
    HideLimitMarkers();
}

void CDialogDynamic::EnableControls()
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    const bool bPhase = pLockIn && (pLockIn->m_iUnitIndex == 1 || pLockIn->GetResonanceFrequency() > 0.0);
    GetDlgItem(IDC_DYNAMIC_BUTTON_SCAN_PHASE)->EnableWindow(bPhase);
    GetDlgItem(IDC_DYNAMIC_BUTTON_FIT_PHASE)->EnableWindow(bPhase);
    for (const int nID : PREVIEW_IDS)
        GetDlgItem(nID)->EnableWindow(bPhase);
    for (const int nID : RUN_LOCKED_CONTROLS)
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
    SetBottomAxisType(bLinear);
    if (const CCommonLockIn* pLockIn = m_pCommonLockIn)
    {
        ColourLines(pLockIn->GetCurveAmp(), {AMPLITUDE_COLOUR, AMPLITUDE_COLOUR, EXTRA_COLOUR});
        // The amplitude of a phase sweep has its extra channel as line 1.
        if (const CCurve* pAmplitude = pLockIn->GetCurveAmp();
            pAmplitude && pLockIn->GetLastAction() == 4 && pAmplitude->GetNumberOfLines() == 2)
            ColourLines(pLockIn->GetCurveAmp(), {AMPLITUDE_COLOUR, EXTRA_COLOUR});
        ColourLines(pLockIn->GetCurvePhase(), {X_COLOUR, Y_COLOUR});
        ColourLines(pLockIn->GetCurvePhaseShift(), {AMPLITUDE_COLOUR});
        ColourLines(pLockIn->GetCurveGainShift(), {EXTRA_COLOUR});
    }
    BindPreviews();
    RedrawPreviews();
}

void CDialogDynamic::SetBottomAxisType(bool bLinear)
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pLockIn)
        return;
    for (CCurve* pCurve : {pLockIn->GetCurveAmp(), pLockIn->GetCurvePhase(), pLockIn->GetCurvePhaseShift(),
                           pLockIn->GetCurveGainShift()})
        if (CCurveDrawingSettings* pSettings = pCurve ? pCurve->GetDrawingSettings() : nullptr)
            SetScale(pSettings, 0,
                     [bLinear](CCurveScaleSettings& scale)
                     {
                         scale.SetScaleType(bLinear ? CCurveScaleSettings::SCALE_TYPE_LINEAR
                                                    : CCurveScaleSettings::SCALE_TYPE_LOG10);
                     });
}

void CDialogDynamic::PrepareVectorCurve()
{
    CCurve* pVector = m_pCommonLockIn ? m_pCommonLockIn->GetCurveRealTimeVector() : nullptr;
    if (!pVector)
        return;
    if (pVector->GetNumberOfLines() != 1 || pVector->GetNumberOfPoints(0) != 2)
    {
        pVector->SetSize(1, 2, true);
        pVector->SetPoint(0, 0, 0.0, 0.0);
        pVector->SetPoint(0, 1, 0.0, 0.0);
    }
    CCurveDrawingSettings* pSettings = pVector->GetDrawingSettings();
    pSettings->SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, true);
    // The live vector moves in a fixed square of +-10 V.
    for (int iScale = 0; iScale < CDrawingSettings::SCALE_COUNT; ++iScale)
        SetScale(pSettings, iScale,
                 [](CCurveScaleSettings& scale)
                 {
                     scale.SetAxisShown(true);
                     scale.SetScaleMode(CCurveScaleSettings::SCALE_MODE_USER);
                     scale.SetUserLimits(-10.0, 10.0, 5.0, scale.m_lfLogStep);
                     scale.SetMarginSize(0);
                     scale.m_bShowZeroMarker = true;
                 });
}

void CDialogDynamic::BindPreviews()
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pLockIn)
        return;
    CCurve* const tpCurves[PREVIEWS] = {pLockIn->IsDynamicImpedance() ? nullptr : pLockIn->GetCurveAmp(),
                                        pLockIn->IsDynamicImpedance() ? nullptr : pLockIn->GetCurvePhase(),
                                        pLockIn->IsDynamicImpedance() ? pLockIn->GetCurvePhase() : nullptr,
                                        pLockIn->GetCurvePhaseShift(), pLockIn->GetCurveGainShift()};
    for (int i = 0; i < PREVIEWS; ++i)
        if (m_tPreviews[i].GetGraph() != tpCurves[i])
            m_tPreviews[i].SetGraph(tpCurves[i]);
    if (m_previewVector.GetGraph() != pLockIn->GetCurveRealTimeVector())
        m_previewVector.SetGraph(pLockIn->GetCurveRealTimeVector());
}

void CDialogDynamic::RedrawPreviews()
{
    for (CCurveButtonPreviewWithTools& preview : m_tPreviews)
        if (preview.GetSafeHwnd() && preview.GetGraph())
            preview.PostMessage(WM_PREVIEW_REFRESH, 0, 0);
    if (m_previewVector.GetSafeHwnd())
        m_previewVector.PostMessage(WM_PREVIEW_REFRESH, 0, 0);
}

bool CDialogDynamic::IsLimitPreview(const CCurveButtonPreviewWithTools* pPreview) const
{
    for (int i = 0; i < PREVIEWS; ++i)
        if (pPreview == &m_tPreviews[i])
            return PREVIEW_IDS[i] != IDC_DYNAMIC_BUTTON_XY_IM || m_pCommonLockIn->IsDynamicImpedance();
    return false;
}

void CDialogDynamic::HideLimitMarkers()
{
    for (CCurveButtonPreviewWithTools& preview : m_tPreviews)
    {
        preview.ResetMarkers();
        // A marker that is not drawn again needs no place either.
        preview.m_ptLeftMarker = CRealPoint(CButtonPreviewWithTools::NONE, CButtonPreviewWithTools::NONE);
        preview.m_ptRightMarker = CRealPoint(INT_MAX, INT_MAX);
        if (preview.GetSafeHwnd())
            preview.Invalidate();
    }
}

LRESULT CDialogDynamic::OnPreviewClick(WPARAM wParam, LPARAM)
{
    auto* pClicked = reinterpret_cast<CCurveButtonPreviewWithTools*>(wParam);
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pLockIn || pLockIn->IsDynamicImpedance() || m_bSelectLimits || !IsLimitPreview(pClicked))
        return 0;
    for (const int nID : {IDC_DYNAMIC_BUTTON_AMP, IDC_DYNAMIC_BUTTON_XY})
    {
        CCurveButtonPreviewWithTools* pPreview = GetPreview(nID);
        pPreview->m_bClicked = pPreview == pClicked;
        if (pPreview->GetSafeHwnd())
            pPreview->Invalidate();
    }
    ShowPointInfo(pClicked->GetClickFraction());
    return 0;
}

LRESULT CDialogDynamic::OnPreviewLowerLimit(WPARAM, LPARAM lParam)
{
    SelectLimit(reinterpret_cast<CCurveButtonPreviewWithTools*>(lParam), false);
    return 0;
}

LRESULT CDialogDynamic::OnPreviewUpperLimit(WPARAM, LPARAM lParam)
{
    SelectLimit(reinterpret_cast<CCurveButtonPreviewWithTools*>(lParam), true);
    return 0;
}

LRESULT CDialogDynamic::OnRefreshAll(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CZoltDialog::OnBroadcastRefresh(wParam, lParam);
    if (GetCurvePreviewMode() != CURVE_PREVIEW_DEFAULT)
        return lResult;
    if (!m_bLinearProcess)
        SetBottomAxisType(false);
    PrepareVectorCurve();
    BindPreviews();
    RedrawPreviews();
    return lResult;
}

HBRUSH CDialogDynamic::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH hBrush = CDialogResizing::OnCtlColor(pDC, pWnd, nCtlColor);
    // The info group writes each value in the colour of its line in the curves.
    static constexpr struct
    {
        int nID;
        COLORREF colour;
    } INFO_COLOURS[] = {{IDC_DYNAMIC_TEXT_X_COMP, X_COLOUR},
                        {IDC_DYNAMIC_STATIC_X_COMP, X_COLOUR},
                        {IDC_DYNAMIC_TEXT_Y_COMP, Y_COLOUR},
                        {IDC_DYNAMIC_STATIC_Y_COMP, Y_COLOUR},
                        {IDC_DYNAMIC_TEXT_AMPLITUDE, AMPLITUDE_COLOUR},
                        {IDC_DYNAMIC_STATIC_AMP, AMPLITUDE_COLOUR},
                        {IDC_DYNAMIC_TEXT_EXTRA_CHANNEL, EXTRA_COLOUR},
                        {IDC_DYNAMIC_STATIC_EXTRA_CHANNEL, EXTRA_COLOUR}};
    const int nID = pWnd ? pWnd->GetDlgCtrlID() : 0;
    for (const auto& info : INFO_COLOURS)
        if (info.nID == nID)
            pDC->SetTextColor(info.colour);
    return hBrush;
}

void CDialogDynamic::AddToolTips()
{
    for (const Edit_t& edit : EDIT_TABLE)
        for (const int nID : {edit.nLabelID, edit.nID, edit.nScrollID})
            AddToolTip(static_cast<UINT>(nID), edit.pszTip);
    AddToolTip(IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH, "High-pass filter for the input (AC) signal");
    AddToolTip(IDC_BUTTON_DYNAMIC_DEFAULT_VALUES,
               "Sets the max and min frequency \nto their default values.");
    AddToolTip(IDC_CHECK_DYMANIC_SELECT_LIMITS,
               "Allows to select the max and min frequency \nclicking on the frequency curves.");
    AddToolTip(IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH,
               m_pCommonLockIn && m_pCommonLockIn->m_iUnitIndex == 1
                   ? "If selected, activates 2nd Dynamic board when this dialog is closed"
                   : "If selected, activates Dynamic mode when this dialog is closed");
}

void CDialogDynamic::OnExtraChannelSelected(void* pData, LPCVOID pArgument)
{
    static_cast<CDialogDynamic*>(pData)->SetExtraChannel(
        static_cast<CChannel*>(const_cast<void*>(pArgument)));
}

void CDialogDynamic::SetExtraChannel(CChannel* pChannel)
{
    if (!m_pCommonLockIn)
        return;
    auto* pInput = dynamic_cast<CChannelInput*>(pChannel);
    if (!pInput)
    {
        m_pCommonLockIn->SetExtraChannel(nullptr, -1, {});
        return;
    }
    int iPrimary = -1;
    CChannelListSource* pSource = GetChannelListSource();
    if (CChannelsManager* pManager = m_comboExtraChannel.GetChannelsManager(); pSource && pManager)
        iPrimary = pSource->GetChannelByName(pManager, pInput->GetName(), false).iPrimaryNumber;
    m_pCommonLockIn->SetExtraChannel(
        pInput, iPrimary, {pInput->GetCurrentFactor(), pInput->GetCurrentOffset(), pInput->GetDACScale()});
}

void CDialogDynamic::UpdateExtraChannelLabel()
{
    const CChannelInput* pChannel = m_pCommonLockIn ? m_pCommonLockIn->GetExtraChannel() : nullptr;
    if (!pChannel)
        return;
    CString strLabel;
    strLabel.Format("Extra channel (%s):", pChannel->GetUnitName().GetString());
    SetDlgItemText(IDC_DYNAMIC_TEXT_EXTRA_CHANNEL, strLabel);
}

void CDialogDynamic::OnExtraChannelChanged()
{
    const CChannelInput* pChannel = m_pCommonLockIn ? m_pCommonLockIn->GetExtraChannel() : nullptr;
    if (!pChannel)
        return;
    if (CIniFile* pIni = GetIniFile())
        pIni->SetString(SettingsSection(m_pCommonLockIn), "Extra channel", pChannel->GetName());
    UpdateExtraChannelLabel();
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
    if (!m_pCommonLockIn)
        return 0;
    if (CCurve* pAmplitude = m_pCommonLockIn->GetCurveAmp(); pAmplitude && pAmplitude->GetNumberOfLines() > 1)
    {
        pAmplitude->ShowLine(1, m_bViewGaussianFit != 0);
        if (wParam)
            if (CCurveButtonPreviewWithTools* pPreview = GetPreview(IDC_DYNAMIC_BUTTON_AMP);
                pPreview->GetSafeHwnd())
                pPreview->PostMessage(WM_PREVIEW_REFRESH, 0, 0);
    }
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

void CDialogDynamic::OnThermalNoiseCalibration()
{
    if (!m_pCommonLockIn)
        return;
    // The streamer's records take the board's action and parameter words for themselves: the live
    // values read in between would change them under a record, so an idle worker rests meanwhile.
    // A run going on is left to its own end.
    const bool bRest = !IsRunning();
    if (bRest)
        StopWorker();
    CDialogStreamer dialog(
        m_pCommonLockIn->GetIndex() == 1 ? STREAMER_SOURCE_LOCK_IN_2 : STREAMER_SOURCE_LOCK_IN_1, this);
    dialog.DoModal();
    if (bRest)
        StartWorker();
    OnRefreshAll(0, 0);
    SetLimitFrequency(false, dialog.GetPeakMinimum() * 1000.0);
    SetLimitFrequency(true, dialog.GetPeakMaximum() * 1000.0);
}

void CDialogDynamic::OnSelectLimits()
{
    m_bSelectLimits = IsDlgButtonChecked(IDC_CHECK_DYMANIC_SELECT_LIMITS) != 0;
    if (!m_bSelectLimits)
        HideLimitMarkers();
}

void CDialogDynamic::SetLimitFrequency(bool bUpper, double lfHz)
{
    if (bUpper)
        m_pCommonLockIn->m_lfMaxFreq = lfHz;
    else
        m_pCommonLockIn->m_lfMinFreq = lfHz;
    OnRefreshEdit(bUpper ? IDC_DYNAMIC_EDIT_MAX_FREQ : IDC_DYNAMIC_EDIT_MIN_FREQ, 0);
}

void CDialogDynamic::SelectLimit(CCurveButtonPreviewWithTools* pPreview, bool bUpper)
{
    const CCommonLockIn* pLockIn = m_pCommonLockIn;
    const CGraph* pGraph = pPreview ? pPreview->GetGraph() : nullptr;
    if (!m_bSelectLimits || !pLockIn || !IsLimitPreview(pPreview) || !pGraph || !pGraph->IsCurve())
        return;
    const auto* pCurve = static_cast<const CCurve*>(pGraph);
    pPreview->DrawIntervalMarkers(true, bUpper ? 1 : 0);
    CRealPoint values = pPreview->UpdateMarkerValues();
    const double lfHz = bUpper ? values.y : values.x;
    SetLimitFrequency(bUpper, lfHz);
    const double lfRange = pCurve->GetMaxX(2, 2) - pCurve->GetMinX(2, 2);
    if (!pPreview->IsMarkerSet(bUpper ? 0 : 1) && lfRange > 0.0)
    {
        // The other limit at the mirror place about the resonance, at the same height.
        const double lfShift = 2.0 * std::fabs(lfHz - pLockIn->GetResonanceFrequency()) / lfRange;
        if (bUpper)
            pPreview->m_ptLeftMarker =
                CRealPoint(pPreview->m_ptRightMarker.x - lfShift, pPreview->m_ptRightMarker.y);
        else
            pPreview->m_ptRightMarker =
                CRealPoint(pPreview->m_ptLeftMarker.x + lfShift, pPreview->m_ptLeftMarker.y);
        pPreview->DrawIntervalMarkers(true, bUpper ? 0 : 1);
        values = pPreview->UpdateMarkerValues();
        SetLimitFrequency(!bUpper, bUpper ? values.x : values.y);
    }
    pPreview->m_bClicked = false;
    pPreview->Invalidate();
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
    CLockInSettingsInterface::LimitAmplitudeEdit(m_pCommonLockIn, m_tpEdits[EDIT_AMPLITUDE].get());
}

void CDialogDynamic::UpdateFrequencySteps()
{
    if (!m_pCommonLockIn)
        return;
    const bool bBandwidth =
        CLockInSettingsInterface::SetFrequencyEditSteps(m_pCommonLockIn, m_tpEdits[EDIT_FREQ].get()) != FALSE;
    const double b = m_pCommonLockIn->GetBandwidth();
    for (const int i : {EDIT_MIN_FREQ, EDIT_MAX_FREQ})
        if (bBandwidth)
            m_tpEdits[i]->SetSteps(0, b, b / 10.0, b / 100.0);
        else
            m_tpEdits[i]->SetSteps(1, 0.1, 0.01, 0.001);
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
    for (std::size_t i = 0; i < std::size(m_tLevels); ++i)
        if (m_tLevels[i].GetSafeHwnd())
            m_tLevels[i].SetLevels(static_cast<float>(m_tlfLevels[2 * i].load()),
                                   static_cast<float>(m_tlfLevels[2 * i + 1].load()));
    if (CCurve* pVector = m_pCommonLockIn ? m_pCommonLockIn->GetCurveRealTimeVector() : nullptr;
        pVector && pVector->GetNumberOfLines() > 0 && pVector->GetNumberOfPoints(0) > 1)
    {
        pVector->SetPoint(0, 1, m_lfXValue, m_lfYValue);
        pVector->UpdateLimits(false);
        if (m_previewVector.GetSafeHwnd())
            m_previewVector.Invalidate();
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

void CDialogDynamic::OnAdvancedSettings()
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (!pLockIn)
        return;
    CDialogDynamicAdvancedSettings dialog(pLockIn, this);
    if (dialog.DoModal() == IDOK)
    {
        CString strInfo;
        if (pLockIn->IsHighQ())
            strInfo.Format("High Q settings \n CrystalFrequency = %.3lfMHz", pLockIn->GetCrystalFrequency());
        SetDlgItemText(IDC_STATIC_INFO, strInfo);
        if (pLockIn->IsHighQ())
            m_tpEdits[EDIT_FREQ]->SetSteps(1, 1e-5, 1e-6, 1e-7);
        else
            m_tpEdits[EDIT_FREQ]->SetSteps(1, 0.01, 0.001, 0.0001);
        LimitAmplitude();
        GetDlgItem(IDC_DYNAMIC_EDIT_FILTER_IN_HIGH)->EnableWindow(pLockIn->m_iInputMode == 0);
    }
    // The linear sweep's points may have changed.
    pLockIn->AllocateSweepData();
}

void CDialogDynamic::OnCalculateForceConstant()
{
    // Only between runs, once a resonance allows the dynamic mode.
    if (!m_pCommonLockIn || m_pCommonLockIn->GetThreadAction() != 0 || !m_pCommonLockIn->IsAllowDynamic())
        return;
    CDialogCantileverCalibration dialog(this);
    dialog.DoModal();
}

void CDialogDynamic::DumpMembers(CDump* pDump, const CString& strParent) const
{
    if (!pDump)
        return;
    CDumpMemberWriter members(pDump, strParent);
    static constexpr struct
    {
        const char* pszName;
        int iEdit;
    } EDITS_FIRST[] = {{"m_pctrlEditDelay", EDIT_DELAY},
                       {"m_pctrlEditAmplitude", EDIT_AMPLITUDE},
                       {"m_pctrlEditPhase", EDIT_PHASE},
                       {"m_pctrlEditGainIn", EDIT_GAIN_IN},
                       {"m_pctrlEditGainOutX", EDIT_GAIN_OUT_X},
                       {"m_pctrlEditGainOutY", EDIT_GAIN_OUT_Y},
                       {"m_pctrlEditFilterOut", EDIT_FILTER_OUT},
                       {"m_pctrlEditLowPassFilterIn", EDIT_FILTER_IN_LOW},
                       {"m_pctrlEditHiPassFilterIn", EDIT_FILTER_IN_HIGH}};
    for (const auto& edit : EDITS_FIRST)
        members.Pointer(edit.pszName, m_tpEdits[edit.iEdit].get());
    members.Pointer("m_pBkgndThread", m_pBkgndThread.get());
    members.Bool("m_bOldGeneralConmutationIn", m_bOldGeneralConmutationIn);
    members.Bool("m_bFirstTime", m_bFirstTime);
    members.Int("m_bViewGaussianFit", m_bViewGaussianFit);
    members.Double("m_lfXValue", m_lfXValue);
    members.Double("m_lfYValue", m_lfYValue);
    members.Double("m_lfAmplitudeValue", m_lfAmplitudeValue);
    members.Pointer("m_pDialogAdvanced", m_pDialogAdvanced);
    members.Float("m_fOffsetsTuneAmplitude", m_fOffsetsTuneAmplitude);
    members.Bool("m_bLinearProcess", m_bLinearProcess);
    members.Int("m_iDynamicSepareFeedback", m_iDynamicSepareFeedback);
    members.Bool("m_bUpdateXYDSPOffsetsAndRealTimeValues", m_bUpdateXYDSPOffsetsAndRealTimeValues);
    members.Pointer("m_pCommonLockIn", m_pCommonLockIn);
    members.Pointer("m_pctrlEditMinFreq", m_tpEdits[EDIT_MIN_FREQ].get());
    members.Pointer("m_pctrlEditMaxFreq", m_tpEdits[EDIT_MAX_FREQ].get());
    members.Pointer("m_pctrlEditFreq", m_tpEdits[EDIT_FREQ].get());
}
