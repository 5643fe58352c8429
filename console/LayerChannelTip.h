#pragma once

#include "console/LayerChannelViewer.h"

// Where the tip stands on the general screen: a cross through the middle of the tip rectangle the
// view keeps, black while the lithography is stopped, green otherwise.
class CLayerChannelTip : public CLayerChannelViewer
{
public:
    static constexpr COLORREF RUNNING_COLOR = RGB(0x28, 0xFC, 0x50);

    CLayerChannelTip(CParentChannelsView* pView, int iWindow);

    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;
};
