#pragma once

// Operations on one line of samples in place: x[0..n-1] and y[0..n-1] (for spectroscopy the
// voltage and the current). The routines limited to CURVE_LINE_MAX_POINTS samples answer -1 for
// longer lines and leave them as they were; every routine that answers -1 leaves y unchanged.

inline constexpr int CURVE_LINE_MAX_POINTS = 4096;

// y[k] for k = h .. n-1-h, h = (w - 1) / 2, becomes the mean of the w input values centred on k;
// the first and last h values stay. An even window becomes the next odd one. -1 without memory for
// the copy of the input.
int SmoothMovingAverage(double* pY, int n, int w);
// Subtracts from every y the y at the first place where x is 0 or changes sign strictly (the chord's
// y at x = 0); nothing without such a place.
void SubtractValueAtZeroCrossing(const double* pX, double* pY, int n);
// Subtracts the y at the end (0 or n - 1) whose x is the smaller / the larger.
void SubtractValueAtMinX(const double* pX, double* pY, int n);
void SubtractValueAtMaxX(const double* pX, double* pY, int n);
// abs(x[1] - x[0]) / 3 x (y[0] + y[n-1] + 4 y[1] + 2 y[2] + 4 y[3] + ... + y[n-2] with its weight);
// 0 for fewer than 2 points.
double SimpsonIntegral(const double* pX, const double* pY, int n);
// y becomes dy/dx: at every i the slope of the least-squares line through the points max(i - w/2, 0)
// to min(i + w - w/2 - 1, n - 1) of the input (one more point when that is a single one). w = -1
// means n / 14; a window below 2 becomes 2. -1 for n < 3 or n > 4096.
int DerivativeByLocalSlope(const double* pX, double* pY, int n, int w);
// y[i] becomes the mean of abs(y[j]) / abs(x[j]) over j = max(i - h, 0) .. min(i + h, n - 1); the
// points at x = 0, which have no ratio, are left out of the mean (1, as in the broadened forms,
// when no point is left). -1 for n <= 0, n > 4096, h < 0 or h > n / 2.
int MeanAbsRatioInWindow(const double* pX, double* pY, int n, int h);
// I becomes I/V broadened with an exponential kernel of width dV [V] and exponential scaling alpha
// [1/V], in real space (Simpson integrals) or through the Fourier transform. -1 for n < 1, n > 4096,
// a kernel width that is not positive (real space), or a voltage span of 0 (FFT).
int BroadenedIVRealSpace(const double* pX, double* pI, int n, double dV, double alpha);
int BroadenedIVFFT(const double* pX, double* pI, int n, double dV, double alpha);
// I becomes abs(dI/dV) / abs(I/V), the derivative by DerivativeByLocalSlope with the window w and the
// denominator from the input: the mean ratio over the half-width w (w <= 0 means n / 28, at least 1),
// or one of the broadened forms. A point whose denominator is 0 gets 0. -1 for n < 1, n > 4096, or
// when a step refuses the line.
int NormalizedDerivative(const double* pX, double* pI, int n, int w);
int NormalizedDerivativeRealSpace(const double* pX, double* pI, int n, double dV, double alpha, int w);
int NormalizedDerivativeFFT(const double* pX, double* pI, int n, double dV, double alpha, int w);

// v[i] becomes v[i+1] - v[i] for i < n - 1, and the last value, which has no successor, the
// difference two places before it (of two samples both take their one difference, one sample
// becomes 0). -1 for n > 4096.
int ForwardDifference(float* pValues, int n);
// The filters of one line of the live channel display, by the names of its filter menu: "Gnd" (all
// 0), "Plane" (the line through every count/32-th sample into slope and intercept), "Offset" (the
// mean into offset), "FFT" (the power spectrum of the windowed line without its mean: count / 2
// values, the count halved), "Deri" (ForwardDifference); "None" and any other name change nothing.
// Outputs that a filter does not give are 0. -1 for a null argument, a count below 1, or a count
// above 4096 for "FFT" and "Deri".
int ApplyChannelFilter(float* pValues, int* pCount, const char* pszFilter, float* pSlope, float* pIntercept,
                       float* pOffset);
