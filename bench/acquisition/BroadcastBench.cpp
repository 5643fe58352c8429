#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/acquisition/BenchProgram.h"
#include "console/AcquisitionBarMakers.h"
#include "console/MainDAFrame.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/MessagePump.h"
#include "shell/ZoltDialogBar.h"

namespace
{
constexpr UINT WM_BENCH_PROBE = WM_APP + 0x7E3;

class CStandInBar : public CZoltDialogBar
{
public:
    const char* GetRuntimeClassName() const override { return "CStandInBar"; }
};

CZoltDialogBar* MakeStandIn()
{
    return new CStandInBar;
}

CZoltDialogBar* MakeSmallStandIn(int)
{
    return new CStandInBar;
}

// Every bar of the face, the classes still to come standing in.
constexpr AcquisitionBarMakers_t ALL_MAKERS = {&MakeStandIn, &MakeStandIn,     &MakeStandIn, &MakeStandIn,
                                               &MakeStandIn, &MakeStandIn,     &MakeStandIn, &MakeStandIn,
                                               &MakeStandIn, &MakeSmallStandIn};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One sent broadcast to every bar of an acquisition, against the yardstick of a plain loop
// sending the same message to the same windows; ratio = broadcast / loop.
void BM_BroadcastToEveryBar(benchmark::State& state)
{
    CBenchProgram program("BroadcastBench");
    // Over the program's own makers.
    SetAcquisitionBarMakers(&ALL_MAKERS);
    CMainDAFrame* pFrame = program.Frame();
    if (!pFrame || !pFrame->StartAcquisition(TRUE, ""))
    {
        SetAcquisitionBarMakers(nullptr);
        state.SkipWithError("the acquisition did not start");
        return;
    }
    PumpPendingMessages();
    std::vector<HWND> arrWindows;
    pFrame->CollectBroadcastWindows(arrWindows);
    const HWND hFrame = pFrame->GetSafeHwnd();
    double lfBroadcast = 0.0;
    double lfLoop = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        pFrame->BroadcastMessage(WM_BENCH_PROBE, 1, 2, true);
        lfBroadcast += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (const HWND hWnd : arrWindows)
            ::SendMessage(hWnd, WM_BENCH_PROBE, 1, 2);
        ::SendMessage(hFrame, WM_BROADCAST_TO_CURVE_SHEETS, WM_BENCH_PROBE, 0);
        lfLoop += Seconds(start);
    }
    const double lfIterations = static_cast<double>(state.iterations());
    state.counters["windows"] = benchmark::Counter(static_cast<double>(arrWindows.size()));
    state.counters["broadcast_us"] = benchmark::Counter(lfBroadcast * 1e6 / lfIterations);
    state.counters["loop_us"] = benchmark::Counter(lfLoop * 1e6 / lfIterations);
    state.counters["ratio"] = benchmark::Counter(lfLoop > 0.0 ? lfBroadcast / lfLoop : 0.0);
    pFrame->FinishAcquisition();
    SetAcquisitionBarMakers(nullptr);
}
BENCHMARK(BM_BroadcastToEveryBar)->Unit(benchmark::kMicrosecond);
} // namespace
