#include <algorithm>
#include <cstddef>
#include <iterator>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/DspThreadPause.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/DialogScanOptions.h"
#include "console/DialogViewerSettings.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "console/ValuesDlgBar.h"
#include "controls/DialogLayout.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "remote/DialogNanoManipulator.h"

namespace
{
constexpr int MODE_TIP_MS = 10000;
constexpr int ACTION_RETRY_MS = 5;
constexpr int PARAMETER_SCANNING_MODE = 0;
constexpr char CITS_MODE[] = "CITS";
constexpr char UNIT_VOLTS[] = "V";
constexpr char CONTACT_LAYOUT[] = "Contact.view";
constexpr char JUMPING_LAYOUT[] = "Jumping.view";
constexpr char DYNAMIC_LAYOUT[] = "Dynamic.view";

// The switches: the button, its caption, its tip and whether the STM template has it.
struct ModeButton_t
{
    UINT nID;
    const char* pszText;
    const char* pszTip;
    bool bOnSTM;
};
constexpr ModeButton_t MODE_BUTTONS[] = {
    {IDC_CHECK_SCAN_OPTIONS_DYNAMIC, "Dynamic: No", "Activates / deactivates Dynamic mode.", false},
    {IDC_CHECK_SCAN_OPTIONS_JUMPING, "Jumping+: No", "Activates / deactivates Jumping mode plus.", false},
    {IDC_CHECK_SCAN_OPTIONS_RETRACE, "Retrace: No", "Activates / deactivates Retrace mode.", true},
    {IDC_CHECK_SCAN_OPTIONS_CITS, "CITS: No", "Activates / deactivates CITS mode.", true},
};
// Two buttons a row, wide enough for their texts.
constexpr int MODE_BUTTONS_A_ROW = 2;
constexpr int MODE_BUTTON_WIDTH = 72;
constexpr int MODE_BUTTON_ROW = 15;
// The group with one row, and the bar's margin below it.
constexpr int MODES_ONE_ROW_HEIGHT = 32;
constexpr int MODES_MARGIN = 4;

// The panels and lists that show what the mode acquires, and the document's images.
void RefreshAfterModeChange()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
    {
        if (auto* pValues = dynamic_cast<CValuesDlgBar*>(pFrame->m_pValuesDlgBar);
            pValues && pValues->GetSafeHwnd())
            pValues->Refresh();
        if (CDialogViewerSettings* pViewer = pFrame->m_pDialogViewerSettings;
            pViewer && pViewer->GetSafeHwnd())
            pViewer->Refresh();
    }
    if (CDialogFeedback* pFeedbackBar = GetDialogFeedback())
        pFeedbackBar->UpdateChannelCombo();
    if (CDADoc* pDoc = GetDADoc())
        pDoc->ReleaseUnacquiredImages();
}

// New drift references after two images.
void RestartDriftCountdowns()
{
    if (CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings())
    {
        pDrift->m_iXYCountdown = 2;
        pDrift->m_iZCountdown = 2;
    }
}

// The present layouts into the present mode's file.
void SaveCurrentLayout()
{
    CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    if (CIniFile* pFile = pViewers ? pViewers->GetCurrentLayoutFile() : nullptr)
        pViewers->WriteLayouts(*pFile);
}

// The mode's layout file of the layouts' folder, when there is one; else the layouts stay.
void LoadModeLayout(const char* pszName)
{
    CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    CIniFile* pFile = pViewers ? pViewers->GetCurrentLayoutFile() : nullptr;
    if (!pFile)
        return;
    const CString strFolder = CIniFile::GetIniFolder();
    if (!FileExists(AppendPathName(strFolder, pszName)) &&
        !FileExists(AppendPathName(strFolder, CString("Default") + pszName)))
    {
        LogMessage("[CDialogScanOptions] No %s: the layouts stay", pszName);
        return;
    }
    pViewers->ReadLayouts(*pFile);
}

void SetScanSetPoint(double lfVolts)
{
    if (CTopo* pTopo = GetTopo())
        pTopo->SetSetPoint(lfVolts, UNIT_VOLTS);
    if (CTopoDlgBar* pScanBar = GetTopoDlgBar())
        pScanBar->RefreshSetPoint();
}

// The second pass runs the lithography's drawing configurations: the board needs the program
// that holds them before it scans in retrace.
void DownloadRetraceLithography()
{
    const CRetraceSettings* pRetrace = GetRetraceSettings();
    CLithoThread* pLithography = GetLithoThread();
    if (pRetrace && pRetrace->IsRunLithoDrawingConfigurations() && pLithography &&
        !pLithography->DownloadProgram())
        LogMessage("[CDialogScanOptions] The board did not take the lithography program for retrace");
}

bool IsWizardFrame()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame && pFrame->m_bIsWizardDAFrame;
}
} // namespace

// Without a board the host's side switches alone.
bool CDialogScanOptions::HaltBoard()
{
    CDPRam* pDPRam = GetDPRam();
    return !pDPRam || pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
}

bool CDialogScanOptions::ChangeScanningMode(int iCode)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return true;
    pDPRam->SetDPRamParameter(iCode, PARAMETER_SCANNING_MODE);
    if (pDPRam->SetActionAndWait(DO_CHANGE_SCANNING_MODE, ACTION_RETRY_MS))
        return true;
    LogMessage("[CDialogScanOptions] The board did not take scanning mode %d: the mode stays", iCode);
    return false;
}

BOOL CDialogScanOptions::CreateModeButtons(int y)
{
    const DialogButtonRow_t group{IDC_STATIC_SCAN_OPTIONS_SCAN_Z, "Scan Z", BS_GROUPBOX, 2, y, 148,
                                  GetModesHeight() - MODES_MARGIN};
    if (!CreateDialogButton(group, this, m_arrControls))
        return FALSE;
    int iShown = 0;
    for (const ModeButton_t& button : MODE_BUTTONS)
    {
        if (!m_bNormalForceGroup && !button.bOnSTM)
            continue;
        const int x = 6 + iShown % MODE_BUTTONS_A_ROW * MODE_BUTTON_WIDTH;
        const int yButton = y + 11 + iShown / MODE_BUTTONS_A_ROW * MODE_BUTTON_ROW;
        const DialogButtonRow_t row{
            button.nID, button.pszText, BS_AUTOCHECKBOX | BS_PUSHLIKE, x, yButton, MODE_BUTTON_WIDTH - 2, 13};
        if (!CreateDialogButton(row, this, m_arrControls))
            return FALSE;
        ++iShown;
    }
    return TRUE;
}

int CDialogScanOptions::GetModesHeight() const
{
    const auto iShown =
        std::count_if(std::begin(MODE_BUTTONS), std::end(MODE_BUTTONS),
                      [this](const ModeButton_t& button) { return m_bNormalForceGroup || button.bOnSTM; });
    const auto iRows = std::max<std::ptrdiff_t>(1, (iShown + MODE_BUTTONS_A_ROW - 1) / MODE_BUTTONS_A_ROW);
    return MODES_ONE_ROW_HEIGHT + static_cast<int>(iRows - 1) * MODE_BUTTON_ROW;
}

void CDialogScanOptions::InitModeButtons()
{
    for (const ModeButton_t& button : MODE_BUTTONS)
        if (GetDlgItem(static_cast<int>(button.nID)))
            AddToolTipWithDuration(button.nID, button.pszTip, MODE_TIP_MS);
    if (const CFeedback* pFeedback = GetFeedback())
    {
        m_lfContactP = pFeedback->m_lfP;
        m_lfContactI = pFeedback->m_lfI;
    }
    RefreshModeButtons();
}

bool CDialogScanOptions::IsCITSMode()
{
    const CDADoc* pDoc = GetDADoc();
    const CSpectroscopyImagingSettings* pImaging = pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
    return pImaging && pImaging->m_bActive && pImaging->GetScanningMode() == CITS_MODE;
}

void CDialogScanOptions::RefreshModeButtons()
{
    const CScanOptions* pOptions = GetScanOptions();
    if (!pOptions || !GetSafeHwnd())
        return;
    const struct
    {
        UINT nID;
        const char* pszName;
        bool bOn;
    } states[] = {
        {IDC_CHECK_SCAN_OPTIONS_DYNAMIC, "Dynamic", pOptions->m_bDynamicMode},
        {IDC_CHECK_SCAN_OPTIONS_JUMPING, "Jumping+", pOptions->m_bJumpingMode},
        {IDC_CHECK_SCAN_OPTIONS_RETRACE, "Retrace", pOptions->m_bRetraceMode},
        {IDC_CHECK_SCAN_OPTIONS_CITS, "CITS", IsCITSMode()},
    };
    for (const auto& state : states)
    {
        if (!GetDlgItem(static_cast<int>(state.nID)))
            continue;
        SetDlgItemText(static_cast<int>(state.nID), CString(state.pszName) + (state.bOn ? ": Yes" : ": No"));
        SetButtonCheck(state.nID, state.bOn);
    }
}

void CDialogScanOptions::OnUpdateModeButton(CCmdUI* pCmdUI)
{
    // The switches need the acquisition's channels and layouts.
    pCmdUI->Enable(GetDADoc() ? TRUE : FALSE);
}

void CDialogScanOptions::SetDynamicButton(const CString& strText, bool bCheck)
{
    if (!GetDlgItem(static_cast<int>(IDC_CHECK_SCAN_OPTIONS_DYNAMIC)))
        return;
    SetDlgItemText(static_cast<int>(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), strText);
    if (bCheck)
        SetButtonCheck(IDC_CHECK_SCAN_OPTIONS_DYNAMIC, true);
}

void CDialogScanOptions::OnCheckJumping()
{
    CScanOptions* pOptions = GetScanOptions();
    if (!pOptions)
        return;
    const bool bJumping = pOptions->m_bJumpingMode;
    const bool bRetrace = pOptions->m_bRetraceMode;
    {
        const CDspThreadPause pause;
        if (HaltBoard())
        {
            bool bLeft = !bRetrace;
            if (bRetrace && ChangeScanningMode(SCANNING_MODE_NORMAL))
            {
                LeaveRetraceMode();
                bLeft = HaltBoard();
            }
            if (bLeft && ChangeScanningMode(bJumping ? SCANNING_MODE_NORMAL : SCANNING_MODE_JUMPING_PLUS))
            {
                if (bJumping)
                    LeaveJumpingMode();
                else
                    EnterJumpingMode();
            }
        }
    }
    RefreshModeButtons();
}

void CDialogScanOptions::OnCheckRetrace()
{
    CScanOptions* pOptions = GetScanOptions();
    if (!pOptions)
        return;
    const bool bRetrace = pOptions->m_bRetraceMode;
    const bool bJumping = pOptions->m_bJumpingMode;
    // Before the thread is held here: the download holds it by itself and gives it back.
    if (!bRetrace)
        DownloadRetraceLithography();
    {
        const CDspThreadPause pause;
        if (HaltBoard())
        {
            bool bLeft = !bJumping;
            if (bJumping && ChangeScanningMode(SCANNING_MODE_NORMAL))
            {
                LeaveJumpingMode();
                bLeft = HaltBoard();
            }
            if (bLeft && ChangeScanningMode(bRetrace ? SCANNING_MODE_NORMAL : SCANNING_MODE_RETRACE))
            {
                if (bRetrace)
                    LeaveRetraceMode();
                else
                    EnterRetraceMode();
            }
        }
    }
    RefreshModeButtons();
}

void CDialogScanOptions::OnCheckCITS()
{
    CScanOptions* pOptions = GetScanOptions();
    CDADoc* pDoc = GetDADoc();
    CSpectroscopyImagingSettings* pImaging = pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
    if (!pOptions || !pImaging)
    {
        RefreshModeButtons();
        return;
    }
    const bool bCITS = IsCITSMode();
    bool bSwitched = false;
    {
        const CDspThreadPause pause;
        if (HaltBoard() && ChangeScanningMode(bCITS ? SCANNING_MODE_NORMAL : SCANNING_MODE_CITS))
        {
            pImaging->SetScanningMode(CITS_MODE, true);
            pImaging->m_bActive = !bCITS;
            // The offset correction cannot run with the spectroscopy; it is not given back.
            if (!bCITS)
                pOptions->m_bNormalForceOffsetCorrection = false;
            SetButtonCheck(IDC_CHECK_NFOC_ENABLED, pOptions->m_bNormalForceOffsetCorrection);
            bSwitched = true;
        }
    }
    // The spectroscopy-imaging bar opens or closes the live maps with the thread running again:
    // they set the scan's points and frequency.
    if (CMainDAFrame* pFrame = GetMainDAFrame(); bSwitched && pFrame &&
                                                 pFrame->m_pDialogSpectroscopyImagingSettings &&
                                                 pFrame->m_pDialogSpectroscopyImagingSettings->GetSafeHwnd())
        pFrame->m_pDialogSpectroscopyImagingSettings->SendMessage(WM_THREAD_UPDATE, 0, 0);
    RefreshModeButtons();
}

void CDialogScanOptions::EnterRetraceMode()
{
    if (CScanOptions* pOptions = GetScanOptions())
        pOptions->m_bRetraceMode = true;
    RefreshAfterModeChange();
}

void CDialogScanOptions::LeaveRetraceMode()
{
    if (CScanOptions* pOptions = GetScanOptions())
        pOptions->m_bRetraceMode = false;
    RefreshAfterModeChange();
}

void CDialogScanOptions::EnterJumpingMode()
{
    CScanOptions* pOptions = GetScanOptions();
    if (!pOptions)
        return;
    SaveCurrentLayout();
    pOptions->m_bNormalForceOffsetCorrection = false;
    SetButtonCheck(IDC_CHECK_NFOC_ENABLED, false);
    pOptions->SetJumpingMode(true);
    if (CChannelsViewerManager* pViewers = GetChannelsViewerManager())
        pViewers->SwitchToJumpingLayouts();
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_pDialogJumping)
        if (pFrame->m_pDialogJumping->GetSafeHwnd())
            pFrame->m_pDialogJumping->SendMessage(WM_THREAD_UPDATE, 0, 0);
    RestartDriftCountdowns();
    RefreshAfterModeChange();
}

void CDialogScanOptions::LeaveJumpingMode()
{
    CScanOptions* pOptions = GetScanOptions();
    if (!pOptions)
        return;
    SaveCurrentLayout();
    pOptions->SetJumpingMode(false);
    if (CChannelsViewerManager* pViewers = GetChannelsViewerManager())
        pViewers->SwitchFromJumpingLayouts();
    if (CTopoDlgBar* pScanBar = GetTopoDlgBar())
        if (const CTopo* pTopo = GetTopo())
            pScanBar->SetFrequencyAndApply(pTopo->m_lfFrequency, false, false, true);
    RestartDriftCountdowns();
    RefreshAfterModeChange();
}

void CDialogScanOptions::OnCheckDynamic()
{
    ToggleDynamicMode(true);
    if (CDialogFeedback* pFeedbackBar = GetDialogFeedback())
        pFeedbackBar->UpdateChannelCombo();
}

void CDialogScanOptions::SwitchDynamicModeOn(bool bWithdraw)
{
    const CScanOptions* pOptions = GetScanOptions();
    if (pOptions && !pOptions->m_bDynamicMode)
        ToggleDynamicMode(bWithdraw);
}

void CDialogScanOptions::SwitchDynamicModeOff(bool bWithdraw)
{
    const CScanOptions* pOptions = GetScanOptions();
    if (pOptions && pOptions->m_bDynamicMode)
        ToggleDynamicMode(bWithdraw);
}

bool CDialogScanOptions::ToggleDynamicMode(bool bWithdraw)
{
    CScanOptions* pOptions = GetScanOptions();
    CFeedback* pFeedback = GetFeedback();
    CTopo* pTopo = GetTopo();
    CMicro* pMicro = GetMicro();
    CHeadSettings* pHead = GetHeadSettings();
    if (!pOptions || !pFeedback || !pTopo)
        return false;
    const bool bDynamic = pOptions->m_bDynamicMode;
    const CDspThreadPause pause;
    // A board that does not answer keeps the mode it has, and so does the program.
    if (!HaltBoard())
    {
        LogMessage("[CDialogScanOptions::ToggleDynamicMode] The board did not halt: dynamic mode stays %s",
                   bDynamic ? "on" : "off");
        RefreshModeButtons();
        return false;
    }
    SaveCurrentLayout();
    CCommonLockIn* pLockIn = GetLockIn(0);
    const char* pszLayout = DYNAMIC_LAYOUT;
    if (bDynamic)
    {
        SetDynamicButton("Dynamic: No", false);
        if (CChannelsManagerInput* pInputs = GetChannelsManagerInput())
            if (const CChannelInput* pDefault = pInputs->GetDefaultFeedbackChannel())
                pFeedback->SetChannelByNumber(pDefault->GetPrimaryNumber());
        pOptions->SetDynamicMode(false);
        if (pFeedback->IsOn() && bWithdraw && pMicro)
            pMicro->ZWithdrawAndRefresh();
        if (pHead)
            pHead->m_lfPreamplifierGain = m_lfContactPreamplifierGain;
        // The lock-in keeps the dynamic mode's values for the next switch.
        if (pLockIn)
        {
            pLockIn->SetSetPoint(pTopo->GetSetPoint(UNIT_VOLTS));
            pLockIn->SetP(pFeedback->m_lfP);
            pLockIn->SetI(pFeedback->m_lfI);
        }
        SetScanSetPoint(pOptions->m_lfContactSetPoint);
        pFeedback->SetP(m_lfContactP, true, 1, false, false);
        pFeedback->SetI(m_lfContactI, true, 1, false, false);
        // Contact imaging wants the cantilever still: the oscillation and its input go off with
        // the mode, as switching it on turned them on.
        if (pLockIn)
            pLockIn->SetGeneralConmutationIn(false, FALSE);
        if (pMicro)
            pMicro->SetDynamicMode(FALSE);
        pszLayout = IsButtonChecked(IDC_CHECK_SCAN_OPTIONS_JUMPING) ? JUMPING_LAYOUT : CONTACT_LAYOUT;
    }
    else
    {
        SetDynamicButton("Dynamic: Yes", false);
        pOptions->m_lfContactSetPoint = pTopo->GetSetPoint(UNIT_VOLTS);
        m_lfContactP = pFeedback->m_lfP;
        m_lfContactI = pFeedback->m_lfI;
        m_lfContactPreamplifierGain = pHead ? pHead->m_lfPreamplifierGain : 1.0;
        pOptions->SetDynamicMode(true);
        pFeedback->SetChannel(nullptr);
        pOptions->ApplyLockInDynamicSettings(pLockIn, IsWizardFrame());
        if (pLockIn && !IsWizardFrame())
            SetScanSetPoint(pLockIn->GetSetPoint());
    }
    pFeedback->UpdateDSP();
    LoadModeLayout(pszLayout);
    RestartDriftCountdowns();
    RefreshModeButtons();
    TellNanoManipulatorOfDynamicMode(!bDynamic);
    return true;
}
