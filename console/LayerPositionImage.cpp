#include "console/LayerPositionImage.h"

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"

BOOL CLayerPositionImage::Prepare()
{
    const BOOL bActive = CLayerPosition::Prepare();
    m_bPainted = false;
    CDADoc* pDoc = GetDADoc();
    if (bActive && pDoc && GetWidth() > 0 && GetHeight() > 0)
        m_bPainted =
            pDoc->DrawPositionBackgroundImage(GetPixels(), GetWidth(), GetHeight(), GetXYHalfRangeVolts());
    return bActive;
}
