#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "dsp/C6678.h"
#include "dsp/C6678LoopbackBoard.h"
#include "dsp/FirmwareServerHost.h"
#include "dsp/TFTPThread.h"
#include "platform/win/MonotonicClock.h"
#include "platform/win/Sockets.h"

namespace
{
constexpr int PART_WORDS = 512;
// Parts sent before they are taken: well inside the sockets' buffers and the board's queue.
constexpr int BATCH_PARTS = 16;

// The firmware server the board stops once it finds its program running.
std::unique_ptr<CTFTPThread> s_pServer;

const FirmwareServerHost_t BENCH_HOST = {[]() -> CTFTPThread* { return s_pServer.get(); },
                                         []()
                                         {
                                             if (s_pServer)
                                                 CCommonThread::EndAndDelete(s_pServer.release());
                                         },
                                         []() {}, []() -> CString { return CString(); }};

// One-part blocks of general data, as the board sends a scan's lines.
std::vector<int> BatchOfParts()
{
    std::vector<int> arrBatch;
    for (int k = 0; k < BATCH_PARTS; ++k)
    {
        std::vector<int> arrPart(DSP_BLOCK_HEADER_WORDS + PART_WORDS, k);
        arrPart[DSP_HEADER_KIND] = DSP_BLOCK_GENERAL_DATA;
        arrPart[DSP_HEADER_LENGTH] = PART_WORDS;
        arrPart[DSP_HEADER_COMPLETE] = 1;
        arrPart[DSP_HEADER_PARTS] = 1;
        arrPart[DSP_HEADER_PART_INDEX] = 0;
        arrBatch.insert(arrBatch.end(), arrPart.begin(), arrPart.end());
    }
    return arrBatch;
}

// The networked board opened against the loopback board: parts of 512 words from the board's
// connection through the data thread and the assembly to OnDataBlock's queue.
void BM_C6678PartsToOnDataBlock(benchmark::State& state)
{
    C6678Network_t network = GetC6678Network();
    network.strHostAddress = "127.0.0.1";
    network.iTFTPPort = 0;
    network.dwSettlePauseMs = 0;
    SetC6678NetworkForTests(&network);
    s_pServer = std::make_unique<CTFTPThread>();
    s_pServer->Start();
    SetFirmwareServerHost(&BENCH_HOST);
    {
        CC6678LoopbackBoard loopback(CC6678LoopbackBoard::Options_t{});
        CC6678 board;
        if (board.Open() != 0 || !loopback.WaitForDialogue(10000))
        {
            state.SkipWithError("The board did not open");
            return;
        }
        const std::vector<int> arrBatch = BatchOfParts();
        for (auto _ : state)
        {
            loopback.SendWords(C6678_SOCKET_DATA, arrBatch);
            for (int k = 0; k < BATCH_PARTS; ++k)
            {
                // Each block is taken as soon as OnDataBlock queued it: the readers' own polling
                // pause is not the board's.
                const std::int64_t llEnd = MonotonicMilliseconds() + 10000;
                while (!board.HasNewData() && MonotonicMilliseconds() < llEnd)
                    std::this_thread::yield();
                int iCount = 0;
                const std::unique_ptr<int[]> piData =
                    board.GetNewData(&iCount, nullptr, FALSE, DSP_BLOCK_GENERAL_DATA);
                if (!piData || iCount != PART_WORDS)
                {
                    state.SkipWithError("A block went missing");
                    break;
                }
                benchmark::DoNotOptimize(piData[0]);
            }
        }
        state.SetItemsProcessed(state.iterations() * BATCH_PARTS);
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(arrBatch.size() * sizeof(int)));
    }
    SetFirmwareServerHost(nullptr);
    s_pServer.reset();
}
BENCHMARK(BM_C6678PartsToOnDataBlock)->UseRealTime();

// The yardstick: the same bytes over one plain loopback connection, read whole on the other side.
void BM_LoopbackSocketSameBytes(benchmark::State& state)
{
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
    listen(listener, 1);
    socklen_t iLength = sizeof(local);
    getsockname(listener, reinterpret_cast<sockaddr*>(&local), &iLength);
    const SOCKET sender = socket(AF_INET, SOCK_STREAM, 0);
    connect(sender, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
    const SOCKET receiver = accept(listener, nullptr, nullptr);
    const std::vector<int> arrBatch = BatchOfParts();
    const std::size_t nBytes = arrBatch.size() * sizeof(int);
    std::vector<char> arrReceived(nBytes);
    for (auto _ : state)
    {
        send(sender, arrBatch.data(), nBytes, MSG_NOSIGNAL);
        std::size_t nCame = 0;
        while (nCame < nBytes)
        {
            const auto iCame = recv(receiver, arrReceived.data() + nCame, nBytes - nCame, 0);
            if (iCame <= 0)
                break;
            nCame += static_cast<std::size_t>(iCame);
        }
        benchmark::DoNotOptimize(arrReceived.data());
    }
    state.SetItemsProcessed(state.iterations() * BATCH_PARTS);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nBytes));
    closesocket(receiver);
    closesocket(sender);
    closesocket(listener);
}
BENCHMARK(BM_LoopbackSocketSameBytes)->UseRealTime();
} // namespace
