#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "data/ImageSTM.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int IMAGE_SIZE = 512;
constexpr int PICTURE_WIDTH = 1024;
constexpr int PICTURE_HEIGHT = 768;

// A rolling surface of 512 x 512 cells, lit, with base, axes, labels and amplitude texts.
void MakeSurface(CImageSTM& image)
{
    image.SetSize(IMAGE_SIZE, IMAGE_SIZE);
    for (int r = 0; r < IMAGE_SIZE; ++r)
        for (int c = 0; c < IMAGE_SIZE; ++c)
            image.m_mxData[r][c] = std::sin(r * 0.05) * std::cos(c * 0.03) + 0.001 * c;
    image.UpdateLimits();
    image.SetZAmplitude(CMeasure(image.GetMaximum() - image.GetMinimum(), "nm"));
    C3DParam& parameters = image.Get3DParam();
    parameters.m_iDisplayType = C3DParam::DISPLAY_TEXTURED_SHADED;
    parameters.m_bDrawBase = TRUE;
    parameters.m_bDrawAxes = TRUE;
    parameters.m_bDrawText = TRUE;
    parameters.m_iInterlineSpacing = 1;
    image.InitDrawing(0, nullptr, true, 0);
}

void BM_RenderImageSceneToDIB(benchmark::State& state)
{
    if (!CGuiApplication::StartForTests())
    {
        state.SkipWithError("No Qt application");
        return;
    }
    CImageSTM image;
    MakeSurface(image);
    // The first rendering of the process opens the EGL display and compiles the renderer's
    // pipelines once; the figure is that of every later rebuild.
    delete image.RenderToDIB(PICTURE_WIDTH, PICTURE_HEIGHT, nullptr);
    for (auto _ : state)
    {
        std::unique_ptr<CSimpleDIB> pDib(image.RenderToDIB(PICTURE_WIDTH, PICTURE_HEIGHT, nullptr));
        if (!pDib)
        {
            state.SkipWithError("No OpenGL context");
            return;
        }
        benchmark::DoNotOptimize(pDib->GetBits());
    }
}
BENCHMARK(BM_RenderImageSceneToDIB)->Unit(benchmark::kMillisecond);
} // namespace
