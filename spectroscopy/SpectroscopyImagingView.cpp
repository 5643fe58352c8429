#include "spectroscopy/SpectroscopyImagingView.h"
#include "spectroscopy/DialogSpectroscopyImagingPreview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>

#include "data/CurveSpectroscopyImaging.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/STMPalette.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/Font.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Pen.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/CurveView.h"
#include "view/DialogLut.h"
#include "view/STMDoc.h"

IMPLEMENT_DYNCREATE(CSpectroscopyImagingView)

BEGIN_MESSAGE_MAP(CSpectroscopyImagingView, CImageView)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_APPLY_PALETTE, &CSpectroscopyImagingView::OnLutChanged)
ON_MESSAGE(WM_DESTROYCLIPBOARD, &CSpectroscopyImagingView::OnDestroyClipboard)
ON_MESSAGE(WM_CURVE_VIEW_ACTIVATED, &CSpectroscopyImagingView::OnCurveViewActivated)
ON_MESSAGE(WM_CURVE_VIEW_CLOSED, &CSpectroscopyImagingView::OnCurveViewClosed)
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF ACTIVE_MARK = RGB(40, 252, 80);
constexpr COLORREF OTHER_MARK = RGB(0, 160, 252);
constexpr int MARK_PEN_WIDTH = 3;
constexpr int HIGHLIGHT_PEN_WIDTH = 5;
constexpr int SPINNER_SIDE = 10;
constexpr int PANE_PIXEL = 1;

const CImageSpectroscopyImaging* DataSetOf(const CSpectroscopyImagingView& view)
{
    return view.GetImaging();
}

bool HasDataSet(const CSpectroscopyImagingView& view)
{
    return DataSetOf(view) != nullptr;
}

bool IsScale(const CSpectroscopyImagingView& view, int iMode)
{
    const CImageSpectroscopyImaging* pDataSet = DataSetOf(view);
    return pDataSet && pDataSet->GetScaleMode() == iMode;
}

bool IsScaleNone(const CSpectroscopyImagingView& view)
{
    return IsScale(view, CImageSpectroscopyImaging::SCALE_NONE);
}

bool IsScaleDerivative(const CSpectroscopyImagingView& view)
{
    return IsScale(view, CImageSpectroscopyImaging::SCALE_DERIVATIVE);
}

bool IsScaleNormalized(const CSpectroscopyImagingView& view)
{
    return IsScale(view, CImageSpectroscopyImaging::SCALE_NORMALIZED_DERIVATIVE);
}

bool IsMaxMin(const CSpectroscopyImagingView& view)
{
    const CImageSpectroscopyImaging* pDataSet = DataSetOf(view);
    return pDataSet && pDataSet->GetDisplayMode() == CImageSpectroscopyImaging::DISPLAY_MAX_MIN;
}

bool IsGaussian(const CSpectroscopyImagingView& view)
{
    const CImageSpectroscopyImaging* pDataSet = DataSetOf(view);
    return pDataSet && pDataSet->GetDisplayMode() == CImageSpectroscopyImaging::DISPLAY_GAUSSIAN;
}

bool IsExpanded(const CSpectroscopyImagingView& view)
{
    const CImageSpectroscopyImaging* pDataSet = DataSetOf(view);
    return pDataSet && pDataSet->IsExpandedLayout();
}

using Command_t = ViewCommand_t<CSpectroscopyImagingView>;
using View_t = CSpectroscopyImagingView;

// Both menus' commands: the generic and the CITS identifiers of one command share its handler.
// Rows without a handler wait for their tools and dialogs.
constexpr std::array COMMANDS = {
    Command_t{ID_SPECTROSCOPY_IMAGING_DISPLAY_NORMAL, "&Display/&Normal", &View_t::OnDisplayNormal,
              HasDataSet, IsScaleNone},
    Command_t{ID_SPECTROSCOPY_IMAGING_DISPLAY_DYDX, "&Display/&dY\\/dX", &View_t::OnDisplayDerivative,
              HasDataSet, IsScaleDerivative},
    Command_t{ID_SPECTROSCOPY_IMAGING_DISPLAY_DYDX_NORMALIZED, "&Display/(dY\\/dX)\\/(Y\\/&X)",
              &View_t::OnDisplayNormalizedDerivative, HasDataSet, IsScaleNormalized},
    Command_t{ID_SPECTROSCOPY_IMAGING_DISPLAY_MAXMINSCALE, "&Display/&Maxmin Scale", &View_t::OnDisplayMaxMin,
              HasDataSet, IsMaxMin},
    Command_t{ID_SPECTROSCOPY_IMAGING_DISPLAY_GAUSSIANSCALE, "&Display/&Gaussian Scale",
              &View_t::OnDisplayGaussian, HasDataSet, IsGaussian},
    Command_t{ID_SPECTROSCOPY_IMAGING_DISPLAY_EXPANDED, "&Display/&Expanded", &View_t::OnDisplayExpanded,
              HasDataSet, IsExpanded},
    Command_t{ID_DISPLAY_INFO, "&Display/&Info...", &View_t::OnDisplayInfo, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_FILTER_SMOOTH, "&Process/&Filter/&Smooth spectroscopy images",
              &View_t::OnFilterSmooth, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_FILTER_SUBTRACT_CURVE_OFFSET, "&Process/&Filter/Subtract curve &Offset",
              &View_t::OnFilterSubtractCurveOffset, IsScaleNone, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_FILTER_REVERSE_CURVES, "&Process/&Filter/&Reverse Curve curves",
              &View_t::OnFilterReverseCurves, IsScaleNone, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT, "&Process/&Get curve plot/Select &Point",
              &View_t::OnSelectPoint, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_FANDB, "&Process/&Get curve plot/Select P&oint F&&B",
              &View_t::OnSelectPointFB, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_MULTIPLE,
              "&Process/&Get curve plot/&Select Multiple Points", &View_t::OnSelectMultiplePoints, HasDataSet,
              nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_ALL_POINTS, "&Process/&Get curve plot/Select All Point&s",
              &View_t::OnSelectAllPoints, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA, "&Process/&Get curve plot/Select  &Area",
              &View_t::OnSelectArea, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA_FANDB, "&Process/&Get curve plot/Select A&rea F&&B",
              &View_t::OnSelectAreaFB, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA,
              "&Process/&Get curve plot/Select &Multiple Area", &View_t::OnSelectMultipleArea, HasDataSet,
              nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA_FANDB,
              "&Process/&Get curve plot/Select M&ultiple Area F&&B", &View_t::OnSelectMultipleAreaFB,
              HasDataSet, nullptr},
    Command_t{ID_FM_AFM_INVERSION_PROCEDURE, "&Process/FM-AFM &Inversion Procedure...",
              &View_t::OnFMAFMInversion, HasDataSet, nullptr},
    Command_t{ID_PROCESS_PROFILE, "&Process/P&rofile", &View_t::OnProfileTool, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_AVERAGE_RAMP, "&Process/Extract &average ramp",
              &View_t::OnExtractAverageRamp, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_PROCESS_AVERAGE_RAMP_FANDB, "&Process/Extract average ramp F&&B",
              &View_t::OnExtractAverageRampFB, HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_EXTRACT_IMAGE, "&Process/&Extract Image", &View_t::OnExtractImageTool,
              HasDataSet, nullptr},
    Command_t{ID_SPECTROSCOPY_IMAGING_REPLACE_TOPO_IMAGE, "&Process/Replace &Topo image...",
              &View_t::OnReplaceTopography, HasDataSet, nullptr},
    Command_t{ID_PROCESS_SPECTROSCOPY_RESET_TOPO_IMAGE, "&Process/Undo Replace Topo image",
              &View_t::OnResetTopography, HasDataSet, nullptr},
    Command_t{ID_BUTTON_MOVIE_FROM_SPECTROSCOPY, "&Process/Create &Movie", &View_t::OnCreateMovie, HasDataSet,
              nullptr},
    Command_t{ID_PROCESS_SPECTROSCOPY_STIFFNESS_AND_ADHESION, "&Process/&Stiffness And Adhesion",
              &View_t::OnStiffnessAndAdhesion, HasDataSet, nullptr},
    Command_t{ID_PROCESS_SPECTROSCOPY_IMAGING_LATTICE, "&Process/&Lattice correction",
              &View_t::OnLatticeCorrection, HasDataSet, nullptr},
    Command_t{ID_PROCESS_SPECTROSCOPY_ZOOM, "&Process/&Zoom", &View_t::OnZoomTool, HasDataSet, nullptr},
    Command_t{ID_SCREEN_LUT_SETTING, "&Screen/Palette &Settings...", &View_t::OnScreenLutSetting, HasDataSet,
              nullptr},
    Command_t{ID_FILE_SAVE_AS, "&File/Save &As...", &View_t::OnFileSaveAs, HasDataSet, nullptr},
    Command_t{ID_FILE_PAGE_SETUP, "&File/Page S&etup...", &View_t::OnFilePageSetup, nullptr, nullptr},
    Command_t{ID_FILE_PRINT, "&File/&Print...", &View_t::OnFilePrintCommand, HasDataSet, nullptr},
    Command_t{ID_FILE_PRINT_PREVIEW, "&File/Print Pre&view...", &View_t::OnFilePrintPreviewCommand,
              HasDataSet, nullptr},
    Command_t{ID_EDIT_COPYTOCLIPBOARD, "&Edit/&Copy to clipboard", &View_t::OnCopyToClipboard, HasDataSet,
              nullptr},
    // The CITS menu's names of the same commands.
    Command_t{ID_CITS_DISPLAY_CURRENT, "&Display/&Current", &View_t::OnDisplayNormal, HasDataSet,
              IsScaleNone},
    Command_t{ID_CITS_DISPLAY_DIDV, "&Display/&dI\\/dV", &View_t::OnDisplayDerivative, HasDataSet,
              IsScaleDerivative},
    Command_t{ID_CITS_DISPLAY_DIDVIV, "&Display/(dI\\/dV)\\/(I\\/&V)", &View_t::OnDisplayNormalizedDerivative,
              HasDataSet, IsScaleNormalized},
    Command_t{ID_CITS_DISPLAY_MAXMINSCALE, "&Display/&Maxmin Scale", &View_t::OnDisplayMaxMin, HasDataSet,
              IsMaxMin},
    Command_t{ID_CITS_DISPLAY_GAUSSIANSCALE, "&Display/&Gaussian Scale", &View_t::OnDisplayGaussian,
              HasDataSet, IsGaussian},
    Command_t{ID_CITS_DISPLAY_EXPANDED, "&Display/&Expanded", &View_t::OnDisplayExpanded, HasDataSet,
              IsExpanded},
    Command_t{ID_CITS_FILTER_SMOOTH_CURRENT, "&Process/&Filter/&Smooth current images",
              &View_t::OnFilterSmooth, HasDataSet, nullptr},
    Command_t{ID_CITS_FILTER_SUBTRACT_IV_OFFSET, "&Process/&Filter/Subtract I-V &Offset",
              &View_t::OnFilterSubtractCurveOffset, IsScaleNone, nullptr},
    Command_t{ID_CITS_FILTER_REVERSE_IV_CURVES, "&Process/&Filter/&Reverse I-V curves",
              &View_t::OnFilterReverseCurves, IsScaleNone, nullptr},
    Command_t{ID_CITS_EXTRACT_IMAGE, "&Process/&Extract Image", nullptr, nullptr, nullptr},
    Command_t{ID_CITS_REPLACE_TOPO_IMAGE, "&Process/Replace &Topo image...", nullptr, nullptr, nullptr},
};
// The rows from here on name the CITS menu's items.
constexpr std::size_t FIRST_CITS_ROW = 35;
static_assert(COMMANDS[FIRST_CITS_ROW].nID == ID_CITS_DISPLAY_CURRENT);
// The generic rows the CITS menu shares with the generic one.
constexpr UINT SHARED_WITH_CITS[] = {ID_DISPLAY_INFO,
                                     ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT,
                                     ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA,
                                     ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA,
                                     ID_PROCESS_PROFILE,
                                     ID_BUTTON_MOVIE_FROM_SPECTROSCOPY,
                                     ID_SCREEN_LUT_SETTING,
                                     ID_FILE_SAVE_AS,
                                     ID_FILE_PAGE_SETUP,
                                     ID_FILE_PRINT,
                                     ID_FILE_PRINT_PREVIEW,
                                     ID_EDIT_COPYTOCLIPBOARD};

CZoltMainFrame* RepresentationFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetRepresentationFrame() : nullptr;
}

bool Contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}
} // namespace

CSpectroscopyImagingView::CSpectroscopyImagingView()
{
    SetForwardAndBackward(false);
    CountDataWindow(true);
}

CSpectroscopyImagingView::~CSpectroscopyImagingView()
{
    CountDataWindow(false);
    for (CCurveSpectroscopyImaging* pMark : m_arrCurveMarks)
        delete pMark;
}

std::span<const ViewCommand_t<CSpectroscopyImagingView>> CSpectroscopyImagingView::GetCommands()
{
    return COMMANDS;
}

std::vector<MenuItemTemplate_t> CSpectroscopyImagingView::BuildMenu(bool bCits)
{
    std::vector<Command_t> rows;
    for (std::size_t i = 0; i < COMMANDS.size(); ++i)
    {
        const bool bShared = std::find(std::begin(SHARED_WITH_CITS), std::end(SHARED_WITH_CITS),
                                       COMMANDS[i].nID) != std::end(SHARED_WITH_CITS);
        if (bCits ? i >= FIRST_CITS_ROW || bShared : i < FIRST_CITS_ROW)
            rows.push_back(COMMANDS[i]);
    }
    std::vector<MenuItemTemplate_t> menu = BuildDataWindowMenu(std::span<const Command_t>(rows));
    if (bCits)
        // The CITS map takes the same curves, named for the I-V curves they are.
        for (MenuItemTemplate_t& popup : menu)
            for (MenuItemTemplate_t& item : popup.arrPopup)
                if ((item.nFlags & MF_POPUP) && item.strText == "&Get curve plot")
                {
                    item.strText = "&Get  I-V plot";
                    for (MenuItemTemplate_t& tool : item.arrPopup)
                        if (tool.nID == ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT)
                            tool.strText = "Select  P&oint";
                }
    return menu;
}

BOOL CSpectroscopyImagingView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteViewCommand(this, GetCommands(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CImageView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CSTMDoc* CSpectroscopyImagingView::GetSTMDocument() const
{
    return dynamic_cast<CSTMDoc*>(GetDocument());
}

CImageSpectroscopyImaging* CSpectroscopyImagingView::GetImaging() const
{
    const CSTMDoc* pDoc = GetSTMDocument();
    CGraph* pGraph = pDoc ? pDoc->GetGraph() : nullptr;
    return pGraph && pGraph->IsSpectroscopyImaging() ? static_cast<CImageSpectroscopyImaging*>(pGraph)
                                                     : nullptr;
}

CString CSpectroscopyImagingView::GetDocumentTitle() const
{
    const CDocument* pDoc = GetDocument();
    return pDoc ? pDoc->GetTitle() : CString();
}

void CSpectroscopyImagingView::OnInitialUpdate()
{
    CImageView::OnInitialUpdate();
    FitFrameToSquareView(INITIAL_SIDE);
    SetTopographyReplaced(false);
}

void CSpectroscopyImagingView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        UpdateFrameMenus();
    CImageView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CSpectroscopyImagingView::UpdateFrameMenus()
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    CZoltMainFrame* pFrame = RepresentationFrame();
    if (!pDataSet || !pFrame)
        return;
    const bool bCits = pDataSet->GetScanningMode() == CImageSpectroscopyImaging::SCANNING_MODE_CITS;
    pFrame->SetToolBarsForResource(bCits ? IDR_CITS : IDR_SPECTROSCOPY_IMAGING, false);
    // A CITS map shares the maps' template but names its commands for currents and I-V curves.
    auto* pChild = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
    const HMENU hCits = bCits && pChild ? pFrame->GetKindMenu(IDR_CITS) : nullptr;
    if (!hCits || pChild->m_hMenuShared == hCits)
        return;
    pChild->m_hMenuShared = hCits;
    if (pFrame->MDIGetActive() == pChild)
        pFrame->OnUpdateFrameMenu(nullptr);
}

CSpectroscopyImagingView*
CSpectroscopyImagingView::OpenSpectroscopyDocument(CImageSpectroscopyImaging* pDataSet,
                                                   CSpectroscopyImagingView* pView, bool bModified)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    CWnd* pNew = pDataSet && pOpener ? pOpener->OpenGraphInNewDocument(pDataSet, bModified) : nullptr;
    auto* pNewView = dynamic_cast<CSpectroscopyImagingView*>(pNew);
    if (!pNewView)
    {
        if (!pNew)
            delete pDataSet;
        return nullptr;
    }
    if (pView)
        pDataSet->ReadDisplaySettings(pNewView);
    if (CFrameWnd* pFrame = pNewView->GetParentFrame())
        pFrame->ActivateFrame();
    return pNewView;
}

void CSpectroscopyImagingView::SetForwardAndBackward(bool bForwardAndBackward)
{
    m_bForwardAndBackward = bForwardAndBackward;
    if (!bForwardAndBackward)
    {
        m_pSecondImaging = nullptr;
        m_pSecondView = nullptr;
    }
}

void CSpectroscopyImagingView::SetSecondImaging(CImageSpectroscopyImaging* pDataSet)
{
    m_pSecondImaging = pDataSet;
    m_pSecondView = dynamic_cast<CSpectroscopyImagingView*>(FindViewOfGraph(pDataSet));
}

void CSpectroscopyImagingView::SetTopographyReplaced(bool bReplaced)
{
    m_bTopographyReplaced = bReplaced;
    if (CDocument* pDoc = GetDocument())
        pDoc->SetModifiedFlag(bReplaced ? TRUE : FALSE);
}

void CSpectroscopyImagingView::OnDestroy()
{
    CImageView::OnDestroy();
    // Each curve window still linked stops reporting here and closes; one already gone is skipped.
    for (const CCurveSpectroscopyImaging* pMark : m_arrCurveMarks)
        if (CWnd* pCurveView = CWnd::FromHandle(pMark->GetCurveWindow()))
            pCurveView->SendMessage(WM_CURVE_UNLINK_OWNERS, 0, 0);
    m_hCurveView = nullptr;
    if (CImageSpectroscopyImaging* pDataSet = GetImaging(); pDataSet && pDataSet->GetDrawDib())
    {
        DrawDibClose(pDataSet->GetDrawDib());
        pDataSet->SetDrawDib(nullptr);
    }
    DestroyCellSpinners();
}

void CSpectroscopyImagingView::OnSize(UINT nType, int cx, int cy)
{
    CImageView::OnSize(nType, cx, cy);
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (m_bFirstDraw || !pDataSet)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    pDataSet->ComputeLayout(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
}

void CSpectroscopyImagingView::OnDraw(CDC* pDC)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet || !pDC)
        return;
    if (m_bFirstDraw)
    {
        if (pDataSet->GetDrawDib())
            DrawDibClose(pDataSet->GetDrawDib());
        pDataSet->SetDrawDib(DrawDibOpen());
        m_iTool = TOOL_NONE;
        if (!pDataSet->GetBitmapBits(0))
            pDataSet->AllocateBitmaps();
        pDataSet->CalculateDisplayImages();
        pDataSet->NormalizeImages();
        m_bFirstDraw = false;
        if (pDataSet->IsExpandedLayout())
            CreateCellSpinners();
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    pDataSet->ComputeLayout(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    pDataSet->DrawImages(pDC, m_bPrinting && !m_bPreviewEnded);
    DrawCurveMarks(pDC);
}

void CSpectroscopyImagingView::Relayout()
{
    CreateCellSpinners();
    if (CImageSpectroscopyImaging* pDataSet = GetImaging())
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        pDataSet->ComputeLayout(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    }
    Invalidate(TRUE);
    UpdateWindow();
}

void CSpectroscopyImagingView::DestroyCellSpinners()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    for (int i = 0; i < CImageSpectroscopyImaging::SHOWN_SLOTS; ++i)
    {
        if (m_pSpinners[i] && m_pSpinners[i]->GetSafeHwnd())
            m_pSpinners[i]->DestroyWindow();
        m_pSpinners[i].reset();
        if (pDataSet)
            pDataSet->SetCellWindow(nullptr, i);
    }
}

void CSpectroscopyImagingView::CreateCellSpinners()
{
    DestroyCellSpinners();
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet || !pDataSet->IsExpandedLayout() || !GetSafeHwnd())
        return;
    for (int i = 0; i < CImageSpectroscopyImaging::SHOWN_SLOTS; ++i)
    {
        auto pSpinner = std::make_unique<CSpinButtonCtrl>();
        const int x = pDataSet->GetCellLeft(i + 1);
        const int y = pDataSet->GetCellTop(i + 1) + pDataSet->GetCellHeight(i + 1);
        if (!pSpinner->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_HORZ,
                              CRect(x, y, x + SPINNER_SIDE, y + SPINNER_SIDE), this, static_cast<UINT>(i)))
            continue;
        pSpinner->SetRange32(1, pDataSet->GetNumberOfPointsPerRamp());
        pSpinner->SetPos32(pDataSet->GetShownImage(i));
        pDataSet->SetCellWindow(pSpinner->GetSafeHwnd(), i);
        m_pSpinners[i] = std::move(pSpinner);
    }
}

CSpinButtonCtrl* CSpectroscopyImagingView::GetCellSpinner(int iSlot) const
{
    return iSlot >= 0 && iSlot < CImageSpectroscopyImaging::SHOWN_SLOTS ? m_pSpinners[iSlot].get() : nullptr;
}

BOOL CSpectroscopyImagingView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (pHeader && pDataSet && m_iTool == TOOL_NONE && pHeader->code == UDN_DELTAPOS)
    {
        const auto* pNotice = reinterpret_cast<const NMUPDOWN*>(lParam);
        for (int i = 0; i < CImageSpectroscopyImaging::SHOWN_SLOTS; ++i)
            if (m_pSpinners[i] && pHeader->hwndFrom == m_pSpinners[i]->GetSafeHwnd())
            {
                pDataSet->SetShownImage(std::clamp(pNotice->iPos + pNotice->iDelta, 1,
                                                   std::max(pDataSet->GetNumberOfPointsPerRamp(), 1)),
                                        i);
                Invalidate(TRUE);
                CClientDC dc(this);
                DrawCurveMarks(&dc);
            }
    }
    return CImageView::OnNotify(wParam, lParam, pResult);
}

int CSpectroscopyImagingView::GetCellCount() const
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return 0;
    return std::min(pDataSet->GetNumberOfPointsPerRamp() + 1, pDataSet->IsExpandedLayout()
                                                                  ? CImageSpectroscopyImaging::EXPANDED_CELLS
                                                                  : CImageSpectroscopyImaging::MOSAIC_CELLS);
}

void CSpectroscopyImagingView::ScreenToPixel(POINT point, int* pColumn, int* pRow) const
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    const int C = pDataSet->GetNumberOfColumns();
    const int R = pDataSet->GetNumberOfRows();
    const double w0 = std::max(pDataSet->GetCellWidth(0), 1);
    const double h0 = std::max(pDataSet->GetCellHeight(0), 1);
    if (pColumn)
        *pColumn = C - 1 - static_cast<int>(std::trunc(C * (point.x - pDataSet->GetCellLeft(0)) / w0));
    if (pRow)
        *pRow = R - 1 - static_cast<int>(std::trunc(R * (point.y - pDataSet->GetCellTop(0)) / h0));
}

POINT CSpectroscopyImagingView::PixelToClient(int iCell, int iColumn, int iRow) const
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet || pDataSet->GetNumberOfColumns() < 1 || pDataSet->GetNumberOfRows() < 1)
        return POINT{0, 0};
    const int C = pDataSet->GetNumberOfColumns();
    const int R = pDataSet->GetNumberOfRows();
    return POINT{pDataSet->GetCellLeft(iCell) + (C - iColumn - 1) * pDataSet->GetCellWidth(iCell) / C,
                 pDataSet->GetCellTop(iCell) + (R - iRow - 1) * pDataSet->GetCellHeight(iCell) / R};
}

POINT CSpectroscopyImagingView::CarryPoint(POINT point, int iCell) const
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return point;
    const int w0 = std::max(pDataSet->GetCellWidth(0), 1);
    const int h0 = std::max(pDataSet->GetCellHeight(0), 1);
    return POINT{pDataSet->GetCellLeft(iCell) +
                     (point.x - pDataSet->GetCellLeft(0)) * pDataSet->GetCellWidth(iCell) / w0,
                 pDataSet->GetCellTop(iCell) +
                     (point.y - pDataSet->GetCellTop(0)) * pDataSet->GetCellHeight(iCell) / h0};
}

int CSpectroscopyImagingView::GetImageOfCell(int iCell) const
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet || iCell <= 0)
        return -1;
    if (pDataSet->IsExpandedLayout())
        return pDataSet->GetShownImage(iCell - 1) - 1;
    return pDataSet->GetMosaicImageOfCell(iCell);
}

void CSpectroscopyImagingView::RefreshDisplay(bool bRecalculate)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    if (bRecalculate)
        pDataSet->CalculateDisplayImages();
    pDataSet->NormalizeImages();
    CClientDC dc(this);
    pDataSet->DrawImages(&dc, false);
    DrawCurveMarks(&dc);
    Invalidate(FALSE);
}

void CSpectroscopyImagingView::OnDisplayNormal()
{
    GetImaging()->SetScaleMode(CImageSpectroscopyImaging::SCALE_NONE);
    RefreshDisplay(true);
}

void CSpectroscopyImagingView::OnDisplayDerivative()
{
    GetImaging()->SetScaleMode(CImageSpectroscopyImaging::SCALE_DERIVATIVE);
    RefreshDisplay(true);
}

void CSpectroscopyImagingView::OnDisplayNormalizedDerivative()
{
    GetImaging()->SetScaleMode(CImageSpectroscopyImaging::SCALE_NORMALIZED_DERIVATIVE);
    RefreshDisplay(true);
}

void CSpectroscopyImagingView::OnDisplayMaxMin()
{
    GetImaging()->SetDisplayMode(CImageSpectroscopyImaging::DISPLAY_MAX_MIN);
    RefreshDisplay(false);
}

void CSpectroscopyImagingView::OnDisplayGaussian()
{
    GetImaging()->SetDisplayMode(CImageSpectroscopyImaging::DISPLAY_GAUSSIAN);
    RefreshDisplay(false);
}

void CSpectroscopyImagingView::OnDisplayExpanded()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    pDataSet->SetExpandedLayout(!pDataSet->IsExpandedLayout());
    Relayout();
}

void CSpectroscopyImagingView::OnFilterSmooth()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    for (int k = 0; k < pDataSet->GetNumberOfPointsPerRamp(); ++k)
        pDataSet->SmoothImage(k);
    RefreshDisplay(true);
}

void CSpectroscopyImagingView::OnFilterSubtractCurveOffset()
{
    GetImaging()->SubtractCurveOffset();
    RefreshDisplay(true);
}

void CSpectroscopyImagingView::OnFilterReverseCurves()
{
    GetImaging()->ReverseCurves();
    RefreshDisplay(true);
}

LRESULT CSpectroscopyImagingView::OnDestroyClipboard(WPARAM wParam, LPARAM lParam)
{
    if (CZoltMainFrame* pFrame = RepresentationFrame())
        return pFrame->SendMessage(WM_DESTROYCLIPBOARD, wParam, lParam);
    return 0;
}

LRESULT CSpectroscopyImagingView::OnLutChanged(WPARAM, LPARAM lParam)
{
    if (CImageSpectroscopyImaging* pDataSet = GetImaging())
    {
        pDataSet->SetPalette(reinterpret_cast<const CSTMPalette*>(lParam));
        RefreshDisplay(false);
    }
    Invalidate(TRUE);
    UpdateWindow();
    return 0;
}

void CSpectroscopyImagingView::DrawCurveMarks(CDC* pDC)
{
    if (!pDC || m_arrCurveMarks.IsEmpty() || !GetImaging())
        return;
    CPen active(PS_SOLID, MARK_PEN_WIDTH, ACTIVE_MARK);
    CPen other(PS_SOLID, MARK_PEN_WIDTH, OTHER_MARK);
    CPen* pOldPen = pDC->SelectObject(&other);
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    for (const CCurveSpectroscopyImaging* pMark : m_arrCurveMarks)
    {
        pDC->SelectObject(pMark->IsSelected() ? &active : &other);
        for (int k = 0; k < pMark->GetRectCount(); ++k)
        {
            const RECT pixels = pMark->GetRect(k);
            for (int j = 0; j < GetCellCount(); ++j)
            {
                const POINT a = PixelToClient(j, pixels.left, pixels.bottom);
                const POINT b = PixelToClient(j, pixels.right, pixels.top);
                if (a.x == b.x && a.y == b.y)
                {
                    const int dx = pDataSet->GetCellWidth(j) / 20;
                    const int dy = pDataSet->GetCellHeight(j) / 20;
                    DrawCrossLines(pDC, a.x, a.y, RECT{a.x - dx, a.y - dy, a.x + dx, a.y + dy});
                    continue;
                }
                pDC->MoveTo(a.x, a.y);
                pDC->LineTo(b.x, a.y);
                pDC->LineTo(b.x, b.y);
                pDC->LineTo(a.x, b.y);
                pDC->LineTo(a.x, a.y);
            }
        }
    }
    pDC->SelectObject(pOldPen);
}

void CSpectroscopyImagingView::DrawCrosshair(CDC* pDC, POINT point, int iCell)
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    DrawCrossLines(pDC, point.x, point.y, pDataSet->GetCellRect(iCell));
}

void CSpectroscopyImagingView::DrawSelectionMarks(bool bSecond)
{
    CSpectroscopyImagingView* pTarget = bSecond ? SecondView() : this;
    if ((bSecond && !m_bForwardAndBackward) || !pTarget || !pTarget->GetSafeHwnd())
        return;
    const CImageSpectroscopyImaging* pDataSet = pTarget->GetImaging();
    if (!pDataSet)
        return;
    const RECT cell0 = pDataSet->GetCellRect(0);
    if (m_iTool == TOOL_PLACING)
    {
        // The cursor goes to the centre of cell 0 and stays in it.
        m_ptCurrent = CPoint((cell0.left + cell0.right) / 2, (cell0.top + cell0.bottom) / 2);
        pTarget->m_ptLast = m_ptCurrent;
        m_rectConfinement = cell0;
        m_bConfined = true;
    }
    else if (!bSecond)
    {
        int c = 0;
        int r = 0;
        ScreenToPixel(m_ptCurrent, &c, &r);
        CString text;
        text.Format("\t(%d , %d)", c, r);
        if (CZoltMainFrame* pFrame = RepresentationFrame())
            pFrame->SetStatusText(text, PANE_PIXEL, FALSE);
    }
    CClientDC dc(pTarget);
    const int iOldMode = dc.SetROP2(R2_NOT);
    CPen pen(PS_DOT, 1, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    const POINT last = pTarget->m_ptLast;
    const bool bLastInside = Contains(cell0, last);
    const bool bCurrentInside = Contains(cell0, m_ptCurrent);
    const bool bAnchored = m_ptAnchor.x >= 0;
    for (int i = 0; i < pTarget->GetCellCount(); ++i)
    {
        const POINT a = pTarget->CarryPoint(m_ptAnchor, i);
        const POINT s = pTarget->CarryPoint(m_ptProfileStart, i);
        // The crosshair through the point and the tool's lines to it.
        auto drawMarks = [&](POINT q)
        {
            pTarget->DrawCrosshair(&dc, q, i);
            if ((m_iTool == TOOL_AREA_DRAGGING || m_iTool == TOOL_ZOOM) && bAnchored)
            {
                dc.MoveTo(a.x, a.y);
                dc.LineTo(q.x, a.y);
                dc.MoveTo(a.x, a.y);
                dc.LineTo(a.x, q.y);
            }
            if (m_iTool == TOOL_PROFILE_SECOND)
            {
                dc.MoveTo(s.x, s.y);
                dc.LineTo(q.x, q.y);
            }
        };
        // What was drawn through the last point goes first (drawn again it is erased).
        if (m_iTool != TOOL_PLACING && bLastInside)
            drawMarks(pTarget->CarryPoint(last, i));
        if (bCurrentInside)
            drawMarks(pTarget->CarryPoint(m_ptCurrent, i));
    }
    dc.SelectObject(pOldPen);
    dc.SetROP2(iOldMode);
    pTarget->m_ptLast = m_ptCurrent;
}

POINT CSpectroscopyImagingView::Confined(POINT point) const
{
    if (!m_bConfined)
        return point;
    return POINT{std::clamp<LONG>(point.x, m_rectConfinement.left,
                                  std::max(m_rectConfinement.right - 1, m_rectConfinement.left)),
                 std::clamp<LONG>(point.y, m_rectConfinement.top,
                                  std::max(m_rectConfinement.bottom - 1, m_rectConfinement.top))};
}

void CSpectroscopyImagingView::CentreTool(int iTool)
{
    m_ptAnchor = CPoint(-1, -1);
    m_ptProfileStart = CPoint(-1, -1);
    m_iTool = TOOL_PLACING;
    DrawSelectionMarks(false);
    DrawSelectionMarks(true);
    m_iTool = iTool;
}

void CSpectroscopyImagingView::EndTool()
{
    m_iTool = TOOL_NONE;
    m_bConfined = false;
}

void CSpectroscopyImagingView::HighlightCell(CDC* pDC, int iCell)
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet || iCell < 0)
        return;
    const RECT cell = pDataSet->GetCellRect(iCell);
    pDC->MoveTo(cell.left, cell.top);
    pDC->LineTo(cell.right, cell.top);
    pDC->LineTo(cell.right, cell.bottom);
    pDC->LineTo(cell.left, cell.bottom);
    pDC->LineTo(cell.left, cell.top);
}

void CSpectroscopyImagingView::UpdateHighlight()
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    m_iHoverCell = -1;
    for (int i = 0; i < GetCellCount() && m_iHoverCell < 0; ++i)
        if (Contains(pDataSet->GetCellRect(i), m_ptCurrent))
            m_iHoverCell = i;
    if (m_iHoverCell == m_iHighlightedCell)
        return;
    CClientDC dc(this);
    const int iOldMode = dc.SetROP2(R2_NOT);
    CPen pen(PS_SOLID, HIGHLIGHT_PEN_WIDTH, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    HighlightCell(&dc, m_iHighlightedCell);
    HighlightCell(&dc, m_iHoverCell);
    dc.SelectObject(pOldPen);
    dc.SetROP2(iOldMode);
    m_iHighlightedCell = m_iHoverCell;
}

void CSpectroscopyImagingView::OnExtractImageTool()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    m_iTool = TOOL_EXTRACT_ENTERING;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_rectConfinement = rcClient;
    m_bConfined = true;
    const RECT cell0 = pDataSet->GetCellRect(0);
    m_ptCurrent = CPoint((cell0.left + cell0.right) / 2, (cell0.top + cell0.bottom) / 2);
    m_iHoverCell = 0;
    m_iHighlightedCell = -1;
    m_iTool = TOOL_EXTRACT;
    UpdateHighlight();
}

void CSpectroscopyImagingView::OnProfileTool()
{
    CentreTool(TOOL_PROFILE_FIRST);
}

void CSpectroscopyImagingView::OnZoomTool()
{
    m_bMultipleSelection = false;
    CentreTool(TOOL_ZOOM);
}

void CSpectroscopyImagingView::OnScreenLutSetting()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    // The editor colours the images as it goes (WM_APPLY_PALETTE); Cancel gives them this back.
    const std::optional<CSTMPalette> opening =
        pDataSet->GetPalette() ? std::optional<CSTMPalette>(*pDataSet->GetPalette()) : std::nullopt;
    CDialogLut dialog(this, pDataSet, CDialogLut::KIND_SPECTROSCOPY_IMAGING);
    const bool bAccepted = dialog.DoModal() == IDOK && dialog.GetPalette();
    pDataSet->SetPalette(bAccepted ? dialog.GetPalette() : (opening ? &*opening : nullptr));
    RefreshDisplay(false);
    Invalidate(TRUE);
    UpdateWindow();
}

void CSpectroscopyImagingView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_iTool == TOOL_NONE || !GetImaging())
    {
        CImageView::OnMouseMove(nFlags, point);
        return;
    }
    POINT confined = Confined(point);
    switch (m_iTool)
    {
    case TOOL_EXTRACT:
        m_ptCurrent = confined;
        UpdateHighlight();
        break;
    case TOOL_PROFILE_SECOND:
        // With Shift the profile stays on the start's row or column.
        if (GetKeyState(VK_SHIFT) < 0)
        {
            if (std::abs(confined.y - m_ptProfileStart.y) < std::abs(confined.x - m_ptProfileStart.x))
                confined.y = m_ptProfileStart.y;
            else
                confined.x = m_ptProfileStart.x;
        }
        [[fallthrough]];
    case TOOL_PROFILE_FIRST:
    case TOOL_ZOOM:
        m_ptCurrent = confined;
        DrawSelectionMarks(false);
        DrawSelectionMarks(true);
        break;
    case TOOL_POINT:
        m_ptCurrent = confined;
        DrawSelectionMarks(false);
        BuildPointCurve();
        m_iCurveState = CURVE_STATE_MOVING;
        break;
    case TOOL_AREA:
    case TOOL_AREA_DRAGGING:
        m_ptCurrent = confined;
        DrawSelectionMarks(false);
        if (m_bMultipleSelection && !m_arrSelection.IsEmpty())
            BuildMultipleAreaCurve();
        else if (m_iTool == TOOL_AREA_DRAGGING && m_ptCurrent != m_ptAnchor)
            BuildAreaCurve();
        else
            break;
        m_iCurveState = CURVE_STATE_MOVING;
        break;
    default:
        break;
    }
}

void CSpectroscopyImagingView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (m_iTool == TOOL_NONE || !pDataSet)
    {
        CImageView::OnLButtonDown(nFlags, point);
        return;
    }
    switch (m_iTool)
    {
    case TOOL_ZOOM:
        m_ptAnchor = m_ptCurrent;
        break;
    case TOOL_POINT:
        m_ptCurrent = Confined(point);
        if (m_bMultipleSelection)
        {
            m_ptAnchor = m_ptCurrent;
            m_arrSelection.Add(CRect(m_ptCurrent.x, m_ptCurrent.y, m_ptCurrent.x, m_ptCurrent.y));
            DrawSelectionMarks(false);
            break;
        }
        EndTool();
        m_iCurveState = CURVE_STATE_FINAL;
        BuildPointCurve();
        Invalidate(FALSE);
        ActivateCurveFrame();
        break;
    case TOOL_AREA:
        m_ptAnchor = m_ptCurrent;
        m_iTool = TOOL_AREA_DRAGGING;
        DrawSelectionMarks(false);
        break;
    case TOOL_EXTRACT:
    {
        EndTool();
        const int iCell = m_iHoverCell;
        m_iHighlightedCell = -1;
        if (iCell >= 0)
            ExtractImage(GetImageOfCell(iCell));
        Invalidate(TRUE);
        break;
    }
    case TOOL_PROFILE_FIRST:
        m_ptProfileStart = m_ptCurrent;
        m_iTool = TOOL_PROFILE_SECOND;
        DrawSelectionMarks(false);
        break;
    case TOOL_PROFILE_SECOND:
    {
        m_ptProfileEnd = m_ptCurrent;
        EndTool();
        int c0 = 0;
        int r0 = 0;
        int c1 = 0;
        int r1 = 0;
        ScreenToPixel(m_ptProfileStart, &c0, &r0);
        ScreenToPixel(m_ptProfileEnd, &c1, &r1);
        pDataSet->ClampPixel(&c0, &r0);
        pDataSet->ClampPixel(&c1, &r1);
        ShowProfileOnTopography(c0, r0, c1, r1);
        BuildProfileImage(c0, r0, c1, r1);
        Invalidate(FALSE);
        break;
    }
    default:
        break;
    }
}

void CSpectroscopyImagingView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iTool == TOOL_AREA_DRAGGING && GetImaging())
    {
        // The area ends where the button is let go: the curve window that opened during the drag
        // took the keyboard for a moment and so cleared the last point the mouse gave.
        m_ptCurrent = Confined(point);
        if (m_bMultipleSelection)
        {
            m_arrSelection.Add(
                CRect(std::min(m_ptAnchor.x, m_ptCurrent.x), std::min(m_ptAnchor.y, m_ptCurrent.y),
                      std::max(m_ptAnchor.x, m_ptCurrent.x), std::max(m_ptAnchor.y, m_ptCurrent.y)));
            m_ptLast = CPoint(-1, -1);
            m_iTool = TOOL_AREA;
            DrawSelectionMarks(false);
            return;
        }
        EndTool();
        m_iCurveState = CURVE_STATE_FINAL;
        BuildAreaCurve();
        Invalidate(FALSE);
        ActivateCurveFrame();
        return;
    }
    if (m_iTool != TOOL_ZOOM || m_ptAnchor.x < 0)
    {
        CImageView::OnLButtonUp(nFlags, point);
        return;
    }
    EndTool();
    ZoomToSelection();
    Invalidate(FALSE);
}

void CSpectroscopyImagingView::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_iTool >= TOOL_POINT && m_iTool <= TOOL_ZOOM)
    {
        EndSelectionWithRightButton();
        if (CSpectroscopyImagingView* pSecond = SecondView())
            pSecond->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    SetForwardAndBackward(false);
    m_bMultipleSelection = false;
    CImageView::OnRButtonDown(nFlags, point);
}

void CSpectroscopyImagingView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnDisplayInfo();
    CImageView::OnLButtonDblClk(nFlags, point);
}

void CSpectroscopyImagingView::OnDisplayInfo()
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    // The dialog prepares what it shows: the window's own map stays as it is.
    std::unique_ptr<CImageSpectroscopyImaging> pCopy(pDataSet ? pDataSet->Clone() : nullptr);
    if (!pCopy)
        return;
    CDialogSpectroscopyImagingPreview dialog(pCopy.get(), CDialogGraphPreview::MODE_EDIT_NAME, this,
                                             dynamic_cast<CSTMDoc*>(GetDocument()));
    dialog.DoModal();
}

void CSpectroscopyImagingView::OnKillFocus(CWnd* pNewWnd)
{
    if (m_iTool != TOOL_NONE && GetImaging())
    {
        m_ptCurrent = CPoint(-1, -1);
        m_ptLast = CPoint(-1, -1);
    }
    CImageView::OnKillFocus(pNewWnd);
}

void CSpectroscopyImagingView::OnSetFocus(CWnd* pOldWnd)
{
    CImageView::OnSetFocus(pOldWnd);
    if (m_iTool != TOOL_NONE && GetImaging())
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
