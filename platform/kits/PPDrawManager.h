#pragma once

#include "platform/win/Rect.h"
#include "platform/win/Types.h"

class CDC;

// The drawing kit's background effects, from a begin, a middle and an end colour.
inline constexpr int EFFECT_SOLID = 0;
// Left to right, begin to end.
inline constexpr int EFFECT_HGRADIENT = 1;
// Top to bottom, begin through middle to end.
inline constexpr int EFFECT_VGRADIENT = 2;
// Left to right, begin through middle to end.
inline constexpr int EFFECT_HCGRADIENT = 3;
// Top-left to bottom-right, begin through middle to end.
inline constexpr int EFFECT_DIAGGRADIENT = 4;

// The drawing kit's fills. GUI thread only.
class CPPDrawManager
{
public:
    // Fills the rectangle with the effect; an effect the kit does not know fills with the begin
    // colour. A granularity above 1 draws the gradient in bands of that many pixels; the colouring
    // argument is not used.
    void FillEffect(CDC* pDC, int nEffect, LPCRECT lpRect, COLORREF clrBegin, COLORREF clrMid,
                    COLORREF clrEnd, BYTE granularity = 0, BYTE coloring = 0);
};
