#pragma once

#include <memory>

#include "console/LayerChannelViewer.h"

class CFont;

// The acquisition points of the general screen: a cross at each, the point being measured in its
// own colour, optionally numbered, and their count at the top right of the image.
class CLayerChannelPoints : public CLayerChannelViewer
{
public:
    CLayerChannelPoints(CParentChannelsView* pView, int iWindow);
    ~CLayerChannelPoints() override;

    // The crosses take a fortieth of the view's width, at least 2 pixels.
    BOOL Prepare() override;
    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;

    // The point being measured; -1 for none.
    void SetCurrentPoint(int iPoint) { m_iCurrentPoint = iPoint; }
    int GetCurrentPoint() const { return m_iCurrentPoint; }
    void SetShowNumbers(bool bShow) { m_bShowNumbers = bShow; }
    bool IsShowingNumbers() const { return m_bShowNumbers; }
    int GetCrossSize() const { return m_iCrossSize; }

private:
    int m_iCrossSize = 2;
    bool m_bShowNumbers = false;
    int m_iCurrentPoint = -1;
    std::unique_ptr<CFont> m_pFont;
    int m_iFontHeight = 0;
};
