#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ZoltApp.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "console/MainDAFrame.h"
#include "foundation/CommonThread.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"

namespace
{
// The program in a folder of its own on simulated hardware, every box answered Yes.
class CProgram
{
public:
    CProgram()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CGuiApplication::StartForTests();
        CopyShippedIni(m_folder.Path());
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini") << "[Acquisition Settings]\n"
                                                               "    Selected Control Unit: Simulation\n"
                                                               "    Selected DSP: Simulation\n";
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "StartFinishBench"));
        m_bStarted = m_pApp->InitInstance() != FALSE;
        PumpPendingMessages();
        m_pFrame = m_bStarted ? m_pApp->GetMainDAFrame() : nullptr;
        if (m_pFrame)
            m_pFrame->m_strMachineLockPath = (m_folder.Path() / "acquisition.lock").string().c_str();
    }
    ~CProgram()
    {
        if (m_bStarted)
            m_pApp->ExitInstance();
        m_pApp.reset();
        SetMessageBoxTestHook({});
    }
    CMainDAFrame* Frame() const { return m_pFrame; }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    CMainDAFrame* m_pFrame = nullptr;
    bool m_bStarted = false;
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Start to idle, and the finish with its settling wait, timed apart.
void BM_AcquisitionStartAndFinish(benchmark::State& state)
{
    CProgram program;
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
