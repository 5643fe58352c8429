#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/IsoSurface.h"

namespace
{
constexpr int kSide = 256;
constexpr float kOrigin[3] = {0, 0, 0};
constexpr float kCell[9] = {kSide, 0, 0, 0, kSide, 0, 0, 0, kSide};

using Clock = std::chrono::steady_clock;

// A periodic field whose zero is a surface of two periods along every axis (cos x + cos y + cos z),
// cutting cubes all through the volume.
const std::vector<float>& Field()
{
    static const std::vector<float> field = []
    {
        std::vector<float> values(static_cast<std::size_t>(kSide) * kSide * kSide);
        const double step = 2 * 2 * 3.141592653589793 / kSide;
        for (int k = 0; k < kSide; ++k)
            for (int j = 0; j < kSide; ++j)
                for (int i = 0; i < kSide; ++i)
                    values[(static_cast<std::size_t>(k) * kSide + j) * kSide + i] =
                        static_cast<float>(std::cos(i * step) + std::cos(j * step) + std::cos(k * step));
        return values;
    }();
    return field;
}

int CountTriangles()
{
    int count = 0;
    ExtractIsoSurface(kOrigin, kCell, kSide, kSide, kSide, Field().data(), 0.0f, false, &count,
                      ISO_SURFACE_MAX_TRIANGLES, ISO_SURFACE_COUNT, nullptr, nullptr);
    return count;
}

// Each iteration times the extraction, then the yardstick, one pass reading every sample; "xRead"
// is the ratio of their times over the run and "triangles" what the surface has. The goal is a
// count and a fill under 1.5 s each.
void MeasureAgainstRead(benchmark::State& state, int iMode)
{
    const std::vector<float>& field = Field();
    const int triangles = CountTriangles();
    std::vector<float> positions(iMode == ISO_SURFACE_FILL ? static_cast<std::size_t>(triangles) * 9 : 0);
    std::vector<float> normals(positions.size());
    Clock::duration extracting{};
    Clock::duration reading{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        int count = 0;
        ExtractIsoSurface(kOrigin, kCell, kSide, kSide, kSide, field.data(), 0.0f, false, &count, triangles,
                          iMode, positions.data(), normals.data());
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
        const Clock::time_point extracted = Clock::now();
        float sum = 0;
        for (float value : field)
            sum += value;
        benchmark::DoNotOptimize(sum);
        const Clock::time_point read = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(extracted - start).count());
        extracting += extracted - start;
        reading += read - extracted;
    }
    state.counters["triangles"] = triangles;
    state.counters["xRead"] =
        std::chrono::duration<double>(extracting).count() / std::chrono::duration<double>(reading).count();
}

void CountIsoSurface(benchmark::State& state)
{
    MeasureAgainstRead(state, ISO_SURFACE_COUNT);
}

void FillIsoSurface(benchmark::State& state)
{
    MeasureAgainstRead(state, ISO_SURFACE_FILL);
}
} // namespace

BENCHMARK(CountIsoSurface)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FillIsoSurface)->UseManualTime()->Unit(benchmark::kMillisecond);
