#include "modes/wizard/WizardPropertySheet.h"

#include <algorithm>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "dsp/Dsp.h"
#include "foundation/Logger.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertyPageAcquire.h"
#include "modes/wizard/WizardPropertyPageApproach.h"
#include "modes/wizard/WizardPropertyPageDynamic.h"
#include "modes/wizard/WizardPropertyPageHead.h"
#include "modes/wizard/WizardPropertyPageIntro.h"
#include "modes/wizard/WizardPropertyPageLaser.h"
#include "modes/wizard/WizardPropertyPagePhotodiode.h"
#include "modes/wizard/WizardPropertyPageSample.h"
#include "modes/wizard/WizardPropertyPageTopo.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
bool IsActiveHeadAFM()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->IsAFM();
}

CAcquisitionSettings* GetSettings()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetAcquisitionSettingsObject() : nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CWizardPropertySheet, CZoltPropertySheet)
ON_COMMAND(ID_BUTTON_WIZARD_INTRO_CHECK, &CWizardPropertySheet::OnIntroCheck)
ON_MESSAGE(WM_WIZARD_PHOTODIODE_DISPLAY, &CWizardPropertySheet::OnPhotodiodeDisplay)
END_MESSAGE_MAP()

CWizardPropertySheet::CWizardPropertySheet() : CZoltPropertySheet("Zolt Acquisition Wizard")
{
    m_bAFM = IsActiveHeadAFM();
    m_strSetPointUnit = m_bAFM ? "V" : "nA";
    AddWizardPage(std::make_unique<CWizardPropertyPageIntro>());
    AddWizardPage(std::make_unique<CWizardPropertyPageHead>());
    AddWizardPage(std::make_unique<CWizardPropertyPageLaser>());
    AddWizardPage(std::make_unique<CWizardPropertyPageSample>());
    AddWizardPage(std::make_unique<CWizardPropertyPagePhotodiode>());
    AddWizardPage(std::make_unique<CWizardPropertyPageDynamic>());
    AddWizardPage(std::make_unique<CWizardPropertyPageApproach>());
    AddWizardPage(std::make_unique<CWizardPropertyPageTopo>());
    AddWizardPage(std::make_unique<CWizardPropertyPageAcquire>());
    InitWizard(HasDocument());
    if (HasDocument())
        RemovePagesForHead();
}

CWizardPropertySheet::CWizardPropertySheet(int iLogicalPage, bool bLive)
    : CZoltPropertySheet("Zolt Acquisition Wizard")
{
    m_bAFM = IsActiveHeadAFM();
    m_strSetPointUnit = m_bAFM ? "V" : "nA";
    switch (iLogicalPage)
    {
    case WIZARD_STEP_HEAD:
        AddWizardPage(std::make_unique<CWizardPropertyPageHead>());
        break;
    case WIZARD_STEP_LASER:
        if (m_bAFM)
            AddWizardPage(std::make_unique<CWizardPropertyPageLaser>());
        else
            AddWizardPage(std::make_unique<CWizardPropertyPageSample>());
        break;
    case WIZARD_STEP_PHOTODIODE:
        AddWizardPage(std::make_unique<CWizardPropertyPagePhotodiode>());
        break;
    case WIZARD_STEP_DYNAMIC:
        AddWizardPage(std::make_unique<CWizardPropertyPageDynamic>());
        break;
    case WIZARD_STEP_APPROACH:
        AddWizardPage(std::make_unique<CWizardPropertyPageApproach>());
        break;
    case WIZARD_STEP_TOPO:
        AddWizardPage(std::make_unique<CWizardPropertyPageTopo>());
        break;
    case WIZARD_STEP_ACQUIRE:
        AddWizardPage(std::make_unique<CWizardPropertyPageAcquire>());
        break;
    default:
        LogMessage("[WIZARD] CWizardPropertySheet: no page %d", iLogicalPage);
        break;
    }
    InitWizard(bLive);
}

CWizardPropertySheet::~CWizardPropertySheet()
{
    if (m_bLive)
        if (CTopo* pTopo = GetTopo())
            pTopo->m_bResumeScan = true;
    if (GetSafeHwnd())
        DestroyWindow();
}

void CWizardPropertySheet::AddWizardPage(std::unique_ptr<CWizardPropertyPage> pPage)
{
    AddPage(pPage.get());
    m_arrWizardPages.push_back(std::move(pPage));
}

void CWizardPropertySheet::InitWizard(bool bLive)
{
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_psh.dwFlags |= PSH_WIZARDHASFINISH;
    m_tbDone.fill(false);
    m_bLive = bLive;
    m_iBackPage = -1;
    m_bAskOnCancel = true;
    m_bSkip = true;
    if (bLive)
        if (CTopo* pTopo = GetTopo())
            pTopo->m_bResumeScan = false;
}

bool CWizardPropertySheet::HasDocument()
{
    return GetDADoc() != nullptr;
}

bool CWizardPropertySheet::IsSimulated()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsSimulation();
}

BOOL CWizardPropertySheet::OnInitDialog()
{
    CZoltPropertySheet::OnInitDialog();
    CRect rectClient;
    GetClientRect(&rectClient);
    if (m_checkIntro.Create("Do not show the introduction page next time.",
                            WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX,
                            CRect(8, rectClient.bottom - 34, 318, rectClient.bottom - 14), this,
                            ID_BUTTON_WIZARD_INTRO_CHECK))
    {
        const CAcquisitionSettings* pSettings = GetSettings();
        m_checkIntro.SetCheck(pSettings && !pSettings->m_bShowWizardWelcome ? 1 : 0);
    }
    const CAcquisitionSettings* pSettings = GetSettings();
    const bool bShowWelcome = pSettings && pSettings->m_bShowWizardWelcome;
    if (IsMultiPage())
    {
        for (int i = 1; i < GetPageCount(); ++i)
            SetActivePage(i);
        m_bSkip = false;
        const struct
        {
            UINT nID;
            const char* pszText;
        } texts[] = {
            {ID_WIZNEXT, "Next >"}, {ID_WIZBACK, "< Back"}, {ID_WIZFINISH, "Acquire"}, {IDCANCEL, "Cancel"}};
        for (const auto& text : texts)
            if (CWnd* pButton = GetDlgItem(text.nID))
                pButton->SetWindowText(text.pszText);
        SetPageDone(0, true, false);
        ShowIntroCheck(bShowWelcome);
        ActivatePage(0, 1);
    }
    else
    {
        m_bSkip = false;
        for (const UINT nID : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH})
            if (CWnd* pButton = GetDlgItem(nID))
                pButton->ShowWindow(SW_HIDE);
        if (CWnd* pCancel = GetDlgItem(IDCANCEL))
            pCancel->SetWindowText("OK");
        ShowIntroCheck(false);
        if (CWizardPropertyPage* pPage = GetWizardPage(0, false))
        {
            if (CWnd* pStep = pPage->GetDlgItem(IDC_STATIC_STEP))
                pStep->ShowWindow(SW_HIDE);
            pPage->OnSetActive();
        }
    }
    AddToolTip(ID_WIZBACK, "Go back to the previous step.");
    AddToolTip(ID_WIZNEXT, "Advance to the next step.");
    AddToolTip(ID_WIZFINISH, "Finish this process.");
    AddToolTip(IDCANCEL, "Close the dialog.");
    UpdateFinishTooltip(false);
    return TRUE;
}

int CWizardPropertySheet::MapPage(int iLogical) const
{
    if (iLogical >= WIZARD_STEP_INTRO && iLogical <= WIZARD_STEP_DYNAMIC)
        return iLogical;
    switch (iLogical)
    {
    case WIZARD_STEP_APPROACH:
        return m_bAFM ? 5 : 3;
    case WIZARD_STEP_TOPO:
        return m_bAFM ? 6 : 4;
    case WIZARD_STEP_ACQUIRE:
        if (!HasDocument())
            return 8;
        return m_bAFM ? 7 : 5;
    default:
        return -1;
    }
}

void CWizardPropertySheet::SetPageDone(int iPage, bool bDone, bool bMap)
{
    const int iIndex = bMap ? MapPage(iPage) : iPage;
    if (iIndex < 0 || iIndex >= WIZARD_PAGE_SLOTS)
    {
        LogMessage("[WIZARD] CWizardPropertySheet: SetPageDone of no page (%d)", iPage);
        return;
    }
    m_tbDone[static_cast<size_t>(iIndex)] = bDone;
}

bool CWizardPropertySheet::IsPageDone(int iPage, bool bMap) const
{
    const int iIndex = bMap ? MapPage(iPage) : iPage;
    if (iIndex < 0 || iIndex >= WIZARD_PAGE_SLOTS)
    {
        LogMessage("[WIZARD] CWizardPropertySheet: IsPageDone of no page (%d)", iPage);
        return false;
    }
    return m_tbDone[static_cast<size_t>(iIndex)];
}

bool CWizardPropertySheet::AreAllPagesDone() const
{
    return CountPagesNotDone() == 0;
}

int CWizardPropertySheet::CountPagesNotDone() const
{
    const int iPages = std::min(GetPageCount(), WIZARD_PAGE_SLOTS);
    return static_cast<int>(std::count(m_tbDone.begin(), m_tbDone.begin() + iPages, false));
}

CWizardPropertyPage* CWizardPropertySheet::GetWizardPage(int iPage, bool bMap) const
{
    if (GetPageCount() == 1)
        return dynamic_cast<CWizardPropertyPage*>(GetPage(0));
    const int iIndex = bMap ? MapPage(iPage) : iPage;
    if (iIndex < 0 || iIndex >= GetPageCount())
    {
        LogMessage("[WIZARD] CWizardPropertySheet: GetPage of no page (%d)", iPage);
        return nullptr;
    }
    return dynamic_cast<CWizardPropertyPage*>(GetPage(iIndex));
}

int CWizardPropertySheet::FindLogical(int iLogical) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (const auto* pPage = dynamic_cast<const CWizardPropertyPage*>(GetPage(i));
            pPage && pPage->GetLogicalPage() == iLogical)
            return i;
    return -1;
}

CWizardPropertyPage* CWizardPropertySheet::GetAcquirePage() const
{
    const int iIndex = FindLogical(WIZARD_STEP_ACQUIRE);
    return iIndex >= 0 ? dynamic_cast<CWizardPropertyPage*>(GetPage(iIndex)) : nullptr;
}

void CWizardPropertySheet::RemovePagesForHead()
{
    if (GetPageCount() != WIZARD_PAGE_SLOTS)
        return;
    std::vector<CPropertyPage*> arrGone;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        auto* pPage = dynamic_cast<CWizardPropertyPage*>(GetPage(i));
        if (!pPage)
            continue;
        const bool bSample = dynamic_cast<CWizardPropertyPageSample*>(pPage) != nullptr;
        const int iLogical = pPage->GetLogicalPage();
        const bool bAFMOnly =
            !bSample && (iLogical == WIZARD_STEP_LASER || iLogical == WIZARD_STEP_PHOTODIODE ||
                         iLogical == WIZARD_STEP_DYNAMIC);
        if ((m_bAFM && bSample) || (!m_bAFM && bAFMOnly))
            arrGone.push_back(pPage);
    }
    for (CPropertyPage* pPage : arrGone)
    {
        RemovePage(pPage);
        std::erase_if(m_arrWizardPages,
                      [pPage](const std::unique_ptr<CWizardPropertyPage>& p) { return p.get() == pPage; });
    }
    LogMessage("[WIZARD] CWizardPropertySheet: RemovePagesForHead %s", m_bAFM ? "AFM" : "STM");
}

void CWizardPropertySheet::JumpToAcquire(int iLogical)
{
    m_iBackPage = MapPage(iLogical);
    const int iAcquire = FindLogical(WIZARD_STEP_ACQUIRE);
    if (iAcquire >= 0)
        SetActivePage(iAcquire);
}

void CWizardPropertySheet::SetSetPoint(double lfValue)
{
    CTopo* pTopo = GetTopo();
    if (!pTopo)
        return;
    pTopo->SetSetPoint(lfValue, m_strSetPointUnit);
    if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && pBar->GetSafeHwnd())
        pBar->RefreshSetPoint();
    if (CMicro* pMicro = GetMicro())
        pMicro->ChangeSetPoint(pTopo->m_lfSetPoint);
}

void CWizardPropertySheet::UpdateFinishTooltip(bool bFinished)
{
    if (!IsMultiPage())
        UpdateToolTip(ID_WIZFINISH, "OK");
    else
        UpdateToolTip(ID_WIZFINISH, bFinished
                                        ? "Wizard finished, start acquiring an image."
                                        : "Skip all wizard pages, directly to the last one to acquire.");
}

bool CWizardPropertySheet::ConfirmCancel()
{
    if (IsMultiPage() && m_bAskOnCancel &&
        ShowWizardBox("Do you want to exit the Zolt Wizard?", "Acquisition Wizard - Cancel", MB_YESNO,
                      MB_USERICON, 1) != IDYES)
        return false;
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->LoadWizard(FALSE, TRUE);
    if (CZoltDialogBar* pBar = CWizardDAData::GetWizardBar(); pBar && pBar->GetSafeHwnd())
        pBar->SendMessage(WM_TIMER, WIZARD_SIZE_TIMER, 0);
    return true;
}

void CWizardPropertySheet::ShowIntroCheck(bool bShow)
{
    if (m_checkIntro.GetSafeHwnd())
        m_checkIntro.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CWizardPropertySheet::OnIntroCheck()
{
    if (CAcquisitionSettings* pSettings = GetSettings())
        pSettings->m_bShowWizardWelcome = !pSettings->m_bShowWizardWelcome;
}

LRESULT CWizardPropertySheet::OnPhotodiodeDisplay(WPARAM wParam, LPARAM lParam)
{
    if (CPropertyPage* pPage = GetActivePage(); pPage && pPage->GetSafeHwnd())
        pPage->SendMessage(WM_WIZARD_PHOTODIODE_DISPLAY, wParam, lParam);
    return 0;
}
