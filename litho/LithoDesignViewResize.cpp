#include <cmath>

#include "data/GraphicLayerGrid.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Module.h"
#include "resources/Resource.h"

namespace
{
// An axis of a resize: the factor that brings the grabbed side to the point and the offset that
// keeps the fixed side; factor 1 and offset 0 when the side has no length or the factor is no
// positive number.
void Axis(double lfFactor, double lfSide, double lfFixed, double* plfFactor, double* plfOffset)
{
    if (lfSide == 0.0 || !std::isfinite(lfFactor) || lfFactor <= 0.0)
        return;
    *plfFactor = lfFactor;
    *plfOffset = lfFixed - lfFactor * lfFixed;
}
} // namespace

LithoResize_t LithoResizeTransform(int iEdges, const CRealPoint& lowerLeft, const CRealPoint& upperRight,
                                   const CRealPoint& u)
{
    const double x0 = lowerLeft.x;
    const double y0 = lowerLeft.y;
    const double x1 = upperRight.x;
    const double y1 = upperRight.y;
    const double W = x1 - x0;
    const double H = y1 - y0;
    LithoResize_t resize;
    if (W != 0.0 && (iEdges & LITHO_EDGE_RIGHT) != 0)
        Axis((u.x - x1) / W + 1.0, W, x0, &resize.sx, &resize.ox);
    else if (W != 0.0 && (iEdges & LITHO_EDGE_LEFT) != 0)
        Axis((x0 - u.x) / W + 1.0, W, x1, &resize.sx, &resize.ox);
    if (H != 0.0 && (iEdges & LITHO_EDGE_TOP) != 0)
        Axis((u.y - y1) / H + 1.0, H, y0, &resize.sy, &resize.oy);
    else if (H != 0.0 && (iEdges & LITHO_EDGE_BOTTOM) != 0)
        Axis((y0 - u.y) / H + 1.0, H, y1, &resize.sy, &resize.oy);
    return resize;
}

void CLithoDesignView::UpdateHover(CPoint point, UINT nFlags)
{
    m_iEdges = 0;
    m_bMoveArmed = false;
    const CLithoDesignDoc* pDoc = GetDesignDocument();
    const CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    if ((nFlags & MK_CONTROL) != 0 || !pSelection || pSelection->IsEmpty())
        return;
    CRealPoint topLeft;
    CRealPoint bottomRight;
    pSelection->GetBoundingBox(&topLeft, &bottomRight);
    const double x0 = topLeft.x;
    const double y1 = topLeft.y;
    const double x1 = bottomRight.x;
    const double y0 = bottomRight.y;
    const double g = PercentOfLithoSize(5.0) / 2.0;
    const CRealPoint at = ClientToDesign(point, false);
    const struct
    {
        int iEdge;
        CRealPoint a;
        CRealPoint b;
    } edges[] = {{LITHO_EDGE_TOP, {x0, y1}, {x1, y1}},
                 {LITHO_EDGE_LEFT, {x0, y1}, {x0, y0}},
                 {LITHO_EDGE_RIGHT, {x1, y1}, {x1, y0}},
                 {LITHO_EDGE_BOTTOM, {x0, y0}, {x1, y0}}};
    for (const auto& edge : edges)
        if (at.DistanceToSegment(edge.a, edge.b) <= g)
            m_iEdges |= edge.iEdge;
    bool bInside = at.x > x0 && at.x < x1 && at.y > y0 && at.y < y1;
    // A frame smaller than the grab distance both ways is moved, not resized.
    const int both = LITHO_EDGE_TOP | LITHO_EDGE_BOTTOM;
    const int sides = LITHO_EDGE_LEFT | LITHO_EDGE_RIGHT;
    if ((m_iEdges & both) == both || (m_iEdges & sides) == sides)
    {
        m_iEdges = 0;
        bInside = true;
    }
    const bool bTop = (m_iEdges & LITHO_EDGE_TOP) != 0;
    const bool bBottom = (m_iEdges & LITHO_EDGE_BOTTOM) != 0;
    const bool bLeft = (m_iEdges & LITHO_EDGE_LEFT) != 0;
    const bool bRight = (m_iEdges & LITHO_EDGE_RIGHT) != 0;
    LPCSTR cursor = nullptr;
    if ((bTop && bRight) || (bBottom && bLeft))
        cursor = IDC_SIZENESW;
    else if ((bTop && bLeft) || (bBottom && bRight))
        cursor = IDC_SIZENWSE;
    else if (bTop || bBottom)
        cursor = IDC_SIZENS;
    else if (bLeft || bRight)
        cursor = IDC_SIZEWE;
    else if (bInside)
    {
        cursor = IDC_SIZEALL;
        m_bMoveArmed = true;
    }
    if (GetSafeHwnd())
        SetWindowCursor(GetSafeHwnd(), cursor ? LoadCursor(nullptr, cursor) : nullptr);
}

void CLithoDesignView::ShowMovingHand()
{
    if (GetSafeHwnd())
        SetWindowCursor(GetSafeHwnd(),
                        LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_CURSOR_HAND_OPENED)));
}

void CLithoDesignView::ResizeSelection(CPoint point)
{
    const CLithoDesignDoc* pDoc = GetDesignDocument();
    const CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    if (!pSelection || pSelection->IsEmpty())
        return;
    CRealPoint topLeft;
    CRealPoint bottomRight;
    pSelection->GetBoundingBox(&topLeft, &bottomRight);
    const LithoResize_t resize =
        LithoResizeTransform(m_iEdges, CRealPoint(topLeft.x, bottomRight.y),
                             CRealPoint(bottomRight.x, topLeft.y), ClientToDesign(point, true));
    TransformSelection(
        [&resize](CLithoInstruction* pFigure)
        {
            pFigure->Scale(resize.sx, resize.sy);
            pFigure->Move(resize.ox, resize.oy);
        },
        true);
}

void CLithoDesignView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool bArrow = nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN;
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    if (!bArrow || m_pPlacing || !pSelection || pSelection->IsEmpty())
    {
        CSTMView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // One grid step in pixels with the grid on, else one pixel.
    int dx = 1;
    int dy = 1;
    const CGraphicLayerGrid* pGrid = GetGridLayer();
    if (pGrid && pGrid->IsActive())
    {
        const CPoint origin = DesignToClient(CRealPoint(0.0, 0.0), nullptr, nullptr);
        const CPoint step = DesignToClient(pGrid->GetStep(), nullptr, nullptr);
        dx = std::max(1, static_cast<int>(std::abs(step.x - origin.x)));
        dy = std::max(1, static_cast<int>(std::abs(step.y - origin.y)));
    }
    CRect client;
    GetClientRect(&client);
    const CPoint old = m_ptLastMouse;
    CPoint cursor = old;
    if (nChar == VK_LEFT && cursor.x > client.left)
        cursor.x -= dx;
    else if (nChar == VK_RIGHT && cursor.x < client.right - 1)
        cursor.x += dx;
    else if (nChar == VK_UP && cursor.y > client.top)
        cursor.y -= dy;
    else if (nChar == VK_DOWN && cursor.y < client.bottom - 1)
        cursor.y += dy;
    if (cursor != old)
    {
        if (!Confirm())
        {
            CSTMView::OnKeyDown(nChar, nRepCnt, nFlags);
            return;
        }
        PushUndo();
        m_ptLastMouse = cursor;
        const CRealPoint to = ClientToDesign(cursor, true);
        const CRealPoint from = ClientToDesign(old, true);
        MoveSelection(CRealPoint(to.x - from.x, to.y - from.y), false);
        ClearAnchor();
        m_iDragState = DRAG_NONE;
    }
    CSTMView::OnKeyDown(nChar, nRepCnt, nFlags);
}
