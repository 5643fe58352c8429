#pragma once

#include "platform/win/Types.h"

// Width and height rounded down to multiples of 4 (their two low bits cleared), as every plot
// lays itself out.
inline void AlignSizeToFour(SIZE* pSize)
{
    pSize->cx &= ~3L;
    pSize->cy &= ~3L;
}

inline void AlignSizeToFour(int* pWidth, int* pHeight)
{
    *pWidth &= ~3;
    *pHeight &= ~3;
}
