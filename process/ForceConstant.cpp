#include "process/ForceConstant.h"

#include <cmath>
#include <limits>

#include "foundation/Logger.h"
#include "platform/kits/ComplexBessel.h"

namespace
{
constexpr double RAD_PER_S_PER_KHZ = 6283.1855;
constexpr double METRES_PER_UM = 1e-6;
constexpr double SADER_FACTOR = 0.1906;

// p0 + p1 t + ... evaluated by Horner's rule.
template <std::size_t N> double Polynomial(const double (&c)[N], double t)
{
    double lfValue = 0.0;
    for (std::size_t i = N; i-- > 0;)
        lfValue = lfValue * t + c[i];
    return lfValue;
}

// The correction of the rectangular section, real and imaginary parts, in tau = log10 Re.
constexpr double REAL_NUMERATOR[] = {0.91324, -0.48274, 0.46842, -0.12886, 0.044055, -0.0035117, 0.00069085};
constexpr double REAL_DENOMINATOR[] = {1.0, -0.56964, 0.48690, -0.13444, 0.045155, -0.0035862, 0.00069085};
constexpr double IMAGINARY_NUMERATOR[] = {-0.024134,   -0.029256,   0.016294,
                                          -0.00010961, 0.000064577, -0.000044510};
constexpr double IMAGINARY_DENOMINATOR[] = {1.0, -0.59702, 0.55182, -0.18357, 0.079156, -0.014369, 0.0028361};

bool IsPositive(double x)
{
    return std::isfinite(x) && x > 0.0;
}
} // namespace

double SaderReynoldsNumber(double lfDensity, double lfViscosity, double lfWidthUm, double lfFrequencyKHz)
{
    const double b = lfWidthUm * METRES_PER_UM;
    return lfDensity * RAD_PER_S_PER_KHZ * lfFrequencyKHz * b * b / (4.0 * lfViscosity);
}

std::complex<double> RectangularBeamHydrodynamicFunction(double lfReynolds)
{
    if (!IsPositive(lfReynolds))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    const std::complex<double> i(0.0, 1.0);
    const std::complex<double> root = std::sqrt(i * lfReynolds);
    const std::complex<double> z = -i * root;
    const std::complex<double> circular = 1.0 + 4.0 * i * BesselK1(z) / (root * BesselK0(z));
    const double tau = std::log10(lfReynolds);
    const std::complex<double> correction(Polynomial(REAL_NUMERATOR, tau) / Polynomial(REAL_DENOMINATOR, tau),
                                          Polynomial(IMAGINARY_NUMERATOR, tau) /
                                              Polynomial(IMAGINARY_DENOMINATOR, tau));
    return correction * circular;
}

double SaderForceConstant(double lfDensity, double lfViscosity, double lfWidthUm, double lfLengthUm,
                          double lfQ, double lfFrequencyKHz)
{
    if (!IsPositive(lfDensity) || !IsPositive(lfViscosity) || !IsPositive(lfWidthUm) ||
        !IsPositive(lfLengthUm) || !IsPositive(lfQ) || !IsPositive(lfFrequencyKHz))
    {
        LogMessage(
            "[SaderForceConstant] Density %g, viscosity %g, width %g, length %g, Q %g and frequency %g must "
            "all be above 0",
            lfDensity, lfViscosity, lfWidthUm, lfLengthUm, lfQ, lfFrequencyKHz);
        return 0.0;
    }
    const double lfGamma = RectangularBeamHydrodynamicFunction(
                               SaderReynoldsNumber(lfDensity, lfViscosity, lfWidthUm, lfFrequencyKHz))
                               .imag();
    const double b = lfWidthUm * METRES_PER_UM;
    const double omega = RAD_PER_S_PER_KHZ * lfFrequencyKHz;
    const double k =
        SADER_FACTOR * lfDensity * b * b * lfLengthUm * METRES_PER_UM * lfQ * lfGamma * omega * omega;
    if (!std::isfinite(k))
    {
        LogMessage("[SaderForceConstant] The force constant is not a number for Re %g",
                   SaderReynoldsNumber(lfDensity, lfViscosity, lfWidthUm, lfFrequencyKHz));
        return 0.0;
    }
    return k;
}
