#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "data/ImageKernels.h"
#include "data/ImageSTM.h"
#include "foundation/Mx.h"
#include "process/DialogWaveletAnalysis.h"

namespace
{
constexpr int SIDE = 512;

const CImageSTM& Input()
{
    static const std::unique_ptr<CImageSTM> pImage = []
    {
        auto pNew = std::make_unique<CImageSTM>();
        pNew->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pNew->m_mxData[r][c] =
                    std::sin(0.05 * r) * std::cos(0.07 * c) + 1e-3 * ((r * 7 + c * 13) % 17);
        pNew->UpdateLimits();
        pNew->SetXAmplitude(CMeasure(SIDE, "nm"));
        pNew->SetYAmplitude(CMeasure(SIDE, "nm"));
        return pNew;
    }();
    return *pImage;
}

// The yardstick: three of the program's own 2D FFTs of a 512 x 512 matrix.
void BM_ThreeFFT2D(benchmark::State& state)
{
    CMx<double> source(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            source[r][c] = Input().m_mxData[r][c];
    for (auto _ : state)
        for (int i = 0; i < 3; ++i)
        {
            CMx<double> real = source;
            CMx<double> imaginary(SIDE, SIDE);
            imaginary.Fill(0.0);
            CImageSTM::FFT2D(real, imaginary, true);
            benchmark::DoNotOptimize(real[1][1]);
        }
}
BENCHMARK(BM_ThreeFFT2D)->Unit(benchmark::kMillisecond);

// One filtering at a new scale, as the dialog does it: the kernel, its spectrum, the product, the
// inverse and the new image; the image's spectrum is taken once beforehand, as the dialog does.
void BM_WaveletFilter(benchmark::State& state)
{
    CMx<double> square(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            square[r][c] = Input().m_mxData[r][c];
    CMx<double> real;
    CMx<double> imaginary;
    CenteredFFT2D(square, real, imaginary);
    for (auto _ : state)
    {
        std::unique_ptr<CImageSTM> pFiltered(
            CDialogWaveletAnalysis::FilteredImage(Input(), real, imaginary, 8.0));
        benchmark::DoNotOptimize(pFiltered.get());
    }
}
BENCHMARK(BM_WaveletFilter)->Unit(benchmark::kMillisecond);
} // namespace
