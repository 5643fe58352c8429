#include "data/ImageIsoSurface.h"

void CImageIsoSurface::DrawPreview(CDC*, HDRAWDIB* phDrawDib, int, int, const POINT*)
{
    if (phDrawDib)
        m_hDrawDib = *phDrawDib;
}
