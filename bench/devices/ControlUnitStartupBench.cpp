#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "acquisition/GlobalAccessors.h"
#include "common/DeviceTreeFixture.h"
#include "common/TemporaryFolder.h"
#include "devices/ControlUnitSimulator.h"
#include "devices/SerialDevice.h"
#include "devices/SerialPortManager.h"
#include "devices/Tessarel.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/ThreadManager.h"
#include "platform/win/CommPorts.h"
#include "platform/win/Time.h"

namespace
{
// The fixed pauses of a start-up on a unit found on COM2 at 57600 (no adapter by name) that runs
// the firmware the program needs and has no lock-in board, in ms: the scan's replies at the five
// slower speeds and at 57600, the exit reply, "*ver?", the restart pauses around the reopening,
// "*idn?", and the two lock-in questions.
constexpr DWORD STARTUP_PAUSES_MS[] = {60, 60, 60, 60, 60, 100, 150, 60, 500, 2000, 500, 60, 500, 60, 60};

// The serial layer with the simulated unit on COM2, as the program meets a real one.
class CStartupBench
{
public:
    CStartupBench()
    {
        const std::string user = m_folder.WriteFile(
            "User.ini", "[Serial Ports]\n  COM1: \n  COM2: " + m_simulator.GetSlavePath() + "\n");
        m_folder.WriteFile("Default.ini", "");
        m_pIni = std::make_unique<CIniFile>(user.c_str(), "Default.ini", true, "", true,
                                            m_folder.Path().string().c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        SetSerialPortManager(&m_manager);
        m_simulator.SetReply("*ver?", "2.0.7 06/07/11\r");
        m_simulator.SetReply("SYS:T1?", "0\r");
        m_simulator.SetReply("SYS:T2?", "0\r");
    }
    ~CStartupBench()
    {
        SetSerialPortManager(nullptr);
        SetIniFile(nullptr);
        m_pIni.reset();
    }
    CStartupBench(const CStartupBench&) = delete;
    CStartupBench& operator=(const CStartupBench&) = delete;

    bool IsReady() const { return m_simulator.IsReady(); }
    // The whole start-up; false when the link was not made.
    bool StartUp()
    {
        CTessarel unit;
        SetElectronics(&unit);
        unit.Initialize(nullptr);
        const bool bOpen = unit.GetSerialDevice() && unit.GetSerialDevice()->IsOpen();
        unit.Close();
        SetElectronics(nullptr);
        m_simulator.ClearRecords();
        return bOpen;
    }

private:
    CLogger m_logger;
    CThreadManager m_threads;
    CControlUnitSimulator m_simulator;
    CTemporaryFolder m_folder;
    CDeviceTreeFixture m_deviceTree;
    std::unique_ptr<CIniFile> m_pIni;
    CSerialPortManager m_manager;
};

void BM_ControlUnitStartup(benchmark::State& state)
{
    CStartupBench bench;
    if (!bench.IsReady())
    {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    for (auto _ : state)
        if (!bench.StartUp())
        {
            state.SkipWithError("the unit was not found");
            return;
        }
}
BENCHMARK(BM_ControlUnitStartup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The yardstick: the same pauses slept one after the other.
void BM_ControlUnitStartupPauses(benchmark::State& state)
{
    for (auto _ : state)
        for (const DWORD dwPause : STARTUP_PAUSES_MS)
            Sleep(dwPause);
}
BENCHMARK(BM_ControlUnitStartupPauses)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
