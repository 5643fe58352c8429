#include "process/ButtonPWTDraw.h"

#include <algorithm>
#include <cstdlib>

#include "data/ImageSTM.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"

namespace
{
CRect Normalized(int x1, int y1, int x2, int y2)
{
    return CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

bool Within(int value, int target, int tolerance)
{
    return std::abs(value - target) <= tolerance;
}
} // namespace

BEGIN_MESSAGE_MAP(CButtonPWTDraw, CButtonPreviewWithTools)
ON_WM_MOUSEMOVE()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CRect CButtonPWTDraw::GetClient() const
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    return client;
}

void CButtonPWTDraw::SetSelectedRegion(int index)
{
    m_iSelectedRegion = index >= 0 && index < GetRegionCount() ? index : -1;
}

void CButtonPWTDraw::SetSelectedPath(int index)
{
    m_iSelectedPath = index >= 0 && index < GetPathCount() ? index : -1;
}

void CButtonPWTDraw::Redraw()
{
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CButtonPWTDraw::ClipCursorToImage(const CRect& rect)
{
    CRect confinement = rect;
    const CGraph* pGraph = GetGraph();
    if (pGraph && pGraph->IsImageSTM() && GetPreviewWidth() > 0 && GetPreviewHeight() > 0)
    {
        confinement.right = std::min<LONG>(confinement.right, GetPreviewWidth());
        confinement.bottom = std::min<LONG>(confinement.bottom, GetPreviewHeight());
    }
    m_rectConfinement = confinement;
    m_bConfined = true;
}

void CButtonPWTDraw::ReleaseCursorClip()
{
    m_bConfined = false;
}

void CButtonPWTDraw::ClipCursorForRegionMove(int x, int y, const CRect& region)
{
    CRect client = GetClient();
    client.left += x - region.left;
    client.top += y - region.top;
    client.right += x - region.right;
    client.bottom += y - region.bottom;
    ClipCursorToImage(client);
}

void CButtonPWTDraw::ClipCursorForPathMove(int x, int y, int iPath)
{
    const CFlattenPath* pPath = GetPath(iPath);
    if (!pPath || pPath->GetSize() == 0)
        return;
    int minX = pPath->GetPoint(0).x;
    int maxX = minX;
    int minY = pPath->GetPoint(0).y;
    int maxY = minY;
    for (int i = 1; i < pPath->GetSize(); ++i)
    {
        const CPoint point = pPath->GetPoint(i);
        minX = std::min<int>(minX, point.x);
        maxX = std::max<int>(maxX, point.x);
        minY = std::min<int>(minY, point.y);
        maxY = std::max<int>(maxY, point.y);
    }
    CRect area(0, 0, GetPreviewWidth(), GetPreviewHeight());
    area.left += x - minX;
    area.right += x - maxX;
    area.top += y - minY;
    area.bottom += y - maxY;
    ClipCursorToImage(area);
}

void CButtonPWTDraw::ClipCursorForVertexMove(int iDirection)
{
    const CFlattenPath* pPath = GetPath(m_iSelectedPath);
    if (!pPath || !m_bOnVertex || m_iHoverVertex < 0 || m_iHoverVertex >= pPath->GetSize())
        return;
    CRect area = GetClient();
    const int v = m_iHoverVertex;
    const bool bColumns = iDirection == 1;
    const auto along = [bColumns](const CPoint& point) { return bColumns ? point.x : point.y; };
    LONG& low = bColumns ? area.left : area.top;
    LONG& high = bColumns ? area.right : area.bottom;
    // A path always advances strictly in its direction: a vertex stays between its neighbours.
    if (v > 0)
        low = along(pPath->GetPoint(v - 1)) + 1;
    if (v + 1 < pPath->GetSize())
        high = along(pPath->GetPoint(v + 1)) - 1;
    ClipCursorToImage(area);
}

CPoint CButtonPWTDraw::ConfinePoint(const CPoint& point) const
{
    if (!m_bConfined)
        return point;
    const auto clamp = [](LONG value, LONG low, LONG high)
    { return low > high ? low : std::clamp(value, low, high); };
    return CPoint(clamp(point.x, m_rectConfinement.left, m_rectConfinement.right),
                  clamp(point.y, m_rectConfinement.top, m_rectConfinement.bottom));
}

void CButtonPWTDraw::StartPath(int x, int y, int iWidth, int iDirection)
{
    CFlattenPath path;
    path.AddPoint(CPoint(x, y));
    path.SetWidth(iWidth);
    m_paths.push_back(path);
    m_relativePaths.emplace_back();
    m_iDirection = iDirection;
    m_iSelectedPath = GetPathCount() - 1;
    UpdateRelativePoints(m_iSelectedPath);
    m_ptLastVertex = CPoint(x, y);
    m_ptRubberEnd = CPoint(-1, -1);
    CRect client = GetClient();
    (iDirection == 1 ? client.left : client.top) = (iDirection == 1 ? x : y) + 1;
    ClipCursorToImage(client);
}

void CButtonPWTDraw::AddPathVertex(int x, int y, int iDirection)
{
    if (m_paths.empty())
        return;
    // The rubber line to the new vertex becomes part of the path.
    EraseRubberLine();
    m_paths.back().AddPoint(CPoint(x, y));
    UpdateRelativePoints(GetPathCount() - 1);
    m_ptLastVertex = CPoint(x, y);
    CRect client = GetClient();
    (iDirection == 1 ? client.left : client.top) = (iDirection == 1 ? x : y) + 1;
    ClipCursorToImage(client);
}

void CButtonPWTDraw::FinishPath()
{
    if (m_paths.empty())
        return;
    if (m_paths.back().GetSize() > 1)
        ++m_nCompletedPaths;
    else
    {
        m_paths.pop_back();
        m_relativePaths.pop_back();
        m_iSelectedPath = GetPathCount() > 0 ? GetPathCount() - 1 : -1;
    }
    m_ptRubberEnd = CPoint(-1, -1);
    Redraw();
}

void CButtonPWTDraw::SetSelectedPathWidth(int iWidth)
{
    if (m_iSelectedPath < 0 || m_iSelectedPath >= GetPathCount())
        return;
    m_paths[static_cast<size_t>(m_iSelectedPath)].SetWidth(iWidth);
    Redraw();
}

int CButtonPWTDraw::GetSelectedPathWidth() const
{
    const CFlattenPath* pPath = GetPath(m_iSelectedPath);
    return pPath ? pPath->GetWidth() : 1;
}

int CButtonPWTDraw::SelectionAfterRemoval(int iSelected, int count)
{
    if (count <= 1)
        return -1;
    return iSelected == count - 1 ? 0 : iSelected;
}

void CButtonPWTDraw::RemoveSelectedPath()
{
    if (m_iSelectedPath < 0 || m_iSelectedPath >= GetPathCount())
        return;
    const int count = GetPathCount();
    m_paths.erase(m_paths.begin() + m_iSelectedPath);
    m_relativePaths.erase(m_relativePaths.begin() + m_iSelectedPath);
    m_nCompletedPaths = std::max(m_nCompletedPaths - 1, 0);
    m_iSelectedPath = SelectionAfterRemoval(m_iSelectedPath, count);
}

void CButtonPWTDraw::RemoveAllPaths()
{
    m_paths.clear();
    m_relativePaths.clear();
    m_iSelectedPath = -1;
    m_nCompletedPaths = 0;
}

void CButtonPWTDraw::ClampPathWidths(int iMaximum)
{
    bool bChanged = false;
    for (int i = 0; i < m_nCompletedPaths && i < GetPathCount(); ++i)
    {
        CFlattenPath& path = m_paths[static_cast<size_t>(i)];
        const int iWidth = std::max(1, std::min(path.GetWidth(), iMaximum));
        if (iWidth != path.GetWidth())
        {
            path.SetWidth(iWidth);
            bChanged = true;
        }
    }
    if (bChanged)
        ShowMessageBox(WIDTHS_CLAMPED, MB_ICONINFORMATION);
}

const CFlattenPath* CButtonPWTDraw::GetPath(int index) const
{
    return index >= 0 && index < GetPathCount() ? &m_paths[static_cast<size_t>(index)] : nullptr;
}

CArray<CFlattenPath> CButtonPWTDraw::GetCompletedPaths() const
{
    CArray<CFlattenPath> paths;
    for (int i = 0; i < m_nCompletedPaths && i < GetPathCount(); ++i)
        paths.Add(m_paths[static_cast<size_t>(i)]);
    return paths;
}

int CButtonPWTDraw::DrawnWidth(const CFlattenPath& path) const
{
    const auto* pImage = dynamic_cast<const CImageSTM*>(GetGraph());
    const int columns = pImage ? pImage->GetColumns() : 0;
    // The preview's size getters are not const, though they change nothing.
    auto* pSelf = const_cast<CButtonPWTDraw*>(this);
    const int drawn = pSelf->GetPreviewWidth() > 0 ? pSelf->GetPreviewWidth() : GetClient().Width();
    if (columns <= 0 || drawn <= 0)
        return std::max(path.GetWidth(), 1);
    return std::max(path.GetWidth() * drawn / columns, 1);
}

int CButtonPWTDraw::HitTestPaths(const CPoint& point) const
{
    const int t5 = GetClient().Width() * 5 / 100;
    int iHit = -1;
    for (int p = 0; p < GetPathCount(); ++p)
    {
        const CFlattenPath& path = m_paths[static_cast<size_t>(p)];
        const int w = DrawnWidth(path);
        const bool bColumns = m_iDirection == 1;
        int iSegment = -1;
        for (int j = 0; j + 1 < path.GetSize(); ++j)
        {
            const int a = bColumns ? path.GetPoint(j).x : path.GetPoint(j).y;
            const int b = bColumns ? path.GetPoint(j + 1).x : path.GetPoint(j + 1).y;
            const int at = bColumns ? point.x : point.y;
            if (at >= std::min(a, b) - w / 2 - 3 && at <= std::max(a, b) + w / 2 + 3)
                iSegment = j;
        }
        if (iSegment < 0)
            continue;
        const double distance = CRealPoint(point).DistanceToSegment(CRealPoint(path.GetPoint(iSegment)),
                                                                    CRealPoint(path.GetPoint(iSegment + 1)));
        if (distance <= w * 0.5 + t5 && iHit != m_iSelectedPath)
            iHit = p;
    }
    return iHit;
}

void CButtonPWTDraw::HoverPath(int x, int y, int iPath)
{
    m_bOverSelected = iPath == m_iSelectedPath;
    m_bOnVertex = false;
    m_iHoverVertex = CORNER_NONE;
    const CFlattenPath* pPath = GetPath(iPath);
    if (!pPath)
        return;
    const int t1 = GetClient().Width() / 100;
    const int w = DrawnWidth(*pPath);
    for (int v = 0; v < pPath->GetSize(); ++v)
        if (Within(x, pPath->GetPoint(v).x, w + t1) && Within(y, pPath->GetPoint(v).y, w + t1))
        {
            m_bOnVertex = true;
            m_iHoverVertex = v;
        }
}

void CButtonPWTDraw::BeginRegionDrag(int x, int y)
{
    m_ptAnchor = CPoint(x, y);
    m_rectRubber = CRect(x, y, x, y);
    m_bRubberRectangleShown = false;
}

void CButtonPWTDraw::AddRegionFromDrag(int x, int y)
{
    if (m_ptAnchor.x == NONE && m_ptAnchor.y == NONE)
        return;
    const CRect region = Normalized(m_ptAnchor.x, m_ptAnchor.y, x, y);
    m_regions.push_back(region);
    m_relativeRegions.push_back(Relative(region));
    m_iSelectedRegion = GetRegionCount() - 1;
    m_ptAnchor = CPoint(NONE, NONE);
    m_rectRubber = CRect();
}

void CButtonPWTDraw::AddRegion(const CRealRect& relative)
{
    const CRect client = GetClient();
    const double width = client.Width();
    const double height = client.Height();
    m_regions.push_back(Normalized(
        static_cast<int>(relative.GetLeft() * width), static_cast<int>(relative.GetTop() * height),
        static_cast<int>(relative.GetRight() * width), static_cast<int>(relative.GetBottom() * height)));
    m_relativeRegions.push_back(relative);
    m_iSelectedRegion = GetRegionCount() - 1;
    m_ptAnchor = CPoint(NONE, NONE);
}

void CButtonPWTDraw::NormalizeSelectedRegion()
{
    if (m_iSelectedRegion < 0 || m_iSelectedRegion >= GetRegionCount())
        return;
    CRect& region = m_regions[static_cast<size_t>(m_iSelectedRegion)];
    region = Normalized(region.left, region.top, region.right, region.bottom);
    m_relativeRegions[static_cast<size_t>(m_iSelectedRegion)] = Relative(region);
}

void CButtonPWTDraw::RemoveSelectedRegion()
{
    if (m_iSelectedRegion < 0 || m_iSelectedRegion >= GetRegionCount())
        return;
    const int count = GetRegionCount();
    m_regions.erase(m_regions.begin() + m_iSelectedRegion);
    m_relativeRegions.erase(m_relativeRegions.begin() + m_iSelectedRegion);
    m_iSelectedRegion = SelectionAfterRemoval(m_iSelectedRegion, count);
}

void CButtonPWTDraw::RemoveAllRegions()
{
    m_regions.clear();
    m_relativeRegions.clear();
    m_iSelectedRegion = -1;
}

CRect CButtonPWTDraw::GetRegionRect(int index) const
{
    return index >= 0 && index < GetRegionCount() ? m_regions[static_cast<size_t>(index)] : CRect();
}

int CButtonPWTDraw::HitTestRegions(int x, int y) const
{
    const int t1 = GetClient().Width() / 100;
    int iHit = -1;
    for (int i = 0; i < GetRegionCount(); ++i)
    {
        const CRect& r = m_regions[static_cast<size_t>(i)];
        const bool bOnSide =
            (Within(x, r.left, t1) || Within(x, r.right, t1)) && y >= r.top - t1 && y <= r.bottom + t1;
        const bool bOnTopOrBottom =
            (Within(y, r.top, t1) || Within(y, r.bottom, t1)) && x >= r.left - t1 && x <= r.right + t1;
        if ((bOnSide || bOnTopOrBottom) && iHit != m_iSelectedRegion)
            iHit = i;
    }
    return iHit;
}

void CButtonPWTDraw::HoverRegion(int x, int y, int iRegion)
{
    m_bOverSelected = iRegion == m_iSelectedRegion;
    m_bOnCorner = false;
    m_iHoverCorner = CORNER_NONE;
    if (iRegion < 0 || iRegion >= GetRegionCount())
        return;
    const CRect& r = m_regions[static_cast<size_t>(iRegion)];
    const int t1 = GetClient().Width() / 100;
    if (Within(x, r.left, t1))
    {
        if (Within(y, r.top, t1))
            m_iHoverCorner = CORNER_TOP_LEFT;
        if (Within(y, r.bottom, t1))
            m_iHoverCorner = CORNER_BOTTOM_LEFT;
    }
    if (Within(x, r.right, t1))
    {
        if (Within(y, r.top, t1))
            m_iHoverCorner = CORNER_TOP_RIGHT;
        if (Within(y, r.bottom, t1))
            m_iHoverCorner = CORNER_BOTTOM_RIGHT;
    }
    m_bOnCorner = m_iHoverCorner != CORNER_NONE;
}

CRealRect CButtonPWTDraw::Relative(const CRect& rect) const
{
    const CRect client = GetClient();
    const double width = std::max<LONG>(client.Width(), 1);
    const double height = std::max<LONG>(client.Height(), 1);
    return CRealRect(rect.left / width, rect.top / height, rect.right / width, rect.bottom / height);
}

void CButtonPWTDraw::UpdateRelativePoints(int iPath)
{
    if (iPath < 0 || iPath >= GetPathCount())
        return;
    const CRect client = GetClient();
    const double width = std::max<LONG>(client.Width(), 1);
    const double height = std::max<LONG>(client.Height(), 1);
    const CFlattenPath& path = m_paths[static_cast<size_t>(iPath)];
    std::vector<CRealPoint>& relative = m_relativePaths[static_cast<size_t>(iPath)];
    relative.clear();
    for (int i = 0; i < path.GetSize(); ++i)
        relative.emplace_back(path.GetPoint(i).x / width, path.GetPoint(i).y / height);
}

void CButtonPWTDraw::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CButtonPreviewWithTools::DrawItem(lpDrawItemStruct);
    // The new picture has no rubber line or rectangle on it.
    m_ptRubberEnd = CPoint(-1, -1);
    m_bRubberRectangleShown = false;
    if (m_iMode == MODE_NOTHING)
        return;
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    DrawGeometry(pDC);
    ReleaseDC(pDC);
}

void CButtonPWTDraw::DrawGeometry(CDC* pDC)
{
    const CRect client = GetClient();
    pDC->IntersectClipRect(&client);
    pDC->SetROP2(R2_COPYPEN);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    if (m_iMode == MODE_REGIONS || m_iMode == MODE_REGIONS_DRAWING)
    {
        for (int i = 0; i < GetRegionCount(); ++i)
        {
            const bool bSelected = i == m_iSelectedRegion;
            CPen pen(PS_SOLID, bSelected ? 3 : 1, bSelected ? SELECTED_COLOR : OTHER_COLOR);
            CPen* pOld = pDC->SelectObject(&pen);
            pDC->Rectangle(&m_regions[static_cast<size_t>(i)]);
            pDC->SelectObject(pOld);
        }
        if (m_iSelectedRegion >= 0)
        {
            CPen pen(PS_SOLID, 1, HANDLE_COLOR);
            CPen* pOld = pDC->SelectObject(&pen);
            const CRect& r = m_regions[static_cast<size_t>(m_iSelectedRegion)];
            for (const CPoint& corner : {CPoint(r.left, r.top), CPoint(r.right, r.top),
                                         CPoint(r.left, r.bottom), CPoint(r.right, r.bottom)})
                pDC->Ellipse(corner.x - 4, corner.y - 4, corner.x + 4, corner.y + 4);
            pDC->SelectObject(pOld);
        }
    }
    else
    {
        for (int p = 0; p < GetPathCount(); ++p)
        {
            const CFlattenPath& path = m_paths[static_cast<size_t>(p)];
            const bool bSelected = p == m_iSelectedPath;
            const int w = DrawnWidth(path);
            std::vector<POINT> points;
            for (int i = 0; i < path.GetSize(); ++i)
                points.push_back(path.GetPoint(i));
            CPen pen(PS_SOLID, bSelected ? w + 2 : w, bSelected ? SELECTED_COLOR : OTHER_COLOR);
            CPen* pOld = pDC->SelectObject(&pen);
            if (points.size() > 1)
                pDC->Polyline(points.data(), static_cast<int>(points.size()));
            pDC->SelectObject(pOld);
            if (bSelected)
            {
                CPen handle(PS_SOLID, 1, HANDLE_COLOR);
                pOld = pDC->SelectObject(&handle);
                const int radius = w / 2 + 3;
                for (const POINT& point : points)
                    pDC->Ellipse(point.x - radius, point.y - radius, point.x + radius, point.y + radius);
                pDC->SelectObject(pOld);
            }
        }
    }
    pDC->SelectObject(pOldBrush);
}

void CButtonPWTDraw::DrawRubber(CDC* pDC, bool bLine, const CPoint& end)
{
    const CRect client = GetClient();
    pDC->IntersectClipRect(&client);
    const int oldMode = pDC->SetROP2(R2_NOT);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CPen pen(PS_SOLID, bLine ? 2 : 1, SELECTED_COLOR);
    CPen* pOld = pDC->SelectObject(&pen);
    if (bLine)
    {
        pDC->MoveTo(m_ptLastVertex);
        pDC->LineTo(end.x, end.y);
    }
    else
        pDC->Rectangle(&m_rectRubber);
    pDC->SelectObject(pOld);
    pDC->SelectObject(pOldBrush);
    pDC->SetROP2(oldMode);
}

void CButtonPWTDraw::EraseRubberLine()
{
    if (m_ptRubberEnd.x < 0 || m_ptLastVertex.x < 0)
        return;
    if (CDC* pDC = GetSafeHwnd() ? GetDC() : nullptr)
    {
        DrawRubber(pDC, true, m_ptRubberEnd);
        ReleaseDC(pDC);
    }
    m_ptRubberEnd = CPoint(-1, -1);
}

void CButtonPWTDraw::CentreCursor()
{
    if (!GetSafeHwnd())
        return;
    const CRect client = GetClient();
    CPoint centre((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    ClientToScreen(&centre);
    SetCursorPos(centre.x, centre.y);
}

void CButtonPWTDraw::OnMouseMove(UINT nFlags, CPoint point)
{
    point = ConfinePoint(point);
    if (point == m_ptLastMousePos)
        return;
    const CPoint step(point.x - m_ptLastMousePos.x, point.y - m_ptLastMousePos.y);
    const bool bHadLast = m_ptLastMousePos.x != -1 || m_ptLastMousePos.y != -1;
    if (m_iMode == MODE_PATHS_DRAWING || m_iMode == MODE_REGIONS_DRAWING)
    {
        // The rubber line or rectangle moves by drawing it inverted twice, the old one away and the
        // new one on; the paths or regions are drawn again over what it crossed.
        const bool bLine = m_iMode == MODE_PATHS_DRAWING;
        const bool bHasStart =
            bLine ? m_ptLastVertex.x >= 0 : !(m_ptAnchor.x == NONE && m_ptAnchor.y == NONE);
        CDC* pDC = bHasStart ? GetDC() : nullptr;
        if (pDC)
        {
            if (bLine)
            {
                if (m_ptRubberEnd.x >= 0)
                    DrawRubber(pDC, true, m_ptRubberEnd);
                DrawRubber(pDC, true, point);
                m_ptRubberEnd = point;
            }
            else
            {
                if (m_bRubberRectangleShown)
                    DrawRubber(pDC, false, point);
                m_rectRubber = Normalized(m_ptAnchor.x, m_ptAnchor.y, point.x, point.y);
                DrawRubber(pDC, false, point);
                m_bRubberRectangleShown = true;
            }
            DrawGeometry(pDC);
            ReleaseDC(pDC);
        }
    }
    else if (m_iState == STATE_IDLE)
    {
        const int iRegion = HitTestRegions(point.x, point.y);
        if (iRegion >= 0)
            HoverRegion(point.x, point.y, iRegion);
        else if (const int iPath = HitTestPaths(point); iPath >= 0)
            HoverPath(point.x, point.y, iPath);
    }
    else if (m_iState == STATE_MOVE_REGION && bHadLast && m_iSelectedRegion >= 0)
    {
        CRect& region = m_regions[static_cast<size_t>(m_iSelectedRegion)];
        region.OffsetRect(step.x, step.y);
        m_relativeRegions[static_cast<size_t>(m_iSelectedRegion)] = Relative(region);
        Redraw();
    }
    else if (m_iState == STATE_RESIZE_REGION && m_iSelectedRegion >= 0)
    {
        CRect& region = m_regions[static_cast<size_t>(m_iSelectedRegion)];
        (m_iHoverCorner == CORNER_TOP_LEFT || m_iHoverCorner == CORNER_BOTTOM_LEFT ? region.left
                                                                                   : region.right) = point.x;
        (m_iHoverCorner == CORNER_TOP_LEFT || m_iHoverCorner == CORNER_TOP_RIGHT ? region.top
                                                                                 : region.bottom) = point.y;
        Redraw();
    }
    else if (m_iState == STATE_MOVE_PATH && bHadLast && m_iSelectedPath >= 0)
    {
        CFlattenPath& path = m_paths[static_cast<size_t>(m_iSelectedPath)];
        for (int i = 0; i < path.GetSize(); ++i)
            path.SetPoint(i, CPoint(path.GetPoint(i).x + step.x, path.GetPoint(i).y + step.y));
        UpdateRelativePoints(m_iSelectedPath);
        Redraw();
    }
    else if (m_iState == STATE_MOVE_VERTEX && m_iSelectedPath >= 0)
    {
        m_paths[static_cast<size_t>(m_iSelectedPath)].SetPoint(m_iHoverVertex, point);
        UpdateRelativePoints(m_iSelectedPath);
        Redraw();
    }
    m_ptLastMousePos = point;
    CButtonPreviewWithTools::OnMouseMove(nFlags, point);
}

void CButtonPWTDraw::OnSize(UINT nType, int cx, int cy)
{
    for (int p = 0; p < m_nCompletedPaths && p < GetPathCount(); ++p)
    {
        CFlattenPath& path = m_paths[static_cast<size_t>(p)];
        const std::vector<CRealPoint>& relative = m_relativePaths[static_cast<size_t>(p)];
        for (int i = 0; i < path.GetSize() && i < static_cast<int>(relative.size()); ++i)
            path.SetPoint(i, CPoint(static_cast<int>(cx * relative[static_cast<size_t>(i)].x),
                                    static_cast<int>(cy * relative[static_cast<size_t>(i)].y)));
    }
    for (int i = 0; i < GetRegionCount(); ++i)
    {
        const CRealRect& relative = m_relativeRegions[static_cast<size_t>(i)];
        m_regions[static_cast<size_t>(i)] =
            CRect(static_cast<int>(cx * relative.GetLeft()), static_cast<int>(cy * relative.GetTop()),
                  static_cast<int>(cx * relative.GetRight()), static_cast<int>(cy * relative.GetBottom()));
    }
    CButtonPreviewWithTools::OnSize(nType, cx, cy);
}

void CButtonPWTDraw::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const auto cycle = [](int iSelected, int count, int step)
    {
        const int next = (iSelected + step) % count;
        return next < 0 ? count - 1 : next;
    };
    CWnd* pPage = GetParent();
    if (nChar == VK_PRIOR || nChar == VK_NEXT)
    {
        const int step = nChar == VK_PRIOR ? -1 : 1;
        if (GetRegionCount() > 0)
            SetSelectedRegion(cycle(m_iSelectedRegion, GetRegionCount(), step));
        if (GetPathCount() > 0)
            SetSelectedPath(cycle(m_iSelectedPath, GetPathCount(), step));
        if (pPage)
            pPage->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), PWT_SELECTION_CHANGED),
                               reinterpret_cast<LPARAM>(GetSafeHwnd()));
        Redraw();
    }
    else if (nChar == VK_DELETE && pPage)
    {
        if (GetRegionCount() > 0)
            pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REMOVE_REGION, BN_CLICKED), 0);
        if (GetPathCount() > 0)
            pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REMOVE_PATH, BN_CLICKED), 0);
        Redraw();
    }
    CButtonPreviewWithTools::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CButtonPWTDraw::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_ptLastMousePos = CPoint(-1, -1);
    CButtonPreviewWithTools::OnLButtonUp(nFlags, point);
}
