#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "data/ImageIsoSurface.h"

namespace
{
constexpr int SIDE = 128;
constexpr double ISO_VALUE = 0.5;

using Clock = std::chrono::steady_clock;

// A 128^3 volume image of value 1 - r / 64 about its centre: the surface of 0.5 is a sphere of
// radius 32 points.
const CImageIsoSurface& Sphere()
{
    static const std::unique_ptr<CImageIsoSurface> pSphere = []
    {
        auto pSurface = std::make_unique<CImageIsoSurface>();
        pSurface->m_lfV1[0] = pSurface->m_lfV2[1] = pSurface->m_lfV3[2] = 40.0;
        pSurface->ConvertVectorsToAngstrom();
        pSurface->m_iNx = pSurface->m_iNy = pSurface->m_iNz = SIDE;
        pSurface->AllocateData();
        for (int z = 0; z < SIDE; ++z)
            for (int y = 0; y < SIDE; ++y)
                for (int x = 0; x < SIDE; ++x)
                    pSurface->SetValue(
                        x, y, z, static_cast<float>(1.0 - std::hypot(x - 64.0, y - 64.0, z - 64.0) / 64.0));
        return pSurface;
    }();
    return *pSphere;
}

// The yardstick: every cell visited once, its eight corners (the grid wraps) read to tell whether
// the iso value crosses it.
int CrossedCells(const CImageIsoSurface& surface, float fIsoValue)
{
    const float* pData = surface.m_pfData.get();
    int nCrossed = 0;
    for (int z = 0; z < SIDE; ++z)
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
            {
                int nAbove = 0;
                for (int corner = 0; corner < 8; ++corner)
                {
                    const int cx = (x + (corner & 1)) % SIDE;
                    const int cy = (y + (corner >> 1 & 1)) % SIDE;
                    const int cz = (z + (corner >> 2 & 1)) % SIDE;
                    nAbove += pData[(static_cast<std::size_t>(cz) * SIDE + cy) * SIDE + cx] > fIsoValue;
                }
                nCrossed += nAbove != 0 && nAbove != 8;
            }
    return nCrossed;
}

// Each iteration times the surface's extraction (the count and the fill at its exact size) and
// then the yardstick over the same grid; "xCells" is the ratio of their times over the run.
void IsoSurfaceExtraction(benchmark::State& state)
{
    CImageIsoSurface surface(Sphere());
    Clock::duration extracting{};
    Clock::duration visiting{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        surface.ExtractIsoSurface(ISO_VALUE, false);
        benchmark::DoNotOptimize(surface.m_iTriangles);
        const Clock::time_point extracted = Clock::now();
        benchmark::DoNotOptimize(CrossedCells(surface, static_cast<float>(ISO_VALUE)));
        const Clock::time_point visited = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(extracted - start).count());
        extracting += extracted - start;
        visiting += visited - extracted;
    }
    state.counters["triangles"] = surface.m_iTriangles;
    state.counters["xCells"] =
        std::chrono::duration<double>(extracting).count() / std::chrono::duration<double>(visiting).count();
}
BENCHMARK(IsoSurfaceExtraction)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
