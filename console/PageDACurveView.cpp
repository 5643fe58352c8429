#include "console/PageDACurveView.h"

#include <algorithm>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanBarInterface.h"
#include "console/CurveFZPropertyPage.h"
#include "console/CurveSheetMessages.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDAFZ_IV.h"
#include "console/PageDAProcessFZ.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/FormattedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr double SAVE_ICON_FRACTION = 0.9;
constexpr char FRAME_NAME[] = "Frame number";
constexpr char TIP_START[] = "Starts curve acquisition.";
constexpr char TIP_STOP[] = "Stops curve acquisition. Current curve will be discarded.";
constexpr const char* DO_TEXTS[CURVE_KIND_COUNT] = {"Do FZ", "Do IZ", "Do IV", "Do ZV", "Do Curve"};

// A layout: its views and the columns they stand in, and its previews.
struct Layout_t
{
    UINT nTemplate;
    int iViews;
    int iColumns;
    UINT nFirstPreview;
};
constexpr Layout_t LAYOUTS[] = {
    {IDD_PROPPAGE_DA_CURVE_VIEW1, 1, 1, IDC_BUT_DA_CR_VIEW_1_1},
    {IDD_PROPPAGE_DA_CURVE_VIEW2, 2, 1, IDC_BUT_DA_CR_VIEW_2_1},
    {IDD_PROPPAGE_DA_CURVE_VIEW4, 4, 2, IDC_BUT_DA_CR_VIEW_4_1},
    {IDD_PROPPAGE_DA_CURVE_VIEW6, 6, 2, IDC_BUT_DA_CR_VIEW_6_1},
    {IDD_PROPPAGE_DA_CURVE_VIEW8, 8, 2, IDC_BUT_DA_CR_VIEW_8_1},
};

const Layout_t* FindLayout(UINT nTemplate)
{
    for (const Layout_t& layout : LAYOUTS)
        if (layout.nTemplate == nTemplate)
            return &layout;
    return nullptr;
}

// The per-view controls, views 1 to 8.
constexpr UINT SAVE_BUTTONS[] = {IDC_BUTTON_V1_SAVE, IDC_BUTTON_V2_SAVE, IDC_BUTTON_V3_SAVE,
                                 IDC_BUTTON_V4_SAVE, IDC_BUTTON_V5_SAVE, IDC_BUTTON_V6_SAVE,
                                 IDC_BUTTON_V7_SAVE, IDC_BUTTON_V8_SAVE};
// Per view the check boxes of bits 0 (curves), 1 (average), 2 (3D modes) and 3 (litho curves).
constexpr UINT SAVE_CHECKS[CPageDACurveView::MAX_VIEWS][4] = {
    {IDC_CHECK_V1_CURVES, IDC_CHECK_V1_AVERAGE, IDC_CHECK_V1_3DMODES, IDC_CHECK_V1_LITHOCURVES},
    {IDC_CHECK_V2_CURVES, IDC_CHECK_V2_AVERAGE, IDC_CHECK_V2_3DMODES, IDC_CHECK_V2_LITHOCURVES},
    {IDC_CHECK_V3_CURVES, IDC_CHECK_V3_AVERAGE, IDC_CHECK_V3_3DMODES, IDC_CHECK_V3_LITHOCURVES},
    {IDC_CHECK_V4_CURVES, IDC_CHECK_V4_AVERAGE, IDC_CHECK_V4_3DMODES, IDC_CHECK_V4_LITHOCURVES},
    {IDC_CHECK_V5_CURVES, IDC_CHECK_V5_AVERAGE, IDC_CHECK_V5_3DMODES, IDC_CHECK_V5_LITHOCURVES},
    {IDC_CHECK_V6_CURVES, IDC_CHECK_V6_AVERAGE, IDC_CHECK_V6_3DMODES, IDC_CHECK_V6_LITHOCURVES},
    {IDC_CHECK_V7_CURVES, IDC_CHECK_V7_AVERAGE, IDC_CHECK_V7_3DMODES, IDC_CHECK_V7_LITHOCURVES},
    {IDC_CHECK_V8_CURVES, IDC_CHECK_V8_AVERAGE, IDC_CHECK_V8_3DMODES, IDC_CHECK_V8_LITHOCURVES}};

// The previews share the area above the common controls; under each its save button (not with a
// single view) and its four saving check boxes, push buttons that show their pictures.
std::vector<CDialog::UnitItem_t> TemplateItems(const Layout_t& layout)
{
    std::vector<CDialog::UnitItem_t> items;
    const int iRows = (layout.iViews + layout.iColumns - 1) / layout.iColumns;
    const int cxCell = 260 / layout.iColumns;
    const int cyCell = 200 / iRows;
    for (int i = 0; i < layout.iViews; ++i)
    {
        const int x = 5 + (i % layout.iColumns) * cxCell;
        const int y = 5 + (i / layout.iColumns) * cyCell;
        items.push_back({"Button", "", BS_OWNERDRAW, x, y, cxCell - 4, cyCell - 15,
                         layout.nFirstPreview + static_cast<UINT>(i)});
        int xStrip = x;
        if (layout.iViews > 1)
        {
            items.push_back({"Button", "", WS_TABSTOP, xStrip, y + cyCell - 14, 14, 11, SAVE_BUTTONS[i]});
            xStrip += 16;
        }
        for (int k = 0; k < 4; ++k)
            items.push_back({"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, xStrip + k * 16,
                             y + cyCell - 14, 14, 11, SAVE_CHECKS[i][k]});
    }
    const std::vector<CDialog::UnitItem_t> common = {
        {"Button", "Show curves", BS_GROUPBOX, 5, 208, 170, 56, IDC_STATIC},
        {"Button", "Selected Curve #:", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 220, 72, 10,
         IDC_RADIO_FZ_NORMAL},
        {"Edit", "", WS_TABSTOP, 84, 219, 34, 12, IDC_EDIT_FRAME_NUMBER},
        {"ScrollBar", "", SBS_HORZ, 120, 219, 20, 12, IDC_SCROLLBAR_FRAME_NUMBER},
        {"Button", "Average", BS_AUTORADIOBUTTON, 10, 234, 50, 10, IDC_RADIO_FZ_AVERAGE},
        {"Button", "All", BS_AUTORADIOBUTTON, 64, 234, 40, 10, IDC_RADIO_FZ_ALL},
        {"Button", "Use for histogram", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 248, 90, 10,
         IDC_CHECK_USE_CURVE_IN_HISTOGRAM},
        {"Button", "Save curves", BS_GROUPBOX, 180, 208, 85, 56, IDC_STATIC},
        {"Button", "S", WS_TABSTOP, 186, 220, 22, 18, IDC_BUTTON_SAVEALL},
        {"Button", "Save IV", BS_AUTOCHECKBOX | WS_TABSTOP, 212, 224, 50, 10, IDC_CHECK_SAVE_IV},
        {"Button", "Do Curve", WS_TABSTOP, 5, 270, 260, 24, IDC_BUTTON_DA_CURVES_DO_IT},
    };
    items.insert(items.end(), common.begin(), common.end());
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageDACurveView, CPropertyPageResizing)
ON_WM_HSCROLL()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_DA_CURVES_DO_IT, &CPageDACurveView::OnButtonDoIt)
ON_COMMAND_RANGE(IDC_RADIO_FZ_NORMAL, IDC_RADIO_FZ_ALL, &CPageDACurveView::OnRadioShow)
ON_COMMAND(IDC_CHECK_USE_CURVE_IN_HISTOGRAM, &CPageDACurveView::OnCheckUseCurveInHistogram)
ON_COMMAND(IDC_CHECK_SAVE_IV, &CPageDACurveView::OnCheckSaveIV)
ON_COMMAND(IDC_BUTTON_SAVEALL, &CPageDACurveView::OnButtonSaveAll)
ON_COMMAND_RANGE(2365, 2562, &CPageDACurveView::OnButtonSaveView)
ON_COMMAND_RANGE(IDC_CHECK_V1_LITHOCURVES, IDC_CHECK_V8_LITHOCURVES, &CPageDACurveView::OnCheckSaveFlags)
ON_MESSAGE(WM_CURVE_ACQUISITION_STARTED, &CPageDACurveView::OnAcquisitionStarted)
ON_MESSAGE(WM_CURVE_ACQUIRED, &CPageDACurveView::OnCurveAcquired)
ON_MESSAGE(WM_CURVE_ACQUISITION_FINISHED, &CPageDACurveView::OnAcquisitionFinished)
ON_MESSAGE(WM_CURVE_SHOW_SELECTED, &CPageDACurveView::OnShowSelected)
ON_MESSAGE(WM_PREVIEW_LBUTTONDBLCLK, &CPageDACurveView::OnDoubleClickView)
ON_MESSAGE(WM_NUMERIC_ENTER, &CPageDACurveView::OnNumericValueValidated)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CPageDACurveView::OnSavingNumberChanged)
ON_MESSAGE(WM_CURVE_START_STOP, &CPageDACurveView::OnStartStop)
END_MESSAGE_MAP()

CPageDACurveView::CPageDACurveView(const CString& strKind, UINT nIDTemplate)
    : CPropertyPageResizing(nIDTemplate), m_strKind(strKind), m_nTemplate(nIDTemplate),
      m_pFrameEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0))
{
    SetCaption("Curves");
    if (const Layout_t* pLayout = FindLayout(nIDTemplate))
        SetTemplateInDialogUnits(270, 300, TemplateItems(*pLayout));
    SetCurveSavingFiller(CurveKindOfTitle(m_strKind), this);
}

CPageDACurveView::~CPageDACurveView()
{
    // The page that replaced this one keeps its place.
    const int iKind = CurveKindOfTitle(m_strKind);
    if (GetCurveSavingFiller(iKind) == this)
        SetCurveSavingFiller(iKind, nullptr);
    for (CCurveButtonPreviewWithTools& preview : m_arrPreviews)
        preview.SetGraph(nullptr);
}

void CPageDACurveView::OnDestroy()
{
    // A button does not own its picture: the page frees the icons it set.
    for (const UINT nID : IconButtons())
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))));
    CPropertyPageResizing::OnDestroy();
}

void CPageDACurveView::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPageResizing::OnSize(nType, cx, cy);
    SetButtonIcons();
}

std::vector<UINT> CPageDACurveView::IconButtons() const
{
    std::vector<UINT> arrIds = {IDC_BUTTON_SAVEALL};
    for (int i = 0; i < GetTemplateViews(); ++i)
    {
        if (GetTemplateViews() > 1)
            arrIds.push_back(SAVE_BUTTONS[i]);
        arrIds.insert(arrIds.end(), std::begin(SAVE_CHECKS[i]), std::end(SAVE_CHECKS[i]));
    }
    return arrIds;
}

void CPageDACurveView::SetButtonIcons()
{
    if (!GetSafeHwnd())
        return;
    SetButtonIcon(IDI_ICON_SAVE, static_cast<CButton*>(GetDlgItem(IDC_BUTTON_SAVEALL)), SAVE_ICON_FRACTION);
    // Every view's save icon takes the first button's size, so that the views' rows stay even.
    CRect rectFirst;
    if (const CWnd* pFirstSave = GetDlgItem(static_cast<int>(SAVE_BUTTONS[0])))
        pFirstSave->GetClientRect(&rectFirst);
    for (int i = 0; i < GetTemplateViews(); ++i)
    {
        if (GetTemplateViews() > 1)
            SetButtonIconSized(IDI_ICON_SAVE,
                               static_cast<CButton*>(GetDlgItem(static_cast<int>(SAVE_BUTTONS[i]))),
                               static_cast<int>(rectFirst.Width() * SAVE_ICON_FRACTION),
                               static_cast<int>(rectFirst.Height() * SAVE_ICON_FRACTION));
        for (int k = 0; k < 4; ++k)
            SetButtonIcon(CURVE_SAVE_CHECK_ICONS[k].nIcon,
                          static_cast<CButton*>(GetDlgItem(static_cast<int>(SAVE_CHECKS[i][k]))),
                          CURVE_SAVE_CHECK_ICONS[k].lfFraction);
    }
}

UINT CPageDACurveView::TemplateForViews(int iViews)
{
    for (const Layout_t& layout : LAYOUTS)
        if (layout.iViews == iViews)
            return layout.nTemplate;
    return 0;
}

int CPageDACurveView::GetTemplateViews() const
{
    const Layout_t* pLayout = FindLayout(m_nTemplate);
    return pLayout ? pLayout->iViews : 0;
}

bool CPageDACurveView::IsFZ() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_FZ;
}

bool CPageDACurveView::IsIZ() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_IZ;
}

bool CPageDACurveView::IsIV() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_IV;
}

bool CPageDACurveView::IsZV() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_ZV;
}

bool CPageDACurveView::IsGC() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_GC;
}

CFZDAData* CPageDACurveView::GetDAData() const
{
    return GetCurveDAData(CurveKindOfTitle(m_strKind));
}

CFZSavingOptions* CPageDACurveView::GetSavingOptions() const
{
    return GetCurveSavingOptions(CurveKindOfTitle(m_strKind));
}

CCurveAcqSettings* CPageDACurveView::GetCurrentSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->GetCurrentSettings() : nullptr;
}

CCurveDAArray* CPageDACurveView::GetAcquiredCurves() const
{
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    return pSettings ? pSettings->m_pCurveDAArray : nullptr;
}

void CPageDACurveView::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPageResizing::DoDataExchange(pDX);
    const Layout_t* pLayout = FindLayout(m_nTemplate);
    if (!pLayout)
        return;
    for (int i = 0; i < pLayout->iViews; ++i)
        DDX_Control(pDX, static_cast<int>(pLayout->nFirstPreview) + i,
                    m_arrPreviews[static_cast<std::size_t>(i)]);
}

int CPageDACurveView::LinesPerCurve() const
{
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    return pSettings && pSettings->m_bForwardAndBackward && !pSettings->IsTimeMode() ? 2 : 1;
}

CString CPageDACurveView::DoText() const
{
    const int iKind = CurveKindOfTitle(m_strKind);
    return iKind >= 0 ? DO_TEXTS[iKind] : "Do Curve";
}

BOOL CPageDACurveView::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    m_pFrameEdit->SubclassEdit(IDC_EDIT_FRAME_NUMBER, this, false, 5, 0, true, 1.0, FRAME_NAME);
    m_pFrameEdit->SetSteps(0, 1.0, 1.0, 1.0);
    m_pFrameEdit->SetMinimum(1.0, true);
    m_iShowMode = SHOW_SELECTED;
    CheckShowRadio();
    CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (pData && pSettings)
        pData->CreateCurves(pData->GetNumberOfViews(true), pSettings->m_iNumberOfPoints, LinesPerCurve());
    for (int i = 0; i < GetTemplateViews(); ++i)
    {
        m_arrPreviews[static_cast<std::size_t>(i)].SetGraph(nullptr);
        m_arrPreviews[static_cast<std::size_t>(i)].InitPreview();
    }
    LoadSaveFlags();
    CFZSavingOptions* pOptions = GetSavingOptions();
    if (IsFZ() || IsIZ())
    {
        const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
        CheckDlgButton(IDC_CHECK_SAVE_IV, pOptions && pOptions->GetSaveIV() ? 1 : 0);
        if (CWnd* pSaveIV = GetDlgItem(IDC_CHECK_SAVE_IV))
            pSaveIV->EnableWindow(pIVs && pIVs->IsIVEnabled() ? TRUE : FALSE);
    }
    else
    {
        if (CWnd* pSaveIV = GetDlgItem(IDC_CHECK_SAVE_IV))
            pSaveIV->ShowWindow(SW_HIDE);
        if (pOptions)
            pOptions->SetSaveIV(false);
    }
    CheckDlgButton(IDC_CHECK_USE_CURVE_IN_HISTOGRAM, 1);
    SetButtonIcons();
    if (!IsCurveAcquisitionEnabled())
        if (CWnd* pDo = GetDlgItem(IDC_BUTTON_DA_CURVES_DO_IT))
            pDo->EnableWindow(FALSE);
    AddToolTip(IDC_BUTTON_DA_CURVES_DO_IT, TIP_START);
    AddToolTip(IDC_BUTTON_SAVEALL, "Save 0");
    for (int i = 0; i < GetTemplateViews(); ++i)
    {
        if (GetTemplateViews() > 1)
            AddToolTip(SAVE_BUTTONS[i], "Save");
        for (int k = 0; k < 4; ++k)
            AddToolTip(SAVE_CHECKS[i][k], CURVE_SAVE_CHECK_TIPS[k]);
    }
    AddToolTip(IDC_RADIO_FZ_NORMAL, "Shows only the selected curve in each window");
    AddToolTip(IDC_RADIO_FZ_AVERAGE, "Shows the average curve in each window");
    AddToolTip(IDC_RADIO_FZ_ALL, "Shows all curves in each window");
    UpdateSaveToolTips();
    m_bPageInitialized = true;
    return TRUE;
}

BOOL CPageDACurveView::OnSetActive()
{
    const BOOL bResult = CPropertyPageResizing::OnSetActive();
    SetButtonIcons();
    return bResult;
}

int CPageDACurveView::GetFrameNumber() const
{
    return static_cast<int>(m_pFrameEdit->GetValue());
}

void CPageDACurveView::OnButtonDoIt()
{
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (pSettings && pSettings->m_pThread && !pSettings->m_pThread->IsStopped())
        StopAcquisition();
    else
        StartAcquisition();
}

LRESULT CPageDACurveView::OnStartStop(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    EmptyPreviews();
    OnButtonDoIt();
    return 0;
}

void CPageDACurveView::StartAcquisition()
{
    CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (!pSettings)
        return;
    m_pFrameEdit->ShowWindow(SW_SHOW);
    pSettings->m_iNumberOfCurves = pSettings->m_iNumberOfCurvesToAcquire;
    if (CCurveWithIVsAcqSettings* pIVs = pSettings->GetCurveWithIVs())
        pIVs->m_iNumberOfIVsInRun = pIVs->m_iNumberOfIVs;
    m_pFrameEdit->SetMaximum(std::max(1, pSettings->m_iNumberOfCurvesToAcquire), true);
    // No curve of the new run has come yet: a stop before the run's first message keeps none of
    // the last run's count.
    m_iCurvesCome = 0;
    EmptyPreviews();
    pSettings->PrepareAcquisition(GetSafeHwnd());
}

void CPageDACurveView::StopAcquisition()
{
    CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (!pSettings)
        return;
    pSettings->StopAndIdle();
    // The curve being acquired is dropped; the ones the frame number counts stay.
    pSettings->m_iNumberOfCurves = m_iCurvesCome;
    SetRunningControls(false);
}

void CPageDACurveView::SetRunningControls(bool bRunning)
{
    SetDlgItemText(IDC_BUTTON_DA_CURVES_DO_IT, bRunning ? CString("Stop") : DoText());
    UpdateToolTip(IDC_BUTTON_DA_CURVES_DO_IT, bRunning ? TIP_STOP : TIP_START);
    std::vector<UINT> arrIds = {IDC_BUTTON_SAVEALL, IDC_SCROLLBAR_FRAME_NUMBER, IDC_EDIT_FRAME_NUMBER,
                                IDC_CHECK_USE_CURVE_IN_HISTOGRAM};
    const CFZDAData* pData = GetDAData();
    const int iViews = std::min(GetTemplateViews(), pData ? pData->GetNumberOfViews(true) : 0);
    for (int i = 0; i < iViews && GetTemplateViews() > 1; ++i)
        arrIds.push_back(SAVE_BUTTONS[i]);
    for (const UINT nID : arrIds)
        if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
            pWnd->EnableWindow(bRunning ? FALSE : TRUE);
}

void CPageDACurveView::EmptyPreviews()
{
    for (int i = 0; i < GetTemplateViews(); ++i)
    {
        CCurveButtonPreviewWithTools& preview = m_arrPreviews[static_cast<std::size_t>(i)];
        preview.SetGraph(nullptr);
        if (preview.GetSafeHwnd())
            preview.Invalidate();
    }
}

LRESULT CPageDACurveView::OnAcquisitionStarted(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_iCurvesCome = 0;
    m_pFrameEdit->SetValue(1.0);
    SetRunningControls(true);
    CPSFrameFZ::NoteRunBoard(m_strKind);
    EmptyPreviews();
    return 0;
}

LRESULT CPageDACurveView::OnCurveAcquired(WPARAM wParam, LPARAM /*lParam*/)
{
    m_iCurvesCome = static_cast<int>(wParam);
    m_pFrameEdit->SetValue(static_cast<double>(wParam));
    if (CCurveAcqSettings* pSettings = GetCurrentSettings())
        pSettings->m_iNumberOfCurves = GetFrameNumber();
    // The refresh shows the selected curve in the mode that selects one: each view is built once.
    RefreshViews();
    return 0;
}

LRESULT CPageDACurveView::OnAcquisitionFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    SetRunningControls(false);
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
    if (CScanBarInterface* pBar = GetScanBarInterface())
        pBar->EnableBar(true);
    // The average (curve -1) is the builders' mean over the curves that came; with none there
    // is nothing to average and every view shows zeros.
    CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (pSettings)
        pSettings->m_iNumberOfCurves = m_iCurvesCome;
    // The IV tab shows the run's IV curves when it is next opened.
    const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
    const auto* pSheet = dynamic_cast<const CModelessPropertySheetFZ*>(GetParent());
    if ((IsFZ() || IsIZ()) && pIVs && pIVs->IsIVEnabled() && pSheet && pSheet->GetIVPage())
        pSheet->GetIVPage()->SetNewData(true);
    if (pSheet && pSheet->GetProcessPage())
        pSheet->GetProcessPage()->SetNewData(true);
    if (CFZDAData* pData = GetDAData())
        pData->SetSelectedView(0);
    RefreshViews();
    return 0;
}

LRESULT CPageDACurveView::OnDoubleClickView(WPARAM wParam, LPARAM /*lParam*/)
{
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (pSettings && pSettings->m_pThread && !pSettings->m_pThread->IsStopped())
        return 0;
    for (std::size_t i = 0; i < m_arrPreviews.size(); ++i)
        if (reinterpret_cast<WPARAM>(&m_arrPreviews[i]) == wParam && m_arrPreviews[i].GetGraph())
        {
            if (CFZDAData* pData = GetDAData())
                pData->SetSelectedView(static_cast<int>(i));
            if (CWnd* pSheet = GetParent())
                pSheet->SendMessage(WM_CURVE_VIEW_SELECTED, 0, 0);
        }
    return 0;
}

LRESULT CPageDACurveView::OnShowSelected(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CCurveDAArray* pArray = GetAcquiredCurves();
    m_iCurrentCurve = std::max(GetFrameNumber() - 1, 0);
    if (pArray)
    {
        CheckDlgButton(IDC_CHECK_USE_CURVE_IN_HISTOGRAM, pArray->IsUsedForHistogram(m_iCurrentCurve) ? 1 : 0);
        pArray->BuildAllViews(m_iCurrentCurve, 0);
    }
    return 0;
}

void CPageDACurveView::RefreshViews()
{
    CFZDAData* pData = GetDAData();
    CCurveDAArray* pArray = GetAcquiredCurves();
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (!pData || !pSettings)
        return;
    const int iCurves = std::max(pSettings->m_iNumberOfCurves, 1);
    const int iLines = LinesPerCurve() * (m_iShowMode == SHOW_ALL ? iCurves : 1);
    // Curves of the right shape are filled again in place, as each curve of a run arrives.
    const CCurve* pFirst = pData->GetCurveToBuild(0);
    if (!pFirst || pFirst->GetNumberOfLines() != iLines ||
        pData->GetNumberOfPoints() != pSettings->m_iNumberOfPoints)
        pData->CreateCurves(pData->GetNumberOfViews(true), pSettings->m_iNumberOfPoints, iLines);
    SetAxisTexts();
    if (m_iShowMode == SHOW_SELECTED)
        OnShowSelected(0, 0);
    else if (pArray)
        for (int v = 0; v < pData->GetNumberOfViews(false); ++v)
            pArray->BuildCurve(v, m_iShowMode == SHOW_AVERAGE ? -1 : -2, pData->GetCurveToBuild(v), 0);
    ShowInPreviews();
}

void CPageDACurveView::SetAxisTexts()
{
    CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (!pData || !pSettings)
        return;
    for (int i = 0; i < pData->GetNumberOfViews(false); ++i)
    {
        CCurve* pCurve = pData->GetCurveToBuild(i);
        if (!pCurve)
            continue;
        CString strX;
        if (IsFZ() || IsIZ())
        {
            const CChannel* pX = pData->GetChannelX(i);
            strX = pData->IsCustomXChannel(i) && pX ? pX->GetName() : CString("Z[#x]");
        }
        else if (IsIV() || IsZV())
            strX = "V[#x]";
        else if (pSettings->IsRampMode() && pSettings->GetOutputChannel())
            strX = pSettings->GetOutputChannel()->GetName() + "[#x]";
        else if (pSettings->IsTimeMode())
            strX = "t[#x]";
        pCurve->SetXAxisText(CFormattedString(strX, true));
        const CChannel* pY = pData->GetChannel(i);
        pCurve->SetYAxisText(CFormattedString((pY ? pY->GetName() : CString()) + "[#y]", true));
    }
}

void CPageDACurveView::ShowInPreviews()
{
    CFZDAData* pData = GetDAData();
    if (!pData)
        return;
    const int iViews = std::min(GetTemplateViews(), pData->GetNumberOfViews(false));
    for (int i = 0; i < iViews; ++i)
    {
        CCurveButtonPreviewWithTools& preview = m_arrPreviews[static_cast<std::size_t>(i)];
        ShowCurveInPreview(preview, pData->GetCurveToBuild(i));
    }
}

void CPageDACurveView::ShowCurveInPreview(CCurveButtonPreviewWithTools& preview, CCurve* pCurve)
{
    // The same curve again keeps its drawing resources: only its picture is redrawn, and the
    // drawing brings its extents up to date.
    const bool bNewGraph = preview.GetGraph() != pCurve;
    if (bNewGraph)
    {
        if (pCurve)
            pCurve->UpdateLimits(false);
        preview.SetGraph(pCurve);
        preview.SetCrosshairMode(true, false);
    }
    if (preview.GetSafeHwnd())
    {
        if (bNewGraph)
            preview.InitPreview();
        preview.Invalidate();
    }
}

void CPageDACurveView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const CWnd* pFrameBar = GetDlgItem(IDC_SCROLLBAR_FRAME_NUMBER);
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (pFrameBar && reinterpret_cast<const CWnd*>(pScrollBar) == pFrameBar && pSettings &&
        (nSBCode == SB_LINEUP || nSBCode == SB_LINEDOWN))
    {
        m_pFrameEdit->ShowWindow(SW_SHOW);
        const int iFrame = GetFrameNumber();
        if (nSBCode == SB_LINEDOWN && iFrame < pSettings->m_iNumberOfCurves)
            m_pFrameEdit->SetValue(iFrame + 1);
        else if (nSBCode == SB_LINEUP && iFrame > 1)
            m_pFrameEdit->SetValue(iFrame - 1);
        OnShowSelected(0, 0);
        RefreshViews();
    }
    CPropertyPageResizing::OnHScroll(nSBCode, nPos, pScrollBar);
}

LRESULT CPageDACurveView::OnNumericValueValidated(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (!pEdit || pEdit->GetName() != FRAME_NAME || !pSettings)
        return 0;
    const int iFrame = std::clamp(GetFrameNumber(), 1, std::max(pSettings->m_iNumberOfCurves, 1));
    m_pFrameEdit->SetValue(iFrame);
    RefreshViews();
    OnShowSelected(0, 0);
    return 0;
}

void CPageDACurveView::OnRadioShow(UINT nID)
{
    m_iShowMode = static_cast<int>(nID - IDC_RADIO_FZ_NORMAL);
    CheckShowRadio();
    const BOOL bSelected = m_iShowMode == SHOW_SELECTED ? TRUE : FALSE;
    for (const UINT nFrameID : {IDC_EDIT_FRAME_NUMBER, IDC_SCROLLBAR_FRAME_NUMBER})
        if (CWnd* pWnd = GetDlgItem(static_cast<int>(nFrameID)))
            pWnd->EnableWindow(bSelected);
    RefreshViews();
}

void CPageDACurveView::CheckShowRadio()
{
    for (int i = SHOW_SELECTED; i <= SHOW_ALL; ++i)
        CheckDlgButton(IDC_RADIO_FZ_NORMAL + i, i == m_iShowMode ? 1 : 0);
}

void CPageDACurveView::OnCheckUseCurveInHistogram()
{
    if (CCurveDAArray* pArray = GetAcquiredCurves())
        pArray->SetUsedForHistogram(m_iCurrentCurve,
                                    IsDlgButtonChecked(IDC_CHECK_USE_CURVE_IN_HISTOGRAM) != 0);
}

void CPageDACurveView::LoadSaveFlags()
{
    const CFZSavingOptions* pOptions = GetSavingOptions();
    for (int i = 0; i < GetTemplateViews(); ++i)
    {
        const int iFlags = pOptions ? pOptions->GetSaveFlags(i) : 0;
        for (int k = 0; k < 4; ++k)
            CheckDlgButton(static_cast<int>(SAVE_CHECKS[i][k]), (iFlags >> k) & 1 ? 1 : 0);
    }
}

void CPageDACurveView::StoreSaveFlags(int iView)
{
    CFZSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions || iView < 0 || iView >= MAX_VIEWS)
        return;
    int iFlags = 0;
    for (int k = 0; k < 4; ++k)
        if (IsDlgButtonChecked(static_cast<int>(SAVE_CHECKS[iView][k])))
            iFlags |= 1 << k;
    pOptions->SetSaveFlags(iView, iFlags);
}

void CPageDACurveView::OnCheckSaveFlags(UINT nID)
{
    for (int i = 0; i < MAX_VIEWS; ++i)
        for (const UINT nCheck : SAVE_CHECKS[i])
            if (nCheck == nID)
                StoreSaveFlags(i);
}

void CPageDACurveView::OnCheckSaveIV()
{
    if (CFZSavingOptions* pOptions = GetSavingOptions())
        pOptions->SetSaveIV(IsDlgButtonChecked(IDC_CHECK_SAVE_IV) != 0);
}

void CPageDACurveView::EnableSaveIV(bool bEnable)
{
    if (!m_bPageInitialized)
        return;
    if (CWnd* pSaveIV = GetDlgItem(IDC_CHECK_SAVE_IV))
        pSaveIV->EnableWindow(bEnable ? TRUE : FALSE);
}

void CPageDACurveView::OnButtonSaveAll()
{
    CFZSavingOptions* pOptions = GetSavingOptions();
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    if (!pOptions || !pSettings)
        return;
    const CCurveWithIVsAcqSettings* pIVs = pSettings->GetCurveWithIVs();
    const bool bIV =
        (pSettings->IsFZ() || pSettings->IsIZ()) && pIVs && pIVs->IsIVEnabled() && pOptions->GetSaveIV();
    pOptions->SaveCurves(true, m_iShowMode == SHOW_ALL, bIV, -1, false);
    UpdateSaveToolTips();
}

void CPageDACurveView::OnButtonSaveView(UINT nID)
{
    CFZSavingOptions* pOptions = GetSavingOptions();
    for (int i = 0; i < MAX_VIEWS; ++i)
    {
        if (SAVE_BUTTONS[i] == nID)
        {
            if (pOptions)
                pOptions->SaveCurves(true, m_iShowMode == SHOW_ALL, false, i, false);
            UpdateSaveToolTips();
            return;
        }
        for (const UINT nCheck : SAVE_CHECKS[i])
            if (nCheck == nID)
                StoreSaveFlags(i);
    }
}

void CPageDACurveView::UpdateSaveToolTips()
{
    const CSavingOptions* pOptions = ::GetSavingOptions();
    if (!pOptions)
        return;
    const CString strPath = pOptions->GetCurrentFilePath();
    UpdateToolTip(IDC_BUTTON_SAVEALL, strPath);
    if (GetTemplateViews() > 1)
        for (int i = 0; i < GetTemplateViews(); ++i)
            UpdateToolTip(SAVE_BUTTONS[i], strPath);
}

LRESULT CPageDACurveView::OnSavingNumberChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateSaveToolTips();
    return 0;
}

void CPageDACurveView::FillCurveForSaving(int iView, int iCurve, CCurve* pCurve)
{
    CCurveDAArray* pArray = GetAcquiredCurves();
    CFZDAData* pData = GetDAData();
    if (!pArray || !pData || !pCurve)
        return;
    pArray->BuildCurve(iView, iCurve, pCurve, 0);
    if (const CCurve* pShown = pData->GetCurve(iView))
        pCurve->SetDrawingSettings(pShown->GetDrawingSettings());
}
