#include <memory>
#include <new>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeImageInfo.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/AcquiredLineReceiver.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogEFM.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/DialogViewerSettings.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "console/ValuesDlgBar.h"
#include "dsp/Dsp.h"
#include "foundation/Logger.h"
#include "modes/wizard/WizardMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/win/Types.h"
#include "remote/DialogNanoManipulator.h"
#include "shell/ZoltDialogBar.h"

namespace
{
// The receiver behind a window the frame keeps, when that window is one.
CAcquiredLineReceiver* ReceiverOf(CWnd* pWnd)
{
    return dynamic_cast<CAcquiredLineReceiver*>(pWnd);
}

bool IsShown(const CWnd* pWnd)
{
    return pWnd && pWnd->GetSafeHwnd() && pWnd->IsWindowVisible();
}
} // namespace

LRESULT CMainDAFrame::OnLineAcquired(WPARAM wParam, LPARAM lParam)
{
    if (!m_pDADoc)
        return 0;
    try
    {
        m_arrWaitingLines.push_back({wParam, lParam});
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMainDAFrame::OnLineAcquired] Out of memory: line %u is not drawn",
                   static_cast<unsigned>(wParam));
        return 0;
    }
    // Lines already waiting keep their turn: the timer draws them and this one after them.
    if (m_bLineRetryTimer)
        return 0;
    if (!DrawWaitingLines() && GetSafeHwnd())
        m_bLineRetryTimer = SetTimer(LINE_DISPLAY_RETRY_TIMER, LINE_DISPLAY_RETRY_MS) != 0;
    return 0;
}

LRESULT CMainDAFrame::OnFastFrameLevels(WPARAM /*wParam*/, LPARAM lParam)
{
    const std::unique_ptr<CFastAcqModeImageInfo> pInfo(reinterpret_cast<CFastAcqModeImageInfo*>(lParam));
    if (auto* pBar = dynamic_cast<CValuesDlgBar*>(m_pValuesDlgBar); pBar && pInfo)
        pBar->UpdateFastModeLevels(*pInfo);
    return 0;
}

LRESULT CMainDAFrame::OnAutoScaleViewers(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam != 1)
        RefreshChannelViewers();
    // Fast frames come several a second: the picture is fitted without taking the focus from
    // where the user types.
    else if (CParentChannelsView* pMain = GetChannelViewer(0))
    {
        pMain->AutoScaleWindow(0, nullptr, true);
        if (pMain->GetSafeHwnd())
            pMain->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return 0;
}

void CMainDAFrame::RefreshChannelViewers()
{
    for (CParentChannelsView* pViewer : m_tpChannelViewers)
    {
        if (!pViewer)
            continue;
        for (int iWindow = 0; iWindow < pViewer->GetWindowCount(); ++iWindow)
            pViewer->AutoScaleWindow(iWindow, nullptr, false);
        if (pViewer->GetSafeHwnd())
            pViewer->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (CDialogViewerSettings* pBar = GetDialogViewerSettings(); pBar && pBar->GetSafeHwnd())
        pBar->Refresh();
}

BOOL CMainDAFrame::DrawWaitingLines()
{
    CDADoc* pDoc = m_pDADoc;
    if (!pDoc)
    {
        m_arrWaitingLines.clear();
        return TRUE;
    }
    if (m_arrWaitingLines.empty())
        return TRUE;
    // Mutex 1: no image is released or laid out anew meanwhile; mutex 2: no row is being written.
    if (pDoc->WaitMutex(DADOC_MUTEX_RESIZE, 0) != static_cast<int>(WAIT_OBJECT_0))
        return FALSE;
    if (pDoc->WaitMutex(DADOC_MUTEX_LINE_COPY, 0) != static_cast<int>(WAIT_OBJECT_0))
    {
        pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
        return FALSE;
    }
    while (!m_arrWaitingLines.empty())
    {
        const WaitingLine_t waiting = m_arrWaitingLines.front();
        m_arrWaitingLines.pop_front();
        DrawLine(static_cast<int>(waiting.wParam & 0xFFFF), static_cast<int>(waiting.lParam & 0xFFFF));
    }
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
    return TRUE;
}

void CMainDAFrame::DrawLine(int iLine, int iPoints)
{
    CDADoc* pDoc = m_pDADoc;
    // A line posted before the number of points changed, or beyond it, is not drawn.
    const int iNumPoints = m_pDsp ? m_pDsp->m_iNumPoints.load() : 0;
    if (!pDoc || !pDoc->m_pTopo || iLine >= iNumPoints || iNumPoints != iPoints)
        return;
    if (m_pTopoDlgBar)
        m_pTopoDlgBar->OnLineAcquired(iLine);
    if (m_pDialogNanoManipulator)
        m_pDialogNanoManipulator->OnLineAcquired(iLine);
    for (CParentChannelsView* pViewer : m_tpChannelViewers)
    {
        if (!pViewer)
            continue;
        CDC* pDC = pViewer->GetSafeHwnd() ? pViewer->GetDC() : nullptr;
        pViewer->OnNewLine(pDC, iLine);
        if (pDC)
            pViewer->ReleaseDC(pDC);
    }
    if (CAcquiredLineReceiver* pView = ReceiverOf(GetSpectroscopyImagingAcquisitionView(0)))
        pView->OnLineAcquired(iLine);
    if (CView* pRampPlot = GetCurveRampInSpectroscopyImagingAcquisitionView(0))
    {
        if (CSpectroscopyImagingSettings* pSettings = pDoc->GetSpectroscopyImagingSettings())
        {
            pSettings->m_iRampPlotLine = iLine;
            pDoc->UpdateRampPlot(pSettings->m_iRampPlotColumn, pSettings->m_iRampPlotLine);
        }
        if (pRampPlot->GetSafeHwnd())
        {
            pRampPlot->Invalidate(TRUE);
            pRampPlot->UpdateWindow();
        }
    }
    if (CAcquiredLineReceiver* pBar = ReceiverOf(m_pValuesDlgBar))
        pBar->OnLineAcquired(iLine);
    if (CAcquiredLineReceiver* pBar = ReceiverOf(m_pDialogFeedbackAuxiliar))
        pBar->OnLineAcquired(iLine);
    if (CDialogEFM* pEFM = GetDialogEFM(); IsShown(pEFM))
        if (CAcquiredLineReceiver* pPanel = ReceiverOf(pEFM))
            pPanel->OnLineAcquired(iLine);
    if (IsShown(m_pDialogOpticalFiberEtching))
        if (CAcquiredLineReceiver* pDialog = ReceiverOf(m_pDialogOpticalFiberEtching))
            pDialog->OnLineAcquired(iLine);
    if (m_pPositionView)
        m_pPositionView->RefreshZBar();
    if (const CMicro* pMicro = pDoc->m_pMicro.get(); pMicro && pMicro->m_bSaveImageToDisk)
        ShowTimeToGo(*pMicro);
    m_iLastLineDrawn = iLine;
}

void CMainDAFrame::ShowTimeToGo(const CMicro& micro) const
{
    if (!m_bIsWizardDAFrame)
    {
        micro.ShowTimeToGo();
        return;
    }
    // The wizard bar's progress of the one image being saved follows its lines.
    const CSavingOptions* pOptions = GetSavingOptions();
    if (m_pWizardDialogDA && m_pWizardDialogDA->GetSafeHwnd() && pOptions &&
        pOptions->m_iSavingType == SAVING_TYPE_ONE)
        m_pWizardDialogDA->PostMessage(WM_WIZARD_PROGRESS, WIZARD_PROGRESS_POSITION, micro.GetLinesToGo());
}

void CMainDAFrame::OnLineRetryTimer()
{
    if (!DrawWaitingLines())
        return;
    if (GetSafeHwnd())
        KillTimer(LINE_DISPLAY_RETRY_TIMER);
    m_bLineRetryTimer = false;
}

bool CMainDAFrame::IsForwardDirection(int iDirection, bool* pbKnown) const
{
    *pbKnown = true;
    if (iDirection != 0)
        return iDirection != 2;
    const CDADoc* pDoc = m_pDADoc;
    const CSpectroscopyImagingSettings* pSettings = pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
    *pbKnown = pSettings != nullptr;
    return pSettings && pSettings->IsShowForward();
}

CView* CMainDAFrame::GetSpectroscopyImagingAcquisitionView(int iDirection) const
{
    bool bKnown = false;
    const bool bForward = IsForwardDirection(iDirection, &bKnown);
    if (!bKnown)
        return nullptr;
    return bForward ? m_pSpectroscopyImagingAcquisitionViewFwd : m_pSpectroscopyImagingAcquisitionViewBwd;
}

void CMainDAFrame::SetSpectroscopyImagingAcquisitionView(CView* pView, int iDirection)
{
    bool bKnown = false;
    const bool bForward = IsForwardDirection(iDirection, &bKnown);
    if (bKnown)
        (bForward ? m_pSpectroscopyImagingAcquisitionViewFwd : m_pSpectroscopyImagingAcquisitionViewBwd) =
            pView;
}

CView* CMainDAFrame::GetCurveRampInSpectroscopyImagingAcquisitionView(int iDirection) const
{
    bool bKnown = false;
    const bool bForward = IsForwardDirection(iDirection, &bKnown);
    if (!bKnown)
        return nullptr;
    return bForward ? m_pCurveRampInSpectroscopyImagingAcquisitionViewFwd
                    : m_pCurveRampInSpectroscopyImagingAcquisitionViewBwd;
}

void CMainDAFrame::SetCurveRampInSpectroscopyImagingAcquisitionView(CView* pView, int iDirection)
{
    bool bKnown = false;
    const bool bForward = IsForwardDirection(iDirection, &bKnown);
    if (bKnown)
        (bForward ? m_pCurveRampInSpectroscopyImagingAcquisitionViewFwd
                  : m_pCurveRampInSpectroscopyImagingAcquisitionViewBwd) = pView;
}

void CMainDAFrame::CloseCurveRampInSpectroscopyImagingAcquisitionView(int iDirection)
{
    CView* pView = GetCurveRampInSpectroscopyImagingAcquisitionView(iDirection);
    if (!pView)
        return;
    // Direction 0 resolved once, so that the frame and the document let go of the same plot.
    bool bKnown = false;
    const int iChosen = IsForwardDirection(iDirection, &bKnown) ? 1 : 2;
    SetCurveRampInSpectroscopyImagingAcquisitionView(nullptr, iChosen);
    if (CDADoc* pDoc = m_pDADoc)
        pDoc->SetRampInSpectroscopyImagingDoc(nullptr, iChosen);
    if (CFrameWnd* pFrame = pView->GetParentFrame())
        pFrame->DestroyWindow();
}

void CMainDAFrame::EnableChannelViewers(bool bEnable)
{
    for (CParentChannelsView* pViewer : m_tpChannelViewers)
        if (pViewer && pViewer->GetSafeHwnd())
            pViewer->EnableWindow(bEnable ? TRUE : FALSE);
}

void CMainDAFrame::RedrawChannelViewers(bool bRepaintLayers)
{
    for (CParentChannelsView* pViewer : m_tpChannelViewers)
    {
        if (!pViewer)
            continue;
        if (bRepaintLayers)
            pViewer->RepaintLayers();
        if (pViewer->GetSafeHwnd())
            pViewer->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CMainDAFrame::UpdateChannelViewerLayers()
{
    for (CParentChannelsView* pViewer : m_tpChannelViewers)
        if (pViewer)
        {
            pViewer->UpdateLayers();
            pViewer->UpdateLayerVisibility();
            if (pViewer->GetSafeHwnd())
                pViewer->Invalidate(FALSE);
        }
}

void CMainDAFrame::RefreshChannelViewerLayers()
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    for (int iViewer = 0; iViewer < CHANNEL_VIEWERS; ++iViewer)
    {
        CParentChannelsView* pViewer = m_tpChannelViewers[iViewer];
        if (!pViewer)
            continue;
        const CChannelsViewerSettings* pLayout = pManager ? pManager->GetSettings(iViewer) : nullptr;
        const int iItems = pLayout ? pLayout->GetMaxNumberOfViews() : 0;
        for (int iItem = 0; iItem < iItems; ++iItem)
        {
            pViewer->RefreshItem(iItem, true);
            pViewer->RefreshItem(iItem, false);
        }
        if (pViewer->GetSafeHwnd())
            pViewer->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CMainDAFrame::ShowExtraChannelViewers(int nCmdShow)
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    for (int iViewer = 1; iViewer < CHANNEL_VIEWERS; ++iViewer)
    {
        CParentChannelsView* pViewer = m_tpChannelViewers[iViewer];
        CFrameWnd* pFrame = pViewer ? pViewer->GetParentFrame() : nullptr;
        if (!pFrame || !pFrame->GetSafeHwnd())
            continue;
        const CChannelsViewerSettings* pLayout = pManager ? pManager->GetSettings(iViewer) : nullptr;
        pFrame->ShowWindow(pLayout && pLayout->IsVisible() ? nCmdShow : SW_HIDE);
    }
}

CLiveWindow* CMainDAFrame::GetLiveWindow(int iWindow) const
{
    return GetChannelViewer(iWindow);
}

void CMainDAFrame::RefreshViewerSettings(int iWindow)
{
    if (CDialogViewerSettings* pBar = GetDialogViewerSettings(); pBar && pBar->IsShowing(iWindow, -1))
        pBar->Refresh();
}

CViewerSettings* CMainDAFrame::GetFirstChannelsViewerItem() const
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    const CChannelsViewerSettings* pLayout = pManager ? pManager->GetSettings(0) : nullptr;
    return pLayout ? pLayout->GetView(0) : nullptr;
}

CViewerChannelSettings* CMainDAFrame::GetFirstChannelsViewerSubItem() const
{
    CViewerSettings* pItem = GetFirstChannelsViewerItem();
    return pItem ? pItem->GetChannelSettings(0) : nullptr;
}
