#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/acquisition/BenchProgram.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "platform/ui/MessagePump.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr int MESSAGES_PER_ROUND = 200;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A running scan's flood: messages posted to the scan bar and handled from the queue (each
// pre-translated by the bar and the frame), against the yardstick of the same messages sent
// straight to the bar's window procedure; ratio = posted / sent.
void BM_PostedMessagesToTheScanBar(benchmark::State& state)
{
    CBenchProgram program("BarMessageFloodBench");
    CMainDAFrame* pFrame = program.Frame();
    if (!pFrame || !pFrame->StartAcquisition(TRUE, "") || !GetTopoDlgBar())
    {
        state.SkipWithError("the acquisition did not start");
        return;
    }
    PumpPendingMessages();
    const HWND hBar = GetTopoDlgBar()->GetSafeHwnd();
    double lfPosted = 0.0;
    double lfSent = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < MESSAGES_PER_ROUND; ++i)
            ::PostMessage(hBar, WM_TOOLTIP_NOTIFY, 0, 0);
        while (PumpPendingMessages())
        {
        }
        lfPosted += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < MESSAGES_PER_ROUND; ++i)
            ::SendMessage(hBar, WM_TOOLTIP_NOTIFY, 0, 0);
        lfSent += Seconds(start);
    }
    const double lfMessages = static_cast<double>(state.iterations()) * MESSAGES_PER_ROUND;
    state.counters["posted_us"] = benchmark::Counter(lfPosted * 1e6 / lfMessages);
    state.counters["sent_us"] = benchmark::Counter(lfSent * 1e6 / lfMessages);
    state.counters["ratio"] = benchmark::Counter(lfSent > 0.0 ? lfPosted / lfSent : 0.0);
    pFrame->FinishAcquisition();
}
BENCHMARK(BM_PostedMessagesToTheScanBar)->Unit(benchmark::kMillisecond);
} // namespace
