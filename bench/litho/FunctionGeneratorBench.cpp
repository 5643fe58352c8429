#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/SymbolTable.h"
#include "litho/expression/FunctionGeneration.h"
#include "litho/expression/FunctionGeneratorCompiler.h"
#include "litho/expression/PolynomialTree.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int SIDE = 512;
constexpr int CURVE_POINTS = 4096;
constexpr int SAMPLES = 100000;

// Each iteration generates the 512 x 512 image of sin(x)*cos(y) over [0, 10] x [0, 10] as the
// dialog's worker does, then the yardstick: the same values in a plain loop into a matrix of the
// same size. "ratio" is the generator's time over the yardstick's in the same run.
void GenerateImageOfAFormula(benchmark::State& state)
{
    CFunctionGeneratorCompiler compiler;
    compiler.InitInfo();
    FunctionGeneratorRun_t run;
    run.strExpression = "sin(x)*cos(y)";
    run.iMode = FUNCTION_GENERATOR_FXY;
    run.lfMinX = run.lfMinY = 0.0;
    run.lfMaxX = run.lfMaxY = 10.0;
    run.iXPoints = run.iYPoints = SIDE;
    CMx<double> reference;
    reference.SetSize(SIDE, SIDE);
    Clock::duration generatorTime{};
    Clock::duration yardstickTime{};
    double lfDifference = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const FunctionGeneratorResult_t result = GenerateFunction(run, compiler, nullptr, {});
        const Clock::time_point generatorEnd = Clock::now();
        const double lfStep = 10.0 / (SIDE - 1);
        for (int i = 0; i < SIDE; ++i)
        {
            const double x = i * lfStep;
            for (int p = 0; p < SIDE; ++p)
                reference[p][SIDE - 1 - i] = std::sin(x) * std::cos(p * lfStep);
        }
        benchmark::DoNotOptimize(reference[0]);
        const Clock::time_point yardstickEnd = Clock::now();
        generatorTime += generatorEnd - start;
        yardstickTime += yardstickEnd - generatorEnd;
        const auto* pImage = dynamic_cast<const CImageSTM*>(result.pGraph.get());
        if (!pImage)
        {
            state.SkipWithError("no image was generated");
            return;
        }
        lfDifference = std::fabs(pImage->m_mxData[SIDE / 3][SIDE / 5] - reference[SIDE / 3][SIDE / 5]);
    }
    if (lfDifference > 1e-12)
        state.SkipWithError("the generator and the yardstick disagree");
    const double yardstickSeconds = std::chrono::duration<double>(yardstickTime).count();
    state.counters["yardstick_ms"] = 1000.0 * yardstickSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(generatorTime).count() / yardstickSeconds;
}

// The open graphs the compiler binds: the one curve.
class CCurveOpener : public CGraphDocumentOpener
{
public:
    explicit CCurveOpener(CGraph* pCurve) : m_pCurve(pCurve) {}
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CArray<CGraph*>* GetOpenGraphs() override
    {
        auto* pGraphs = new CArray<CGraph*>;
        pGraphs->Add(m_pCurve);
        return pGraphs;
    }

private:
    CGraph* m_pCurve;
};

// Each iteration evaluates 1dSPM(x, crv_n) at 100000 points of a curve of 4096, then the
// yardstick: the curve's own interpolation at the same points.
void SampleACurveAtX(benchmark::State& state)
{
    CCurve curve("nm", "nm", 0);
    curve.SetSize(1, CURVE_POINTS, true);
    for (int i = 0; i < CURVE_POINTS; ++i)
        curve.SetPoint(0, i, i, std::sin(0.01 * i));
    curve.UpdateLimits(false);
    CCurveOpener opener(&curve);
    SetGraphDocumentOpener(&opener);
    CFunctionGeneratorCompiler compiler;
    compiler.InitInfo();
    CompilerSymbolTable_t symbols;
    SymbolTableInit(&symbols);
    CompilerValue_t value;
    ValueSetFloat(&value, 0.0);
    const int iX = SymbolTableAdd(&symbols, "x", &value, 0, 0);
    CString strText;
    strText.Format("1dSPM(x, crv_%d)", curve.GetSerial());
    CString strError;
    _PolynomialMember* pTree = compiler.Compile(strText, &symbols, &strError, nullptr, nullptr, 1, 0);
    if (!pTree)
    {
        SetGraphDocumentOpener(nullptr);
        state.SkipWithError(strError.GetString());
        return;
    }
    const FunctionGeneratorLimits_t limits{0.0, CURVE_POINTS - 1.0, 0.0, 1.0};
    CFunctionGeneratorCompiler::SetRunLimits(&limits);
    Clock::duration evaluatorTime{};
    Clock::duration yardstickTime{};
    double lfEvaluated = 0.0;
    double lfInterpolated = 0.0;
    const double lfStep = (CURVE_POINTS - 1.0) / SAMPLES;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < SAMPLES; ++k)
        {
            ValueSetFloat(&value, k * lfStep);
            SymbolTableSetValue(&symbols, iX, &value);
            CompilerValue_t result;
            Evaluate(pTree, &symbols, &result, nullptr, nullptr);
            lfEvaluated += result.m_lfValue;
        }
        const Clock::time_point evaluatorEnd = Clock::now();
        for (int k = 0; k < SAMPLES; ++k)
        {
            int iIndex = CURVE_POINTS / 2;
            lfInterpolated += curve.InterpolateAtX(0, iIndex, k * lfStep).y;
        }
        const Clock::time_point yardstickEnd = Clock::now();
        evaluatorTime += evaluatorEnd - start;
        yardstickTime += yardstickEnd - evaluatorEnd;
    }
    CFunctionGeneratorCompiler::SetRunLimits(nullptr);
    FreeTree(pTree);
    SymbolTableDestroy(&symbols);
    SetGraphDocumentOpener(nullptr);
    if (std::fabs(lfEvaluated - lfInterpolated) > 1e-6 * (1.0 + std::fabs(lfInterpolated)))
        state.SkipWithError("the evaluator and the yardstick disagree");
    const double yardstickSeconds = std::chrono::duration<double>(yardstickTime).count();
    state.counters["yardstick_ms"] = 1000.0 * yardstickSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(evaluatorTime).count() / yardstickSeconds;
}
} // namespace

BENCHMARK(GenerateImageOfAFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(SampleACurveAtX)->Unit(benchmark::kMillisecond);
