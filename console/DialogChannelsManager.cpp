#include "console/DialogChannelsManager.h"

#include <iterator>
#include <vector>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/Micro.h"
#include "console/ChannelsManagerSheetInterface.h"
#include "console/ChannelsManagerTabCtrl.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FileDialog.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/ZoltFileDialog.h"

BEGIN_MESSAGE_MAP(CDialogChannelsManager, CDialogResizing)
ON_COMMAND(IDC_BUTTON_DEFAULT_CONFIGURATION, &CDialogChannelsManager::OnDefaultConfiguration)
ON_COMMAND(IDC_BUTTON_CM_IN_ENABLE_ALL, &CDialogChannelsManager::OnEnableAll)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_LOAD, &CDialogChannelsManager::OnLoad)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_SAVE, &CDialogChannelsManager::OnSave)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_APPLY, &CDialogChannelsManager::OnApply)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_OK, &CDialogChannelsManager::OnOK)
ON_MESSAGE(WM_TAB_PAGE_CHANGED, &CDialogChannelsManager::OnTabChanged)
ON_WM_DESTROY()
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CHANNELS_MANAGER_APPLY, &CDialogChannelsManager::OnUpdateApply)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_DEFAULT_CONFIGURATION, &CDialogChannelsManager::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CM_IN_ENABLE_ALL, &CDialogChannelsManager::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CHANNELS_MANAGER_LOAD, &CDialogChannelsManager::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CHANNELS_MANAGER_SAVE, &CDialogChannelsManager::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CHANNELS_MANAGER_OK, &CDialogChannelsManager::OnUpdateAlways)
END_MESSAGE_MAP()

bool CDialogChannelsManager::s_bDontAskLoad = false;

namespace
{
ChannelsManagerSheetMaker g_pfnSheetMaker = nullptr;

constexpr char INPUT_FILTER[] = "Input Channels Manager Configuration Files (*.cma)|*.cma||";
constexpr char OUTPUT_FILTER[] = "Output Channels Manager Configuration Files (*.cma)|*.cma||";
constexpr char EXTENSION[] = "cma";

// The tabs in their order; the jumping-plus group only on heads other than STM ones.
struct Tab_t
{
    const char* pszTitle;
    int iKind;
    bool bNotOnSTM;
};
constexpr Tab_t TABS[] = {
    {"Standard Input Channels", CHANNELS_MANAGER_SHEET_STANDARD, false},
    {"Retrace Input Channels", CHANNELS_MANAGER_SHEET_RETRACE, false},
    {"Jumping+ Input Channels", CHANNELS_MANAGER_SHEET_JUMPING_PLUS, true},
    {"Output Channels Manager", CHANNELS_MANAGER_SHEET_OUTPUT, false},
};

// The sheet object of the kind, or an empty page that shows nothing.
CWnd* MakeSheet(int iKind)
{
    CWnd* pSheet = g_pfnSheetMaker ? g_pfnSheetMaker(iKind) : nullptr;
    return pSheet ? pSheet : new CWnd;
}
} // namespace

void SetChannelsManagerSheetMaker(ChannelsManagerSheetMaker pfnMaker)
{
    g_pfnSheetMaker = pfnMaker;
}

ChannelsManagerSheetMaker GetChannelsManagerSheetMaker()
{
    return g_pfnSheetMaker;
}

CDialogChannelsManager::CDialogChannelsManager(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_CHANNELSMANAGER, pParent),
      m_pTabs(std::make_unique<CChannelsManagerTabCtrl>())
{
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "Default Configuration for Inputs", BS_PUSHBUTTON | WS_TABSTOP, 0, 257, 120, 14,
         IDC_BUTTON_DEFAULT_CONFIGURATION},
        {"Button", "Enable All Channels", BS_PUSHBUTTON | WS_TABSTOP, 123, 257, 71, 14,
         IDC_BUTTON_CM_IN_ENABLE_ALL},
        {"Button", "Load", BS_PUSHBUTTON | WS_TABSTOP, 216, 257, 16, 14, IDC_BUTTON_CHANNELS_MANAGER_LOAD},
        {"Button", "Save", BS_PUSHBUTTON | WS_TABSTOP, 238, 257, 16, 14, IDC_BUTTON_CHANNELS_MANAGER_SAVE},
        {"Button", "Apply", BS_PUSHBUTTON | WS_TABSTOP, 280, 257, 40, 14, IDC_BUTTON_CHANNELS_MANAGER_APPLY},
        {"Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 321, 257, 40, 14, IDC_BUTTON_CHANNELS_MANAGER_OK},
        {"Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 363, 257, 40, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(408, 273, arrItems);
}

CDialogChannelsManager::~CDialogChannelsManager() = default;

std::unique_ptr<CChannelsManagerDialogInterface> CDialogChannelsManager::Make()
{
    return std::make_unique<CDialogChannelsManager>(GetMainDAFrame());
}

INT_PTR CDialogChannelsManager::DoModal()
{
    return CDialogResizing::DoModal();
}

bool CDialogChannelsManager::IsSTMHead() const
{
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    return bSTM;
}

BOOL CDialogChannelsManager::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    m_bSTM = IsSTMHead();
    if (!m_pTabs->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(0, 4, 404, 250), this,
                         IDC_TAB_CHANNELS_MANAGER))
        return FALSE;
    for (const Tab_t& tab : TABS)
        if (!(tab.bNotOnSTM && m_bSTM))
            m_pTabs->AddPage(MakeSheet(tab.iKind), 0, tab.pszTitle);
    const struct
    {
        UINT nIcon;
        UINT nID;
        const char* pszTip;
    } icons[] = {{IDI_ICON_HEURISTIC_LOAD, IDC_BUTTON_CHANNELS_MANAGER_LOAD, "Loads a configuration"},
                 {IDI_ICON_SAVE, IDC_BUTTON_CHANNELS_MANAGER_SAVE, "Saves the current configuration"}};
    for (const auto& icon : icons)
    {
        if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(icon.nID))))
            SetButtonIcon(icon.nIcon, pButton, 0.85);
        AddToolTip(icon.nID, icon.pszTip);
    }
    ShowInputButtons();
    return TRUE;
}

int CDialogChannelsManager::GetInputTabCount() const
{
    return m_bSTM ? 2 : 3;
}

int CDialogChannelsManager::GetTabCount() const
{
    return m_pTabs->GetSafeHwnd() ? m_pTabs->GetPageCount() : 0;
}

CString CDialogChannelsManager::GetTabTitle(int iTab) const
{
    return m_pTabs->GetSafeHwnd() ? m_pTabs->GetItemText(iTab) : CString();
}

bool CDialogChannelsManager::IsInputTab() const
{
    return m_pTabs->GetCurrentPageIndex() < GetInputTabCount();
}

void CDialogChannelsManager::SelectTab(int iTab)
{
    if (!m_pTabs->GetSafeHwnd() || iTab < 0 || iTab >= GetTabCount())
        return;
    // As a click on the tab: the tab control hears of it and may keep the current one.
    m_pTabs->SetCurFocus(iTab);
    NMHDR header{m_pTabs->GetSafeHwnd(), IDC_TAB_CHANNELS_MANAGER, TCN_SELCHANGE};
    SendMessage(WM_NOTIFY, IDC_TAB_CHANNELS_MANAGER, reinterpret_cast<LPARAM>(&header));
    ShowInputButtons();
}

CChannelsManagerSheetInterface* CDialogChannelsManager::GetSheet(int iTab) const
{
    if (iTab < 0 || iTab >= GetTabCount())
        return nullptr;
    return dynamic_cast<CChannelsManagerSheetInterface*>(m_pTabs->GetPage(iTab));
}

CChannelsManagerPageInterface* CDialogChannelsManager::GetActivePage() const
{
    CChannelsManagerSheetInterface* pSheet = GetSheet(m_pTabs->GetCurrentPageIndex());
    return pSheet ? pSheet->GetActiveManagerPage() : nullptr;
}

CChannelsManager* CDialogChannelsManager::GetManager(bool bInput) const
{
    return bInput ? static_cast<CChannelsManager*>(GetChannelsManagerInput())
                  : static_cast<CChannelsManager*>(GetChannelsManagerOutput());
}

void CDialogChannelsManager::ShowInputButtons()
{
    for (const UINT nID : {IDC_BUTTON_DEFAULT_CONFIGURATION, IDC_BUTTON_CM_IN_ENABLE_ALL})
        if (CWnd* pButton = GetDlgItem(static_cast<int>(nID)))
            pButton->ShowWindow(IsInputTab() ? SW_SHOW : SW_HIDE);
}

void CDialogChannelsManager::OnDestroy()
{
    for (const UINT nID : {IDC_BUTTON_CHANNELS_MANAGER_LOAD, IDC_BUTTON_CHANNELS_MANAGER_SAVE})
        if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))))
            DestroyButtonIcon(pButton);
    CDialogResizing::OnDestroy();
}

LRESULT CDialogChannelsManager::OnTabChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowInputButtons();
    return 0;
}

void CDialogChannelsManager::StoreSide(bool bInput)
{
    const int iFirst = bInput ? 0 : GetOutputTab();
    const int iLast = bInput ? GetInputTabCount() : GetOutputTab() + 1;
    for (int i = iFirst; i < iLast; ++i)
        if (CChannelsManagerSheetInterface* pSheet = GetSheet(i))
            pSheet->StoreAllPages();
}

bool CDialogChannelsManager::ApplyAndClose(bool bCheckActivePage)
{
    CChannelsManagerPageInterface* pPage = GetActivePage();
    if (bCheckActivePage && pPage && pPage->IsModified() && !pPage->ValidateAndApply())
        return false;
    CDADoc* pDoc = GetDADoc();
    if (!pDoc)
        return false;
    // The scan reads the channel lists under this lock.
    const int iWait = pDoc->WaitMutex(DADOC_MUTEX_LINE_COPY, m_dwLockBoundMs);
    if (iWait != static_cast<int>(WAIT_OBJECT_0) && iWait != static_cast<int>(WAIT_ABANDONED))
    {
        LogMessage("[CDialogChannelsManager::ApplyAndClose] The channel lists stayed locked for %lu ms",
                   static_cast<unsigned long>(m_dwLockBoundMs));
        ShowMessageBox(LOCK_TEXT, MB_ICONEXCLAMATION);
        return false;
    }
    if (CChannelsManagerSheetInterface* pSheet = GetSheet(m_pTabs->GetCurrentPageIndex()))
        pSheet->ReactivateActivePage();
    StoreSide(true);
    StoreSide(false);
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    EndDialog(IDOK);
    return true;
}

void CDialogChannelsManager::OnOK()
{
    ApplyAndClose(true);
}

void CDialogChannelsManager::OnApply()
{
    CChannelsManagerPageInterface* pPage = GetActivePage();
    CChannelsManagerSheetInterface* pSheet = GetSheet(m_pTabs->GetCurrentPageIndex());
    if (!pPage || !pSheet)
        return;
    if (pPage->ValidateAndApply())
        pSheet->ReactivateActivePage();
    if (!pPage->IsInputPage())
        pSheet->RefreshPages(pPage);
}

void CDialogChannelsManager::OnEnableAll()
{
    m_bEnableAll = true;
    if (!ApplyAndClose(false))
        m_bEnableAll = false;
}

void CDialogChannelsManager::OnDefaultConfiguration()
{
    const CString strPrimary = m_strPendingPrimary;
    m_strPendingPrimary.Empty();
    LoadConfiguration(strPrimary, IsInputTab(), CString());
}

void CDialogChannelsManager::OnLoad()
{
    const bool bInput = IsInputTab();
    CZoltFileDialog dialog(TRUE, EXTENSION, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           bInput ? INPUT_FILTER : OUTPUT_FILTER, this, 1);
    if (dialog.DoModal() != IDOK)
        return;
    LoadConfiguration(CString(), bInput, dialog.GetPathName());
}

void CDialogChannelsManager::OnSave()
{
    const bool bInput = IsInputTab();
    CZoltFileDialog dialog(FALSE, EXTENSION, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           bInput ? INPUT_FILTER : OUTPUT_FILTER, this, 1);
    if (dialog.DoModal() != IDOK)
        return;
    // What could not be applied is not written either.
    if (!ApplyAndClose(true))
        return;
    CChannelsManager* pManager = GetManager(bInput);
    if (!pManager || !pManager->SaveToFile(dialog.GetPathName()))
    {
        LogMessage("[CDialogChannelsManager::OnSave] The configuration was not written to %s",
                   dialog.GetPathName().GetString());
        return;
    }
    m_bSaved = true;
}

void CDialogChannelsManager::LoadConfiguration(const CString& strPrimary, bool bInput, const CString& strFile)
{
    if (!s_bDontAskLoad)
    {
        CString strQuestion = LOSE_ALL_TEXT;
        if (!strPrimary.IsEmpty())
            strQuestion.Format(LOSE_PRIMARY_TEXT, strPrimary.GetString());
        bool bDontAsk = false;
        const int iAnswer = ShowMessageBoxEx(strQuestion, MB_YESNO | MB_ICONQUESTION, "", &bDontAsk, 0) &
                            ~static_cast<int>(MB_CHECKBOXCHECKED);
        if (iAnswer != IDYES)
            return;
        s_bDontAskLoad = bDontAsk;
    }
    CChannelsManager* pManager = GetManager(bInput);
    if (!pManager)
        return;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro ? pMicro->StopThread(TRUE, TRUE, TRUE) : FALSE;
    if (pMicro)
    {
        pMicro->DoDSPAction(DO_NOTHING);
        Sleep(LOAD_PAUSE_MS);
    }
    pManager->SetLoadRequest(true, strPrimary, strFile);
    if (!strPrimary.IsEmpty())
        ApplyAndClose(false);
    else
    {
        // The other side keeps its edits, stored in its default file; this side's are dropped.
        StoreSide(!bInput);
        if (CChannelsManager* pOther = GetManager(!bInput))
            pOther->SaveToFile(CString());
        EndDialog(IDCANCEL);
    }
    if (bStopped)
        pMicro->RestartThread();
}

void CDialogChannelsManager::OnUpdateApply(CCmdUI* pCmdUI)
{
    const CChannelsManagerPageInterface* pPage = GetActivePage();
    pCmdUI->Enable(pPage && pPage->IsModified());
}

void CDialogChannelsManager::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
