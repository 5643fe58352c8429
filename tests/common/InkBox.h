#pragma once

#include <algorithm>

#include "platform/ui/DC.h"
#include "platform/win/Rect.h"

// The box (right and bottom exclusive) of the pixels within the rectangle that are not white;
// (right, bottom, -1, -1) of the rectangle when every one is white.
inline CRect InkBox(const CDC& dc, const CRect& within)
{
    CRect box(within.right, within.bottom, -1, -1);
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (dc.GetPixel(x, y) != RGB(255, 255, 255))
            {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}
