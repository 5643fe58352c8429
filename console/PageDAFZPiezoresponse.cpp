#include "console/PageDAFZPiezoresponse.h"

#include <algorithm>
#include <vector>

#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GCSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/CurveSheetMessages.h"
#include "console/MainDAFrame.h"
#include "console/PSFrameFZ.h"
#include "controls/NumericColorEdit.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
// The largest bias the board gives before the head's gain, in mV.
constexpr double BIAS_RANGE_MV = 10000.0;
constexpr int NO_MODE = 0;

// How an edit is held: a loop's lower or upper bias, a value not below 0, or a count.
enum class Limit_t
{
    MinimumBias,
    MaximumBias,
    Positive,
    Curves,
    Points
};

// One edit of the page: its controls, label, value name, digits, limits, the settings value it
// edits (the counts have none) and the mode an edit of it chooses.
struct PfmEdit_t
{
    UINT nEdit;
    UINT nScroll;
    const char* pszLabel;
    const char* pszName;
    int iDigits;
    int iDecimals;
    Limit_t limit;
    double (CGCSettings::*pfnGet)() const;
    void (CGCSettings::*pfnSet)(double);
    int iMode;
    int y;
};

const PfmEdit_t EDITS[CPageDAFZPiezoresponse::EDIT_COUNT] = {
    {IDC_EDIT_INFIELD_MIN_BIAS, IDC_SCROLL_INFIELD_MIN_BIAS, "Min. DC Bias (mV):", "Infield Min DC Bias", 5,
     2, Limit_t::MinimumBias, &CGCSettings::GetInFieldMinDCBias, &CGCSettings::SetInFieldMinDCBias,
     GC_MODE_IN_FIELD_LOOPS, 30},
    {IDC_EDIT_INFIELD_MAX_BIAS, IDC_SCROLL_INFIELD_MAX_BIAS, "Max. DC Bias (mV):", "Infield Max DC Bias", 5,
     2, Limit_t::MaximumBias, &CGCSettings::GetInFieldMaxDCBias, &CGCSettings::SetInFieldMaxDCBias,
     GC_MODE_IN_FIELD_LOOPS, 44},
    {IDC_EDIT_INFIELD_STAIRS_TIME, IDC_SCROLL_INFIELD_STAIRS_TIME, "Step Time (ms):", "Infield Stairs Time",
     5, 1, Limit_t::Positive, &CGCSettings::GetInFieldStairsTime, &CGCSettings::SetInFieldStairsTime,
     GC_MODE_IN_FIELD_LOOPS, 58},
    {IDC_EDIT_REMANENT_MIN_BIAS, IDC_SCROLL_REMANENT_MIN_BIAS, "Min. DC Bias (mV):", "Remanent Min DC Bias",
     5, 2, Limit_t::MinimumBias, &CGCSettings::GetRemanentMinDCBias, &CGCSettings::SetRemanentMinDCBias,
     GC_MODE_REMANENT_LOOPS, 88},
    {IDC_EDIT_REMANENT_MAX_BIAS, IDC_SCROLL_REMANENT_MAX_BIAS, "Max. DC Bias (mV):", "Remanent Max DC Bias",
     5, 2, Limit_t::MaximumBias, &CGCSettings::GetRemanentMaxDCBias, &CGCSettings::SetRemanentMaxDCBias,
     GC_MODE_REMANENT_LOOPS, 102},
    {IDC_EDIT_REMANENT_PULSE_TIME, IDC_SCROLL_REMANENT_PULSE_TIME, "Pulse Time (ms):", "Remanent Pulse Time",
     5, 1, Limit_t::Positive, &CGCSettings::GetRemanentPulseTime, &CGCSettings::SetRemanentPulseTime,
     GC_MODE_REMANENT_LOOPS, 116},
    {IDC_EDIT_REMANENT_PAUSE_TIME, IDC_SCROLL_REMANENT_PAUSE_TIME, "Pause Time (ms):", "Remanent Pause Time",
     5, 1, Limit_t::Positive, &CGCSettings::GetRemanentPauseTime, &CGCSettings::SetRemanentPauseTime,
     GC_MODE_REMANENT_LOOPS, 130},
    {IDC_EDIT_DV_MAX_AMPLITUDE, IDC_SCROLL_DV_MAX_AMPLITUDE, "Max. Amplitude (mV):", "d/V Max Amplitude", 5,
     2, Limit_t::Positive, &CGCSettings::GetDVMaxAmplitude, &CGCSettings::SetDVMaxAmplitude,
     GC_MODE_DV_CURVES, 184},
    {IDC_EDIT_DV_TIME, IDC_SCROLL_DV_TIME, "Time (ms):", "d/V Time", 5, 1, Limit_t::Positive,
     &CGCSettings::GetDVTime, &CGCSettings::SetDVTime, GC_MODE_DV_CURVES, 198},
    {IDC_EDIT_PIEZORESPONSE_NUMBER_OF_CURVES, IDC_SCROLL_PIEZORESPONSE_NUMBER_OF_CURVES,
     "Number of curves:", "Number of curves", 5, 0, Limit_t::Curves, nullptr, nullptr, NO_MODE, 228},
    {IDC_EDIT_PIEZORESPONSE_NUMBER_OF_POINTS, IDC_SCROLL_PIEZORESPONSE_NUMBER_OF_POINTS,
     "Number of points:", "Number of points", 4, 0, Limit_t::Points, nullptr, nullptr, NO_MODE, 242},
};

// The radios in mode order: in-field loops, remanent loops, d/V curves.
constexpr UINT MODE_RADIOS[] = {IDC_RADIO_INFIELD_LOOPS, IDC_RADIO_REMANENT_LOOPS, IDC_RADIO_DV_CURVES};
constexpr int MODES[] = {GC_MODE_IN_FIELD_LOOPS, GC_MODE_REMANENT_LOOPS, GC_MODE_DV_CURVES};

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Button", "Hysteresis Loops", BS_GROUPBOX, 5, 4, 260, 146, IDC_STATIC},
        {"Button", "In-field loops", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 16, 90, 10,
         IDC_RADIO_INFIELD_LOOPS},
        {"Button", "Remanent loops", BS_AUTORADIOBUTTON, 12, 74, 90, 10, IDC_RADIO_REMANENT_LOOPS},
        {"Button", "AC Displacement", BS_GROUPBOX, 5, 156, 260, 60, IDC_STATIC},
        {"Button", "d/V curves", BS_AUTORADIOBUTTON, 12, 168, 90, 10, IDC_RADIO_DV_CURVES},
        {"Button", "Do curves", WS_TABSTOP, 5, 270, 260, 24, IDC_BUTTON_FZ_DO_IT},
    };
    for (const PfmEdit_t& edit : EDITS)
    {
        const int x = edit.iMode == NO_MODE ? 12 : 24;
        items.push_back({"Static", edit.pszLabel, 0, x, edit.y + 2, 90, 8, IDC_STATIC});
        items.push_back({"Edit", "", WS_TABSTOP, x + 95, edit.y, 50, 12, edit.nEdit});
        items.push_back({"ScrollBar", "", SBS_HORZ, x + 147, edit.y, 16, 12, edit.nScroll});
    }
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageDAFZPiezoresponse, CCurveFZPropertyPage)
ON_WM_CLOSE()
ON_COMMAND(IDC_BUTTON_FZ_DO_IT, &CPageDAFZPiezoresponse::OnButtonDoIt)
ON_COMMAND_RANGE(IDC_RADIO_INFIELD_LOOPS, IDC_RADIO_DV_CURVES, &CPageDAFZPiezoresponse::OnRadioMode)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPageDAFZPiezoresponse::OnNumericValueChanged)
ON_MESSAGE(WM_HIGH_VOLTAGE_BIAS_CHANGED, &CPageDAFZPiezoresponse::OnBiasRangeChanged)
END_MESSAGE_MAP()

CPageDAFZPiezoresponse::CPageDAFZPiezoresponse(const CString& strKind)
    : CCurveFZPropertyPage(strKind, IDD_PROPPAGE_DA_PIEZORESPONSE_SETTINGS)
{
    SetCaption("Voltage Spectroscopy PFM");
    SetTemplateInDialogUnits(270, 300, TemplateItems());
    for (auto& pEdit : m_arrEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0);
}

CPageDAFZPiezoresponse::~CPageDAFZPiezoresponse()
{
    if (CGCSettings* pSettings = GetPFMSettings())
        pSettings->WriteSettings(2);
}

CGCSettings* CPageDAFZPiezoresponse::GetPFMSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? dynamic_cast<CGCSettings*>(pData->m_pExtraSettings) : nullptr;
}

CNumericColorEdit* CPageDAFZPiezoresponse::GetEdit(UINT nID) const
{
    for (int i = 0; i < EDIT_COUNT; ++i)
        if (EDITS[i].nEdit == nID)
            return m_arrEdits[static_cast<size_t>(i)].get();
    return nullptr;
}

BOOL CPageDAFZPiezoresponse::OnInitDialog()
{
    CCurveFZPropertyPage::OnInitDialog();
    m_bInitializing = true;
    CheckModeRadio();
    const CGCSettings* pSettings = GetPFMSettings();
    for (int i = 0; i < EDIT_COUNT; ++i)
    {
        const PfmEdit_t& edit = EDITS[i];
        CNumericColorEdit& number = *m_arrEdits[static_cast<size_t>(i)];
        double lfValue = 0.0;
        if (pSettings && edit.pfnGet)
            lfValue = (pSettings->*edit.pfnGet)();
        else if (pSettings)
            lfValue = edit.limit == Limit_t::Curves ? pSettings->m_iNumberOfCurvesToAcquire
                                                    : pSettings->m_iNumberOfPoints;
        const bool bNegative = edit.limit == Limit_t::MinimumBias;
        number.SubclassEdit(static_cast<int>(edit.nEdit), this, bNegative, edit.iDigits, edit.iDecimals, true,
                            lfValue, edit.pszName, -1, static_cast<int>(edit.nScroll));
        switch (edit.limit)
        {
        case Limit_t::MinimumBias:
            number.SetMaximum(0.0, true);
            number.SetSteps(1, 0.1, 0.01, 0.001);
            break;
        case Limit_t::MaximumBias:
            number.SetMinimum(0.0, true);
            number.SetSteps(1, 0.1, 0.01, 0.001);
            break;
        case Limit_t::Positive:
            number.SetSteps(1, 0.1, 0.01, 0.001);
            break;
        case Limit_t::Curves:
            number.SetMinimum(1.0, true);
            number.SetMaximum(99999.0, true);
            number.SetSteps(0, 1.0, 1.0, 1.0);
            break;
        case Limit_t::Points:
            number.SetMinimum(8.0, true);
            number.SetMaximum(4096.0, true);
            number.SetSteps(0, 1.0, 1.0, 1.0);
            break;
        }
    }
    ApplyBiasLimits();
    m_bInitializing = false;
    if (!IsCurveAcquisitionEnabled())
        if (CWnd* pDo = GetDlgItem(IDC_BUTTON_FZ_DO_IT))
            pDo->EnableWindow(FALSE);
    return TRUE;
}

void CPageDAFZPiezoresponse::ApplyBiasLimits()
{
    const double lfLimit = BIAS_RANGE_MV * GetBiasGain();
    CGCSettings* pSettings = GetPFMSettings();
    for (size_t i = 0; i < m_arrEdits.size(); ++i)
    {
        const PfmEdit_t& edit = EDITS[i];
        CNumericColorEdit& number = *m_arrEdits[i];
        if (edit.limit == Limit_t::MinimumBias)
            number.SetMinimum(-lfLimit, true);
        else if (edit.limit == Limit_t::MaximumBias)
            number.SetMaximum(lfLimit, true);
        else
            continue;
        const double lfHeld = std::clamp(number.GetValue(), -lfLimit, lfLimit);
        // Brought in silently: a limit is no choice of the loop.
        if (number.GetSafeHwnd() && lfHeld != number.GetValue())
        {
            number.SetValue(lfHeld, false, true);
            if (pSettings)
                (pSettings->*edit.pfnSet)(lfHeld);
        }
    }
}

LRESULT CPageDAFZPiezoresponse::OnBiasRangeChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ApplyBiasLimits();
    return 0;
}

LRESULT CPageDAFZPiezoresponse::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CGCSettings* pSettings = GetPFMSettings();
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (m_bInitializing || !pSettings || !pEdit)
        return 0;
    for (int i = 0; i < EDIT_COUNT; ++i)
    {
        if (m_arrEdits[static_cast<size_t>(i)].get() != pEdit)
            continue;
        const PfmEdit_t& edit = EDITS[i];
        const double lfValue = pEdit->GetValue();
        if (edit.limit == Limit_t::Curves)
        {
            pSettings->m_iNumberOfCurves = pSettings->m_iNumberOfCurvesToAcquire = static_cast<int>(lfValue);
            if (CFZSavingOptions* pOptions = GetSavingOptions())
                pOptions->SetNumberOfCurves(static_cast<int>(lfValue));
        }
        else if (edit.limit == Limit_t::Points)
            pSettings->m_iNumberOfPoints = static_cast<int>(lfValue);
        else
        {
            const double lfBefore = (pSettings->*edit.pfnGet)();
            (pSettings->*edit.pfnSet)(lfValue);
            if (lfValue != lfBefore)
                SelectMode(edit.iMode);
        }
    }
    return 0;
}

void CPageDAFZPiezoresponse::CheckModeRadio()
{
    const CGCSettings* pSettings = GetPFMSettings();
    const int iMode = pSettings ? pSettings->GetMode() : GC_MODE_IN_FIELD_LOOPS;
    const int iChecked = iMode == GC_MODE_REMANENT_LOOPS ? 1 : iMode == GC_MODE_DV_CURVES ? 2 : 0;
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(static_cast<int>(MODE_RADIOS[i]), i == iChecked ? 1 : 0);
}

void CPageDAFZPiezoresponse::SelectMode(int iMode)
{
    CGCSettings* pSettings = GetPFMSettings();
    if (!pSettings || pSettings->GetMode() == iMode)
        return;
    pSettings->SetMode(iMode);
    CheckModeRadio();
}

void CPageDAFZPiezoresponse::OnRadioMode(UINT nID)
{
    if (CGCSettings* pSettings = GetPFMSettings())
        pSettings->SetMode(MODES[nID - IDC_RADIO_INFIELD_LOOPS]);
}

void CPageDAFZPiezoresponse::OnButtonDoIt()
{
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_CURVE_START_STOP, 0, 0);
}

void CPageDAFZPiezoresponse::OnClose()
{
    // Closing the page closes the generic-curves window, as its View command does.
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        if (const UINT nCommand = CPSFrameFZ::GetViewCommand(m_strKind))
            pFrame->SendMessage(WM_COMMAND, nCommand, 0);
}
