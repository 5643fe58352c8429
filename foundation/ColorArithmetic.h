#pragma once

#include "platform/win/Types.h"

class CWnd;

// Colour arithmetic and the colour picker.

// For a fraction f with 0 < f <= 1 every channel c moves to c + f x (255 - c), truncated; any
// other fraction leaves the colour as it is.
COLORREF LightenColor(COLORREF crColor, double lfFraction);
// For 0 < f <= 1 every channel c moves to c - f x c, truncated; otherwise the colour unchanged.
COLORREF DarkenColor(COLORREF crColor, double lfFraction);
// The complement of every channel; the top byte 0.
COLORREF InvertColor(COLORREF crColor);
// The colour dialog over the owner, starting with the colour; the 16 custom colours are the
// process's and stay from one call to the next. The chosen colour, or the initial one on Cancel.
COLORREF PickColor(CWnd* pOwner, COLORREF crInitial);
