#include "console/LayerChannelTransparentColor.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiTypes.h"

CLayerChannelTransparentColor::CLayerChannelTransparentColor(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_TRANSPARENT_COLOR, pView, iWindow)
{
}

BOOL CLayerChannelTransparentColor::Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom,
                                         BOOL /*bSingleLine*/, int /*iLine*/)
{
    if (!pDC || !IsActive())
        return TRUE;
    if (!m_veil.GetBits())
    {
        if (!m_veil.Create(1, 1, 24))
            return FALSE;
        m_veil.GetDC()->FillSolidRect(0, 0, 1, 1, RGB(FILL_LEVEL, FILL_LEVEL, FILL_LEVEL));
    }
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, ALPHA, 0};
    return pDC->AlphaBlend(iLeft, iTop, iRight - iLeft + 1, iBottom - iTop + 1, m_veil.GetDC(), 0, 0, 1, 1,
                           blend);
}
