#include <benchmark/benchmark.h>

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/DummyDsp.h"
#include "modes/DialogApproachBeetle.h"
#include "platform/ui/GuiApplication.h"

namespace
{
// The words of one inertial motion block, the one read back included.
constexpr int BLOCK_WORDS = 22;
constexpr int FIRST_BLOCK_PARAMETER = 249;

// An "Inertial" head's Move panel over the simulated board, as a gamepad stick rewrites its block.
class CInertialSetting
{
public:
    CInertialSetting()
    {
        m_board.Open();
        SetDsp(&m_board);
        SetDPRam(&m_dpram);
        SetMicro(&m_micro);
        m_head.m_strApproach = "Inertial";
        SetHeadSettings(&m_head);
        m_piezo.SetZCalibration(10.0);
        SetActivePiezoSettings(&m_piezo);
        // A Z gain as at the instrument: the withdraw speed's conversion then divides by it.
        m_topo.SetZGain(10.0);
        SetTopo(&m_topo);
        CGuiApplication::StartForTests();
        m_pPanel = std::make_unique<CDialogApproachBeetle>();
        m_pPanel->CreateHidden();
    }
    ~CInertialSetting()
    {
        m_pPanel.reset();
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        SetHeadSettings(nullptr);
        SetMicro(nullptr);
        SetDPRam(nullptr);
        SetDsp(nullptr);
    }

    CDummyDsp m_board;
    CDPRam m_dpram;
    CMicro m_micro;
    CHeadSettings m_head;
    CPiezoSettings m_piezo;
    CTopo m_topo;
    std::unique_ptr<CDialogApproachBeetle> m_pPanel;
};

void BM_WriteMotionParameters(benchmark::State& state)
{
    CInertialSetting setting;
    for (auto _ : state)
        setting.m_pPanel->WriteMotionParameters(-CDialogApproachBeetle::DIRECTION_WITHDRAW);
}
BENCHMARK(BM_WriteMotionParameters);

// The yardstick: the same number of words written one by one, with nothing worked out.
void BM_MotionWordsYardstick(benchmark::State& state)
{
    CInertialSetting setting;
    for (auto _ : state)
        for (int i = 0; i < BLOCK_WORDS; ++i)
            setting.m_dpram.SetDPRamParameter(i, FIRST_BLOCK_PARAMETER + i);
}
BENCHMARK(BM_MotionWordsYardstick);
} // namespace
