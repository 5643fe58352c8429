#pragma once

#include "console/LayerChannelViewer.h"

// The scan arrow in the margin left of a window's image: it points the way the slow scan goes and
// a box marks the line at which it stands (the middle line, without box, in the fast mode).
class CLayerChannelArrow : public CLayerChannelViewer
{
public:
    CLayerChannelArrow(CParentChannelsView* pView, int iWindow);

    // The margin's column beside the image, in the cell.
    void GetRect(RECT* pRect) const override;
    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;
};
