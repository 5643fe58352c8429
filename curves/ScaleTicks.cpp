#include "curves/ScaleTicks.h"

#include <cmath>

namespace
{
// The power of ten below the span of a tick search that the origin is cut to.
constexpr double ORIGIN_RESOLUTION = 10000.0;
} // namespace

double RoundToNiceStep(double x)
{
    if (!(x > 0.0))
        return 0.0;
    const double d = std::pow(10.0, std::floor(std::log10(x)));
    const double one = std::fabs(x - d);
    const double two = std::fabs(x - 2.0 * d);
    const double five = std::fabs(x - 5.0 * d);
    if (one < two && one < five)
        return d;
    return two < five ? 2.0 * d : 5.0 * d;
}

double GetTicksOrigin(double lo, double hi)
{
    const double p = std::pow(10.0, std::floor(std::log10(std::fabs(hi - lo) / ORIGIN_RESOLUTION)));
    // An empty or infinite span has no power of ten below it.
    if (!(p > 0.0) || !std::isfinite(p))
        return lo;
    return p * std::trunc(lo / p);
}
