#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Measure.h"
#include "modes/calibration/ExponentialCorrection.h"

namespace
{
constexpr int SIDE = 512;
// 15 kHz over lines of 5 Hz: 1500 samples a line.
constexpr double SAMPLING_HZ = 15000.0;
constexpr double LINE_HZ = 5.0;
constexpr int SAMPLES = 1500;
constexpr double SCAN_DAC = 10.0 * 65536.0 / 300.0;

const CImageSTM& Input()
{
    static const std::unique_ptr<CImageSTM> pImage = []
    {
        auto pNew = std::make_unique<CImageSTM>();
        pNew->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pNew->m_mxData[r][c] = 1e-5 * c * c + 1e-4 * ((r * 7 + c * 13) % 17);
        pNew->UpdateLimits();
        pNew->SetXAmplitude(CMeasure(1000.0, "nm"));
        pNew->SetYAmplitude(CMeasure(1000.0, "nm"));
        pNew->SetXCalibration(CMeasure(100.0, "nm/V"));
        pNew->SetZAmplitude(CMeasure(1.0, "V"));
        pNew->SetXFrequency(CMeasure(LINE_HZ, "Hz"));
        pNew->SetSamplingFrequency(SAMPLING_HZ);
        pNew->SetXScanDirection(1);
        pNew->SetYScanDirection(1);
        return pNew;
    }();
    return *pImage;
}

// The fit's first pass: the column profile, its parabola and the 21 x 201 grid.
void BM_CreepFirstPass(benchmark::State& state)
{
    const CImageSTM& image = Input();
    for (auto _ : state)
    {
        bool bPassDone = false;
        CExponentialCorrection correction;
        correction.Run(
            image, [&bPassDone] { return bPassDone; },
            [&bPassDone](int iCode, double, double)
            { bPassDone = iCode == CExponentialCorrection::NOTICE_PASS; });
        benchmark::DoNotOptimize(correction.GetBestError());
    }
}
BENCHMARK(BM_CreepFirstPass)->Unit(benchmark::kMillisecond);

// The yardstick: the same profile, parabola and grid as plain loops in one function.
void BM_CreepPlainLoop(benchmark::State& state)
{
    const CImageSTM& image = Input();
    for (auto _ : state)
    {
        std::vector<double> x(SIDE);
        std::vector<double> y(SIDE);
        for (int j = 0; j < SIDE; ++j)
        {
            double s = 0.0;
            for (int r = 0; r < SIDE; ++r)
                s += image.m_mxData[r][SIDE - 1 - j];
            y[j] = s / SIDE * 3276.8;
            x[j] = -SCAN_DAC / 2.0 + j * SCAN_DAC / (SIDE - 1);
        }
        double c[3];
        FitParabola(x.data(), y.data(), SIDE, c);
        std::vector<double> t(SAMPLES);
        std::vector<double> f(SAMPLES);
        std::vector<double> g(SAMPLES);
        for (int k = 0; k < SAMPLES; ++k)
        {
            t[k] = -SCAN_DAC / 2.0 + k * SCAN_DAC / SAMPLES;
            f[k] = c[0] + c[1] * t[k] + c[2] * t[k] * t[k];
        }
        const double dt = t[1] - t[0];
        double best = 1.7976931348623157e308;
        for (int iC = 0; iC <= 20; ++iC)
            for (int iI = 0; iI <= 200; ++iI)
            {
                const double C = iC * 0.0005;
                const double I = iI * 0.01;
                const double r = std::pow(1.0 - C * dt, SAMPLES - 1);
                const double d = I / C;
                double lag = 0.0;
                bool bFinite = true;
                for (int n = 0; n < 25; ++n)
                {
                    const double next = d + r * (-lag - d);
                    bFinite = std::isfinite(next);
                    if (!bFinite)
                        break;
                    const bool bDone = std::fabs(next - lag) <= 0.001;
                    lag = next;
                    if (bDone)
                        break;
                }
                if (!bFinite)
                    continue;
                double a = -lag;
                g[0] = f[0] + a - lag;
                for (int k = 1; k < SAMPLES; ++k)
                {
                    a = dt * I + (1.0 - dt * C) * a;
                    g[k] = f[k] + a - lag;
                }
                double slope = 0.0;
                double intercept = 0.0;
                LinearRegression(t.data(), g.data(), SAMPLES, &slope, &intercept);
                double e = 0.0;
                for (int k = 0; k < SAMPLES; ++k)
                {
                    const double dk = g[k] - (intercept + slope * t[k]);
                    e += dk * dk;
                }
                best = std::min(best, e / SAMPLES);
            }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_CreepPlainLoop)->Unit(benchmark::kMillisecond);

constexpr int ACCUMULATION_SAMPLES = 1024;

std::vector<double> AccumulationInput()
{
    std::vector<double> arrInput(ACCUMULATION_SAMPLES);
    for (int i = 0; i < ACCUMULATION_SAMPLES; ++i)
        arrInput[i] = 1e-3 * i * i - 0.5 * i;
    return arrInput;
}

// One trial's lag over a line of 1024 samples.
void BM_ExponentialAccumulation1024(benchmark::State& state)
{
    const std::vector<double> arrInput = AccumulationInput();
    std::vector<double> arrOutput(ACCUMULATION_SAMPLES);
    for (auto _ : state)
    {
        double lfState = 12.5;
        benchmark::DoNotOptimize(lfState);
        CExponentialCorrection::AddExponentialAccumulation(0.002, 0.7, 1.25, ACCUMULATION_SAMPLES,
                                                           arrInput.data(), arrOutput.data(), lfState);
        benchmark::DoNotOptimize(arrOutput.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExponentialAccumulation1024);

// The yardstick: the same recursion written inline.
void BM_ExponentialAccumulationPlainLoop1024(benchmark::State& state)
{
    const std::vector<double> arrInput = AccumulationInput();
    std::vector<double> arrOutput(ACCUMULATION_SAMPLES);
    const double* pInput = arrInput.data();
    double* pOutput = arrOutput.data();
    for (auto _ : state)
    {
        double s = 12.5;
        benchmark::DoNotOptimize(s);
        const double r = 1.0 - 0.002 * 1.25;
        const double g = 0.7 * 1.25;
        double y = -s;
        pOutput[0] = pInput[0] - 2.0 * s;
        for (int i = 1; i < ACCUMULATION_SAMPLES; ++i)
        {
            y = r * y + g;
            pOutput[i] = pInput[i] + y - s;
        }
        benchmark::DoNotOptimize(pOutput);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExponentialAccumulationPlainLoop1024);
} // namespace
