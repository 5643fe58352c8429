#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/RemoteInstructionPrototypeList.h"
#include "remote/LoopbackClient.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteControlThreadNotifications.h"
#include "remote/RemoteNotificationManager.h"

namespace
{
const std::string COMMAND = "zolt_get_version$";
const std::string ANSWER = "[ack] Ok. \"Zolt 5.0 Develop 9.1 January 2018\"$";
constexpr int PIPELINED_COMMANDS = 1000;

// Both servers of the program on free loopback ports, with the one command they are asked here and
// "Command ACK" notices on, and a client on each port.
struct ProgramServers_t
{
    ProgramServers_t()
    {
        SetRemoteControlSettings(&settings);
        settings.SetCommandsPort(FindFreeLoopbackPort());
        settings.SetNotificationsPort(FindFreeLoopbackPort());
        table.Add(std::make_unique<CRemoteInstructionPrototype>(
            REMOTE_COMMAND_GET_VERSION, "zolt_get_version", 0, false, REMOTE_HANDLER_BUILT_IN, "version"));
        SetRemoteInstructionPrototypeList(&table);
        manager.SetEnabled(REMOTE_NOTIFICATION_COMMAND_ACK, true);
        SetRemoteNotificationManager(&manager);
        pNotifications = new CRemoteControlThreadNotifications;
        pCommands = new CRemoteControlThreadCommands;
        manager.AttachServer(pNotifications);
        SetRemoteControlThreadCommands(pCommands);
        bReady = pNotifications->Start() && pCommands->Start() &&
                 pNotifications->WaitForListening(REMOTE_ANSWER_BOUND_MS) &&
                 pCommands->WaitForListening(REMOTE_ANSWER_BOUND_MS) &&
                 commands.Connect(settings.GetCommandsPort()) &&
                 notifications.Connect(settings.GetNotificationsPort()) &&
                 CameTrue([this] { return pNotifications->IsConnected(); });
    }
    ~ProgramServers_t()
    {
        commands.Close();
        notifications.Close();
        manager.AttachServer(nullptr);
        SetRemoteControlThreadCommands(nullptr);
        CCommonThread::EndAndDelete(pCommands);
        CCommonThread::EndAndDelete(pNotifications);
        SetRemoteNotificationManager(nullptr);
        SetRemoteInstructionPrototypeList(nullptr);
        SetRemoteControlSettings(nullptr);
    }
    CRemoteControlSettings settings;
    CRemoteInstructionPrototypeList table;
    CRemoteNotificationManager manager;
    CRemoteControlThreadNotifications* pNotifications = nullptr;
    CRemoteControlThreadCommands* pCommands = nullptr;
    CLoopbackClient commands;
    CLoopbackClient notifications;
    bool bReady = false;
};

// The yardstick: a plain loopback loop that answers every "$" on the commands connection with the
// same answer on the notifications connection, without parsing anything.
struct PlainServers_t
{
    PlainServers_t()
    {
        const int iCommandsPort = FindFreeLoopbackPort();
        const int iNotificationsPort = FindFreeLoopbackPort();
        const int listenCommands = Listen(iCommandsPort);
        const int listenNotifications = Listen(iNotificationsPort);
        bReady = listenCommands >= 0 && listenNotifications >= 0 && commands.Connect(iCommandsPort) &&
                 notifications.Connect(iNotificationsPort);
        const int commandSocket = bReady ? accept(listenCommands, nullptr, nullptr) : -1;
        const int answerSocket = bReady ? accept(listenNotifications, nullptr, nullptr) : -1;
        close(listenCommands);
        close(listenNotifications);
        worker = std::thread(
            [this, commandSocket, answerSocket]
            {
                char buffer[4096];
                while (!bStop)
                {
                    pollfd entry{commandSocket, POLLIN, 0};
                    if (poll(&entry, 1, 50) != 1)
                        continue;
                    const ssize_t count = recv(commandSocket, buffer, sizeof buffer, 0);
                    if (count <= 0)
                        break;
                    std::string answers;
                    for (ssize_t i = 0; i < count; ++i)
                        if (buffer[i] == '$')
                            answers += ANSWER;
                    for (std::size_t sent = 0; sent < answers.size();)
                    {
                        const ssize_t n =
                            send(answerSocket, answers.data() + sent, answers.size() - sent, MSG_NOSIGNAL);
                        if (n <= 0)
                            break;
                        sent += static_cast<std::size_t>(n);
                    }
                }
                close(commandSocket);
                close(answerSocket);
            });
    }
    ~PlainServers_t()
    {
        bStop = true;
        commands.Close();
        notifications.Close();
        worker.join();
    }
    static int Listen(int iPort)
    {
        const int listening = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(iPort));
        if (bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listening, 1) != 0)
        {
            close(listening);
            return -1;
        }
        return listening;
    }
    CLoopbackClient commands;
    CLoopbackClient notifications;
    std::atomic<bool> bStop{false};
    std::thread worker;
    bool bReady = false;
};

// The client waits on the servers' threads: rates are per second of the clock, not of the client's
// processor time.
template <class TServers> void Pipelined(benchmark::State& state)
{
    TServers servers;
    if (!servers.bReady)
    {
        state.SkipWithError("the servers did not start");
        return;
    }
    std::string lines;
    for (int i = 0; i < PIPELINED_COMMANDS; ++i)
        lines += COMMAND;
    for (auto _ : state)
        if (!servers.commands.Send(lines) || servers.notifications.ReadTexts(PIPELINED_COMMANDS).size() !=
                                                 static_cast<std::size_t>(PIPELINED_COMMANDS))
            state.SkipWithError("answers missing");
    state.SetItemsProcessed(state.iterations() * PIPELINED_COMMANDS);
}

template <class TServers> void RoundTrip(benchmark::State& state)
{
    TServers servers;
    if (!servers.bReady)
    {
        state.SkipWithError("the servers did not start");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!servers.commands.Send(COMMAND) || servers.notifications.ReadTexts(1).size() != 1)
            state.SkipWithError("answer missing");
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
    {
        state.counters["median_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
}

void RemotePipelinedVersions(benchmark::State& state)
{
    Pipelined<ProgramServers_t>(state);
}
BENCHMARK(RemotePipelinedVersions)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainLoopbackPipelined(benchmark::State& state)
{
    Pipelined<PlainServers_t>(state);
}
BENCHMARK(PlainLoopbackPipelined)->Unit(benchmark::kMillisecond)->UseRealTime();

void RemoteVersionRoundTrip(benchmark::State& state)
{
    RoundTrip<ProgramServers_t>(state);
}
BENCHMARK(RemoteVersionRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void PlainLoopbackRoundTrip(benchmark::State& state)
{
    RoundTrip<PlainServers_t>(state);
}
BENCHMARK(PlainLoopbackRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(2000);
} // namespace
