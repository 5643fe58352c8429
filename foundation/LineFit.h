#pragma once

#include "platform/win/String.h"

// The line filters of the live views, by name: the line of iCount samples is treated in place and
// the three coefficients say what the view subtracts, sample i showing as
// sample[i] - i x lfSlope - lfIntercept - lfMean. "Gnd" zeroes the samples; "Plane" gives the
// least-squares line against the sample index (slope per sample, intercept at sample 0);
// "Offset" gives the mean; "FFT" removes the mean, applies a Hamming window centred on the line
// and replaces the samples by the power spectrum (|X_k|^2 / n) of bins 0 to n/2 - 1, iCount
// becoming n/2; "Deri" replaces each sample by its difference to the next one, the last keeping
// the previous difference (a single sample becomes 0). Any other name leaves the samples alone.
// Coefficients the filter does not produce are 0; a null line or a count below 1 changes nothing.
void LineFit(float* pfSamples, int& iCount, const CString& strFilter, double& lfSlope, double& lfIntercept,
             double& lfMean);
