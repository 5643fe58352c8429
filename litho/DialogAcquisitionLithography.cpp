#include "litho/DialogAcquisitionLithography.h"

#include <algorithm>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "console/AcquisitionLithography.h"
#include "controls/ControlHelpers.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/run/LithoProgramImage.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Icon.h"
#include "resources/Resource.h"
#include "shell/RemoteControlAccessors.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"

BEGIN_MESSAGE_MAP(CDialogAcquisitionLithography, CZoltDialogBar)
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_LITHOGRAPHY_ACTIVE, &CDialogAcquisitionLithography::OnLithographyActive)
ON_COMMAND(IDC_BUTTON_RUN_GO, &CDialogAcquisitionLithography::OnRunGo)
ON_COMMAND(IDC_BUTTON_RUN_STEP_OVER, &CDialogAcquisitionLithography::OnRunStepOver)
ON_COMMAND(IDC_BUTTON_RUN_STEP_INTO, &CDialogAcquisitionLithography::OnRunStepInto)
ON_COMMAND(IDC_BUTTON_RUN_PAUSE, &CDialogAcquisitionLithography::OnRunPause)
ON_COMMAND(IDC_BUTTON_RUN_RESTART, &CDialogAcquisitionLithography::OnRunRestart)
ON_COMMAND(IDC_CHECK_LITHO_USE_ACTIVATION_BIT, &CDialogAcquisitionLithography::OnUseActivationBit)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_LITHO_ACTIVATION_BIT,
           &CDialogAcquisitionLithography::OnSelectActivationBit)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_RUN_GO, &CDialogAcquisitionLithography::OnUpdateRun)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_RUN_STEP_OVER, &CDialogAcquisitionLithography::OnUpdateRun)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_RUN_STEP_INTO, &CDialogAcquisitionLithography::OnUpdateRun)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_RUN_RESTART, &CDialogAcquisitionLithography::OnUpdateRun)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_RUN_PAUSE, &CDialogAcquisitionLithography::OnUpdateRunPause)
ON_UPDATE_COMMAND_UI(IDC_CHECK_LITHO_USE_ACTIVATION_BIT,
                     &CDialogAcquisitionLithography::OnUpdateUseActivationBit)
ON_MESSAGE(WM_LITHO_DSP_GO, &CDialogAcquisitionLithography::OnActivationBit)
ON_MESSAGE(WM_LITHO_RUN_ENDED, &CDialogAcquisitionLithography::OnRunEnded)
END_MESSAGE_MAP()

namespace
{
std::atomic<CDialogAcquisitionLithography*> s_pBar{nullptr};

constexpr const char* SECTION = "Lithography Settings";
constexpr const char* ACTIVATION_BIT_KEY = "Activation bit";
constexpr const char* INCH_WALKER = "Inch Walker";
constexpr const char* PAUSE_FIRST = "Please pause the execution before deactivating Lithography";
constexpr int TOOLTIP_MS = 10000;
constexpr int ACTION_WAIT_MS = 5;

struct Control_t
{
    UINT nID;
    const char* pszText;
    RECT rect;
};

// The run buttons with the texts beside them.
constexpr Control_t RUN_BUTTONS[] = {
    {IDC_BUTTON_RUN_GO, "Go - Starts or continues running", {8, 40, 40, 64}},
    {IDC_BUTTON_RUN_STEP_OVER, "Step over - Runs a single block", {8, 68, 40, 92}},
    {IDC_BUTTON_RUN_STEP_INTO, "Step into - Runs a single instruction", {8, 96, 40, 120}},
    {IDC_BUTTON_RUN_PAUSE, "Pause - Pauses the execution", {8, 124, 40, 148}},
    {IDC_BUTTON_RUN_RESTART, "Restart - Reinitializes the execution", {8, 152, 40, 176}},
};

CRemoteControlResponse* NewResponse(const CRemoteControlCommandInfo* pCommand, int iStatus)
{
    auto* pResponse = new (std::nothrow) CRemoteControlResponse(pCommand->GetTag(), iStatus, CString());
    if (!pResponse)
        LogMessage("[CDialogAcquisitionLithography::OnRemoteCommand] Out of memory for the answer");
    return pResponse;
}

void PostToMainChannelViewer()
{
    PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_LITHO_REDRAW, 0, 0);
}
// The simulated board runs no downloaded program: there the program runs on the PC, as the
// lithography face runs it.
bool RunsOnThePc()
{
    const CDsp* pDsp = GetDsp();
    return !pDsp || pDsp->IsSimulation();
}
} // namespace

CDialogAcquisitionLithography::CDialogAcquisitionLithography() = default;

CDialogAcquisitionLithography::~CDialogAcquisitionLithography()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetInt(SECTION, ACTIVATION_BIT_KEY, m_iActivationBit);
    CDialogAcquisitionLithography* pThis = this;
    s_pBar.compare_exchange_strong(pThis, nullptr);
}

BOOL CDialogAcquisitionLithography::OnInitDialog()
{
    m_sizeDefault = CSize(260, 190);
    BOOL bMade =
        m_buttonActive.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(8, 8, 40, 32), this,
                              IDC_BUTTON_LITHOGRAPHY_ACTIVE) &&
        m_checkUseActivationBit.Create("Activation bit:", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                                       CRect(48, 12, 150, 30), this, IDC_CHECK_LITHO_USE_ACTIVATION_BIT) &&
        m_comboActivationBit.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(154, 8, 210, 140), this,
                                    IDC_COMBO_LITHO_ACTIVATION_BIT);
    CButton* buttons[] = {&m_buttonGo, &m_buttonStepOver, &m_buttonStepInto, &m_buttonPause,
                          &m_buttonRestart};
    for (std::size_t i = 0; bMade && i < std::size(RUN_BUTTONS); ++i)
    {
        const Control_t& control = RUN_BUTTONS[i];
        const RECT& r = control.rect;
        bMade = buttons[i]->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r, this, control.nID) &&
                m_labels[i].Create(control.pszText, WS_CHILD | WS_VISIBLE,
                                   CRect(r.right + 6, r.top + 4, 256, r.bottom), this, IDC_STATIC);
    }
    return bMade;
}

void CDialogAcquisitionLithography::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText("Lithography");
    m_checkUseActivationBit.SetCheck(0);
    m_bUseActivationBit = false;
    CIniFile* pIni = GetIniFile();
    const double lfStored = pIni && pIni->HasKey(SECTION, ACTIVATION_BIT_KEY)
                                ? pIni->GetNumber(SECTION, ACTIVATION_BIT_KEY)
                                : 0.0;
    m_iActivationBit = std::clamp(static_cast<int>(lfStored), 0, LITHO_ACTIVATION_BITS - 1);
    CHeadSettings head;
    // The inch walker's approach uses bits 0 and 1.
    const int iFirst = CopyActiveHead(&head) && head.GetApproach() == INCH_WALKER ? 2 : 0;
    m_comboActivationBit.ResetContent();
    for (int bit = iFirst; bit < LITHO_ACTIVATION_BITS; ++bit)
    {
        CString text;
        text.Format("%d", bit);
        m_comboActivationBit.AddString(text);
    }
    CString stored;
    stored.Format("%d", m_iActivationBit.load());
    if (m_comboActivationBit.SelectString(-1, stored) < 0)
        m_comboActivationBit.SetCurSel(-1);
    if (CLithoSettings* pSettings = GetLithoSettings())
        pSettings->SetLithoActive(false);
    m_bActivatedByRunCommand = false;
    m_bScanWasRunning = false;
    s_pBar = this;
    SetDspWindow(DSP_WINDOW_LITHOGRAPHY_DIALOG, GetSafeHwnd());
    RefreshLithoState();
    AddToolTipWithDuration(IDC_BUTTON_LITHOGRAPHY_ACTIVE, "Activates / deactivates Lithography mode.",
                           TOOLTIP_MS);
    AddToolTipWithDuration(IDC_CHECK_LITHO_USE_ACTIVATION_BIT,
                           "Activates / deactivates Lithography activation bit.", TOOLTIP_MS);
    AddToolTipWithDuration(IDC_COMBO_LITHO_ACTIVATION_BIT,
                           "Lithography is executed when this bit becomes active", TOOLTIP_MS);
    AddEnableConditions(IDC_BUTTON_LITHOGRAPHY_ACTIVE, 170, 175, 182, 3);
    AddCheckConditions(IDC_BUTTON_LITHOGRAPHY_ACTIVE, 171);
    AddEnableConditions(IDC_CHECK_LITHO_USE_ACTIVATION_BIT, 173, 24, 175, 182);
    AddCheckConditions(IDC_CHECK_LITHO_USE_ACTIVATION_BIT, 169);
    AddEnableConditions(IDC_COMBO_LITHO_ACTIVATION_BIT, 170);
}

void CDialogAcquisitionLithography::OnDestroy()
{
    if (GetDspWindow(DSP_WINDOW_LITHOGRAPHY_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_LITHOGRAPHY_DIALOG, nullptr);
    CDialogAcquisitionLithography* pThis = this;
    s_pBar.compare_exchange_strong(pThis, nullptr);
    // The lamp's icon stays its setter's.
    if (m_buttonActive.GetSafeHwnd())
        DestroyIcon(reinterpret_cast<HICON>(m_buttonActive.SendMessage(BM_SETIMAGE, IMAGE_ICON, 0)));
    CZoltDialogBar::OnDestroy();
}

void CDialogAcquisitionLithography::RefreshLithoState()
{
    const CLithoSettings* pSettings = GetLithoSettings();
    if (m_buttonActive.GetSafeHwnd())
        SetCheckButtonIcon(&m_buttonActive, pSettings && pSettings->IsLithoActive(), true, -1, -1, -1);
}

bool CDialogAcquisitionLithography::CanRun(bool bPaused) const
{
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    const CLithoThread* pThread = GetLithoThread();
    return IsItemEnabledByConditions(IDC_BUTTON_LITHOGRAPHY_ACTIVE) && pManager &&
           !pManager->IsProgramEmpty() && pThread && pThread->IsPaused() == bPaused &&
           !(GetLithoStateFlags() & LITHO_STATE_RETRACE);
}

void CDialogAcquisitionLithography::SwitchOn()
{
    CLithoSettings* pSettings = GetLithoSettings();
    if (!pSettings)
        return;
    const CMicro* pMicro = GetMicro();
    m_bScanWasRunning = pMicro && !pMicro->m_bAcquisitionStopped;
    pSettings->SetLithoActive(true);
    m_bActivatedByRunCommand = false;
    PostToMainChannelViewer();
}

void CDialogAcquisitionLithography::SwitchOnForRun()
{
    SwitchOn();
    m_bActivatedByRunCommand = true;
}

void CDialogAcquisitionLithography::OnLithographyActive()
{
    CLithoSettings* pSettings = GetLithoSettings();
    const CLithoThread* pThread = GetLithoThread();
    if (!pSettings)
        return;
    if (pThread && !pThread->IsPaused() && !pThread->IsSimulation())
    {
        ShowMessage(PAUSE_FIRST);
        return;
    }
    if (!pSettings->IsLithoActive())
    {
        SwitchOn();
        return;
    }
    pSettings->SetLithoActive(false);
    if (m_bScanWasRunning)
        if (CMicro* pMicro = GetMicro())
            pMicro->SetAcquisitionStopped(FALSE);
    PostToMainChannelViewer();
}

void CDialogAcquisitionLithography::Run(void (CMainLithoFrame::*pRun)(bool))
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    const CLithoSettings* pSettings = GetLithoSettings();
    if (!pFrame || !pSettings)
        return;
    if (!pSettings->IsLithoActive())
        SwitchOnForRun();
    (pFrame->*pRun)(RunsOnThePc());
}

void CDialogAcquisitionLithography::OnRunGo()
{
    Run(&CMainLithoFrame::RunGo);
}

void CDialogAcquisitionLithography::OnRunStepOver()
{
    Run(&CMainLithoFrame::RunStepOver);
}

void CDialogAcquisitionLithography::OnRunStepInto()
{
    Run(&CMainLithoFrame::RunStepInto);
}

void CDialogAcquisitionLithography::OnRunPause()
{
    const CLithoSettings* pSettings = GetLithoSettings();
    if (CMainLithoFrame* pFrame = GetMainLithoFrame(); pFrame && pSettings && pSettings->IsLithoActive())
        pFrame->RunPause();
}

void CDialogAcquisitionLithography::OnRunRestart()
{
    const CLithoSettings* pSettings = GetLithoSettings();
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame || !pSettings || !pSettings->IsLithoActive())
        return;
    pFrame->RunRestart();
    PostToMainChannelViewer();
}

void CDialogAcquisitionLithography::OnUpdateRun(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRun(true) ? TRUE : FALSE);
}

void CDialogAcquisitionLithography::OnUpdateRunPause(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRun(false) ? TRUE : FALSE);
}

void CDialogAcquisitionLithography::OnUseActivationBit()
{
    m_bUseActivationBit = m_checkUseActivationBit.GetCheck() != 0;
}

void CDialogAcquisitionLithography::OnUpdateUseActivationBit(CCmdUI* pCmdUI)
{
    if (!IsItemEnabledByConditions(IDC_CHECK_LITHO_USE_ACTIVATION_BIT))
    {
        m_checkUseActivationBit.SetCheck(0);
        m_bUseActivationBit = false;
    }
    OnUpdateItem(pCmdUI);
}

void CDialogAcquisitionLithography::OnSelectActivationBit()
{
    const int iSelected = m_comboActivationBit.GetCurSel();
    if (iSelected < 0)
        return;
    CString text;
    m_comboActivationBit.GetLBText(iSelected, text);
    m_iActivationBit = std::clamp(atoi(text), 0, LITHO_ACTIVATION_BITS - 1);
}

LRESULT CDialogAcquisitionLithography::OnActivationBit(WPARAM, LPARAM)
{
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    if (pManager && !pManager->IsProgramEmpty() && m_bUseActivationBit)
        OnRunGo();
    return 0;
}

LRESULT CDialogAcquisitionLithography::OnRunEnded(WPARAM, LPARAM)
{
    if (m_bActivatedByRunCommand)
        OnLithographyActive();
    const CRemoteControlCommandInfo* pPending = GetPendingRemoteCommand();
    if (pPending && pPending->GetCommandId() == REMOTE_COMMAND_LITHO_RUN_PROGRAM)
    {
        SubmitRemoteResponse(pPending->GetSerial(), NewResponse(pPending, REMOTE_RESPONSE_OK));
        // The program of the code window comes back.
        if (CLithoCodeManager* pManager = GetLithoCodeManager())
            pManager->RecompileAll();
    }
    return 0;
}

CRemoteControlResponse* CDialogAcquisitionLithography::OnRemoteCommand(CRemoteControlCommandInfo* pCommand)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    CLithoCodeManager* pManager = GetLithoCodeManager();
    const CLithoThread* pThread = GetLithoThread();
    const CLithoSettings* pSettings = GetLithoSettings();
    if (!pCommand || pCommand->GetCommandId() != REMOTE_COMMAND_LITHO_RUN_PROGRAM || !pFrame || !pManager ||
        !pThread || !pSettings)
        return CZoltDialogBar::OnRemoteCommand(pCommand);
    // The rules of the bar's own Go, but for the program, which the command brings.
    if (!IsItemEnabledByConditions(IDC_BUTTON_LITHOGRAPHY_ACTIVE) || !pThread->IsPaused() ||
        (GetLithoStateFlags() & LITHO_STATE_RETRACE))
        return NewResponse(pCommand, REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
    int iStatus = REMOTE_RESPONSE_OK;
    if (!pManager->Compile(pCommand->GetArgument(0)))
        iStatus = REMOTE_RESPONSE_INCORRECT_LITHO_CODE;
    else if (pManager->IsProgramEmpty())
        iStatus = REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
    else if (LithoDownloadProgram(pManager->GetRuntimeRecord()) < 0)
        iStatus = REMOTE_RESPONSE_NOT_COMPLETED;
    if (iStatus != REMOTE_RESPONSE_OK)
    {
        // The code window's program comes back; it is downloaded again before the next run.
        pManager->RecompileAll();
        return NewResponse(pCommand, iStatus);
    }
    pManager->SetModified(false);
    if (!pSettings->IsLithoActive())
        SwitchOnForRun();
    const bool bOnThePc = RunsOnThePc();
    pFrame->RunGo(bOnThePc);
    if (CDPRam* pDPRam = bOnThePc ? nullptr : GetDPRam())
    {
        pDPRam->SetAction(DO_NOTHING);
        pDPRam->SetDPRamParameter(LITHO_DSP_RUNNING, LITHO_PARAMETER_STATE);
        pDPRam->SetAction(DO_LITHO_RUN);
    }
    return nullptr;
}

CDialogAcquisitionLithography* GetDialogAcquisitionLithography()
{
    return s_pBar.load(std::memory_order_acquire);
}

CZoltDialogBar* CreateAcquisitionLithographyBar(CFrameWnd* pFrame)
{
    auto* pBar = new (std::nothrow) CDialogAcquisitionLithography;
    if (!pFrame || !pBar ||
        !pBar->Create(pFrame, IDD_DIALOG_ACQUISITION_LITHOGRAPHY, CBRS_LEFT | CBRS_FLYBY,
                      IDD_DIALOG_ACQUISITION_LITHOGRAPHY))
    {
        LogMessage("[CreateAcquisitionLithographyBar] The lithography bar could not be made");
        delete pBar;
        return nullptr;
    }
    pBar->InitToolTips();
    pBar->EnableDocking(CBRS_ALIGN_LEFT);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(pBar);
    pBar->ShowBar(FALSE, false);
    return pBar;
}

void ReloadLithographyDrawingConfigs()
{
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->LoadDrawingConfigs();
}
