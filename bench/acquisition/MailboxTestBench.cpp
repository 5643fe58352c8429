#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr int WORDS = 1000000;

// The acquisition frame's mailbox test over the scripted board that echoes every word, its
// boxes answered at once.
class CMailboxBench
{
public:
    CMailboxBench()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CGuiApplication::StartForTests();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_pApp = std::make_unique<CZoltApp>();
        m_pBoard = std::make_unique<CScriptedDsp>(CScriptedDsp::Options_t{});
        m_pBoard->Open();
        SetDsp(m_pBoard.get());
        m_pMicro = std::make_unique<CMicro>();
        SetMicro(m_pMicro.get());
        m_pDPRam = std::make_unique<CDPRam>();
        SetDPRam(m_pDPRam.get());
        m_pBoard->SetWordAnswer(2, 1, 2, 0);
        m_pBoard->EchoMailbox({});
        m_pFrame = std::make_unique<CMainDAFrame>();
    }
    ~CMailboxBench()
    {
        m_pFrame.reset();
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        m_pDPRam.reset();
        m_pMicro.reset();
        m_pBoard.reset();
        m_pApp.reset();
        SetMessageBoxTestHook({});
    }
    CMailboxBench(const CMailboxBench&) = delete;
    CMailboxBench& operator=(const CMailboxBench&) = delete;

    std::unique_ptr<CZoltApp> m_pApp;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CDPRam> m_pDPRam;
    std::unique_ptr<CMainDAFrame> m_pFrame;
};

// The whole command: the start, a million words written and read back, the comparison.
void BM_MailboxTestCommand(benchmark::State& state)
{
    CMailboxBench bench;
    for (auto _ : state)
        bench.m_pFrame->OnMailboxTest();
    state.SetItemsProcessed(state.iterations() * WORDS);
}
BENCHMARK(BM_MailboxTestCommand)->Unit(benchmark::kMillisecond);

// The yardstick: the same million writes and reads on the same board, in a plain loop.
void BM_PlainMailboxLoop(benchmark::State& state)
{
    CMailboxBench bench;
    for (auto _ : state)
    {
        // Unsigned, so that the sum of a million words wraps instead of overflowing.
        unsigned int uSum = 0;
        for (int i = 0; i < WORDS; ++i)
        {
            bench.m_pBoard->WriteMailboxWord(i);
            uSum += static_cast<unsigned int>(bench.m_pBoard->ReadMailboxWord());
        }
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(state.iterations() * WORDS);
}
BENCHMARK(BM_PlainMailboxLoop)->Unit(benchmark::kMillisecond);
} // namespace
