#include <vector>

#include <benchmark/benchmark.h>

#include "data/RandomInterpol.h"

namespace
{
constexpr int kSamples = 40000;

// kSamples samples over a 1000 x 1000 square: clustered, all but two corners within 1 % of the
// origin, so nearly every cell of the 200 x 200 grid is a gap far from any sample; or spread evenly,
// so the gaps are few and small.
void MakeSamples(bool bClustered, std::vector<double>& x, std::vector<double>& y, std::vector<double>& z)
{
    unsigned int state = 2024u;
    auto next = [&state]() { return ((state = state * 1103515245u + 12345u) >> 8) / 16777216.0; };
    x = {0.0, 1000.0};
    y = {0.0, 1000.0};
    z = {0.0, 1.0};
    const double extent = bClustered ? 10.0 : 1000.0;
    while (static_cast<int>(x.size()) < kSamples)
    {
        x.push_back(next() * extent);
        y.push_back(next() * extent);
        z.push_back(next());
    }
}

void Grid(benchmark::State& state, bool bClustered)
{
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> z;
    MakeSamples(bClustered, x, y, z);
    for (auto _ : state)
    {
        CRandomInterpol interpol;
        interpol.SetPoints(x.data(), y.data(), z.data(), kSamples);
        benchmark::DoNotOptimize(interpol.Interpolate(false, -1, -1));
        benchmark::DoNotOptimize(interpol.GetValue(100, 100));
    }
}

// The gaps' filling against the yardstick of the same grid with few gaps.
void BM_GridClusteredSamples(benchmark::State& state)
{
    Grid(state, true);
}
void BM_GridEvenSamples(benchmark::State& state)
{
    Grid(state, false);
}
} // namespace

BENCHMARK(BM_GridClusteredSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridEvenSamples)->Unit(benchmark::kMillisecond);
