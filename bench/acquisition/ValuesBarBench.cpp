#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Values.h"
#include "bench/acquisition/BenchProgram.h"
#include "console/ValuesDlgBar.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"

namespace
{
constexpr int POINTS = 4096;
constexpr int ROWS = 4;
constexpr int LINE = 2;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The values bar's refresh of a 4096-point line with five rows and the tilt on, against the
// yardstick of a plain sum, minimum and maximum over the same six rows; ratio = bar / loop.
void BM_ValuesBarLine(benchmark::State& state)
{
    CBenchProgram program("ValuesBarBench");
    CMainDAFrame* pFrame = program.Frame();
    if (!pFrame || !pFrame->StartAcquisition(TRUE, "") || !GetThreadDSP())
    {
        state.SkipWithError("the acquisition did not start");
        return;
    }
    GetThreadDSP()->SetAction(THREAD_DO_NOTHING);
    auto* pBar = dynamic_cast<CValuesDlgBar*>(pFrame->m_pValuesDlgBar);
    CValues* pValues = GetDADoc() ? GetDADoc()->GetValues() : nullptr;
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pBar || !pValues || !pManager || !GetDsp() || !GetDPRam())
    {
        state.SkipWithError("no values bar");
        return;
    }
    // Five acquired channels of their own where there are that many.
    for (int iSlot = 1; iSlot < CValues::SLOTS; ++iSlot)
        pValues->SetChannel(iSlot, pManager->GetAcquiredChannelFrom(iSlot - 1, true));
    std::vector<CImageSTMAcquired*> arrImages;
    for (int iSlot = 0; iSlot < CValues::SLOTS; ++iSlot)
    {
        const CChannel* pChannel = pValues->GetChannel(iSlot);
        CImageSTMAcquired* pImage =
            pChannel ? GetDADoc()->GetAcquiredImage(true, pChannel->GetMainDataIndex()) : nullptr;
        if (!pImage)
        {
            state.SkipWithError("a slot without image");
            return;
        }
        if (pImage->GetColumns() != POINTS)
            pImage->SetSize(ROWS, POINTS);
        for (int i = 0; i < POINTS; ++i)
            pImage->m_mxData[LINE][i] = static_cast<short>((i * 37 + iSlot * 101) % 20000 - 10000);
        arrImages.push_back(pImage);
    }
    GetDsp()->m_iNumPoints = POINTS;
    GetDPRam()->SetWorking("bench", TRUE);
    GetFeedback()->m_fTiltX = 0.5f;
    GetFeedback()->m_fTiltY = 0.25f;

    double lfBar = 0.0;
    double lfLoop = 0.0;
    long long llCheck = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        pBar->UpdateValues(LINE, true);
        lfBar += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (const CImageSTMAcquired* pImage : arrImages)
        {
            const short* pRow = pImage->m_mxData[LINE];
            long long llSum = 0;
            int iMinimum = INT_MAX;
            int iMaximum = INT_MIN;
            for (int i = 0; i < POINTS; ++i)
            {
                llSum += pRow[i];
                iMinimum = std::min(iMinimum, static_cast<int>(pRow[i]));
                iMaximum = std::max(iMaximum, static_cast<int>(pRow[i]));
            }
            llCheck += llSum + iMinimum + iMaximum;
        }
        benchmark::DoNotOptimize(llCheck);
        lfLoop += Seconds(start);
    }
    const double lfIterations = static_cast<double>(state.iterations());
    state.counters["bar_us"] = benchmark::Counter(lfBar * 1e6 / lfIterations);
    state.counters["loop_us"] = benchmark::Counter(lfLoop * 1e6 / lfIterations);
    state.counters["ratio"] = benchmark::Counter(lfLoop > 0.0 ? lfBar / lfLoop : 0.0);
    GetFeedback()->m_fTiltX = 0.0f;
    GetFeedback()->m_fTiltY = 0.0f;
    pFrame->FinishAcquisition();
}
BENCHMARK(BM_ValuesBarLine)->Unit(benchmark::kMicrosecond);
} // namespace
