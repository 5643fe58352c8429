#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/kits/VrpnConnection.h"
#include "platform/win/Time.h"
#include "remote/NmmPayloads.h"

namespace
{
constexpr int LINE_POINTS = 1024;
constexpr int LINE_FIELDS = 6;
constexpr std::size_t LINE_BYTES = sizeof(float) * LINE_POINTS * LINE_FIELDS;

// A server connection with a client on loopback that has sent its cookie and reads everything on
// a thread of its own, as a manipulation client keeps up with the lines.
struct ManipulationClient_t
{
    ManipulationClient_t() : connection(0)
    {
        iSender = connection.RegisterSender(NMM_SENDER_NAME);
        iType = connection.RegisterMessageType(NMM_SPM_REPORT_NAMES[SPM_WINDOW_LINE_DATA]);
        socketClient = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(connection.GetPort()));
        std::string cookie = "vrpn: ver. 07.35  0";
        cookie.resize(24, '\0');
        if (connect(socketClient, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            send(socketClient, cookie.data(), cookie.size(), 0) != static_cast<ssize_t>(cookie.size()))
            return;
        const ULONGLONG ulEnd = GetTickCount64() + 10000;
        while (!connection.IsConnected() && GetTickCount64() < ulEnd)
            connection.Mainloop();
        reader = std::thread(
            [this]
            {
                std::vector<char> buffer(1 << 16);
                while (recv(socketClient, buffer.data(), buffer.size(), 0) > 0)
                {
                }
            });
    }
    ~ManipulationClient_t()
    {
        shutdown(socketClient, SHUT_RDWR);
        if (reader.joinable())
            reader.join();
        close(socketClient);
    }

    CVrpnConnection connection;
    int iSender = -1;
    int iType = -1;
    int socketClient = -1;
    std::thread reader;
};

std::vector<std::vector<float>> MakeLine()
{
    std::vector<std::vector<float>> fields(LINE_FIELDS, std::vector<float>(LINE_POINTS));
    for (int iField = 0; iField < LINE_FIELDS; ++iField)
        for (int i = 0; i < LINE_POINTS; ++i)
            fields[static_cast<std::size_t>(iField)][static_cast<std::size_t>(i)] =
                static_cast<float>(iField * i);
    return fields;
}

// One acquired line of six fields encoded and sent to the client.
void BM_WindowLineDataToClient(benchmark::State& state)
{
    ManipulationClient_t client;
    if (!client.connection.IsConnected())
    {
        state.SkipWithError("the client did not connect");
        return;
    }
    const std::vector<std::vector<float>> fields = MakeLine();
    const float* tpfFields[LINE_FIELDS];
    for (int i = 0; i < LINE_FIELDS; ++i)
        tpfFields[i] = fields[static_cast<std::size_t>(i)].data();
    int iLine = 0;
    for (auto _ : state)
    {
        std::int32_t iSeconds = 0;
        std::int32_t iMicroseconds = 0;
        CVrpnConnection::GetTime(&iSeconds, &iMicroseconds);
        const std::string payload = EncodeWindowLineData(0, iLine++ % LINE_POINTS, 1, 0, LINE_POINTS,
                                                         LINE_FIELDS, iSeconds, iMicroseconds, tpfFields);
        if (client.connection.PackMessage(static_cast<int>(payload.size()), iSeconds, iMicroseconds,
                                          client.iType, client.iSender, payload.data()) != 0)
        {
            state.SkipWithError("the line was not sent");
            return;
        }
        // The worker's turn sends what the socket did not take at once.
        client.connection.Mainloop();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(LINE_BYTES));
}
BENCHMARK(BM_WindowLineDataToClient);

// A second yardstick: the line's bytes written as they are to a loopback TCP peer that reads them.
void BM_PlainSendOfTheLinesBytes(benchmark::State& state)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const int sender = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        state.SkipWithError("no loopback peer");
        close(listener);
        return;
    }
    const int receiver = accept(listener, nullptr, nullptr);
    std::thread reader(
        [receiver]
        {
            std::vector<char> buffer(1 << 16);
            while (recv(receiver, buffer.data(), buffer.size(), 0) > 0)
            {
            }
        });
    const std::vector<char> bytes(LINE_BYTES, 1);
    for (auto _ : state)
    {
        std::size_t sent = 0;
        while (sent < bytes.size())
        {
            const ssize_t count = send(sender, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent += static_cast<std::size_t>(count);
        }
    }
    shutdown(sender, SHUT_RDWR);
    reader.join();
    close(receiver);
    close(sender);
    close(listener);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(LINE_BYTES));
}
BENCHMARK(BM_PlainSendOfTheLinesBytes);

// The yardstick: a plain copy of the line's bytes.
void BM_MemcpyOfTheLinesBytes(benchmark::State& state)
{
    const std::vector<char> source(LINE_BYTES, 1);
    std::vector<char> target(LINE_BYTES);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), LINE_BYTES);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(LINE_BYTES));
}
BENCHMARK(BM_MemcpyOfTheLinesBytes);
} // namespace
