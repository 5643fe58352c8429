#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspFirmware.h"
#include "dsp/DummyDsp.h"
#include "dsp/ScriptedDsp.h"

namespace
{
constexpr int POINTS = 512;

// The simulated board with the networked board's block of 512 points, which a 512-point fast
// frame needs.
class CWideBlockDsp : public CDummyDsp
{
public:
    int GetDataBlockSize() const override { return POINTS; }
};

// A Falx Scan frame of both directions of the two allowed channels (data indices 0 and 1), and the
// document's images it goes into; the DSP thread object itself does not run.
class CFastFrame
{
public:
    CFastFrame()
    {
        m_board.Open();
        SetDsp(&m_board);
        for (int j = 0; j < 2; ++j)
        {
            m_doc.m_ppDataFwd[j] = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            m_doc.m_ppDataBck[j] = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            m_doc.m_ppDataFwd[j]->SetSize(POINTS, POINTS);
            m_doc.m_ppDataBck[j]->SetSize(POINTS, POINTS);
            m_fast.SetAllowedChannel(j, j);
        }
        SetDADoc(&m_doc);
        SetFastAcqModeSettings(&m_fast);
        std::vector<int> arrPayload(2 * static_cast<std::size_t>(POINTS) * POINTS);
        for (std::size_t i = 0; i < arrPayload.size(); ++i)
            arrPayload[i] = static_cast<int>(((i * 7) & 0x7FFF) << 16 | ((i * 3) & 0x7FFF));
        m_arrBlock = CScriptedDsp::MakeBlock(DSP_BLOCK_FAST_ACQUISITION, arrPayload);
        m_arrBlock[DSP_LINE_HEADER_POINTS] = POINTS;
        m_arrBlock[DSP_LINE_HEADER_BACKWARD] = 1;
        m_arrBlock[DSP_LINE_HEADER_DIRECTION] = -1;
    }
    ~CFastFrame()
    {
        SetFastAcqModeSettings(nullptr);
        SetDADoc(nullptr);
        SetDsp(nullptr);
    }
    CFastFrame(const CFastFrame&) = delete;
    CFastFrame& operator=(const CFastFrame&) = delete;

    bool Split()
    {
        return m_thread.ProcessFastFrame(&m_board, m_arrBlock.data(), DSP_BLOCK_HEADER_WORDS,
                                         m_arrBlock.data() + DSP_BLOCK_HEADER_WORDS, PayloadWords()) != FALSE;
    }
    int PayloadWords() const { return static_cast<int>(m_arrBlock.size()) - DSP_BLOCK_HEADER_WORDS; }
    const int* Payload() const { return m_arrBlock.data() + DSP_BLOCK_HEADER_WORDS; }

private:
    CWideBlockDsp m_board;
    CDADoc m_doc;
    CFastAcqModeSettings m_fast;
    CThreadDSP m_thread;
    DspDataBlock m_arrBlock;
};

// A 512 x 512 frame of both directions into the four images, with its statistics.
void BM_FastFrameSplit512(benchmark::State& state)
{
    CFastFrame frame;
    if (!frame.Split())
    {
        state.SkipWithError("the frame was dropped");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.Split());
    state.SetBytesProcessed(state.iterations() * frame.PayloadWords() * static_cast<int64_t>(sizeof(int)));
}
BENCHMARK(BM_FastFrameSplit512)->Unit(benchmark::kMicrosecond);

// The yardstick: a memcpy of the frame's bytes.
void BM_FastFrameMemcpyYardstick512(benchmark::State& state)
{
    CFastFrame frame;
    std::vector<int> arrCopy(static_cast<std::size_t>(frame.PayloadWords()));
    for (auto _ : state)
    {
        std::memcpy(arrCopy.data(), frame.Payload(), arrCopy.size() * sizeof(int));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frame.PayloadWords() * static_cast<int64_t>(sizeof(int)));
}
BENCHMARK(BM_FastFrameMemcpyYardstick512)->Unit(benchmark::kMicrosecond);
} // namespace
