#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "foundation/SymbolTable.h"
#include "litho/expression/PolynomialCompiler.h"
#include "litho/expression/PolynomialTree.h"

namespace
{
constexpr int VARIABLES = 8;
constexpr int STEPS = 250;
constexpr int EVALUATIONS = 1000;

double Constant(int step)
{
    return 0.001 * (step + 1);
}

// x = v0, then STEPS times x = x * v[(k + 1) % 8] + c[k]: 1 + 4 x 250 = 1001 nodes.
CString TreeText()
{
    CString text = "v0";
    for (int k = 0; k < STEPS; ++k)
    {
        CString step;
        step.Format("(%s) * v%d + %.3f", text.GetString(), (k + 1) % VARIABLES, Constant(k));
        text = step;
    }
    return text;
}

// The variables of evaluation i.
double Variable(int i, int j)
{
    return 0.5 + 0.04 * ((i + j) % 10);
}

using Clock = std::chrono::steady_clock;

// Each iteration evaluates the thousand-node tree a thousand times over changing variables
// (a million nodes), and then the yardstick, a plain loop computing the same numbers: "ratio" is
// the evaluator's time over the yardstick's in the same run.
void EvaluateMillionNodes(benchmark::State& state)
{
    CPolynomialCompiler compiler;
    compiler.InitInfo();
    CompilerSymbolTable_t symbols;
    SymbolTableInit(&symbols);
    for (int j = 0; j < VARIABLES; ++j)
    {
        CString name;
        name.Format("v%d", j);
        CompilerValue_t value;
        ValueSetFloat(&value, 1.0);
        SymbolTableAdd(&symbols, name, &value, 0, 0);
    }
    CString error;
    _PolynomialMember* pTree = compiler.Compile(TreeText(), &symbols, &error, nullptr, nullptr, 1, 0);
    if (!pTree)
    {
        state.SkipWithError(error.GetString());
        return;
    }
    // A run reads the program's variables from the table's array copy, as the image carries it.
    CompilerSymbolTable_t variables;
    SymbolTableInit(&variables);
    SymbolTableFreeze(&variables, &symbols);
    double constants[STEPS];
    for (int k = 0; k < STEPS; ++k)
        constants[k] = Constant(k);

    Clock::duration evaluatorTime{};
    Clock::duration yardstickTime{};
    double evaluated = 0.0;
    double computed = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < EVALUATIONS; ++i)
        {
            for (int j = 0; j < VARIABLES; ++j)
            {
                CompilerValue_t value;
                ValueSetFloat(&value, Variable(i, j));
                SymbolTableSetValue(&variables, j, &value);
            }
            CompilerValue_t result;
            if (Evaluate(pTree, &variables, &result, nullptr, nullptr) != POLY_EVAL_OK)
            {
                state.SkipWithError("the evaluation failed");
                return;
            }
            evaluated += result.m_lfValue;
        }
        const Clock::time_point evaluatorEnd = Clock::now();
        for (int i = 0; i < EVALUATIONS; ++i)
        {
            double variables[VARIABLES];
            for (int j = 0; j < VARIABLES; ++j)
                variables[j] = Variable(i, j);
            benchmark::DoNotOptimize(variables);
            double x = variables[0];
            for (int k = 0; k < STEPS; ++k)
                x = x * variables[(k + 1) % VARIABLES] + constants[k];
            computed += x;
        }
        const Clock::time_point yardstickEnd = Clock::now();
        evaluatorTime += evaluatorEnd - start;
        yardstickTime += yardstickEnd - evaluatorEnd;
    }
    // The constants went through their texts with three decimals, exactly as written here.
    if (std::abs(evaluated - computed) > 1e-9 * std::abs(computed))
        state.SkipWithError("the evaluator and the yardstick disagree");
    const double yardstickSeconds = std::chrono::duration<double>(yardstickTime).count();
    state.counters["yardstick_ms"] = 1000.0 * yardstickSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(evaluatorTime).count() / yardstickSeconds;
    FreeTree(pTree);
    SymbolTableDestroy(&variables);
    SymbolTableDestroy(&symbols);
}
} // namespace

BENCHMARK(EvaluateMillionNodes)->Unit(benchmark::kMillisecond);
