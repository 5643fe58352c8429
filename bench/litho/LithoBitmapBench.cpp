#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "litho/LithoBitmapImport.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstPoint.h"

namespace
{
constexpr int SIDE = 2000;
// Every tenth pixel of every tenth row is black: 40,000 points.
constexpr int PITCH = 10;
constexpr double DESIGN_NM = 1000.0;

using Clock = std::chrono::steady_clock;

LithoBitmap_t Picture()
{
    LithoBitmap_t bitmap;
    bitmap.iWidth = SIDE;
    bitmap.iHeight = SIDE;
    bitmap.arrBlack.assign(static_cast<size_t>(SIDE) * SIDE, 0);
    for (int row = 0; row < SIDE; row += PITCH)
        for (int column = 0; column < SIDE; column += PITCH)
            bitmap.arrBlack[static_cast<size_t>(row) * SIDE + column] = 1;
    return bitmap;
}

// Each iteration imports the 2000 x 2000 picture at a distance of one pixel, and then runs the
// yardstick, a plain loop over its pixels that makes the same point instructions: "ratio" is the
// import's time over the yardstick's.
void ImportBitmapAtOnePixel(benchmark::State& state)
{
    const LithoBitmap_t bitmap = Picture();
    const double lfPixel = DESIGN_NM / SIDE;
    Clock::duration importTime{};
    Clock::duration yardstickTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        auto pBlock = BuildLithoBitmapPoints(bitmap, lfPixel, DESIGN_NM, nullptr);
        benchmark::DoNotOptimize(pBlock.get());
        const Clock::time_point importEnd = Clock::now();
        std::vector<std::unique_ptr<CLithoInstPoint>> arrPoints;
        for (int row = 0; row < SIDE; ++row)
            for (int column = 0; column < SIDE; ++column)
                if (bitmap.arrBlack[static_cast<size_t>(row) * SIDE + column])
                {
                    auto pPoint = std::make_unique<CLithoInstPoint>();
                    pPoint->SetPosition(column * DESIGN_NM / (SIDE - 1) - DESIGN_NM / 2,
                                        row * DESIGN_NM / (SIDE - 1) - DESIGN_NM / 2);
                    arrPoints.push_back(std::move(pPoint));
                }
        benchmark::DoNotOptimize(arrPoints.data());
        const Clock::time_point yardstickEnd = Clock::now();
        importTime += importEnd - start;
        yardstickTime += yardstickEnd - importEnd;
        if (!pBlock || pBlock->GetChildCount() != static_cast<int>(arrPoints.size()))
        {
            state.SkipWithError("the import made another number of points");
            return;
        }
        // The instructions go outside the timed parts.
        state.PauseTiming();
        pBlock.reset();
        arrPoints.clear();
        state.ResumeTiming();
    }
    const double importSeconds = std::chrono::duration<double>(importTime).count();
    state.counters["ms_per_import"] = 1000.0 * importSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = importSeconds / std::chrono::duration<double>(yardstickTime).count();
}
} // namespace

BENCHMARK(ImportBitmapAtOnePixel)->Unit(benchmark::kMillisecond);
