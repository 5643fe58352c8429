#include "foundation/LineFit.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace
{
double Mean(const float* pfSamples, int n)
{
    double lfSum = 0.0;
    for (int i = 0; i < n; i++)
        lfSum += pfSamples[i];
    return lfSum / n;
}

// Least squares of the samples against their index.
void FitLineByIndex(const float* pfSamples, int n, double& lfSlope, double& lfIntercept)
{
    const double lfMean = Mean(pfSamples, n);
    if (n < 2)
    {
        lfIntercept = lfMean;
        return;
    }
    const double lfCentre = (n - 1) / 2.0;
    double lfCovariance = 0.0;
    double lfVariance = 0.0;
    for (int i = 0; i < n; i++)
    {
        const double lfDx = i - lfCentre;
        lfCovariance += lfDx * (pfSamples[i] - lfMean);
        lfVariance += lfDx * lfDx;
    }
    lfSlope = lfCovariance / lfVariance;
    lfIntercept = lfMean - lfSlope * lfCentre;
}

bool IsPowerOfTwo(int n)
{
    return (n & (n - 1)) == 0;
}

// In-place iterative radix-2 transform; the size is a power of two.
void TransformPowerOfTwo(std::vector<std::complex<double>>& values)
{
    const size_t n = values.size();
    for (size_t i = 1, j = 0; i < n; i++)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(values[i], values[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double lfAngle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(lfAngle), std::sin(lfAngle));
        for (size_t start = 0; start < n; start += len)
        {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; k++)
            {
                const std::complex<double> u = values[start + k];
                const std::complex<double> v = values[start + k + len / 2] * w;
                values[start + k] = u + v;
                values[start + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// The first half of the spectrum; lines of other lengths than powers of two take the direct sums.
void PowerSpectrum(float* pfSamples, int& iCount)
{
    const int n = iCount;
    const double lfMean = Mean(pfSamples, n);
    std::vector<std::complex<double>> values(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
    {
        const double lfWindow =
            n > 1 ? 0.54 + 0.46 * std::cos(2.0 * std::numbers::pi * (i - (n - 1) / 2.0) / (n - 1)) : 1.0;
        values[static_cast<size_t>(i)] = (pfSamples[i] - lfMean) * lfWindow;
    }
    const int iHalf = n / 2;
    std::vector<double> power(static_cast<size_t>(iHalf));
    if (IsPowerOfTwo(n))
    {
        TransformPowerOfTwo(values);
        for (int k = 0; k < iHalf; k++)
            power[static_cast<size_t>(k)] = std::norm(values[static_cast<size_t>(k)]);
    }
    else
    {
        for (int k = 0; k < iHalf; k++)
        {
            std::complex<double> sum(0.0, 0.0);
            for (int i = 0; i < n; i++)
                sum += values[static_cast<size_t>(i)] * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
            power[static_cast<size_t>(k)] = std::norm(sum);
        }
    }
    for (int k = 0; k < iHalf; k++)
        pfSamples[k] = static_cast<float>(power[static_cast<size_t>(k)] / n);
    iCount = iHalf;
}

void Differences(float* pfSamples, int n)
{
    if (n == 1)
    {
        pfSamples[0] = 0.0f;
        return;
    }
    for (int i = 0; i < n - 1; i++)
        pfSamples[i] = pfSamples[i + 1] - pfSamples[i];
    pfSamples[n - 1] = pfSamples[n - 2];
}
} // namespace

void LineFit(float* pfSamples, int& iCount, const CString& strFilter, double& lfSlope, double& lfIntercept,
             double& lfMean)
{
    lfSlope = 0.0;
    lfIntercept = 0.0;
    lfMean = 0.0;
    if (!pfSamples || iCount < 1)
        return;
    if (strFilter == "Gnd")
    {
        for (int i = 0; i < iCount; i++)
            pfSamples[i] = 0.0f;
    }
    else if (strFilter == "Plane")
        FitLineByIndex(pfSamples, iCount, lfSlope, lfIntercept);
    else if (strFilter == "Offset")
        lfMean = Mean(pfSamples, iCount);
    else if (strFilter == "FFT")
        PowerSpectrum(pfSamples, iCount);
    else if (strFilter == "Deri")
        Differences(pfSamples, iCount);
}
