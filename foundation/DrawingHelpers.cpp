#include "foundation/DrawingHelpers.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
// Selects a pen and a raster operation for the life of the object.
class CPenAndRop
{
public:
    CPenAndRop(CDC* pDC, int iStyle, int iWidth, COLORREF crColor, int iRop2)
        : m_pDC(pDC), m_pen(iStyle, iWidth, crColor), m_pOldPen(pDC->SelectObject(&m_pen)),
          m_iOldRop2(pDC->SetROP2(iRop2))
    {
    }
    ~CPenAndRop()
    {
        m_pDC->SetROP2(m_iOldRop2);
        m_pDC->SelectObject(m_pOldPen);
    }
    CPenAndRop(const CPenAndRop&) = delete;
    CPenAndRop& operator=(const CPenAndRop&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOldPen;
    int m_iOldRop2;
};
} // namespace

void DrawCrossLines(CDC* pDC, int x, int y, const RECT& rect)
{
    if (!pDC)
        return;
    pDC->MoveTo(rect.left, y);
    pDC->LineTo(rect.right, y);
    pDC->MoveTo(x, rect.top);
    pDC->LineTo(x, rect.bottom);
}

void DrawCrossCursor(CDC* pDC, int xStart, int top, int xEnd, int bottom, int x, int y, COLORREF crColor,
                     int iRop2, int clipLeft, int clipTop, int clipRight, int clipBottom, bool bVertical,
                     bool bVerticalAtStart)
{
    if (!pDC)
        return;
    const CPenAndRop pen(pDC, PS_SOLID, 2, crColor, iRop2);
    const int xFrom = std::max(xStart, clipLeft);
    if (y >= clipTop && y <= clipBottom)
    {
        pDC->MoveTo(xFrom, y);
        pDC->LineTo(std::min(xEnd, clipRight), y);
    }
    if (!bVertical || x < clipLeft || x > clipRight)
        return;
    if (bVerticalAtStart)
    {
        pDC->MoveTo(xFrom, y - (bottom - top));
        pDC->LineTo(xFrom, y);
        return;
    }
    pDC->MoveTo(x, std::max(top, clipTop));
    pDC->LineTo(x, std::min(bottom, clipBottom));
}

void DrawRectangleFrame(CDC* pDC, const RECT& rect, COLORREF crColor, int iRop2, int iPenStyle, int iPenWidth)
{
    if (!pDC)
        return;
    const CPenAndRop pen(pDC, iPenStyle, iPenWidth, crColor, iRop2);
    const POINT corners[] = {{rect.left, rect.top},
                             {rect.right, rect.top},
                             {rect.right, rect.bottom},
                             {rect.left, rect.bottom},
                             {rect.left, rect.top}};
    pDC->Polyline(corners, 5);
}
