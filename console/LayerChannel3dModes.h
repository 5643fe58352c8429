#pragma once

#include "console/LayerChannelViewer.h"

// The point of the scan that the 3D-modes dialog marks on the general screen: a vertical line
// through its column, a horizontal one through its row, or a cross when both are given.
class CLayerChannel3dModes : public CLayerChannelViewer
{
public:
    static constexpr COLORREF POINT_COLOR = RGB(0, 0, 0xFF);

    CLayerChannel3dModes(CParentChannelsView* pView, int iWindow);

    // -1 for none on an axis.
    void SetPoint(int iX, int iY);
    int GetColumn() const { return m_iX; }
    int GetLine() const { return m_iY; }
    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;

private:
    int m_iX = -1;
    int m_iY = -1;
};
