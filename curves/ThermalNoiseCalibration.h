#pragma once

#include "platform/win/Types.h"

class CCurve;
class CImageSTM;

// The cantilever's thermal calibration from two images of its deflection signal, one with the
// laser on and one with it off: the power spectra of their rows, the energy of the difference of
// their amplitude spectra, and by equipartition the force constant from a contact calibration
// factor or that factor from a force constant, with the dynamic calibration factor. Plain
// routines: they keep nothing and open no window.

// With bComputeK, k (N/m) from q (nm/V); else q from k. T in K, b and c the gains in and out.
// FALSE, with a log line and nothing written, for a missing place or image, images of other sizes
// or of fewer than 2 columns, T not above 0, a zero b x c, a zero q or k for its mode, identical
// spectra, or a result that is not a number.
BOOL ThermalNoiseCalibration(const CImageSTM* pLaserOn, const CImageSTM* pLaserOff, double* pK, double lfT,
                             double lfGainIn, double lfGainOut, double* pQ, double* pDynamicFactor,
                             bool bComputeK);

// A copy with every value squared and its Z amplitude taken again.
CImageSTM* SquaredImage(const CImageSTM* pImage);
// One point a column: X from -W/2 to W/2 over the image's X amplitude W, Y the column's mean;
// null for fewer than 2 columns.
CCurve* ColumnAverageCurve(const CImageSTM* pImage);
// Point n/2 - 1 of line 0 (the transform's zero frequency) set to 0; under 2 points nothing.
void ZeroCentralPoint(CCurve* pCurve);
void SquareRootCurve(CCurve* pCurve);
// Sum over the points of curve 1 of (s (Y1 - Y2))^2; curve 2 needs as many points.
double SpectraDifferenceEnergy(const CCurve* pCurve1, const CCurve* pCurve2, double lfScale);
