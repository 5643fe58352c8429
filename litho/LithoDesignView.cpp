#include "litho/LithoDesignView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "console/MainDAFrame.h"
#include "data/ImageSTM.h"
#include "data/ZoltImage.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/WindowPlacementText.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoColorSettings.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoFrame.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/SystemColors.h"
#include "resources/Resource.h"
#include "shell/SquareMDIChildWnd.h"
#include "shell/ZoltToolBar.h"

IMPLEMENT_DYNCREATE(CLithoDesignView)

BEGIN_MESSAGE_MAP(CLithoDesignView, CSTMView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_LITHO_REDRAW, &CLithoDesignView::OnLithoRedraw)
ON_MESSAGE(WM_CLOSE_VIEW_WINDOW, &CLithoDesignView::OnCloseViewWindow)
ON_COMMAND(ID_LITHO_VIEW_GRID, &CLithoDesignView::OnViewGrid)
ON_UPDATE_COMMAND_UI(ID_LITHO_VIEW_GRID, &CLithoDesignView::OnUpdateViewGrid)
ON_COMMAND(ID_LITHO_FILE_NEW, &CLithoDesignView::OnLithoFileNew)
ON_COMMAND_RANGE(ID_LITHO_FILE_LOAD, ID_LITHO_FILE_SAVE_AS, &CLithoDesignView::OnCodeFileCommand)
ON_COMMAND(ID_FILE_SAVE_AS, &CLithoDesignView::OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_LITHO_TRANSFORM_INVERT, &CLithoDesignView::OnUpdateTransform)
ON_UPDATE_COMMAND_UI(ID_LITHO_TRANSFORM_ROTATE, &CLithoDesignView::OnUpdateTransform)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_CONTEXTMENU()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_COMMAND(ID_PLOT_DOT, &CLithoDesignView::OnPlotDot)
ON_COMMAND(ID_PLOT_LINE, &CLithoDesignView::OnPlotLine)
ON_COMMAND(ID_PLOT_MULTILINE, &CLithoDesignView::OnPlotMultiline)
ON_COMMAND(ID_PLOT_TEXT, &CLithoDesignView::OnPlotText)
ON_COMMAND(ID_PLOT_CIRCLES, &CLithoDesignView::OnPlotCircles)
ON_COMMAND(ID_PLOT_STRIPE, &CLithoDesignView::OnPlotStripe)
ON_COMMAND(ID_SELECT_ALL, &CLithoDesignView::OnSelectAll)
ON_COMMAND(ID_SELECT_NONE, &CLithoDesignView::OnSelectNone)
ON_COMMAND(ID_EDIT_COPY, &CLithoDesignView::OnEditCopy)
ON_COMMAND(ID_EDIT_CUT, &CLithoDesignView::OnEditCut)
ON_COMMAND(ID_EDIT_PASTE, &CLithoDesignView::OnEditPaste)
ON_COMMAND(ID_EDIT_CLEAR, &CLithoDesignView::OnEditClear)
ON_COMMAND(ID_EDIT_UNDO, &CLithoDesignView::OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, &CLithoDesignView::OnEditRedo)
ON_COMMAND(ID_POPUP_LITHO_RESCALE, &CLithoDesignView::OnPopupRescale)
ON_COMMAND(ID_LITHO_TRANSFORM_ROTATE, &CLithoDesignView::OnRotate)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CLithoDesignView::OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CLithoDesignView::OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, &CLithoDesignView::OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_SELECT_NONE, &CLithoDesignView::OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CLithoDesignView::OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CLithoDesignView::OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CLithoDesignView::OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace
{
std::atomic<CLithoDesignView*> s_pDesignView{nullptr};
// Held by the run thread while it uses the view and by whoever unregisters it, so that a view
// being closed is never used by a run in progress.
std::recursive_mutex s_designViewLock;

constexpr const char* WINDOWS_SECTION = "Lithography Windows Position";
constexpr const char* NOT_A_REGULAR_IMAGE =
    "You have to select a regular image.\nCurves, Movies, CITSs, CITMs or "
    "3d-Modes images are not allowed.";
constexpr const char* NOT_A_3D_MODES_IMAGE = "You can not select a 3d Modes\nimage as background";
// The tip colour while the face has no colour settings.
constexpr COLORREF TIP_COLOR = RGB(40, 252, 80);
constexpr int TIP_MARKER_FRACTION = 20;

COLORREF TipColor()
{
    const CLithoColorSettings* pColors = GetLithoColorSettings();
    return pColors ? pColors->GetTipColor() : TIP_COLOR;
}

constexpr UINT DESIGN_COMMANDS[] = {ID_FILE_SAVE_AS,
                                    ID_LITHO_VIEW_GRID,
                                    ID_LITHO_FILE_NEW,
                                    ID_LITHO_FILE_LOAD,
                                    ID_LITHO_FILE_SAVE,
                                    ID_LITHO_FILE_SAVE_AS,
                                    ID_LITHO_TRANSFORM_INVERT,
                                    ID_LITHO_TRANSFORM_ROTATE,
                                    ID_EDIT_COPY,
                                    ID_EDIT_CUT,
                                    ID_EDIT_PASTE,
                                    ID_EDIT_CLEAR,
                                    ID_EDIT_UNDO,
                                    ID_EDIT_REDO};

// The refusals of a background are shown once each in the run.
bool s_bNotRegularShown = false;
bool s_bThreeDModesShown = false;

class CTipLock
{
public:
    explicit CTipLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CTipLock() { LeaveCriticalSection(&m_section); }
    CTipLock(const CTipLock&) = delete;
    CTipLock& operator=(const CTipLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};
} // namespace

CLithoDesignView::CLithoDesignView()
{
    // The design window is not among the representation frame's data windows.
    CountDataWindow(false);
    // The grid shows once the user switches it on.
    auto* pGrid = new CGraphicLayerGrid(this);
    pGrid->SetActive(FALSE);
    AddLayer(pGrid);
}

CLithoDesignView::~CLithoDesignView()
{
    CountDataWindow(true);
    const std::lock_guard<std::recursive_mutex> lock(s_designViewLock);
    CLithoDesignView* pThis = this;
    s_pDesignView.compare_exchange_strong(pThis, nullptr);
}

BOOL CLithoDesignView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The design window's own commands come before the image view's of the same ids.
    for (const UINT nOwn : DESIGN_COMMANDS)
        if (nOwn == nID)
            return CImageView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CSTMView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CLithoDesignDoc* CLithoDesignView::GetDesignDocument() const
{
    return dynamic_cast<CLithoDesignDoc*>(GetDocument());
}

int CLithoDesignView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSTMView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pToolBar = std::make_unique<CZoltToolBar>(IDR_LITHO_DESIGN_VIEW);
    if (!m_pToolBar->Create(GetParentFrame()))
        m_pToolBar.reset();
    SetLithoDesignView(this);
    return 0;
}

void CLithoDesignView::OnDestroy()
{
    ReleaseCursor();
    {
        const std::lock_guard<std::recursive_mutex> lock(s_designViewLock);
        if (GetLithoDesignView() == this)
            SetLithoDesignView(nullptr);
    }
    CSTMView::OnDestroy();
    SaveWindowPosition();
}

void CLithoDesignView::OnInitialUpdate()
{
    CSTMView::OnInitialUpdate();
    if (auto* pFrame = dynamic_cast<CSquareMDIChildWnd*>(GetParentFrame()))
        pFrame->UpdateBarsHeight();
    CTipLock lock(m_csTip);
    m_tip = CRealPoint(0.0, 0.0);
}

void CLithoDesignView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (pFrame && bActivate)
    {
        pFrame->SetToolBarsForResource(IDR_LITHO_DESIGN, false);
        ShowIdlePrompts();
    }
    else if (pFrame)
        for (int i = 0; i < 3; ++i)
            pFrame->SetStatusText("", i, TRUE);
    CImageView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CLithoDesignView::OnSize(UINT nType, int cx, int cy)
{
    CSTMView::OnSize(nType, cx, cy);
    SetClientRect(RECT{0, 0, cx, cy});
    if (!IsFirstDraw())
        RebuildBackground();
}

void CLithoDesignView::ShowIdlePrompts()
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame)
        return;
    pFrame->SetStatusText("Editing design window", 0, TRUE);
    pFrame->SetStatusText("Plot a figure to draw", 1, TRUE);
    pFrame->SetStatusText("Select a figure to edit it", 2, TRUE);
}

CLithoInstBlock* CLithoDesignView::GetProgram() const
{
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    return pManager ? pManager->GetProgram() : nullptr;
}

void CLithoDesignView::SetDesignSize(const CMeasure& size)
{
    m_designSize = size;
    if (CImageSTM* pImage = GetImage())
    {
        pImage->SetXAmplitude(size);
        pImage->SetYAmplitude(size);
    }
    m_bSizeKnown = true;
}

CMeasure CLithoDesignView::GetDesignSize() const
{
    if (!m_bSizeKnown)
        return CMeasure(1.0, "nm");
    const CImageSTM* pImage = GetImage();
    return pImage ? pImage->GetXAmplitude() : m_designSize;
}

void CLithoDesignView::SetDesignTitle(const CMeasure& size)
{
    CDocument* pDoc = GetDocument();
    if (!pDoc)
        return;
    const CMeasure normalized = size.GetNormalized();
    CString title;
    title.Format("Lithography design - %.1f %s", normalized.GetValue(normalized.GetUnit()),
                 normalized.GetUnit().GetString());
    pDoc->SetTitle(title);
}

int CLithoDesignView::SetBackgroundImage(const CZoltImage* pImage)
{
    if (!pImage)
        return 0;
    const auto* pSource = dynamic_cast<const CImageSTM*>(pImage);
    if (!pSource || !pSource->IsImageSTM())
    {
        if (!s_bNotRegularShown)
            ShowMessageOwned(NOT_A_REGULAR_IMAGE, &s_bNotRegularShown);
        return 0;
    }
    if (pSource->Has3dModesSettings())
    {
        if (!s_bThreeDModesShown)
            ShowMessageOwned(NOT_A_3D_MODES_IMAGE, &s_bThreeDModesShown);
        return 0;
    }
    CLithoDesignDoc* pDoc = GetDesignDocument();
    if (!pDoc)
        return 0;
    delete pDoc->m_pGraph;
    pDoc->m_pGraph = new CImageSTM(*pSource);
    RequestFirstDraw();
    CLithoSettings* pSettings = GetLithoSettings();
    CLithoInstBlock* pProgram = GetProgram();
    if (pSettings && pProgram && pSettings->IsAutoRescale())
    {
        const double lfOld = pSettings->GetSizeInNanometers();
        pSettings->SetSize(GetDesignSize());
        const double lfNew = pSettings->GetSizeInNanometers();
        if (lfOld > 0)
            pProgram->Scale(lfNew / lfOld, lfNew / lfOld);
    }
    Invalidate(TRUE);
    RebuildBackground();
    if (pSettings)
        pSettings->SetSizeFromDesign(true);
    return 0;
}

void CLithoDesignView::RebuildBackground()
{
    RenderBackground();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CLithoDesignView::RenderBackground()
{
    m_pBackground.reset();
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0 || !GetSafeHwnd())
        return;
    CClientDC screen(this);
    CDC memory;
    auto pBitmap = std::make_unique<CBitmap>();
    if (!memory.CreateCompatibleDC(&screen) ||
        !pBitmap->CreateCompatibleBitmap(&screen, client.Width(), client.Height()))
        return;
    CBitmap* pOld = memory.SelectObject(pBitmap.get());
    memory.PatBlt(0, 0, client.Width(), client.Height(), WHITENESS);
    CSTMView::OnDraw(&memory);
    memory.SelectObject(pOld);
    m_pBackground = std::move(pBitmap);
}

void CLithoDesignView::OnDraw(CDC* pDC)
{
    if (!pDC)
        return;
    // The first paint renders the background, and with it the image's first-draw set-up.
    if (!m_pBackground)
        RenderBackground();
    if (m_pBackground)
    {
        CRect client;
        GetClientRect(&client);
        CDC memory;
        if (memory.CreateCompatibleDC(pDC))
        {
            CBitmap* pOld = memory.SelectObject(m_pBackground.get());
            pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
            memory.SelectObject(pOld);
        }
    }
    DrawProgram(pDC);
    if (IsShowTipPosition())
    {
        const CLithoThread* pThread = GetLithoThread();
        DrawTipMarker(pDC, pThread && pThread->IsPaused(), nullptr);
    }
    DrawSelectionFrame(pDC);
}

void CLithoDesignView::DrawProgram(CDC* pDC)
{
    CLithoInstBlock* pProgram = GetProgram();
    if (!pProgram || !pDC)
        return;
    CRect client;
    GetClientRect(&client);
    pDC->MoveTo(0, 0);
    pProgram->Draw(pDC, SIZE{client.Height(), client.Height()}, POINT{0, 0}, nullptr, LithoDotSize());
}

void CLithoDesignView::RedrawAll()
{
    if (!IsShowTipPosition() || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    OnDraw(&dc);
}

CGraphicLayerGrid* CLithoDesignView::GetGridLayer() const
{
    for (int i = 0; i < GetLayerCount(); ++i)
        if (auto* pGrid = dynamic_cast<CGraphicLayerGrid*>(GetLayer(i)))
            return pGrid;
    return nullptr;
}

RECT CLithoDesignView::GetDrawingArea() const
{
    const LONG side = std::max<LONG>(
        std::min(m_rectClient.right - m_rectClient.left, m_rectClient.bottom - m_rectClient.top), 0);
    return RECT{m_rectClient.left, m_rectClient.top, m_rectClient.left + side, m_rectClient.top + side};
}

CRealPoint CLithoDesignView::ClientToDesign(POINT point, bool bSnap) const
{
    const RECT area = GetDrawingArea();
    const double size = GetDesignSizeInNanometers();
    const double span = area.right - area.left - 1;
    // A drawing area of a pixel or less has no scale: every pixel is the centre.
    const CRealPoint design(span > 0 ? (point.x - area.left) * size / span - size / 2 : 0.0,
                            span > 0 ? size / 2 - (point.y - area.top) * size / span : 0.0);
    const CGraphicLayerGrid* pGrid = bSnap ? GetGridLayer() : nullptr;
    return pGrid ? pGrid->SnapToGrid(design) : design;
}

CPoint CLithoDesignView::DesignToClient(const CRealPoint& point, const CRealPoint* pExtent,
                                        const RECT* pRect) const
{
    const double size = GetDesignSizeInNanometers();
    return LithoDesignToClient(point, pExtent ? *pExtent : CRealPoint(size, size),
                               pRect ? *pRect : GetDrawingArea());
}

double CLithoDesignView::GetSizePercent(double lfPercent) const
{
    return GetDesignSizeInNanometers() * lfPercent / 100.0;
}

CRealPoint CLithoDesignView::GetTipPosition() const
{
    CTipLock lock(m_csTip);
    return m_tip;
}

CLithoInstruction* CLithoDesignView::GetTipInstruction() const
{
    CTipLock lock(m_csTip);
    return m_pTipInstruction;
}

void CLithoDesignView::SetTipPosition(double x, double y, CLithoInstruction* pInstruction)
{
    {
        CTipLock lock(m_csTip);
        m_tip = CRealPoint(x, y);
        m_pTipInstruction = pInstruction;
    }
    if (m_hWnd)
        PostMessage(WM_LITHO_REDRAW, reinterpret_cast<WPARAM>(pInstruction), 0);
    const CLithoThread* pThread = GetLithoThread();
    if (pThread && !pThread->IsSimulation())
        PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_LITHO_REDRAW,
                        reinterpret_cast<WPARAM>(pInstruction), 0);
}

RECT CLithoDesignView::GetTipMarkerRect(const CRealPoint* pPoint) const
{
    const CPoint pixel = DesignToClient(pPoint ? *pPoint : GetTipPosition(), nullptr, nullptr);
    const int half = (m_rectClient.bottom - m_rectClient.top) / TIP_MARKER_FRACTION;
    return RECT{pixel.x - half, pixel.y - half, pixel.x + half, pixel.y + half};
}

void CLithoDesignView::DrawTipMarker(CDC* pDC, bool bErase, const CRealPoint* pPoint)
{
    if (!pDC)
        return;
    const RECT marker = GetTipMarkerRect(pPoint);
    const int x = (marker.left + marker.right) / 2;
    const int y = (marker.top + marker.bottom) / 2;
    DrawCrossCursor(pDC, marker.left, marker.top, marker.right, marker.bottom, x, y, bErase ? 0 : TipColor(),
                    bErase ? R2_NOT : R2_COPYPEN, marker.left, marker.top, marker.right, marker.bottom, true,
                    false);
}

void CLithoDesignView::DrawSelectionFrame(CDC* pDC)
{
    const CLithoDesignDoc* pDoc = GetDesignDocument();
    const CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    if (!pSelection || pSelection->IsEmpty())
        return;
    CRealPoint topLeft;
    CRealPoint bottomRight;
    pSelection->GetBoundingBox(&topLeft, &bottomRight);
    const CPoint ab = DesignToClient(topLeft, nullptr, nullptr);
    const CPoint cd = DesignToClient(bottomRight, nullptr, nullptr);
    std::unique_ptr<CClientDC> pWindowDC;
    if (!pDC)
    {
        pWindowDC = std::make_unique<CClientDC>(this);
        pDC = pWindowDC.get();
    }
    const RECT frame{ab.x - 1, ab.y - 1, cd.x + 1, cd.y + 1};
    DrawRectangleFrame(pDC, frame, RGB(255, 255, 255), R2_XORPEN, PS_SOLID, 1);
}

LRESULT CLithoDesignView::OnLithoRedraw(WPARAM wParam, LPARAM)
{
    CClientDC dc(this);
    const bool bShowTip = IsShowTipPosition();
    if (bShowTip)
        DrawTipMarker(&dc, true, &m_drawnTip);
    if (auto* pInstruction = reinterpret_cast<CLithoInstruction*>(wParam))
    {
        dc.MoveTo(DesignToClient(m_drawnTip, nullptr, nullptr));
        const RECT area = GetDrawingArea();
        const int side = area.right - area.left;
        pInstruction->Draw(&dc, SIZE{side, side}, POINT{0, 0}, nullptr, -1);
    }
    m_drawnTip = GetTipPosition();
    if (bShowTip)
        DrawTipMarker(&dc, false, &m_drawnTip);
    return 0;
}

LRESULT CLithoDesignView::OnCloseViewWindow(WPARAM, LPARAM)
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->OnViewDesignWindow();
    return 0;
}

void CLithoDesignView::OnViewGrid()
{
    if (CGraphicLayerGrid* pGrid = GetGridLayer())
        pGrid->SetActive(!pGrid->IsActive());
    Invalidate(TRUE);
    RebuildBackground();
}

void CLithoDesignView::OnUpdateViewGrid(CCmdUI* pCmdUI)
{
    const CGraphicLayerGrid* pGrid = GetGridLayer();
    pCmdUI->SetCheck(pGrid && pGrid->IsActive() ? 1 : 0);
}

void CLithoDesignView::OnLithoFileNew()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (CLithoCodeView* pCode = pFrame ? pFrame->GetCodeView() : nullptr)
        pCode->OnLithoFileNew();
}

// The design shows the program of the code window: Open code..., Save code... and Save Code as...
// are that window's, whichever of the two is in front.
void CLithoDesignView::OnCodeFileCommand(UINT nID)
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (CLithoCodeView* pCode = pFrame ? pFrame->GetCodeView() : nullptr)
        pCode->SendMessage(WM_COMMAND, nID);
}

void CLithoDesignView::OnFileSaveAs()
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->OnFileSaveAs();
}

void CLithoDesignView::OnUpdateTransform(CCmdUI* pCmdUI)
{
    const CLithoInstBlock* pProgram = GetProgram();
    pCmdUI->Enable(pProgram && !pProgram->IsEmpty() ? TRUE : FALSE);
}

bool CLithoDesignView::IsShowTipPosition() const
{
    const CLithoSettings* pSettings = GetLithoSettings();
    return pSettings && pSettings->IsShowTipPosition();
}

void CLithoDesignView::SaveWindowPosition()
{
    CIniFile* pIni = GetIniFile();
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pIni || !pFrame)
        return;
    pIni->SetBool(WINDOWS_SECTION, "Design window visible", pFrame->IsDesignVisible());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    CWnd* pChild = GetParent();
    if (!pChild || !pChild->GetWindowPlacement(&placement))
        return;
    if (!pFrame->IsDesignVisible())
        placement.showCmd = 0;
    pIni->SetString(WINDOWS_SECTION, "Position of the design window", FormatWindowPlacement(placement));
}

CPoint LithoDesignToClient(const CRealPoint& point, const CRealPoint& extent, const RECT& rect)
{
    if (extent.x == 0.0 || extent.y == 0.0)
        return CPoint(rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2);
    const double column = rect.left + (point.x + extent.x / 2) * (rect.right - rect.left - 1) / extent.x;
    const double row = rect.top + (extent.y / 2 - point.y) * (rect.bottom - rect.top - 1) / extent.y;
    return CRealPoint(column, row).ToPoint();
}

double GetLithoSizeNanometers()
{
    const std::lock_guard<std::recursive_mutex> lock(s_designViewLock);
    if (const CLithoDesignView* pView = GetLithoDesignView())
        return pView->GetDesignSizeInNanometers();
    const CLithoSettings* pSettings = GetLithoSettings();
    return pSettings ? pSettings->GetSizeInNanometers() : CLithoSettings::DEFAULT_SIZE_NANOMETERS;
}

CLithoDesignView* GetLithoDesignView()
{
    return s_pDesignView.load(std::memory_order_acquire);
}

void SetLithoDesignView(CLithoDesignView* pView)
{
    const std::lock_guard<std::recursive_mutex> lock(s_designViewLock);
    s_pDesignView.store(pView, std::memory_order_release);
}

bool LithoGetDesignTip(CRealPoint* pTip)
{
    const std::lock_guard<std::recursive_mutex> lock(s_designViewLock);
    const CLithoDesignView* pView = GetLithoDesignView();
    if (pView && pTip)
        *pTip = pView->GetTipPosition();
    return pView != nullptr;
}

bool LithoSetDesignTip(const CRealPoint& tip, CLithoInstruction* pInstruction)
{
    const std::lock_guard<std::recursive_mutex> lock(s_designViewLock);
    CLithoDesignView* pView = GetLithoDesignView();
    if (pView)
        pView->SetTipPosition(tip.x, tip.y, pInstruction);
    return pView != nullptr;
}
