#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/acquisition/BenchProgram.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The yardstick: a bare top-level window of the platform layer made, shown and painted.
bool ShowBareWindow(Clock::duration* pTime)
{
    const Clock::time_point start = Clock::now();
    CWnd window;
    if (!window.Create(nullptr, "Yardstick", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0))
        return false;
    window.ShowWindow(SW_SHOW);
    window.UpdateWindow();
    PumpPendingMessages();
    *pTime += Clock::now() - start;
    window.DestroyWindow();
    PumpPendingMessages();
    return true;
}

// The program's own start on the simulated hardware, from the application object to its main
// window shown and idle, without the splash's wait; each start in a fresh program folder, its
// making and the program's exit left out of the measured time. The yardstick runs in the same
// iteration.
void BM_StartToIdleMainWindow(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CGuiApplication::StartForTests();
    Clock::duration yardstick{};
    double lfStart = 0.0;
    for (auto _ : state)
    {
        {
            CBenchProgram program("StartupBench");
            const CWnd* pMain = program.App() ? program.App()->GetMainWnd() : nullptr;
            if (!pMain || !pMain->IsWindowVisible())
            {
                state.SkipWithError("the program shows no main window");
                return;
            }
            lfStart += program.StartSeconds();
            state.SetIterationTime(program.StartSeconds());
        }
        if (!ShowBareWindow(&yardstick))
        {
            state.SkipWithError("the bare window cannot be made");
            return;
        }
    }
    const double lfIterations = static_cast<double>(state.iterations());
    const double lfYardstick = std::chrono::duration<double>(yardstick).count();
    state.counters["start_ms"] = 1000.0 * lfStart / lfIterations;
    state.counters["yardstick_ms"] = 1000.0 * lfYardstick / lfIterations;
    state.counters["ratio"] = lfStart / lfYardstick;
}
BENCHMARK(BM_StartToIdleMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
} // namespace
