#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "data/ImageSpectroscopyImagingAcquired.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int COLUMNS = 256;
constexpr int ROWS = 256;
constexpr int RAMP_POINTS = 128;
constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;

using Map = CImageSpectroscopyImagingAcquired;

// A 256 x 256 map of 128-point ramps laid out in a window of its live view, and one line of the
// board's samples: the topography, then the ramp, for each point.
class CLiveMap
{
public:
    CLiveMap() : m_map("Image Forward with Forward Ramps", "Forward")
    {
        CGuiApplication::StartForTests();
        m_map.Reshape(ROWS, COLUMNS, RAMP_POINTS);
        m_map.SetTopographyLimits(4000, -4000);
        m_map.SetDataDisplayLimits(8000, -8000);
        m_map.ComputeLayout(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
        m_samples.resize(static_cast<std::size_t>(COLUMNS) * (1 + RAMP_POINTS));
        for (std::size_t i = 0; i < m_samples.size(); ++i)
            m_samples[i] = static_cast<short>((i * 37) % 16000 - 8000);
        m_store.resize(m_samples.size() * 2);
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, WINDOW_WIDTH, WINDOW_HEIGHT);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~CLiveMap() { m_dc.SelectObject(m_pOld); }

    // What a line costs the live view: the samples stored into the topography and both copies of
    // every ramp, the row's bitmaps coloured again and its bands of the cells drawn into the window's
    // DC.
    bool Line(int iRow)
    {
        for (int c = 0; c < COLUMNS; ++c)
            m_map.SetTopographyValue(c, iRow, m_samples[static_cast<std::size_t>(c) * (1 + RAMP_POINTS)]);
        m_map.SetRawLine(iRow, m_samples.data() + 1, 1 + RAMP_POINTS, COLUMNS, false);
        m_map.RepaintBitmapRow(iRow, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
        int iFirst = 0;
        int iEnd = 0;
        m_map.GetBitmapLinesOfRow(iRow, &iFirst, &iEnd);
        m_map.DrawBitmapLines(&m_dc, iFirst, iEnd);
        return true;
    }
    // Yardstick: the same samples copied twice into plain memory, as the two copies of the ramps.
    bool CopyLine()
    {
        std::memcpy(m_store.data(), m_samples.data(), m_samples.size() * sizeof(short));
        std::memcpy(m_store.data() + m_samples.size(), m_samples.data(), m_samples.size() * sizeof(short));
        benchmark::DoNotOptimize(m_store.data());
        return true;
    }

private:
    Map m_map;
    std::vector<short> m_samples;
    std::vector<short> m_store;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

// Goal: under 1 ms a line at 256 columns.
void LiveMapLine(benchmark::State& state)
{
    CLiveMap live;
    using Clock = std::chrono::steady_clock;
    Clock::duration lineTime{};
    Clock::duration copyTime{};
    int iRow = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        live.Line(iRow);
        lineTime += Clock::now() - start;
        iRow = (iRow + 1) % ROWS;
        state.PauseTiming();
        const Clock::time_point copyStart = Clock::now();
        live.CopyLine();
        copyTime += Clock::now() - copyStart;
        state.ResumeTiming();
    }
    const double copySeconds = std::chrono::duration<double>(copyTime).count();
    state.counters["yardstick_ms"] = 1000.0 * copySeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(lineTime).count() / copySeconds;
}
BENCHMARK(LiveMapLine)->Unit(benchmark::kMillisecond);
} // namespace
