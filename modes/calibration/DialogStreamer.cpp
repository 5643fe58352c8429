#include "modes/calibration/DialogStreamer.h"

#include <algorithm>
#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DspThreadPause.h"
#include "acquisition/GlobalAccessors.h"
#include "console/DialogRetrace.h"
#include "controls/NumericColorEdit.h"
#include "controls/ProgressInStatus.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "dsp/C6678.h"
#include "dsp/DspAccessors.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/SystemHelpers.h"
#include "modes/DialogDynamicAdvancedSettings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/WindowHandles.h"
#include "platform/win/Time.h"
#include "process/StreamerSpectrum.h"
#include "resources/Resource.h"

namespace
{
constexpr int ANY_DIGITS = 0x7fff;
constexpr int STEP_ADDITIVE = 0;
constexpr DWORD DISPLAY_INTERVAL_MS = 2000;
constexpr int BOTTOM_SCALE = 0;
constexpr int LEFT_SCALE = 1;

struct EditRow_t
{
    UINT nID;
    const char* pszName;
    int iDecimals;
};
constexpr EditRow_t EDIT_ROWS[CDialogStreamer::EDITS] = {
    {IDC_EDIT_STREAMER_NUM_CURVES, "Number of curves", 0},
    {IDC_EDIT_STREAMER_BANDWIDTH, "Bandwidth", 1},
    {IDC_EDIT_STREAMER_RESOLUTION, "Resolution", 1},
    {IDC_EDIT_STREAMER_MIN_FREQ, "Minimum frequency", 1},
    {IDC_EDIT_STREAMER_MAX_FREQ, "Maximum frequency", 1},
};

// The magnitude list's texts and the spectrum types they stand for.
struct Magnitude_t
{
    const char* pszText;
    int iType;
};
constexpr Magnitude_t MAGNITUDES[] = {
    {"Modulus", CCurveFFT::SPECTRUM_MODULUS},
    {"Power Spectrum", CCurveFFT::SPECTRUM_POWER},
    {"Modulus (Power)", CCurveFFT::SPECTRUM_MODULUS_POWER},
    {"RMS", CCurveFFT::SPECTRUM_RMS},
};

constexpr UINT SOURCE_BUTTONS[] = {IDC_RADIO_STREAMER_UNIT_1, IDC_RADIO_STREAMER_UNIT_2,
                                   IDC_RADIO_STREAMER_UNIT_ADC};
// Disabled while a run is active.
constexpr UINT RUN_LOCKED_CONTROLS[] = {
    IDC_EDIT_STREAMER_NUM_CURVES,     IDC_SCROLLBAR_STREAMER_NUM_CURVES, IDC_EDIT_STREAMER_BANDWIDTH,
    IDC_SCROLLBAR_STREAMER_BANDWIDTH, IDC_EDIT_STREAMER_RESOLUTION,      IDC_SCROLLBAR_STREAMER_RESOLUTION,
    IDC_RADIO_STREAMER_UNIT_1,        IDC_RADIO_STREAMER_UNIT_2,         IDC_RADIO_STREAMER_UNIT_ADC,
    IDC_COMBO_STREAMER_FFT_MAGNITUDE, IDC_CHECK_STREAMER_Y_LOG,
};

// Usable only while "Auto" is off.
constexpr UINT PEAK_LIMIT_CONTROLS[] = {IDC_EDIT_STREAMER_MIN_FREQ, IDC_EDIT_STREAMER_MAX_FREQ,
                                        IDC_SCROLLBAR_STREAMER_MIN_FREQ, IDC_SCROLLBAR_STREAMER_MAX_FREQ};
// The smallest step of the peak limits' scroll bars: the tenth their edits show.
constexpr double LIMIT_STEP_MINIMUM = 0.1;

// The lock-in group's column: every control from there on belongs to it.
constexpr int LOCK_IN_X = 378;
constexpr int LOCK_IN_WIDTH = 164;
constexpr DWORD LOCK_IN_EDIT = WS_BORDER | WS_TABSTOP;

// Label, edit and scroll bar of one row of the lock-in group.
struct LockInRow_t
{
    const char* pszLabel;
    UINT nLabelID;
    UINT nEditID;
    UINT nScrollID;
    int y;
};
constexpr LockInRow_t LOCK_IN_ROWS[] = {
    {"Amplitude (V):", IDC_DYNAMIC_STATIC_AMPLITUDE, IDC_DYNAMIC_EDIT_AMPLITUDE, IDC_DYNAMIC_SCROLL_AMPLITUDE,
     32},
    {"Frequency (Hz):", IDC_DYNAMIC_STATIC_EDIT_FREQ, IDC_DYNAMIC_EDIT_FREQ, IDC_DYNAMIC_SCROLL_FREQ, 46},
    {"Phase (Deg):", IDC_DYNAMIC_STATIC_PHASE, IDC_DYNAMIC_EDIT_PHASE, IDC_DYNAMIC_SCROLL_PHASE, 60},
    {"Scan Sensitivity (KHz/V):", IDC_STATIC_FREQ_SCAN_SENS, IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY,
     IDC_DYNAMIC_SCROLL_FREQUENCY_SCAN_SENSITIVITY, 74},
    {"Gain in:", IDC_DYNAMIC_STATIC_GAIN_IN, IDC_DYNAMIC_EDIT_GAIN_IN, IDC_DYNAMIC_SCROLL_GAIN_IN, 100},
    {"Gain out X:", IDC_DYNAMIC_STATIC_GAIN_OUT_X, IDC_DYNAMIC_EDIT_GAIN_OUT_X, IDC_DYNAMIC_SCROLL_GAIN_OUT_X,
     114},
    {"Gain out Y:", IDC_DYNAMIC_STATIC_GAIN_OUT_Y, IDC_DYNAMIC_EDIT_GAIN_OUT_Y, IDC_DYNAMIC_SCROLL_GAIN_OUT_Y,
     128},
    {"Filter out (Hz):", IDC_DYNAMIC_STATIC_FILTER_OUT, IDC_DYNAMIC_EDIT_FILTER_OUT,
     IDC_DYNAMIC_SCROLL_FILTER_OUT, 142},
    // The high-pass filter is shown, not switched, here.
    {"High-pass in (KHz):", IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH, IDC_DYNAMIC_EDIT_FILTER_IN_HIGH,
     IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH, 172},
};

std::vector<CDialog::UnitItem_t> LockInItems()
{
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Button", "Lock-in settings", BS_GROUPBOX, LOCK_IN_X, 2, LOCK_IN_WIDTH, 196,
         IDC_STATIC_STREAMER_LOCK_IN_GROUP},
        {"Button", "Update", WS_TABSTOP, LOCK_IN_X + 4, 14, 40, 14, IDC_BUTTON_DYNAMIC_UPDATE},
        {"Button", "Advanced settings", WS_TABSTOP, LOCK_IN_X + 48, 14, 70, 14, IDC_BUTTON_ADVANCED_SETTINGS},
    };
    for (const LockInRow_t& row : LOCK_IN_ROWS)
    {
        if (row.nEditID == IDC_DYNAMIC_EDIT_FILTER_IN_HIGH)
        {
            arrItems.push_back({"Button", "Low-pass in (KHz):", BS_AUTOCHECKBOX | WS_TABSTOP, LOCK_IN_X + 4,
                                158, 72, 10, IDC_CHECK_DYNAMIC_FILTER_IN_LOW});
            arrItems.push_back(
                {"Edit", "", LOCK_IN_EDIT, LOCK_IN_X + 78, 156, 60, 12, IDC_DYNAMIC_EDIT_FILTER_IN_LOW});
            arrItems.push_back(
                {"ScrollBar", "", SBS_HORZ, LOCK_IN_X + 140, 156, 16, 12, IDC_DYNAMIC_SCROLL_FILTER_IN_LOW});
        }
        arrItems.push_back({"Static", row.pszLabel, 0, LOCK_IN_X + 4, row.y + 2, 72, 8, row.nLabelID});
        arrItems.push_back({"Edit", "", LOCK_IN_EDIT, LOCK_IN_X + 78, row.y, 60, 12, row.nEditID});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, LOCK_IN_X + 140, row.y, 16, 12, row.nScrollID});
        // The networked board's units set the sensitivity by the slider over the same row.
        if (row.nEditID == IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY)
        {
            arrItems.push_back(
                {TRACKBAR_CLASS, "", WS_TABSTOP, LOCK_IN_X + 4, row.y, 152, 12, IDC_SLIDER_FREQ_SHIFT_GAIN});
            arrItems.push_back({"Static", "", 0, LOCK_IN_X + 4, 88, 152, 8, IDC_STATIC_FSG_RANGE_AND_RES});
        }
    }
    return arrItems;
}

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 4, 4, 180, 120, IDC_STREAMER_RAW_CURVE_BUTTON},
        {"Button", "Save", WS_TABSTOP, 4, 126, 40, 14, IDC_STREAMER_RAW_CURVE_SAVE},
        {"Button", "", BS_OWNERDRAW, 190, 4, 180, 120, IDC_STREAMER_FFT_CURVE_BUTTON},
        {"Button", "Save", WS_TABSTOP, 190, 126, 40, 14, IDC_STREAMER_FFT_CURVE_SAVE},
        {"Static", "Number of curves:", 0, 4, 148, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 146, 44, 12, IDC_EDIT_STREAMER_NUM_CURVES},
        {"ScrollBar", "", SBS_HORZ, 126, 146, 14, 12, IDC_SCROLLBAR_STREAMER_NUM_CURVES},
        {"Static", "Bandwidth (kHz):", 0, 4, 164, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 162, 44, 12, IDC_EDIT_STREAMER_BANDWIDTH},
        {"ScrollBar", "", SBS_HORZ, 126, 162, 14, 12, IDC_SCROLLBAR_STREAMER_BANDWIDTH},
        {"Static", "Resolution (Hz):", 0, 4, 180, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 178, 44, 12, IDC_EDIT_STREAMER_RESOLUTION},
        {"ScrollBar", "", SBS_HORZ, 126, 178, 14, 12, IDC_SCROLLBAR_STREAMER_RESOLUTION},
        {"Button", "1st Lock-In", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 150, 146, 80, 10,
         IDC_RADIO_STREAMER_UNIT_1},
        {"Button", "2nd Lock-In", BS_AUTORADIOBUTTON, 150, 158, 80, 10, IDC_RADIO_STREAMER_UNIT_2},
        {"Button", "Analog Input Channel:", BS_AUTORADIOBUTTON, 150, 170, 90, 10,
         IDC_RADIO_STREAMER_UNIT_ADC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 150, 182, 90, 100,
         IDC_COMBO_STREAMER_CHANNEL},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 250, 146, 90, 80,
         IDC_COMBO_STREAMER_FFT_MAGNITUDE},
        {"Button", "Logarithmic scale Y", BS_AUTOCHECKBOX | WS_TABSTOP, 250, 162, 90, 10,
         IDC_CHECK_STREAMER_Y_LOG},
        {"Button", "Peak amplitude", BS_GROUPBOX, 4, 198, 366, 44, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 10, 210, 42, 12, IDC_EDIT_STREAMER_MIN_FREQ},
        {"ScrollBar", "", SBS_HORZ, 52, 210, 10, 12, IDC_SCROLLBAR_STREAMER_MIN_FREQ},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 66, 210, 42, 12, IDC_EDIT_STREAMER_MAX_FREQ},
        {"ScrollBar", "", SBS_HORZ, 108, 210, 10, 12, IDC_SCROLLBAR_STREAMER_MAX_FREQ},
        {"Button", "Auto", BS_AUTOCHECKBOX | WS_TABSTOP, 122, 212, 40, 10, IDC_CHECK_STREAMER_LIMITS_AUTO},
        {"Button", "Show markers", BS_AUTOCHECKBOX | WS_TABSTOP, 164, 212, 70, 10,
         IDC_CHECK_STREAMER_SHOW_MARKERS},
        {"Static", "Amplitude:", 0, 10, 228, 250, 8, IDC_STATIC_STREAMER_PEAK_AMPLITUDE},
        {"Button", "Acquire", WS_TABSTOP, 260, 248, 50, 14, IDC_BUTTON_STREAMER_ACQUIRE},
        {"Button", "Close", WS_TABSTOP, 320, 248, 50, 14, IDCANCEL},
    };
    for (const CDialog::UnitItem_t& item : LockInItems())
        arrItems.push_back(item);
    return arrItems;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogStreamer, CZoltDialog)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogStreamer::OnEditChanged)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogStreamer::OnEditChanged)
ON_MESSAGE(WM_STREAMER_PROGRESS, &CDialogStreamer::OnProgress)
ON_MESSAGE(WM_STREAMER_REDRAW, &CDialogStreamer::OnRedraw)
ON_MESSAGE(WM_STREAMER_RUN_ENDED, &CDialogStreamer::OnRunEnded)
ON_COMMAND_RANGE(IDC_RADIO_STREAMER_UNIT_1, IDC_RADIO_STREAMER_UNIT_ADC, &CDialogStreamer::OnSource)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_STREAMER_CHANNEL, &CDialogStreamer::OnChannel)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_STREAMER_FFT_MAGNITUDE, &CDialogStreamer::OnMagnitude)
ON_COMMAND(IDC_CHECK_STREAMER_Y_LOG, &CDialogStreamer::OnScale)
ON_COMMAND(IDC_CHECK_STREAMER_LIMITS_AUTO, &CDialogStreamer::OnLimits)
ON_COMMAND(IDC_CHECK_STREAMER_SHOW_MARKERS, &CDialogStreamer::OnLimits)
ON_COMMAND(IDC_BUTTON_STREAMER_ACQUIRE, &CDialogStreamer::OnAcquire)
ON_COMMAND(IDC_STREAMER_RAW_CURVE_SAVE, &CDialogStreamer::OnSaveRecord)
ON_COMMAND(IDC_STREAMER_FFT_CURVE_SAVE, &CDialogStreamer::OnSaveSpectrum)
ON_COMMAND(IDC_BUTTON_DYNAMIC_UPDATE, &CDialogStreamer::OnLockInUpdate)
ON_COMMAND(IDC_BUTTON_ADVANCED_SETTINGS, &CDialogStreamer::OnAdvancedSettings)
ON_COMMAND(IDC_CHECK_DYNAMIC_FILTER_IN_LOW, &CDialogStreamer::OnLowPassFilter)
ON_COMMAND(IDC_CHECK_DYNAMIC_FILTER_IN_HI, &CDialogStreamer::OnHighPassFilter)
ON_MESSAGE(WM_CURVE_PREVIEW_LOWER_LIMIT, &CDialogStreamer::OnLowerMarker)
ON_MESSAGE(WM_CURVE_PREVIEW_UPPER_LIMIT, &CDialogStreamer::OnUpperMarker)
END_MESSAGE_MAP()

CDialogStreamer::CDialogStreamer(int iSource, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_STREAMER, pParent),
      m_iSource(iSource >= STREAMER_SOURCE_LOCK_IN_1 && iSource <= STREAMER_SOURCE_ANALOG_INPUT ? iSource : 0)
{
    for (auto& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
    m_thread.SetFunction(&CDialogStreamer::RecordThreadProc, this);
    SetTemplateInDialogUnits(LOCK_IN_X + LOCK_IN_WIDTH + 4, 266, TemplateItems());
}

CDialogStreamer::~CDialogStreamer() = default;

CNumericEdit* CDialogStreamer::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

double CDialogStreamer::GetPeakMinimum() const
{
    return m_tpEdits[EDIT_MIN_FREQUENCY]->GetValue();
}

double CDialogStreamer::GetPeakMaximum() const
{
    return m_tpEdits[EDIT_MAX_FREQUENCY]->GetValue();
}

void CDialogStreamer::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_STREAMER_CHANNEL, m_comboChannel);
    DDX_Control(pDX, IDC_COMBO_STREAMER_FFT_MAGNITUDE, m_comboMagnitude);
    DDX_Control(pDX, IDC_STREAMER_RAW_CURVE_BUTTON, m_rawPreview);
    DDX_Control(pDX, IDC_STREAMER_FFT_CURVE_BUTTON, m_spectrumPreview);
    DDX_Control(pDX, IDC_SLIDER_FREQ_SHIFT_GAIN, m_lockIn.GetSlider());
}

BOOL CDialogStreamer::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    CIniFile* pIni = GetIniFile();
    const double lfCurves = pIni ? pIni->GetNumber(SECTION, "Number of curves") : 0.0;
    m_iCurves = std::isfinite(lfCurves) && lfCurves > 0.0 && lfCurves < 1e6 ? static_cast<int>(lfCurves) : 0;
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit& edit = *m_tpEdits[static_cast<std::size_t>(i)];
        edit.SubclassEdit(static_cast<int>(row.nID), this, false, ANY_DIGITS, row.iDecimals, true,
                          i == EDIT_CURVES ? m_iCurves.load() : 0.0, row.pszName);
        edit.SetSteps(STEP_ADDITIVE, 1.0, 1.0, 1.0);
    }
    CheckDlgButton(static_cast<int>(SOURCE_BUTTONS[m_iSource]), BST_CHECKED);
    CheckDlgButton(static_cast<int>(IDC_CHECK_STREAMER_Y_LOG), BST_CHECKED);
    CheckDlgButton(static_cast<int>(IDC_CHECK_STREAMER_SHOW_MARKERS), BST_CHECKED);
    CheckDlgButton(static_cast<int>(IDC_CHECK_STREAMER_LIMITS_AUTO), BST_CHECKED);
    for (const Magnitude_t& magnitude : MAGNITUDES)
        m_comboMagnitude.AddString(magnitude.pszText);
    m_comboMagnitude.SelectString(-1, CCurveFFT::GetSpectrumTypeName(m_iMagnitude));
    m_comboChannel.FillChannelList(CHANNEL_LIST_ACQUIRED_MEASURED, false);
    if (pIni)
        m_comboChannel.SelectString(-1, pIni->GetString(SECTION, "Input channel"));
    OnChannel();
    const double lfBandwidth = pIni ? pIni->GetNumber(SECTION, "Bandwidth (kHz)") : 0.0;
    const int iDecimation = GetStreamerDecimationFromBandwidth(GetRate(), lfBandwidth);
    SetDecimation(iDecimation > 0 ? iDecimation : STREAMER_MIN_DECIMATION);
    m_rawPreview.InitPreview();
    m_spectrumPreview.InitPreview();
    m_spectrumPreview.m_bMarkersFollowDrag = true;
    BindLockIn();
    EnableControls();
    return TRUE;
}

CCommonLockIn* CDialogStreamer::GetBoundLockIn() const
{
    return ::GetLockIn(m_iSource == STREAMER_SOURCE_LOCK_IN_2 ? 1 : 0);
}

void CDialogStreamer::BindLockIn()
{
    CCommonLockIn* pUnit = GetBoundLockIn();
    const bool bShown = pUnit && m_iSource != STREAMER_SOURCE_ANALOG_INPUT;
    for (const CDialog::UnitItem_t& item : LockInItems())
        if (CWnd* pControl = GetDlgItem(static_cast<int>(item.nID)))
            pControl->ShowWindow(bShown ? SW_SHOW : SW_HIDE);
    if (!bShown)
        return;
    // The interface hides the row of the sensitivity that the unit does not set that way.
    m_lockIn.InitControls(this, pUnit);
    if (CWnd* pLabel = GetDlgItem(static_cast<int>(IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH)))
        pLabel->ShowWindow(SW_SHOW);
    m_lockIn.RefreshControls(pUnit);
    m_lockIn.ApplyFrequencyCoupling(pUnit);
}

void CDialogStreamer::OnLockInUpdate()
{
    if (m_iSource == STREAMER_SOURCE_ANALOG_INPUT)
        return;
    const CDspThreadPause pause;
    m_lockIn.ApplyAll(GetBoundLockIn(), false);
}

void CDialogStreamer::OnAdvancedSettings()
{
    CCommonLockIn* pUnit = GetBoundLockIn();
    if (!pUnit || m_iSource == STREAMER_SOURCE_ANALOG_INPUT)
        return;
    CDialogDynamicAdvancedSettings dialog(pUnit, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_lockIn.RefreshControls(pUnit);
    m_lockIn.ApplyFrequencyCoupling(pUnit);
}

void CDialogStreamer::OnLowPassFilter()
{
    if (CCommonLockIn* pUnit = GetBoundLockIn())
        m_lockIn.OnLowPassCheck(pUnit);
}

void CDialogStreamer::OnHighPassFilter()
{
    if (CCommonLockIn* pUnit = GetBoundLockIn())
        m_lockIn.OnHighPassCheck(pUnit);
}

void CDialogStreamer::TakeMarker(bool bUpper)
{
    if (IsDlgButtonChecked(static_cast<int>(IDC_CHECK_STREAMER_LIMITS_AUTO)) == BST_CHECKED ||
        IsDlgButtonChecked(static_cast<int>(IDC_CHECK_STREAMER_SHOW_MARKERS)) != BST_CHECKED)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mxCurves);
        if (!m_pSpectrum)
            return;
        m_spectrumPreview.DrawIntervalMarkers(true, bUpper ? 1 : 0);
        if (!m_spectrumPreview.IsMarkerSet(bUpper ? 1 : 0))
            return;
        const CRealPoint values = m_spectrumPreview.UpdateMarkerValues();
        CNumericColorEdit& edit = *m_tpEdits[bUpper ? EDIT_MAX_FREQUENCY : EDIT_MIN_FREQUENCY];
        edit.SetValue(bUpper ? values.y : values.x);
        edit.RefreshColor(false, true);
    }
    RefreshAmplitude();
}

LRESULT CDialogStreamer::OnLowerMarker(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CWnd*>(lParam) == &m_spectrumPreview)
        TakeMarker(false);
    return 0;
}

LRESULT CDialogStreamer::OnUpperMarker(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CWnd*>(lParam) == &m_spectrumPreview)
        TakeMarker(true);
    return 0;
}

double CDialogStreamer::GetRate() const
{
    const CDsp* pDsp = GetDsp();
    return GetStreamerRate(m_iSource, pDsp ? pDsp->GetSamplingFrequency() : 0.0);
}

void CDialogStreamer::SetDecimation(int iDecimation)
{
    m_iDecimation = ClampStreamerDecimation(iDecimation);
    const double F = GetRate();
    CNumericColorEdit& bandwidth = *m_tpEdits[EDIT_BANDWIDTH];
    CNumericColorEdit& resolution = *m_tpEdits[EDIT_RESOLUTION];
    bandwidth.SetValue(GetStreamerBandwidth(F, m_iDecimation));
    resolution.SetValue(GetStreamerResolution(F, m_iDecimation));
    bandwidth.RefreshColor(false, true);
    resolution.RefreshColor(false, true);
    const double lfBandwidth = GetStreamerBandwidth(F, m_iDecimation);
    for (int iEdit : {EDIT_MIN_FREQUENCY, EDIT_MAX_FREQUENCY})
        m_tpEdits[static_cast<std::size_t>(iEdit)]->SetMaximum(lfBandwidth, true);
}

void CDialogStreamer::EnableControls()
{
    const BOOL bIdle = m_bRecording ? FALSE : TRUE;
    for (const UINT nID : RUN_LOCKED_CONTROLS)
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(bIdle);
    if (CWnd* pChannel = GetDlgItem(static_cast<int>(IDC_COMBO_STREAMER_CHANNEL)))
        pChannel->EnableWindow(bIdle && m_iSource == STREAMER_SOURCE_ANALOG_INPUT ? TRUE : FALSE);
    const BOOL bManual =
        IsDlgButtonChecked(static_cast<int>(IDC_CHECK_STREAMER_LIMITS_AUTO)) == BST_CHECKED ? FALSE : TRUE;
    for (const UINT nID : PEAK_LIMIT_CONTROLS)
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(bManual);
    std::lock_guard<std::mutex> lock(m_mxCurves);
    if (CWnd* pSave = GetDlgItem(static_cast<int>(IDC_STREAMER_RAW_CURVE_SAVE)))
        pSave->EnableWindow(bIdle && m_pRecord ? TRUE : FALSE);
    if (CWnd* pSave = GetDlgItem(static_cast<int>(IDC_STREAMER_FFT_CURVE_SAVE)))
        pSave->EnableWindow(bIdle && m_pSpectrum ? TRUE : FALSE);
}

LRESULT CDialogStreamer::OnEditChanged(WPARAM, LPARAM lParam)
{
    const auto is = [this, lParam](int iEdit)
    {
        return reinterpret_cast<LPARAM>(
                   static_cast<CNumericEdit*>(m_tpEdits[static_cast<std::size_t>(iEdit)].get())) == lParam;
    };
    const double F = GetRate();
    if (is(EDIT_CURVES))
    {
        m_iCurves = static_cast<int>(std::max(0.0, m_tpEdits[EDIT_CURVES]->GetValue()));
        m_tpEdits[EDIT_CURVES]->RefreshColor(false, true);
    }
    else if (is(EDIT_BANDWIDTH) || is(EDIT_RESOLUTION))
    {
        const bool bBandwidth = is(EDIT_BANDWIDTH);
        const double lfTyped = m_tpEdits[bBandwidth ? EDIT_BANDWIDTH : EDIT_RESOLUTION]->GetValue();
        const int iDecimation = bBandwidth ? GetStreamerDecimationFromBandwidth(F, lfTyped)
                                           : GetStreamerDecimationFromResolution(F, lfTyped);
        // A value of 0 or below is refused: the edits show the decimation they had.
        SetDecimation(iDecimation > 0 ? iDecimation : m_iDecimation.load());
    }
    else if (is(EDIT_MIN_FREQUENCY) || is(EDIT_MAX_FREQUENCY))
        RefreshAmplitude();
    // Every value entered reaches the lock-in, with the group's other changes.
    OnLockInUpdate();
    return 0;
}

void CDialogStreamer::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    if (nID == IDC_SLIDER_FREQ_SHIFT_GAIN || m_lockIn.GetEditForScrollBar(nID))
    {
        if (m_iSource != STREAMER_SOURCE_ANALOG_INPUT)
        {
            const CDspThreadPause pause;
            m_lockIn.OnHScroll(GetBoundLockIn(), nSBCode, nPos, pScrollBar);
        }
        return;
    }
    if (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT)
        return;
    const bool bUp = nSBCode == SB_LINERIGHT;
    if (nID == IDC_SCROLLBAR_STREAMER_MIN_FREQ || nID == IDC_SCROLLBAR_STREAMER_MAX_FREQ)
    {
        // One bin of the spectrum a click, at least the tenth the edit shows; held to 0 .. B.
        CNumericColorEdit& edit =
            *m_tpEdits[nID == IDC_SCROLLBAR_STREAMER_MIN_FREQ ? EDIT_MIN_FREQUENCY : EDIT_MAX_FREQUENCY];
        const double lfBandwidth = GetStreamerBandwidth(GetRate(), m_iDecimation);
        const double lfStep = std::max(lfBandwidth / STREAMER_SPECTRUM_BINS, LIMIT_STEP_MINIMUM);
        edit.SetValue(std::clamp(edit.GetValue() + (bUp ? lfStep : -lfStep), 0.0, lfBandwidth));
        edit.RefreshColor(false, true);
        RefreshAmplitude();
        return;
    }
    if (pScrollBar->GetDlgCtrlID() == static_cast<int>(IDC_SCROLLBAR_STREAMER_NUM_CURVES))
    {
        m_iCurves = std::max(0, m_iCurves + (bUp ? 1 : -1));
        m_tpEdits[EDIT_CURVES]->SetValue(m_iCurves);
        m_tpEdits[EDIT_CURVES]->RefreshColor(false, true);
        return;
    }
    // Down (left) lowers the decimation and so raises the bandwidth.
    SetDecimation(m_iDecimation + (bUp ? 1 : -1));
}

void CDialogStreamer::OnSource(UINT nID)
{
    for (int i = 0; i < 3; ++i)
        if (SOURCE_BUTTONS[i] == nID)
            m_iSource = i;
    SetDecimation(m_iDecimation);
    if (m_iSource == STREAMER_SOURCE_ANALOG_INPUT)
        OnChannel();
    BindLockIn();
    EnableControls();
}

void CDialogStreamer::OnChannel()
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CString strName = m_comboChannel.GetSelectedText();
    const CChannel* pChannel = pInputs && !strName.IsEmpty() ? pInputs->FindChannel(strName) : nullptr;
    if (!pChannel)
        return;
    m_iAnalogChannel = pChannel->GetPrimaryNumber();
    if (CIniFile* pIni = GetIniFile())
        pIni->SetString(SECTION, "Input channel", strName);
}

void CDialogStreamer::OnMagnitude()
{
    const CString strText = m_comboMagnitude.GetSelectedText();
    for (const Magnitude_t& magnitude : MAGNITUDES)
        if (strText == magnitude.pszText)
            m_iMagnitude = magnitude.iType;
}

void CDialogStreamer::ApplyScales()
{
    CCurveDrawingSettings* pSettings = m_pSpectrum ? m_pSpectrum->GetDrawingSettings() : nullptr;
    if (!pSettings)
        return;
    const bool bLogY = IsDlgButtonChecked(static_cast<int>(IDC_CHECK_STREAMER_Y_LOG)) == BST_CHECKED;
    if (CCurveScaleSettings* pLeft = pSettings->GetScaleSettings(LEFT_SCALE))
        pLeft->SetScaleType(bLogY ? CCurveScaleSettings::SCALE_TYPE_LOG10
                                  : CCurveScaleSettings::SCALE_TYPE_LINEAR);
    if (CCurveScaleSettings* pBottom = pSettings->GetScaleSettings(BOTTOM_SCALE))
    {
        pBottom->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LINEAR);
        pBottom->SetScaleMode(CCurveScaleSettings::SCALE_MODE_AUTO);
    }
}

void CDialogStreamer::OnScale()
{
    {
        std::lock_guard<std::mutex> lock(m_mxCurves);
        ApplyScales();
    }
    m_spectrumPreview.Refresh(FALSE, TRUE);
}

void CDialogStreamer::OnLimits()
{
    EnableControls();
    RefreshAmplitude();
}

void CDialogStreamer::RefreshAmplitude()
{
    std::lock_guard<std::mutex> lock(m_mxCurves);
    if (!m_pSpectrum)
        return;
    double lfMinimum = m_tpEdits[EDIT_MIN_FREQUENCY]->GetValue();
    double lfMaximum = m_tpEdits[EDIT_MAX_FREQUENCY]->GetValue();
    if (IsDlgButtonChecked(static_cast<int>(IDC_CHECK_STREAMER_LIMITS_AUTO)) == BST_CHECKED &&
        FindStreamerPeakLimits(*m_pSpectrum, &lfMinimum, &lfMaximum))
    {
        m_tpEdits[EDIT_MIN_FREQUENCY]->SetValue(lfMinimum);
        m_tpEdits[EDIT_MAX_FREQUENCY]->SetValue(lfMaximum);
    }
    m_spectrumPreview.SetMarkerValues(lfMinimum, lfMaximum);
    m_spectrumPreview.DrawIntervalMarkers(
        IsDlgButtonChecked(static_cast<int>(IDC_CHECK_STREAMER_SHOW_MARKERS)) == BST_CHECKED, 2);
    const CMeasure amplitude = m_pSpectrum->IntegrateRange(lfMinimum, lfMaximum).GetNormalized();
    CString strText;
    strText.Format("Amplitude: %s %s", FormatWithSignificantDigits(amplitude.GetValue(""), 4).GetString(),
                   amplitude.GetUnit().GetString());
    SetDlgItemText(static_cast<int>(IDC_STATIC_STREAMER_PEAK_AMPLITUDE), strText);
}

void CDialogStreamer::OnAcquire()
{
    if (m_bRecording)
    {
        if (!m_thread.Stop(TRUE))
            LogMessage("[CDialogStreamer::OnAcquire] The recording did not end within its bound");
        return;
    }
    // Each run starts a new average.
    {
        std::lock_guard<std::mutex> lock(m_mxCurves);
        m_rawPreview.SetGraph(nullptr);
        m_spectrumPreview.SetGraph(nullptr);
        m_pRecord.reset();
        m_pSpectrum.reset();
    }
    m_iRecords = 0;
    m_bRecording = true;
    SetDlgItemText(static_cast<int>(IDC_BUTTON_STREAMER_ACQUIRE), "Stop");
    EnableControls();
    if (!m_thread.Start())
    {
        LogMessage("[CDialogStreamer::OnAcquire] The recording could not start");
        OnRunEnded(0, 0);
    }
}

void CDialogStreamer::TakeRecord(CCurve* pRecord)
{
    std::lock_guard<std::mutex> lock(m_mxCurves);
    m_rawPreview.SetGraph(pRecord);
    m_pRecord.reset(pRecord);
    if (!m_pSpectrum)
    {
        m_pSpectrum = std::make_unique<CCurveFFT>(pRecord);
        m_pSpectrum->Setup(pRecord, m_iMagnitude, "KHz", STREAMER_SPECTRUM_BINS);
        m_spectrumPreview.SetGraph(m_pSpectrum.get());
        ApplyScales();
    }
    AddStreamerRecord(*pRecord, *m_pSpectrum, m_arrReal, m_arrImaginary);
    ++m_iRecords;
}

UINT CDialogStreamer::RecordThreadProc(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CDialogStreamer*>(pThread->m_pData);
    const HWND hDialog = pDialog->GetSafeHwnd();
    {
        // The DSP thread stays idle for the run.
        const CDspThreadPause pause;
        CDsp* pDsp = GetDsp();
        CC6678* pBoard = pDsp && pDsp->IsC6678() ? dynamic_cast<CC6678*>(pDsp) : nullptr;
        DWORD dwLastShown = 0;
        if (pBoard)
            ::PostMessage(hDialog, WM_STREAMER_PROGRESS, STREAMER_PROGRESS_START, pDialog->m_iCurves);
        for (int i = 0; pBoard && i < pDialog->m_iCurves && !pThread->m_bStopThread;)
        {
            pThread->KeepAlive();
            CCurve* pRecord = pBoard->AcquireStreamerCurve(pDialog->m_iDecimation, pDialog->m_iSource,
                                                           pDialog->m_iAnalogChannel, pThread);
            // A record that does not come is asked for again.
            if (!pRecord)
                continue;
            pDialog->TakeRecord(pRecord);
            ::PostMessage(hDialog, WM_STREAMER_PROGRESS, STREAMER_PROGRESS_STEP, 0);
            if (i == 0 || GetTickCount() - dwLastShown > DISPLAY_INTERVAL_MS)
            {
                dwLastShown = GetTickCount();
                ::PostMessage(hDialog, WM_STREAMER_REDRAW, 0, 0);
                ::PostMessage(hDialog, WM_STREAMER_PROGRESS, STREAMER_PROGRESS_AMPLITUDE, 0);
            }
            ++i;
        }
    }
    ::PostMessage(hDialog, WM_STREAMER_RUN_ENDED, 0, 0);
    return 0;
}

LRESULT CDialogStreamer::OnProgress(WPARAM wParam, LPARAM lParam)
{
    if (wParam == STREAMER_PROGRESS_AMPLITUDE)
        RefreshAmplitude();
    else
        CProgressInStatus::Follow(m_pProgress, "Acquiring data...", wParam, lParam);
    return 0;
}

LRESULT CDialogStreamer::OnRedraw(WPARAM, LPARAM)
{
    m_rawPreview.Refresh(FALSE, TRUE);
    m_spectrumPreview.Refresh(FALSE, TRUE);
    return 0;
}

LRESULT CDialogStreamer::OnRunEnded(WPARAM, LPARAM)
{
    m_bRecording = false;
    m_pProgress.reset();
    SetDlgItemText(static_cast<int>(IDC_BUTTON_STREAMER_ACQUIRE), "Acquire");
    OnRedraw(0, 0);
    RefreshAmplitude();
    EnableControls();
    return 0;
}

void CDialogStreamer::SaveCurve(CCurve* pCurve)
{
    if (!pCurve || m_bRecording)
        return;
    if (CImageHeader* pHeader = pCurve->GetHeader())
        pHeader->SetInt("Streamer settings", "Decimation", m_iDecimation);
    CFileDialog dialog(FALSE, "cur", pCurve->GetTitle(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Generic curve source files (*.cur)|*.cur||", this);
    if (dialog.DoModal() != IDOK)
        return;
    pCurve->WriteCurveSettings();
    if (!pCurve->SaveToFile(dialog.GetPathName()))
        ShowErrorMessage(WRITE_ERROR_TEXT, "", false, false);
}

void CDialogStreamer::OnSaveRecord()
{
    SaveCurve(m_pRecord.get());
}

void CDialogStreamer::OnSaveSpectrum()
{
    SaveCurve(m_pSpectrum.get());
}

void CDialogStreamer::OnCancel()
{
    if (m_bRecording)
    {
        ShowMessage(BUSY_TEXT);
        return;
    }
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, "Number of curves", m_iCurves);
        pIni->SetNumber(SECTION, "Bandwidth (kHz)", m_tpEdits[EDIT_BANDWIDTH]->GetValue());
    }
    m_rawPreview.SetGraph(nullptr);
    m_spectrumPreview.SetGraph(nullptr);
    CZoltDialog::OnCancel();
}
