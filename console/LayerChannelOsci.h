#pragma once

#include "console/LayerChannelViewer.h"

// A window in oscilloscope mode: a grid of 6 x 6 divisions and the current line of each shown slot,
// backward then forward pass, each slot's range per division about its offset. While the scan runs
// it redraws at most as often per second as the acquisition settings allow.
class CLayerChannelOsci : public CLayerChannelViewer
{
public:
    static constexpr int DIVISIONS = 6;

    CLayerChannelOsci(CParentChannelsView* pView, int iWindow);

    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;
    void DrawGrid(CDC* pDC) const;
    // Slot iTrace's passes of line iLine; a pass of fewer than 2 points draws nothing.
    void DrawTrace(CDC* pDC, int iLine, int iTrace) const;
    // The colour of a slot's pass.
    static COLORREF GetTraceColor(int iTrace, bool bForward);

private:
    ULONGLONG m_ulLastDraw = 0;
    bool m_bDrawn = false;
};
