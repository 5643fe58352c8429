#pragma once

#include "platform/win/Types.h"

using LPSIZE = SIZE*;

// The framework's integer extent: a SIZE with constructors and comparisons.
class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(LONG initCX, LONG initCY) : SIZE{initCX, initCY} {}
    CSize(const SIZE& size) : SIZE(size) {}

    bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(const SIZE& other) const { return !(*this == other); }
};
