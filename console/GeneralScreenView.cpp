#include "console/GeneralScreenView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenToolbar.h"
#include "console/Layer.h"
#include "console/LayerChannelImage3D.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "data/ImageSTM.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MouseCapture.h"
#include "resources/Resource.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/SquareMDIChildWnd.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ZoltToolBar.h"
#include "view3d/Dialog3DSettings.h"
#include "view3d/Dialog3dSettingsWizard.h"

namespace
{
// Bits of the lithography code manager's state during which the scan belongs to the program.
constexpr int LITHO_STATE_RUNNING = 0x1;
constexpr int LITHO_STATE_PAUSED_IN_PROGRAM = 0x8;
} // namespace

BEGIN_MESSAGE_MAP(CGeneralScreenView, CParentChannelsView)
ON_MESSAGE(WM_GENERAL_SCREEN_LINE, &CGeneralScreenView::OnGeneralScreenLine)
ON_MESSAGE(WM_REVERT_TO_2D, &CGeneralScreenView::OnRevertTo2D)
ON_MESSAGE(WM_REMOTE_EXECUTE_COMMAND, &CGeneralScreenView::OnRemoteExecuteCommand)
ON_MESSAGE(WM_ACQUISITION_POINT_MEASURED, &CGeneralScreenView::OnAcquisitionPointMeasured)
ON_COMMAND(ID_CHANNEL_STOP_GO, &CGeneralScreenView::OnStopGo)
ON_WM_CONTEXTMENU()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_TIP_MOVED, &CGeneralScreenView::OnTipMoved)
ON_WM_RBUTTONDOWN()
ON_COMMAND(ID_CHANNELS_SCAN_LINE, &CGeneralScreenView::OnChannelsScanLine)
ON_COMMAND(ID_CHANNEL_ZOOM, &CGeneralScreenView::OnChannelZoom)
ON_COMMAND(ID_CHANNEL_CENTER, &CGeneralScreenView::OnChannelCenter)
ON_COMMAND(ID_CHANNEL_MEASURE, &CGeneralScreenView::OnChannelMeasure)
ON_UPDATE_COMMAND_UI(ID_CHANNEL_ZOOM, &CGeneralScreenView::OnUpdateZoomOrCentre)
ON_UPDATE_COMMAND_UI(ID_CHANNEL_CENTER, &CGeneralScreenView::OnUpdateZoomOrCentre)
ON_UPDATE_COMMAND_UI(ID_CHANNEL_MEASURE, &CGeneralScreenView::OnUpdateMeasure)
ON_COMMAND(ID_POINTS_LAYER_SHOW, &CGeneralScreenView::OnPointsLayerShow)
ON_COMMAND(ID_POINTS_LAYER_SHOW_ORDER, &CGeneralScreenView::OnPointsLayerShowOrder)
ON_COMMAND(ID_POINTS_LAYER_ADD_POINT, &CGeneralScreenView::OnPointsLayerAddPoint)
ON_COMMAND(ID_POINTS_LAYER_ADD_LINE, &CGeneralScreenView::OnPointsLayerAddLine)
ON_COMMAND(ID_POINTS_LAYER_ADD_GRID, &CGeneralScreenView::OnPointsLayerAddGrid)
ON_COMMAND(ID_POINTS_LAYER_REMOVE_POINTS, &CGeneralScreenView::OnPointsLayerRemovePoints)
ON_COMMAND(ID_POINTS_LAYER_LOAD, &CGeneralScreenView::OnPointsLayerLoad)
ON_COMMAND(ID_POINTS_LAYER_SAVE, &CGeneralScreenView::OnPointsLayerSave)
ON_UPDATE_COMMAND_UI(ID_POINTS_LAYER_SHOW, &CGeneralScreenView::OnUpdatePointsLayerShow)
ON_UPDATE_COMMAND_UI(ID_POINTS_LAYER_SHOW_ORDER, &CGeneralScreenView::OnUpdatePointsLayerShowOrder)
ON_UPDATE_COMMAND_UI(ID_POINTS_LAYER_ADD_POINT, &CGeneralScreenView::OnUpdatePointsLayerVisible)
ON_UPDATE_COMMAND_UI(ID_POINTS_LAYER_ADD_LINE, &CGeneralScreenView::OnUpdatePointsLayerVisible)
ON_UPDATE_COMMAND_UI(ID_POINTS_LAYER_ADD_GRID, &CGeneralScreenView::OnUpdatePointsLayerVisible)
ON_UPDATE_COMMAND_UI(ID_POINTS_LAYER_SAVE, &CGeneralScreenView::OnUpdatePointsLayerVisible)
ON_UPDATE_COMMAND_UI(ID_POINTS_LAYER_REMOVE_POINTS, &CGeneralScreenView::OnUpdatePointsLayerRemovePoints)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_CHANNELS_SCAN_LINE_DIRECTION, &CGeneralScreenView::OnReverseScanDirection)
ON_UPDATE_COMMAND_UI(ID_CHANNELS_SCAN_LINE_DIRECTION, &CGeneralScreenView::OnUpdateReverseScanDirection)
ON_COMMAND(ID_BUTTON_GSV_3D, &CGeneralScreenView::OnToggle3D)
ON_UPDATE_COMMAND_UI(ID_BUTTON_GSV_3D, &CGeneralScreenView::OnUpdateToggle3D)
ON_COMMAND(ID_BUTTON_GSV_3D_SETTINGS, &CGeneralScreenView::On3DSettings)
ON_UPDATE_COMMAND_UI(ID_BUTTON_GSV_3D_SETTINGS, &CGeneralScreenView::OnUpdateNotInOscilloscope)
ON_COMMAND(ID_CHANNELS_RESET_IMAGES, &CGeneralScreenView::OnResetImages)
ON_COMMAND_RANGE(ID_CHANNELS_SHOW_CHN_VIEWER1, ID_CHANNELS_SHOW_CHN_VIEWER2,
                 &CGeneralScreenView::OnShowChannelsViewer)
ON_UPDATE_COMMAND_UI_RANGE(ID_CHANNELS_SHOW_CHN_VIEWER1, ID_CHANNELS_SHOW_CHN_VIEWER2,
                           &CGeneralScreenView::OnUpdateShowChannelsViewer)
ON_COMMAND_RANGE(IDC_BUTTON_AUTO_SCALE_MAIN, IDC_BUTTON_AUTO_SCALE_MAIN,
                 &CGeneralScreenView::OnAutoScaleButton)
END_MESSAGE_MAP()

CGeneralScreenView::CGeneralScreenView()
    : CRemotelyControlledUI(this), m_pAcquisitionPoints(std::make_unique<CAcquisitionPoints>())
{
    for (int iKind = 0; iKind < MOUSE_TOOL_COUNT; ++iKind)
        m_arrTools[static_cast<std::size_t>(iKind)] = std::make_unique<CMouseTool>(iKind);
    SetMainChannelViewerAcquisitionPoints(m_pAcquisitionPoints.get());
    Initialize(0);
}

CGeneralScreenView::~CGeneralScreenView()
{
    if (GetMainChannelViewerAcquisitionPoints() == m_pAcquisitionPoints.get())
        SetMainChannelViewerAcquisitionPoints(nullptr);
}

int CGeneralScreenView::GetTextFontSize() const
{
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    return pSettings ? pSettings->m_iSelectedChannelFontSize : CParentChannelsView::GetTextFontSize();
}

void CGeneralScreenView::OnInitialUpdate()
{
    if (IsInitialised())
        return;
    if (CMicro* pMicro = GetMicro())
        pMicro->SetAcquisitionStopped(FALSE);
    if (CViewerSettings* pSettings = GetWindowSettings(0))
        pSettings->SetSave(true);
    CParentChannelsView::OnInitialUpdate();
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetSafeHwnd())
    {
        pFrame->SetWindowText(GENERAL_SCREEN_TITLE);
        if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(pFrame))
            pSquare->EnableRatioAtFullWidth();
    }
}

void CGeneralScreenView::OnNewLine(CDC* pDC, int iLine)
{
    // The tools' bands are inverted away while the line is drawn under them, then back.
    for (const auto& pTool : m_arrTools)
        pTool->Draw(pDC, pTool->GetClient());
    OnLineAcquired(pDC, iLine);
    for (const auto& pTool : m_arrTools)
        pTool->Draw(pDC, pTool->GetClient());
}

CAcquisitionPoints* CGeneralScreenView::GetAcquisitionPoints() const
{
    return m_pAcquisitionPoints.get();
}

BOOL CGeneralScreenView::ScanNmToCell(int iWindow, double lfX, double lfY, POINT* pPoint) const
{
    const CTopo* pTopo = GetTopo();
    const double lfSize = pTopo ? pTopo->GetSize() : 0.0;
    const RECT cell = GetLayerRect(iWindow);
    if (!pPoint || !(lfSize > 0.0) || cell.right <= cell.left)
        return FALSE;
    const int m = GetMargin();
    const int iLeft = m;
    const int iTop = m;
    const int iRight = (cell.right - cell.left) - m;
    const int iBottom = (cell.bottom - cell.top) - m;
    pPoint->x = iLeft + static_cast<int>(std::lround((lfX / lfSize + 0.5) * (iRight - iLeft)));
    pPoint->y = iTop + static_cast<int>(std::lround((0.5 - lfY / lfSize) * (iBottom - iTop)));
    return TRUE;
}

void CGeneralScreenView::SetArrowRect(int iWindow, const RECT& rect)
{
    if (iWindow == 0)
        m_arrowRect = rect;
}

LRESULT CGeneralScreenView::OnRemoteExecuteCommand(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ExecutePendingRemoteCommand();
    return 0;
}

LRESULT CGeneralScreenView::OnGeneralScreenLine(WPARAM wParam, LPARAM /*lParam*/)
{
    if (auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(FindLayer(LAYER_KIND_IMAGE_3D, 0)))
        pLayer->UpdateLine(static_cast<int>(wParam));
    return 0;
}

LRESULT CGeneralScreenView::OnRevertTo2D(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CViewerSettings* pSettings = GetWindowSettings(0); pSettings && pSettings->Is3DRepresentation())
        OnToggle3D();
    return 0;
}

void CGeneralScreenView::OnToggle3D()
{
    CViewerSettings* pSettings = GetWindowSettings(0);
    if (!pSettings)
        return;
    pSettings->Set3DRepresentation(!pSettings->Is3DRepresentation());
    RebuildWindow(0);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CGeneralScreenView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CParentChannelsView::OnCreate(lpCreateStruct) == -1)
        return -1;
    constexpr UINT nEdit = IDC_EDIT_CHANNELS_VIEWER_MAIN;
    constexpr UINT nScrollBar = IDC_SCROLL_CHANNELS_VIEWER_MAIN;
    constexpr UINT nButton = IDC_BUTTON_AUTO_SCALE_MAIN;
    CreateControls(&nEdit, &nScrollBar, &nButton);
    m_pToolBar = std::make_unique<CGeneralScreenToolbar>(this);
    if (!m_pToolBar->Create(GetParentFrame()))
    {
        LogMessage("[CGeneralScreenView::OnCreate] The general screen's toolbar could not be made");
        m_pToolBar.reset();
    }
    else
        for (const UINT nImage : {IDB_BITMAP_SIERRA, IDB_BITMAP_SIERRA_TACHADO})
            m_pToolBar->AddImage(nImage);
    return 0;
}

void CGeneralScreenView::OnDestroy()
{
    if (GetActiveTool() >= 0)
    {
        ClipCursor(nullptr);
        ::ReleaseCapture();
    }
    CParentChannelsView::OnDestroy();
}

void CGeneralScreenView::OnUpdateToggle3D(CCmdUI* pCmdUI)
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    pCmdUI->Enable(pSettings && !pSettings->IsOsci() ? TRUE : FALSE);
    pCmdUI->SetCheck(pSettings && pSettings->Is3DRepresentation() ? 1 : 0);
}

void CGeneralScreenView::OnUpdateNotInOscilloscope(CCmdUI* pCmdUI)
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    pCmdUI->Enable(pSettings && !pSettings->IsOsci() ? TRUE : FALSE);
}

void CGeneralScreenView::OnUpdateReverseScanDirection(CCmdUI* pCmdUI)
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    const CMicro* pMicro = GetMicro();
    pCmdUI->Enable(pSettings && !pSettings->IsOsci() && pMicro && !pMicro->IsPaused() ? TRUE : FALSE);
}

void CGeneralScreenView::OnShowChannelsViewer(UINT nID)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->OnShowChannelsViewer(nID);
}

void CGeneralScreenView::OnUpdateShowChannelsViewer(CCmdUI* pCmdUI)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->OnUpdateShowChannelsViewer(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CGeneralScreenView::On3DSettings()
{
    CViewerSettings* pSettings = GetWindowSettings(0);
    if (!pSettings)
        return;
    // The dialog works on a copy: the live picture keeps taking lines meanwhile.
    auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(FindLayer(LAYER_KIND_IMAGE_3D, 0));
    const CImageSTM* pShown = pLayer ? pLayer->GetDisplayImage() : nullptr;
    std::unique_ptr<CImageSTM> pImage =
        pShown ? std::make_unique<CImageSTM>(*pShown) : CLayerChannelImage3D::MakeDisplayImage(pSettings);
    if (!pImage)
    {
        LogMessage("[CGeneralScreenView::On3DSettings] Window 0 has no acquired image to show in 3D");
        return;
    }
    pImage->Set3DParam(pSettings->Get3DParam());
    C3DParam parameters = pSettings->Get3DParam();
    const CMainDAFrame* pFrame = GetMainDAFrame();
    if (pFrame && pFrame->m_bIsWizardDAFrame)
    {
        CDialog3dSettingsWizard dialog(IDD_DIALOG_3DSETTINGS_WIZARD, nullptr);
        dialog.SetImage(pImage.get());
        if (dialog.DoModal() != IDOK)
            return;
        dialog.Get3DParam(&parameters);
    }
    else
    {
        CDialog3DSettings dialog(true, this, pImage.get());
        dialog.SetImage(pImage.get());
        dialog.DisableImageTexture();
        if (dialog.DoModal() != IDOK)
            return;
        dialog.Get3DParam(&parameters);
    }
    pSettings->Set3DParam(parameters);
    if (pLayer)
        pLayer->RequestRebuild();
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CGeneralScreenView::OnResetImages()
{
    if (!m_bDontAskReset && ShowMessageBoxParent(RESET_IMAGES_QUESTION, MB_YESNO | MB_ICONQUESTION,
                                                 &m_bDontAskReset, 0, nullptr) != IDYES)
        return;
    CDADoc* pDoc = GetDADoc();
    if (!pDoc || !pDoc->ClearAcquiredImages())
    {
        LogMessage("[CGeneralScreenView::OnResetImages] The acquired images stay locked: nothing cleared");
        return;
    }
    if (auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(FindLayer(LAYER_KIND_IMAGE_3D, 0)))
        pLayer->RequestRebuild();
    for (int iViewer = 0; iViewer < CHANNEL_VIEWERS; ++iViewer)
        if (CMainDAFrame* pFrame = GetMainDAFrame())
            if (CWnd* pViewer = pFrame->GetChannelViewer(iViewer); pViewer && pViewer->GetSafeHwnd())
                pViewer->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CGeneralScreenView::OnStopGo()
{
    const CMicro* pMicro = GetMicro();
    if (pMicro && pMicro->IsPaused())
        Go();
    else
        Stop();
}

void CGeneralScreenView::Stop()
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro || pMicro->IsPaused())
        return;
    // A held scan is shown flat, where the tip can be placed.
    OnRevertTo2D(0, 0);
    SetStopGo(true);
    if (GetSafeHwnd())
        Invalidate();
}

void CGeneralScreenView::Go()
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro || !pMicro->IsPaused())
        return;
    SetStopGo(false);
    if (GetSafeHwnd())
        Invalidate();
}

BOOL CGeneralScreenView::SetStopGo(bool bStop)
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return FALSE;
    if (pMicro->IsPaused() == bStop)
        return TRUE;
    if (bStop)
    {
        m_bTipDragging = false;
        // A thread that does not let the scan go keeps it: the pause would be a lie.
        if (GetThreadDSP() && !pMicro->StopThread(FALSE, TRUE, TRUE))
        {
            LogMessage("[CGeneralScreenView::SetStopGo] The DSP thread did not stop: the scan goes on");
            pMicro->RestartThread();
            return FALSE;
        }
        pMicro->SetAcquisitionStopped(TRUE);
        pMicro->MoveXYToLineCenter();
        pMicro->SleepDSP();
    }
    else
    {
        pMicro->DoDSPAction(DO_NOTHING);
        pMicro->MoveXYToLineLeft();
        if (GetThreadDSP() && !pMicro->SetThreadActionAndWait(THREAD_DO_SCANXY))
        {
            LogMessage("[CGeneralScreenView::SetStopGo] The DSP thread did not take the scan back: it "
                       "stays paused");
            pMicro->StopThread(FALSE, FALSE, TRUE);
            pMicro->SleepDSP();
            return FALSE;
        }
        pMicro->SetAcquisitionStopped(FALSE);
    }
    AfterStopGo(bStop);
    if (m_pToolBar)
        SetToolbarButtonImage(m_pToolBar.get(), m_pToolBar->CommandToIndex(ID_CHANNEL_STOP_GO),
                              bStop ? IDB_BITMAP_SIERRA_TACHADO : IDB_BITMAP_SIERRA);
    if (GetSafeHwnd())
        PostMessage(WM_TIP_MOVED, 0, 0);
    return TRUE;
}

void CGeneralScreenView::AfterStopGo(bool bStop)
{
    if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && pBar->GetSafeHwnd())
        for (const UINT uId : {IDC_ERROR_PERCENT, IDC_SCROLL_ERROR_PERCENT})
            if (CWnd* pItem = pBar->GetDlgItem(uId))
                pItem->EnableWindow(bStop ? FALSE : TRUE);
    PlayBeep(static_cast<UINT>(-1));
}

void CGeneralScreenView::OnReverseScanDirection()
{
    CThreadDSP* pThread = GetThreadDSP();
    CMicro* pMicro = GetMicro();
    if (!pThread || !pMicro)
        return;
    pThread->SetUpdateLineSentido(-pThread->GetUpdateLineSentido());
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    if (!pMicro->DoDSPAction(DO_CHANGE_SCAN_DIRECTION_Y))
        LogMessage("[CGeneralScreenView::OnReverseScanDirection] The board did not take the new direction");
    if (bStopped)
        pMicro->RestartThread();
}

CRemoteControlResponse* CGeneralScreenView::OnRemoteCommand(CRemoteControlCommandInfo* pCommand)
{
    const int iCommand = pCommand->GetCommandId();
    if (iCommand != REMOTE_COMMAND_SCAN_PAUSE && iCommand != REMOTE_COMMAND_SCAN_RESUME)
        return new (std::nothrow)
            CRemoteControlResponse(pCommand->GetTag(), REMOTE_RESPONSE_INTERNAL_ERROR, CString());
    if (GetLithoCodeState() & (LITHO_STATE_RUNNING | LITHO_STATE_PAUSED_IN_PROGRAM))
        return new (std::nothrow)
            CRemoteControlResponse(pCommand->GetTag(), REMOTE_RESPONSE_NOT_AVAILABLE_NOW, CString());
    if (iCommand == REMOTE_COMMAND_SCAN_PAUSE)
        Stop();
    else
        Go();
    return new (std::nothrow) CRemoteControlResponse(pCommand->GetTag(), REMOTE_RESPONSE_OK, CString());
}

void CGeneralScreenView::OnContextMenu(CWnd* /*pWnd*/, CPoint /*point*/)
{
    if (m_bSkipContextMenu)
    {
        m_bSkipContextMenu = false;
        return;
    }
    // The wizard's simplified acquisition offers no channel choices.
    if (const CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_bIsWizardDAFrame)
        return;
    ShowContextMenu(0);
}
