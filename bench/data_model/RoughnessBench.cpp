#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "data/ImageHistogram.h"
#include "data/ImageSTM.h"

namespace
{
constexpr int SIDE = 2048;
constexpr int BINS = 100;

const CImageSTM& Input()
{
    static const std::unique_ptr<CImageSTM> pImage = []
    {
        auto pNew = std::make_unique<CImageSTM>();
        pNew->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pNew->m_mxData[r][c] =
                    std::sin(0.01 * r) * std::cos(0.013 * c) + 1e-3 * ((r * 7 + c * 13) % 17);
        pNew->UpdateLimits();
        return pNew;
    }();
    return *pImage;
}

// The yardstick: the same sums in two plain passes over the rows, the bins counted in the first.
void BM_RoughnessPlainTwoPasses(benchmark::State& state)
{
    const CImageSTM& image = Input();
    const double a = image.GetMinimum();
    const double b = image.GetMaximum();
    std::vector<int> bins(BINS);
    for (auto _ : state)
    {
        std::fill(bins.begin(), bins.end(), 0);
        double sum = 0.0;
        long long n = 0;
        for (int r = 0; r < SIDE; ++r)
        {
            const double* pRow = image.m_mxData[r];
            for (int c = 0; c < SIDE; ++c)
            {
                const double v = pRow[c];
                if (!(a <= v && v <= b))
                    continue;
                ++bins[std::clamp(static_cast<int>(std::floor((v - a) / (b - a) * BINS)), 0, BINS - 1)];
                sum += v;
                ++n;
            }
        }
        const double mean = sum / n;
        double absolute = 0.0, squares = 0.0, cubes = 0.0, fourths = 0.0;
        double smallest = b, largest = a;
        for (int r = 0; r < SIDE; ++r)
        {
            const double* pRow = image.m_mxData[r];
            for (int c = 0; c < SIDE; ++c)
            {
                const double v = pRow[c];
                if (!(a <= v && v <= b))
                    continue;
                const double g = v - mean;
                absolute += std::fabs(g);
                squares += g * g;
                cubes += g * g * g;
                fourths += g * g * g * g;
                smallest = std::min(smallest, v);
                largest = std::max(largest, v);
            }
        }
        benchmark::DoNotOptimize(absolute + squares + cubes + fourths + smallest + largest);
    }
}
BENCHMARK(BM_RoughnessPlainTwoPasses)->Unit(benchmark::kMillisecond);

// The roughness figures and height histogram of the roughness dialog.
void BM_RoughnessStatistics(benchmark::State& state)
{
    const CImageSTM& image = Input();
    std::vector<int> bins(BINS);
    for (auto _ : state)
    {
        std::fill(bins.begin(), bins.end(), 0);
        double mean = 0.0, rms = 0.0, ra = 0.0, skewness = 0.0, kurtosis = 0.0, minimum = 0.0, maximum = 0.0,
               range = 0.0;
        ComputeImageHistogram(&image, image.GetMinimum(), image.GetMaximum(), bins.data(), BINS, &mean, &rms,
                              &ra, &skewness, &kurtosis, &minimum, &maximum, &range, 1.0);
        benchmark::DoNotOptimize(rms + kurtosis);
    }
}
BENCHMARK(BM_RoughnessStatistics)->Unit(benchmark::kMillisecond);
} // namespace
