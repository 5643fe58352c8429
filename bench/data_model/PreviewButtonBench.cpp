#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include "bench/data_model/BenchSettings.h"
#include "data/ButtonPreview.h"
#include "data/ImageSTM.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"
#include "shell/CommonApp.h"

namespace
{
constexpr int SIDE = 512;

// A 512 x 512 image of rolling terrain, shown in a 512 x 512 preview button of a shown window.
class CPreviewScene
{
public:
    CPreviewScene() : m_settings("None")
    {
        m_image.SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                m_image.m_mxData[r][c] = std::sin(r * 0.03) * std::cos(c * 0.021);
        m_image.UpdateLimits();
        m_parent.Create(nullptr, "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CRect(0, 0, SIDE + 40, SIDE + 60), nullptr, 0);
        m_button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, SIDE, SIDE), &m_parent, 1000);
        m_button.SetGraph(&m_image);
        m_button.InitPreview();
        PumpPendingMessages();
    }
    ~CPreviewScene()
    {
        m_button.DestroyWindow();
        m_parent.DestroyWindow();
        PumpPendingMessages();
    }
    CPreviewScene(const CPreviewScene&) = delete;
    CPreviewScene& operator=(const CPreviewScene&) = delete;

    // The paint of the button, as the window asks for it.
    void Paint()
    {
        m_button.Invalidate(FALSE);
        m_button.UpdateWindow();
    }

    CButtonPreview m_button;

private:
    CBenchSettings m_settings;
    CCommonApp m_app;
    CImageSTM m_image;
    CWnd m_parent;
};

// A repaint of the preview with its picture cached, as every paint after the first is.
void BM_PreviewPaint512(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    CPreviewScene scene;
    scene.Paint();
    for (auto _ : state)
        scene.Paint();
    state.counters["paints/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// The paint after a refresh or a size change: the picture is made anew from the matrix.
void BM_PreviewPaint512Rebuilt(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    CPreviewScene scene;
    for (auto _ : state)
    {
        scene.m_button.Refresh(FALSE, FALSE);
        scene.Paint();
    }
    state.counters["paints/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// The yardstick: Qt drawing a 512 x 512 picture onto a 512 x 512 image, no scaling.
void BM_QPainterDrawImage512(benchmark::State& state)
{
    QImage picture(SIDE, SIDE, QImage::Format_RGB32);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            picture.setPixel(x, y, qRgb(x / 2, y / 2, 128));
    QImage target(SIDE, SIDE, QImage::Format_RGB32);
    for (auto _ : state)
    {
        QPainter painter(&target);
        painter.drawImage(0, 0, picture);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["paints/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK(BM_PreviewPaint512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPaint512Rebuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawImage512)->Unit(benchmark::kMillisecond);
