#include "process/StreamerSpectrum.h"

#include <algorithm>
#include <cmath>

#include "data/CurveFFT.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "foundation/UnitAlgebra.h"

namespace
{
constexpr double LOCK_IN_RATE_KHZ = 50000.0;
constexpr double PEAK_THRESHOLD = 0.05;
constexpr double POWER_PEAK_THRESHOLD = 0.0025;

int DecimationOrRefusal(double lfDecimation, double lfTyped)
{
    return lfTyped > 0.0 && std::isfinite(lfDecimation) ? ClampStreamerDecimation(std::round(lfDecimation))
                                                        : -1;
}
} // namespace

double GetStreamerRate(int iSource, double lfSamplingFrequencyHz)
{
    return iSource == STREAMER_SOURCE_ANALOG_INPUT ? lfSamplingFrequencyHz / 1000.0 : LOCK_IN_RATE_KHZ;
}

int ClampStreamerDecimation(double lfDecimation)
{
    if (!(lfDecimation > STREAMER_MIN_DECIMATION))
        return STREAMER_MIN_DECIMATION;
    return lfDecimation >= STREAMER_MAX_DECIMATION ? STREAMER_MAX_DECIMATION : static_cast<int>(lfDecimation);
}

double GetStreamerBandwidth(double lfRate, int iDecimation)
{
    return lfRate / (8.0 * iDecimation);
}

double GetStreamerResolution(double lfRate, int iDecimation)
{
    return lfRate * 1000.0 / (static_cast<double>(STREAMER_RECORD_SAMPLES) * iDecimation);
}

int GetStreamerDecimationFromBandwidth(double lfRate, double lfBandwidth)
{
    return DecimationOrRefusal(lfRate / (8.0 * lfBandwidth), lfBandwidth);
}

int GetStreamerDecimationFromResolution(double lfRate, double lfResolution)
{
    return DecimationOrRefusal(lfRate * 1000.0 / (STREAMER_RECORD_SAMPLES * lfResolution), lfResolution);
}

bool AddStreamerRecord(const CCurve& record, CCurveFFT& spectrum, std::vector<double>& arrReal,
                       std::vector<double>& arrImaginary)
{
    if (record.GetNumberOfLines() < 1 || record.GetNumberOfPoints(0) != STREAMER_RECORD_SAMPLES)
        return false;
    const double* pY = record.GetYLine(0);
    arrReal.assign(pY, pY + STREAMER_RECORD_SAMPLES);
    arrImaginary.assign(STREAMER_RECORD_SAMPLES, 0.0);
    if (!CImageSTM::DirectFFT(arrReal.data(), arrImaginary.data(), STREAMER_RECORD_SAMPLES, false, false))
        return false;
    const double lfScale = 2.0 * record.GetXRange().GetValue("s") / STREAMER_RECORD_SAMPLES;
    for (int i = 1; i < STREAMER_SPECTRUM_BINS; ++i)
    {
        arrReal[static_cast<std::size_t>(i)] *= lfScale;
        arrImaginary[static_cast<std::size_t>(i)] *= lfScale;
    }
    spectrum.AddSpectrum(arrReal.data(), arrImaginary.data(), DivideUnits(record.GetYUnit(), "Hz"), false);
    return true;
}

bool FindStreamerPeakLimits(const CCurveFFT& spectrum, double* plfMinimum, double* plfMaximum)
{
    const int n = spectrum.GetNumberOfLines() > 0 ? spectrum.GetNumberOfPoints(0) : 0;
    if (n < 2)
        return false;
    double lfSum = 0.0;
    int b = 1;
    for (int i = 1; i < n; ++i)
    {
        lfSum += spectrum.GetY(0, i);
        if (spectrum.GetY(0, i) > spectrum.GetY(0, b))
            b = i;
    }
    const double m = lfSum / (n - 1);
    const double t =
        (spectrum.GetSpectrumType() == CCurveFFT::SPECTRUM_POWER ? POWER_PEAK_THRESHOLD : PEAK_THRESHOLD) *
        (spectrum.GetY(0, b) - m);
    int j = 0;
    for (int i = b; i >= 0; --i)
        if (spectrum.GetY(0, i) - m < t)
        {
            j = i;
            break;
        }
    int k = n;
    for (int i = b; i < n; ++i)
        if (spectrum.GetY(0, i) - m < t)
        {
            k = i;
            break;
        }
    *plfMinimum = spectrum.GetX(0, std::max(3 * j - 2 * b, 0));
    *plfMaximum = spectrum.GetX(0, std::min(3 * k - 2 * b, n - 1));
    return true;
}
