#include "console/ZoomPreviewView.h"

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "acquisition/ZoomPreviewImage.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DAFrame.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/SquareToolWindow.h"
#include "console/ZoomPreviewToolbar.h"
#include "data/ImageSTM.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/win/Rect.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/SquareMDIChildWnd.h"
#include "shell/SystemCondition.h"

namespace
{
constexpr int CONDITION_AUTO_SHOW = 222;

// The general screen while its zoom tool is drawing a square, else null.
const CGeneralScreenView* ZoomingScreen()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const auto* pScreen =
        pFrame ? dynamic_cast<const CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    return pScreen && pScreen->GetTool(MOUSE_TOOL_ZOOM).IsActive() ? pScreen : nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CZoomPreviewView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_CHILD_FRAME_CLOSE, &CZoomPreviewView::OnCloseRequest)
ON_MESSAGE(WM_THREAD_UPDATE, &CZoomPreviewView::OnLineAcquired)
ON_COMMAND(ID_ZOOM_PREVIEW_AUTO_SHOW, &CZoomPreviewView::OnAutoShow)
ON_UPDATE_COMMAND_UI(ID_ZOOM_PREVIEW_AUTO_SHOW, &CZoomPreviewView::OnUpdateAutoShow)
ON_UPDATE_COMMAND_UI(ID_ZOOM_PREVIEW_COMBO_FILTERS, &CZoomPreviewView::OnUpdateFilters)
END_MESSAGE_MAP()

CZoomPreviewView::CZoomPreviewView() = default;

CZoomPreviewView::~CZoomPreviewView()
{
    m_preview.SetGraph(nullptr);
}

int CZoomPreviewView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_preview.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), this,
                          ID_PREVIEW_BUTTON))
        return -1;
    m_pToolBar = std::make_unique<CZoomPreviewToolbar>();
    if (m_pToolBar->Create(GetParentFrame()))
        m_pToolBar->ShowWindow(SW_SHOW);
    else
    {
        LogMessage("[CZoomPreviewView::OnCreate] The zoom preview's toolbar could not be made");
        m_pToolBar.reset();
    }
    square_tool_window::RestorePlacement(GetParentFrame(), PLACEMENT_KEY);
    SetDspWindow(DSP_WINDOW_ZOOM_PREVIEW, GetSafeHwnd());
    return 0;
}

void CZoomPreviewView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(GetParentFrame()))
        pSquare->EnableRatioAtFullWidth();
    square_tool_window::Fit(this, 1.0);
    m_bInitialized = true;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetWindowText(TITLE);
    m_preview.InitPreview();
    LayoutPreview();
}

void CZoomPreviewView::OnDraw(CDC* /*pDC*/) {}

void CZoomPreviewView::LayoutPreview()
{
    if (!m_bInitialized || !m_preview.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_preview.MoveWindow(0, 0, rc.Height(), rc.Height());
    Invalidate(FALSE);
}

void CZoomPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayoutPreview();
}

void CZoomPreviewView::ShowImage(CImageSTM* pImage)
{
    m_preview.SetGraph(pImage);
    m_pImage.reset(pImage);
    if (!m_preview.GetSafeHwnd())
        return;
    m_preview.InitPreview();
    m_preview.Refresh(FALSE, TRUE);
}

void CZoomPreviewView::RefreshPreview()
{
    RefreshPreview(static_cast<long long>(GetTickCount64()));
}

void CZoomPreviewView::RefreshPreview(long long llNowMs)
{
    if (!GetSafeHwnd() || !IsWindowVisible())
        return;
    if (llNowMs - m_llLastRefreshMs < REFRESH_MS)
        return;
    m_llLastRefreshMs = llNowMs;
    ++m_iRefreshes;
    const CGeneralScreenView* pScreen = ZoomingScreen();
    const CViewerSettings* pWindow = pScreen ? pScreen->GetWindowSettings(0) : nullptr;
    const CViewerChannelSettings* pSlot = pWindow ? pWindow->GetChannelSettings(0) : nullptr;
    const CZoomPreviewSettings* pSettings = GetZoomPreviewSettings();
    CDADoc* pDoc = GetDADoc();
    if (!pSlot || !pSlot->GetChannel() || !pSettings || !pDoc)
    {
        ShowImage(nullptr);
        return;
    }
    const bool bForward = pSlot->GetDirection() == VIEWER_DIRECTION_FORWARD;
    const CMouseTool& zoom = pScreen->GetTool(MOUSE_TOOL_ZOOM);
    const POINT centre = zoom.GetPosition();
    const POINT corner = zoom.IsPositionSet() ? zoom.GetCorner() : centre;
    const RECT view = zoom.GetRect();
    CImageSTM* pPreview = nullptr;
    {
        CAcquiredImagesHold hold(*pDoc, true, "CZoomPreviewView::RefreshPreview");
        const CImageSTMAcquired* pImage =
            hold.IsHeld() ? (bForward ? pSlot->GetForwardImage() : pSlot->GetBackwardImage()) : nullptr;
        pPreview =
            BuildZoomPreviewImage(pImage, pSlot->GetChannel(), bForward, pSettings->m_strFilter, centre.x,
                                  centre.y, corner.x, corner.y, view.left, view.top, view.right, view.bottom);
    }
    ShowImage(pPreview);
}

void CZoomPreviewView::ClearPreview()
{
    ShowImage(nullptr);
    if (m_preview.GetSafeHwnd())
        m_preview.Invalidate();
}

void CZoomPreviewView::SelectFilterInToolbar()
{
    if (m_pToolBar)
        m_pToolBar->SelectFilter();
}

LRESULT CZoomPreviewView::OnLineAcquired(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (ZoomingScreen())
        RefreshPreview();
    return 0;
}

void CZoomPreviewView::OnAutoShow()
{
    if (CZoomPreviewSettings* pSettings = GetZoomPreviewSettings())
        pSettings->m_bAutoShow = !pSettings->m_bAutoShow;
}

void CZoomPreviewView::OnUpdateAutoShow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(CSystemCondition(CONDITION_AUTO_SHOW).IsMet() ? 1 : 0);
}

void CZoomPreviewView::OnUpdateFilters(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

LRESULT CZoomPreviewView::OnCloseRequest(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        ::PostMessage(pFrame->GetSafeHwnd(), WM_COMMAND, ID_ZOOM_PREVIEW, 0);
    return 0;
}

void CZoomPreviewView::OnDestroy()
{
    if (CMainDAFrame* pMain = GetMainDAFrame(); pMain && pMain->m_pZoomPreviewView == this)
        pMain->m_pZoomPreviewView = nullptr;
    if (GetDspWindow(DSP_WINDOW_ZOOM_PREVIEW) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_ZOOM_PREVIEW, nullptr);
    square_tool_window::StorePlacement(this, PLACEMENT_KEY, m_bInitialized);
    ShowImage(nullptr);
    CView::OnDestroy();
}
