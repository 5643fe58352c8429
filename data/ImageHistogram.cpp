#include "data/ImageHistogram.h"

#include <algorithm>
#include <cmath>

#include "data/ImageSTM.h"
#include "platform/win/LogSink.h"

namespace
{
void Store(double* pOutput, double lfValue)
{
    if (pOutput)
        *pOutput = lfValue;
}
} // namespace

BOOL ComputeImageHistogram(const CImageSTM* pImage, double a, double b, int* pBins, int count, double* pMean,
                           double* pRMS, double* pMeanAbsoluteDeviation, double* pSkewness, double* pKurtosis,
                           double* pMinimum, double* pMaximum, double* pRange, double t)
{
    if (!pImage || !pBins)
        return FALSE;
    if (!(a < b) || count < 1)
    {
        LogMessage("[ComputeImageHistogram] The range %g .. %g in %d bins is refused", a, b, count);
        return FALSE;
    }
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    long long n = 0;
    double lfSum = 0.0;
    // Row by row, as the matrix lies in memory.
    for (int r = 0; r < rows; ++r)
    {
        const double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
        {
            const double v = pRow[c];
            if (!(a <= v && v <= b))
                continue;
            const int bin = std::clamp(static_cast<int>(std::floor((v - a) / (b - a) * count)), 0, count - 1);
            ++pBins[bin];
            ++n;
            lfSum += v;
        }
    }
    double lfMean = 0.0;
    double lfRMS = 0.0;
    double lfDeviation = 0.0;
    double lfSkewness = 0.0;
    double lfKurtosis = 0.0;
    double lfMinimum = 0.0;
    double lfMaximum = 0.0;
    double lfRange = 0.0;
    if (n > 0)
    {
        lfMean = t / n * lfSum;
        double lfAbsolute = 0.0;
        double lfSquares = 0.0;
        double lfCubes = 0.0;
        double lfFourths = 0.0;
        double lfSmallest = pImage->GetMaximum();
        double lfLargest = pImage->GetMinimum();
        for (int r = 0; r < rows; ++r)
        {
            const double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < columns; ++c)
            {
                const double v = pRow[c];
                if (!(a <= v && v <= b))
                    continue;
                const double g = t * v - lfMean;
                lfAbsolute += std::fabs(g);
                lfSquares += g * g;
                lfCubes += g * g * g;
                lfFourths += g * g * g * g;
                lfSmallest = std::min(lfSmallest, v);
                lfLargest = std::max(lfLargest, v);
            }
        }
        lfRMS = std::sqrt(lfSquares / n);
        lfDeviation = lfAbsolute / n;
        if (lfRMS > 0.0)
        {
            lfSkewness = lfCubes / (n * lfRMS * lfRMS * lfRMS);
            lfKurtosis = lfFourths / (n * lfRMS * lfRMS * lfRMS * lfRMS);
        }
        lfMaximum = t * lfLargest;
        lfMinimum = t * lfSmallest;
        lfRange = lfMaximum - lfMinimum;
        if (pImage->IsRelativeZ())
        {
            lfMinimum -= t * pImage->GetMinimum();
            lfMaximum -= t * pImage->GetMinimum();
        }
    }
    Store(pMean, lfMean);
    Store(pRMS, lfRMS);
    Store(pMeanAbsoluteDeviation, lfDeviation);
    Store(pSkewness, lfSkewness);
    Store(pKurtosis, lfKurtosis);
    Store(pMinimum, lfMinimum);
    Store(pMaximum, lfMaximum);
    Store(pRange, lfRange);
    return TRUE;
}
