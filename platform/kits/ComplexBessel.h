#pragma once

#include <complex>

// Modified Bessel functions of the second kind of complex argument, for Re z > 0, by the
// integral K_n(z) = integral over t from 0 to infinity of exp(-z cosh t) cosh(n t) dt, summed with
// the trapezoidal rule (which converges geometrically for this integrand). A NaN pair for an
// argument outside the right half-plane or not finite.
std::complex<double> BesselK0(std::complex<double> z);
std::complex<double> BesselK1(std::complex<double> z);
