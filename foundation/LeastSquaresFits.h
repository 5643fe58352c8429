#pragma once

#include <functional>

#include "platform/win/Array.h"

// Least-squares fits. Sums over double arrays are taken in index order in extended precision; the
// float fits say their precision. The fits answer 0, or a negative code and write no output:
// -1 a null array or output, too few points or an argument outside its range; -2 no memory; -3 a
// value the model cannot take (FitExponential); -4 a result that is not finite (NaN or infinity
// among the data, or a singular system).
// A line fit over fewer than two distinct x values (its determinant not above 2.220446e-16) gives
// the slope 0 and the mean of y as intercept (weighted for FitLineWeighted).

// The least-squares line y = slope x + intercept through n points. Both outputs are always
// written (0 and 0 for no points); it has no codes.
void LinearRegression(const double* pX, const double* pY, int n, double* pSlope, double* pIntercept);
// Replaces each of the n values of y by the least-squares slope over the window of points around
// it: max(0, i - w / 2) .. min(n - 1, i + w - w / 2 - 1), w at least 2 (-1 for n / 14), and at
// least two points. -1, with y unchanged, for fewer than 3 or more than 4096 points or a null
// array; 0 otherwise.
int DerivativeByRegression(const double* pX, double* pY, int n, int iWindow);
// Float data, sums in double.
int FitLineFloat(const float* pX, const float* pY, int n, float* pSlope, float* pIntercept);
// Over the indices iFirst .. iEnd - 1 of the two arrays; -1 when they lie outside either.
int FitLineRange(const CArray<double>& x, const CArray<double>& y, int iFirst, int iEnd, double* pSlope,
                 double* pIntercept);
int FitLineWeighted(const double* pX, const double* pY, const double* pW, int n, double* pSlope,
                    double* pIntercept);
// The line through (k s, values[k s]) for k = 0 .. m - 1, in single precision.
int FitLineStrided(const float* pValues, int iStride, int m, float* pSlope, float* pIntercept);
// y = c[0] + c[1] x + c[2] x^2.
int FitParabola(const double* pX, const double* pY, int n, double c[3]);
// z = constant + xCoefficient x + yCoefficient y; the outputs come in that order: constant, y, x.
int FitPlane(const double* pZ, const double* pX, const double* pY, int n, double* pConstant,
             double* pYCoefficient, double* pXCoefficient);
// FitPlane of z1 into c[0], c[2], c[4] and of z2 into c[1], c[3], c[5].
int FitPlanePair(const double* pZ1, const double* pZ2, const double* pX, const double* pY, int n,
                 double c[6]);
// y = A exp(B x) by a line through ln(s y), s the sign of y[0]; -3 when s y is not positive
// everywhere. pWork, when given, holds n doubles; otherwise they are allocated.
int FitExponential(const double* pX, const double* pY, int n, double* pA, double* pB,
                   double* pWork = nullptr);

// Fills the ma values of the basis functions at the abscissa.
using BasisFunction_t = std::function<void(float x, float* pValues, int ma)>;
// The coefficients a of y ~ sum a[k] basis[k](abscissa) by singular value decomposition in single
// precision; singular values below 1e-10 of the largest count as 0.
int FitBasisSVD(const float* pAbscissas, const float* pY, int n, float* pCoefficients, int ma,
                const BasisFunction_t& basis);
// The largest number of points FitBasisByType takes.
inline constexpr int FIT_BASIS_MAX_ENTRIES = 10240;
// The abscissas are indexes 0 .. entries - 1 of points with a first coordinate P and a second Q;
// the basis by type: 1 the powers of P, 2 the powers of Q (ma of them, from the power 0), any other
// the second-order surface 1, Q, P, Q P, Q^2, P^2 (ma 6). -1 for more than FIT_BASIS_MAX_ENTRIES
// entries or an abscissa that is no index of them.
int FitBasisByType(const float* pIndexAbscissas, const float* pY, int n, const float* pFirst,
                   const float* pSecond, int iEntries, int ma, float* pCoefficients, int iType);
// y ~ sum c[k] x^k, k = 0 .. ma - 1, through FitBasisByType of type 1 (single precision).
int FitPolynomialSVD(const double* pX, const double* pY, int n, int ma, double* pCoefficients);

// u (m x n row tables, m >= n) becomes U of u = U diag(w) V^T; v receives V (n x n). Golub and
// Reinsch: Householder bidiagonalisation, then implicit-shift QR with at most 30 iterations per
// singular value, after which it goes on with what it has. -1 for m < n or n < 1, -2 without memory.
int SingularValueDecomposition(float** ppU, int m, int n, float* pW, float** ppV);
// x = V diag(1/w) U^T b, with 1/w taken as 0 where w is 0. -2 without memory.
int SvdBackSubstitute(float* const* ppU, const float* pW, float* const* ppV, int m, int n, const float* pB,
                      float* pX);
// sqrt(a^2 + b^2) without overflow or destructive underflow.
float Pythagoras(float a, float b);
// y = baseline + height / (1 + ((x - centre) / (width / 2))^2) by Levenberg-Marquardt, started
// from the highest point, the half-height crossings and the lowest value. -1 for fewer than 4
// points, -4 for data or results that are not finite, flat data, or a width or height that
// collapsed.
int FitLorentzian(const double* pX, const double* pY, int n, double* pHeight, double* pCentre, double* pWidth,
                  double* pBaseline);
