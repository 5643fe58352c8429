#pragma once

#include "console/LayerChannelViewer.h"

// The compiled lithography program's pattern over the general screen's image, at the scan's size.
// The program draws it; without a scan bar or a compiled program nothing is drawn.
class CLayerChannelLitho : public CLayerChannelViewer
{
public:
    CLayerChannelLitho(CParentChannelsView* pView, int iWindow);

    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;
};
