#pragma once

#include <complex>

// The force constant of a rectangular cantilever from its resonance in a fluid, by the
// hydrodynamic-function method for rectangular beams (Sader, J. Appl. Phys. 84, 64, 1998).
// Units: density kg/m^3, viscosity kg/(m s), width and length um, frequency kHz; the result N/m.

// The angular frequency of 1 kHz: 2 pi 1000 held in single precision, 6283.185546875 exactly.
inline constexpr double RAD_PER_S_PER_KHZ = 6283.185546875;

// (a + ib)(c + id) into the outputs, either of which may be null.
void ComplexMultiply(double* pReal, double* pImaginary, double a, double b, double c, double d);
// The rational correction of the rectangular section, in tau = log10 Re; either output may be null.
void HydrodynamicCorrection(double lfReynolds, double* pReal, double* pImaginary);
// The circular cylinder's hydrodynamic function 1 + 4i K1(z) / (s K0(z)), s = sqrt(i Re), z = -i s;
// NaN in both outputs for Re not above 0.
void HydrodynamicCircular(double lfReynolds, double* pReal, double* pImaginary);
// The imaginary part of the rectangular beam's function, correction times circular.
double HydrodynamicImaginary(double lfReynolds);

// Re = density x omega x width^2 / (4 x viscosity).
double SaderReynoldsNumber(double lfDensity, double lfViscosity, double lfWidthUm, double lfFrequencyKHz);
// The hydrodynamic function of a rectangular beam: the correction times the circular cylinder's.
// NaN for Re not above 0.
std::complex<double> RectangularBeamHydrodynamicFunction(double lfReynolds);
// k = 0.1906 x density x width^2 x length x Q x Im(hydrodynamic function) x omega^2. An input that
// is zero, negative or not finite gives 0 and a log line.
double SaderForceConstant(double lfDensity, double lfViscosity, double lfWidthUm, double lfLengthUm,
                          double lfQ, double lfFrequencyKHz);
