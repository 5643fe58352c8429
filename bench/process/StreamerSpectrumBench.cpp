#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "data/ImageSTM.h"
#include "process/StreamerSpectrum.h"

namespace
{
const CCurve& Record()
{
    static const std::unique_ptr<CCurve> pRecord = []
    {
        auto pNew = std::make_unique<CCurve>("ms", "V", 0);
        pNew->SetSize(1, STREAMER_RECORD_SAMPLES, true);
        for (int i = 0; i < STREAMER_RECORD_SAMPLES; ++i)
            pNew->SetPoint(0, i, i * 20e-6, std::sin(0.0767 * i) + 1e-3 * ((i * 7) % 13));
        pNew->UpdateLimits(false);
        return pNew;
    }();
    return *pRecord;
}

// One record into the running spectrum: the copy, the FFT, the scaling and the average.
void BM_StreamerRecordProcessed(benchmark::State& state)
{
    const CCurve& record = Record();
    CCurveFFT spectrum(&record);
    spectrum.Setup(&record, CCurveFFT::SPECTRUM_MODULUS_POWER, "KHz", STREAMER_SPECTRUM_BINS);
    std::vector<double> arrReal;
    std::vector<double> arrImaginary;
    for (auto _ : state)
    {
        AddStreamerRecord(record, spectrum, arrReal, arrImaginary);
        benchmark::DoNotOptimize(spectrum.GetY(0, 1));
    }
}
BENCHMARK(BM_StreamerRecordProcessed)->Unit(benchmark::kMicrosecond);

// The yardstick: the FFT of the same 8192 values alone.
void BM_StreamerFFTAlone(benchmark::State& state)
{
    const CCurve& record = Record();
    std::vector<double> arrReal(STREAMER_RECORD_SAMPLES);
    std::vector<double> arrImaginary(STREAMER_RECORD_SAMPLES);
    for (auto _ : state)
    {
        const double* pY = record.GetYLine(0);
        std::copy(pY, pY + STREAMER_RECORD_SAMPLES, arrReal.begin());
        std::fill(arrImaginary.begin(), arrImaginary.end(), 0.0);
        CImageSTM::DirectFFT(arrReal.data(), arrImaginary.data(), STREAMER_RECORD_SAMPLES, false, false);
        benchmark::DoNotOptimize(arrReal[1]);
    }
}
BENCHMARK(BM_StreamerFFTAlone)->Unit(benchmark::kMicrosecond);
} // namespace
