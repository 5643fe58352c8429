#pragma once

#include "console/LayerChannelViewer.h"
#include "foundation/SimpleDIB.h"

// The acquired image of a window's first slot, drawn line by line: each line through a bitmap of
// one pixel's height stretched over the line's band, in the colours of the image's palette, the
// slot's range spanning the palette. Backward lines are drawn mirrored, as the tip saw them.
class CLayerChannelImage2D : public CLayerChannelViewer
{
public:
    CLayerChannelImage2D(CParentChannelsView* pView, int iWindow);

    // A single line draws that line, anything else every line.
    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;
    // With bLock the images are held (within a bound) while the row is read; FALSE when nothing
    // was drawn.
    BOOL DrawLine(CDC* pDC, int iLine, BOOL bLock);
    BOOL DrawAllLines(CDC* pDC);

private:
    CSimpleDIB m_line;
    int m_iLineWidth = -1;
};
