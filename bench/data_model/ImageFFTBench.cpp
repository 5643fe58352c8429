#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Mx.h"

#ifdef ZOLT_HAVE_FFTW
#include <fftw3.h>
#endif

namespace
{
// One random image of n x n values per size, the same for every transform compared.
const std::vector<double>& InputOfSize(int n)
{
    static std::vector<double> s_values[2];
    std::vector<double>& values = s_values[n == 1024 ? 0 : 1];
    if (values.empty())
    {
        std::mt19937_64 random(static_cast<unsigned>(n));
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        values.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
        for (double& element : values)
            element = value(random);
    }
    return values;
}

void Zolt2DFFT(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double>& input = InputOfSize(n);
    CMx<double> real(n, n);
    CMx<double> imaginary(n, n);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::copy(input.begin(), input.end(), real[0]);
        imaginary.Fill(0.0);
        state.ResumeTiming();
        if (!CImageSTM::FFT2D(real, imaginary, true))
            state.SkipWithError("The transform was refused");
        benchmark::DoNotOptimize(real[0]);
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(Zolt2DFFT)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZOLT_HAVE_FFTW
// The yardsticks: FFTW's plans of the same transform, in place on interleaved values. Its measured
// plan is the one to come near; the estimated plan is what a caller gets without planning time.
void Fftw2DFFT(benchmark::State& state, unsigned planning)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double>& input = InputOfSize(n);
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    fftw_complex* pData = fftw_alloc_complex(count);
    const fftw_plan plan = fftw_plan_dft_2d(n, n, pData, pData, FFTW_FORWARD, planning);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (std::size_t i = 0; i < count; ++i)
        {
            pData[i][0] = input[i];
            pData[i][1] = 0.0;
        }
        state.ResumeTiming();
        fftw_execute(plan);
        benchmark::DoNotOptimize(pData[0][0]);
    }
    fftw_destroy_plan(plan);
    fftw_free(pData);
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK_CAPTURE(Fftw2DFFT, Estimate, FFTW_ESTIMATE)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Fftw2DFFT, Measure, FFTW_MEASURE)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same on split real and imaginary arrays, the layout of the program's matrices.
void FftwSplit2DFFT(benchmark::State& state, unsigned planning)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double>& input = InputOfSize(n);
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    double* pReal = fftw_alloc_real(count);
    double* pImaginary = fftw_alloc_real(count);
    const fftw_iodim dimensions[2] = {{n, n, n}, {n, 1, 1}};
    // The split form takes the forward transform with the imaginary part first.
    const fftw_plan plan =
        fftw_plan_guru_split_dft(2, dimensions, 0, nullptr, pImaginary, pReal, pImaginary, pReal, planning);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::copy(input.begin(), input.end(), pReal);
        std::fill(pImaginary, pImaginary + count, 0.0);
        state.ResumeTiming();
        fftw_execute(plan);
        benchmark::DoNotOptimize(pReal[0]);
    }
    fftw_destroy_plan(plan);
    fftw_free(pReal);
    fftw_free(pImaginary);
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK_CAPTURE(FftwSplit2DFFT, Estimate, FFTW_ESTIMATE)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FftwSplit2DFFT, Measure, FFTW_MEASURE)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif
} // namespace
