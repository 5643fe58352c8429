#include "modes/wizard/WizardPropertyPage.h"

#include "foundation/Logger.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

CWizardPropertyPage::CWizardPropertyPage(UINT nIDTemplate, int iLogical, const char* pszInfo,
                                         const std::vector<CDialog::UnitItem_t>& arrItems)
    : CWizardPropertyPage(nIDTemplate, iLogical, pszInfo, arrItems, WizardStepPictures_t{})
{
}

CWizardPropertyPage::CWizardPropertyPage(UINT nIDTemplate, int iLogical, const char* pszInfo,
                                         const std::vector<CDialog::UnitItem_t>& arrItems,
                                         const WizardStepPictures_t& pictures)
    : CZoltPropertyPage(nIDTemplate), m_iLogical(iLogical), m_arrStepPictures(pictures.arrSteps)
{
    std::vector<CDialog::UnitItem_t> arrAll = {
        {"Static", "", SS_LEFT, 4, 2, 200, 10, IDC_STATIC_BANNER},
        {"Static", "", SS_LEFT, WIZARD_PAGE_CX - 54, 2, 50, 10, IDC_STATIC_STEP},
        {"Static", pszInfo, SS_LEFT, 4, 14, WIZARD_PAGE_CX - 8, pictures.iInfoHeight, IDC_STATIC_INFO},
    };
    arrAll.insert(arrAll.end(), arrItems.begin(), arrItems.end());
    const WizardStepPictureLayout_t& layout = pictures.layout;
    for (std::size_t i = 0; i < pictures.arrSteps.size(); ++i)
    {
        const int x = layout.x + static_cast<int>(i) * layout.dx;
        const int y = layout.y + static_cast<int>(i) * layout.dy;
        arrAll.push_back({"Button", "", WIZARD_PICTURE_STYLE, x, y, 22, 17, pictures.arrSteps[i].nButton});
        arrAll.push_back({"Static", pictures.arrSteps[i].pszCaption, SS_LEFT, x + 26, y + 1,
                          layout.iCaptionWidth, 16, IDC_STATIC});
    }
    SetTemplateInDialogUnits(WIZARD_PAGE_CX, WIZARD_PAGE_CY, arrAll);
}

BOOL CWizardPropertyPage::OnInitDialog()
{
    CZoltPropertyPage::OnInitDialog();
    // The explanations and captions, boxes of two lines or more, break into lines.
    CRect twoLines(0, 0, 0, WIZARD_TWO_LINES_HEIGHT);
    MapDialogRect(&twoLines);
    CWnd* pFirst = GetWindow(GW_CHILD);
    for (CWnd* pChild = pFirst; pChild;)
    {
        CRect rect;
        pChild->GetWindowRect(&rect);
        if (auto* pText = dynamic_cast<CStatic*>(pChild);
            pText && (pText->GetStyle() & SS_TYPEMASK) == SS_LEFT && rect.Height() >= twoLines.Height())
            pText->SetWordWrap(true);
        pChild = pChild->GetWindow(GW_HWNDNEXT);
        if (pChild == pFirst)
            break;
    }
    for (const WizardStepPicture_t& step : m_arrStepPictures)
        ShowPicture(step.nButton, step.nPicture, WIZARD_STEP_PICTURE_SIZE);
    return TRUE;
}

CWizardPropertySheet* CWizardPropertyPage::GetSheet() const
{
    return dynamic_cast<CWizardPropertySheet*>(m_pParentWnd);
}

bool CWizardPropertyPage::IsSkipping() const
{
    const CWizardPropertySheet* pSheet = GetSheet();
    return !pSheet || pSheet->m_bSkip;
}

BOOL CWizardPropertyPage::OnWizardFinish()
{
    Log(": Acquire");
    if (CWizardPropertySheet* pSheet = GetSheet())
        pSheet->JumpToAcquire(m_iLogical);
    return FALSE;
}

BOOL CWizardPropertyPage::OnQueryCancel()
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet || !pSheet->ConfirmCancel())
        return FALSE;
    Log(": Cancel");
    return TRUE;
}

void CWizardPropertyPage::Log(const char* pszSuffix) const
{
    LogMessage("[WIZARD] %s%s", GetRuntimeClassName(), pszSuffix ? pszSuffix : "");
}

void CWizardPropertyPage::MarkDone(bool bDone)
{
    if (CWizardPropertySheet* pSheet = GetSheet())
        pSheet->SetPageDone(m_iLogical, bDone, true);
}

void CWizardPropertyPage::ReportDone() const
{
    const CWizardPropertySheet* pSheet = GetSheet();
    const CWizardPropertyPage* pAcquire = pSheet ? pSheet->GetAcquirePage() : nullptr;
    if (pAcquire && pAcquire->GetSafeHwnd())
        ::PostMessage(pAcquire->GetSafeHwnd(), WM_WIZARD_PAGE_DONE, static_cast<WPARAM>(m_iLogical), 0);
}

void CWizardPropertyPage::SetItemText(UINT nID, const CString& strText)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->SetWindowText(strText);
}

void CWizardPropertyPage::ShowItem(UINT nID, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CWizardPropertyPage::EnableItem(UINT nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CWizardPropertyPage::ShowStep(int iAFMStep, int iSTMStep)
{
    const CWizardPropertySheet* pSheet = GetSheet();
    CString strStep;
    strStep.Format("Step %d", pSheet && !pSheet->m_bAFM ? iSTMStep : iAFMStep);
    SetItemText(IDC_STATIC_STEP, strStep);
}

CWizardPropertyPage::~CWizardPropertyPage()
{
    for (const auto& [nButton, hIcon] : m_mapPictures)
        if (hIcon)
            DestroyIcon(hIcon);
}

void CWizardPropertyPage::UseWizardProgressBar(UINT nID)
{
    CWnd* pTemplate = GetDlgItem(static_cast<int>(nID));
    if (!pTemplate)
        return;
    CRect rect;
    pTemplate->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const bool bVisible = pTemplate->IsWindowVisible() != FALSE;
    pTemplate->DestroyWindow();
    auto pBar = std::make_unique<CProgressCtrlX>();
    if (!pBar->Create(WS_CHILD | (bVisible ? WS_VISIBLE : 0), rect, this, nID))
        return;
    CWizardDAData::StyleProgressBar(*pBar);
    m_arrProgressBars.push_back(std::move(pBar));
}

void CWizardPropertyPage::ShowPicture(UINT nButton, UINT nPicture, int iSize)
{
    CWnd* pButton = GetDlgItem(static_cast<int>(nButton));
    if (!pButton || !nPicture)
        return;
    const auto hIcon = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCEA(static_cast<int>(nPicture)),
                                                    IMAGE_ICON, iSize, iSize, LR_DEFAULTCOLOR));
    pButton->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon));
    HICON& hShown = m_mapPictures[nButton];
    if (hShown)
        DestroyIcon(hShown);
    hShown = hIcon;
}
