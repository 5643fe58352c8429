#include "dsp/LowPassFilters.h"

#include <cmath>
#include <limits>

namespace
{
// 2 pi as the board's single-precision arithmetic has it.
constexpr double TWO_PI = 6.2831855;
constexpr double FULL_SCALE = 65535.0;
} // namespace

unsigned short LowPassCoefficientFromCutoff(double lfSampling, double lfCutoff)
{
    if (!(lfSampling > 0.0) || !(lfCutoff > 0.0))
        return 1;
    const double lfPeriod = 1000000.0 / lfSampling;
    const double lfTau = 1000000.0 / (TWO_PI * lfCutoff);
    const double lfCoefficient = std::floor(lfPeriod / (lfPeriod + lfTau) * FULL_SCALE + 0.5);
    if (lfCoefficient < 1.0)
        return 1;
    // A filter that does not filter is the disabled one: the nearest that still does.
    if (lfCoefficient >= FULL_SCALE)
        return static_cast<unsigned short>(LOW_PASS_OFF - 1);
    return static_cast<unsigned short>(lfCoefficient);
}

double LowPassCutoffFromCoefficient(double lfSampling, unsigned short usCoefficient)
{
    if (!(lfSampling > 0.0))
        return 0.0;
    if (usCoefficient >= LOW_PASS_OFF)
        return std::numeric_limits<double>::infinity();
    if (usCoefficient == 0)
        return 0.0;
    const double lfPeriod = 1000000.0 / lfSampling;
    const double x = usCoefficient / FULL_SCALE;
    return 1000000.0 / ((1.0 - x) * lfPeriod / x * TWO_PI);
}

void QuantiseLowPassCutoff(double lfSampling, double lfCutoff, unsigned short* pusCoefficient,
                           double* plfCutoff)
{
    const unsigned short usCoefficient = LowPassCoefficientFromCutoff(lfSampling, lfCutoff);
    if (pusCoefficient)
        *pusCoefficient = usCoefficient;
    if (plfCutoff)
        *plfCutoff = LowPassCutoffFromCoefficient(lfSampling, usCoefficient);
}
