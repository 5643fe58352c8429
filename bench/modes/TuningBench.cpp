#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <deque>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "platform/win/Time.h"

namespace
{
constexpr int SWEEP_POINTS = 2000;
constexpr double F0 = 100000.0;
constexpr double Q = 300.0;

int FloatBits(float f)
{
    int iBits = 0;
    std::memcpy(&iBits, &f, sizeof(iBits));
    return iBits;
}

// A networked board that echoes every action at once and answers each pair of mailbox words with
// the four replies of a resonator point, so that only the host's work is measured.
class CInstantBoard : public CDsp
{
public:
    bool IsC6678() const override { return true; }
    int GetDPRamSize() const override { return DSP_DPRAM_WORDS; }
    int GetBoardGeneration() const override { return DSP_MODEL_C6678; }
    void WriteDPRamWord(int iIndex, int iValue) override
    {
        if (iIndex == DPRAM_WORD_ACTION)
            SetShadowWord(DPRAM_WORD_ACTION_ACK, iValue);
    }
    int ToDspFixedPoint(float fValue) const override { return static_cast<int>(fValue); }
    float FromDspFixedPoint(int iValue) const override { return static_cast<float>(iValue); }
    CString GetVersionText() override { return "Instant"; }
    double GetMaxLoopFrequency() const override { return 100000.0; }
    double GetMaxSecondLoopFrequency() const override { return 20000.0; }
    void WriteMailboxWord(int iValue) override
    {
        (void)iValue;
        if (++m_iWrites % 2 != 0)
            return;
        const double x = (F0 - 5000.0 + m_iPoint++ * 5.0) / F0;
        const std::complex<double> h = 1.0 / Q / std::complex<double>(1.0 - x * x, x / Q) * 3276.8;
        for (const float f : {static_cast<float>(h.imag()), static_cast<float>(h.real()),
                              static_cast<float>(std::abs(h)), 0.0f})
            m_arrReplies.push_back(FloatBits(f));
    }
    int PollMailboxWord(int* piValue) override
    {
        if (m_arrReplies.empty())
            return 0;
        *piValue = m_arrReplies.front();
        m_arrReplies.pop_front();
        return 1;
    }
    int ReadMailboxWord() override
    {
        int iValue = 0;
        PollMailboxWord(&iValue);
        return iValue;
    }

private:
    int m_iWrites = 0;
    int m_iPoint = 0;
    std::deque<int> m_arrReplies;
};

// The board, the mailbox, the microscope object and a control unit with a DSP lock-in 0.
class CTuningBench
{
public:
    CTuningBench()
    {
        m_board.Open();
        SetDsp(&m_board);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        auto pUnit = std::make_unique<CLockIn>(0);
        m_pUnit = pUnit.get();
        m_electronics.AddLockIn(0, std::move(pUnit));
        SetElectronics(&m_electronics);
        // The settling pause of a sweep is the board's business, not the host's cost.
        SetSleepHook([](DWORD) {});
        m_pUnit->SetLinearScanPoints(SWEEP_POINTS);
        m_pUnit->m_lfMinFreq = F0 - 5000.0;
        m_pUnit->m_lfMaxFreq = F0 + 5000.0;
        m_pUnit->SetThreadAction(1);
        m_pUnit->AllocateSweepData();
    }
    ~CTuningBench()
    {
        SetSleepHook(nullptr);
        SetElectronics(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
    }
    CTuningBench(const CTuningBench&) = delete;
    CTuningBench& operator=(const CTuningBench&) = delete;

    CInstantBoard m_board;
    CMicro m_micro;
    CDPRam m_dpram;
    CElectronics m_electronics;
    CLockIn* m_pUnit = nullptr;
};

// A whole linear sweep of 2000 points; per point, the host's cost.
void BM_SweepPoints(benchmark::State& state)
{
    CTuningBench bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.m_pUnit->FrequencySweep(5.0, SWEEP_POINTS, false));
    state.SetItemsProcessed(state.iterations() * SWEEP_POINTS);
}
BENCHMARK(BM_SweepPoints)->Unit(benchmark::kMillisecond);

// The yardstick: the same mailbox words, written and read raw, with no sweep around them.
void BM_RawMailboxWords(benchmark::State& state)
{
    CTuningBench bench;
    for (auto _ : state)
        for (int i = 0; i < SWEEP_POINTS; ++i)
        {
            bench.m_board.WriteMailbox(0);
            bench.m_board.WriteMailbox(0);
            for (int k = 0; k < 4; ++k)
            {
                int iValue = 0;
                bench.m_board.PollMailbox(&iValue);
                benchmark::DoNotOptimize(iValue);
            }
        }
    state.SetItemsProcessed(state.iterations() * SWEEP_POINTS);
}
BENCHMARK(BM_RawMailboxWords)->Unit(benchmark::kMillisecond);

// The curves and the Lorentzian fit of a 2000-point sweep.
void BM_BuildSweepCurves(benchmark::State& state)
{
    CTuningBench bench;
    bench.m_pUnit->FrequencySweep(5.0, SWEEP_POINTS, false);
    bench.m_pUnit->SetFitType(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.m_pUnit->BuildSweepCurves(true, true, false, FALSE));
}
BENCHMARK(BM_BuildSweepCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The yardstick: one plain pass over the same points turning them into frequencies and volts.
void BM_PlainPassOverSweep(benchmark::State& state)
{
    CTuningBench bench;
    bench.m_pUnit->FrequencySweep(5.0, SWEEP_POINTS, false);
    std::vector<double> f(SWEEP_POINTS);
    std::vector<double> a(SWEEP_POINTS);
    const float* pfAmplitude = bench.m_pUnit->GetSweepData(0);
    for (auto _ : state)
    {
        for (int i = 0; i < SWEEP_POINTS; ++i)
        {
            f[i] = bench.m_pUnit->m_lfMinFreq + i * 5.0;
            a[i] = pfAmplitude[i] * 10.0 / 32768.0;
        }
        benchmark::DoNotOptimize(f.data());
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_PlainPassOverSweep)->Unit(benchmark::kMicrosecond);
} // namespace
