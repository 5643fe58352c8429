#include "console/ModelessPropertySheetFZ.h"

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/FZDAData.h"
#include "console/CurveFZPropertyPage.h"
#include "console/PageDACurveView.h"
#include "console/PageDAFZSimpleParameters.h"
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
} // namespace

BEGIN_MESSAGE_MAP(CModelessPropertySheetFZ, CPropertySheetResizing)
ON_WM_DESTROY()
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CModelessPropertySheetFZ::OnProgressInStatus)
ON_MESSAGE(WM_BROADCAST_REFRESH, &CModelessPropertySheetFZ::OnBroadcastRefresh)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CModelessPropertySheetFZ::OnSavingNumberChanged)
END_MESSAGE_MAP()

CModelessPropertySheetFZ::CModelessPropertySheetFZ(CWnd* pParentFrame, const CString& strCaption,
                                                   const CString& strKind)
    : CPropertySheetResizing(strCaption, pParentFrame), m_strKind(strKind)
{
    const int iKind = CurveKindOfTitle(strKind);
    if (iKind >= 0 && iKind != CURVE_KIND_GC)
        m_pPageSimpleParameters = std::make_unique<CPageDAFZSimpleParameters>(strKind);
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

void CModelessPropertySheetFZ::AddLevelPages()
{
    const CFZDAData* pData = GetDAData();
    if (!pData)
        return;
    // The selection, kind, view-settings, extra-settings, process, IV and piezoresponse pages are
    // not made yet: each level shows the pages of it that exist.
    const int iLevel = pData->GetInterfaceType();
    if (iLevel == CFZDAData::LEVEL_SIMPLE && m_pPageSimpleParameters)
        AddPage(m_pPageSimpleParameters.get());
    if ((iLevel == CFZDAData::LEVEL_ADVANCED || iLevel == CFZDAData::LEVEL_PFM) && m_pPageCurveView)
        AddPage(m_pPageCurveView.get());
    SetActivePage(0);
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
    if (m_pPageSimpleParameters && m_pPageSimpleParameters->GetSafeHwnd())
        if (CWnd* pButton = m_pPageSimpleParameters->GetDlgItem(IDC_BUTTON_FZ_DO_IT))
            pButton->EnableWindow(bEnable ? TRUE : FALSE);
}

LRESULT CModelessPropertySheetFZ::OnProgressInStatus(WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case CURVE_PROGRESS_CREATE:
        m_pProgress.reset();
        m_pProgress = std::make_unique<CProgressInStatus>(PROGRESS_TEXT, static_cast<int>(lParam));
        break;
    case CURVE_PROGRESS_STEP:
        if (m_pProgress)
            m_pProgress->StepIt();
        break;
    case CURVE_PROGRESS_DELETE:
        m_pProgress.reset();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CModelessPropertySheetFZ::OnBroadcastRefresh(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage* pPage = GetActivePage();
    return pPage && pPage->GetSafeHwnd() ? pPage->SendMessage(WM_BROADCAST_REFRESH, wParam, lParam) : 0;
}

LRESULT CModelessPropertySheetFZ::OnSavingNumberChanged(WPARAM wParam, LPARAM lParam)
{
    if (m_pPageCurveView && m_pPageCurveView->GetSafeHwnd())
        m_pPageCurveView->SendMessage(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
    if (m_pPageSimpleParameters && m_pPageSimpleParameters->GetSafeHwnd())
        m_pPageSimpleParameters->SendMessage(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
    return 0;
}
