#include "spectroscopy/CitmView.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "browser/DialogGraphPreview.h"
#include "data/CurveIZ.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageCitm.h"
#include "data/ImageKernels.h"
#include "data/ImageSTM.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/ImageHeader.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Printing.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "spectroscopy/CitmPreviewDialog.h"
#include "spectroscopy/DataSetPageOutput.h"
#include "view/DialogLut.h"
#include "view/ImageViewOutput.h"
#include "view/STMDoc.h"

IMPLEMENT_DYNCREATE(CCitmView)

BEGIN_MESSAGE_MAP(CCitmView, CImageView)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_APPLY_PALETTE, &CCitmView::OnLutChanged)
END_MESSAGE_MAP()

namespace
{
constexpr const char* ANGSTROM = "\xC5";
constexpr int PANE_PIXEL = 1;

bool HasData(const CCitmView& view)
{
    return view.GetCitm() != nullptr;
}

bool IsMaxMin(const CCitmView& view)
{
    return HasData(view) && view.GetCitm()->GetScaleMode() == CImageCitm::SCALE_MAX_MIN;
}

bool IsGaussian(const CCitmView& view)
{
    return HasData(view) && view.GetCitm()->GetScaleMode() == CImageCitm::SCALE_GAUSSIAN;
}

using Command_t = ViewCommand_t<CCitmView>;
using View_t = CCitmView;

constexpr std::array COMMANDS = {
    Command_t{ID_DISPLAY_NORMALIZEBARRIERHEIGHT, "&Display/Normalized &Barrier height",
              &View_t::OnNormalizeBarrierHeight, HasData, nullptr},
    Command_t{ID_DISPLAY_MAXMINSCALE, "&Display/&Maxmin Scale", &View_t::OnMaxMinScale, HasData, IsMaxMin},
    Command_t{ID_DISPLAY_GAUSSIANSCALE, "&Display/&Gaussian Scale", &View_t::OnGaussianScale, HasData,
              IsGaussian},
    Command_t{ID_DISPLAY_INFO, "&Display/&Info...", &View_t::OnDisplayInfo, HasData, nullptr},
    Command_t{ID_FILTER_SMOOTHCURRENT, "&Process/&Filter/&Smooth current images", &View_t::OnSmoothCurrent,
              HasData, nullptr},
    Command_t{ID_FILTER_SMOOTHCOSINE, "&Process/&Filter/Smooth &cosine image", &View_t::OnSmoothCosine,
              HasData, nullptr},
    Command_t{ID_PROCESS_IZPLOT_POINT, "&Process/&Get  I-Z plot/Select  P&oint", &View_t::OnSelectPoint,
              HasData, nullptr},
    Command_t{ID_SCREEN_LUT_SETTING, "&Screen/Palette &Settings...", &View_t::OnScreenLutSetting, HasData,
              nullptr},
    Command_t{ID_FILE_PAGE_SETUP, "&File/Page S&etup...", &View_t::OnFilePageSetup, nullptr, nullptr},
    Command_t{ID_FILE_PRINT, "&File/&Print...", &View_t::OnFilePrintCommand, HasData, nullptr},
    Command_t{ID_FILE_PRINT_PREVIEW, "&File/Print Pre&view...", &View_t::OnFilePrintPreviewCommand, HasData,
              nullptr},
    Command_t{ID_EDIT_COPYTOCLIPBOARD, "&Edit/&Copy to clipboard", &View_t::OnCopyToClipboard, HasData,
              nullptr},
};

CZoltMainFrame* RepresentationFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetRepresentationFrame() : nullptr;
}

// 3 x 3 means of an image in place; its new extremes.
void Smooth(CMx<double>& image, double* pMaximum, double* pMinimum)
{
    std::vector<double*> rows(static_cast<std::size_t>(image.GetHeight()));
    for (int r = 0; r < image.GetHeight(); ++r)
        rows[static_cast<std::size_t>(r)] = image[r];
    MeanFilter3x3(image.GetHeight(), image.GetWidth(), pMaximum, pMinimum, rows.data());
}
} // namespace

CCitmView::CCitmView()
{
    CountDataWindow(true);
}

CCitmView::~CCitmView()
{
    CountDataWindow(false);
}

std::span<const ViewCommand_t<CCitmView>> CCitmView::GetCommands()
{
    return COMMANDS;
}

std::vector<MenuItemTemplate_t> CCitmView::BuildMenu()
{
    return BuildDataWindowMenu(GetCommands());
}

BOOL CCitmView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteViewCommand(this, GetCommands(), nID, nCode, pExtra, pHandlerInfo))
    {
        if (nID == ID_DISPLAY_NORMALIZEBARRIERHEIGHT && nCode == CN_UPDATE_COMMAND_UI && pExtra &&
            !pHandlerInfo)
        {
            const CImageCitm* pCitm = GetCitm();
            static_cast<CCmdUI*>(pExtra)->SetText(pCitm && pCitm->IsNormalized()
                                                      ? "Unnormalized &Barrier height"
                                                      : "Normalized &Barrier height");
        }
        return TRUE;
    }
    return CImageView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CSTMDoc* CCitmView::GetSTMDocument() const
{
    return dynamic_cast<CSTMDoc*>(GetDocument());
}

CImageCitm* CCitmView::GetCitm() const
{
    const CSTMDoc* pDoc = GetSTMDocument();
    CGraph* pGraph = pDoc ? pDoc->GetGraph() : nullptr;
    return pGraph && pGraph->IsCitm() ? static_cast<CImageCitm*>(pGraph) : nullptr;
}

void CCitmView::OnInitialUpdate()
{
    CImageView::OnInitialUpdate();
    FitFrameToSquareView(INITIAL_SIDE);
}

void CCitmView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (CZoltMainFrame* pFrame = RepresentationFrame())
            pFrame->SetToolBarsForResource(IDR_CITM, false);
    CImageView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CCitmView::OnDraw(CDC* pDC)
{
    CImageCitm* pCitm = GetCitm();
    if (!pCitm || !pDC)
        return;
    if (m_bFirstDraw)
    {
        if (pCitm->GetDrawDib())
            DrawDibClose(pCitm->GetDrawDib());
        pCitm->PrepareForDisplay(GetSafeHwnd(), DrawDibOpen());
        m_bFirstDraw = false;
    }
    pCitm->DrawImages(pDC, false);
}

void CCitmView::OnDestroy()
{
    CImageView::OnDestroy();
    if (CImageCitm* pCitm = GetCitm(); pCitm && pCitm->GetDrawDib())
    {
        DrawDibClose(pCitm->GetDrawDib());
        pCitm->SetDrawDib(nullptr);
    }
    if (CImageCitm* pCitm = GetCitm(); pCitm && pCitm->GetSelectionState() != CImageCitm::SELECTION_IDLE)
    {
        ClipCursor(nullptr);
        pCitm->SetSelectionState(CImageCitm::SELECTION_IDLE);
    }
}

void CCitmView::OnKillFocus(CWnd*)
{
    // Another window with the focus has the cursor free; the crosses drawn so far stay unerased.
    if (CImageCitm* pCitm = GetCitm(); pCitm && pCitm->GetSelectionState() != CImageCitm::SELECTION_IDLE)
    {
        m_clipKeeper.Save();
        pCitm->m_ptPrevious = POINT{-1, -1};
    }
    Default();
}

void CCitmView::OnSetFocus(CWnd*)
{
    Default();
    const CImageCitm* pCitm = GetCitm();
    // A selection that ended meanwhile has nothing to confine.
    if (!pCitm || pCitm->GetSelectionState() == CImageCitm::SELECTION_IDLE)
        m_clipKeeper = CRestorableState();
    else if (m_clipKeeper.Restore())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CCitmView::OnSize(UINT nType, int cx, int cy)
{
    CImageView::OnSize(nType, cx, cy);
    if (CImageCitm* pCitm = GetCitm(); pCitm && !m_bFirstDraw)
        pCitm->ComputeLayoutForWindow(GetSafeHwnd());
}

void CCitmView::Redraw(bool bBarrier)
{
    CImageCitm* pCitm = GetCitm();
    if (!pCitm)
        return;
    if (bBarrier)
        pCitm->CalculateBarrierHeight();
    pCitm->NormalizeImages();
    CClientDC dc(this);
    pCitm->DrawImages(&dc, false);
    Invalidate(FALSE);
}

void CCitmView::OnNormalizeBarrierHeight()
{
    CImageCitm* pCitm = GetCitm();
    pCitm->SetNormalized(!pCitm->IsNormalized());
    Redraw(true);
}

void CCitmView::OnMaxMinScale()
{
    GetCitm()->SetScaleMode(CImageCitm::SCALE_MAX_MIN);
    Redraw(false);
}

void CCitmView::OnGaussianScale()
{
    GetCitm()->SetScaleMode(CImageCitm::SCALE_GAUSSIAN);
    Redraw(false);
}

void CCitmView::OnSmoothCurrent()
{
    CImageCitm* pCitm = GetCitm();
    for (int k = 0; k < CImageCitm::CURRENT_IMAGES; ++k)
    {
        double lfMaximum = 0.0;
        double lfMinimum = 0.0;
        Smooth(pCitm->GetCurrentImage(k), &lfMaximum, &lfMinimum);
    }
    Redraw(true);
}

void CCitmView::OnSmoothCosine()
{
    CImageCitm* pCitm = GetCitm();
    double lfMaximum = 0.0;
    double lfMinimum = 0.0;
    Smooth(pCitm->GetCosineImage(), &lfMaximum, &lfMinimum);
    pCitm->SetCosineLimits(lfMaximum, lfMinimum);
    Redraw(true);
}

POINT CCitmView::PixelOf(POINT point) const
{
    const CImageCitm* pCitm = GetCitm();
    if (!pCitm)
        return POINT{0, 0};
    const POINT t = pCitm->GetLargePanel(0);
    const float side = static_cast<float>(2 * pCitm->GetPanelSize());
    const int C = pCitm->GetNumberOfColumns();
    const int R = pCitm->GetNumberOfRows();
    const int c = C - static_cast<int>(std::trunc(C * (point.x - t.x) / side)) - 1;
    const int r = R - static_cast<int>(std::trunc(R * (point.y - t.y) / side)) - 1;
    return POINT{std::clamp(c, 0, std::max(C - 1, 0)), std::clamp(r, 0, std::max(R - 1, 0))};
}

void CCitmView::DrawPointMarks()
{
    CImageCitm* pCitm = GetCitm();
    if (!pCitm)
        return;
    const int d = pCitm->GetPanelSize();
    const POINT t = pCitm->GetLargePanel(0);
    const RECT topography = {t.x, t.y, t.x + 2 * d, t.y + 2 * d};
    CClientDC dc(this);
    const int iOldMode = dc.SetROP2(R2_NOT);
    CPen pen(PS_DOT, 1, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    // The cross of a point in every panel but the topography's.
    auto others = [&](POINT p)
    {
        for (int k = 1; k <= CImageCitm::CURRENT_IMAGES; ++k)
        {
            const POINT at = pCitm->GetSmallPanel(k);
            DrawCrossLines(&dc, at.x + (p.x - t.x) / 2, at.y + (p.y - t.y) / 2,
                           RECT{at.x, at.y, at.x + d, at.y + d});
        }
        for (int i = 1; i < 3; ++i)
        {
            const POINT at = pCitm->GetLargePanel(i);
            DrawCrossLines(&dc, at.x + p.x - t.x, at.y + p.y - t.y,
                           RECT{at.x, at.y, at.x + 2 * d, at.y + 2 * d});
        }
    };
    auto inside = [&](POINT p)
    {
        return p.x >= topography.left && p.x < topography.right && p.y >= topography.top &&
               p.y < topography.bottom;
    };
    bool bDrawn = false;
    if (pCitm->GetSelectionState() == CImageCitm::SELECTION_STARTING)
    {
        const POINT centre{t.x + d, t.y + d};
        RECT screen = topography;
        ClientToScreen(&screen);
        ClipCursor(&screen);
        pCitm->m_ptCurrent = pCitm->m_ptPrevious = centre;
        DrawCrossLines(&dc, centre.x, centre.y, topography);
        others(centre);
        bDrawn = true;
    }
    else
    {
        const POINT previous = pCitm->m_ptPrevious;
        const POINT current = pCitm->m_ptCurrent;
        if (inside(previous))
            DrawCrossLines(&dc, previous.x, previous.y, topography);
        if (inside(current))
        {
            DrawCrossLines(&dc, current.x, current.y, topography);
            if (previous.x > 0 && previous.y > 0)
                others(previous);
            others(current);
            bDrawn = true;
        }
        pCitm->m_ptPrevious = current;
    }
    dc.SelectObject(pOldPen);
    dc.SetROP2(iOldMode);
    if (bDrawn)
        if (CZoltMainFrame* pFrame = RepresentationFrame())
        {
            const POINT pixel = PixelOf(pCitm->m_ptCurrent);
            CString text;
            text.Format("\t(%d , %d)", static_cast<int>(pixel.x), static_cast<int>(pixel.y));
            pFrame->SetStatusText(text, PANE_PIXEL, FALSE);
        }
}

void CCitmView::OnSelectPoint()
{
    CImageCitm* pCitm = GetCitm();
    pCitm->SetSelectionState(CImageCitm::SELECTION_STARTING);
    DrawPointMarks();
    pCitm->SetSelectionState(CImageCitm::SELECTION_TRACKING);
}

void CCitmView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (CImageCitm* pCitm = GetCitm(); pCitm && pCitm->GetSelectionState() == CImageCitm::SELECTION_TRACKING)
    {
        pCitm->m_ptCurrent = point;
        DrawPointMarks();
    }
    CImageView::OnMouseMove(nFlags, point);
}

void CCitmView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CImageCitm* pCitm = GetCitm(); pCitm && pCitm->GetSelectionState() == CImageCitm::SELECTION_TRACKING)
    {
        pCitm->SetSelectionState(CImageCitm::SELECTION_IDLE);
        ClipCursor(nullptr);
        pCitm->m_ptCurrent = point;
        const POINT pixel = PixelOf(point);
        ExtractIZCurve(pixel.x, pixel.y);
    }
    CImageView::OnLButtonDown(nFlags, point);
}

bool CCitmView::ExtractIZCurve(int iColumn, int iRow)
{
    CImageCitm* pCitm = GetCitm();
    if (!pCitm || iColumn < 0 || iRow < 0 || iColumn >= pCitm->GetNumberOfColumns() ||
        iRow >= pCitm->GetNumberOfRows())
        return false;
    auto pCurve = std::make_unique<CCurveIZ>(ANGSTROM, "nA", 0);
    const CString title = GetDocument() ? GetDocument()->GetTitle() : CString();
    CString comments;
    comments.Format("I-Z from %s (XPOS = %d  YPOS = %d)", title.GetString(), iColumn, iRow);
    CImageHeader* pHeader = pCurve->GetHeader();
    pHeader->SetString(CZoltImage::SECTION_MISCELLANEOUS, "Comments", comments);
    CString process;
    process.Format("Plot from CITM measurement %s...", title.GetString());
    pHeader->SetString("Citm IZ Info", "Process", process);
    pHeader->SetIntPoint("Citm IZ Info", "Point Coord", iColumn, iRow);
    pHeader->SetString("Citm IZ Info", "Col. 2 info", "CURRENT [nAmp]");
    if (!pCurve->SetSize(1, CImageCitm::CURRENT_IMAGES, true))
        return false;
    for (int i = 0; i < CImageCitm::CURRENT_IMAGES; ++i)
        pCurve->SetPoint(0, i, static_cast<float>(pCitm->GetZValueInUnit(i, ANGSTROM)),
                         pCitm->GetCurrent(i, iRow, iColumn));
    pCurve->SetTitle(comments);
    pCurve->UpdateLimits(false);
    if (CZoltMainFrame* pFrame = RepresentationFrame())
        pFrame->SetStatusText("", PANE_PIXEL, FALSE);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInNewDocument(pCurve.get(), true))
    {
        ShowMessageBox("The new document could not be created.", MB_ICONEXCLAMATION);
        return false;
    }
    pCurve.release();
    Invalidate(TRUE);
    return true;
}

void CCitmView::OnDisplayInfo()
{
    const CImageCitm* pCitm = GetCitm();
    if (!pCitm)
        return;
    // The dialog prepares what it shows: the window's own data set stays as it is.
    CImageCitm copy(pCitm);
    CCitmPreviewDialog dialog(&copy, CDialogGraphPreview::MODE_EDIT_NAME, this, GetSTMDocument());
    dialog.DoModal();
}

void CCitmView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnDisplayInfo();
    CImageView::OnLButtonDblClk(nFlags, point);
}

void CCitmView::OnScreenLutSetting()
{
    CImageCitm* pCitm = GetCitm();
    if (!pCitm)
        return;
    // The editor colours the mosaic as it goes (WM_APPLY_PALETTE); Cancel gives it this back.
    const std::optional<CSTMPalette> opening =
        pCitm->GetPalette() ? std::optional<CSTMPalette>(*pCitm->GetPalette()) : std::nullopt;
    CDialogLut dialog(this, pCitm, CDialogLut::KIND_CURRENT_IMAGING);
    const bool bAccepted = dialog.DoModal() == IDOK && dialog.GetPalette();
    pCitm->SetPalette(bAccepted ? dialog.GetPalette() : (opening ? &*opening : nullptr));
    pCitm->NormalizeImages();
    Redraw(false);
    Invalidate(TRUE);
    UpdateWindow();
}

LRESULT CCitmView::OnLutChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    if (CImageCitm* pCitm = GetCitm())
    {
        pCitm->SetPalette(reinterpret_cast<const CSTMPalette*>(lParam));
        pCitm->NormalizeImages();
        Redraw(false);
    }
    Invalidate(TRUE);
    UpdateWindow();
    return 0;
}

void CCitmView::OnFilePageSetup()
{
    EditPageMargins(m_hWnd, m_rectMargins);
}

void CCitmView::OnFilePrintCommand()
{
    OnFilePrint();
}

void CCitmView::OnFilePrintPreviewCommand()
{
    OnFilePrintPreview();
}

void CCitmView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CImageView::OnPrepareDC(pDC, pInfo);
    if (pDC && pDC->IsPrinting() && pInfo)
        pInfo->SetMaxPage(1);
}

void CCitmView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CImageCitm* pCitm = GetCitm();
    if (!pCitm)
        return;
    // The mosaic is laid out in the page's square, then the window's own layout comes back.
    const CSTMDoc* pDoc = GetSTMDocument();
    PrintDataSetPage(pDC, pInfo, pDoc ? pDoc->GetTitle() : CString(), m_rectMargins,
                     [pCitm](CDC* pPageDC, int iSide)
                     {
                         pCitm->ComputeLayout(CRect(0, 0, iSide, iSide));
                         pCitm->DrawImages(pPageDC, true);
                     });
    pCitm->ComputeLayoutForWindow(GetSafeHwnd());
    Invalidate(FALSE);
}

void CCitmView::OnCopyToClipboard()
{
    // Only the picture: CITM data are never written in a file of the program's own.
    if (GetCitm())
        CopyDataSetPicture(this, nullptr, [this](CDC* pDC) { OnDraw(pDC); });
}
