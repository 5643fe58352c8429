#pragma once

#include <vector>

#include "platform/ui/Button.h"
#include "platform/win/Rect.h"

class CDC;

// An owner-drawn button that draws integers as a plain bar chart: the smallest value gets an empty
// bar and the largest one fills the height. All values equal give empty bars; no values a white
// button. GUI thread only.
class CButtonHisChar : public CButton
{
public:
    static constexpr COLORREF BAR_COLOR = RGB(0, 128, 0);
    static constexpr COLORREF FRAME_COLOR = RGB(0, 192, 0);
    // The first bar starts this far from the left edge.
    static constexpr int LEFT_GAP = 3;

    CButtonHisChar() = default;

    // Replaces the values with a copy of the count first ones; none for a null array.
    void SetValues(const int* piValues, int count);
    const std::vector<int>& GetValues() const { return m_arrValues; }

    // The chart over the rectangle.
    void Draw(CDC* pDC, const CRect& rcClient) const;
    // Draws through a device context of its own over its client rectangle.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    std::vector<int> m_arrValues;
};
