#include <benchmark/benchmark.h>

#include "foundation/NumberTexts.h"
#include "foundation/TextHelpers.h"

namespace
{
// A header text of the kind foreign readers search: keys, values with units, separators.
CString MakeHeader(int lines)
{
    CString text;
    for (int i = 0; i < lines; ++i)
        text.AppendFormat("Line %d: size=%d.5nm, bias -%de-3 V; range 10-20 px\r\n", i, i, i % 7);
    return text;
}
} // namespace

static void ExtractNumbersFromHeader(benchmark::State& state)
{
    const CString text = MakeHeader(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CArray<double> numbers;
        ExtractNumbers(text, false, &numbers);
        benchmark::DoNotOptimize(numbers.GetData());
    }
    state.SetBytesProcessed(state.iterations() * text.GetLength());
}
BENCHMARK(ExtractNumbersFromHeader)->Arg(10)->Arg(1000);

static void FormatNumberShortForms(benchmark::State& state)
{
    double x = 0.000123456;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FormatNumber(x, 4));
        x = x < 1e6 ? x * 1.7 : 0.000123456;
    }
}
BENCHMARK(FormatNumberShortForms);

static void RemoveLineBreaksFromLongText(benchmark::State& state)
{
    const CString text = MakeHeader(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoveAllOccurrences(text, "\r"));
    state.SetBytesProcessed(state.iterations() * text.GetLength());
}
BENCHMARK(RemoveLineBreaksFromLongText)->Arg(1000)->Arg(100000);
