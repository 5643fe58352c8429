#pragma once

#include "acquisition/CurveWithIVsAcqSettings.h"

// Force-distance curves: sections "FZ Basic Dialog", "FZ Dialog" and "FZ Dialog Extra Settings" of
// the FZ pair.
class CFZSettings : public CCurveWithIVsAcqSettings
{
public:
    CFZSettings() : CCurveWithIVsAcqSettings(CURVE_KIND_NAME_FZ) {}

    bool IsFZ() const override { return true; }
    // The short fixed run of the force calibration: one curve of 256 points with 5 samples over
    // the dialog section's Z motions, without IV curves, limits or waits.
    void ReadForceCalibrationSettings();
};
