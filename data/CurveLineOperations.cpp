#include "data/CurveLineOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
bool IsLongLine(int n, const char* caller)
{
    if (n <= CURVE_LINE_MAX_POINTS)
        return false;
    LogMessage("[%s] A line of %d points is longer than %d", caller, n, CURVE_LINE_MAX_POINTS);
    return true;
}

void SubtractFromAll(double* pY, int n, double value)
{
    for (int i = 0; i < n; ++i)
        pY[i] -= value;
}

// The slopes of the local least-squares lines, from the input, into pOut.
void LocalSlopes(const double* pX, const double* pY, int n, int w, double* pOut)
{
    if (w == -1)
        w = n / 14;
    if (w < 2)
        w = 2;
    for (int i = 0; i < n; ++i)
    {
        const int first = i - w / 2 > 0 ? i - w / 2 : 0;
        int last = i + (w - w / 2) - 1 < n - 1 ? i + (w - w / 2) - 1 : n - 1;
        if (first == last)
            last = first + 1;
        double slope = 0.0;
        double intercept = 0.0;
        LinearRegression(pX + first, pY + first, last - first + 1, &slope, &intercept);
        pOut[i] = slope;
    }
}

// The mean ratio, from the input, into pOut; the half-width is valid.
void MeanAbsRatios(const double* pX, const double* pY, int n, int h, double* pOut)
{
    for (int i = 0; i < n; ++i)
    {
        const int first = i - h > 0 ? i - h : 0;
        const int last = i + h < n - 1 ? i + h : n - 1;
        double sum = 0.0;
        int count = 0;
        for (int j = first; j <= last; ++j)
        {
            if (pX[j] == 0.0)
                continue;
            sum += std::fabs(pY[j]) / std::fabs(pX[j]);
            ++count;
        }
        pOut[i] = count > 0 ? sum / count : 1.0;
    }
}

// I/V where the voltage is not 0, and 1 where it is.
double RatioOrOne(double current, double voltage)
{
    return voltage == 0.0 ? 1.0 : current / voltage;
}

bool BroadenRealSpace(const double* pX, const double* pI, int n, double dV, double alpha, double* pOut)
{
    if (!(dV > 0.0))
    {
        LogMessage("[BroadenedIVRealSpace] The broadening factor %g is not positive", dV);
        return false;
    }
    double scaled[CURVE_LINE_MAX_POINTS];
    double integrand[CURVE_LINE_MAX_POINTS];
    for (int j = 0; j < n; ++j)
        scaled[j] = RatioOrOne(pI[j], pX[j]) * std::exp(-alpha * std::fabs(pX[j]));
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
            integrand[j] = scaled[j] * std::exp(-std::fabs(pX[j] - pX[i]) / dV);
        pOut[i] = SimpsonIntegral(pX, integrand, n) * std::exp(alpha * std::fabs(pX[i]));
    }
    return true;
}

bool BroadenFFT(const double* pX, const double* pI, int n, double dV, double alpha, double* pOut)
{
    const double span = std::fabs(pX[n - 1] - pX[0]);
    if (span == 0.0)
    {
        LogMessage("[BroadenedIVFFT] The voltages of the line span nothing");
        return false;
    }
    const int length = 1 << Log2Ceil(n);
    double real[CURVE_LINE_MAX_POINTS] = {};
    double imaginary[CURVE_LINE_MAX_POINTS] = {};
    for (int k = 0; k < n; ++k)
        real[k] = std::fabs(RatioOrOne(pI[k], pX[k])) * std::exp(-alpha * std::fabs(pX[k]));
    if (!CImageSTM::DirectFFT(real, imaginary, length, false, true))
        return false;
    for (int k = 0; k < length; ++k)
    {
        const int frequency = k < length / 2 ? k : length - k;
        const double filter = 1.0 / (1.0 + frequency * dV / span);
        real[k] *= filter;
        imaginary[k] *= filter;
    }
    if (!CImageSTM::DirectFFT(real, imaginary, length, true, true))
        return false;
    for (int i = 0; i < n; ++i)
        pOut[i] = real[i] / length * std::exp(alpha * std::fabs(pX[i]));
    return true;
}

enum class Denominator
{
    MeanRatio,
    RealSpace,
    FFT
};

int Normalize(const double* pX, double* pI, int n, int w, Denominator kind, double dV, double alpha,
              const char* caller)
{
    if (n < 1 || IsLongLine(n, caller))
        return -1;
    if (n < 3)
    {
        LogMessage("[%s] A line of %d points has no derivative", caller, n);
        return -1;
    }
    double derivative[CURVE_LINE_MAX_POINTS];
    double denominator[CURVE_LINE_MAX_POINTS];
    LocalSlopes(pX, pI, n, w, derivative);
    bool bDone = true;
    if (kind == Denominator::MeanRatio)
    {
        int h = w <= 0 ? n / 28 : w;
        if (h < 1)
            h = 1;
        if (h > n / 2)
        {
            LogMessage("[%s] A half-width of %d does not fit a line of %d points", caller, h, n);
            return -1;
        }
        MeanAbsRatios(pX, pI, n, h, denominator);
    }
    else if (kind == Denominator::RealSpace)
        bDone = BroadenRealSpace(pX, pI, n, dV, alpha, denominator);
    else
        bDone = BroadenFFT(pX, pI, n, dV, alpha, denominator);
    if (!bDone)
        return -1;
    for (int i = 0; i < n; ++i)
    {
        const double ratio = std::fabs(derivative[i]) / std::fabs(denominator[i]);
        // Where I/V vanishes the quotient has no value; 0 keeps the line drawable.
        pI[i] = std::isfinite(ratio) ? ratio : 0.0;
    }
    return 0;
}

// What one filter of the live display gives besides the values.
struct ChannelFilterResult_t
{
    float slope = 0.0f;
    float intercept = 0.0f;
    float offset = 0.0f;
};

float MeanOf(const float* pValues, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += pValues[i];
    return static_cast<float>(sum / count);
}

int FilterGround(float* pValues, int& count, ChannelFilterResult_t&)
{
    std::fill_n(pValues, count, 0.0f);
    return 0;
}

int FilterPlane(float* pValues, int& count, ChannelFilterResult_t& result)
{
    const int stride = std::max(count / 32, 1);
    const int points = (count - 1) / stride + 1;
    float slope = 0.0f;
    float intercept = 0.0f;
    if (FitLineStrided(pValues, stride, points, &slope, &intercept) != 0)
        return -1;
    result.slope = slope;
    result.intercept = intercept;
    return 0;
}

int FilterOffset(float* pValues, int& count, ChannelFilterResult_t& result)
{
    result.offset = MeanOf(pValues, count);
    return 0;
}

int FilterSpectrum(float* pValues, int& count, ChannelFilterResult_t&)
{
    if (IsLongLine(count, "ApplyChannelFilter"))
        return -1;
    // The window and pi in single precision, as the display has always drawn them.
    constexpr float PI_SINGLE = 3.1415927f;
    const float mean = MeanOf(pValues, count);
    float real[CURVE_LINE_MAX_POINTS];
    float imaginary[CURVE_LINE_MAX_POINTS] = {};
    for (int i = 0; i < count; ++i)
        real[i] = (pValues[i] - mean) * (0.54f + 0.46f * std::sin(PI_SINGLE * i / count));
    if (!CImageSTM::DirectFFTFloat(real, imaginary, count, false, true))
        return -1;
    count /= 2;
    for (int i = 0; i < count; ++i)
        pValues[i] = real[i] * real[i] + imaginary[i] * imaginary[i];
    return 0;
}

int FilterDerivative(float* pValues, int& count, ChannelFilterResult_t&)
{
    return ForwardDifference(pValues, count);
}

struct ChannelFilter_t
{
    const char* pszName;
    int (*pFilter)(float* pValues, int& count, ChannelFilterResult_t& result);
};

constexpr ChannelFilter_t CHANNEL_FILTERS[] = {
    {"Gnd", FilterGround},   {"Plane", FilterPlane},     {"Offset", FilterOffset},
    {"FFT", FilterSpectrum}, {"Deri", FilterDerivative},
};
} // namespace

int SmoothMovingAverage(double* pY, int n, int w)
{
    // An even window has no centre; the next odd one has.
    const int h = w / 2;
    if (n <= 0 || h <= 0)
        return 0;
    std::vector<double> input;
    try
    {
        input.assign(pY, pY + n);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[SmoothMovingAverage] No memory for a line of %d points", n);
        return -1;
    }
    for (int k = h; k < n - h; ++k)
    {
        double sum = 0.0;
        for (int j = k - h; j <= k + h; ++j)
            sum += input[j];
        pY[k] = sum / (2 * h + 1);
    }
    return 0;
}

void SubtractValueAtZeroCrossing(const double* pX, double* pY, int n)
{
    if (!pX || !pY)
        return;
    // A sweep may end at 0: its last point is looked at too.
    for (int i = 0; i < n; ++i)
    {
        if (pX[i] == 0.0)
        {
            SubtractFromAll(pY, n, pY[i]);
            return;
        }
        if (i + 1 < n && ((pX[i] < 0.0 && pX[i + 1] > 0.0) || (pX[i] > 0.0 && pX[i + 1] < 0.0)))
        {
            SubtractFromAll(pY, n, pY[i] - pX[i] * (pY[i + 1] - pY[i]) / (pX[i + 1] - pX[i]));
            return;
        }
    }
}

void SubtractValueAtMinX(const double* pX, double* pY, int n)
{
    if (!pX || !pY || n <= 0)
        return;
    SubtractFromAll(pY, n, pX[0] > pX[n - 1] ? pY[n - 1] : pY[0]);
}

void SubtractValueAtMaxX(const double* pX, double* pY, int n)
{
    if (!pX || !pY || n <= 0)
        return;
    SubtractFromAll(pY, n, pX[0] < pX[n - 1] ? pY[n - 1] : pY[0]);
}

double SimpsonIntegral(const double* pX, const double* pY, int n)
{
    if (n < 2)
        return 0.0;
    double sum = pY[0] + pY[n - 1];
    for (int k = 1; k < n - 1; ++k)
        sum += (k % 2 == 1 ? 4.0 : 2.0) * pY[k];
    return std::fabs(pX[1] - pX[0]) / 3.0 * sum;
}

int DerivativeByLocalSlope(const double* pX, double* pY, int n, int w)
{
    if (IsLongLine(n, "DerivativeByLocalSlope"))
        return -1;
    if (n < 3)
    {
        LogMessage("[DerivativeByLocalSlope] A line of %d points has no derivative", n);
        return -1;
    }
    double slopes[CURVE_LINE_MAX_POINTS];
    LocalSlopes(pX, pY, n, w, slopes);
    for (int i = 0; i < n; ++i)
        pY[i] = slopes[i];
    return 0;
}

int MeanAbsRatioInWindow(const double* pX, double* pY, int n, int h)
{
    if (n <= 0 || IsLongLine(n, "MeanAbsRatioInWindow") || h < 0 || h > n / 2)
        return -1;
    double ratios[CURVE_LINE_MAX_POINTS];
    MeanAbsRatios(pX, pY, n, h, ratios);
    for (int i = 0; i < n; ++i)
        pY[i] = ratios[i];
    return 0;
}

int BroadenedIVRealSpace(const double* pX, double* pI, int n, double dV, double alpha)
{
    if (n < 1 || IsLongLine(n, "BroadenedIVRealSpace"))
        return -1;
    double broadened[CURVE_LINE_MAX_POINTS];
    if (!BroadenRealSpace(pX, pI, n, dV, alpha, broadened))
        return -1;
    for (int i = 0; i < n; ++i)
        pI[i] = broadened[i];
    return 0;
}

int BroadenedIVFFT(const double* pX, double* pI, int n, double dV, double alpha)
{
    if (n < 1 || IsLongLine(n, "BroadenedIVFFT"))
        return -1;
    double broadened[CURVE_LINE_MAX_POINTS];
    if (!BroadenFFT(pX, pI, n, dV, alpha, broadened))
        return -1;
    for (int i = 0; i < n; ++i)
        pI[i] = broadened[i];
    return 0;
}

int NormalizedDerivative(const double* pX, double* pI, int n, int w)
{
    return Normalize(pX, pI, n, w, Denominator::MeanRatio, 0.0, 0.0, "NormalizedDerivative");
}

int NormalizedDerivativeRealSpace(const double* pX, double* pI, int n, double dV, double alpha, int w)
{
    return Normalize(pX, pI, n, w, Denominator::RealSpace, dV, alpha, "NormalizedDerivativeRealSpace");
}

int NormalizedDerivativeFFT(const double* pX, double* pI, int n, double dV, double alpha, int w)
{
    return Normalize(pX, pI, n, w, Denominator::FFT, dV, alpha, "NormalizedDerivativeFFT");
}

int ForwardDifference(float* pValues, int n)
{
    if (!pValues || n < 1 || IsLongLine(n, "ForwardDifference"))
        return -1;
    float differences[CURVE_LINE_MAX_POINTS];
    for (int i = 0; i + 1 < n; ++i)
        differences[i] = pValues[i + 1] - pValues[i];
    // The last value takes the difference two places before it; a line too short for that takes the
    // one difference it has, and a single sample has none.
    if (n >= 3)
        differences[n - 1] = differences[n - 3];
    else
        differences[n - 1] = n == 2 ? differences[0] : 0.0f;
    std::copy_n(differences, n, pValues);
    return 0;
}

int ApplyChannelFilter(float* pValues, int* pCount, const char* pszFilter, float* pSlope, float* pIntercept,
                       float* pOffset)
{
    if (!pValues || !pCount || !pszFilter || !pSlope || !pIntercept || !pOffset || *pCount < 1)
        return -1;
    *pSlope = *pIntercept = *pOffset = 0.0f;
    for (const ChannelFilter_t& filter : CHANNEL_FILTERS)
    {
        if (std::strcmp(filter.pszName, pszFilter) != 0)
            continue;
        ChannelFilterResult_t result;
        const int code = filter.pFilter(pValues, *pCount, result);
        *pSlope = result.slope;
        *pIntercept = result.intercept;
        *pOffset = result.offset;
        return code;
    }
    return 0;
}
