#include "dsp/Dsp.h"

namespace
{
// The outputs span 10 V over 2^15 units.
constexpr double VOLTS_PER_DAC_UNIT = 10.0 / 32768.0;
} // namespace

double CDsp::GetVoltsPerDACUnit() const
{
    return VOLTS_PER_DAC_UNIT;
}
