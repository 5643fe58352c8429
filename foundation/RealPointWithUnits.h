#pragma once

#include "foundation/Measure.h"

// A position or size whose coordinates carry units, as the parameters files store it.
class CRealPointWithUnits
{
public:
    CRealPointWithUnits() = default;
    CRealPointWithUnits(const CMeasure& initX, const CMeasure& initY) : x(initX), y(initY) {}
    virtual ~CRealPointWithUnits() = default;

    CMeasure x{0.0, "a.u."};
    CMeasure y{0.0, "a.u."};
};
