#pragma once

#include <QPainter>

#include "platform/ui/GdiTypes.h"

// What a ternary raster operation draws on the target: the source, the DC's brush, or black or
// white (its colour unused by an operation that only inverts the target).
enum class RopInput_t
{
    Source,
    Brush,
    Black,
    White
};

// A raster operation as this layer draws it: its input put on the target under the composition.
struct RasterOperation_t
{
    DWORD dwRop;
    RopInput_t input;
    QPainter::CompositionMode mode;
};

// The raster operation of BitBlt, StretchBlt, PatBlt and StretchDIBits; null for one this layer
// does not draw.
const RasterOperation_t* FindRasterOperation(DWORD dwRop);
