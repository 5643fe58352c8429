#include <new>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "console/ChannelsView.h"
#include "console/DAFrame.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/RampPlotDoc.h"
#include "console/ZoomPreviewView.h"
#include "data/Curve.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/FrameWnd.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "view/CurveView.h"

namespace
{
// The size the live views are made at; their frames then take their saved placements.
constexpr int LIVE_VIEW_INITIAL_SIZE = 400;
constexpr char SPECTROSCOPY_VIEW_FAILED_TEXT[] =
    "Error creating the Spectroscopy Imaging Acquisition Frame Window";
constexpr char RAMP_PLOT_FAILED_TEXT[] = "Cannot create curve plot";

// The view in a child frame of its own, shown with bShow and hidden otherwise; the view is deleted
// and nothing of it is left when either window could not be made. The view answers the frame's
// close box when it is the close handler; it joins the document when one is given.
BOOL CreateLiveChild(CFrameWnd* pParent, CView* pView, const char* pszWhat, CWnd* pCloseHandler = nullptr,
                     bool bShow = true, CDocument* pDocument = nullptr)
{
    auto* pChild = new (std::nothrow) CDAFrame;
    if (!pView || !pChild)
    {
        delete pView;
        delete pChild;
        return FALSE;
    }
    // No menu of its own: the acquisition's menu stays while it is active.
    if (!pChild->LoadFrame(0, WS_CHILD | WS_OVERLAPPEDWINDOW, pParent))
    {
        delete pView;
        delete pChild;
        LogMessage("[CMainDAFrame::CreateLiveChild] The frame of the %s could not be made", pszWhat);
        return FALSE;
    }
    // The view registers itself as its viewer when it is made.
    // The view fills its frame from the start, as a frame lays out its view: its first update
    // grows the frame by what lies around the view, so that the view keeps the frame's size.
    CCreateContext context;
    context.m_pCurrentDoc = pDocument;
    CRect rcView;
    pChild->GetClientRect(&rcView);
    if (rcView.IsRectEmpty())
        rcView = CRect(0, 0, LIVE_VIEW_INITIAL_SIZE, LIVE_VIEW_INITIAL_SIZE);
    if (!pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rcView, pChild, AFX_IDW_PANE_FIRST,
                         &context))
    {
        delete pView;
        pChild->DestroyWindow();
        LogMessage("[CMainDAFrame::CreateLiveChild] The %s could not be made", pszWhat);
        return FALSE;
    }
    pChild->m_pCloseHandler = pCloseHandler;
    pView->OnInitialUpdate();
    pChild->ActivateFrame(bShow ? SW_SHOW : SW_HIDE);
    return TRUE;
}

BOOL CreateLiveChild(CFrameWnd* pParent, CParentChannelsView* pView, const char* pszWhat)
{
    return CreateLiveChild(pParent, static_cast<CView*>(pView), pszWhat, pView);
}

// A tool window of the acquisition closed when it is open, else opened (when it can be) as the
// handler of its frame's close box.
template <class T> void ToggleLiveWindow(CFrameWnd* pParent, T*& pMember, bool bCanOpen, const char* pszWhat)
{
    if (pMember)
    {
        if (CFrameWnd* pChild = pMember->GetParentFrame())
            pChild->DestroyWindow();
        pMember = nullptr;
        return;
    }
    if (!bCanOpen || !pParent->GetSafeHwnd())
        return;
    auto* pView = new (std::nothrow) T;
    if (CreateLiveChild(pParent, pView, pszWhat, pView))
        pMember = pView;
}

// Its item checked while it is open, enabled while it is open or can be opened.
void UpdateLiveWindowItem(CCmdUI* pCmdUI, bool bOpen, bool bCanOpen)
{
    pCmdUI->Enable(bOpen || bCanOpen ? TRUE : FALSE);
    pCmdUI->SetCheck(bOpen ? 1 : 0);
}
} // namespace

BOOL CMainDAFrame::CreateGeneralScreen()
{
    if (m_tpChannelViewers[0])
        return TRUE;
    // A frame without a window has no place to show it.
    if (!GetSafeHwnd())
        return TRUE;
    return CreateLiveChild(this, new (std::nothrow) CGeneralScreenView, "general screen");
}

BOOL CMainDAFrame::CreateChannelsViewer(int iWindow)
{
    if (iWindow < 1 || iWindow >= CHANNEL_VIEWERS || !GetSafeHwnd())
        return FALSE;
    if (m_tpChannelViewers[iWindow])
        return TRUE;
    if (!CreateLiveChild(this, new (std::nothrow) CChannelsView(iWindow), "channels viewer"))
        return FALSE;
    ShowExtraChannelViewers(SW_SHOW);
    return TRUE;
}

void CMainDAFrame::OnPosition()
{
    ToggleLiveWindow(this, m_pPositionView, m_pDADoc != nullptr, "position window");
}

void CMainDAFrame::OnUpdatePosition(CCmdUI* pCmdUI)
{
    UpdateLiveWindowItem(pCmdUI, m_pPositionView != nullptr, m_pDADoc != nullptr);
}

void CMainDAFrame::OnZoomPreview()
{
    ToggleLiveWindow(this, m_pZoomPreviewView, m_pDADoc != nullptr, "zoom preview");
}

void CMainDAFrame::OnUpdateZoomPreview(CCmdUI* pCmdUI)
{
    UpdateLiveWindowItem(pCmdUI, m_pZoomPreviewView != nullptr, m_pDADoc != nullptr);
}

void CMainDAFrame::OnShowChannelsViewer(UINT nID)
{
    const int iWindow = nID == ID_CHANNELS_SHOW_CHN_VIEWER2 ? 2 : 1;
    CChannelsViewerManager* pManager = GetChannelsViewerManager();
    CChannelsViewerSettings* pLayout = pManager ? pManager->GetSettings(iWindow) : nullptr;
    if (!pLayout)
        return;
    const bool bShow = !m_tpChannelViewers[iWindow] || !pLayout->IsVisible();
    pLayout->SetVisible(bShow);
    if (bShow && !CreateChannelsViewer(iWindow))
        pLayout->SetVisible(false);
}

void CMainDAFrame::OnUpdateShowChannelsViewer(CCmdUI* pCmdUI)
{
    const int iWindow = pCmdUI->m_nID == ID_CHANNELS_SHOW_CHN_VIEWER2 ? 2 : 1;
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    const CChannelsViewerSettings* pLayout = pManager ? pManager->GetSettings(iWindow) : nullptr;
    pCmdUI->Enable(pLayout && GetChannelViewer(0) ? TRUE : FALSE);
    pCmdUI->SetCheck(pLayout && m_tpChannelViewers[iWindow] && pLayout->IsVisible() ? 1 : 0);
}

void CMainDAFrame::DestroyChannelViewers()
{
    for (CParentChannelsView* pViewer : m_tpChannelViewers)
    {
        CFrameWnd* pFrame = pViewer ? pViewer->GetParentFrame() : nullptr;
        if (pFrame && pFrame->GetSafeHwnd())
            pFrame->DestroyWindow();
    }
    for (CParentChannelsView*& pViewer : m_tpChannelViewers)
        pViewer = nullptr;
}

void CMainDAFrame::OnChannelStopGo()
{
    if (auto* pScreen = dynamic_cast<CGeneralScreenView*>(GetChannelViewer(0)))
        pScreen->OnStopGo();
}

void CMainDAFrame::OnUpdateChannelStopGo(CCmdUI* pCmdUI)
{
    const bool bScreen = dynamic_cast<CGeneralScreenView*>(GetChannelViewer(0)) != nullptr;
    const CMicro* pMicro = GetMicro();
    pCmdUI->Enable(bScreen && pMicro ? TRUE : FALSE);
    pCmdUI->SetText(pMicro && pMicro->IsPaused() ? TEXT_RESUME_SCAN : TEXT_STOP_SCAN);
}

BOOL CMainDAFrame::OpenSpectroscopyImagingAcquisitionView(int iDirection, bool bShow)
{
    const int iChosen = iDirection == 2 ? 2 : 1;
    if (!GetSafeHwnd())
        return FALSE;
    const CDADoc* pDoc = m_pDADoc;
    if (!pDoc || !pDoc->GetSpectroscopyImagingSettings())
        return FALSE;
    CView* pView = GetSpectroscopyImagingAcquisitionView(iChosen);
    if (!pView)
    {
        auto* pNew = new (std::nothrow) CSpectroscopyImagingAcquisitionView(iChosen);
        // The view is known to the frame before its first paint asks for it.
        SetSpectroscopyImagingAcquisitionView(pNew, iChosen);
        if (!CreateLiveChild(this, pNew, "spectroscopy-imaging view", nullptr, bShow))
        {
            SetSpectroscopyImagingAcquisitionView(nullptr, iChosen);
            ShowMessageBox(SPECTROSCOPY_VIEW_FAILED_TEXT, MB_ICONERROR);
            return FALSE;
        }
    }
    else if (CFrameWnd* pChild = pView->GetParentFrame())
        pChild->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (bShow && pDoc->GetSpectroscopyImagingSettings()->IsShowRampPlot())
        OpenCurveRampInSpectroscopyImagingAcquisitionView(iChosen);
    return TRUE;
}

void CMainDAFrame::CloseSpectroscopyImagingAcquisitionView(int iDirection)
{
    const int iChosen = iDirection == 2 ? 2 : 1;
    CView* pView = GetSpectroscopyImagingAcquisitionView(iChosen);
    if (!pView)
        return;
    const CDADoc* pDoc = m_pDADoc;
    if (const CSpectroscopyImagingSettings* pSettings =
            pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
        pSettings && pSettings->IsShowRampPlot())
        CloseCurveRampInSpectroscopyImagingAcquisitionView(iChosen);
    // The view leaves the frame's slot as its window goes.
    if (CFrameWnd* pChild = pView->GetParentFrame(); pChild && pChild->GetSafeHwnd())
        pChild->DestroyWindow();
    SetSpectroscopyImagingAcquisitionView(nullptr, iChosen);
}

void CMainDAFrame::CloseSpectroscopyImagingAcquisitionViews()
{
    CloseSpectroscopyImagingAcquisitionView(1);
    CloseSpectroscopyImagingAcquisitionView(2);
}

BOOL CMainDAFrame::OpenCurveRampInSpectroscopyImagingAcquisitionView(int iDirection)
{
    bool bKnown = false;
    const bool bForward = IsForwardDirection(iDirection, &bKnown);
    CDADoc* pDoc = m_pDADoc;
    CSpectroscopyImagingSettings* pSettings = pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
    if (!bKnown || !pSettings || !GetSafeHwnd())
        return FALSE;
    const int iChosen = bForward ? 1 : 2;
    if (GetCurveRampInSpectroscopyImagingAcquisitionView(iChosen))
        return TRUE;
    // The curve of the map's kind, which the document fills with each line.
    const CImageSpectroscopyImagingAcquired* pData = pDoc->GetSpectroscopyImagingData(bForward ? 0 : 2, -1);
    CCurve* pCurve = pData ? pData->CreateCurve() : new (std::nothrow) CCurve("V", "nA", 0);
    if (!pCurve)
    {
        ShowMessageBox(RAMP_PLOT_FAILED_TEXT, MB_ICONERROR);
        return FALSE;
    }
    const CString title = bForward ? "Ramp Plot (Forward Scan)" : "Ramp Plot (Backward Scan)";
    pCurve->SetTitle(title);
    // The plot that goes by any way leaves the frame's and the document's slots.
    const HWND hFrame = GetSafeHwnd();
    auto* pPlot = new (std::nothrow)
        CRampPlotDoc(pCurve,
                     [hFrame, iChosen](const CRampPlotDoc* pGone)
                     {
                         CMainDAFrame* pFrame = CWnd::FromHandleAs<CMainDAFrame>(hFrame);
                         CDADoc* pOwner = pFrame ? pFrame->GetDADocument() : nullptr;
                         if (pOwner && pOwner->GetRampInSpectroscopyImagingDoc(iChosen) == pGone)
                         {
                             pOwner->SetRampInSpectroscopyImagingDoc(nullptr, iChosen);
                             pFrame->SetCurveRampInSpectroscopyImagingAcquisitionView(nullptr, iChosen);
                         }
                     });
    if (!pPlot)
    {
        delete pCurve;
        ShowMessageBox(RAMP_PLOT_FAILED_TEXT, MB_ICONERROR);
        return FALSE;
    }
    // The document outlives a view that could not be made, and goes with the view made.
    pPlot->m_bAutoDelete = FALSE;
    auto* pView = new (std::nothrow) CCurveView;
    if (!CreateLiveChild(this, pView, "ramp plot", nullptr, true, pPlot))
    {
        delete pPlot;
        ShowMessageBox(RAMP_PLOT_FAILED_TEXT, MB_ICONERROR);
        return FALSE;
    }
    pPlot->m_bAutoDelete = TRUE;
    if (CFrameWnd* pChild = pView->GetParentFrame())
        pChild->SetWindowText(title);
    SetCurveRampInSpectroscopyImagingAcquisitionView(pView, iChosen);
    pDoc->SetRampInSpectroscopyImagingDoc(pPlot, iChosen);
    pDoc->UpdateRampPlot(pSettings->m_iRampPlotColumn, pSettings->m_iRampPlotLine);
    pView->Invalidate(TRUE);
    return TRUE;
}
