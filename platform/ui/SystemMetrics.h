#pragma once

#include "platform/win/Types.h"

// What GetSystemMetrics answers: the primary screen's size, the part of it that a maximised
// top-level window may take (the screen less the desktop's panels), and the rectangle that all
// screens together cover (the virtual screen: its left, top, width and height).
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;

// In pixels; 0 for another index, or without a GUI application or a screen. GUI thread.
int GetSystemMetrics(int nIndex);
