#include <algorithm>
#include <iterator>
#include <new>

#include "acquisition/DADoc.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "console/MainDAFrame.h"
#include "controls/ZoltStatusBar.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/ProgramVersion.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/DockState.h"
#include "resources/Resource.h"
#include "shell/HeadTypeResources.h"
#include "shell/ZoltDialogBar.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr char TOOLBAR_INI[] = "Toolbar.ini";
// The coarse-motion button's names, by the head's coarse motion.
constexpr char APPROACH_OMICRON_NC_AFM[] = "Omicron NC-AFM";
constexpr char APPROACH_NC_AFM_INTERFACE[] = "NC-AFM Interface";
constexpr char COARSE_MOTION_MIRROR[] = "Mirror motion";
constexpr char COARSE_MOTION_OPTICAL_FIBER[] = "Optical Fiber motion";
constexpr char COARSE_MOTION_XY[] = "Coarse XY motion";
constexpr char CONTROL_BARS_INI[] = "ControlBars.ini";
constexpr char ANTI_NOISE_THREAD_NAME[] = "Anti Noise";
// The watcher idles; it is raised to the highest priority to be stopped.
constexpr int ANTI_NOISE_PRIORITY = -15;
constexpr int ANTI_NOISE_STOP_PRIORITY = 2;
constexpr int TOOLBAR_IMAGE_WIDTH = 16;
// The pictures the wizard's save buttons change to, idle and saving.
constexpr UINT WIZARD_SAVE_IMAGES[] = {IDB_BITMAP_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVING,
                                       IDB_BITMAP_WIZARD_SAVE_CONT, IDB_BITMAP_WIZARD_SAVING_CONT};
// The frame's toolbars dock at the top, the right and the bottom.
constexpr DWORD TOOLBAR_DOCK_STYLE = CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM;
constexpr int FIRST_OPTIONAL_PANE = 1;
constexpr int LAST_OPTIONAL_PANE = 4;

constexpr UINT ACQUISITION_MENUS[] = {IDR_DAFRAME_AFM,        IDR_DAFRAME_STM,  IDR_DAFRAME,
                                      IDR_DAFRAME_MFM,        IDR_DAFRAME_SNOM, IDR_DAFRAME_INTERFEROMETER,
                                      IDR_DAFRAME_TUNING_FORK};

bool IsAcquisitionMenu(UINT nIDResource)
{
    return std::find(std::begin(ACQUISITION_MENUS), std::end(ACQUISITION_MENUS), nIDResource) !=
           std::end(ACQUISITION_MENUS);
}

// Frees and removes the records the predicate picks.
template <class Pick> void RemoveBarInfos(CDockState& state, Pick pick)
{
    for (int i = state.m_arrBarInfo.GetSize() - 1; i >= 0; --i)
        if (pick(*state.m_arrBarInfo[i]))
        {
            delete state.m_arrBarInfo[i];
            state.m_arrBarInfo.RemoveAt(i);
        }
}
} // namespace

void CMainDAFrame::SetTitleText(const CString& strTitle)
{
    m_strFrameTitle = strTitle;
    SetTitle(strTitle);
    if (GetSafeHwnd())
        SetWindowText(strTitle);
}

void CMainDAFrame::SetFrameTitle(const CString& strSuffix)
{
    SetTitleText("Zolt " + GetProgramVersion() + " - Acquisition" + strSuffix);
}

std::vector<UINT> CMainDAFrame::GetToolBarSet(UINT nIDResource, bool bWizard)
{
    if (IsAcquisitionMenu(nIDResource))
    {
        if (bWizard)
            return {static_cast<UINT>(nIDResource == IDR_DAFRAME_STM ? IDR_DAFRAME_WIZARD_STM
                                                                     : IDR_DAFRAME_WIZARD)};
        return {static_cast<UINT>(IDR_DAFRAME_GENERAL), static_cast<UINT>(IDR_DAFRAME_PROCESSES)};
    }
    if (nIDResource == IDR_SPECTROSCOPY_IMAGING_ACQUISITION || nIDResource == IDR_DAFRAME_WIZARD_STM ||
        nIDResource == IDR_DAFRAME_WIZARD)
        return {nIDResource};
    return {static_cast<UINT>(IDR_DAFRAME_AFM)};
}

void CMainDAFrame::SetToolBarsForResource(UINT nIDResource, bool bForce)
{
    SetToolBarsForResource(nIDResource, bForce ? TRUE : FALSE, TRUE, 0);
}

void CMainDAFrame::SetToolBarsForResource(UINT nIDResource, BOOL bForce, BOOL bSaveOld, int iFinish)
{
    const bool bAcquiring = m_pDADoc != nullptr;
    if (m_bIsWizardDAFrame && !bAcquiring)
        bSaveOld = FALSE;
    if (!ChangeToolBars(nIDResource, bForce != FALSE, bAcquiring ? CONTROL_BARS_INI : TOOLBAR_INI,
                        bSaveOld != FALSE))
        return;
    CZoltToolBar* pPrevious = nullptr;
    for (const UINT nBar : GetToolBarSet(nIDResource, m_bIsWizardDAFrame))
    {
        auto* pBar = new (std::nothrow) CZoltToolBar(nBar);
        if (!pBar)
        {
            LogMessage("[CMainDAFrame::SetToolBarsForResource] Out of memory for the toolbar %u", nBar);
            return;
        }
        m_arrToolBarIds.Add(nBar);
        m_arrToolBars.Add(pBar);
        if (!pBar->CreateInFrame(nBar, TOOLBAR_DOCK_STYLE, this, pPrevious, 0, nBar, TOOLBAR_IMAGE_WIDTH,
                                 TRUE))
        {
            // The toolbars made so far stay; the layout is not loaded.
            LogMessage("[CMainDAFrame::SetToolBarsForResource] The toolbar %u could not be made", nBar);
            return;
        }
        if (nBar == IDR_DAFRAME_WIZARD || nBar == IDR_DAFRAME_WIZARD_STM)
            for (const UINT nImage : WIZARD_SAVE_IMAGES)
                pBar->AddImage(nImage);
        else
            HideToolbarButtonsForHead(nIDResource, nBar, pBar);
        pPrevious = pBar;
    }
    // A remade general toolbar starts with the command's own name for the coarse-motion button.
    UpdateCoarseMotionButtonText();
    LoadToolBarsLayout(iFinish);
    UpdateCommandStates();
}

BOOL CMainDAFrame::ApplyHeadToolBars(const CString& strMicroscopeType)
{
    SetToolBarsForResource(GetAcquisitionResourceId(strMicroscopeType, -1), FALSE, TRUE, 0);
    if (!m_bIsWizardDAFrame)
        AdaptAcquisitionMenus(GetMenu(), GetHeadHardwareFacts(strMicroscopeType));
    UpdateCoarseMotionButtonText();
    return TRUE;
}

void CMainDAFrame::UpdateCoarseMotionButtonText()
{
    CZoltToolBar* pBar = FindToolBar(IDR_DAFRAME_GENERAL);
    if (!pBar)
        return;
    CString strApproach;
    bool bSTM = false;
    ReadActiveHead(
        [&](const CHeadSettings& head)
        {
            strApproach = head.GetApproach();
            bSTM = head.IsSTM();
        });
    const char* pszText = strApproach == APPROACH_OMICRON_NC_AFM && !bSTM ? COARSE_MOTION_MIRROR
                          : strApproach == APPROACH_NC_AFM_INTERFACE      ? COARSE_MOTION_OPTICAL_FIBER
                                                                          : COARSE_MOTION_XY;
    pBar->SetButtonText(ID_XY_COARSE_MOTION, pszText);
}

void CMainDAFrame::LoadBarStateFromIni(const CString& strProfile, int iDropLockIns)
{
    if (!m_pDADoc)
    {
        CZoltMainFrame::LoadBarStateFromIni(strProfile, iDropLockIns);
        return;
    }
    CDockState state;
    ReadDockState(CONTROL_BARS_INI, strProfile, state);
    OnLoadDockState(state, strProfile);
    if (iDropLockIns)
        RemoveFloatingLockInBars(state);
    bool bAnyBar = false;
    for (CControlBarInfo* pInfo : state.m_arrBarInfo)
    {
        if (pInfo->m_bDockBar)
            continue;
        bAnyBar = true;
        CControlBar* pBar = GetControlBar(pInfo->m_nBarID);
        if (!pBar)
        {
            // A bar of an earlier run that this one lacks: kept out of the way.
            pInfo->m_bFloating = TRUE;
            pInfo->m_bVisible = FALSE;
            continue;
        }
        // A bar saved with another head or unit stays hidden where this one does not use it.
        if (!IsBarAvailable(pInfo->m_nBarID, nullptr, CString()))
            pInfo->m_bVisible = FALSE;
        if (auto* pDialogBar = dynamic_cast<CZoltDialogBar*>(pBar))
        {
            pDialogBar->SetHiddenByUser(!pInfo->m_bVisible);
            if (m_bIsWizardDAFrame)
                pInfo->m_bVisible = FALSE;
        }
    }
    m_bBarState = bAnyBar;
    SetDockState(state);
}

LRESULT CMainDAFrame::OnDisplayChange(WPARAM, LPARAM)
{
    if (!m_pDADoc || m_uiLastToolBarId == 0)
        return 0;
    SaveOrLoadBarState(m_uiLastToolBarId, true, CONTROL_BARS_INI, 0);
    SaveOrLoadBarState(m_uiLastToolBarId, false, CONTROL_BARS_INI, 0);
    m_bBarState = true;
    return 0;
}

void CMainDAFrame::OnLoadDockState(CDockState& state, const CString& strIniFile)
{
    if (strIniFile != TOOLBAR_INI)
        return;
    RemoveBarInfos(state, [this](const CControlBarInfo& info)
                   { return !info.m_bDockBar && !GetControlBar(info.m_nBarID); });
}

void CMainDAFrame::RemoveFloatingLockInBars(CDockState& state)
{
    RemoveBarInfos(state, [](const CControlBarInfo& info)
                   { return !info.m_bDockBar && info.m_bFloating && info.m_nBarID == LOCK_IN_BAR_ID; });
}

void CMainDAFrame::ShowStatusPanes()
{
    for (int i = FIRST_OPTIONAL_PANE; i <= LAST_OPTIONAL_PANE; ++i)
    {
        if (m_bIsWizardDAFrame)
            SetStatusText("", i, TRUE);
        if (m_pWndStatusBar)
            m_pWndStatusBar->SetPaneEnabled(!m_bIsWizardDAFrame, i);
    }
}

void CMainDAFrame::StartAntiNoiseThread()
{
    if (m_pThreadAntiNoise)
        return;
    m_pThreadAntiNoise = new (std::nothrow) CCommonThread(ANTI_NOISE_THREAD_NAME);
    if (!m_pThreadAntiNoise)
    {
        LogMessage("[CMainDAFrame::StartAntiNoiseThread] Out of memory");
        return;
    }
    m_pThreadAntiNoise->SetFunction(&CDADoc::CrashDumpWatcherProc, this);
    m_pThreadAntiNoise->SetPriority(ANTI_NOISE_PRIORITY);
    if (!m_pThreadAntiNoise->Start())
        LogMessage("[CMainDAFrame::StartAntiNoiseThread] The worker did not start");
}

void CMainDAFrame::StopAntiNoiseThread()
{
    CCommonThread* pThread = m_pThreadAntiNoise;
    if (!pThread)
        return;
    m_pThreadAntiNoise = nullptr;
    pThread->SetPriority(ANTI_NOISE_STOP_PRIORITY);
    // Bounded: a worker that outlives its bound is kept, not freed under its run.
    if (!CCommonThread::EndAndDelete(pThread))
        LogMessage("[CMainDAFrame::StopAntiNoiseThread] The worker did not end within %lu ms",
                   static_cast<unsigned long>(COMMON_THREAD_STOP_TIMEOUT_MS));
}

void CMainDAFrame::UpdateAntiNoiseThread()
{
    if (m_pDADoc || m_pWebCamDoc)
        StartAntiNoiseThread();
    else
        StopAntiNoiseThread();
}
