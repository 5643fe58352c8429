#include <memory>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/Topo.h"
#include "console/DialogSavingOptionsWizard.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardMessages.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ZoltDialogBar.h"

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

// The wizard would start a second acquisition beside another instance's.
bool RefuseBesideOtherAcquisition(const CMainDAFrame* pFrame)
{
    if (!pFrame->IsAcquisitionRunningElsewhere())
        return false;
    ShowWizardBox(
        "Another Zolt Acquisition version is running,\nto start the Wizard please stop that version.",
        "Acquisition Wizard - Error", MB_OK, MB_ICONERROR, 1);
    return true;
}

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
    if (!RefuseBesideOtherAcquisition(this))
        RunWizard(-1, m_pDADoc != nullptr);
}

void CMainDAFrame::OnWizardHead()
{
    if (!RefuseBesideOtherAcquisition(this))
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

void CMainDAFrame::OnWizardSaveScannedImage()
{
    if (CWizardDAData* pData = m_pDADoc ? GetWizardDAData() : nullptr)
        pData->SaveData();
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

void CMainDAFrame::OnWizardSave()
{
    CMicro* pMicro = GetMicro();
    CSavingOptions* pOptions = GetSavingOptions();
    CTopo* pTopo = GetTopo();
    if (!pMicro || !pOptions || !pTopo)
        return;
    if (CWizardDAData::IsSavingAll())
    {
        CWizardDAData::SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVE_CONT);
        pMicro->SetSaveImageToDisk(FALSE);
    }
    pOptions->SetSavingType(SAVING_TYPE_ONE);
    pTopo->ToggleSaving();
    CWizardDAData::ShowSaveButtonsState();
}

void CMainDAFrame::OnWizardSaveAll()
{
    CMicro* pMicro = GetMicro();
    CSavingOptions* pOptions = GetSavingOptions();
    CTopo* pTopo = GetTopo();
    if (!pMicro || !pOptions || !pTopo)
        return;
    if (pMicro->m_bSaveImageToDisk && pOptions->m_iSavingType != SAVING_TYPE_CONTINUOUS)
    {
        CWizardDAData::SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVE);
        if (m_pWizardDialogDA && m_pWizardDialogDA->GetSafeHwnd())
            ::PostMessage(m_pWizardDialogDA->GetSafeHwnd(), WM_WIZARD_PROGRESS, 1, 1);
        pMicro->SetSaveImageToDisk(FALSE);
    }
    pOptions->SetSavingType(SAVING_TYPE_CONTINUOUS);
    if (CWizardDAData::IsSavingAll())
    {
        pTopo->ToggleSaving();
        CWizardDAData::SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVE_CONT);
        return;
    }
    CDialogSavingOptionsWizard dialog(IDD_DIALOG_SAVING_OPTIONS_WIZARD, this);
    dialog.DoModal();
    if (dialog.m_bCancelled)
        return;
    pTopo->ToggleSaving();
    CWizardDAData::SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVING_CONT);
}

void CMainDAFrame::OnUpdateWizardSave(CCmdUI* pCmdUI)
{
    const CMicro* pMicro = GetMicro();
    pCmdUI->Enable(m_pDADoc != nullptr);
    pCmdUI->SetCheck(pMicro && pMicro->m_bSaveImageToDisk && !CWizardDAData::IsSavingAll() ? 1 : 0);
}

void CMainDAFrame::OnUpdateWizardSaveAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDADoc != nullptr);
    pCmdUI->SetCheck(CWizardDAData::IsSavingAll() ? 1 : 0);
}

LRESULT CMainDAFrame::OnSetToolBarButtonImage(WPARAM wParam, LPARAM lParam)
{
    // The bar may have gone with a change of head since the request was posted.
    auto* pBar = reinterpret_cast<CZoltToolBar*>(wParam);
    for (INT_PTR i = 0; pBar && i < m_arrToolBars.GetSize(); ++i)
        if (m_arrToolBars[i] == pBar)
        {
            SetToolbarButtonImage(pBar, HIWORD(lParam), LOWORD(lParam));
            break;
        }
    return 0;
}
