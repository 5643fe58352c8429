#pragma once

#include "platform/win/Types.h"

class CDC;

// Lines, cursors and frames that many drawing sites share. The helpers that take a colour and a
// raster operation select their own pen and operation and put the DC's back afterwards, so that an
// inverting operation (R2_NOT, R2_XORPEN) drawn twice leaves the picture as it was.

// A horizontal line at y across the rectangle and a vertical line at x down it, with the DC's pen.
void DrawCrossLines(CDC* pDC, int x, int y, const RECT& rect);

// The horizontal line at y from max(xStart, clip left) to min(xEnd, clip right), drawn only when y
// lies within the clip's top and bottom. With bVertical and x within the clip's left and right:
// the vertical line at x from max(top, clip top) to min(bottom, clip bottom), or, with
// bVerticalAtStart, a tick of bottom - top pixels at the clipped start of the horizontal line,
// from y - (bottom - top) to y. A solid pen 2 pixels wide.
void DrawCrossCursor(CDC* pDC, int xStart, int top, int xEnd, int bottom, int x, int y, COLORREF crColor,
                     int iRop2, int clipLeft, int clipTop, int clipRight, int clipBottom, bool bVertical,
                     bool bVerticalAtStart);

// The rectangle's outline with a pen of the style, width and colour.
void DrawRectangleFrame(CDC* pDC, const RECT& rect, COLORREF crColor, int iRop2, int iPenStyle,
                        int iPenWidth);
