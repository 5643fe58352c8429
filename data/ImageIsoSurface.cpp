#include "data/ImageIsoSurface.h"

CImageIsoSurface::CImageIsoSurface(const CImageIsoSurface& other) : CGraph(other) {}

void CImageIsoSurface::DrawPreview(CDC*, HDRAWDIB* phDrawDib, int, int, const POINT*)
{
    if (phDrawDib)
        m_hDrawDib = *phDrawDib;
}
