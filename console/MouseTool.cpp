#include "console/MouseTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/DrawingHelpers.h"
#include "foundation/Units.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WindowMessages.h"

namespace
{
constexpr COLORREF TOOL_RED = 255;
constexpr COLORREF POINT_CROSS_COLOUR = 0xFEC8C8;
constexpr COLORREF LINE_COLOUR = 0x2828FC;
constexpr int TOOL_PEN_WIDTH = 2;
constexpr int LINE_PEN_WIDTH = 3;

// The pen and the inverting operation of the tool's drawings, put back when it goes.
class CInvertingPen
{
public:
    CInvertingPen(CDC* pDC, int iWidth, COLORREF colour) : m_pDC(pDC), m_pen(PS_SOLID, iWidth, colour)
    {
        m_pOldPen = pDC->SelectObject(&m_pen);
        m_iOldRop = pDC->SetROP2(R2_NOT);
    }
    ~CInvertingPen()
    {
        m_pDC->SetROP2(m_iOldRop);
        m_pDC->SelectObject(m_pOldPen);
    }
    CInvertingPen(const CInvertingPen&) = delete;
    CInvertingPen& operator=(const CInvertingPen&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOldPen = nullptr;
    int m_iOldRop = 0;
};

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

CMouseTool::CMouseTool(int iKind) : m_iKind(iKind) {}

void CMouseTool::Activate()
{
    m_bActive = true;
    m_bPositionSet = false;
    m_iLineState = 0;
    m_bDraggingMarker0 = m_bDraggingMarker1 = false;
    m_arrPoints.clear();
}

void CMouseTool::Deactivate()
{
    m_bActive = false;
    m_bPositionSet = false;
    m_iLineState = 0;
    m_bDraggingMarker0 = m_bDraggingMarker1 = false;
}

void CMouseTool::SetPosition(POINT point)
{
    m_position = point;
    m_corner = point;
    m_bPositionSet = true;
}

void CMouseTool::SetCurrent(POINT point)
{
    if (m_bPositionSet)
        m_corner = point;
    else
        m_position = point;
}

void CMouseTool::SetScanSizes(const CMeasure& fast, const CMeasure& slow)
{
    m_fastSize = fast;
    m_slowSize = slow;
}

CRealPoint CMouseTool::ToFraction(int x, int y) const
{
    const double lfWidth = m_rect.right - m_rect.left;
    const double lfHeight = m_rect.bottom - m_rect.top;
    if (lfWidth <= 0.0 || lfHeight <= 0.0)
        return {};
    return {(x - m_rect.left) / lfWidth, (y - m_rect.top) / lfHeight};
}

POINT CMouseTool::ToPixels(const CRealPoint& point) const
{
    const double lfWidth = m_rect.right - m_rect.left;
    const double lfHeight = m_rect.bottom - m_rect.top;
    return {m_rect.left + static_cast<LONG>(std::trunc(lfWidth * point.x)),
            m_rect.top + static_cast<LONG>(std::trunc(lfHeight * point.y))};
}

MouseToolPanes_t CMouseTool::GetReadoutPanes() const
{
    switch (m_iKind)
    {
    case MOUSE_TOOL_ZOOM:
        return {2, 3, 4, !m_bPositionSet};
    case MOUSE_TOOL_SCAN_LINE:
        return {};
    case MOUSE_TOOL_MEASURE:
        return {1, 2, 3, !m_bOsci && m_arrPoints.size() <= 1};
    default:
        return {2, 3, 4, true};
    }
}

void CMouseTool::ConstrainSquare()
{
    const LONG d = std::min({m_position.x - m_rect.left, m_rect.right - m_position.x,
                             m_position.y - m_rect.top, m_rect.bottom - m_position.y});
    const LONG s = std::max(std::abs(m_corner.x - m_position.x), std::abs(m_corner.y - m_position.y));
    if (d < s)
        m_corner = {m_position.x + std::max(d, LONG{0}), m_position.y + std::max(d, LONG{0})};
}

void CMouseTool::SetStatus(int iPane, const CString& strText) const
{
    if (m_sink)
        m_sink(iPane, strText);
}

void CMouseTool::DrawCrossHair(CDC* pDC, POINT point, const RECT& clip, bool bVertical) const
{
    DrawCrossCursor(pDC, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, point.x, point.y, TOOL_RED,
                    R2_NOT, clip.left, clip.top, clip.right, clip.bottom, bVertical, false);
}

void CMouseTool::DrawSmallCross(CDC* pDC, POINT point) const
{
    const int iArm = std::max(4, static_cast<int>((m_client.right - m_client.left) / 20));
    const CInvertingPen pen(pDC, TOOL_PEN_WIDTH, POINT_CROSS_COLOUR);
    pDC->MoveTo(point.x - iArm, point.y);
    pDC->LineTo(point.x + iArm, point.y);
    pDC->MoveTo(point.x, point.y - iArm);
    pDC->LineTo(point.x, point.y + iArm);
}

void CMouseTool::DrawMarker(CDC* pDC, int x) const
{
    const int iSide = std::max(m_iHandleSize - 2, 0);
    const int iBottom = m_client.bottom;
    const int iBoxTop = iBottom - iSide;
    const CInvertingPen pen(pDC, TOOL_PEN_WIDTH, TOOL_RED);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(x - iSide / 2, iBoxTop, x - iSide / 2 + iSide, iBottom);
    pDC->MoveTo(x, iBoxTop);
    pDC->LineTo(x, iBoxTop - (m_rect.bottom - m_rect.top + 3));
}

void CMouseTool::Draw(CDC* pDC, const RECT& clip) const
{
    if (!m_bActive || !pDC)
        return;
    switch (m_iKind)
    {
    case MOUSE_TOOL_ZOOM:
        if (m_bPositionSet)
        {
            // The square about the anchor, each edge cut to the rectangle.
            const LONG h = std::max(std::abs(m_corner.x - m_position.x), std::abs(m_corner.y - m_position.y));
            const RECT square{m_position.x - h, m_position.y - h, m_position.x + h, m_position.y + h};
            const CInvertingPen pen(pDC, TOOL_PEN_WIDTH, TOOL_RED);
            const LONG x0 = std::max(square.left, m_rect.left);
            const LONG x1 = std::min(square.right, m_rect.right);
            const LONG y0 = std::max(square.top, m_rect.top);
            const LONG y1 = std::min(square.bottom, m_rect.bottom);
            if (x0 >= x1 || y0 >= y1)
                return;
            for (const LONG y : {square.top, square.bottom})
                if (y >= m_rect.top && y <= m_rect.bottom)
                {
                    pDC->MoveTo(x0, y);
                    pDC->LineTo(x1, y);
                }
            for (const LONG x : {square.left, square.right})
                if (x >= m_rect.left && x <= m_rect.right)
                {
                    pDC->MoveTo(x, y0);
                    pDC->LineTo(x, y1);
                }
        }
        else
            DrawCrossHair(pDC, m_position, clip, true);
        break;
    case MOUSE_TOOL_SCAN_LINE:
        DrawCrossHair(pDC, m_position, clip, false);
        break;
    case MOUSE_TOOL_CENTRE:
        DrawCrossHair(pDC, m_position, clip, true);
        break;
    case MOUSE_TOOL_ADD_POINT:
        DrawSmallCross(pDC, GetPoint1Pixels());
        break;
    case MOUSE_TOOL_ADD_LINE:
        DrawSmallCross(pDC, GetPoint1Pixels());
        if (m_iLineState == 2)
        {
            {
                const CInvertingPen pen(pDC, LINE_PEN_WIDTH, LINE_COLOUR);
                const POINT a = GetPoint1Pixels();
                const POINT b = GetPoint2Pixels();
                pDC->MoveTo(a);
                pDC->LineTo(b);
            }
            DrawSmallCross(pDC, GetPoint2Pixels());
        }
        break;
    case MOUSE_TOOL_MEASURE:
        if (m_bOsci)
        {
            const RECT band{m_client.left, m_rect.bottom + 1, m_client.right, m_client.bottom};
            if (band.bottom > band.top)
                pDC->FillSolidRect(&band, RGB(255, 255, 255));
            DrawMarker(pDC, m_iMarker1);
            DrawMarker(pDC, m_iMarker0);
        }
        else
        {
            DrawCrossHair(pDC, m_position, clip, true);
            if (!m_arrPoints.empty())
            {
                const CInvertingPen pen(pDC, TOOL_PEN_WIDTH, TOOL_RED);
                std::vector<POINT> arrLine = m_arrPoints;
                arrLine.push_back(m_lastMouse);
                pDC->Polyline(arrLine.data(), static_cast<int>(arrLine.size()));
            }
        }
        break;
    default:
        break;
    }
}

int CMouseTool::OnClick(POINT point)
{
    if (!m_bActive)
        return MOUSE_TOOL_IGNORED;
    switch (m_iKind)
    {
    case MOUSE_TOOL_ZOOM:
        if (!m_bPositionSet)
        {
            SetPosition(point);
            return MOUSE_TOOL_CONTINUE;
        }
        m_corner = point;
        ConstrainSquare();
        return MOUSE_TOOL_DONE;
    case MOUSE_TOOL_SCAN_LINE:
    case MOUSE_TOOL_CENTRE:
        SetPosition(point);
        return MOUSE_TOOL_DONE;
    case MOUSE_TOOL_ADD_POINT:
        SetPoint1(point.x, point.y);
        return MOUSE_TOOL_CONTINUE;
    case MOUSE_TOOL_ADD_LINE:
        if (m_iLineState == 0)
        {
            SetPoint1(point.x, point.y);
            SetPoint2(point.x, point.y);
            m_iLineState = 1;
            return MOUSE_TOOL_CONTINUE;
        }
        SetPoint2(point.x, point.y);
        m_iLineState = 2;
        return MOUSE_TOOL_DONE;
    default:
        return MOUSE_TOOL_IGNORED;
    }
}

void CMouseTool::OnMove(CDC* pDC, POINT point)
{
    if (!m_bActive)
        return;
    if (m_iKind == MOUSE_TOOL_MEASURE)
    {
        OnMessage(pDC, WM_MOUSEMOVE, 0, point.x, point.y);
        return;
    }
    const RECT clip = m_client;
    Draw(pDC, clip);
    switch (m_iKind)
    {
    case MOUSE_TOOL_ZOOM:
        SetCurrent(point);
        if (m_bPositionSet)
            ConstrainSquare();
        break;
    case MOUSE_TOOL_ADD_POINT:
        SetPoint1(point.x, point.y);
        break;
    case MOUSE_TOOL_ADD_LINE:
        if (m_iLineState == 0)
            SetPoint1(point.x, point.y);
        else
        {
            // The rubber segment follows the cursor until the second click.
            SetPoint2(point.x, point.y);
            m_iLineState = 2;
        }
        break;
    default:
        SetCurrent(point);
        break;
    }
    Draw(pDC, clip);
}

bool CMouseTool::MeasureAngle(POINT a, POINT b, POINT c, int* piDegrees)
{
    const double ux = b.x - a.x;
    const double uy = b.y - a.y;
    const double vx = c.x - b.x;
    const double vy = c.y - b.y;
    const double lfLengths = std::hypot(ux, uy) * std::hypot(vx, vy);
    if (!(lfLengths > 0.0))
        return false;
    const double lfCos = std::clamp((ux * vx + uy * vy) / lfLengths, -1.0, 1.0);
    *piDegrees = static_cast<int>(std::lround(std::acos(lfCos) * 180.0 / std::numbers::pi));
    return true;
}

CString CMouseTool::FormatModule(POINT from, POINT to) const
{
    const double lfWidth = m_rect.right - m_rect.left;
    const double lfHeight = m_rect.bottom - m_rect.top;
    if (lfWidth <= 0.0 || lfHeight <= 0.0)
        return " ";
    const double lfDx = (to.x - from.x) * m_fastSize.GetValue("") / lfWidth;
    const double lfDy = (from.y - to.y) * m_slowSize.GetValue("") / lfHeight;
    CMeasure length;
    const double lfFactor = ConvertUnitFactor(m_slowSize.GetUnit(), m_fastSize.GetUnit());
    if (lfFactor > 0.0)
        length = CMeasure(std::hypot(lfDx, lfDy * lfFactor), m_fastSize.GetUnit()).GetNormalized();
    else if (lfDx != 0.0 && lfDy != 0.0)
        length = CMeasure(std::hypot(lfDx, lfDy), "a.u.");
    else if (lfDx != 0.0)
        length = CMeasure(std::abs(lfDx), m_fastSize.GetUnit()).GetNormalized();
    else
        length = CMeasure(std::abs(lfDy), m_slowSize.GetUnit()).GetNormalized();
    CString strText;
    strText.Format("Module: %lf %s", length.GetValue(""), static_cast<const char*>(length.GetUnit()));
    return strText;
}

void CMouseTool::OnMeasureMove(CDC* pDC, POINT point)
{
    if (m_bOsci)
    {
        if (!m_bDraggingMarker1 && !m_bDraggingMarker0)
            return;
        int& iMarker = m_bDraggingMarker1 ? m_iMarker1 : m_iMarker0;
        const int iNew = m_bDraggingMarker1 ? std::min<int>(point.x, m_iMarker0 - 1)
                                            : std::max<int>(point.x, m_iMarker1 + 1);
        if (iNew == iMarker)
            return;
        if (pDC)
            DrawMarker(pDC, iMarker);
        iMarker = iNew;
        if (pDC)
            DrawMarker(pDC, iMarker);
        const double lfWidth = m_rect.right - m_rect.left;
        if (lfWidth > 0.0 && m_bDistanceReadout)
        {
            const CMeasure distance =
                CMeasure(m_fastSize.GetValue("nm") * (m_iMarker0 - m_iMarker1) / lfWidth, "nm")
                    .GetNormalized();
            CString strText;
            strText.Format("H. Distance: %.3f %s", distance.GetValue(""),
                           static_cast<const char*>(distance.GetUnit()));
            SetStatus(2, strText);
        }
        return;
    }
    if (pDC)
        Draw(pDC, m_client);
    m_position = point;
    m_lastMouse = point;
    if (pDC)
        Draw(pDC, m_client);
    const std::size_t n = m_arrPoints.size();
    int iDegrees = 0;
    if (n > 1 && MeasureAngle(m_arrPoints[n - 2], m_arrPoints[n - 1], point, &iDegrees))
    {
        CString strAngle;
        strAngle.Format("Angle: %i Degrees", iDegrees);
        SetStatus(3, strAngle);
    }
    SetStatus(4, n > 0 ? FormatModule(m_arrPoints[n - 1], point) : CString(" "));
}

int CMouseTool::OnMessage(CDC* pDC, UINT message, UINT /*nFlags*/, int x, int y)
{
    if (!m_bActive || m_iKind != MOUSE_TOOL_MEASURE)
        return MOUSE_TOOL_IGNORED;
    const POINT point{x, y};
    switch (message)
    {
    case WM_MOUSE_TOOL_START:
    {
        m_iHandleSize = ((m_client.right - m_client.left) - (m_rect.bottom - m_rect.top)) / 2;
        if (m_bOsci)
        {
            const int w = m_rect.right - m_rect.left;
            m_iMarker1 = m_rect.left + w / 3;
            m_iMarker0 = m_rect.left + 2 * (w / 3);
            if (pDC)
                Draw(pDC, m_client);
        }
        return MOUSE_TOOL_IGNORED;
    }
    case WM_LBUTTONDOWN:
        if (m_bOsci)
        {
            const int h = m_iHandleSize;
            const auto inHandle = [&](int iMarker) {
                return x >= iMarker - h / 2 && x <= iMarker + h / 2 && y >= m_client.bottom - h &&
                       y <= m_client.bottom;
            };
            if (inHandle(m_iMarker1))
                m_bDraggingMarker1 = true;
            else if (inHandle(m_iMarker0))
                m_bDraggingMarker0 = true;
            else
                return MOUSE_TOOL_IGNORED;
            return MOUSE_TOOL_CONTINUE;
        }
        if (pDC)
            Draw(pDC, m_client);
        m_arrPoints.push_back(point);
        m_lastMouse = point;
        if (pDC)
            Draw(pDC, m_client);
        return MOUSE_TOOL_CONTINUE;
    case WM_LBUTTONUP:
        m_bDraggingMarker0 = m_bDraggingMarker1 = false;
        return MOUSE_TOOL_IGNORED;
    case WM_MOUSEMOVE:
        if (!SamePoint(point, m_lastMouse) || m_bOsci)
            OnMeasureMove(pDC, point);
        return MOUSE_TOOL_IGNORED;
    case WM_RBUTTONDOWN:
        for (const int iPane : {2, 3, 4})
            SetStatus(iPane, CString());
        Deactivate();
        m_arrPoints.clear();
        return MOUSE_TOOL_CANCELLED;
    default:
        return MOUSE_TOOL_IGNORED;
    }
}
