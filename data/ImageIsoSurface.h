#pragma once

#include "data/Graph.h"
#include "platform/ui/DrawDib.h"
#include "platform/win/Types.h"

class CDC;

// The iso-surface of a data volume as the previews know it: a kind of graph with a redraw flag and
// the DrawDib handle it draws through. The surface and its rendering come with the 3D view, which
// derives from this class and renders in DrawPreview; this class draws nothing.
class CImageIsoSurface : public CGraph
{
public:
    CImageIsoSurface() = default;
    // A copy draws through a handle of its own, once it is lent one.
    CImageIsoSurface(const CImageIsoSurface& other);
    CImageIsoSurface& operator=(const CImageIsoSurface&) = delete;
    ~CImageIsoSurface() override = default;

    const char* GetRuntimeClassName() const override { return "CImageIsoSurface"; }
    bool IsIsoSurface() const override { return true; }

    // Renders the surface into width x height at the origin when the redraw flag is set, through
    // the handle the preview lends (kept in m_hDrawDib).
    virtual void DrawPreview(CDC* pDC, HDRAWDIB* phDrawDib, int width, int height, const POINT* pOrigin);

    BOOL m_bRedraw = TRUE;
    HDRAWDIB m_hDrawDib = nullptr;
};
