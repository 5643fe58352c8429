#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/Mx.h"

namespace
{

constexpr int kSourceSize = 4096;

CMx<double> MakeSource()
{
    CMx<double> matrix(kSourceSize, kSourceSize);
    for (int r = 0; r < kSourceSize; ++r)
        for (int c = 0; c < kSourceSize; ++c)
            matrix[r][c] = std::sin(r * 0.01) * std::cos(c * 0.013) + 1e-4 * ((r * 7919 + c * 104729) % 1000);
    return matrix;
}

const CMx<double>& Source()
{
    static const CMx<double> source = MakeSource();
    return source;
}

using Clock = std::chrono::steady_clock;

// Each iteration times the resampling and then the yardstick, a memcpy of as many bytes as the
// resampling writes, so both see the same load of the machine: "xMemcpy" is the ratio of their
// times over the run and "memcpy_ms" the yardstick's time per iteration.
template <class Resample> void MeasureAgainstCopy(benchmark::State& state, int size, Resample resample)
{
    const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    const std::vector<double> from(count, 1.0);
    std::vector<double> to(count, 0.0);
    Clock::duration resampling{}, copying{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        resample();
        benchmark::ClobberMemory();
        const Clock::time_point resampled = Clock::now();
        std::memcpy(to.data(), from.data(), count * sizeof(double));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(resampled - start).count());
        resampling += resampled - start;
        copying += copied - resampled;
    }
    const double pixels = static_cast<double>(count);
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixels / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels * sizeof(double)));
    state.counters["xMemcpy"] =
        std::chrono::duration<double>(resampling).count() / std::chrono::duration<double>(copying).count();
    state.counters["memcpy_ms"] =
        std::chrono::duration<double, std::milli>(copying).count() / static_cast<double>(state.iterations());
}

// Into a target allocated and touched beforehand, as an image view resamples into its display matrix.
void ResampleLinear(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const CMx<double>& source = Source();
    CMx<double> target(size, size);
    target.Fill(0);
    MeasureAgainstCopy(state, size,
                       [&]
                       {
                           source.ResampleLinearInto(target, 1, kSourceSize, 1, kSourceSize);
                           benchmark::DoNotOptimize(target[size - 1][size - 1]);
                       });
}

void ResampleSplines(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const CMx<double>& source = Source();
    MeasureAgainstCopy(state, size,
                       [&]
                       {
                           std::unique_ptr<CMx<double>> target(
                               source.ResampleSplines(1, kSourceSize, 1, kSourceSize, size, size));
                           benchmark::DoNotOptimize(target.get());
                       });
}

} // namespace

// 1024 and 2048 reduce the source by bins (four and two columns to a bin), 8192 enlarges it.
BENCHMARK(ResampleLinear)->Arg(1024)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ResampleSplines)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond);
