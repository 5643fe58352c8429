#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "acquisition/GlobalAccessors.h"
#include "bench/data_model/BenchSettings.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"

namespace
{
constexpr int IMAGE_SIZE = 4096;

// A 4096 x 4096 image of smooth terrain with noise, over the grey palette.
std::unique_ptr<CImageSTM> MakeImage()
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(IMAGE_SIZE, IMAGE_SIZE);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (int r = 0; r < IMAGE_SIZE; ++r)
        for (int c = 0; c < IMAGE_SIZE; ++c)
            pImage->m_mxData[r][c] = std::sin(r * 0.01) * std::cos(c * 0.013) + noise(random);
    pImage->UpdateLimits();
    return pImage;
}

// The display bitmap of the whole image for a destination of side x side pixels, the
// resampling of the method included; the rate counts the image's pixels.
void Build(benchmark::State& state, const char* pszMethod, int bitsPerPixel, int side)
{
    const CBenchSettings settings(pszMethod);
    const std::unique_ptr<CImageSTM> pImage = MakeImage();
    for (auto _ : state)
    {
        pImage->SetRedraw(TRUE);
        int width = 0;
        int height = 0;
        const int result = pImage->BuildDisplayBitmap(false, side, side, bitsPerPixel, false, &width, &height,
                                                      nullptr, false);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(pImage->m_pBitmapBits);
    }
    state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(IMAGE_SIZE) * IMAGE_SIZE / 1e6,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

// At the image's own size: a full-resolution view or export.
void BM_DisplayBitmapNearest24(benchmark::State& state)
{
    Build(state, "None", 24, IMAGE_SIZE);
}

void BM_DisplayBitmapNearest32(benchmark::State& state)
{
    Build(state, "None", 32, IMAGE_SIZE);
}

void BM_DisplayBitmapLinear24(benchmark::State& state)
{
    Build(state, "Linear", 24, IMAGE_SIZE);
}

// Into a view of 1000 x 1000 pixels, where the bilinear resampling of the matrix does the work.
void BM_DisplayBitmapLinearIntoView(benchmark::State& state)
{
    Build(state, "Linear", 32, 1000);
}

void BM_DisplayBitmapSplinesIntoView(benchmark::State& state)
{
    Build(state, "Splines", 32, 1000);
}
} // namespace

BENCHMARK(BM_DisplayBitmapNearest24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayBitmapNearest32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayBitmapLinear24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayBitmapLinearIntoView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayBitmapSplinesIntoView)->Unit(benchmark::kMillisecond);
