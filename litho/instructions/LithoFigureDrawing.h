#pragma once

#include "foundation/RealPoint.h"
#include "platform/win/Types.h"

struct LithoNode_t;

// What the figures share when they draw: the colours of their states, the dot size, and the pixel
// of a design point in a target.

// The pen width a caller's -1 stands for.
int LithoDotSize();
// Selected, else executed, else new.
COLORREF LithoStateColor(const LithoNode_t& node);
// The pixel of a design point (nm) in the target from the origin over the size, for the design
// extent (null: the lithography area).
CPoint LithoTargetPixel(const CRealPoint& point, SIZE size, POINT origin, const CRealPoint* pExtent);
