#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/data_model/BenchSettings.h"
#include "data/ImageSTM.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "view/Dialog2dFFTFilter.h"

namespace
{
constexpr int SIDE = 1024;

std::unique_ptr<CImageSTM> MakeImage()
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            pImage->m_mxData[r][c] =
                std::sin(r * 0.05) + 0.3 * std::cos(c * 0.4) + 0.01 * ((r * 31 + c * 17) % 13);
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
    pImage->UpdateZAmplitude();
    return pImage;
}

// The filter's round trip at 1024 x 1024: the mask of one elliptic mark and its twin, the
// multiplication, the inverse transform and the displays (the spectra and the filtered image).
void BM_FilterRoundTrip1024(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    const CBenchSettings settings("None");
    CCommonApp app;
    const std::unique_ptr<CImageSTM> pImage = MakeImage();
    CDialog2dFFTFilter dialog;
    if (!dialog.SetImage(pImage.get()) || !dialog.Create(IDD_DIALOG_2DFFT_FILTER))
    {
        state.SkipWithError("the dialog could not be made");
        return;
    }
    PumpPendingMessages();
    CButton2dfft& picking = dialog.GetPickingControl();
    dialog.StartMarking();
    // Every round applies one more cut of the same mark, which costs what the first one does.
    for (auto _ : state)
    {
        picking.m_iMarks = 1;
        picking.m_arrFirstColumn[0] = 400;
        picking.m_arrSecondColumn[0] = 440;
        picking.m_arrFirstRow[0] = 600;
        picking.m_arrSecondRow[0] = 640;
        static_cast<CImageSTM*>(picking.GetGraph())->m_iDrawState = CButton2dfft::MODE_IDLE;
        dialog.ApplySelection();
        benchmark::DoNotOptimize(dialog.GetFilteredImage()->m_mxData[0][0]);
    }
    dialog.DestroyWindow();
    PumpPendingMessages();
}

// The yardstick: one forward 2D FFT of the same size, from a copy of the image's values.
void BM_ForwardFFT1024(benchmark::State& state)
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage();
    CMx<double> real;
    CMx<double> imaginary(SIDE, SIDE);
    for (auto _ : state)
    {
        real = pImage->m_mxData;
        imaginary.Fill(0.0);
        CImageSTM::FFT2D(real, imaginary, true);
        benchmark::DoNotOptimize(real[0][0]);
    }
}
} // namespace

BENCHMARK(BM_ForwardFFT1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRoundTrip1024)->Unit(benchmark::kMillisecond);
