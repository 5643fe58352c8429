#pragma once

#include "platform/win/Types.h"

// The sixteen custom colours the program's colour dialogs offer, in their order.
inline constexpr COLORREF PROGRAM_CUSTOM_COLORS[16] = {
    RGB(0, 0, 0),      RGB(140, 140, 140), RGB(225, 0, 225),   RGB(200, 200, 254),
    RGB(0, 70, 255),   RGB(0, 160, 252),   RGB(150, 190, 255), RGB(43, 211, 255),
    RGB(252, 40, 40),  RGB(246, 218, 236), RGB(40, 252, 80),   RGB(0, 255, 90),
    RGB(252, 252, 40), RGB(255, 255, 90),  RGB(255, 255, 200), RGB(255, 255, 255)};
