#include <memory>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/HeadSettings.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
// The one-page steps of the wizard toolbar.
struct WizardPageCommand_t
{
    UINT nID;
    int iPage;
    // Only for this head type; null for any.
    const char* pszHeadType;
};

constexpr WizardPageCommand_t PAGE_COMMANDS[] = {
    {ID_BUTTON_WIZARD_LASER, WIZARD_STEP_LASER, "AFM"},
    {ID_BUTTON_WIZARD_STM_HEAD_SAMPLE, WIZARD_STEP_LASER, "STM"},
    {ID_BUTTON_WIZARD_PHOTODIODE, WIZARD_STEP_PHOTODIODE, "AFM"},
    {ID_BUTTON_WIZARD_DYNAMIC, WIZARD_STEP_DYNAMIC, "AFM"},
    {ID_BUTTON_WIZARD_APPROACH, WIZARD_STEP_APPROACH, nullptr},
    {ID_BUTTON_WIZARD_TOPO, WIZARD_STEP_TOPO, nullptr},
};

const WizardPageCommand_t* FindPageCommand(UINT nID)
{
    for (const WizardPageCommand_t& row : PAGE_COMMANDS)
        if (row.nID == nID)
            return &row;
    return nullptr;
}
} // namespace

bool CMainDAFrame::RunWizard(int iPage, bool bLive)
{
    if (m_pWizard)
        return m_pAcquisitionSettings && m_pAcquisitionSettings->m_bShowWizardWelcome;
    LogMessage("[CMainDAFrame::RunWizard] %d", iPage);
    std::unique_ptr<CWizardPropertySheet> pSheet = iPage < 0
                                                       ? std::make_unique<CWizardPropertySheet>()
                                                       : std::make_unique<CWizardPropertySheet>(iPage, bLive);
    pSheet->m_pParentWnd = this;
    pSheet->SetWizardMode();
    m_pWizard = pSheet.get();
    pSheet->DoModal();
    m_pWizard = nullptr;
    return m_pAcquisitionSettings && m_pAcquisitionSettings->m_bShowWizardWelcome;
}

void CMainDAFrame::OnStartWizard()
{
    RunWizard(-1, m_pDADoc != nullptr);
}

void CMainDAFrame::OnWizardHead()
{
    RunWizard(WIZARD_STEP_HEAD, false);
}

void CMainDAFrame::OnWizardPage(UINT nID)
{
    if (const WizardPageCommand_t* pRow = FindPageCommand(nID))
        RunWizard(pRow->iPage, true);
}

void CMainDAFrame::OnSetStartWizard()
{
    if (m_bIsWizardDAFrame)
        OnStartWizard();
}

void CMainDAFrame::OnUpdateStartWizard(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pWizard == nullptr);
}

void CMainDAFrame::OnUpdateWizardPage(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID == ID_BUTTON_WIZARD_HEAD)
    {
        pCmdUI->Enable(m_pWizard == nullptr);
        return;
    }
    const WizardPageCommand_t* pRow = FindPageCommand(pCmdUI->m_nID);
    const CHeadSettings* pHead = m_pHeadSettings.get();
    const bool bHead = pRow && (!pRow->pszHeadType || (pHead && pHead->GetType() == pRow->pszHeadType));
    pCmdUI->Enable(pRow && bHead && m_pDADoc && !m_pWizard);
}
