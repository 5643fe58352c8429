#include <mutex>

#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "console/WebCamDoc.h"
#include "controls/WizardMessageBoxes.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WaitCursor.h"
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
} // namespace

CString CMainDAFrame::GetWizardModeRefusal() const
{
    if (m_pDADoc && !IsWizardHead(GetHeadSettings()))
        return TEXT_ONLY_AFM_OR_STM;
    if (m_pDialogApproachMotor && m_pDialogApproachMotor->GetSafeHwnd() &&
        m_pDialogApproachMotor->IsWindowVisible())
        return "The Approach dialog should be closed to allow the 'Wizard Mode'.";
    if (const CScanOptions* pOptions = GetScanOptions())
    {
        if (pOptions->m_bRetraceMode)
            return "Please, disable the Retrace scan to allow the 'Wizard Mode'.";
        if (pOptions->m_bJumpingMode)
            return "Please, disable the Jumping scan to allow the 'Wizard Mode'.";
    }
    const CDADoc* pDoc = m_pDADoc;
    if (pDoc && pDoc->GetSpectroscopyImagingSettings() && pDoc->GetSpectroscopyImagingSettings()->m_bActive)
        return "Please, disable the CITS scan to allow the 'Wizard Mode'.";
    if (const C3dModes* pModes = Get3dModes(); pModes && pModes->IsActive())
        return "Please, disable the 3D Modes to allow the 'Wizard Mode'.";
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
        if (IsCurveKindRunning(iKind))
            return CURVE_REFUSALS[iKind];
    if (GetLithoCodeState() & LITHO_STATE_RUNNING)
        return "Please, stop the Lithography acquisition to allow the 'Wizard Mode'.";
    if (const CPlaneScan* pPlane = GetPlaneScan(); pPlane && pPlane->IsActive())
        return "Please, stop the Plane Scan to allow the 'Wizard Mode'.";
    if (const CAtomTrackingData* pTracking = GetAtomTrackingData(); pTracking && pTracking->m_bTrackingOn)
        return "Please, stop the Atom Tracking to allow the 'Wizard Mode'.";
    if (const CEFMData* pEFM = GetEFMData(); pEFM && (pEFM->m_bEFMActive || pEFM->m_bKPMActive))
        return "Please, stop the EFM/KPM process to allow the 'Wizard Mode'.";
    if (const CFastAcqModeSettings* pFast = GetFastAcqModeSettings(); pFast && pFast->IsActive())
        return "Please, stop the Falx Scan to allow the 'Wizard Mode'.";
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
    LoadWizard();
    return TRUE;
}

void CMainDAFrame::LoadWizard()
{
    LogMessage("[CMainDAFrame::LoadWizard] Enters");
    if (m_pDADoc)
    {
        if (m_bIsWizardDAFrame && m_bDAWInitialized)
        {
            LogMessage("[CMainDAFrame::LoadWizard] Exits (1)");
            return;
        }
        if (m_bIsWizardDAFrame)
        {
            // The wizard approaches forward with the multiple-motor heads, backward with the others.
            const CHeadSettings* pHead = GetHeadSettings();
            const bool bForward = pHead && (pHead->GetApproach() == "Multiple Motor" ||
                                            pHead->GetApproach() == "Multiple Piezomotor");
            SetActiveHeadApproachSign(bForward ? 1 : -1);
            m_bDAWInitialized = true;
        }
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
        if (!m_bIsWizardDAFrame && m_pDADoc && !m_bBarState)
        {
            // An advanced face without a saved layout shows the scan control.
            m_bBarState = true;
            if (m_pTopoDlgBar)
                m_pTopoDlgBar->ShowBar(TRUE, false);
        }
    }
    if (auto* pWebCamDoc = dynamic_cast<CWebCamDoc*>(m_pWebCamDoc))
        pWebCamDoc->RefreshToolbar();
    ShowStatusPanes();
    LogMessage("[CMainDAFrame::LoadWizard] Exits(2)");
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

void CMainDAFrame::OnUpdateWizardMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bIsWizardDAFrame ? 1 : 0);
}

void CMainDAFrame::OnUpdateAdvancedMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bIsWizardDAFrame ? 0 : 1);
}
