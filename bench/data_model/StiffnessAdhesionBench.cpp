#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "data/CurveFZ.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/Measure.h"

namespace
{
constexpr int kSide = 128;
constexpr int kPoints = 512;

// A force curve of pixel (c, r) at ramp point k: flat far from the surface, a dip of adhesion, then
// a contact line whose slope grows with the column.
double ForceValue(int c, int r, int k)
{
    const double z = static_cast<double>(k);
    const double contact = 0.7 * kPoints;
    if (z < contact)
        return -0.01 * (r + 1) * std::exp(-(contact - z) / 20.0);
    return (1.0 + 0.01 * c) * (z - contact) - 0.01 * (r + 1);
}

struct ForceVolume_t
{
    std::unique_ptr<CImageSpectroscopyImaging> pSet = std::make_unique<CImageSpectroscopyImaging>();
    // The same values in the set's own order: one image per ramp point.
    std::vector<double> values = std::vector<double>(static_cast<std::size_t>(kPoints) * kSide * kSide);
    std::vector<double> ramp = std::vector<double>(kPoints);

    ForceVolume_t()
    {
        pSet->Reshape(kSide, kSide, kPoints);
        for (int k = 0; k < kPoints; ++k)
        {
            ramp[static_cast<std::size_t>(k)] = 0.2 * k;
            pSet->SetRampValue(k, CMeasure(0.2 * k, "nm"));
            for (int r = 0; r < kSide; ++r)
                for (int c = 0; c < kSide; ++c)
                {
                    const double value = ForceValue(c, r, k);
                    pSet->SetDataValue(c, r, k, value, true);
                    values[(static_cast<std::size_t>(k) * kSide + r) * kSide + c] = value;
                }
        }
        pSet->SetSpectroscopyAmplitude(CMeasure(1, "nA"));
    }
};

const ForceVolume_t& Volume()
{
    static const ForceVolume_t volume;
    return volume;
}

// Every pixel's curve, its automatic contact window, slope and adhesion, as the map command runs them.
void BM_StiffnessAndAdhesionMaps(benchmark::State& state)
{
    const ForceVolume_t& volume = Volume();
    CImageSTM stiffness;
    CImageSTM adhesion;
    CCurveFZ curve("nm", "nA", 0);
    curve.SetSize(1, kPoints, true);
    for (auto _ : state)
    {
        volume.pSet->CalculateStiffnessAndAdhesion(&stiffness, &adhesion, &curve, 0, 0.0, 1.0, true);
        benchmark::DoNotOptimize(stiffness.m_mxData[kSide / 2][kSide / 2]);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// The yardstick: the same curves, windows and least-squares slopes written as one plain loop over
// doubles in the set's order, with two plain output arrays.
void BM_StiffnessAndAdhesionPlainLoop(benchmark::State& state)
{
    const ForceVolume_t& volume = Volume();
    std::vector<double> stiffness(static_cast<std::size_t>(kSide) * kSide);
    std::vector<double> adhesion(stiffness.size());
    std::vector<double> x(kPoints);
    std::vector<double> y(kPoints);
    for (auto _ : state)
    {
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r)
            {
                // Reversed, as the curve holds the ramp.
                for (int i = 0; i < kPoints; ++i)
                {
                    x[static_cast<std::size_t>(kPoints - 1 - i)] = volume.ramp[static_cast<std::size_t>(i)];
                    y[static_cast<std::size_t>(kPoints - 1 - i)] =
                        volume.values[(static_cast<std::size_t>(i) * kSide + r) * kSide + c];
                }
                const int lowest = static_cast<int>(std::min_element(y.begin(), y.end()) - y.begin());
                const int first = lowest / 3;
                const int count = lowest - lowest / 3;
                double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
                for (int i = first; i < first + count; ++i)
                {
                    const double xi = x[static_cast<std::size_t>(i)];
                    const double yi = y[static_cast<std::size_t>(i)];
                    sx += xi;
                    sy += yi;
                    sxx += xi * xi;
                    sxy += xi * yi;
                }
                const double denominator = count * sxx - sx * sx;
                const std::size_t pixel = static_cast<std::size_t>(r) * kSide + c;
                stiffness[pixel] =
                    denominator != 0.0 ? std::fabs((count * sxy - sx * sy) / denominator) : 0.0;
                adhesion[pixel] = y[0] - y[static_cast<std::size_t>(lowest)];
            }
        benchmark::DoNotOptimize(stiffness.data());
        benchmark::DoNotOptimize(adhesion.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
} // namespace

BENCHMARK(BM_StiffnessAndAdhesionMaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StiffnessAndAdhesionPlainLoop)->Unit(benchmark::kMillisecond);
