#include <benchmark/benchmark.h>

#include <algorithm>

#include "acquisition/2ndFeedback.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "common/TestChannels.h"
#include "data/ImageSTMAcquired.h"

namespace
{
constexpr int ROW_SAMPLES = 1024;
constexpr int ROWS = 4;
constexpr int MONITOR_DATA_INDEX = 19;

// A document with loop 0's output monitor and its forward image of ROWS x 1024 samples, loop 0 on.
class CLoopLevels
{
public:
    CLoopLevels()
    {
        AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Loop out", MONITOR_DATA_INDEX, -1,
                            "2nd Feedback Out");
        AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), "Output 4", 3);
        SetDADoc(&m_doc);
        m_doc.CreateAcquiredImages();
        m_pImage = m_doc.GetAcquiredImage(true, MONITOR_DATA_INDEX);
        if (m_pImage)
        {
            m_pImage->SetSize(ROWS, ROW_SAMPLES);
            for (int r = 0; r < ROWS; ++r)
                for (int c = 0; c < ROW_SAMPLES; ++c)
                    m_pImage->m_mxData[r][c] = static_cast<short>((c * 37 + r * 11) % 65535 - 32767);
        }
        m_loop.SetOn(true);
        Set2ndFeedback(0, &m_loop);
    }
    ~CLoopLevels()
    {
        Set2ndFeedback(0, nullptr);
        SetDADoc(nullptr);
    }
    CDADoc m_doc;
    C2ndFeedback m_loop{0};
    CImageSTMAcquired* m_pImage = nullptr;
};

// The levels of one row through the loop (monitor channel, image and row found), against the
// yardstick of a plain maximum, minimum and sum over the same samples; ratio = levels / loop.
void BM_AuxFeedbackOutputLevels(benchmark::State& state)
{
    CLoopLevels setting;
    if (!setting.m_pImage)
    {
        state.SkipWithError("no monitor image");
        return;
    }
    int iRow = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(setting.m_loop.ShowOutputLevels(iRow, nullptr, nullptr));
        iRow = (iRow + 1) % ROWS;
    }
    state.SetItemsProcessed(state.iterations() * ROW_SAMPLES);
}
BENCHMARK(BM_AuxFeedbackOutputLevels);

void BM_AuxFeedbackOutputLevelsYardstick(benchmark::State& state)
{
    CLoopLevels setting;
    if (!setting.m_pImage)
    {
        state.SkipWithError("no monitor image");
        return;
    }
    int iRow = 0;
    for (auto _ : state)
    {
        const short* psRow = setting.m_pImage->m_mxData[iRow];
        int iMax = psRow[0];
        int iMin = psRow[0];
        long long llSum = 0;
        for (int c = 0; c < ROW_SAMPLES; ++c)
        {
            iMax = std::max<int>(iMax, psRow[c]);
            iMin = std::min<int>(iMin, psRow[c]);
            llSum += psRow[c];
        }
        benchmark::DoNotOptimize(iMax);
        benchmark::DoNotOptimize(iMin);
        benchmark::DoNotOptimize(llSum);
        iRow = (iRow + 1) % ROWS;
    }
    state.SetItemsProcessed(state.iterations() * ROW_SAMPLES);
}
BENCHMARK(BM_AuxFeedbackOutputLevelsYardstick);
} // namespace
