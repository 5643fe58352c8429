#include "console/PageDAFZ_IV.h"

#include <algorithm>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/Comments.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "console/CurveSheetMessages.h"
#include "console/PageDACurveView.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "data/CurveIV.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/FormattedString.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr double SAVE_ICON_FRACTION = 0.9;
constexpr int SAVED_MESSAGE_MS = 1000;
constexpr char CURVE_EDIT_NAME[] = "FZ frame";
constexpr char IV_EDIT_NAME[] = "IV frame";
// Bits 0 (curves), 1 (average), 2 (3D modes) and 3 (litho curves) of the IV saving word.
constexpr UINT SAVE_CHECKS[4] = {IDC_CHECK_IV_CURVES, IDC_CHECK_IV_AVERAGE, IDC_CHECK_IV_3DMODES,
                                 IDC_CHECK_IV_LITHOCURVES};

const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 260, 190, IDC_BUT_DA_FZ_IV},
        {"Button", "Show curve:", BS_GROUPBOX, 5, 200, 170, 64, IDC_STATIC},
        {"Static", "Curve #:", 0, 10, 214, 34, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 44, 212, 34, 12, IDC_EDIT_FRAME_NUMBER_FZ},
        {"ScrollBar", "", SBS_HORZ, 79, 212, 18, 12, IDC_SCROLLBAR_FRAME_FZ},
        {"Static", "IV#:", 0, 102, 214, 18, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 120, 212, 32, 12, IDC_EDIT_FRAME_NUMBER_IV},
        {"ScrollBar", "", SBS_HORZ, 153, 212, 18, 12, IDC_SCROLLBAR_FRAME_IV},
        {"Button", "Average Curve", WS_TABSTOP, 10, 229, 54, 14, IDC_BUTTON_AVERAGE_FZ},
        {"Button", "Average IV", WS_TABSTOP, 66, 229, 50, 14, IDC_BUTTON_AVERAGE_IV},
        {"Button", "Average", WS_TABSTOP, 118, 229, 52, 14, IDC_BUTTON_AVERAGE},
        {"Button", "Derivate", WS_TABSTOP, 10, 246, 54, 14, IDC_BUTTON_PROCESSIV_DERIVATE},
        {"Static", "Save this", 0, 100, 249, 36, 10, IDC_STATIC},
        {"Button", "S", WS_TABSTOP, 138, 245, 18, 16, IDC_BUTTON_IV_SAVE_THIS},
        {"Button", "Save curves", BS_GROUPBOX, 180, 200, 85, 64, IDC_STATIC},
        {"Button", "S", WS_TABSTOP, 186, 212, 22, 18, IDC_BUTTON_IV_SAVE},
        {"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 186, 233, 18, 12, IDC_CHECK_IV_CURVES},
        {"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 222, 233, 18, 12, IDC_CHECK_IV_AVERAGE},
        {"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 186, 247, 18, 12, IDC_CHECK_IV_3DMODES},
        {"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 222, 247, 18, 12,
         IDC_CHECK_IV_LITHOCURVES},
        {"Button", "Do Curve", WS_TABSTOP, 5, 270, 260, 24, IDC_BUTTON_DA_CURVES_DO_IT2},
    };
    return items;
}

void EnableItems(CWnd* pPage, std::initializer_list<UINT> ids, bool bEnable)
{
    for (const UINT nID : ids)
        if (CWnd* pWnd = pPage->GetDlgItem(static_cast<int>(nID)))
            pWnd->EnableWindow(bEnable ? TRUE : FALSE);
}
} // namespace

BEGIN_MESSAGE_MAP(CPageDAFZ_IV, CCurveFZPropertyPage)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_DA_CURVES_DO_IT2, &CPageDAFZ_IV::OnButtonDoIt)
ON_COMMAND(IDC_BUTTON_AVERAGE, &CPageDAFZ_IV::OnButtonAverage)
ON_COMMAND(IDC_BUTTON_AVERAGE_IV, &CPageDAFZ_IV::OnButtonAverageIV)
ON_COMMAND(IDC_BUTTON_AVERAGE_FZ, &CPageDAFZ_IV::OnButtonAverageCurve)
ON_COMMAND(IDC_BUTTON_PROCESSIV_DERIVATE, &CPageDAFZ_IV::OnButtonDerivate)
ON_COMMAND(IDC_BUTTON_IV_SAVE, &CPageDAFZ_IV::OnButtonIVSave)
ON_COMMAND(IDC_BUTTON_IV_SAVE_THIS, &CPageDAFZ_IV::OnButtonIVSaveThis)
ON_COMMAND_RANGE(IDC_CHECK_IV_CURVES, IDC_CHECK_IV_LITHOCURVES, &CPageDAFZ_IV::OnCheckIVSaveFlags)
ON_MESSAGE(WM_NUMERIC_ENTER, &CPageDAFZ_IV::OnNumericValueValidated)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CPageDAFZ_IV::OnSavingNumberChanged)
END_MESSAGE_MAP()

CPageDAFZ_IV::CPageDAFZ_IV(const CString& strKind)
    : CCurveFZPropertyPage(strKind, IDD_PROPPAGE_DA_CURVE_IV),
      m_pCurveEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0)),
      m_pIVEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0))
{
    SetCaption("IV");
    SetTemplateInDialogUnits(270, 300, TemplateItems());
}

CPageDAFZ_IV::~CPageDAFZ_IV()
{
    m_preview.SetGraph(nullptr);
}

void CPageDAFZ_IV::OnDestroy()
{
    // A button does not own its picture: the page frees the icons it set.
    for (const UINT nID : {IDC_BUTTON_IV_SAVE, IDC_BUTTON_IV_SAVE_THIS, IDC_CHECK_IV_CURVES,
                           IDC_CHECK_IV_AVERAGE, IDC_CHECK_IV_3DMODES, IDC_CHECK_IV_LITHOCURVES})
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))));
    CCurveFZPropertyPage::OnDestroy();
}

void CPageDAFZ_IV::SetButtonIcons()
{
    for (const int nID : {IDC_BUTTON_IV_SAVE, IDC_BUTTON_IV_SAVE_THIS})
        SetButtonIcon(IDI_ICON_SAVE, static_cast<CButton*>(GetDlgItem(nID)), SAVE_ICON_FRACTION);
    for (int k = 0; k < 4; ++k)
        SetButtonIcon(CURVE_SAVE_CHECK_ICONS[k].nIcon,
                      static_cast<CButton*>(GetDlgItem(static_cast<int>(SAVE_CHECKS[k]))),
                      CURVE_SAVE_CHECK_ICONS[k].lfFraction);
}

void CPageDAFZ_IV::DoDataExchange(CDataExchange* pDX)
{
    CCurveFZPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUT_DA_FZ_IV, m_preview);
}

CCurveAcqSettings* CPageDAFZ_IV::GetSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->m_pSettings : nullptr;
}

CCurveDAArray* CPageDAFZ_IV::GetAcquiredCurves() const
{
    const CCurveAcqSettings* pSettings = GetSettings();
    return pSettings ? pSettings->m_pCurveDAArray : nullptr;
}

int CPageDAFZ_IV::GetCurveNumber() const
{
    return static_cast<int>(m_pCurveEdit->GetValue());
}

int CPageDAFZ_IV::GetIVNumber() const
{
    return static_cast<int>(m_pIVEdit->GetValue());
}

BOOL CPageDAFZ_IV::OnInitDialog()
{
    // The sheet makes the page's window again when it shows the page again: the edits stay bound.
    if (!m_bNotInitialized)
        return TRUE;
    m_bNotInitialized = false;
    CCurveFZPropertyPage::OnInitDialog();
    const CCurveAcqSettings* pSettings = GetSettings();
    const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
    m_pCurveEdit->SubclassEdit(IDC_EDIT_FRAME_NUMBER_FZ, this, false, 5, 0, true, 1.0, CURVE_EDIT_NAME);
    m_pCurveEdit->SetSteps(0, 1.0, 1.0, 1.0);
    m_pCurveEdit->SetMinimum(1.0, true);
    m_pCurveEdit->SetMaximum(std::max(1, pSettings ? pSettings->m_iNumberOfCurvesToAcquire : 1), true);
    m_pIVEdit->SubclassEdit(IDC_EDIT_FRAME_NUMBER_IV, this, false, 5, 0, true, 1.0, IV_EDIT_NAME);
    m_pIVEdit->SetSteps(0, 1.0, 1.0, 1.0);
    m_pIVEdit->SetMinimum(1.0, true);
    m_pIVEdit->SetMaximum(std::max(1, pIVs ? pIVs->GetNumberOfIVs() : 1), true);
    CFZDAData* pData = GetDAData();
    if (pData && pIVs && !pData->GetIVCurve())
        pData->CreateIVCurve(pIVs->GetNumberOfIVPoints());
    m_preview.SetGraph(nullptr);
    m_preview.SetCrosshairMode(true, false);
    m_preview.InitPreview();
    SetButtonIcons();
    LoadIVSaveFlags();
    if (!IsCurveAcquisitionEnabled())
        EnableItems(this, {IDC_BUTTON_DA_CURVES_DO_IT2}, false);
    AddToolTip(IDC_BUTTON_IV_SAVE, "Save all");
    AddToolTip(IDC_BUTTON_IV_SAVE_THIS, "Save this");
    for (int k = 0; k < 4; ++k)
        AddToolTip(SAVE_CHECKS[k], CURVE_SAVE_CHECK_TIPS[k]);
    UpdateSaveToolTips();
    return TRUE;
}

BOOL CPageDAFZ_IV::OnSetActive()
{
    const BOOL bResult = CCurveFZPropertyPage::OnSetActive();
    SetButtonIcons();
    if (m_bNewData)
    {
        SetRunMaxima();
        const CCurveAcqSettings* pSettings = GetSettings();
        const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
        if (pSettings && GetCurveNumber() > pSettings->m_iNumberOfCurves)
            m_pCurveEdit->SetValue(std::max(1, pSettings->m_iNumberOfCurves));
        if (pIVs && GetIVNumber() > pIVs->GetNumberOfIVsInRun())
            m_pIVEdit->SetValue(std::max(1, pIVs->GetNumberOfIVsInRun()));
        ShowIVCurve();
    }
    return bResult;
}

void CPageDAFZ_IV::SetRunMaxima()
{
    const CCurveAcqSettings* pSettings = GetSettings();
    const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
    if (pSettings)
        m_pCurveEdit->SetMaximum(std::max(1, pSettings->m_iNumberOfCurves), true);
    if (pIVs)
        m_pIVEdit->SetMaximum(std::max(1, pIVs->GetNumberOfIVsInRun()), true);
}

void CPageDAFZ_IV::ShowAverage(int iCurve, int iIV, bool bCurveEdit, bool bIVEdit)
{
    CCurveDAArray* pArray = GetAcquiredCurves();
    CFZDAData* pData = GetDAData();
    if (!pArray || !pData || !pData->GetIVCurve())
        return;
    ShowEdits(bCurveEdit, bIVEdit);
    pArray->BuildSelectedIVCurve(iCurve, iIV, m_bDerivate);
    ShowInPreview();
}

void CPageDAFZ_IV::ShowEdits(bool bCurveEdit, bool bIVEdit)
{
    m_bCurveEditShown = bCurveEdit;
    m_bIVEditShown = bIVEdit;
    m_pCurveEdit->ShowWindow(bCurveEdit ? SW_SHOW : SW_HIDE);
    m_pIVEdit->ShowWindow(bIVEdit ? SW_SHOW : SW_HIDE);
}

void CPageDAFZ_IV::ShowIVCurve()
{
    CCurveDAArray* pArray = GetAcquiredCurves();
    CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = GetSettings();
    if (!pArray || !pData || !pSettings || !pData->GetIVCurve())
        return;
    pArray->BuildSelectedIVCurve(GetCurveNumber() - 1, GetIVNumber() - 1, m_bDerivate);
    ShowInPreview();
    EnableItems(this,
                {IDC_BUTTON_IV_SAVE, IDC_BUTTON_IV_SAVE_THIS, IDC_BUTTON_PROCESSIV_DERIVATE,
                 IDC_SCROLLBAR_FRAME_FZ, IDC_SCROLLBAR_FRAME_IV, IDC_EDIT_FRAME_NUMBER_FZ,
                 IDC_EDIT_FRAME_NUMBER_IV},
                true);
    // A mean over IV curves cut short would mix ends that were never measured.
    EnableItems(this, {IDC_BUTTON_AVERAGE, IDC_BUTTON_AVERAGE_IV, IDC_BUTTON_AVERAGE_FZ},
                !pSettings->IsIVLimitReachedEarly());
}

void CPageDAFZ_IV::ShowInPreview()
{
    CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = GetSettings();
    const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
    CCurveIV* pCurve = pData ? pData->GetIVCurve() : nullptr;
    if (!pCurve)
        return;
    const CChannel* pChannel = pIVs ? pIVs->GetIVChannel() : nullptr;
    pCurve->SetYAxisText(CFormattedString((pChannel ? pChannel->GetName() : CString()) + "[#y]", true));
    CPageDACurveView::ShowCurveInPreview(m_preview, pCurve);
}

void CPageDAFZ_IV::FillIVCurve(int iCurve, int iIV, CCurveIV* pCurve)
{
    if (CCurveDAArray* pArray = GetAcquiredCurves())
        pArray->BuildIVCurve(iCurve, iIV, pCurve, m_bDerivate);
}

void CPageDAFZ_IV::OnButtonDoIt()
{
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_CURVE_START_STOP, 0, 0);
}

void CPageDAFZ_IV::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SetRunMaxima();
    ShowEdits(true, true);
    const auto* pBar = reinterpret_cast<const CWnd*>(pScrollBar);
    CNumericColorEdit* pEdit = nullptr;
    if (pBar && pBar == GetDlgItem(IDC_SCROLLBAR_FRAME_FZ))
        pEdit = m_pCurveEdit.get();
    else if (pBar && pBar == GetDlgItem(IDC_SCROLLBAR_FRAME_IV))
        pEdit = m_pIVEdit.get();
    if (pEdit && (nSBCode == SB_LINEUP || nSBCode == SB_LINEDOWN))
    {
        // The enforced limits hold the stepped number to the run.
        const double lfNext = std::clamp(pEdit->GetSteppedValue(nSBCode == SB_LINEDOWN), pEdit->GetMinimum(),
                                         pEdit->GetMaximum());
        pEdit->SetValue(lfNext);
        ShowIVCurve();
    }
    CCurveFZPropertyPage::OnHScroll(nSBCode, nPos, pScrollBar);
}

LRESULT CPageDAFZ_IV::OnNumericValueValidated(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (!pEdit || (pEdit != m_pCurveEdit.get() && pEdit != m_pIVEdit.get()))
        return 0;
    SetRunMaxima();
    for (CNumericColorEdit* pNumber : {m_pCurveEdit.get(), m_pIVEdit.get()})
        pNumber->SetValue(std::clamp(pNumber->GetValue(), pNumber->GetMinimum(), pNumber->GetMaximum()));
    ShowEdits(true, true);
    ShowIVCurve();
    return 0;
}

void CPageDAFZ_IV::OnButtonAverage()
{
    ShowAverage(-1, -1, false, false);
}

void CPageDAFZ_IV::OnButtonAverageIV()
{
    ShowAverage(GetCurveNumber() - 1, -1, true, false);
}

void CPageDAFZ_IV::OnButtonAverageCurve()
{
    ShowAverage(-1, GetIVNumber() - 1, false, true);
}

void CPageDAFZ_IV::OnButtonDerivate()
{
    m_bDerivate = !m_bDerivate;
    ShowIVCurve();
    SetDlgItemText(IDC_BUTTON_PROCESSIV_DERIVATE, m_bDerivate ? "Normal" : "Derivate");
}

void CPageDAFZ_IV::OnButtonIVSave()
{
    if (CFZSavingOptions* pOptions = GetSavingOptions())
        pOptions->SaveCurves(false, false, true, GetCurveNumber() - 1, false);
    UpdateSaveToolTips();
}

CString CPageDAFZ_IV::GetSaveThisPath()
{
    const CSavingOptions* pOptions = ::GetSavingOptions();
    CFZDAData* pData = GetDAData();
    const CCurveIV* pCurve = pData ? pData->GetIVCurve() : nullptr;
    if (!pOptions)
        return CString();
    CString strCurve = "Avg";
    CString strIV = "Avg";
    if (m_bCurveEditShown)
        strCurve.Format("%d", GetCurveNumber());
    if (m_bIVEditShown)
        strIV.Format("%d", GetIVNumber());
    return pOptions->GetCurrentFilePath() + "_" + strCurve + "_iv_" + strIV + "_Process" +
           CFZSavingOptions::GetIVSuffix(false, pCurve && pCurve->IsDerivateState());
}

void CPageDAFZ_IV::OnButtonIVSaveThis()
{
    CSavingOptions* pOptions = ::GetSavingOptions();
    CFZDAData* pData = GetDAData();
    CCurveIV* pShown = pData ? pData->GetIVCurve() : nullptr;
    if (!pOptions || !pShown)
        return;
    const CString strPath = GetSaveThisPath();
    CCurveIV copy(pShown);
    copy.SetComments(TakeAcquisitionComments());
    if (copy.SaveToFile(strPath))
    {
        ShowInfoMessage(strPath + "\nSaved successfully", "", SAVED_MESSAGE_MS);
        pOptions->IncrementFileNumber();
    }
    else
        ShowInfoMessage("Problems saving file:\n" + strPath, "", SAVED_MESSAGE_MS);
    UpdateSaveToolTips();
}

void CPageDAFZ_IV::LoadIVSaveFlags()
{
    const CFZSavingOptions* pOptions = GetSavingOptions();
    const int iFlags = pOptions ? pOptions->GetIVSaveFlags() : 0;
    for (int k = 0; k < 4; ++k)
        CheckDlgButton(static_cast<int>(SAVE_CHECKS[k]), (iFlags >> k) & 1 ? 1 : 0);
}

void CPageDAFZ_IV::StoreIVSaveFlags()
{
    CFZSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
        return;
    int iFlags = 0;
    for (int k = 0; k < 4; ++k)
        if (IsDlgButtonChecked(static_cast<int>(SAVE_CHECKS[k])))
            iFlags |= 1 << k;
    pOptions->SetIVSaveFlags(iFlags);
}

void CPageDAFZ_IV::OnCheckIVSaveFlags(UINT /*nID*/)
{
    StoreIVSaveFlags();
}

void CPageDAFZ_IV::UpdateSaveToolTips()
{
    const CSavingOptions* pOptions = ::GetSavingOptions();
    if (!pOptions)
        return;
    const CString strPath = pOptions->GetCurrentFilePath();
    UpdateToolTip(IDC_BUTTON_IV_SAVE, strPath);
    UpdateToolTip(IDC_BUTTON_IV_SAVE_THIS, strPath);
}

LRESULT CPageDAFZ_IV::OnSavingNumberChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateSaveToolTips();
    return 0;
}
