#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "bench/acquisition/ScanLineBlock.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DummyDsp.h"
#include "platform/win/Array.h"

namespace
{
constexpr int POINTS = 1024;
constexpr int CHANNELS = 8;

// A board, a document with forward and backward 1024 x 1024 images of eight channels, and the
// DSP thread object whose line path is measured (the thread itself does not run).
class CLinePath
{
public:
    CLinePath()
    {
        m_board.Open();
        m_board.m_iNumPoints = POINTS;
        SetDsp(&m_board);
        std::vector<CChannelsManagerInput::BlockColumn_t> arrColumns;
        for (int j = 0; j < CHANNELS; ++j)
        {
            m_doc.m_ppDataFwd[j] = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            m_doc.m_ppDataBck[j] = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            m_doc.m_ppDataFwd[j]->SetSize(POINTS, POINTS);
            m_doc.m_ppDataBck[j]->SetSize(POINTS, POINTS);
            arrColumns.push_back({j, -1});
        }
        m_doc.m_pChannelsManagerInput->SetBlockColumns(arrColumns);
        SetDADoc(&m_doc);
        SetThreadDSP(&m_thread);

        m_arrBlock = ScanLineBlock(POINTS, CHANNELS);
    }
    ~CLinePath()
    {
        SetThreadDSP(nullptr);
        SetDADoc(nullptr);
        SetDsp(nullptr);
    }
    CLinePath(const CLinePath&) = delete;
    CLinePath& operator=(const CLinePath&) = delete;

    // From the received block through the queue to the rows of the images.
    bool ReceiveAndWrite(int iLine)
    {
        return ReceiveScanLine(m_board, m_thread, m_arrBlock, &m_arrHeader, iLine);
    }
    // The block already taken: only the split into the images.
    bool Write(int iLine)
    {
        m_thread.SetUpdateLineFromIndex(iLine);
        return m_thread.ProcessLineBlock(&m_board, m_arrBlock.data(), DSP_BLOCK_HEADER_WORDS,
                                         m_arrBlock.data() + DSP_BLOCK_HEADER_WORDS,
                                         static_cast<int>(m_arrBlock.size()) - DSP_BLOCK_HEADER_WORDS);
    }

private:
    CDummyDsp m_board;
    CDADoc m_doc;
    CThreadDSP m_thread;
    DspDataBlock m_arrBlock;
    CArray<int> m_arrHeader;
};

void BM_LineFromReceivedBlock(benchmark::State& state)
{
    CLinePath path;
    int iLine = 0;
    for (auto _ : state)
    {
        if (!path.ReceiveAndWrite(iLine))
        {
            state.SkipWithError("the line was not written");
            break;
        }
        iLine = (iLine + 1) % POINTS;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineFromReceivedBlock)->Unit(benchmark::kMicrosecond);

void BM_LineIntoImages(benchmark::State& state)
{
    CLinePath path;
    int iLine = 0;
    for (auto _ : state)
    {
        if (!path.Write(iLine))
        {
            state.SkipWithError("the line was not written");
            break;
        }
        iLine = (iLine + 1) % POINTS;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineIntoImages)->Unit(benchmark::kMicrosecond);
} // namespace
