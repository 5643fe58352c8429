#pragma once

#include "platform/win/Types.h"

class CImageSTM;

// Counts the image's values v with a <= v <= b into count bins that the caller owns and zeroes
// (bin k from a + k (b - a) / count, the last one holding b) and gives the statistics of those
// values scaled by t (the Z conversion of the image), each output being optional; the minimum and
// maximum of a relative image are taken from its minimum, the range is not. Without a value in [a, b] every
// statistic is 0; with all of them equal, the skewness and kurtosis are 0. FALSE, nothing counted, without an
// image or bins, for a >= b or no bins.
BOOL ComputeImageHistogram(const CImageSTM* pImage, double a, double b, int* pBins, int count, double* pMean,
                           double* pRMS, double* pMeanAbsoluteDeviation, double* pSkewness, double* pKurtosis,
                           double* pMinimum, double* pMaximum, double* pRange, double t);
