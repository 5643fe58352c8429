#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/ThreadManager.h"
#include "process/GraphProcessMatrixConvolution.h"
#include "process/GraphProcessRotate.h"

// The filters of the Process menu on a 2048 x 2048 image, each beside a plain loop that computes
// the same result in the same run: the 5 x 5 convolution with its extrapolated padding, and the
// free rotation by 10 degrees against a plain bilinear loop.
namespace
{
constexpr int SIDE = 2048;
constexpr int KERNEL = 5;
constexpr double ANGLE = 10.0 * 3.14159265358979323846 / 180.0;

// What a process run needs of the program: its log and its thread registry.
struct ProcessWorld_t
{
    CLogger logger;
    CThreadManager threads;
};

std::unique_ptr<CImageSTM> MakeImage()
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            pImage->m_mxData[r][c] =
                std::sin(r * 0.01) * std::cos(c * 0.013) + 0.001 * ((r * 31 + c * 17) % 97);
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
    pImage->UpdateZAmplitude();
    return pImage;
}

CMx<double> MakeKernel()
{
    CMx<double> kernel(KERNEL, KERNEL);
    for (int u = 0; u < KERNEL; ++u)
        for (int v = 0; v < KERNEL; ++v)
            kernel[u][v] = 1.0 / (1 + u + v);
    return kernel;
}

void RunProcess(benchmark::State& state, CGraphProcess& process)
{
    ProcessWorld_t world;
    auto pImage = MakeImage();
    for (auto _ : state)
    {
        CGraph* pOutput = nullptr;
        if (process.Run(pImage.get(), &pOutput, false) != 0)
            state.SkipWithError("the process failed");
        benchmark::DoNotOptimize(pOutput);
        delete pOutput;
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}

void BM_MatrixConvolution5x5(benchmark::State& state)
{
    const CMx<double> kernel = MakeKernel();
    CGraphProcessMatrixConvolution process(false, &kernel);
    RunProcess(state, process);
}
BENCHMARK(BM_MatrixConvolution5x5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: pad by clamped straight-line extrapolation, then the plain sum of products.
void BM_PlainConvolution5x5(benchmark::State& state)
{
    auto pImage = MakeImage();
    const CMx<double> kernel = MakeKernel();
    const int h = KERNEL / 2;
    const int W = SIDE + 2 * h;
    for (auto _ : state)
    {
        std::vector<double> padded(static_cast<size_t>(W) * W);
        std::vector<double> out(static_cast<size_t>(SIDE) * SIDE);
        double maximum = -DBL_MAX;
        double minimum = DBL_MAX;
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
            {
                const double v = pImage->m_mxData[r][c];
                padded[static_cast<size_t>(r + h) * W + c + h] = v;
                maximum = std::max(maximum, v);
                minimum = std::min(minimum, v);
            }
        const auto at = [&](int r, int c) -> double& { return padded[static_cast<size_t>(r) * W + c]; };
        const auto clamp = [&](double v) { return std::min(std::max(v, minimum), maximum); };
        for (int r = h; r < h + SIDE; ++r)
        {
            for (int l = h - 1; l >= 0; --l)
                at(r, l) = clamp(2 * at(r, l + 1) - at(r, l + 2));
            for (int l = SIDE + h; l < W; ++l)
                at(r, l) = clamp(2 * at(r, l - 1) - at(r, l - 2));
        }
        for (int c = 0; c < W; ++c)
        {
            for (int l = h - 1; l >= 0; --l)
                at(l, c) = clamp(2 * at(l + 1, c) - at(l + 2, c));
            for (int l = SIDE + h; l < W; ++l)
                at(l, c) = clamp(2 * at(l - 1, c) - at(l - 2, c));
        }
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
            {
                double sum = 0.0;
                for (int u = 0; u < KERNEL; ++u)
                    for (int v = 0; v < KERNEL; ++v)
                        sum += kernel[u][v] * at(r + u, c + v);
                out[static_cast<size_t>(r) * SIDE + c] = sum;
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(BM_PlainConvolution5x5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateFree10Degrees(benchmark::State& state)
{
    CGraphProcessRotate process(CGraphProcessRotate::TYPE_FREE, ANGLE, false);
    RunProcess(state, process);
}
BENCHMARK(BM_RotateFree10Degrees)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the same turned grid, each point read by a plain bilinear interpolation.
void BM_PlainBilinearRotation10Degrees(benchmark::State& state)
{
    auto pImage = MakeImage();
    int rows = 0;
    int columns = 0;
    CGraphProcessRotate::GetTurnedSize(SIDE, SIDE, ANGLE, &rows, &columns);
    const double c = std::cos(ANGLE);
    const double s = std::sin(ANGLE);
    const double centre = (SIDE + 1) / 2.0;
    const double cyo = (rows + 1) / 2.0;
    const double cxo = (columns + 1) / 2.0;
    const double fill = (pImage->GetMaximum() + pImage->GetMinimum()) / 2.0;
    const CMx<double>& in = pImage->m_mxData;
    for (auto _ : state)
    {
        std::vector<double> out(static_cast<size_t>(rows) * columns);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < columns; ++k)
            {
                const double y = centre + (r - cyo) * c + (k - cxo) * s;
                const double x = centre + (k - cxo) * c - (r - cyo) * s;
                double value = fill;
                if (y >= 0 && y < SIDE && x >= 0 && x < SIDE)
                {
                    const int i = std::min(static_cast<int>(y), SIDE - 2);
                    const int j = std::min(static_cast<int>(x), SIDE - 2);
                    const double fy = y - i;
                    const double fx = x - j;
                    value = (1 - fy) * ((1 - fx) * in[i][j] + fx * in[i][j + 1]) +
                            fy * ((1 - fx) * in[i + 1][j] + fx * in[i + 1][j + 1]);
                }
                out[static_cast<size_t>(r) * columns + k] = value;
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(BM_PlainBilinearRotation10Degrees)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
