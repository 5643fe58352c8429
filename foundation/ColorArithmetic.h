#pragma once

#include "platform/win/Types.h"

// The colour moved by the fraction (0 to 1) of its distance toward white.
COLORREF LightenColor(COLORREF crColor, double lfFraction);
// The complement of every channel.
COLORREF InvertColor(COLORREF crColor);
