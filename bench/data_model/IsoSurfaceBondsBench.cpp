#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "data/ImageIsoSurface.h"

namespace
{
constexpr int ATOMS = 20000;
constexpr double SIDE = 200.0;

using Clock = std::chrono::steady_clock;

// Twenty thousand atoms spread through a cubic cell of 200 Bohr, about one each 400 cubic Bohr.
void FillAtoms(CImageIsoSurface& surface)
{
    surface.m_lfV1[0] = surface.m_lfV2[1] = surface.m_lfV3[2] = SIDE;
    surface.m_iAtoms = ATOMS;
    surface.AllocateAtoms();
    unsigned state = 1;
    for (int i = 0; i < 3 * ATOMS; ++i)
    {
        state = state * 1103515245U + 12345U;
        surface.m_plfAtomPositions[i] = ((state >> 8) & 0xFFFF) / 65536.0 * SIDE;
    }
    surface.m_bAtoms = TRUE;
}

// Each iteration times the bonds of every atom, then the yardstick: one distance from the first
// atom to every point of the 27 periodic images, each point visited once; "xVisit" is the ratio.
void IsoSurfaceBonds(benchmark::State& state)
{
    CImageIsoSurface surface;
    FillAtoms(surface);
    Clock::duration bonding{};
    Clock::duration visiting{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        surface.ComputeBonds();
        benchmark::DoNotOptimize(surface.m_piBondCount[0]);
        const Clock::time_point bonded = Clock::now();
        double lfNearest = 1e60;
        for (int g = 0; g < CImageIsoSurface::PERIODIC_IMAGES; ++g)
            for (int j = 0; j < ATOMS; ++j)
            {
                double lfSquare = 0.0;
                for (int k = 0; k < 3; ++k)
                {
                    const double shift = (k == 0 ? g % 3 : k == 1 ? g / 3 % 3 : g / 9) - 1.0;
                    const double d =
                        surface.m_plfAtomPositions[3 * j + k] + shift * SIDE - surface.m_plfAtomPositions[k];
                    lfSquare += d * d;
                }
                lfNearest = std::min(lfNearest, std::sqrt(lfSquare));
            }
        benchmark::DoNotOptimize(lfNearest);
        const Clock::time_point visited = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(bonded - start).count());
        bonding += bonded - start;
        visiting += visited - bonded;
    }
    state.counters["xVisit"] =
        std::chrono::duration<double>(bonding).count() / std::chrono::duration<double>(visiting).count();
}
BENCHMARK(IsoSurfaceBonds)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
