#pragma once

#include "acquisition/CurveWithIVsAcqSettings.h"

// Current-distance curves: sections "IZ Basic Dialog", "IZ Dialog" and "IZ Dialog Extra Settings"
// of the IZ pair.
class CIZSettings : public CCurveWithIVsAcqSettings
{
public:
    CIZSettings() : CCurveWithIVsAcqSettings(CURVE_KIND_NAME_IZ) {}

    bool IsIZ() const override { return true; }
};
