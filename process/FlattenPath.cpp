#include "process/FlattenPath.h"

#include <cmath>
#include <cstdlib>

#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/RectHelpers.h"
#include "process/GraphProcessFlattenSimple.h"

CPoint CFlattenPath::GetPoint(int index) const
{
    if (index < 0 || index >= GetSize())
        return CPoint(0, 0);
    return m_arrPoints[index];
}

void CFlattenPath::SetPoint(int index, const CPoint& point)
{
    if (index >= 0 && index < GetSize())
        m_arrPoints[index] = point;
}

CPoint& CFlattenPath::ElementAt(int index)
{
    if (index < 0 || index >= GetSize())
    {
        LogMessage("[CFlattenPath::ElementAt] Index %d of %d points", index, GetSize());
        m_ptOutOfRange = CPoint(0, 0);
        return m_ptOutOfRange;
    }
    return m_arrPoints.ElementAt(index);
}

bool CFlattenPath::CrossLine(int iDirection, const CRect& drawing, int x, int y, int iLine, int rows,
                             int columns, CPoint* pCrossing) const
{
    if (!pCrossing || GetSize() < 2)
        return false;
    const bool bRows = iDirection == FLATTEN_DIRECTION_ROWS;
    // Along the window's axis across the lines: y for rows, x for columns.
    const auto across = [bRows](const CPoint& point) { return bRows ? point.y : point.x; };
    const int lineAcross = bRows ? y : x;
    const int limit = bRows ? drawing.bottom : drawing.right;
    if (lineAcross < 0 || lineAcross > limit || lineAcross < across(m_arrPoints[0]))
        return false;
    int j = 0;
    while (j < GetSize() && across(m_arrPoints[j]) < lineAcross)
        ++j;
    if (j == GetSize())
        return false;
    const CPoint ends[2] = {m_arrPoints[j == 0 ? 1 : j - 1], m_arrPoints[j == 0 ? 0 : j]};
    POINT pixels[2];
    for (int k = 0; k < 2; ++k)
        ControlPointToImagePixel(drawing.left, drawing.top, drawing.right, drawing.bottom, ends[k].x,
                                 ends[k].y, &pixels[k], rows, columns);
    // The pixel index across the lines (row for rows) and the one along them (column for rows).
    const float lineIndex[2] = {static_cast<float>(bRows ? pixels[0].y : pixels[0].x),
                                static_cast<float>(bRows ? pixels[1].y : pixels[1].x)};
    const float alongIndex[2] = {static_cast<float>(bRows ? pixels[0].x : pixels[0].y),
                                 static_cast<float>(bRows ? pixels[1].x : pixels[1].y)};
    int along = 0;
    if (lineIndex[0] == lineIndex[1])
    {
        const int nearer =
            std::abs(across(ends[0]) - lineAcross) < std::abs(across(ends[1]) - lineAcross) ? 0 : 1;
        along = static_cast<int>(alongIndex[nearer]);
    }
    else
    {
        float slope = 0.0f;
        float intercept = 0.0f;
        FitLineFloat(lineIndex, alongIndex, 2, &slope, &intercept);
        along = static_cast<int>(std::trunc(slope * static_cast<float>(iLine) + intercept));
    }
    *pCrossing = bRows ? CPoint(along, iLine) : CPoint(iLine, along);
    return true;
}
