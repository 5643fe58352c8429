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

void SetPixelRate(benchmark::State& state, double pixels)
{
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixels / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels * sizeof(double)));
}

// Into a target allocated and touched beforehand, as an image view resamples into its display matrix.
void ResampleLinear(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const CMx<double>& source = Source();
    CMx<double> target(size, size);
    target.Fill(0);
    for (auto _ : state)
    {
        source.ResampleLinearInto(target, 1, kSourceSize, 1, kSourceSize);
        benchmark::DoNotOptimize(target[size - 1][size - 1]);
        benchmark::ClobberMemory();
    }
    SetPixelRate(state, static_cast<double>(size) * size);
}

void ResampleSplines(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const CMx<double>& source = Source();
    for (auto _ : state)
    {
        std::unique_ptr<CMx<double>> target(
            source.ResampleSplines(1, kSourceSize, 1, kSourceSize, size, size));
        benchmark::DoNotOptimize(target.get());
    }
    SetPixelRate(state, static_cast<double>(size) * size);
}

// The yardstick: copying as many doubles as the largest resampling writes.
void CopyOutputSize(benchmark::State& state)
{
    const std::size_t count = std::size_t{8192} * 8192;
    std::vector<double> from(count, 1.0);
    std::vector<double> to(count, 0.0);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), count * sizeof(double));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetPixelRate(state, static_cast<double>(count));
}

} // namespace

BENCHMARK(ResampleLinear)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(ResampleSplines)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyOutputSize)->Unit(benchmark::kMillisecond);
