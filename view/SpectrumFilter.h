#pragma once

#include "foundation/Mx.h"

// The arithmetic of filtering in the frequency domain. Spectra are laid out as
// CImageSTM::PrepareFFT lays them out: the zero frequency at row R/2 - 1 and column M/2 - 1 of an
// R x M spectrum, and cells (i, j) and (R - 2 - i, M - 2 - j) hold point-symmetric frequencies.

// The windows that shape a mark, in the order of the dialog's "Window:" list.
inline constexpr int FILTER_WINDOW_RECTANGLE = 0;
inline constexpr int FILTER_WINDOW_ELLIPSE = 1;
inline constexpr int FILTER_WINDOW_BLACKMAN = 2;
inline constexpr int FILTER_WINDOW_BLACKMAN_HARRIS = 3;
inline constexpr int FILTER_WINDOW_HANN_1 = 4;
inline constexpr int FILTER_WINDOW_HANN_2 = 5;
inline constexpr int FILTER_WINDOW_HANN_3 = 6;
inline constexpr int FILTER_WINDOW_HAMMING = 7;
inline constexpr int FILTER_WINDOW_COUNT = 8;

// The smallest power of two not below n (1 for n below 2).
int NextPowerOfTwo(int n);

// The window's weight at distance r from a mark's centre whose elliptic boundary lies at B along
// the same direction; 0 beyond B except for the rectangle, and 0 for an unknown window.
double FilterWindowValue(int iWindow, double lfR, double lfB);

// Raises the mask to the window of the mark spanning columns x0..x1 and rows y0..y1 (whole
// spectrum cells, x0 <= x1, y0 <= y1) and of its point-symmetric twin. Cells outside the mask are
// skipped; a mark of no width or height weighs its centre 1, so the mask stays finite in 0..1.
void MarkShape(CMx<double>& mask, int x0, int y0, int x1, int y1, int iWindow);

// The target's cells from the source around its centre at zoom z (1 to 16), nearest cell; the
// one-dimensional FFT kinds resample only along their transformed direction. Source and target
// have one size.
void ZoomSpectrum(const CMx<double>& source, CMx<double>& target, double lfZoom, int iFFTType);
