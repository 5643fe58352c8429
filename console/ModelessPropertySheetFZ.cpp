#include "console/ModelessPropertySheetFZ.h"

#include <algorithm>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "console/CurveFZPropertyPage.h"
#include "console/CurveSheetMessages.h"
#include "console/PageDACurveView.h"
#include "console/PageDAExtraSettings.h"
#include "console/PageDAFZPiezoresponse.h"
#include "console/PageDAFZSelec.h"
#include "console/PageDAFZSimpleParameters.h"
#include "console/PageDAFZ_IV.h"
#include "console/PageDAProcessFZ.h"
#include "console/PageDAViewSettings.h"
#include "console/PageFZ.h"
#include "controls/ProgressInStatus.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/PropertyPage.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr const char* KIND_CAPTIONS[CURVE_KIND_COUNT] = {"FZ Acquisition", "IZ Acquisition", "IV Acquisition",
                                                         "ZV Acquisition", "GC Acquisition"};
constexpr char PROGRESS_TEXT[] = "Doing curves...";
// The result code of a save request that nothing could serve.
constexpr int CURVE_SAVE_REFUSED = 6;
} // namespace

BEGIN_MESSAGE_MAP(CModelessPropertySheetFZ, CPropertySheetResizing)
ON_WM_DESTROY()
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CModelessPropertySheetFZ::OnProgressInStatus)
ON_MESSAGE(WM_BROADCAST_REFRESH, &CModelessPropertySheetFZ::OnBroadcastRefresh)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CModelessPropertySheetFZ::OnSavingNumberChanged)
ON_MESSAGE(WM_CURVE_LEVEL_SIMPLE, &CModelessPropertySheetFZ::OnLevelSimple)
ON_MESSAGE(WM_CURVE_LEVEL_ADVANCED, &CModelessPropertySheetFZ::OnLevelAdvanced)
ON_MESSAGE(WM_CURVE_LEVEL_PFM, &CModelessPropertySheetFZ::OnLevelPFM)
ON_MESSAGE(WM_CURVE_VIEWS_CHANGED, &CModelessPropertySheetFZ::OnViewsChanged)
ON_MESSAGE(WM_CURVE_IVS_CHANGED, &CModelessPropertySheetFZ::OnIVsChanged)
ON_MESSAGE(WM_CURVE_VIEW_SELECTED, &CModelessPropertySheetFZ::OnViewSelected)
ON_MESSAGE(WM_HIGH_VOLTAGE_BIAS_CHANGED, &CModelessPropertySheetFZ::OnBiasRangeChanged)
ON_MESSAGE(WM_CURVE_START_STOP, &CModelessPropertySheetFZ::OnStartStop)
ON_MESSAGE(WM_CURVE_SAVE_REQUEST, &CModelessPropertySheetFZ::OnSaveRequest)
END_MESSAGE_MAP()

CModelessPropertySheetFZ::CModelessPropertySheetFZ(CWnd* pParentFrame, const CString& strCaption,
                                                   const CString& strKind)
    : CPropertySheetResizing(strCaption, pParentFrame), m_strKind(strKind)
{
    const int iKind = CurveKindOfTitle(strKind);
    if (iKind >= 0)
        m_pPageKind = std::make_unique<CPageFZ>(strKind, CPageFZ::TemplateForKind(strKind));
    if (iKind >= 0 && iKind != CURVE_KIND_GC)
        m_pPageSimpleParameters = std::make_unique<CPageDAFZSimpleParameters>(strKind);
    if (iKind >= 0)
    {
        m_pPageSelection = std::make_unique<CPageDAFZSelec>(strKind);
        m_pPageExtraSettings = std::make_unique<CPageDAExtraSettings>(strKind);
        m_pPageViewSettings = std::make_unique<CPageDAViewSettings>(strKind);
        m_pPageProcess = std::make_unique<CPageDAProcessFZ>(strKind);
    }
    if (iKind == CURVE_KIND_FZ || iKind == CURVE_KIND_IZ)
        m_pPageIV = std::make_unique<CPageDAFZ_IV>(strKind);
    if (iKind == CURVE_KIND_GC)
        m_pPagePiezoresponse = std::make_unique<CPageDAFZPiezoresponse>(strKind);
    // Until the views can be chosen on a page of their own, a kind that stores no view gets the
    // default ones, so that its curves have somewhere to show.
    CFZDAData* pData = GetDAData();
    if (pData && pData->GetNumberOfViews(true) == 0)
        pData->SetDefaultViews();
    MakeCurveViewPage();
    SetTemplateStyle(WS_CHILD | WS_VISIBLE);
    AddLevelPages();
}

CModelessPropertySheetFZ::~CModelessPropertySheetFZ() = default;

CString CModelessPropertySheetFZ::GetKindCaption(const CString& strKind)
{
    const int iKind = CurveKindOfTitle(strKind);
    return iKind >= 0 ? CString(KIND_CAPTIONS[iKind]) : CString();
}

CFZDAData* CModelessPropertySheetFZ::GetDAData() const
{
    return GetCurveDAData(CurveKindOfTitle(m_strKind));
}

CCurveAcqSettings* CModelessPropertySheetFZ::GetAdvancedSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->m_pSettings : nullptr;
}

void CModelessPropertySheetFZ::MakeCurveViewPage()
{
    const CFZDAData* pData = GetDAData();
    m_iViewLayout = pData ? pData->GetNumberOfViews(true) : 0;
    const UINT nTemplate = CPageDACurveView::TemplateForViews(m_iViewLayout);
    m_pPageCurveView.reset(nTemplate ? new CPageDACurveView(m_strKind, nTemplate) : nullptr);
}

std::vector<CPropertyPage*> CModelessPropertySheetFZ::LevelPages(int iLevel) const
{
    std::vector<CPropertyPage*> arrPages;
    switch (iLevel)
    {
    case CFZDAData::LEVEL_SIMPLE:
        arrPages = {m_pPageSelection.get(), m_pPageSimpleParameters.get()};
        break;
    case CFZDAData::LEVEL_ADVANCED:
    {
        arrPages = {m_pPageSelection.get(),     m_pPageViewSettings.get(), m_pPageKind.get(),
                    m_pPageExtraSettings.get(), m_pPageCurveView.get(),    m_pPageProcess.get()};
        if (HasIVs())
            arrPages.push_back(m_pPageIV.get());
        break;
    }
    case CFZDAData::LEVEL_PFM:
        arrPages = {m_pPageSelection.get(),     m_pPageViewSettings.get(), m_pPagePiezoresponse.get(),
                    m_pPageExtraSettings.get(), m_pPageCurveView.get(),    m_pPageProcess.get()};
        break;
    default:
        break;
    }
    std::erase(arrPages, nullptr);
    return arrPages;
}

bool CModelessPropertySheetFZ::IsPageInSheet(const CPropertyPage* pPage) const
{
    return pPage && GetPageIndex(pPage) >= 0;
}

void CModelessPropertySheetFZ::AddPageIfMissing(CPropertyPage* pPage)
{
    if (pPage && !IsPageInSheet(pPage))
        AddPage(pPage);
}

bool CModelessPropertySheetFZ::HasIVs() const
{
    const CCurveAcqSettings* pSettings = GetAdvancedSettings();
    const CCurveWithIVsAcqSettings* pIVs = pSettings ? pSettings->GetCurveWithIVs() : nullptr;
    return pSettings && (pSettings->IsFZ() || pSettings->IsIZ()) && pIVs && pIVs->IsIVEnabled();
}

void CModelessPropertySheetFZ::AddIVPageIfMissing()
{
    if (!m_pPageIV || !HasIVs() || IsPageInSheet(m_pPageIV.get()))
        return;
    AddPage(m_pPageIV.get());
    m_pPageIV->SetNewData(false);
}

void CModelessPropertySheetFZ::AddLevelPages()
{
    const CFZDAData* pData = GetDAData();
    if (!pData)
        return;
    for (CPropertyPage* pPage : LevelPages(pData->GetInterfaceType()))
        AddPage(pPage);
    // The sheet opens on the level's settings; the Level and Options tabs stand before them.
    const int iKindPage = GetPageIndex(m_pPageKind.get());
    const int iSimplePage = GetPageIndex(m_pPageSimpleParameters.get());
    SetActivePage(iKindPage >= 0 ? iKindPage : std::max(iSimplePage, 0));
}

void CModelessPropertySheetFZ::RemovePageKeep(CPropertyPage* pPage)
{
    if (IsPageInSheet(pPage))
        RemovePage(pPage);
}

void CModelessPropertySheetFZ::RemoveAllPagesExcept(const CPropertyPage* pPage)
{
    for (int i = GetPageCount() - 1; i > 0; --i)
        if (GetPage(i) != pPage)
            RemovePage(GetPage(i));
}

void CModelessPropertySheetFZ::EnsureProcessPage()
{
    AddPageIfMissing(m_pPageProcess.get());
}

void CModelessPropertySheetFZ::SwitchLevel(int iLevel)
{
    RemoveAllPagesExcept(m_pPageSelection.get());
    const std::vector<CPropertyPage*> arrPages = LevelPages(iLevel);
    // Page 0 stays: a level without it keeps only the level's own pages.
    if (!m_pPageSelection && GetPageCount() > 0 &&
        std::find(arrPages.begin(), arrPages.end(), GetPage(0)) == arrPages.end())
        RemovePage(GetPage(0));
    for (CPropertyPage* pPage : arrPages)
        AddPageIfMissing(pPage);
    if (GetPageCount() > 0 && !GetActivePage()->GetSafeHwnd())
        SetActivePage(0);
}

LRESULT CModelessPropertySheetFZ::OnLevelSimple(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    SwitchLevel(CFZDAData::LEVEL_SIMPLE);
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnLevelAdvanced(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    SwitchLevel(CFZDAData::LEVEL_ADVANCED);
    if (m_pPageProcess)
        m_pPageProcess->SetNewData(false);
    if (m_pPageIV)
        m_pPageIV->SetNewData(false);
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnLevelPFM(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    SwitchLevel(CFZDAData::LEVEL_PFM);
    if (m_pPageProcess)
        m_pPageProcess->SetNewData(false);
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnViewsChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CFZDAData* pData = GetDAData();
    if (!pData || pData->GetNumberOfViews(true) == m_iViewLayout)
        return 0;
    // The new page takes the old one's tab.
    const bool bWasIn = IsPageInSheet(m_pPageCurveView.get());
    RemovePageKeep(m_pPageCurveView.get());
    if (m_pPageCurveView && m_pPageCurveView->GetSafeHwnd())
        m_pPageCurveView->DestroyWindow();
    MakeCurveViewPage();
    RemovePageKeep(m_pPageIV.get());
    RemovePageKeep(m_pPageProcess.get());
    if (bWasIn)
        AddPageIfMissing(m_pPageCurveView.get());
    EnsureProcessPage();
    if (m_pPageProcess)
        m_pPageProcess->SetNewData(false);
    if (bWasIn && pData->GetInterfaceType() == CFZDAData::LEVEL_ADVANCED)
        AddIVPageIfMissing();
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnViewSelected(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    EnsureProcessPage();
    const int iPage = GetPageIndex(m_pPageProcess.get());
    if (iPage >= 0)
        SetActivePage(iPage);
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnIVsChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (!m_pPageIV)
        return 0;
    if (HasIVs() && !IsPageInSheet(m_pPageIV.get()))
    {
        EnsureProcessPage();
        // A new page for the new IV settings: its edits take the new numbers of IV curves.
        if (m_pPageIV->GetSafeHwnd())
            m_pPageIV->DestroyWindow();
        m_pPageIV = std::make_unique<CPageDAFZ_IV>(m_strKind);
        AddPage(m_pPageIV.get());
    }
    else if (!HasIVs() && GetPageIndex(m_pPageIV.get()) > 0)
        RemovePageKeep(m_pPageIV.get());
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnStartStop(WPARAM wParam, LPARAM lParam)
{
    if (!m_pPageCurveView)
        return 0;
    const int iPage = GetPageIndex(m_pPageCurveView.get());
    if (iPage >= 0)
        SetActivePage(iPage);
    if (!m_pPageCurveView->GetSafeHwnd())
        return 0;
    return m_pPageCurveView->SendMessage(WM_CURVE_START_STOP, wParam, lParam);
}

LRESULT CModelessPropertySheetFZ::OnSaveRequest(WPARAM wParam, LPARAM /*lParam*/)
{
    auto* piResult = reinterpret_cast<int*>(wParam);
    const CFZDAData* pData = GetDAData();
    const int iLevel = pData ? pData->GetInterfaceType() : -1;
    CWnd* pSave = nullptr;
    if ((iLevel == CFZDAData::LEVEL_ADVANCED || iLevel == CFZDAData::LEVEL_PFM) &&
        IsPageInSheet(m_pPageCurveView.get()))
    {
        SetActivePage(GetPageIndex(m_pPageCurveView.get()));
        pSave = m_pPageCurveView->GetDlgItem(IDC_BUTTON_SAVEALL);
        if (pSave && pSave->IsWindowEnabled())
        {
            if (CFZSavingOptions* pOptions = GetCurveSavingOptions(CurveKindOfTitle(m_strKind)))
                pOptions->SaveCurves(true, m_pPageCurveView->GetShowMode() == CPageDACurveView::SHOW_ALL,
                                     false, -1, true);
            return 0;
        }
    }
    else if (iLevel == CFZDAData::LEVEL_SIMPLE && IsPageInSheet(m_pPageSimpleParameters.get()))
    {
        SetActivePage(GetPageIndex(m_pPageSimpleParameters.get()));
        pSave = m_pPageSimpleParameters->GetDlgItem(IDC_BUTTON_PROCESSFZ_SAVE);
        if (pSave && pSave->IsWindowEnabled())
        {
            m_pPageSimpleParameters->SaveDisplayedCurve(true);
            return 0;
        }
    }
    if (piResult)
        *piResult = CURVE_SAVE_REFUSED;
    return 0;
}

BOOL CModelessPropertySheetFZ::OnInitDialog()
{
    const BOOL bResult = CPropertySheetResizing::OnInitDialog();
    for (const int nID : {IDOK, IDCANCEL})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->ShowWindow(SW_HIDE);
    SetCurveSheet(CurveKindOfTitle(m_strKind), GetSafeHwnd(), false);
    return bResult;
}

void CModelessPropertySheetFZ::OnDestroy()
{
    const int iKind = CurveKindOfTitle(m_strKind);
    if (GetCurveSheetWindow(iKind) == GetSafeHwnd())
        SetCurveSheet(iKind, nullptr, false);
    m_pProgress.reset();
    CPropertySheetResizing::OnDestroy();
}

void CModelessPropertySheetFZ::EnableDoButtons(bool bEnable)
{
    if (m_pPageCurveView && m_pPageCurveView->GetSafeHwnd())
        if (CWnd* pButton = m_pPageCurveView->GetDlgItem(IDC_BUTTON_DA_CURVES_DO_IT))
            pButton->EnableWindow(bEnable ? TRUE : FALSE);
    if (m_pPageIV && m_pPageIV->GetSafeHwnd())
        if (CWnd* pButton = m_pPageIV->GetDlgItem(IDC_BUTTON_DA_CURVES_DO_IT2))
            pButton->EnableWindow(bEnable ? TRUE : FALSE);
    for (CPropertyPage* pPage : {static_cast<CPropertyPage*>(m_pPageSimpleParameters.get()),
                                 static_cast<CPropertyPage*>(m_pPageKind.get())})
        if (pPage && pPage->GetSafeHwnd())
            if (CWnd* pButton = pPage->GetDlgItem(IDC_BUTTON_FZ_DO_IT))
                pButton->EnableWindow(bEnable ? TRUE : FALSE);
}

LRESULT CModelessPropertySheetFZ::OnProgressInStatus(WPARAM wParam, LPARAM lParam)
{
    CProgressInStatus::Follow(m_pProgress, PROGRESS_TEXT, wParam, lParam);
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnBroadcastRefresh(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage* pPage = GetActivePage();
    return pPage && pPage->GetSafeHwnd() ? pPage->SendMessage(WM_BROADCAST_REFRESH, wParam, lParam) : 0;
}

LRESULT CModelessPropertySheetFZ::OnBiasRangeChanged(WPARAM wParam, LPARAM lParam)
{
    if (m_pPagePiezoresponse && m_pPagePiezoresponse->GetSafeHwnd())
        m_pPagePiezoresponse->SendMessage(WM_HIGH_VOLTAGE_BIAS_CHANGED, wParam, lParam);
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnSavingNumberChanged(WPARAM wParam, LPARAM lParam)
{
    if (m_pPageCurveView && m_pPageCurveView->GetSafeHwnd())
        m_pPageCurveView->SendMessage(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
    if (m_pPageSimpleParameters && m_pPageSimpleParameters->GetSafeHwnd())
        m_pPageSimpleParameters->SendMessage(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
    if (m_pPageIV && m_pPageIV->GetSafeHwnd())
        m_pPageIV->SendMessage(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
    if (m_pPageProcess && m_pPageProcess->GetSafeHwnd())
        m_pPageProcess->SendMessage(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
    return 0;
}
