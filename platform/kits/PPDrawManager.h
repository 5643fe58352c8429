#pragma once

#include "platform/win/Rect.h"
#include "platform/win/Types.h"

class CBitmap;
class CDC;

// The drawing kit's background effects, each from a begin, a middle and an end colour.
inline constexpr int EFFECT_SOLID = 0;
// Begin to end, left to right and top to bottom.
inline constexpr int EFFECT_HGRADIENT = 1;
inline constexpr int EFFECT_VGRADIENT = 2;
// Begin through middle to end, left to right, top to bottom and from the top-left corner.
inline constexpr int EFFECT_HCGRADIENT = 3;
inline constexpr int EFFECT_VCGRADIENT = 4;
inline constexpr int EFFECT_DIAGGRADIENT = 5;
// Begin at both edges, end along the middle, across and down.
inline constexpr int EFFECT_HBUMP = 6;
inline constexpr int EFFECT_VBUMP = 7;
// Begin at the top, middle a third of the way down, end at the bottom: a sheen.
inline constexpr int EFFECT_METAL = 15;

// The drawing kit's fills and shadows; everything draws with alpha where the target has it and
// reads nothing but its own arguments. GUI thread only.
class CPPDrawManager
{
public:
    // Fills the rectangle with the effect; an effect the kit does not know fills with the begin
    // colour. A granularity above 0 sprinkles a fixed grain of up to granularity / 8 levels over
    // the colours; the colouring (0 to 10) says how far the grain of the three channels differs,
    // from none (a grey grain) to wholly.
    void FillEffect(CDC* pDC, int nEffect, LPCRECT lpRect, COLORREF clrBegin, COLORREF clrMid,
                    COLORREF clrEnd, BYTE granularity = 0, BYTE coloring = 0) const;
    // The shadow that the mask casts, its top-left corner at (x, y) of the DC: each mask pixel's
    // darkness (255 less its grey level; white casts none) becomes the alpha of black laid over
    // the DC, only over the mask's first cx x cy pixels. With bGradient the shadow is blurred
    // over nSpreadX pixels across and nSpreadY down, spilling that far beyond the mask.
    void DrawShadow(CDC* pDC, int x, int y, int cx, int cy, CBitmap* pMask, BOOL bGradient, int nSpreadX,
                    int nSpreadY) const;
};
