#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <random>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/ThreadManager.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/SubtractPlane.h"

#ifdef ZOLT_HAVE_FFTW
#include <fftw3.h>
#endif

namespace
{
constexpr int SIDE = 2048;

// One tilted, noisy image of SIDE x SIDE, the same for every run compared.
const CImageSTM& TestImage()
{
    static std::unique_ptr<CImageSTM> s_pImage;
    if (!s_pImage)
    {
        s_pImage = std::make_unique<CImageSTM>();
        s_pImage->SetSize(SIDE, SIDE);
        std::mt19937_64 random(SIDE);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                s_pImage->m_mxData[r][c] = 3.0 + 0.01 * c - 0.02 * r + noise(random);
        s_pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
        s_pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
        s_pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        s_pImage->UpdateZAmplitude();
    }
    return *s_pImage;
}

void PlaneFitAndSubtraction(benchmark::State& state)
{
    const CImageSTM& image = TestImage();
    const int first = 0;
    const int end = SIDE;
    PlaneSamples_t samples;
    samples.pFirstColumns = samples.pFirstRows = &first;
    samples.pEndColumns = samples.pEndRows = &end;
    samples.nRectangles = 1;
    for (auto _ : state)
    {
        std::unique_ptr<CImageSTM> pFlat(
            SubtractPlane(&image, 1, SIDE, 1, SIDE, samples, nullptr, nullptr, nullptr));
        benchmark::DoNotOptimize(pFlat->m_mxData[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(PlaneFitAndSubtraction)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: a new buffer holding the values less the least-squares plane, fitted by a plain
// loop over the nine sums and Cramer's rule, and the new limits.
void PlaneFitAndSubtractionPlainLoop(benchmark::State& state)
{
    const CImageSTM& image = TestImage();
    for (auto _ : state)
    {
        std::vector<double> result(static_cast<std::size_t>(SIDE) * SIDE);
        double s[9] = {};
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
            {
                const double z = image.m_mxData[r][c];
                s[0] += 1.0;
                s[1] += c;
                s[2] += r;
                s[3] += static_cast<double>(c) * c;
                s[4] += static_cast<double>(r) * r;
                s[5] += static_cast<double>(c) * r;
                s[6] += z;
                s[7] += c * z;
                s[8] += r * z;
            }
        auto det = [](double a, double b, double c, double d, double e, double f, double g, double h,
                      double i) { return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g); };
        const double d = det(s[0], s[1], s[2], s[1], s[3], s[5], s[2], s[5], s[4]);
        const double a = det(s[6], s[1], s[2], s[7], s[3], s[5], s[8], s[5], s[4]) / d;
        const double bc = det(s[0], s[6], s[2], s[1], s[7], s[5], s[2], s[8], s[4]) / d;
        const double br = det(s[0], s[1], s[6], s[1], s[3], s[7], s[2], s[5], s[8]) / d;
        double maximum = -DBL_MAX;
        double minimum = DBL_MAX;
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
            {
                const double v = image.m_mxData[r][c] - (a + bc * c + br * r);
                result[static_cast<std::size_t>(r) * SIDE + c] = v;
                maximum = std::max(maximum, v);
                minimum = std::min(minimum, v);
            }
        benchmark::DoNotOptimize(result.data());
        benchmark::DoNotOptimize(maximum - minimum);
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(PlaneFitAndSubtractionPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void AutoCorrelationProcess(benchmark::State& state)
{
    CLogger logger;
    CThreadManager threads;
    CImageSTM image(&TestImage());
    for (auto _ : state)
    {
        CGraphProcessAutoCorrelation process(false, true, false);
        CGraph* pOutput = nullptr;
        if (process.Run(&image, &pOutput, false) != 0)
            state.SkipWithError("The auto-correlation failed");
        benchmark::DoNotOptimize(pOutput);
        delete pOutput;
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(AutoCorrelationProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZOLT_HAVE_FFTW
// The yardstick: the same circular auto-correlation of the n x n square through FFTW's measured
// real-input plans (forward, squared magnitude, inverse), then the centred window copied out into a
// new buffer, as the process's result is a new image.
void AutoCorrelationFftwMeasured(benchmark::State& state)
{
    const CImageSTM& image = TestImage();
    const int n = SIDE;
    const int half = n / 2 + 1;
    double* pReal = fftw_alloc_real(static_cast<std::size_t>(n) * n);
    fftw_complex* pSpectrum = fftw_alloc_complex(static_cast<std::size_t>(n) * half);
    const fftw_plan forward = fftw_plan_dft_r2c_2d(n, n, pReal, pSpectrum, FFTW_MEASURE);
    const fftw_plan inverse = fftw_plan_dft_c2r_2d(n, n, pSpectrum, pReal, FFTW_MEASURE);
    for (auto _ : state)
    {
        std::vector<double> output(static_cast<std::size_t>(n) * n);
        for (int r = 0; r < n; ++r)
            std::copy_n(image.m_mxData[r], n, pReal + static_cast<std::size_t>(r) * n);
        fftw_execute(forward);
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) * half; ++i)
        {
            pSpectrum[i][0] = pSpectrum[i][0] * pSpectrum[i][0] + pSpectrum[i][1] * pSpectrum[i][1];
            pSpectrum[i][1] = 0.0;
        }
        fftw_execute(inverse);
        const double scale = 1.0 / (static_cast<double>(n) * n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                output[static_cast<std::size_t>(r) * n + c] =
                    pReal[static_cast<std::size_t>((r + half) % n) * n + (c + half) % n] * scale;
        benchmark::DoNotOptimize(output.data());
    }
    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
    fftw_free(pReal);
    fftw_free(pSpectrum);
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(AutoCorrelationFftwMeasured)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
} // namespace
