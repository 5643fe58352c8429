#pragma once

#include "foundation/Mx.h"

class CImageSTM;

// Kernels and filters of images and matrices, and the spectral analysis of a sampled resonance.
// Row tables are arrays of row pointers of equal length. The routines answer 0, or -1 for input
// they refuse (and then change nothing), -2 without memory.

// Every inner element of a rows x columns table becomes the mean of its 3 x 3 neighbourhood, taken
// from the values before filtering; then the border takes the values of its inner neighbours (the
// first and last column first, then the first and last row). The largest and smallest new inner
// value come back (from -1e25 and +1e25). -1 under 3 rows or columns.
int MeanFilter3x3(int rows, int columns, double* pMaximum, double* pMinimum, double** ppRows);
// The same within rows iFirstRow .. iEndRow and columns iFirstColumn .. iEndColumn (1-based,
// inclusive) of a table whose rows hold `columns` values; -1 for a region outside the rows or
// under 3 x 3.
int MeanFilter3x3Region(int columns, int iFirstRow, int iEndRow, int iFirstColumn, int iEndColumn,
                        double** ppRows);

// exp(-((x2 - x1)^2 + (y2 - y1)^2) / (2 s)), or its reciprocal for mode -1.
double GaussianWeight(double x1, double y1, double x2, double y2, double s, int iMode);
// A new image owned by the caller: a copy of the source whose pixel (row i, column j) is
// multiplied by GaussianWeight((x, y), (j, i), s, mode); null for no source, s not above 0 or no
// memory.
CImageSTM* GaussianWeightedImage(const CImageSTM* pImage, double x, double y, double s, int iMode);
// The n x n Mexican hat of scale sigma around element (n / 2, n / 2):
// (k / sigma) (2 - r^2) exp(-r^2 / 2), k = 1 / sqrt(2 pi), r in units of sigma. -1 for n < 1 or
// sigma not above 0.
int MexicanHatKernel(CMx<double>& out, double sigma, int n);
// Negates the elements whose row + column is odd in both square matrices of one size, in 2 x 2
// blocks: an odd size leaves its last row and column. Twice restores them.
int FlipQuadrantSigns(CMx<double>& real, CMx<double>& imaginary);
// The 2D spectrum of a square matrix with the zero frequency moved to the centre.
int CenteredFFT2D(const CMx<double>& source, CMx<double>& real, CMx<double>& imaginary);
// Back from such a spectrum (both matrices are used up), the real part into out. The spectrum is
// flipped before the inverse too, so that the product of the spectra of a matrix and of a kernel
// centred at (n / 2, n / 2) comes back as their convolution in place (a spectrum on its own comes
// back shifted by half the size).
int CenteredInverseFFT2D(CMx<double>& real, CMx<double>& imaginary, CMx<double>& out);
// The Lorentzian amplitude / (1 + ((x - centre) / (width / 2))^2) + offset of the peak in y(x),
// by its Fourier transform, whose magnitude falls as exp(-pi width t). Unequally spaced x are
// resampled first. -1, with amplitude, centre and width 1 and offset 0, for fewer than 8 points, a
// zero x range, values that are not finite, or a failed fit.
int AnalyzeResonance(const double* pX, const double* pY, int n, bool bEquallySpaced, double* pAmplitude,
                     double* pCentre, double* pWidth, double* pOffset);
