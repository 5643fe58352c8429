#include "console/PageDAProcessFZ.h"

#include <vector>

#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "curves/CurvePreviewMode.h"
#include "data/Curve.h"
#include "data/CurveHistogram.h"
#include "data/CurveProcesses.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "view/CurvePreviewDialog.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
constexpr int ANY_DIGITS = 0x7fff;
constexpr int STEP_ADDITIVE = 0;
constexpr int STEP_MULTIPLICATIVE = 1;
constexpr char TEXT_DERIVATE[] = "Derivate";
constexpr char TEXT_LOGARIZE[] = "Logarize";
constexpr char TEXT_HISTOGRAM[] = "Histogram";
constexpr char TEXT_NORMAL[] = "Normal";

// Which kinds of shown curve a row of controls is offered for.
enum : unsigned
{
    FOR_FZ = 1,
    FOR_IZ = 2,
    FOR_OTHER = 4,
    FOR_ANY = FOR_FZ | FOR_IZ | FOR_OTHER
};
struct ButtonRow_t
{
    UINT nButton;
    UINT nLabel;
    unsigned uKinds;
    // A histogram shown disables it.
    bool bProcess;
};
constexpr ButtonRow_t BUTTON_ROWS[] = {
    {IDC_BUTTON_PROCESSFZ_INFO, IDC_TEXT_PROCESSFZ_INFO, FOR_ANY, false},
    {IDC_BUTTON_PROCESSFZ_RESET, IDC_TEXT_PROCESSFZ_RESET, FOR_ANY, false},
    {IDC_BUTTON_PROCESSFZ_REVERSE, IDC_TEXT_PROCESSFZ_REVERSE, FOR_ANY, true},
    {IDC_BUTTON_PROCESSFZ_SMOOTH, IDC_TEXT_PROCESSFZ_SMOOTH, FOR_ANY, true},
    {IDC_BUTTON_PROCESSFZ_DRAWINGSETTINGS, IDC_TEXT_PROCESSFZ_DRAWINGSETTINGS, FOR_ANY, false},
    {IDC_BUTTON_PROCESSFZ_SAVE, IDC_TEXT_PROCESSFZ_SAVE, FOR_ANY, false},
    {IDC_BUTTON_PROCESSFZ_FITZERO_ZMINIMUM, IDC_TEXT_PROCESSFZ_FITZERO_ZMINIMUM, FOR_FZ, true},
    {IDC_BUTTON_PROCESSFZ_FITZERO_ZMAXIMUM, IDC_TEXT_PROCESSFZ_FITZERO_ZMAXIMUM, FOR_FZ, true},
    {IDC_BUTTON_PROCESSFZ_SELECTFZ, IDC_TEXT_PROCESSFZ_SELECTFZ, FOR_FZ, true},
    {IDC_BUTTON_PROCESSFZ_DERIVATE, 0, FOR_OTHER, true},
    {IDC_BUTTON_PROCESSFZ_LOGARIZE, 0, FOR_IZ, false},
    {IDC_BUTTON_PROCESSFZ_HISTOGRAM, 0, FOR_ANY, false},
};

constexpr UINT HISTOGRAM_CONTROLS[] = {
    IDC_STATIC_FZ_HISTOGRAM_FRAME,
    IDC_STATIC_PROCESSFZ_HISTOGRAM_MIN,
    IDC_EDIT_PROCESSFZ_HISTOGRAM_MIN,
    IDC_SCROLL_PROCESSFZ_HISTOGRAM_MIN,
    IDC_STATIC_PROCESSFZ_HISTOGRAM_MAX,
    IDC_EDIT_PROCESSFZ_HISTOGRAM_MAX,
    IDC_SCROLL_PROCESSFZ_HISTOGRAM_MAX,
    IDC_STATIC_PROCESSFZ_HISTOGRAM_NUM_INTERVALS,
    IDC_EDIT_PROCESSFZ_HISTOGRAM_NUM_INTERVALS,
    IDC_SCROLL_PROCESSFZ_HISTOGRAM_NUM_INTERVALS,
    IDC_STATIC_HISTOGRAM_LINES,
    IDC_RADIO_HISTOGRAM_ONLY_FORWARD,
    IDC_RADIO_HISTOGRAM_ONLY_BACKWARD,
    IDC_RADIO_HISTOGRAM_FORWARD_AND_BACKWARD,
};

// The histogram directions (forward, backward) of each radio.
struct DirectionRow_t
{
    UINT nID;
    bool bForward;
    bool bBackward;
};
constexpr DirectionRow_t DIRECTION_ROWS[] = {
    {IDC_RADIO_HISTOGRAM_ONLY_FORWARD, true, false},
    {IDC_RADIO_HISTOGRAM_ONLY_BACKWARD, false, true},
    {IDC_RADIO_HISTOGRAM_FORWARD_AND_BACKWARD, true, true},
};

const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 260, 160, IDC_BUT_DA_PR_FZ},
        {"Button", "If", WS_TABSTOP, 5, 170, 18, 14, IDC_BUTTON_PROCESSFZ_INFO},
        {"Static", "Information", 0, 26, 173, 62, 10, IDC_TEXT_PROCESSFZ_INFO},
        {"Button", "Sm", WS_TABSTOP, 5, 186, 18, 14, IDC_BUTTON_PROCESSFZ_RESET},
        {"Static", "Reset", 0, 26, 189, 62, 10, IDC_TEXT_PROCESSFZ_RESET},
        {"Button", "Sm", WS_TABSTOP, 5, 202, 18, 14, IDC_BUTTON_PROCESSFZ_REVERSE},
        {"Static", "Reverse", 0, 26, 205, 62, 10, IDC_TEXT_PROCESSFZ_REVERSE},
        {"Button", "Sm", WS_TABSTOP, 5, 218, 18, 14, IDC_BUTTON_PROCESSFZ_SMOOTH},
        {"Static", "Smooth", 0, 26, 221, 62, 10, IDC_TEXT_PROCESSFZ_SMOOTH},
        {"Button", "Sm", WS_TABSTOP, 5, 234, 18, 14, IDC_BUTTON_PROCESSFZ_DRAWINGSETTINGS},
        {"Static", "Drawing settings", 0, 26, 237, 62, 10, IDC_TEXT_PROCESSFZ_DRAWINGSETTINGS},
        {"Button", "Sm", WS_TABSTOP, 92, 170, 18, 14, IDC_BUTTON_PROCESSFZ_SAVE},
        {"Static", "Save", 0, 113, 173, 72, 10, IDC_TEXT_PROCESSFZ_SAVE},
        {"Button", "Sm", WS_TABSTOP, 92, 186, 18, 14, IDC_BUTTON_PROCESSFZ_FITZERO_ZMINIMUM},
        {"Static", "Fit to zero Z minimum", 0, 113, 189, 72, 10, IDC_TEXT_PROCESSFZ_FITZERO_ZMINIMUM},
        {"Button", "Sm", WS_TABSTOP, 92, 202, 18, 14, IDC_BUTTON_PROCESSFZ_FITZERO_ZMAXIMUM},
        {"Static", "Fit to zero Z maximum", 0, 113, 205, 72, 10, IDC_TEXT_PROCESSFZ_FITZERO_ZMAXIMUM},
        {"Button", "Sm", WS_TABSTOP, 92, 218, 18, 14, IDC_BUTTON_PROCESSFZ_SELECTFZ},
        {"Static", "Calibrate", 0, 113, 221, 72, 10, IDC_TEXT_PROCESSFZ_SELECTFZ},
        {"Button", TEXT_HISTOGRAM, WS_TABSTOP, 190, 170, 75, 14, IDC_BUTTON_PROCESSFZ_HISTOGRAM},
        {"Button", TEXT_DERIVATE, WS_TABSTOP, 190, 186, 75, 14, IDC_BUTTON_PROCESSFZ_DERIVATE},
        {"Button", "Logarithm", WS_TABSTOP, 190, 202, 75, 14, IDC_BUTTON_PROCESSFZ_LOGARIZE},
        {"Button", "Histogram:", BS_GROUPBOX, 5, 252, 130, 46, IDC_STATIC_FZ_HISTOGRAM_FRAME},
        {"Static", "Min:", 0, 10, 263, 36, 10, IDC_STATIC_PROCESSFZ_HISTOGRAM_MIN},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 48, 261, 60, 11, IDC_EDIT_PROCESSFZ_HISTOGRAM_MIN},
        {"ScrollBar", "", SBS_HORZ, 110, 261, 18, 11, IDC_SCROLL_PROCESSFZ_HISTOGRAM_MIN},
        {"Static", "Max:", 0, 10, 274, 36, 10, IDC_STATIC_PROCESSFZ_HISTOGRAM_MAX},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 48, 272, 60, 11, IDC_EDIT_PROCESSFZ_HISTOGRAM_MAX},
        {"ScrollBar", "", SBS_HORZ, 110, 272, 18, 11, IDC_SCROLL_PROCESSFZ_HISTOGRAM_MAX},
        {"Static", "Intervals:", 0, 10, 285, 36, 10, IDC_STATIC_PROCESSFZ_HISTOGRAM_NUM_INTERVALS},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 48, 283, 60, 11, IDC_EDIT_PROCESSFZ_HISTOGRAM_NUM_INTERVALS},
        {"ScrollBar", "", SBS_HORZ, 110, 283, 18, 11, IDC_SCROLL_PROCESSFZ_HISTOGRAM_NUM_INTERVALS},
        {"Button", "Histogram data:", BS_GROUPBOX, 140, 252, 125, 46, IDC_STATIC_HISTOGRAM_LINES},
        {"Button", "Only forward", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 146, 262, 110, 10,
         IDC_RADIO_HISTOGRAM_ONLY_FORWARD},
        {"Button", "Only backward", BS_AUTORADIOBUTTON, 146, 273, 110, 10, IDC_RADIO_HISTOGRAM_ONLY_BACKWARD},
        {"Button", "Forward and backward", BS_AUTORADIOBUTTON, 146, 284, 110, 10,
         IDC_RADIO_HISTOGRAM_FORWARD_AND_BACKWARD},
    };
    return items;
}

std::unique_ptr<CCurve> CopyOf(const CCurve* pCurve)
{
    return std::unique_ptr<CCurve>(pCurve ? pCurve->Clone() : nullptr);
}

unsigned KindOf(const CCurve& curve)
{
    if (curve.IsCurveFZ())
        return FOR_FZ;
    return curve.IsCurveIZ() ? FOR_IZ : FOR_OTHER;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageDAProcessFZ, CCurveFZPropertyPage)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_INFO, &CPageDAProcessFZ::OnButtonInfo)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_RESET, &CPageDAProcessFZ::OnButtonReset)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_REVERSE, &CPageDAProcessFZ::OnButtonReverse)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_SMOOTH, &CPageDAProcessFZ::OnButtonSmooth)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_DRAWINGSETTINGS, &CPageDAProcessFZ::OnButtonDrawingSettings)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_SAVE, &CPageDAProcessFZ::OnButtonSave)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_FITZERO_ZMINIMUM, &CPageDAProcessFZ::OnButtonFitZeroZMinimum)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_FITZERO_ZMAXIMUM, &CPageDAProcessFZ::OnButtonFitZeroZMaximum)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_SELECTFZ, &CPageDAProcessFZ::OnButtonCalibrate)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_HISTOGRAM, &CPageDAProcessFZ::OnButtonHistogram)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_DERIVATE, &CPageDAProcessFZ::OnButtonDerivate)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_LOGARIZE, &CPageDAProcessFZ::OnButtonLogarize)
ON_COMMAND_RANGE(IDC_RADIO_HISTOGRAM_ONLY_FORWARD, IDC_RADIO_HISTOGRAM_FORWARD_AND_BACKWARD,
                 &CPageDAProcessFZ::OnRadioHistogramDirection)
ON_MESSAGE(WM_NUMERIC_ENTER, &CPageDAProcessFZ::OnHistogramValueChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CPageDAProcessFZ::OnHistogramValueChanged)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CPageDAProcessFZ::OnSavingNumberChanged)
END_MESSAGE_MAP()

CPageDAProcessFZ::CPageDAProcessFZ(const CString& strKind)
    : CCurveFZPropertyPage(strKind, IDD_PROPPAGE_DA_CURVES_PROCESS)
{
    for (auto& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, YELLOW, LIGHT_YELLOW, 0);
    SetCaption("Process");
    SetTemplateInDialogUnits(270, 300, TemplateItems());
}

CPageDAProcessFZ::~CPageDAProcessFZ()
{
    m_preview.SetGraph(nullptr);
    if (m_iPreviewModeAtStart >= 0)
        SetCurvePreviewMode(m_iPreviewModeAtStart);
}

void CPageDAProcessFZ::DoDataExchange(CDataExchange* pDX)
{
    CCurveFZPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUT_DA_PR_FZ, m_preview);
}

BOOL CPageDAProcessFZ::OnInitDialog()
{
    CCurveFZPropertyPage::OnInitDialog();
    m_iPreviewModeAtStart = GetCurvePreviewMode();
    Edit(EDIT_MINIMUM)
        .SubclassEdit(IDC_EDIT_PROCESSFZ_HISTOGRAM_MIN, this, true, ANY_DIGITS, 4, true, 0.0, "Minimum", -1,
                      IDC_SCROLL_PROCESSFZ_HISTOGRAM_MIN);
    Edit(EDIT_MAXIMUM)
        .SubclassEdit(IDC_EDIT_PROCESSFZ_HISTOGRAM_MAX, this, true, ANY_DIGITS, 4, true, 0.0, "Maximum", -1,
                      IDC_SCROLL_PROCESSFZ_HISTOGRAM_MAX);
    for (const int iEdit : {EDIT_MINIMUM, EDIT_MAXIMUM})
        Edit(iEdit).SetSteps(STEP_MULTIPLICATIVE, 0.1, 0.01, 0.001);
    Edit(EDIT_INTERVALS)
        .SubclassEdit(IDC_EDIT_PROCESSFZ_HISTOGRAM_NUM_INTERVALS, this, false, 2, 0, true, 10.0,
                      "Number of intervals", -1, IDC_SCROLL_PROCESSFZ_HISTOGRAM_NUM_INTERVALS);
    Edit(EDIT_INTERVALS).SetSteps(STEP_ADDITIVE, 1.0, 1.0, 1.0);
    Edit(EDIT_INTERVALS).SetMinimum(1.0, true);
    for (auto& pEdit : m_tpEdits)
        pEdit->RefreshColor(false, true);
    CheckDlgButton(IDC_RADIO_HISTOGRAM_FORWARD_AND_BACKWARD, BST_CHECKED);
    EnableHistogramControls(false);
    AddToolTip(IDC_BUTTON_PROCESSFZ_SAVE, "Save");
    UpdateSaveToolTip();
    return TRUE;
}

BOOL CPageDAProcessFZ::OnSetActive()
{
    const BOOL bResult = CCurveFZPropertyPage::OnSetActive();
    CFZDAData* pData = GetDAData();
    const int iView = pData ? pData->GetSelectedView() : -1;
    // The drawing settings chosen before survive a new run.
    const std::unique_ptr<CCurve> pOldBase = std::move(m_pBase);
    m_pReset.reset();
    if (pData && m_bNewData && iView >= 0 && iView < pData->GetNumberOfViews(false))
    {
        const CCurve* pViewCurve = pData->GetCurve(iView);
        m_pBase = CopyOf(pViewCurve);
        m_pReset = CopyOf(pViewCurve);
        if (m_pBase && pOldBase && pOldBase->GetDrawingSettings())
            m_pBase->SetDrawingSettings(pOldBase->GetDrawingSettings());
    }
    const bool bWasHistogram = m_pShown && m_pShown->IsCurveHistogram();
    m_preview.SetGraph(nullptr);
    m_pShown.reset();
    if (m_pBase)
    {
        m_pShown = CopyOf(m_pBase.get());
        m_pBase->UpdateLimits(false);
        Edit(EDIT_MINIMUM).SetValue(m_pBase->GetMinY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR));
        Edit(EDIT_MAXIMUM).SetValue(m_pBase->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR));
        for (const int iEdit : {EDIT_MINIMUM, EDIT_MAXIMUM})
            Edit(iEdit).RefreshColor(false, true);
        if (bWasHistogram)
        {
            EnableHistogramControls(false);
            SetDlgItemText(IDC_BUTTON_PROCESSFZ_HISTOGRAM, TEXT_HISTOGRAM);
        }
    }
    m_preview.SetGraph(m_pShown.get());
    m_preview.SetCrosshairMode(true, false);
    RefreshPreview();
    ArrangeButtons();
    SetDlgItemText(IDC_BUTTON_PROCESSFZ_DERIVATE, TEXT_DERIVATE);
    SetDlgItemText(IDC_BUTTON_PROCESSFZ_LOGARIZE, TEXT_LOGARIZE);
    return bResult;
}

void CPageDAProcessFZ::ReplaceShown(std::unique_ptr<CCurve> pCurve)
{
    m_preview.SetGraph(nullptr);
    m_pShown = std::move(pCurve);
    m_preview.SetGraph(m_pShown.get());
    RefreshPreview();
}

void CPageDAProcessFZ::RefreshPreview()
{
    if (m_pShown)
        m_pShown->UpdateLimits(false);
    m_preview.InitPreview();
    if (m_preview.GetSafeHwnd())
        m_preview.Invalidate();
    ArrangeButtons();
}

void CPageDAProcessFZ::ArrangeButtons()
{
    if (!GetSafeHwnd())
        return;
    const unsigned uKind = m_pShown ? KindOf(*m_pShown) : 0;
    const bool bHistogram = m_pShown && m_pShown->IsCurveHistogram();
    for (const ButtonRow_t& row : BUTTON_ROWS)
    {
        const int nShow = (row.uKinds & uKind) != 0 ? SW_SHOW : SW_HIDE;
        for (const UINT nID : {row.nButton, row.nLabel})
            if (CWnd* pWnd = nID ? GetDlgItem(static_cast<int>(nID)) : nullptr)
                pWnd->ShowWindow(nShow);
        if (row.bProcess && m_pShown)
            if (CWnd* pButton = GetDlgItem(static_cast<int>(row.nButton)))
                pButton->EnableWindow(bHistogram ? FALSE : TRUE);
    }
}

void CPageDAProcessFZ::EnableHistogramControls(bool bEnable)
{
    for (const UINT nID : HISTOGRAM_CONTROLS)
        if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
            pWnd->EnableWindow(bEnable ? TRUE : FALSE);
}

void CPageDAProcessFZ::ApplyNamedProcess(const char* pszName)
{
    if (!m_pShown || !m_pShown->CanProcess(pszName, -1))
        return;
    const _sCurveHistogramRequest_t request{Edit(EDIT_MINIMUM).GetValue(), Edit(EDIT_MAXIMUM).GetValue(),
                                            static_cast<int>(Edit(EDIT_INTERVALS).GetValue()) + 1,
                                            GetDAData()};
    _sCurveProcessArgs_t args;
    args.strName = pszName;
    args.pParentWindow = this;
    args.pHistogramRequest = &request;
    // Outside the normal state the shown curve is processed itself; in it, the base copy is.
    const bool bOnShown = !m_pShown->IsNormalState() || m_pShown->IsCurveHistogram();
    CCurve* pTarget = bOnShown ? m_pShown.get() : m_pBase.get();
    if (!pTarget)
        return;
    if (!CCurve::ApplyProcess(args, pTarget))
        ShowMessage(PROCESS_ERROR_TEXT);
    else if (!bOnShown)
        ReplaceShown(CopyOf(m_pBase.get()));
    RefreshPreview();
}

void CPageDAProcessFZ::OnButtonReverse()
{
    ApplyNamedProcess("Reverse");
}

void CPageDAProcessFZ::OnButtonSmooth()
{
    ApplyNamedProcess("Smooth");
}

void CPageDAProcessFZ::OnButtonCalibrate()
{
    ApplyNamedProcess("Calibrate");
}

void CPageDAProcessFZ::OnButtonFitZeroZMinimum()
{
    ApplyNamedProcess("Fit Zero Z Min");
}

void CPageDAProcessFZ::OnButtonFitZeroZMaximum()
{
    ApplyNamedProcess("Fit Zero Z Max");
}

void CPageDAProcessFZ::ShowProcessedBase(const char* pszName)
{
    if (!m_pShown || !m_pBase || !m_pShown->CanProcess(pszName, -1))
        return;
    std::unique_ptr<CCurve> pCopy = CopyOf(m_pBase.get());
    if (!pCopy)
        return;
    if (m_pShown->GetDrawingSettings())
        pCopy->SetDrawingSettings(m_pShown->GetDrawingSettings());
    _sCurveProcessArgs_t args;
    args.strName = pszName;
    if (!CCurve::ApplyProcess(args, pCopy.get()))
    {
        ShowMessage(PROCESS_ERROR_TEXT);
        return;
    }
    ReplaceShown(std::move(pCopy));
}

void CPageDAProcessFZ::ShowNormal()
{
    if (!m_pShown || !m_pShown->CanProcess("Show normal", -1))
        return;
    ReplaceShown(CopyOf(m_pBase.get()));
}

void CPageDAProcessFZ::ToggleDerived(bool bInState, const char* pszProcess, UINT nButton, const char* pszText)
{
    if (bInState)
    {
        ShowNormal();
        SetDlgItemText(static_cast<int>(nButton), pszText);
        return;
    }
    ShowProcessedBase(pszProcess);
    SetDlgItemText(static_cast<int>(nButton), TEXT_NORMAL);
}

void CPageDAProcessFZ::OnButtonDerivate()
{
    ToggleDerived(m_pShown && m_pShown->IsDerivateState(), "Derivate", IDC_BUTTON_PROCESSFZ_DERIVATE,
                  TEXT_DERIVATE);
}

void CPageDAProcessFZ::OnButtonLogarize()
{
    ToggleDerived(m_pShown && m_pShown->IsLogarizeState(), "Logarize", IDC_BUTTON_PROCESSFZ_LOGARIZE,
                  TEXT_LOGARIZE);
}

void CPageDAProcessFZ::MakeHistogram()
{
    if (!m_pShown || !m_pShown->CanProcess("Histogram", -1))
        return;
    auto pHistogram = std::make_unique<CCurveHistogram>(m_pShown.get());
    if (m_pShown->GetDrawingSettings())
        pHistogram->SetDrawingSettings(m_pShown->GetDrawingSettings());
    const _sCurveHistogramRequest_t request{Edit(EDIT_MINIMUM).GetValue(), Edit(EDIT_MAXIMUM).GetValue(),
                                            static_cast<int>(Edit(EDIT_INTERVALS).GetValue()) + 1,
                                            GetDAData()};
    _sCurveProcessArgs_t args;
    args.strName = "Histogram";
    args.pHistogramRequest = &request;
    if (!CCurve::ApplyProcess(args, pHistogram.get()))
    {
        ShowMessage(PROCESS_ERROR_TEXT);
        return;
    }
    ReplaceShown(std::move(pHistogram));
}

void CPageDAProcessFZ::OnButtonHistogram()
{
    if (!m_pShown)
        return;
    if (m_pShown->IsCurveHistogram())
    {
        ShowNormal();
        SetDlgItemText(IDC_BUTTON_PROCESSFZ_HISTOGRAM, TEXT_HISTOGRAM);
        EnableHistogramControls(false);
        return;
    }
    // A derivative or logarithm goes back to normal first: the histogram counts the curves.
    if (m_pShown->IsDerivateState())
        OnButtonDerivate();
    else if (m_pShown->IsLogarizeState())
        OnButtonLogarize();
    MakeHistogram();
    SetDlgItemText(IDC_BUTTON_PROCESSFZ_HISTOGRAM, TEXT_NORMAL);
    EnableHistogramControls(true);
}

void CPageDAProcessFZ::RecomputeHistogram()
{
    Reset(false);
    EnableHistogramControls(true);
    SetDlgItemText(IDC_BUTTON_PROCESSFZ_HISTOGRAM, TEXT_NORMAL);
    MakeHistogram();
}

LRESULT CPageDAProcessFZ::OnHistogramValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    bool bHistogramEdit = false;
    for (auto& pOwn : m_tpEdits)
        if (pOwn.get() == pEdit)
        {
            bHistogramEdit = true;
            pOwn->RefreshColor(false, true);
        }
    if (bHistogramEdit)
        RecomputeHistogram();
    return 0;
}

void CPageDAProcessFZ::OnRadioHistogramDirection(UINT nID)
{
    const CFZDAData* pData = GetDAData();
    CCurveDAArray* pArrays = pData && pData->m_pSettings ? pData->m_pSettings->m_pCurveDAArray : nullptr;
    for (const DirectionRow_t& row : DIRECTION_ROWS)
        if (row.nID == nID && pArrays)
        {
            pArrays->SetHistogramDirection(0, row.bForward);
            pArrays->SetHistogramDirection(1, row.bBackward);
        }
    MakeHistogram();
}

void CPageDAProcessFZ::Reset(bool bRefresh)
{
    if (!m_pShown || !m_pShown->CanProcess("Reset", -1))
        return;
    m_pBase = CopyOf(m_pReset.get());
    m_preview.SetGraph(nullptr);
    m_pShown = CopyOf(m_pReset.get());
    m_preview.SetGraph(m_pShown.get());
    if (!bRefresh)
        return;
    RefreshPreview();
    EnableHistogramControls(false);
    SetDlgItemText(IDC_BUTTON_PROCESSFZ_HISTOGRAM, TEXT_HISTOGRAM);
}

void CPageDAProcessFZ::OnButtonReset()
{
    Reset(true);
}

void CPageDAProcessFZ::OnButtonDrawingSettings()
{
    if (!m_pShown)
        return;
    // The processed curve's drawing settings are its own: neither the defaults of the curves in
    // dialogs nor the other previews take them.
    m_preview.SetCurveSettingsMode(CURVE_PREVIEW_BY_DIALOG);
    _sCurveProcessArgs_t args;
    args.strName = "Change drawing settings";
    args.pParentWindow = this;
    if (!m_pShown->IsNormalState() || m_pShown->IsCurveHistogram())
    {
        if (!CCurve::ApplyProcess(args, m_pShown.get()))
            ShowMessage(PROCESS_ERROR_TEXT);
        RefreshPreview();
        return;
    }
    std::unique_ptr<CCurve> pCopy = CopyOf(m_pBase.get());
    if (!pCopy)
        return;
    if (m_pShown->GetDrawingSettings())
        pCopy->SetDrawingSettings(m_pShown->GetDrawingSettings());
    if (!CCurve::ApplyProcess(args, pCopy.get()))
    {
        ShowMessage(PROCESS_ERROR_TEXT);
        return;
    }
    m_pBase = CopyOf(pCopy.get());
    ReplaceShown(std::move(pCopy));
}

void CPageDAProcessFZ::OnButtonInfo()
{
    if (!m_pShown)
        return;
    std::unique_ptr<CCurve> pCopy = CopyOf(m_pShown.get());
    if (!pCopy)
        return;
    CCurvePreviewDialog dialog(pCopy.get(), CDialogGraphPreview::MODE_EDIT_NAME, this);
    if (dialog.DoModal() == IDOK && pCopy->GetComments() != m_pShown->GetComments())
        m_pShown->SetComments(pCopy->GetComments());
    RefreshPreview();
}

void CPageDAProcessFZ::OnButtonSave()
{
    if (CFZDAData* pData = GetDAData(); pData && m_pShown)
        pData->SaveProcessedCurve(m_pShown.get());
    UpdateSaveToolTip();
}

void CPageDAProcessFZ::UpdateSaveToolTip()
{
    if (const CSavingOptions* pOptions = ::GetSavingOptions())
        UpdateToolTip(IDC_BUTTON_PROCESSFZ_SAVE, pOptions->GetCurrentFilePath());
}

LRESULT CPageDAProcessFZ::OnSavingNumberChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateSaveToolTip();
    return 0;
}
