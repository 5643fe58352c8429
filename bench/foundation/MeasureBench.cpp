#include <benchmark/benchmark.h>

#include "foundation/Measure.h"
#include "foundation/Units.h"

static void CachedConversion(benchmark::State& state)
{
    InitUnitPrefixTable();
    InitUnitFactorCache();
    ConvertUnitFactor("mV/nm", "V/m");
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertUnitFactor("mV/nm", "V/m"));
}
BENCHMARK(CachedConversion);

static void ValueInCachedUnit(benchmark::State& state)
{
    const CMeasure measure(1500.0, "mV/nm");
    measure.GetValue("V/m");
    for (auto _ : state)
        benchmark::DoNotOptimize(measure.GetValue("V/m"));
}
BENCHMARK(ValueInCachedUnit);

static void UncachedConversionWork(benchmark::State& state)
{
    for (auto _ : state)
    {
        CMeasure measure(1.0, "fN\xB7m^(1/2)/(\xB5m\xB7s)");
        measure.SimplifyUnit(TRUE);
        benchmark::DoNotOptimize(measure.GetNormalized());
    }
}
BENCHMARK(UncachedConversionWork);
