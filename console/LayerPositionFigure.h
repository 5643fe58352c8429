#pragma once

#include <array>

#include "console/LayerPosition.h"
#include "platform/win/Types.h"

class CPositionLineSettings;

// A quadrilateral of the XY picture (the scan square, its margin, the converter's window, or
// their pending forms), its corners asked of the owner at every preparation. Edge 0 takes the
// first pen and the others the second. With a source figure and two pens of different colours the
// outline is one solid pixel wide, in the first pen's colour inside the source's bounds and the
// second's outside.
class CLayerPositionFigure : public CLayerPosition
{
public:
    using Corners_t = std::array<POINT, 4>;

    CLayerPositionFigure(int iKind, const CButtonXYPosition* pOwner, const CLayerPositionFigure* pSource)
        : CLayerPosition(iKind, pOwner), m_pSource(pSource)
    {
    }

    // Pixels of the picture, rows from the top.
    void SetCorners(const Corners_t& corners)
    {
        m_corners = corners;
        m_bHasCorners = true;
    }
    void GetCorners(Corners_t* pCorners) const { *pCorners = m_corners; }
    // The owner gave corners at the last preparation.
    bool HasCorners() const { return m_bHasCorners; }
    // Not owned; a missing pen skips its edges.
    void SetStyle(const CPositionLineSettings* pStyle) { SetStyles(pStyle, pStyle); }
    void SetStyles(const CPositionLineSettings* pFirstEdge, const CPositionLineSettings* pOtherEdges)
    {
        m_pFirstEdge = pFirstEdge;
        m_pOtherEdges = pOtherEdges;
    }
    // The owner's corners of this kind, painted; nothing when it has none.
    BOOL Prepare() override;
    // The corners' outline into the bitmap as prepared.
    void Paint();

private:
    void PaintBanded();

    Corners_t m_corners{};
    bool m_bHasCorners = false;
    const CPositionLineSettings* m_pFirstEdge = nullptr;
    const CPositionLineSettings* m_pOtherEdges = nullptr;
    const CLayerPositionFigure* m_pSource;
};
