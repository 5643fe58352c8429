#include "process/ForceConstant.h"

#include <cmath>
#include <limits>

#include "foundation/Logger.h"
#include "platform/kits/ComplexBessel.h"

namespace
{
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

void ComplexMultiply(double* pReal, double* pImaginary, double a, double b, double c, double d)
{
    if (pReal)
        *pReal = a * c - b * d;
    if (pImaginary)
        *pImaginary = b * c + a * d;
}

void HydrodynamicCorrection(double lfReynolds, double* pReal, double* pImaginary)
{
    const double tau = std::log10(lfReynolds);
    if (pReal)
        *pReal = Polynomial(REAL_NUMERATOR, tau) / Polynomial(REAL_DENOMINATOR, tau);
    if (pImaginary)
        *pImaginary = Polynomial(IMAGINARY_NUMERATOR, tau) / Polynomial(IMAGINARY_DENOMINATOR, tau);
}

void HydrodynamicCircular(double lfReynolds, double* pReal, double* pImaginary)
{
    std::complex<double> circular(std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::quiet_NaN());
    if (IsPositive(lfReynolds))
    {
        const std::complex<double> i(0.0, 1.0);
        const std::complex<double> root = std::sqrt(i * lfReynolds);
        const std::complex<double> z = -i * root;
        circular = 1.0 + 4.0 * i * BesselK1(z) / (root * BesselK0(z));
    }
    if (pReal)
        *pReal = circular.real();
    if (pImaginary)
        *pImaginary = circular.imag();
}

std::complex<double> RectangularBeamHydrodynamicFunction(double lfReynolds)
{
    if (!IsPositive(lfReynolds))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    double omegaReal = 0.0;
    double omegaImaginary = 0.0;
    double circularReal = 0.0;
    double circularImaginary = 0.0;
    HydrodynamicCorrection(lfReynolds, &omegaReal, &omegaImaginary);
    HydrodynamicCircular(lfReynolds, &circularReal, &circularImaginary);
    double real = 0.0;
    double imaginary = 0.0;
    ComplexMultiply(&real, &imaginary, omegaReal, omegaImaginary, circularReal, circularImaginary);
    return {real, imaginary};
}

double HydrodynamicImaginary(double lfReynolds)
{
    return RectangularBeamHydrodynamicFunction(lfReynolds).imag();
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
    const double lfGamma =
        HydrodynamicImaginary(SaderReynoldsNumber(lfDensity, lfViscosity, lfWidthUm, lfFrequencyKHz));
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
