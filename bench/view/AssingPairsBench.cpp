#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/RealPoint.h"
#include "view/AssingPairs.h"

// The pairing of a marked grating of 50 x 50 points, 20 pixels apart on 1024 x 1024, beside the
// same nearest-point searches (one at each site paired) by a plain loop over the points collected
// once, in the same run.
namespace
{
constexpr int SIDE = 1024;
constexpr int FEATURES = 50;
constexpr int PITCH = 20;
constexpr int FIRST = 12;

void MarkGrating(CImageSTM* pImage)
{
    pImage->SetSize(SIDE, SIDE);
    pImage->ZeroData();
    for (int q = 0; q < FEATURES; ++q)
        for (int p = 0; p < FEATURES; ++p)
            // Off the ideal sites by a pixel now and then, as marked features are.
            pImage->m_mxData[FIRST + PITCH * q + (p % 3 == 0)][FIRST + PITCH * p + (q % 2)] =
                CAssingPairs::MARKED;
}

void BM_AssignPairs(benchmark::State& state)
{
    CImageSTM image;
    MarkGrating(&image);
    CAssingPairs pairs;
    pairs.SetImage(&image);
    pairs.SetVectorPoints(CRealPoint(FIRST, FIRST), CRealPoint(FIRST + PITCH, FIRST),
                          CRealPoint(FIRST, FIRST + PITCH));
    for (auto _ : state)
    {
        pairs.AssignPairs();
        benchmark::DoNotOptimize(pairs.GetPairCount());
    }
    state.counters["pairs"] = pairs.GetPairCount();
}
BENCHMARK(BM_AssignPairs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the points collected once, then the nearest of them to every ideal site by a
// plain loop.
void BM_PlainNearestPointSearches(benchmark::State& state)
{
    CImageSTM image;
    MarkGrating(&image);
    for (auto _ : state)
    {
        std::vector<CPoint> points;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                if (image.m_mxData[y][x] == CAssingPairs::MARKED)
                    points.emplace_back(x, y);
        long long sum = 0;
        for (int q = 0; q < FEATURES; ++q)
            for (int p = 0; p < FEATURES; ++p)
            {
                const int sx = FIRST + PITCH * p;
                const int sy = FIRST + PITCH * q;
                long long best = std::numeric_limits<long long>::max();
                CPoint nearest;
                for (const CPoint& point : points)
                {
                    const long long dx = point.x - sx;
                    const long long dy = point.y - sy;
                    if (dx * dx + dy * dy < best)
                    {
                        best = dx * dx + dy * dy;
                        nearest = point;
                    }
                }
                sum += nearest.x + nearest.y;
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainNearestPointSearches)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
