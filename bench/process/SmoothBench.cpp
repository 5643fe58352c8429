#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/ImageSTM.h"
#include "foundation/CommonThread.h"
#include "process/GraphProcessContext.h"
#include "process/GraphProcessSmoothImage.h"

namespace
{
constexpr int SIDE = 2048;

const CImageSTM& Input()
{
    static const std::unique_ptr<CImageSTM> pImage = []
    {
        auto pNew = std::make_unique<CImageSTM>();
        pNew->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pNew->m_mxData[r][c] =
                    std::sin(0.01 * r) * std::cos(0.013 * c) + 1e-3 * ((r * 7 + c * 13) % 17);
        pNew->UpdateLimits();
        return pNew;
    }();
    return *pImage;
}

// The yardstick: a copy of the image, then the nine-pixel mean of every interior pixel read straight
// from the input, the borders repeating their neighbours, and the limits: what the process gives.
void BM_SmoothPlainLoop(benchmark::State& state)
{
    const CImageSTM& input = Input();
    for (auto _ : state)
    {
        CImageSTM output(input);
        for (int r = 1; r < SIDE - 1; ++r)
        {
            double* pOut = output.m_mxData[r];
            for (int c = 1; c < SIDE - 1; ++c)
            {
                double sum = 0.0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        sum += input.m_mxData[r + dr][c + dc];
                pOut[c] = sum / 9.0;
            }
            pOut[0] = pOut[1];
            pOut[SIDE - 1] = pOut[SIDE - 2];
        }
        std::copy_n(output.m_mxData[1], SIDE, output.m_mxData[0]);
        std::copy_n(output.m_mxData[SIDE - 2], SIDE, output.m_mxData[SIDE - 1]);
        output.UpdateLimits();
        benchmark::DoNotOptimize(output.m_mxData[SIDE / 2][SIDE / 2]);
    }
}
BENCHMARK(BM_SmoothPlainLoop)->Unit(benchmark::kMillisecond);

// The process's own work, in this thread through a context, its output copy included.
void BM_SmoothProcess(benchmark::State& state)
{
    CImageSTM input(Input());
    CCommonThread thread("Graph Process");
    CGraphProcessSmoothImage process;
    for (auto _ : state)
    {
        CGraphProcessContext context(&thread, &process, &input, nullptr);
        process.Process(&context);
        CGraph* pOutput = nullptr;
        context.TakeOutput(&pOutput, 0);
        benchmark::DoNotOptimize(pOutput);
        delete pOutput;
    }
}
BENCHMARK(BM_SmoothProcess)->Unit(benchmark::kMillisecond);

// What a caller waits for: Run, with the worker thread and its own copy of the input.
void BM_SmoothRun(benchmark::State& state)
{
    CImageSTM input(Input());
    CGraphProcessSmoothImage process;
    for (auto _ : state)
    {
        CGraph* pOutput = nullptr;
        process.Run(&input, &pOutput, false);
        benchmark::DoNotOptimize(pOutput);
        delete pOutput;
    }
}
BENCHMARK(BM_SmoothRun)->Unit(benchmark::kMillisecond);
} // namespace
