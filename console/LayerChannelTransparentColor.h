#pragma once

#include "console/LayerChannelViewer.h"
#include "foundation/SimpleDIB.h"

// A white veil over a window's image (three quarters opaque), on while the window's channel is
// not among those the fast acquisition mode shows.
class CLayerChannelTransparentColor : public CLayerChannelViewer
{
public:
    static constexpr BYTE FILL_LEVEL = 255;
    static constexpr BYTE ALPHA = 192;

    CLayerChannelTransparentColor(CParentChannelsView* pView, int iWindow);

    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;

private:
    CSimpleDIB m_veil;
};
