#include "litho/LithoCurvesView.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerLithoCurvesPosition.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/RealPoint.h"
#include "litho/DialogPreviewLithoCurves.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/StandardCommands.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltMainFrame.h"
#include "view/DialogLayers.h"
#include "view/STMDoc.h"

IMPLEMENT_DYNCREATE(CLithoCurvesView)

BEGIN_MESSAGE_MAP(CLithoCurvesView, CZoltView)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace
{
bool HasCurvesObject(const CLithoCurvesView& view)
{
    return view.GetLithoCurves() != nullptr;
}

bool HasCurves(const CLithoCurvesView& view)
{
    const CLithoCurves* pCurves = view.GetLithoCurves();
    return pCurves && pCurves->GetCurveCount() > 0;
}

bool HasStrokes(const CLithoCurvesView& view)
{
    const CLithoCurves* pCurves = view.GetLithoCurves();
    return pCurves && pCurves->GetCurveCount(CLithoCurves::KIND_STROKE) > 0;
}

bool HasBaseImage(const CLithoCurvesView& view)
{
    const CLithoCurves* pCurves = view.GetLithoCurves();
    return pCurves && pCurves->GetBaseImage();
}

bool IsExtracting(const CLithoCurvesView& view)
{
    return view.IsExtractMode();
}

using Command_t = ViewCommand_t<CLithoCurvesView>;
using View_t = CLithoCurvesView;

constexpr std::array COMMANDS = {
    Command_t{ID_FILE_SAVE_AS, "&File/Save &As...", &View_t::OnFileSaveAs, HasCurvesObject, nullptr},
    Command_t{ID_DISPLAY_INFO, "&Display/&Info...", &View_t::OnInfo, HasCurvesObject, nullptr},
    Command_t{ID_DISPLAY_LAYERS, "&Display/&Graphic Layers Settings...", &View_t::OnLayers, HasCurvesObject,
              nullptr},
    Command_t{ID_PROCESS_EXTRACT_CURVE, "&Process/E&xtract curve", &View_t::OnExtractCurve, HasCurves,
              IsExtracting},
    Command_t{ID_PROCESS_EXTRACT_ALL_CURVES, "&Process/Ex&tract all curves", &View_t::OnExtractAllCurves,
              HasCurves, nullptr},
    Command_t{ID_PROCESS_EXTRACT_ALL_CURVES_TO_ONE_VIEW, "&Process/Ext&ract all curves to a view",
              &View_t::OnExtractAllCurvesToOneView, HasCurvesObject, nullptr},
    Command_t{ID_PROCESS_EXTRACT_OVERLAP_LITHO_CURVES, "&Process/Extract o&verlapping curve",
              &View_t::OnExtractOverlappingCurves, HasStrokes, nullptr},
    Command_t{ID_LITHO_CURVES_EXTRACT_IMAGESTM, "&Process/&Extract topography image", &View_t::OnExtractImage,
              HasBaseImage, nullptr},
    Command_t{ID_PROCESS_ADD_CURVE, "&Process/&Attach more curves", &View_t::OnAddCurves, HasBaseImage,
              nullptr},
};

CZoltMainFrame* RepresentationFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetRepresentationFrame() : nullptr;
}

void SetStatus(const CString& text)
{
    if (CZoltMainFrame* pFrame = RepresentationFrame())
        pFrame->SetStatusText(text, 0, TRUE);
}

// The graph in a new document of its kind; deleted when none could be made.
void OpenOrDelete(CGraph* pGraph)
{
    if (pGraph && !OpenGraphInNewDocument(pGraph))
        delete pGraph;
}

// The curves as the titles of what is taken out of them name them: their file's name.
CString NameOf(const CLithoCurves& curves)
{
    return GetFileNameWithExtension(curves.GetTitle());
}

// A copy of one of the window's layers; null for a kind it does not hold.
CGraphicLayer* CopyLayer(const CGraphicLayer* pLayer)
{
    CGraphicLayer* pCopy = nullptr;
    if (const auto* pImage = dynamic_cast<const CGraphicLayerImageSTM*>(pLayer))
        pCopy = new CGraphicLayerImageSTM(pImage);
    else if (const auto* pMarks = dynamic_cast<const CGraphicLayerLithoCurvesPosition*>(pLayer))
        pCopy = new CGraphicLayerLithoCurvesPosition(pMarks);
    if (pCopy)
        pCopy->SetImage(pLayer->GetImage());
    return pCopy;
}

// The text common to every curve, else the fallback.
template <class TGet> CString CommonText(const CLithoCurves& curves, TGet get, const char* pFallback)
{
    const CString first = get(*curves.GetCurve(0));
    for (int i = 1; i < curves.GetCurveCount(); ++i)
        if (get(*curves.GetCurve(i)) != first)
            return pFallback;
    return first;
}
} // namespace

CLithoCurvesView::CLithoCurvesView()
{
    CountDataWindow(true);
    m_arrLayers.Add(new CGraphicLayerImageSTM(LAYER_NAME_BASE_IMAGE));
    m_arrLayers.Add(new CGraphicLayerLithoCurvesPosition(LAYER_NAME_CURVES_POSITION));
}

CLithoCurvesView::~CLithoCurvesView()
{
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        delete m_arrLayers[i];
    CountDataWindow(false);
}

std::span<const ViewCommand_t<CLithoCurvesView>> CLithoCurvesView::GetCommands()
{
    return COMMANDS;
}

std::vector<MenuItemTemplate_t> CLithoCurvesView::BuildMenu()
{
    std::vector<MenuItemTemplate_t> menu = BuildDataWindowMenu(GetCommands());
    MoveSaveAsToFileTop(menu);
    return menu;
}

BOOL CLithoCurvesView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteViewCommand(this, GetCommands(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CZoltView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CSTMDoc* CLithoCurvesView::GetSTMDocument() const
{
    return dynamic_cast<CSTMDoc*>(GetDocument());
}

CLithoCurves* CLithoCurvesView::GetLithoCurves() const
{
    const CSTMDoc* pDoc = GetSTMDocument();
    CGraph* pGraph = pDoc ? pDoc->GetGraph() : nullptr;
    return pGraph && pGraph->IsLithoCurves() ? dynamic_cast<CLithoCurves*>(pGraph) : nullptr;
}

void CLithoCurvesView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    // A square half as high as the representation frame's client area.
    MakeWindowSquare();
}

void CLithoCurvesView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
    {
        if (CZoltMainFrame* pFrame = RepresentationFrame())
            pFrame->SetToolBarsForResource(IDR_LITHO_CURVES, false);
    }
    else if (m_bExtractMode)
        EndExtractMode();
    CZoltView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CLithoCurvesView::OnDraw(CDC* pDC)
{
    CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves || !pDC)
        return;
    CImageSTM* pImage = pCurves->GetBaseImage();
    if (m_bFirstDraw)
    {
        if (pImage)
        {
            // A flat image has no range to spread over the palette.
            const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
            pImage->m_fColourScale = lfRange > 0.0 ? static_cast<float>(128.0 / lfRange) : 1.0f;
            pImage->SetRedraw(TRUE);
            if (!pImage->m_hDrawDib)
                pImage->m_hDrawDib = DrawDibOpen();
        }
        for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        {
            m_arrLayers[i]->SetImage(pImage);
            if (auto* pMarks = dynamic_cast<CGraphicLayerLithoCurvesPosition*>(m_arrLayers[i]))
                pMarks->SetLithoCurves(pCurves);
        }
        m_bFirstDraw = false;
    }
    if (!pImage)
        return;
    CRect client;
    GetClientRect(&client);
    const SIZE size{client.Width(), client.Height()};
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        if (m_arrLayers[i]->IsActive())
            m_arrLayers[i]->Draw(pDC, size, 0, 0, 0);
    if (m_bExtractMode && m_iHovered >= 0)
    {
        if (pCurves->GetCurveKind(m_iHovered) == CLithoCurves::KIND_POINT)
            pCurves->DrawPointMarker(pDC, size, m_iHovered, HOVER_COLOR, POINT{0, 0});
        else
            pCurves->DrawStrokeMarker(pDC, size, m_iHovered, HOVER_COLOR, POINT{0, 0});
    }
}

void CLithoCurvesView::OnSize(UINT nType, int cx, int cy)
{
    CZoltView::OnSize(nType, cx, cy);
    if (CLithoCurves* pCurves = GetLithoCurves(); pCurves && pCurves->GetBaseImage() && !m_bFirstDraw)
        pCurves->GetBaseImage()->SetRedraw(TRUE);
}

void CLithoCurvesView::OnDestroy()
{
    if (m_bExtractMode)
        EndExtractMode();
    if (CLithoCurves* pCurves = GetLithoCurves(); pCurves && pCurves->GetBaseImage())
    {
        CImageSTM* pImage = pCurves->GetBaseImage();
        if (pImage->m_hDrawDib)
            DrawDibClose(static_cast<HDRAWDIB>(pImage->m_hDrawDib));
        pImage->m_hDrawDib = nullptr;
    }
    CZoltView::OnDestroy();
}

void CLithoCurvesView::OnExtractCurve()
{
    m_bExtractMode = true;
    m_iHovered = m_iPreviousHovered = -1;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    SetCursorPos((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    ClipCursor(&client);
    SetStatus(STATUS_EXTRACT);
}

void CLithoCurvesView::EndExtractMode()
{
    m_bExtractMode = false;
    ClipCursor(nullptr);
    SetStatus("");
    Invalidate(FALSE);
}

void CLithoCurvesView::CancelExtractMode()
{
    EndExtractMode();
    m_iHovered = m_iPreviousHovered = -1;
}

int CLithoCurvesView::FindNearestCurve(CPoint matrix) const
{
    const CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves || pCurves->GetCurveCount() == 0)
        return -1;
    const CRealPoint mouse(matrix.x, matrix.y);
    double lfBest = std::numeric_limits<double>::max();
    int iBest = 0;
    bool bPointNear = false;
    for (int i = 0; i < pCurves->GetCurveCount(); ++i)
    {
        double lfDistance = 0.0;
        const int kind = pCurves->GetCurveKind(i);
        if (kind == CLithoCurves::KIND_STROKE && !bPointNear)
        {
            CArray<CPoint> pixels;
            pCurves->GetLinePixels(i, &pixels);
            lfDistance = mouse.DistanceToSegment(CRealPoint(pixels[0].x, pixels[0].y),
                                                 CRealPoint(pixels[1].x, pixels[1].y));
        }
        else if (kind == CLithoCurves::KIND_POINT)
        {
            const CPoint pixel = pCurves->GetAcquisitionPixel(i);
            lfDistance = mouse.Distance(CRealPoint(pixel.x, pixel.y));
            bPointNear = bPointNear || lfDistance <= POINT_PICK_DISTANCE;
        }
        else
            continue;
        // Later curves win ties.
        if (lfDistance <= lfBest)
        {
            lfBest = lfDistance;
            iBest = i;
        }
    }
    return iBest;
}

void CLithoCurvesView::OnMouseMove(UINT nFlags, CPoint point)
{
    const CLithoCurves* pCurves = GetLithoCurves();
    if (m_bExtractMode && pCurves)
    {
        const int iNearest = FindNearestCurve(pCurves->ClientToMatrix(point.x, point.y));
        if (iNearest != m_iHovered)
        {
            m_iPreviousHovered = m_iHovered;
            m_iHovered = iNearest;
            Invalidate(FALSE);
        }
    }
    CZoltView::OnMouseMove(nFlags, point);
}

void CLithoCurvesView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CZoltView::OnLButtonDown(nFlags, point);
    if (!m_bExtractMode)
        return;
    EndExtractMode();
    const CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves || m_iHovered < 0)
        return;
    const int iPicked = m_iHovered;
    const int kind = pCurves->GetCurveKind(iPicked);
    // Every curve taken at the same place opens with the one picked.
    if (kind == CLithoCurves::KIND_POINT)
    {
        const CPoint pixel = pCurves->GetAcquisitionPixel(iPicked);
        for (int i = 0; i < pCurves->GetCurveCount(); ++i)
            if (pCurves->GetCurveKind(i) == CLithoCurves::KIND_POINT &&
                pCurves->GetAcquisitionPixel(i) == pixel)
                OpenCurveCopy(i);
    }
    else if (kind == CLithoCurves::KIND_STROKE)
    {
        CArray<CPoint> picked;
        pCurves->GetLinePixels(iPicked, &picked);
        for (int i = 0; i < pCurves->GetCurveCount(); ++i)
        {
            CArray<CPoint> pixels;
            pCurves->GetLinePixels(i, &pixels);
            if (pCurves->GetCurveKind(i) == CLithoCurves::KIND_STROKE && pixels[0] == picked[0] &&
                pixels[1] == picked[1])
                OpenCurveCopy(i);
        }
    }
}

void CLithoCurvesView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CZoltView::OnRButtonDown(nFlags, point);
    if (m_bExtractMode)
        CancelExtractMode();
}

void CLithoCurvesView::OnKillFocus(CWnd* pNewWnd)
{
    // Another window, a box or a menu taking the keyboard frees the cursor as the right button does.
    if (m_bExtractMode)
        CancelExtractMode();
    CZoltView::OnKillFocus(pNewWnd);
}

void CLithoCurvesView::OpenCurveCopy(int i) const
{
    const CLithoCurves* pCurves = GetLithoCurves();
    const CCurve* pCurve = pCurves ? pCurves->GetCurve(i) : nullptr;
    if (!pCurve)
        return;
    CGraph* pCopy = CGraph::CreateCopy(pCurve);
    if (!pCopy)
        return;
    CString title;
    title.Format("Curve %d from %s", i + 1, NameOf(*pCurves).GetString());
    pCopy->SetTitle(title);
    OpenOrDelete(pCopy);
}

void CLithoCurvesView::OnExtractAllCurves()
{
    const CLithoCurves* pCurves = GetLithoCurves();
    for (int i = 0; pCurves && i < pCurves->GetCurveCount(); ++i)
        OpenCurveCopy(i);
}

CCurve* CLithoCurvesView::BuildAllCurvesInOne() const
{
    const CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves)
        return nullptr;
    CString message;
    long long llLines = 0;
    int iWidth = 0;
    for (int i = 0; i < pCurves->GetCurveCount(); ++i)
    {
        const CCurve* pCurve = pCurves->GetCurve(i);
        if (pCurve->GetNumberOfPoints(-1) < 1)
            continue;
        llLines += pCurve->GetNumberOfLines();
        iWidth = std::max(iWidth, pCurve->GetNumberOfPoints(-1));
    }
    if (llLines == 0)
        message.Format(MESSAGE_NO_CURVES, NameOf(*pCurves).GetString());
    else if (llLines * iWidth > MOST_POINTS_IN_ONE_CURVE)
        message.Format(MESSAGE_TOO_MANY_POINTS, NameOf(*pCurves).GetString());
    if (!message.IsEmpty())
    {
        ShowMessageBox(message, MB_OK | MB_ICONHAND);
        return nullptr;
    }
    std::unique_ptr<CCurve> pAll(
        new (std::nothrow) CCurve(CommonText(
                                      *pCurves, [](const CCurve& c) { return c.GetXUnit(); }, "a.u."),
                                  CommonText(
                                      *pCurves, [](const CCurve& c) { return c.GetYUnit(); }, "a.u."),
                                  0));
    if (!pAll || !pAll->SetSize(static_cast<int>(llLines), iWidth, true))
    {
        LogMessage("[CLithoCurvesView::BuildAllCurvesInOne] No memory for %lld x %d points", llLines, iWidth);
        return nullptr;
    }
    pAll->SetXAxisText(CFormattedString(
        CommonText(
            *pCurves, [](const CCurve& c) { return c.GetXAxisText(false).GetText(); }, "X[#x]"),
        false));
    pAll->SetYAxisText(CFormattedString(
        CommonText(
            *pCurves, [](const CCurve& c) { return c.GetYAxisText(false).GetText(); }, "Y[#y]"),
        false));
    int iLine = 0;
    for (int i = 0; i < pCurves->GetCurveCount(); ++i)
    {
        const CCurve* pCurve = pCurves->GetCurve(i);
        const int points = pCurve->GetNumberOfPoints(-1);
        if (points < 1)
            continue;
        for (int l = 0; l < pCurve->GetNumberOfLines(); ++l, ++iLine)
            for (int p = 0; p < iWidth; ++p)
            {
                const int source = std::min(p, points - 1);
                pAll->SetPoint(iLine, p, pCurve->GetX(l, source), pCurve->GetY(l, source));
            }
    }
    pAll->UpdateLimits(false);
    CString title;
    title.Format("All curves from %s", NameOf(*pCurves).GetString());
    pAll->SetTitle(title);
    return pAll.release();
}

void CLithoCurvesView::OnExtractAllCurvesToOneView()
{
    OpenOrDelete(BuildAllCurvesInOne());
}

void CLithoCurvesView::OnExtractOverlappingCurves()
{
    const CLithoCurves* pCurves = GetLithoCurves();
    CArray<CCurve*> joined;
    if (!pCurves || !pCurves->ExtractOverlappingCurves(&joined))
        return;
    for (int i = 0; i < joined.GetSize(); ++i)
        OpenOrDelete(joined[i]);
}

void CLithoCurvesView::OnExtractImage()
{
    const CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves || !pCurves->GetBaseImage())
        return;
    CGraph* pCopy = CGraph::CreateCopy(pCurves->GetBaseImage());
    if (!pCopy)
        return;
    pCopy->SetTitle("Image from " + NameOf(*pCurves));
    bool bReturnView = false;
    OpenGraphInNewStmDocument(pCopy, "", bReturnView, "");
}

void CLithoCurvesView::OnAddCurves()
{
    CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves)
        return;
    if (!pCurves->AttachCurvesOverImage(this))
        return;
    if (CDocument* pDoc = GetDocument())
        pDoc->SetModifiedFlag(TRUE);
    Invalidate(FALSE);
}

void CLithoCurvesView::OnInfo()
{
    const CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves)
        return;
    // The dialog works on a copy; only the name it edits goes to the document.
    std::unique_ptr<CGraph> pCopy(CGraph::CreateCopy(pCurves));
    auto* pCopyCurves = dynamic_cast<CLithoCurves*>(pCopy.get());
    if (!pCopyCurves)
        return;
    CDialogPreviewLithoCurves dialog(pCopyCurves, CDialogGraphPreview::MODE_EDIT_NAME, this,
                                     GetSTMDocument());
    dialog.DoModal();
}

void CLithoCurvesView::OnLButtonDblClk(UINT, CPoint)
{
    OnInfo();
}

void CLithoCurvesView::OnLayers()
{
    // The dialog works on the list in place; copies bring it back unless it ends with OK.
    CArray<CGraphicLayer*> copies;
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        if (CGraphicLayer* pCopy = CopyLayer(m_arrLayers[i]))
            copies.Add(pCopy);
    CDialogLayers dialog(&m_arrLayers, this);
    const bool bOk = dialog.DoModal() == IDOK;
    CArray<CGraphicLayer*>& stale = bOk ? copies : m_arrLayers;
    for (int i = 0; i < stale.GetSize(); ++i)
        delete stale[i];
    if (!bOk)
    {
        m_arrLayers.RemoveAll();
        for (int i = 0; i < copies.GetSize(); ++i)
            m_arrLayers.Add(copies[i]);
    }
    Invalidate(FALSE);
}

bool CLithoCurvesView::SaveAs(const CString& path)
{
    CLithoCurves* pCurves = GetLithoCurves();
    CSTMDoc* pDoc = GetSTMDocument();
    if (!pCurves || !pDoc || !pCurves->SaveToFile(path))
        return false;
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SetSaveAsPath(GetFolderOfPath(path));
    pDoc->SetGraphNameFromPath(path);
    return true;
}

void CLithoCurvesView::OnFileSaveAs()
{
    const CLithoCurves* pCurves = GetLithoCurves();
    if (!pCurves)
        return;
    const CString name = MakeValidFileName(GetDocumentBaseName(pCurves->GetTitle(), false, false));
    CZoltFileDialog dialog(FALSE, CLithoCurves::FILE_EXTENSION, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           SAVE_FILTER, this, 1);
    if (const CCommonApp* pApp = GetCommonApp())
        dialog.m_strInitialDir = pApp->GetSaveAsPath();
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    SaveAs(dialog.GetPathName());
}
