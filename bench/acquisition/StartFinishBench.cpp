#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/acquisition/BenchProgram.h"
#include "console/MainDAFrame.h"
#include "foundation/CommonThread.h"
#include "platform/ui/MessagePump.h"

namespace
{
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Start to idle, and the finish with its settling wait, timed apart.
void BM_AcquisitionStartAndFinish(benchmark::State& state)
{
    CBenchProgram program("StartFinishBench");
    CMainDAFrame* pFrame = program.Frame();
    if (!pFrame)
    {
        state.SkipWithError("the program did not start");
        return;
    }
    double lfStart = 0.0;
    double lfFinish = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        if (!pFrame->StartAcquisition(TRUE, ""))
        {
            state.SkipWithError("the start failed");
            return;
        }
        lfStart += Seconds(start);
        start = std::chrono::steady_clock::now();
        if (!pFrame->FinishAcquisition())
        {
            state.SkipWithError("the finish failed");
            return;
        }
        lfFinish += Seconds(start);
        PumpPendingMessages();
    }
    state.counters["start_s"] = benchmark::Counter(lfStart / static_cast<double>(state.iterations()));
    state.counters["finish_s"] = benchmark::Counter(lfFinish / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AcquisitionStartAndFinish)->Unit(benchmark::kMillisecond)->Iterations(5);

UINT IdleRun(CCommonThread* pThread)
{
    while (!pThread->m_bStopThread)
        pThread->KeepAlive();
    return 0;
}

// The yardstick: a bare worker thread of the program started and stopped.
void BM_WorkerThreadStartAndStop(benchmark::State& state)
{
    for (auto _ : state)
    {
        CCommonThread thread("Yardstick");
        thread.SetFunction(IdleRun, nullptr);
        thread.Start();
        thread.Stop(TRUE);
    }
}
BENCHMARK(BM_WorkerThreadStartAndStop)->Unit(benchmark::kMillisecond);
} // namespace
