#include "data/ButtonPreviewWithTools.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DC.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
// The text goes into pane 1 of the representation frame, where the image tools report.
void SetToolStatusText(const CString& strText)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(strText, 1, FALSE);
}

// Edges count as inside.
bool Contains(const RECT& rect, const POINT& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

bool IsShiftHeld()
{
    return GetKeyState(VK_SHIFT) < 0;
}

// The centre line of an extent: even extents have two middle pixels and take the first.
int CentreOf(int extent)
{
    return extent % 2 == 0 ? extent / 2 - 1 : extent / 2;
}

// How each marker style draws: the marker's own rectangle or the plot as the clip, and whether
// and where the vertical part goes. Other styles draw nothing.
struct MarkerStyle_t
{
    bool bClipToMarker;
    bool bVertical;
    bool bVerticalAtStart;
};
constexpr MarkerStyle_t MARKER_STYLES[] = {{false, true, false}, {true, false, false}, {true, true, true}};
} // namespace

BEGIN_MESSAGE_MAP(CButtonPreviewWithTools, CButtonPreview)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CButtonPreviewWithTools::CButtonPreviewWithTools(CGraph* pGraph) : CButtonPreview(pGraph) {}

void CButtonPreviewWithTools::SetBoxSize(double lfWidthFraction, double lfHeightFraction)
{
    m_lfBoxWidthFraction = lfWidthFraction;
    m_lfBoxHeightFraction = lfHeightFraction;
    m_iBoxWidth = -1;
    m_iBoxHeight = -1;
}

int CButtonPreviewWithTools::GetBoxWidth()
{
    if (m_iBoxWidth == -1)
        m_iBoxWidth = static_cast<int>(GetPreviewWidth() * m_lfBoxWidthFraction);
    return m_iBoxWidth;
}

int CButtonPreviewWithTools::GetBoxHeight()
{
    if (m_iBoxHeight == -1)
        m_iBoxHeight = static_cast<int>(GetPreviewHeight() * m_lfBoxHeightFraction);
    return m_iBoxHeight;
}

void CButtonPreviewWithTools::SetCrosshairMode(bool bOn, bool bRedraw)
{
    m_bCrosshairMode = bOn;
    m_ptLastMouse = CPoint(NONE, NONE);
    if (bRedraw)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CButtonPreviewWithTools::SetBoxMode(bool bOn)
{
    m_bBoxMode = bOn;
    m_ptLastMouse = CPoint(NONE, NONE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CButtonPreviewWithTools::SetMarkerHalfSizes(double lfHorizontal, double lfVertical)
{
    m_lfMarkerHalfWidth = lfHorizontal;
    m_lfMarkerHalfHeight = lfVertical;
}

void CButtonPreviewWithTools::SetScaleBarMargins(double lfTop, double lfBottom, double lfRight, double lfLeft)
{
    // The bar has to keep clear of the bands by a tenth of them more.
    m_lfScaleBarTop = lfTop * 1.1;
    m_lfScaleBarBottom = lfBottom * 1.1;
    m_lfScaleBarRight = lfRight * 1.1;
    m_lfScaleBarLeft = lfLeft * 1.1;
}

void CButtonPreviewWithTools::GetPlotRect(RECT* pOut, BOOL bPlotOnly)
{
    if (!pOut)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = rcClient.Width();
    const int cy = rcClient.Height();
    int left = GetLeftMargin(cx, cy);
    int right = GetRightMargin(cx, cy);
    int top = GetTopMargin(cx, cy);
    int bottom = GetBottomMargin(cx, cy);
    if (!bPlotOnly)
    {
        left -= GetLeftLabelExtent(cx, cy);
        right -= GetRightLabelExtent(cx, cy);
        top -= GetTopLabelExtent(cx, cy);
        bottom -= GetBottomLabelExtent(cx, cy);
    }
    *pOut = {rcClient.left + left, rcClient.top + top, rcClient.left + GetPreviewWidth() - right,
             rcClient.top + GetPreviewHeight() - bottom};
}

int CButtonPreviewWithTools::GetPreviewWidth()
{
    CGraph* pGraph = GetGraph();
    if (!pGraph)
        return 0;
    if (pGraph->IsImageSTM())
        return static_cast<const CImageSTM*>(pGraph)->m_sizeDrawn.cx;
    CRect rcClient;
    GetClientRect(&rcClient);
    return pGraph->IsCurve() ? rcClient.Width() & ~3 : rcClient.Width();
}

int CButtonPreviewWithTools::GetPreviewHeight()
{
    CGraph* pGraph = GetGraph();
    if (!pGraph)
        return 0;
    if (pGraph->IsImageSTM())
        return static_cast<const CImageSTM*>(pGraph)->m_sizeDrawn.cy;
    CRect rcClient;
    GetClientRect(&rcClient);
    return pGraph->IsCurve() ? rcClient.Height() & ~3 : rcClient.Height();
}

bool CButtonPreviewWithTools::GetFractionPoint(const POINT& point, CRealPoint* pOut)
{
    CRect plot;
    GetPlotRect(&plot, TRUE);
    if (plot.Width() == 0 || plot.Height() == 0)
        return false;
    *pOut = CRealPoint(static_cast<double>(point.x - plot.left) / plot.Width(),
                       1.0 - static_cast<double>(point.y - plot.top) / plot.Height());
    return true;
}

bool CButtonPreviewWithTools::SetMarkerFromClient(int x, int y)
{
    CRect plot;
    GetPlotRect(&plot, TRUE);
    CRealPoint fraction;
    if (!Contains(plot, CPoint(x, y)) || !GetFractionPoint(CPoint(x, y), &fraction))
        return false;
    m_ptMarker = fraction;
    return true;
}

bool CButtonPreviewWithTools::SetMarker(const CRealPoint& point)
{
    if (point.x < 0.0 || point.x > 1.0 || point.y < 0.0 || point.y > 1.0)
        return false;
    m_ptMarker = CRealPoint(point.x, 1.0 - point.y);
    return true;
}

POINT* CButtonPreviewWithTools::GetTrackPointInClient(POINT* pOut)
{
    CGraph* pGraph = GetGraph();
    if (!pOut || !pGraph)
        return pOut;
    if (IsNone(m_ptTracking))
    {
        *pOut = {NONE, NONE};
        return pOut;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    int width = rcClient.Width();
    int height = rcClient.Height();
    if (pGraph->IsImageSTM())
    {
        const SIZE drawn = static_cast<const CImageSTM*>(pGraph)->m_sizeDrawn;
        width = std::min<int>(width, drawn.cx);
        height = std::min<int>(height, drawn.cy);
    }
    *pOut = {static_cast<LONG>(width * m_ptTracking.x), static_cast<LONG>((1.0 - m_ptTracking.y) * height)};
    return pOut;
}

bool CButtonPreviewWithTools::CheckScaleBarEdge(const CRealPoint& point, int iBand)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const double w = rcClient.Width();
    const double h = rcClient.Height();
    const bool arrInBand[] = {point.y<h * m_lfScaleBarTop, point.y>(1.0 - m_lfScaleBarBottom) * h,
                              point.x<w * m_lfScaleBarLeft, point.x>(1.0 - m_lfScaleBarRight) * w};
    if (iBand < BAND_TOP || iBand > BAND_RIGHT || !arrInBand[iBand - BAND_TOP])
        return true;
    m_iScaleBarFailureCode = iBand;
    return false;
}

bool CButtonPreviewWithTools::CheckScaleBarPosition(const CRealPoint& point, BOOL bTop, BOOL bLeft,
                                                    BOOL bAllCorners, BOOL bEdges)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const double w = rcClient.Width();
    const double h = rcClient.Height();
    const bool bInTop = point.y < h * m_lfScaleBarTop;
    const bool bInBottom = point.y > (1.0 - m_lfScaleBarBottom) * h;
    const bool bInLeft = point.x < w * m_lfScaleBarLeft;
    const bool bInRight = point.x > (1.0 - m_lfScaleBarRight) * w;
    const struct
    {
        int iCode;
        bool bTested;
        bool bForbidden;
    } corners[] = {{1, bTop && bLeft, bInTop && bInLeft},
                   {2, bTop != FALSE, bInTop && bInRight},
                   {3, bLeft != FALSE, bInBottom && bInLeft},
                   {4, true, bInBottom && bInRight}};
    for (const auto& corner : corners)
    {
        if (!corner.bTested)
            continue;
        if (corner.bForbidden)
        {
            m_iScaleBarFailureCode = corner.iCode;
            return false;
        }
        if (!bAllCorners)
            break;
    }
    if (bEdges)
        for (int iBand = BAND_TOP; iBand <= BAND_RIGHT; ++iBand)
            if (!CheckScaleBarEdge(point, iBand))
                return false;
    m_iScaleBarFailureCode = 0;
    return true;
}

void CButtonPreviewWithTools::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!LockForPaint("CButtonPreviewWithTools::DrawItem"))
        return;
    CButtonPreview::DrawItem(lpDrawItemStruct);
    if (CDC* pDC = GetDC())
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        pDC->IntersectClipRect(&rcClient);
        if (m_bShowMarker)
            DrawMarker(pDC);
        if (m_bCentreLines)
            DrawCentreLines(pDC);
        ReleaseDC(pDC);
    }
    // The paint took the inverted cursors away.
    m_ptLastMouse = CPoint(NONE, NONE);
    UnlockPreviews();
}

void CButtonPreviewWithTools::DrawMarker(CDC* pDC)
{
    if (IsNone(m_ptMarker) || m_iMarkerStyle < 0 ||
        m_iMarkerStyle >= static_cast<int>(std::size(MARKER_STYLES)))
        return;
    CRect plot;
    GetPlotRect(&plot, TRUE);
    const int width = plot.Width();
    const int height = plot.Height();
    const int cx = plot.left + static_cast<int>(width * m_ptMarker.x);
    const int cy = plot.top + static_cast<int>((1.0 - m_ptMarker.y) * height);
    const int side = std::min(width, height);
    CRect marker = plot;
    if (m_lfMarkerHalfWidth > 0.0)
    {
        const int halfWidth = static_cast<int>(m_lfMarkerHalfWidth * side);
        const int halfHeight = static_cast<int>(m_lfMarkerHalfHeight * side);
        marker = CRect(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
    }
    const MarkerStyle_t& style = MARKER_STYLES[m_iMarkerStyle];
    const CRect& clip = style.bClipToMarker ? marker : plot;
    DrawCrossCursor(pDC, marker.left, marker.top, marker.right, marker.bottom, cx, cy, m_crMarker, R2_COPYPEN,
                    clip.left, clip.top, clip.right, clip.bottom, style.bVertical, style.bVerticalAtStart);
}

void CButtonPreviewWithTools::DrawCentreLines(CDC* pDC)
{
    const int width = GetPreviewWidth();
    const int height = GetPreviewHeight();
    CPen pen(PS_DOT, 1, CENTRE_LINES_COLOR);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int iOldRop2 = pDC->SetROP2(R2_COPYPEN);
    const int iOldBkMode = pDC->SetBkMode(TRANSPARENT);
    DrawCrossLines(pDC, CentreOf(width), CentreOf(height), CRect(0, 0, width, height));
    pDC->SetBkMode(iOldBkMode);
    pDC->SetROP2(iOldRop2);
    pDC->SelectObject(pOldPen);
}

void CButtonPreviewWithTools::DrawBoxOutline(CDC* pDC, int cx, int cy)
{
    CRect plot;
    GetPlotRect(&plot, TRUE);
    const int halfWidth = static_cast<int>(plot.Width() * m_lfBoxWidthFraction * 0.5);
    const int halfHeight = static_cast<int>(plot.Height() * m_lfBoxHeightFraction * 0.5);
    const CRect box(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
    // Only what lies inside the plot is drawn: the sides that leave it are left out.
    std::vector<POINT> outline;
    if (box.top < plot.top || box.bottom > plot.bottom)
    {
        // The side that stays, and the two sides that run from it to the plot's edge.
        const LONG side = box.top < plot.top ? box.bottom : box.top;
        const LONG edge = box.top < plot.top ? plot.top : plot.bottom;
        if (box.right > plot.right)
            outline = {{plot.right, side}, {box.left, side}, {box.left, edge}};
        else if (box.left < plot.left)
            outline = {{plot.left, side}, {box.right, side}, {box.right, edge}};
        else
            outline = {{box.right, edge}, {box.right, side}, {box.left, side}, {box.left, edge}};
    }
    else if (box.right > plot.right)
        outline = {
            {plot.right, box.bottom}, {box.left, box.bottom}, {box.left, box.top}, {plot.right, box.top}};
    else if (box.left < plot.left)
        outline = {
            {plot.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {plot.left, box.top}};
    else
    {
        DrawRectangleFrame(pDC, box, CURSOR_COLOR, R2_NOT, PS_SOLID, 3);
        return;
    }
    CPen pen(PS_SOLID, 2, CURSOR_COLOR);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int iOldRop2 = pDC->SetROP2(R2_NOT);
    pDC->Polyline(outline.data(), static_cast<int>(outline.size()));
    pDC->SetROP2(iOldRop2);
    pDC->SelectObject(pOldPen);
}

void CButtonPreviewWithTools::DrawCrosshair(CDC* pDC, const CRect& area, const POINT& point)
{
    if (IsNone(point))
        return;
    DrawCrossCursor(pDC, area.left, area.top, area.right, area.bottom, point.x, point.y, CURSOR_COLOR, R2_NOT,
                    area.left, area.top, area.right, area.bottom, true, false);
}

void CButtonPreviewWithTools::ShowPixelReadout()
{
    const CGraph* pGraph = GetGraph();
    if (!pGraph || !pGraph->IsImageSTM())
        return;
    const auto* pImage = static_cast<const CImageSTM*>(pGraph);
    CString strText;
    if (!IsNone(m_ptTracking))
    {
        const int lastColumn = pImage->GetColumns() - 1;
        const int lastRow = pImage->GetRows() - 1;
        // Columns count from the right, as in MatrixToClient. The crosshair may lie in the scale
        // labels, outside the plot: only pixels of the image are read.
        const double column = std::trunc(lastColumn - lastColumn * m_ptTracking.x);
        const double row = std::trunc(lastRow * m_ptTracking.y);
        if (column >= 0 && column <= lastColumn && row >= 0 && row <= lastRow)
        {
            const int c = static_cast<int>(column);
            const int r = static_cast<int>(row);
            strText.Format("(X: %i, Y: %i, Z: %s %s)", c, r,
                           FormatNumber(pImage->m_mxData[r][c], 3).GetString(),
                           pImage->GetZUnit().GetString());
        }
    }
    SetToolStatusText(strText);
}

CPoint CButtonPreviewWithTools::Confined(CPoint point) const
{
    RECT confinement;
    if (!GetClipCursor(&confinement))
        return point;
    ScreenToClient(&confinement);
    return CPoint(std::clamp(point.x, confinement.left, std::max(confinement.left, confinement.right - 1)),
                  std::clamp(point.y, confinement.top, std::max(confinement.top, confinement.bottom - 1)));
}

void CButtonPreviewWithTools::OnMouseMove(UINT, CPoint point)
{
    if (!GetGraph())
        return;
    point = Confined(point);
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    CRect area;
    GetClientRect(&area);
    pDC->IntersectClipRect(&area);
    if (m_bBoxMode)
    {
        GetPlotRect(&area, TRUE);
        if (!IsNone(m_ptLastMouse))
            DrawBoxOutline(pDC, m_ptLastMouse.x, m_ptLastMouse.y);
        if (m_bTrackingEnabled && Contains(area, point))
            DrawBoxOutline(pDC, point.x, point.y);
    }
    if (m_bCrosshairMode)
    {
        GetPlotRect(&area, FALSE);
        DrawCrosshair(pDC, area, m_ptLastMouse);
        if (m_bTrackingEnabled)
        {
            CRealPoint fraction(NONE, NONE);
            if (Contains(area, point) && GetFractionPoint(point, &fraction))
            {
                DrawCrosshair(pDC, area, point);
                m_ptLastMouse = point;
            }
            else
                m_ptLastMouse = CPoint(NONE, NONE);
            m_ptTracking = fraction;
        }
        ShowPixelReadout();
    }
    if (CWnd* pParent = GetParent(); pParent && !IsNone(m_ptLastMouse))
        pParent->PostMessage(WM_PREVIEW_MOUSEMOVE, 0, reinterpret_cast<LPARAM>(this));
    // The capture brings the move that leaves the area, which takes the cursors away.
    if (!m_bLeftButtonHeld)
    {
        if (!Contains(area, point))
        {
            if (GetCapture() == m_hWnd)
                ReleaseCapture();
        }
        else
            SetCapture(m_hWnd);
    }
    ReleaseDC(pDC);
    Default();
}

void CButtonPreviewWithTools::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_PREVIEW_LBUTTONDBLCLK, reinterpret_cast<WPARAM>(this), 0);
}

void CButtonPreviewWithTools::OnLButtonDown(UINT, CPoint point)
{
    OnLeftButton(true, point);
}

void CButtonPreviewWithTools::OnLButtonUp(UINT, CPoint point)
{
    OnLeftButton(false, point);
}

void CButtonPreviewWithTools::OnLeftButton(bool bDown, CPoint point)
{
    if (!m_bToolsEnabled)
    {
        Default();
        return;
    }
    point = Confined(point);
    if (m_bScaleBarPlacement && !CheckScaleBarPosition(CRealPoint(point), TRUE, TRUE, TRUE, TRUE))
    {
        SetToolStatusText(SCALE_BAR_REFUSED);
        return;
    }
    SetToolStatusText("");
    m_bLeftButtonHeld = bDown;
    if (SetMarkerFromClient(point.x, point.y))
        if (CWnd* pParent = GetParent())
        {
            if (bDown)
                pParent->PostMessage(WM_PREVIEW_LBUTTONDOWN, reinterpret_cast<WPARAM>(this), 0);
            else
                pParent->PostMessage(WM_PREVIEW_LBUTTONUP, 0, reinterpret_cast<LPARAM>(this));
        }
    m_ptLastClick = point;
    CRealPoint fraction;
    if (GetFractionPoint(point, &fraction) &&
        (!m_bKeepMarkersOrdered ||
         (fraction.x <= m_ptRightMarker.x && fraction.x >= 0.0 && fraction.x < 1.0)))
        m_ptLeftMarker = fraction;
    Default();
}

void CButtonPreviewWithTools::OnRButtonUp(UINT, CPoint point)
{
    if (!m_bToolsEnabled || IsShiftHeld())
    {
        Default();
        return;
    }
    point = Confined(point);
    if (SetMarkerFromClient(point.x, point.y))
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_PREVIEW_RBUTTONUP, 0, reinterpret_cast<LPARAM>(this));
    m_ptLastClick = point;
    CRealPoint fraction;
    if (GetFractionPoint(point, &fraction) &&
        (!m_bKeepMarkersOrdered || (fraction.x >= m_ptLeftMarker.x && fraction.x >= 0.0 && fraction.x < 1.0)))
        m_ptRightMarker = fraction;
    Default();
}

void CButtonPreviewWithTools::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (m_bToolsEnabled && !IsShiftHeld())
        return;
    CButtonPreview::OnContextMenu(pWnd, point);
}

void CButtonPreviewWithTools::OnSize(UINT nType, int cx, int cy)
{
    m_iBoxWidth = -1;
    m_iBoxHeight = -1;
    CButtonPreview::OnSize(nType, cx, cy);
}
