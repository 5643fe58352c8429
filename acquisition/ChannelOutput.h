#pragma once

#include "acquisition/Channel.h"

// Usage codes of an output channel: which function drives it at present.
enum _eOutputUsage
{
    OUTPUT_USAGE_NONE = 0,
    OUTPUT_USAGE_3D_MODES_SECOND = 1,
    OUTPUT_USAGE_3D_MODES_FIRST = 2,
    OUTPUT_USAGE_ELECTROCHEMISTRY = 3,
    OUTPUT_USAGE_2ND_FEEDBACK = 4,
    OUTPUT_USAGE_3RD_FEEDBACK = 5,
    OUTPUT_USAGE_4TH_FEEDBACK = 6,
    OUTPUT_USAGE_SPECTROSCOPY_IMAGING = 7,
    OUTPUT_USAGE_MFM_HEAD = 8,
    OUTPUT_USAGE_AUXILIARY_Z = 9,
    OUTPUT_USAGE_PFM = 10,
    OUTPUT_USAGE_THERMOVOLTAGE = 11
};

// An output channel: one of the 16 analog outputs. The scan axes and the offsets express lengths
// through the scanner's calibration and gains.
class CChannelOutput : public CChannel
{
public:
    // For a unit that converts from "nm" on outputs 1, 2, 3 (scan X, Y, Z) and 6, 5, 7 (offsets X,
    // Y, Z): the calibration times the gain; the stored factor otherwise.
    double GetFactor(int iUnit, bool bAfterGain = false) const override;
    // The function that drives the output, an _eOutputUsage.
    int GetUsage() const;
};
