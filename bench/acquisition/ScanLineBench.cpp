#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerSettings.h"
#include "bench/acquisition/ScanLineBlock.h"
#include "common/LayoutGridView.h"
#include "common/MemoryCanvas.h"
#include "common/TestChannels.h"
#include "console/GeneralScreenView.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Array.h"

namespace
{
constexpr int POINTS = 1024;
constexpr int CHANNELS = 8;
constexpr int GENERAL_SCREEN_SIDE = 600;
constexpr int VIEWER_WIDTH = 800;
constexpr int VIEWER_HEIGHT = 400;
// A line's time at 1000 lines per second.
constexpr double LINE_SECONDS = 1e-3;

// A 1024 x 1024 scan of eight channels: each line's block comes from the scripted board, the DSP
// thread's line path writes it into the forward and backward images, and the live windows draw
// it: the general screen the first channel, the first channels viewer all eight in a 4 x 2 grid.
class CScanToWindows
{
public:
    CScanToWindows()
    {
        CGuiApplication::StartForTests();
        m_board.Open();
        m_board.m_iNumPoints = POINTS;
        std::vector<CChannelsManagerInput::BlockColumn_t> arrColumns;
        for (int j = 0; j < CHANNELS; ++j)
        {
            CString strName;
            strName.Format("Channel %d", j + 1);
            m_apChannels[j] = AddTestInputChannel(*m_doc.GetChannelsManagerInput(), strName, j, j + 1);
            m_apChannels[j]->SetEnabled(true);
            m_doc.m_ppDataFwd[j] = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            m_doc.m_ppDataBck[j] = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            m_doc.m_ppDataFwd[j]->SetSize(POINTS, POINTS);
            m_doc.m_ppDataBck[j]->SetSize(POINTS, POINTS);
            arrColumns.push_back({j, -1});
        }
        m_doc.m_pChannelsManagerInput->SetBlockColumns(arrColumns);
        SetDADoc(&m_doc);
        SetScanOptions(&m_options);
        SetDsp(&m_board);
        SetThreadDSP(&m_thread);
        m_arrBlock = ScanLineBlock(POINTS, CHANNELS);

        m_doc.m_pChannelsViewerManager->GetSettings(1)->SetNumberOfViews(CHANNELS);
        m_pGeneral = std::make_unique<CGeneralScreenView>();
        m_pViewer = std::make_unique<CLayoutGridView>();
        m_pViewer->Initialize(1);
        for (int j = 0; j < CHANNELS; ++j)
            Show(m_pViewer->GetWindowSettings(j), m_apChannels[j]);
        Show(m_pGeneral->GetWindowSettings(0), m_apChannels[0]);
        m_pGeneral->ComputeLayout(GENERAL_SCREEN_SIDE, GENERAL_SCREEN_SIDE, 96);
        m_pGeneral->RebuildAll();
        m_pViewer->ComputeLayout(VIEWER_WIDTH, VIEWER_HEIGHT, 96);
        m_pViewer->RebuildAll();
        m_generalScreen.emplace(GENERAL_SCREEN_SIDE, GENERAL_SCREEN_SIDE);
        m_viewerScreen.emplace(VIEWER_WIDTH, VIEWER_HEIGHT);
    }
    ~CScanToWindows()
    {
        m_pViewer.reset();
        m_pGeneral.reset();
        SetThreadDSP(nullptr);
        SetDsp(nullptr);
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
    }
    CScanToWindows(const CScanToWindows&) = delete;
    CScanToWindows& operator=(const CScanToWindows&) = delete;

    // The DSP thread's part: the block received, taken from the queue and written into the rows.
    bool Receive(int iLine) { return ReceiveScanLine(m_board, m_thread, m_arrBlock, &m_arrHeader, iLine); }
    // The window thread's part: the live windows draw the line.
    void Draw(int iLine)
    {
        m_pGeneral->OnNewLine(m_generalScreen->GetDC(), iLine);
        m_pViewer->OnNewLine(m_viewerScreen->GetDC(), iLine);
    }
    const DspDataBlock& Block() const { return m_arrBlock; }

private:
    static void Show(CViewerSettings* pView, CChannelInput* pChannel)
    {
        CViewerChannelSettings* pSlot = pView->GetChannelSettings(0);
        pSlot->SetChannel(pChannel);
        pSlot->SetDirection(VIEWER_DIRECTION_FORWARD);
        pSlot->m_strFilter = "None";
        pSlot->m_lfRange = 10.0;
    }

    CScanOptions m_options;
    CDADoc m_doc;
    CScriptedDsp m_board;
    CThreadDSP m_thread;
    CChannelInput* m_apChannels[CHANNELS] = {};
    DspDataBlock m_arrBlock;
    CArray<int> m_arrHeader;
    std::unique_ptr<CGeneralScreenView> m_pGeneral;
    std::unique_ptr<CLayoutGridView> m_pViewer;
    // Made once the application runs.
    std::optional<CMemoryCanvas> m_generalScreen;
    std::optional<CMemoryCanvas> m_viewerScreen;
};

// One line of 1024 points x 8 channels from the board to the live windows, both threads' parts
// added, as a share of a line's time at 1000 lines per second. Yardstick in the same iteration,
// outside the measured time: a plain copy of the line's words.
void BM_ScanLineFromBoardToLiveWindows(benchmark::State& state)
{
    CScanToWindows scan;
    using Clock = std::chrono::steady_clock;
    std::vector<int> arrCopy(scan.Block().size());
    Clock::duration receiving{};
    Clock::duration drawing{};
    Clock::duration yardstick{};
    int iLine = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!scan.Receive(iLine))
        {
            state.SkipWithError("the line was not written");
            return;
        }
        const Clock::time_point received = Clock::now();
        scan.Draw(iLine);
        const Clock::time_point drawn = Clock::now();
        receiving += received - start;
        drawing += drawn - received;
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        std::memcpy(arrCopy.data(), scan.Block().data(), arrCopy.size() * sizeof(int));
        benchmark::DoNotOptimize(arrCopy.data());
        benchmark::ClobberMemory();
        yardstick += Clock::now() - drawn;
        iLine = (iLine + 1) % POINTS;
    }
    const double lfIterations = static_cast<double>(state.iterations());
    const double lfReceive = std::chrono::duration<double>(receiving).count() / lfIterations;
    const double lfDraw = std::chrono::duration<double>(drawing).count() / lfIterations;
    const double lfYardstick = std::chrono::duration<double>(yardstick).count() / lfIterations;
    state.counters["receive_us"] = 1e6 * lfReceive;
    state.counters["draw_us"] = 1e6 * lfDraw;
    state.counters["yardstick_us"] = 1e6 * lfYardstick;
    state.counters["ratio"] = (lfReceive + lfDraw) / lfYardstick;
    state.counters["line_share_%"] = 100.0 * (lfReceive + lfDraw) / LINE_SECONDS;
}
BENCHMARK(BM_ScanLineFromBoardToLiveWindows)->Unit(benchmark::kMicrosecond)->UseManualTime();
} // namespace
