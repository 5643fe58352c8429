#pragma once

#include "acquisition/CurveAcqSettings.h"

// The settings of I(V) curves, as far as the EFM panel keeps them yet for its bias sweep.
class CIVSettings : public CCurveAcqSettings
{
public:
    using CCurveAcqSettings::CCurveAcqSettings;
};
