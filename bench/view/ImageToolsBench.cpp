#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/data_model/BenchSettings.h"
#include "data/CurveProfile.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/Mx.h"
#include "platform/ui/GuiApplication.h"
#include "shell/CommonApp.h"
#include "view/DialogEquali.h"
#include "view/DialogFFTReverse.h"

namespace
{
std::unique_ptr<CImageSTM> MakeImage(int side)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(side, side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            pImage->m_mxData[r][c] =
                std::sin(r * 0.01) + 0.5 * std::cos(c * 0.02) + 0.001 * ((r * 7 + c) % 11);
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
    pImage->UpdateLimits();
    pImage->UpdateZAmplitude();
    return pImage;
}

constexpr int PROFILE_SIDE = 4096;

// The profile curve along the whole diagonal of a 4096 x 4096 image.
void BM_ProfileAlongTheDiagonal4096(benchmark::State& state)
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage(PROFILE_SIDE);
    CGraphicLayerProfiles layer;
    CArray<CPoint> points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(PROFILE_SIDE - 1, PROFILE_SIDE - 1));
    for (auto _ : state)
    {
        layer.SetPoints(points);
        std::unique_ptr<CCurveProfile> pCurve(pImage->BuildProfile(&layer, false));
        benchmark::DoNotOptimize(pCurve.get());
    }
}

// The yardstick: the same pixels read by a plain loop into a plain array.
void BM_PlainDiagonalRead4096(benchmark::State& state)
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage(PROFILE_SIDE);
    std::vector<double> values(PROFILE_SIDE);
    for (auto _ : state)
    {
        for (int i = 0; i < PROFILE_SIDE; ++i)
            values[i] = pImage->m_mxData[i][i];
        benchmark::DoNotOptimize(values.data());
    }
}

// The equalisation dialog's histogram and statistics of a 4096 x 4096 image.
void BM_EqualisationHistogram4096(benchmark::State& state)
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage(PROFILE_SIDE);
    CDialogEquali dialog(pImage.get(), nullptr);
    for (auto _ : state)
    {
        dialog.ComputeHistogram();
        benchmark::DoNotOptimize(dialog.GetHistogram().data());
    }
}

// The yardstick: one plain pass counting the same bins and summing the same moments.
void BM_PlainHistogram4096(benchmark::State& state)
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage(PROFILE_SIDE);
    std::vector<int> counts(CDialogEquali::BINS);
    for (auto _ : state)
    {
        std::fill(counts.begin(), counts.end(), 0);
        const double minimum = pImage->GetMinimum();
        const double range = pImage->GetMaximum() - minimum;
        double sum = 0.0;
        double squares = 0.0;
        for (int r = 0; r < PROFILE_SIDE; ++r)
            for (int c = 0; c < PROFILE_SIDE; ++c)
            {
                const double v = pImage->m_mxData[r][c];
                ++counts[std::clamp(static_cast<int>(std::floor((v - minimum) / range * CDialogEquali::BINS)),
                                    0, CDialogEquali::BINS - 1)];
                sum += v;
                squares += v * v;
            }
        benchmark::DoNotOptimize(sum + squares);
        benchmark::DoNotOptimize(counts.data());
    }
}

constexpr int REVERSE_SIDE = 1024;

// The inverse FFT dialog's reverse image at 1024 x 1024.
void BM_ReverseFFT1024(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    const CBenchSettings settings("None");
    CCommonApp app;
    const std::unique_ptr<CImageSTM> pImage = MakeImage(REVERSE_SIDE);
    CDialogFFTReverse dialog(pImage.get(), nullptr);
    for (auto _ : state)
    {
        dialog.ComputeReverse();
        benchmark::DoNotOptimize(dialog.GetResult());
    }
}

// The yardstick: one inverse 2D transform of that size.
void BM_InverseFFT1024(benchmark::State& state)
{
    CMx<double> re;
    CMx<double> im;
    re.SetSize(REVERSE_SIDE, REVERSE_SIDE);
    im.SetSize(REVERSE_SIDE, REVERSE_SIDE);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int r = 0; r < REVERSE_SIDE; ++r)
            for (int c = 0; c < REVERSE_SIDE; ++c)
            {
                re[r][c] = std::sin(r * 0.01 + c * 0.02);
                im[r][c] = 0.0;
            }
        state.ResumeTiming();
        benchmark::DoNotOptimize(CImageSTM::InverseFFT(re, im, true));
    }
}
} // namespace

BENCHMARK(BM_ProfileAlongTheDiagonal4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainDiagonalRead4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualisationHistogram4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainHistogram4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseFFT1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseFFT1024)->Unit(benchmark::kMillisecond);
