#pragma once

// Integrals and derivatives of sampled values.

// The composite Simpson rule over n samples of step h (its sign ignored): panels summed from the
// top end down, the first interval by the trapezoid when the number of intervals is odd; one
// sample gives |h| y0 / 2.
void SimpsonIntegral(double h, const double* pValues, double* pResult, int n);
// dy/dx: one-sided at both ends, central inside; n >= 2.
void FiniteDifferenceDerivative(const double* pX, const double* pY, double* pDy, int n);
