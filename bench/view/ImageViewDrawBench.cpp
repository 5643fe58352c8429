#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/data_model/BenchSettings.h"
#include "data/CommonSTMViewInterface.h"
#include "data/ImageSTM.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int IMAGE_SIZE = 4096;
constexpr int VIEW_SIZE = 1024;

// A 4096 x 4096 image drawn through its layer list into a 1024 x 1024 window's canvas.
class CDrawnView
{
public:
    CDrawnView() : m_settings("Linear")
    {
        m_image.SetSize(IMAGE_SIZE, IMAGE_SIZE);
        for (int r = 0; r < IMAGE_SIZE; ++r)
            for (int c = 0; c < IMAGE_SIZE; ++c)
                m_image.m_mxData[r][c] = std::sin(r * 0.01) * std::cos(c * 0.013);
        m_image.UpdateLimits();
        m_layers.CreateDefaultLayers();
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, VIEW_SIZE, VIEW_SIZE);
        m_dc.SelectObject(&m_bitmap);
    }
    void Draw(int side)
    {
        m_layers.DrawLayers(&m_image, &m_dc, RECT{0, 0, side, side}, 0, 0, m_bFirstDraw, false, nullptr,
                            nullptr, false, false);
    }

    CBenchSettings m_settings;
    CImageSTM m_image;
    CCommonSTMViewInterface m_layers;
    CDC m_dc;
    CBitmap m_bitmap;
    bool m_bFirstDraw = true;
};

// The yardstick: one plain copy of the window's 32-bit pixels.
void BM_CopyWindowPixels(benchmark::State& state)
{
    std::vector<unsigned char> source(static_cast<size_t>(VIEW_SIZE) * VIEW_SIZE * 4, 7);
    std::vector<unsigned char> target(source.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWindowPixels)->Unit(benchmark::kMillisecond);

// A repaint with the display bitmap cached.
void BM_RedrawCachedView(benchmark::State& state)
{
    if (!CGuiApplication::StartForTests())
    {
        state.SkipWithError("No Qt application");
        return;
    }
    CDrawnView view;
    view.Draw(VIEW_SIZE);
    for (auto _ : state)
        view.Draw(VIEW_SIZE);
}
BENCHMARK(BM_RedrawCachedView)->Unit(benchmark::kMillisecond);

// A repaint after the window was sized: the display bitmap is built again.
void BM_RedrawAfterResize(benchmark::State& state)
{
    if (!CGuiApplication::StartForTests())
    {
        state.SkipWithError("No Qt application");
        return;
    }
    CDrawnView view;
    view.Draw(VIEW_SIZE);
    for (auto _ : state)
    {
        view.m_image.SetRedraw(TRUE);
        view.Draw(VIEW_SIZE);
    }
}
BENCHMARK(BM_RedrawAfterResize)->Unit(benchmark::kMillisecond);
} // namespace
