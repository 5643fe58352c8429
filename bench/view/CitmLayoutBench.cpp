#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "data/ImageCitm.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int CITM_SIDE = 128;
constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 700;

// A CITM data set of 128 x 128 pixels whose currents fall with the tip height, prepared as its
// window prepares it on the first draw, and a canvas of the window's size.
class CDrawnCitm
{
public:
    CDrawnCitm()
    {
        m_citm.SetSize(CITM_SIDE, CITM_SIDE);
        m_bAllocated = m_citm.AllocateData() != FALSE;
        if (!m_bAllocated)
            return;
        for (int k = 0; k < CImageCitm::CURRENT_IMAGES; ++k)
        {
            m_citm.SetZValue(k, CMeasure(0.25 * k, "\xC5"));
            for (int r = 0; r < CITM_SIDE; ++r)
                for (int c = 0; c < CITM_SIDE; ++c)
                    m_citm.SetCurrent(k, r, c,
                                      10 * std::exp(-0.1 * k) * (1 + std::sin(0.1 * r) * std::cos(0.07 * c)));
        }
        CImageSTM* pTopography = m_citm.GetTopography();
        for (int r = 0; r < CITM_SIDE; ++r)
            for (int c = 0; c < CITM_SIDE; ++c)
                pTopography->m_mxData[r][c] = std::sin(0.05 * r) + 0.01 * c;
        pTopography->SetZAmplitude(CMeasure(1, "nm"));
        pTopography->UpdateZAmplitude();
        m_hDrawDib = DrawDibOpen();
        m_citm.SetDrawDib(m_hDrawDib);
        m_citm.CalculateCosineImage();
        m_citm.CalculateBarrierHeight();
        m_citm.ComputeLayout(RECT{0, 0, WINDOW_WIDTH, WINDOW_HEIGHT});
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, WINDOW_WIDTH, WINDOW_HEIGHT);
        m_dc.SelectObject(&m_bitmap);
    }
    ~CDrawnCitm()
    {
        m_citm.SetDrawDib(nullptr);
        if (m_hDrawDib)
            DrawDibClose(m_hDrawDib);
    }
    bool IsValid() const { return m_bAllocated; }
    // The 47 bitmaps coloured again and the whole layout drawn with its labels.
    bool Draw()
    {
        m_citm.NormalizeImages();
        m_citm.DrawImages(&m_dc);
        return true;
    }
    // One bitmap of the same size drawn once over the whole window.
    bool DrawOnce()
    {
        const BITMAPINFOHEADER* pHeader = m_citm.GetBitmapHeader(0);
        const BYTE* pBits = m_citm.GetBitmapBits(0);
        if (!pHeader || !pBits)
            return false;
        return DrawDibDraw(m_hDrawDib, m_dc.GetSafeHdc(), 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, pHeader, pBits,
                           0, 0, CITM_SIDE, CITM_SIDE, DDF_HALFTONE) != FALSE;
    }

private:
    CImageCitm m_citm;
    bool m_bAllocated = false;
    HDRAWDIB m_hDrawDib = nullptr;
    CDC m_dc;
    CBitmap m_bitmap;
};

// The CITM window's layout at 800 x 700 (goal: under 50 ms). Yardstick, measured after each
// iteration outside its time: one of the bitmaps drawn once over the whole window.
void BM_DrawCitmLayout(benchmark::State& state)
{
    if (!CGuiApplication::StartForTests())
    {
        state.SkipWithError("No Qt application");
        return;
    }
    CDrawnCitm citm;
    if (!citm.IsValid())
    {
        state.SkipWithError("cannot allocate the CITM data set");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration drawTime{};
    Clock::duration yardstickTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        citm.Draw();
        drawTime += Clock::now() - start;
        state.PauseTiming();
        const Clock::time_point yardstickStart = Clock::now();
        const bool bDrawn = citm.DrawOnce();
        yardstickTime += Clock::now() - yardstickStart;
        state.ResumeTiming();
        if (!bDrawn)
        {
            state.SkipWithError("the yardstick failed");
            return;
        }
    }
    const double yardstickSeconds = std::chrono::duration<double>(yardstickTime).count();
    state.counters["yardstick_ms"] = 1000.0 * yardstickSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(drawTime).count() / yardstickSeconds;
}
BENCHMARK(BM_DrawCitmLayout)->Unit(benchmark::kMillisecond);
} // namespace
