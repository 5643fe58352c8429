#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "data/ImageKernels.h"
#include "foundation/Mx.h"

namespace
{
constexpr int kSide = 4096;

using Clock = std::chrono::steady_clock;

CMx<double> MakeFrame()
{
    CMx<double> frame(kSide, kSide);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            frame[r][c] = std::sin(r * 0.01) * std::cos(c * 0.013) + 1e-4 * ((r * 7919 + c * 104729) % 1000);
    return frame;
}

std::vector<double*> RowTable(CMx<double>& matrix)
{
    std::vector<double*> rows(static_cast<std::size_t>(matrix.GetHeight()));
    for (int r = 0; r < matrix.GetHeight(); ++r)
        rows[static_cast<std::size_t>(r)] = matrix[r];
    return rows;
}

// The yardstick: the inner means written straight from the nine neighbours of a source into a
// target, as anyone would write a 3 x 3 mean first.
void PlainMean(const CMx<double>& source, CMx<double>& target)
{
    for (int r = 1; r < kSide - 1; ++r)
    {
        const double* above = source[r - 1];
        const double* row = source[r];
        const double* below = source[r + 1];
        double* out = target[r];
        for (int c = 1; c < kSide - 1; ++c)
            out[c] = (above[c - 1] + above[c] + above[c + 1] + row[c - 1] + row[c] + row[c + 1] +
                      below[c - 1] + below[c] + below[c + 1]) /
                     9.0;
    }
}

// Each iteration filters a fresh copy of the frame in place, then runs the yardstick over the same
// frame into a second matrix; "xPlain" is the ratio of their times over the run.
void MeanFilterOfAFrame(benchmark::State& state)
{
    const CMx<double> frame = MakeFrame();
    CMx<double> work = frame;
    CMx<double> plain = frame;
    std::vector<double*> rows = RowTable(work);
    Clock::duration filtering{};
    Clock::duration yardstick{};
    for (auto _ : state)
    {
        state.PauseTiming();
        work = frame;
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        double maximum = 0;
        double minimum = 0;
        MeanFilter3x3(kSide, kSide, &maximum, &minimum, rows.data());
        benchmark::DoNotOptimize(maximum);
        benchmark::ClobberMemory();
        const Clock::time_point filtered = Clock::now();
        PlainMean(frame, plain);
        benchmark::DoNotOptimize(plain[kSide / 2][kSide / 2]);
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(filtered - start).count());
        filtering += filtered - start;
        yardstick += done - filtered;
    }
    state.counters["xPlain"] =
        std::chrono::duration<double>(filtering).count() / std::chrono::duration<double>(yardstick).count();
    state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(yardstick).count() /
                                 static_cast<double>(state.iterations());
}
} // namespace

BENCHMARK(MeanFilterOfAFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
