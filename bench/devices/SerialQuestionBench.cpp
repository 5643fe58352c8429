#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "devices/ControlUnitSimulator.h"
#include "devices/SerialDevice.h"
#include "devices/SerialPortManager.h"
#include "foundation/IniFile.h"
#include "platform/win/CommPorts.h"
#include "platform/win/Time.h"

namespace
{
constexpr char VERSION_REPLY[] = "3.2.1 27/03/12\r";

// Every pause becomes 0 ms: as the desktop platform's Sleep(0), it gives up the rest of the time
// slice, so the unit's thread can answer while the question polls.
void NoPause(DWORD /*milliseconds*/)
{
    std::this_thread::yield();
}

// A simulated unit on COM3 of a settings file of its own.
class CQuestionBench
{
public:
    CQuestionBench()
    {
        m_folder = std::filesystem::temp_directory_path() / ("zolt-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "User.ini") << "";
        std::ofstream(m_folder / "Default.ini") << "";
        m_pIni = std::make_unique<CIniFile>((m_folder / "User.ini").string().c_str(), "Default.ini", true, "",
                                            true, m_folder.string().c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        m_pIni->SetString(SERIAL_PORTS_SECTION, "COM3", m_unit.GetSlavePath().c_str());
        SetIniFile(m_pIni.get());
        m_pManager = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pManager.get());
    }
    ~CQuestionBench()
    {
        SetSerialPortManager(nullptr);
        SetSleepHook(nullptr);
        SetIniFile(nullptr);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    CQuestionBench(const CQuestionBench&) = delete;
    CQuestionBench& operator=(const CQuestionBench&) = delete;

    CControlUnitSimulator m_unit;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    std::unique_ptr<CSerialPortManager> m_pManager;
};

void BM_PreguntaVersion(benchmark::State& state)
{
    CQuestionBench bench;
    CSerialDevice device;
    // Found with the protocol's real waits; only the question runs without them.
    if (!device.ConnectFast(3))
    {
        state.SkipWithError("no unit on the pseudo-terminal");
        return;
    }
    SetSleepHook(&NoPause);
    int64_t failures = 0;
    for (auto _ : state)
    {
        CString reply;
        device.Pregunta("*ver?", reply, SERIAL_QUESTION_RETRIES);
        failures += reply == VERSION_REPLY ? 0 : 1;
    }
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_PreguntaVersion)->Unit(benchmark::kMicrosecond);

// The yardstick: the same bytes written, waited for with poll and read on the same pair.
void BM_RawWritePollRead(benchmark::State& state)
{
    CQuestionBench bench;
    const int fd = open(bench.m_unit.GetSlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    if (fd < 0 || tcgetattr(fd, &settings) != 0)
    {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    cfmakeraw(&settings);
    cfsetispeed(&settings, B57600);
    cfsetospeed(&settings, B57600);
    tcsetattr(fd, TCSANOW, &settings);
    const std::string question = "*ver?\r";
    const size_t replyLength = sizeof(VERSION_REPLY) - 1;
    int64_t failures = 0;
    for (auto _ : state)
    {
        if (write(fd, question.data(), question.size()) != static_cast<ssize_t>(question.size()))
            ++failures;
        char buffer[64];
        size_t received = 0;
        while (received < replyLength)
        {
            pollfd request{fd, POLLIN, 0};
            if (poll(&request, 1, 1000) != 1)
                break;
            const ssize_t count = read(fd, buffer + received, sizeof(buffer) - received);
            if (count <= 0)
                break;
            received += static_cast<size_t>(count);
        }
        failures += std::string(buffer, received) == VERSION_REPLY ? 0 : 1;
    }
    state.counters["failures"] = static_cast<double>(failures);
    close(fd);
}
BENCHMARK(BM_RawWritePollRead)->Unit(benchmark::kMicrosecond);
} // namespace
