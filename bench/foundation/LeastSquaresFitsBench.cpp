#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/LeastSquaresFits.h"

namespace
{
constexpr int kSide = 4096;

using Clock = std::chrono::steady_clock;

// The pixels of a 4096 x 4096 image as the plane fit of an image takes them: heights with their
// column and row.
struct PlanePoints_t
{
    std::vector<double> z;
    std::vector<double> x;
    std::vector<double> y;
};

const PlanePoints_t& Points()
{
    static const PlanePoints_t points = []
    {
        PlanePoints_t made;
        const std::size_t count = static_cast<std::size_t>(kSide) * kSide;
        made.z.resize(count);
        made.x.resize(count);
        made.y.resize(count);
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
            {
                const std::size_t i = static_cast<std::size_t>(r) * kSide + c;
                made.x[i] = c;
                made.y[i] = r;
                made.z[i] = 0.3 + 1e-3 * c - 2e-3 * r + std::sin(r * 0.01) * std::cos(c * 0.013);
            }
        return made;
    }();
    return points;
}

// Each iteration times the fit, then the yardstick: one pass summing the same three arrays, the
// least any fit over them must read. "xSum" is the ratio of their times over the run.
void FitPlaneOfAnImage(benchmark::State& state)
{
    const PlanePoints_t& points = Points();
    const int n = static_cast<int>(points.z.size());
    Clock::duration fitting{};
    Clock::duration summing{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        double constant = 0;
        double yCoefficient = 0;
        double xCoefficient = 0;
        FitPlane(points.z.data(), points.x.data(), points.y.data(), n, &constant, &yCoefficient,
                 &xCoefficient);
        benchmark::DoNotOptimize(constant);
        benchmark::DoNotOptimize(yCoefficient);
        benchmark::DoNotOptimize(xCoefficient);
        const Clock::time_point fitted = Clock::now();
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += points.z[static_cast<std::size_t>(i)] + points.x[static_cast<std::size_t>(i)] +
                   points.y[static_cast<std::size_t>(i)];
        benchmark::DoNotOptimize(sum);
        const Clock::time_point summed = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fitted - start).count());
        fitting += fitted - start;
        summing += summed - fitted;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n * 3 *
                            static_cast<int64_t>(sizeof(double)));
    state.counters["xSum"] =
        std::chrono::duration<double>(fitting).count() / std::chrono::duration<double>(summing).count();
    state.counters["sum_ms"] =
        std::chrono::duration<double, std::milli>(summing).count() / static_cast<double>(state.iterations());
}
} // namespace

BENCHMARK(FitPlaneOfAnImage)->UseManualTime()->Unit(benchmark::kMillisecond);
