#pragma once

#include <complex>

// The force constant of a rectangular cantilever from its resonance in a fluid, by the
// hydrodynamic-function method for rectangular beams (Sader, J. Appl. Phys. 84, 64, 1998).
// Units: density kg/m^3, viscosity kg/(m s), width and length um, frequency kHz; the result N/m.

// Re = density x omega x width^2 / (4 x viscosity).
double SaderReynoldsNumber(double lfDensity, double lfViscosity, double lfWidthUm, double lfFrequencyKHz);
// The hydrodynamic function of a rectangular beam: the circular cylinder's, through K0 and K1 of
// complex argument, times the method's rational correction in log10 Re. NaN for Re not above 0.
std::complex<double> RectangularBeamHydrodynamicFunction(double lfReynolds);
// k = 0.1906 x density x width^2 x length x Q x Im(hydrodynamic function) x omega^2. An input that
// is zero, negative or not finite gives 0 and a log line.
double SaderForceConstant(double lfDensity, double lfViscosity, double lfWidthUm, double lfLengthUm,
                          double lfQ, double lfFrequencyKHz);
