#pragma once

#include "foundation/Mx.h"

// Cubic splines on 1-based arrays: knots x[1..n] strictly increasing, values y[1..n], second
// derivatives y2[1..n]. An end slope above 9.9e29 leaves that end natural (second derivative 0);
// any other value is the first derivative the spline takes there. The 16-bit form computes in
// single precision. Each returns 0, or -1 for fewer than two knots, a missing output or when the
// work array cannot be allocated.
inline constexpr double NATURAL_END_SLOPE = 1e30;
int SplineSecondDerivatives(const double* x, const double* y, int n, double yp1, double ypn, double* y2);
int SplineSecondDerivatives(const short* x, const short* y, int n, float yp1, float ypn, float* y2);
// Positions outside [x[1], x[n]] take the cubic of the first or last interval.
int SplineValue(const double* x, const double* y, const double* y2, int n, double t, double* value);
int SplineValue(const short* x, const short* y, const float* y2, int n, float t, float* value);

// Linear over the two triangles of the cell split along its diagonal from (row, column) to
// (row + 1, column + 1). The cell is clamped to the matrix, so positions past its last row or column
// (or before its first) are extrapolated from the nearest cell; a single row or column is repeated.
// 0 for an empty matrix.
double BilinearInterpolate(const CMx<double>& matrix, double row, double column);

// Value at x of the line through (x1, y1) and (x2, y2); 0 for a vertical line.
double LineValueAt(double x1, double y1, double x2, double y2, double x);
// 0 and *value = y1 + (x - x1)(y2 - y1)/(x2 - x1); -1 for a missing output or x1 = x2.
int InterpolateLinear(double x1, double x2, double x, double y1, double y2, double* value);
// c[0] + c[1] x + ... + c[degree] x^degree by Horner's rule; 0 for a negative degree.
double EvaluatePolynomial(double x, int degree, const double* c);

// The first segment [x[i], x[i + 1]] of a table of n ascending or descending abscissas that
// brackets x, the last one when none does (extrapolating); *value is y[i] when x equals x[i] or
// the table has one point, else the linear interpolation over the segment. The segment's index,
// or -1 (nothing written) without points or output, or for a value that is not a number.
int InterpolateInTable(const double* x, const double* y, double xValue, double* value, int n);
// The value at the fraction t of n samples: at p = n t between the samples floor(p) and ceil(p),
// both kept within the samples. The lower index, or -1 (nothing written) without samples or
// output, or for a fraction that is not finite.
int InterpolateAtFraction(const double* samples, double t, double* value, int n);
