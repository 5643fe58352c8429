#include <mutex>
#include <utility>
#include <vector>

#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/EFMData.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PhotodiodeData.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/GeneralScreenToolbar.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "console/WebCamDoc.h"
#include "console/ZoomPreviewView.h"
#include "controls/WizardMessageBoxes.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowHandles.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/RemoteControlThreadCommands.h"
#include "resources/Resource.h"
#include "shell/HeadTypeResources.h"
#include "shell/ZoltDialogBar.h"

namespace
{
constexpr char TEXT_ONLY_AFM_OR_STM[] =
    "Right now the 'Wizard Mode' is only available with 'Afm Head' or 'Stm Head' and 'DC Motor' approach.";
constexpr char TEXT_RETURN_TO_WIZARD[] =
    "<center>If you would like to return to the ' Wizard Mode '</center><br>"
    "<center>look up for the wizard's blue hat in the toolbar.</center>";
constexpr char CAPTION_WIZARD_INFO[] = "Acquisition Wizard - Info";
// The main viewer in the wizard: the levelled topography, so titled.
constexpr char TEXT_WIZARD_VIEWER_TITLE[] = "Topography (nm): Flattened";
constexpr char WIZARD_VIEWER_CHANNEL[] = "Topography";
constexpr char WIZARD_VIEWER_UNIT[] = "nm";
constexpr char WIZARD_VIEWER_FILTER[] = "Plane";
// A lithography program runs while bit 0 of the lithography face's state is set.
constexpr int LITHO_STATE_RUNNING = 0x1;

// The curve kinds' refusals, in the kinds' order.
constexpr const char* CURVE_REFUSALS[CURVE_KIND_COUNT] = {
    "Please, stop FZ Curve acquisition to allow the 'Wizard Mode'.",
    "Please, stop IZ Curve acquisition to allow the 'Wizard Mode'.",
    "Please, stop IV Curve acquisition to allow the 'Wizard Mode'.",
    "Please, stop ZV Curve acquisition to allow the 'Wizard Mode'.",
    "Please, stop Generic Curve acquisition to allow the 'Wizard Mode'."};

// The head the wizard leads through: an AFM or STM head approaching by its DC motor(s).
bool IsWizardHead(const CHeadSettings* pHead)
{
    if (!pHead)
        return false;
    const bool bType = pHead->GetType() == HEAD_TYPE_AFM || pHead->GetType() == HEAD_TYPE_STM;
    const bool bApproach = pHead->GetApproach() == "DC Motor" || pHead->GetApproach() == "Multiple Motor";
    return bType && bApproach;
}

// The bar's button clicked as the user would: at once, or once the frame is back in its message
// loop.
void ClickButton(CWnd* pBar, UINT nID, bool bNow)
{
    CWnd* pButton = pBar->GetDlgItem(static_cast<int>(nID));
    if (pButton && bNow)
        pButton->SendMessage(BM_CLICK, 0, 0);
    else if (pButton)
        pButton->PostMessage(BM_CLICK, 0, 0);
}

bool IsCurveRunning(const CCurveAcqSettings* pSettings)
{
    return pSettings && pSettings->m_pThread && !pSettings->m_pThread->IsStopped();
}

// A state that keeps the face out of wizard mode while it lasts, with the text that says so.
struct WizardRefusal_t
{
    const char* pszText;
    bool (*pfnHolds)(const CMainDAFrame& frame);
};

// Tested in this order, the first that holds is shown; the curve runs come after these.
constexpr WizardRefusal_t WIZARD_REFUSALS[] = {
    {TEXT_ONLY_AFM_OR_STM,
     [](const CMainDAFrame& frame) { return frame.GetDADocument() && !IsWizardHead(GetHeadSettings()); }},
    {"The Photodiode dialog should be closed to allow the 'Wizard Mode'.",
     [](const CMainDAFrame& frame) { return frame.m_pDialogPhotodiode != nullptr; }},
    {"The Approach dialog should be closed to allow the 'Wizard Mode'.",
     [](const CMainDAFrame& frame)
     {
         const CDialog* pPanel = frame.GetApproachPanel();
         return pPanel && pPanel->GetSafeHwnd() && pPanel->IsWindowVisible();
     }},
    {"Please, disable the Retrace scan to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CScanOptions* pOptions = GetScanOptions();
         return pOptions && pOptions->m_bRetraceMode;
     }},
    {"Please, disable the Jumping scan to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CScanOptions* pOptions = GetScanOptions();
         return pOptions && pOptions->m_bJumpingMode;
     }},
    {"Please, disable the CITS scan to allow the 'Wizard Mode'.",
     [](const CMainDAFrame& frame)
     {
         const CDADoc* pDoc = frame.GetDADocument();
         return pDoc && pDoc->GetSpectroscopyImagingSettings() &&
                pDoc->GetSpectroscopyImagingSettings()->m_bActive;
     }},
    {"Please, disable the 3D Modes to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const C3dModes* pModes = Get3dModes();
         return pModes && pModes->IsActive();
     }},
    {"Please, stop the Movie acquisition to allow the 'Wizard Mode'.",
     [](const CMainDAFrame& frame) { return frame.m_pDialogMovieAcquisitionInProgress != nullptr; }},
};

constexpr WizardRefusal_t WIZARD_LATE_REFUSALS[] = {
    {"Please, stop the Lithography acquisition to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&) { return (GetLithoCodeState() & LITHO_STATE_RUNNING) != 0; }},
    {"Please, stop the Plane Scan to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CPlaneScan* pPlane = GetPlaneScan();
         return pPlane && pPlane->IsActive();
     }},
    {"Please, stop the Atom Tracking to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CAtomTrackingData* pTracking = GetAtomTrackingData();
         return pTracking && pTracking->m_bTrackingOn;
     }},
    {"Please, stop the Nanomapulation to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CManipulationSettings* pSettings = GetManipulationSettings();
         return pSettings && pSettings->m_bActive;
     }},
    {"Please, stop the EFM/KPM process to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CEFMData* pEFM = GetEFMData();
         return pEFM && (pEFM->m_bEFMActive || pEFM->m_bKPMActive);
     }},
    {"Please, stop Force Calibration FZ Curve to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CForceCaliData* pCalibration = GetForceCaliData();
         return pCalibration && IsCurveRunning(pCalibration->GetFZSettings());
     }},
    {"Please, stop the Remote Control Commands to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
         return pServer && pServer->IsConnected();
     }},
    {"Please, stop the Falx Scan to allow the 'Wizard Mode'.",
     [](const CMainDAFrame&)
     {
         const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
         return pFast && pFast->IsActive();
     }},
    {"Please, stop the NanoManipulator to allow the 'Wizard Mode'.", [](const CMainDAFrame& frame)
     { return frame.m_pDialogNanoManipulator && frame.m_pDialogNanoManipulator->IsListening(); }},
};
} // namespace

CString CMainDAFrame::GetWizardModeRefusal() const
{
    for (const WizardRefusal_t& refusal : WIZARD_REFUSALS)
        if (refusal.pfnHolds(*this))
            return refusal.pszText;
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
        if (IsCurveKindRunning(iKind))
            return CURVE_REFUSALS[iKind];
    for (const WizardRefusal_t& refusal : WIZARD_LATE_REFUSALS)
        if (refusal.pfnHolds(*this))
            return refusal.pszText;
    return CString();
}

BOOL CMainDAFrame::CanEnterWizardMode()
{
    const CString strRefusal = GetWizardModeRefusal();
    if (strRefusal.IsEmpty())
        return TRUE;
    ShowMessageBox(strRefusal, MB_OK | MB_ICONERROR);
    return FALSE;
}

BOOL CMainDAFrame::SetAcquisitionMode(BOOL bWizard)
{
    LogMessage("[CMainDAFrame::SetAcquisitionMode] %s", bWizard ? "Wizard" : "Advanced");
    m_bIsWizardDAFrame = bWizard != FALSE;
    m_bDAWInitialized = false;
    if (GetSafeHwnd())
    {
        // Both modes take their toolbars and layout from the head's resource, so the change is
        // forced; the advanced layout is kept when the wizard comes, and comes back with the
        // advanced mode.
        const CHeadSettings* pHead = GetHeadSettings();
        const UINT nResource = m_uiLastToolBarId != 0
                                   ? m_uiLastToolBarId
                                   : GetAcquisitionResourceId(pHead ? pHead->GetType() : CString(), -1);
        SetToolBarsForResource(nResource, TRUE, bWizard, 0);
    }
    LoadWizard(TRUE, TRUE);
    return TRUE;
}

void CMainDAFrame::LoadWizard(BOOL bOffer, BOOL bSecond)
{
    LogMessage("[CMainDAFrame::LoadWizard] Enters");
    if (m_pDADoc)
    {
        if (m_bIsWizardDAFrame)
        {
            // The face is changed under a held scan.
            if (CMicro* pMicro = GetMicro(); pMicro && GetThreadDSP())
                pMicro->SetThreadActionAndWait(THREAD_DO_NOTHING);
            if (m_bDAWInitialized)
            {
                // Prepared already in this acquisition: the scan only goes on.
                ResumeScanForWizard();
                RunMainViewerAutoScale();
                LogMessage("[CMainDAFrame::LoadWizard] Exits (1)");
                return;
            }
            PrepareWizardFace(bSecond);
        }
        else
            PrepareAdvancedFace();
        CArray<CZoltDialogBar*> arrBars;
        CArray<CWnd*> arrCurveFrames;
        {
            std::lock_guard<std::mutex> lock(m_mxDialogBars);
            arrBars.Copy(m_arrayDialogBar);
            arrCurveFrames.Copy(m_arrayCurveFrames);
        }
        // Wizard mode shows its own bar alone; the advanced layout brought the others back.
        for (int i = 0; i < arrBars.GetSize(); ++i)
        {
            CZoltDialogBar* pBar = arrBars[i];
            if (pBar && pBar->GetSafeHwnd() && (pBar == m_pWizardDialogDA || m_bIsWizardDAFrame))
                pBar->ShowBar(pBar == m_pWizardDialogDA && m_bIsWizardDAFrame, false);
        }
        for (int i = 0; i < arrCurveFrames.GetSize(); ++i)
            if (CWnd* pFrame = arrCurveFrames[i]; pFrame && pFrame->GetSafeHwnd())
                pFrame->ShowWindow(m_bIsWizardDAFrame ? SW_HIDE : SW_SHOW);
        ShowToolWindowsForMode();
        ShowExtraChannelViewers(m_bIsWizardDAFrame ? SW_HIDE : SW_SHOW);
        // The wizard face leads the user without the gamepad.
        PostMessage(WM_JOYSTICK_ENABLE, m_bIsWizardDAFrame ? 0 : 1, 0);
        if (!m_bIsWizardDAFrame && m_pDADoc && !m_bBarState)
        {
            // An advanced face without a saved layout shows the scan control.
            m_bBarState = true;
            if (m_pTopoDlgBar)
                m_pTopoDlgBar->ShowBar(TRUE, false);
        }
        SetMainViewerTitle(m_bIsWizardDAFrame ? TEXT_WIZARD_VIEWER_TITLE : GENERAL_SCREEN_TITLE);
        if (m_bIsWizardDAFrame)
        {
            // The wizard's windows side by side.
            PostMessage(WM_COMMAND, ID_WINDOW_TILE_VERT, 0);
            OfferWizardStart(bOffer);
        }
    }
    if (auto* pWebCamDoc = dynamic_cast<CWebCamDoc*>(m_pWebCamDoc))
        pWebCamDoc->RefreshToolbar();
    ShowStatusPanes();
    LogMessage("[CMainDAFrame::LoadWizard] Exits(2)");
}

void CMainDAFrame::PrepareWizardFace(BOOL bSecond)
{
    ShowTopographyInMainViewer();
    if (CScanOptions* pOptions = GetScanOptions())
    {
        // The wizard scans every line both ways, from the bottom up, turning round by its share.
        pOptions->SetYScanMode(0);
        if (pOptions->m_iXScanMode != X_SCAN_FORWARD_BACKWARD)
            pOptions->SetXScanMode(X_SCAN_FORWARD_BACKWARD);
        pOptions->SetRoundPercent(CWizardDAData::GetAFMRoundPercent(), true);
    }
    // The wizard approaches forward with the multiple-motor heads, backward with the others.
    const CHeadSettings* pHead = GetHeadSettings();
    const bool bForward =
        pHead && (pHead->GetApproach() == "Multiple Motor" || pHead->GetApproach() == "Multiple Piezomotor");
    SetActiveHeadApproachSign(bForward ? 1 : -1);
    if (CFeedback* pFeedback = GetFeedback())
    {
        // P and I keep the wizard's ratio; the values themselves stay the user's.
        pFeedback->m_lfPIFactor = CWizardDAData::GetFeedbackRatio();
        pFeedback->m_bPIConnected = CWizardDAData::IsAFMFeedbackRatioOn();
        if (CDialogFeedback* pBar = GetDialogFeedback(); pBar && pBar->GetSafeHwnd())
            pBar->UpdateChainButton();
    }
    if (CGainsManager* pGains = GetGainsManager())
        pGains->SetAutomatic(true);
    if (CWizardDAData* pWizard = GetWizardDAData())
        pWizard->AdjustWizardNumPoints();
    ResumeScanForWizard();
    if (const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
        pDrift && m_pDialogDriftCorrectionSettings && m_pDialogDriftCorrectionSettings->GetSafeHwnd())
    {
        // The wizard corrects the Z drift between images, never along them: the bar's own
        // switches do it, as a click would. The continuous correction holds the discrete one's
        // switch: it goes first, and the bar's switches follow before the second click.
        if (pDrift->m_bContinuousZ)
        {
            ClickButton(m_pDialogDriftCorrectionSettings, IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z,
                        true);
            m_pDialogDriftCorrectionSettings->OnUpdateCmdUI(this, FALSE);
        }
        if (!pDrift->m_bAutoZOffsetCorrection)
            ClickButton(m_pDialogDriftCorrectionSettings, IDC_CHECK_AUTO_Z_OFFSET_CORRECTION, false);
    }
    if (bSecond)
        RunMainViewerAutoScale();
    m_bDAWInitialized = true;
}

void CMainDAFrame::PrepareAdvancedFace()
{
    if (m_pTopoDlgBar && m_pTopoDlgBar->GetSafeHwnd())
    {
        m_pTopoDlgBar->UpdateSaveButton();
        m_pTopoDlgBar->UpdateToolTips();
    }
    if (CParentChannelsView* pViewer = GetChannelViewer(0); pViewer && pViewer->GetSafeHwnd())
        pViewer->Invalidate();
}

void CMainDAFrame::ShowTopographyInMainViewer()
{
    CParentChannelsView* pViewer = GetChannelViewer(0);
    CViewerSettings* pSettings = pViewer ? pViewer->GetWindowSettings(0) : nullptr;
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pSettings || !pInputs)
        return;
    pInputs->EnableWizardChannels();
    CViewerChannelSettings* pSlot = pSettings->GetChannelSettings(0);
    if (auto* pChannel = dynamic_cast<CChannelInput*>(pInputs->FindChannel(WIZARD_VIEWER_CHANNEL)))
        pSlot->SetChannel(pChannel);
    pSlot->SetUnit(WIZARD_VIEWER_UNIT);
    pSlot->m_strFilter = WIZARD_VIEWER_FILTER;
    pViewer->Enable3DImageLayer(true);
    pViewer->SyncTransparentColorLayer(0, true);
    pViewer->RedrawLiveView(0);
}

void CMainDAFrame::SetMainViewerTitle(const char* pszTitle)
{
    const CParentChannelsView* pViewer = GetChannelViewer(0);
    if (CFrameWnd* pFrame = pViewer ? pViewer->GetParentFrame() : nullptr; pFrame && pFrame->GetSafeHwnd())
        pFrame->SetWindowText(pszTitle);
}

void CMainDAFrame::ResumeScanForWizard()
{
    if (auto* pScreen = dynamic_cast<CGeneralScreenView*>(GetChannelViewer(0)))
        pScreen->Go();
    if (CTopo* pTopo = GetTopo())
        pTopo->m_bResumeScan = true;
    CMicro* pMicro = GetMicro();
    if (pMicro && GetThreadDSP() && !pMicro->SetThreadActionAndWait(THREAD_DO_SCANXY))
        LogMessage("[CMainDAFrame::ResumeScanForWizard] The DSP thread did not take the scan back");
}

void CMainDAFrame::RunMainViewerAutoScale()
{
    const auto* pScreen = dynamic_cast<CGeneralScreenView*>(GetChannelViewer(0));
    if (CGeneralScreenToolbar* pToolBar = pScreen ? pScreen->GetToolBar() : nullptr;
        pToolBar && pToolBar->GetSafeHwnd())
        pToolBar->SendMessage(WM_COMMAND, IDC_EDIT_WIZARD_AUTO, 0);
}

void CMainDAFrame::OfferWizardStart(BOOL bOffer)
{
    const CDsp* pDsp = GetDsp();
    const CHeadSettings* pHead = GetHeadSettings();
    if (!pDsp || pDsp->IsSimulation() || !bOffer || !m_bIsWizardDAFrame || !pHead ||
        pHead->GetType() != HEAD_TYPE_AFM)
        return;
    // A lit laser tells that the wizard has led this user already.
    const CElectronics* pUnit = GetElectronics();
    if (pUnit && pUnit->IsLaserOn())
        return;
    if (CDADoc* pDoc = m_pDADoc; pDoc && pDoc->m_pPhotodiodeData)
        pDoc->m_pPhotodiodeData->SetLaser(true);
    if (CWizardDAData::AskStartWizard())
        SendMessage(WM_COMMAND, ID_SET_START_WIZARD, 0);
}

void CMainDAFrame::ShowToolWindowsForMode()
{
    if (!m_bIsWizardDAFrame)
    {
        // Only what the wizard hid comes back: a window hidden by its own user stays so.
        const std::vector<HWND> arrHidden = std::exchange(m_arrHiddenByWizard, {});
        for (const HWND hWnd : arrHidden)
            if (CWnd* pWnd = ::IsWindow(hWnd) ? CWnd::FromHandle(hWnd) : nullptr)
                pWnd->ShowWindow(SW_SHOW);
        return;
    }
    std::vector<HWND> arrWindows;
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        for (int i = 0; i < m_arrayDialog.GetSize(); ++i)
            if (const CDialog* pDialog = m_arrayDialog[i])
                arrWindows.push_back(pDialog->GetSafeHwnd());
        for (int i = 0; i < m_arrayDialogFrames.GetSize(); ++i)
            if (const CWnd* pFrame = m_arrayDialogFrames[i])
                arrWindows.push_back(pFrame->GetSafeHwnd());
    }
    // The position and zoom-preview windows are tool frames too.
    for (CView* pView : {static_cast<CView*>(m_pPositionView), static_cast<CView*>(m_pZoomPreviewView)})
        if (const CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr)
            arrWindows.push_back(pFrame->GetSafeHwnd());
    for (const HWND hWnd : arrWindows)
        if (CWnd* pWnd = hWnd && ::IsWindow(hWnd) ? CWnd::FromHandle(hWnd) : nullptr;
            pWnd && pWnd->IsWindowVisible())
        {
            pWnd->ShowWindow(SW_HIDE);
            m_arrHiddenByWizard.push_back(hWnd);
        }
}

void CMainDAFrame::OnWizardMode()
{
    if (!m_pDADoc || CanEnterWizardMode())
        SetAcquisitionMode(TRUE);
}

void CMainDAFrame::OnAdvancedMode()
{
    if (!m_pAcquisitionSettings)
        return;
    if (m_pAcquisitionSettings->m_bShowReturnToWizard)
    {
        bool bDontShowAgain = false;
        ShowWizardMessageBox(TEXT_RETURN_TO_WIZARD, CAPTION_WIZARD_INFO, MB_OK, MB_ICONINFORMATION,
                             IDI_ICON_WIZARD, 0, &bDontShowAgain);
        if (bDontShowAgain)
            m_pAcquisitionSettings->m_bShowReturnToWizard = false;
    }
    SetAcquisitionMode(FALSE);
    m_bIsInAdvancedAcquisition = m_pDADoc != nullptr;
}

void CMainDAFrame::OnChangeDAMode()
{
    const CWaitCursor wait;
    if (m_bIsWizardDAFrame)
        OnAdvancedMode();
    else
        OnWizardMode();
}

void CMainDAFrame::OnWindowTileVert()
{
    MDITile(MDITILE_VERTICAL);
}

void CMainDAFrame::OnUpdateWizardMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bIsWizardDAFrame ? 1 : 0);
}

void CMainDAFrame::OnUpdateAdvancedMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bIsWizardDAFrame ? 0 : 1);
}
