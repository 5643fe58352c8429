#pragma once

#include "platform/win/Types.h"

// What GetSystemMetrics answers: the primary screen's size, the part of it that a maximised
// top-level window may take (the screen less the desktop's panels), the width of a vertical
// scroll bar in the widgets' style, and the rectangle that all screens together cover (the
// virtual screen: its left, top, width and height).
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
// The desktop draws the frames and captions of top-level windows outside their rectangles, so
// a window's size is its client size and these three are 0.
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
// The smallest width to which the user can size a window, as the platform the program was
// designed on gives it at 96 dots per inch.
inline constexpr int SM_CXMINTRACK = 34;
// The size of the big icons (LoadIcon).
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;

// In pixels; 0 for another index, or without a GUI application or a screen. GUI thread.
int GetSystemMetrics(int nIndex);
