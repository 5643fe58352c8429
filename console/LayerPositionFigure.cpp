#include "console/LayerPositionFigure.h"

#include <algorithm>

#include "console/ButtonXYPosition.h"
#include "console/PositionLineSettings.h"

BOOL CLayerPositionFigure::Prepare()
{
    const BOOL bActive = CLayerPosition::Prepare();
    const CButtonXYPosition* pOwner = GetOwner();
    CButtonXYPosition::Quad_t quad;
    m_bHasCorners = bActive && pOwner && pOwner->GetFigureCorners(GetKind(), &quad);
    if (!m_bHasCorners)
        return bActive;
    for (std::size_t k = 0; k < m_corners.size(); ++k)
        m_corners[k] = quad[k];
    Paint();
    return bActive;
}

void CLayerPositionFigure::Paint()
{
    if (m_pSource && m_pSource->HasCorners() && m_pFirstEdge && m_pOtherEdges &&
        m_pFirstEdge->m_crColor != m_pOtherEdges->m_crColor)
    {
        PaintBanded();
        return;
    }
    for (int k = 0; k < 4; ++k)
    {
        const CPositionLineSettings* pStyle = k == 0 ? m_pFirstEdge : m_pOtherEdges;
        const POINT& a = m_corners[static_cast<std::size_t>(k)];
        const POINT& b = m_corners[static_cast<std::size_t>((k + 1) % 4)];
        if (pStyle)
            DrawLineFlipped(a.x, a.y, b.x, b.y, pStyle->m_crColor, pStyle->m_iStyle, pStyle->m_iWidth);
    }
}

void CLayerPositionFigure::PaintBanded()
{
    // The source as drawn at its last preparation, which comes before this one.
    Corners_t source{};
    m_pSource->GetCorners(&source);
    const auto [minX, maxX] = std::minmax({source[0].x, source[1].x, source[2].x, source[3].x});
    const auto [minY, maxY] = std::minmax({source[0].y, source[1].y, source[2].y, source[3].y});
    // The outline in the second colour, then its pixels inside the band in the first.
    for (int k = 0; k < 4; ++k)
    {
        const POINT& a = m_corners[static_cast<std::size_t>(k)];
        const POINT& b = m_corners[static_cast<std::size_t>((k + 1) % 4)];
        DrawLineFlipped(a.x, a.y, b.x, b.y, m_pOtherEdges->m_crColor, 0, 1);
    }
    const std::uint32_t uInside = OpaquePixel(m_pFirstEdge->m_crColor);
    for (int y = std::max<int>(minY, 0); y < std::min<int>(maxY, GetHeight()); ++y)
        for (int x = std::max<int>(minX, 0); x <= std::min<int>(maxX, GetWidth() - 1); ++x)
        {
            const int iRow = GetHeight() - y - 1;
            if (GetPixel(x, iRow) >> 24)
                SetPixel(x, iRow, uInside);
        }
}
