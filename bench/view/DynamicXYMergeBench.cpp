#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "view/DialogDynamicXYMerge.h"

// The amplitude and the phase of a 2048 x 2048 lock-in pair, beside a plain sqrt and atan2 loop
// over the same values into plain arrays in the same run.
namespace
{
constexpr int SIDE = 2048;

std::unique_ptr<CImageSTM> MakeChannel(double lfPhase)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            pImage->m_mxData[r][c] =
                std::cos(r * 0.01 + c * 0.013 + lfPhase) * (1.0 + 0.001 * ((r + c) % 97));
    pImage->UpdateLimits();
    pImage->UpdateZAmplitude();
    return pImage;
}

void BM_DynamicXYMergeAmplitudeAndPhase(benchmark::State& state)
{
    const auto pX = MakeChannel(0.0);
    const auto pY = MakeChannel(1.0);
    for (auto _ : state)
    {
        std::unique_ptr<CImageSTM> pAmplitude(CDialogDynamicXYMerge::ComputeAmplitude(*pX, *pX, *pY));
        std::unique_ptr<CImageSTM> pPhase(
            CDialogDynamicXYMerge::ComputePhase(*pX, *pX, *pY, true, true, 180.0));
        benchmark::DoNotOptimize(pAmplitude.get());
        benchmark::DoNotOptimize(pPhase.get());
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(BM_DynamicXYMergeAmplitudeAndPhase)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the two formulas alone, one pass each, into arrays allocated per run as the
// images are.
void BM_PlainSqrtAtan2(benchmark::State& state)
{
    const auto pX = MakeChannel(0.0);
    const auto pY = MakeChannel(1.0);
    const double lfCentre = 180.0 * CDialogDynamicXYMerge::PI_SINGLE / 180.0;
    for (auto _ : state)
    {
        std::vector<double> amplitude(static_cast<size_t>(SIDE) * SIDE);
        std::vector<double> phase(static_cast<size_t>(SIDE) * SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
            {
                const double x = pX->m_mxData[r][c];
                const double y = pY->m_mxData[r][c];
                amplitude[static_cast<size_t>(r) * SIDE + c] = std::sqrt(x * x + y * y);
                double e = std::atan2(y, x) - lfCentre;
                if (e < 0.0)
                    e += CDialogDynamicXYMerge::TWO_PI_SINGLE;
                phase[static_cast<size_t>(r) * SIDE + c] = e * 180.0 / CDialogDynamicXYMerge::PI_SINGLE;
            }
        benchmark::DoNotOptimize(amplitude.data());
        benchmark::DoNotOptimize(phase.data());
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(BM_PlainSqrtAtan2)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
