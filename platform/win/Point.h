#pragma once

#include "platform/win/Types.h"

// The framework's integer point: a POINT with constructors and comparisons.
class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(LONG initX, LONG initY) : POINT{initX, initY} {}
    CPoint(const POINT& point) : POINT(point) {}

    bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
    bool operator!=(const POINT& other) const { return !(*this == other); }
};
