#include "platform/kits/ComplexBessel.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double STEP = 0.02;
// exp(-740) is below the smallest double.
constexpr double NEGLIGIBLE_EXPONENT = 740.0;

std::complex<double> BesselK(int n, std::complex<double> z)
{
    const double lfNaN = std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || !(z.real() > 0.0))
        return {lfNaN, lfNaN};
    std::complex<double> sum = 0.5 * std::exp(-z);
    for (int k = 1;; ++k)
    {
        const double t = k * STEP;
        const double lfCosh = std::cosh(t);
        if (z.real() * lfCosh - n * t > NEGLIGIBLE_EXPONENT)
            break;
        sum += std::exp(-z * lfCosh) * std::cosh(n * t);
    }
    return sum * STEP;
}
} // namespace

std::complex<double> BesselK0(std::complex<double> z)
{
    return BesselK(0, z);
}

std::complex<double> BesselK1(std::complex<double> z)
{
    return BesselK(1, z);
}
