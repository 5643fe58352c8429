#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"

namespace
{
constexpr int LINES = 10000;

// Declarations, then blocks of nested loops around assignments, lines and points, with comments:
// about as many lines as LINES.
std::string ProgramText()
{
    std::string text =
        "// A generated pattern\nbegin\n  integer row\n  integer column\n  float x\n  float y\n"
        "  boolean up\n";
    int line = 7;
    for (int block = 0; line < LINES - 12; ++block)
    {
        const std::string step = std::to_string(block % 7 + 1);
        text += "  /* block " + std::to_string(block) +
                " */\n"
                "  for (row = 1 to 20 step " +
                step +
                ") do\n"
                "  begin\n"
                "    x = row * 12.5 - 100;\n"
                "    up = not up and x < 50;\n"
                "    for (column = 1 to 10) do\n"
                "    begin\n"
                "      y = sin(column * PI / 10) * 80 + row;\n"
                "      Line(Begin = (x, y), End = (x + 5, y - 2.5))\n"
                "      Point(Point = (x, y + 1), Milliseconds = 10)\n"
                "    end\n"
                "  end\n";
        line += 12;
    }
    return text + "end\n";
}

using Clock = std::chrono::steady_clock;

// Each iteration compiles the program, and then runs the yardstick, a plain loop over the same
// bytes that counts its words and lines: "ratio" is the compiler's time over the yardstick's.
void CompileTenThousandLines(benchmark::State& state)
{
    const std::string text = ProgramText();
    const CString source(text.c_str());
    CLithoCompiler compiler;
    Clock::duration compileTime{};
    Clock::duration yardstickTime{};
    long long words = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<CLithoInstBlock> pRoot(compiler.CompileText(source));
        const Clock::time_point compiled = Clock::now();
        if (!pRoot)
        {
            state.SkipWithError(compiler.GetError(0).GetString());
            return;
        }
        pRoot.reset();
        const Clock::time_point freed = Clock::now();
        bool bInWord = false;
        for (const char ch : text)
        {
            const bool bWordCharacter =
                (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
            words += bWordCharacter && !bInWord ? 1 : 0;
            words += ch == '\n' ? 1 : 0;
            bInWord = bWordCharacter;
        }
        benchmark::DoNotOptimize(words);
        yardstickTime += Clock::now() - freed;
        compileTime += compiled - start;
    }
    const double compileSeconds = std::chrono::duration<double>(compileTime).count();
    state.counters["ms_per_compile"] = 1000.0 * compileSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = compileSeconds / std::chrono::duration<double>(yardstickTime).count();
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
}
BENCHMARK(CompileTenThousandLines)->Unit(benchmark::kMillisecond);
} // namespace
