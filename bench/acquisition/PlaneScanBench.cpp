#include <benchmark/benchmark.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/Topo.h"

namespace
{
constexpr int GRID = 1024;

// A tilted plane over a scanner of 100 nm/V in X and Y and 10 nm/V in Z.
class CPlaneSetting
{
public:
    CPlaneSetting()
    {
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        SetActivePiezoSettings(&m_piezo);
        m_topo.SetSize(500.0);
        SetTopo(&m_topo);
        SetMicro(&m_micro);
        m_plane.SetSlopeX(0.01);
        m_plane.SetSlopeY(-0.02);
        m_plane.SetStartupHeight(5.0);
        m_plane.SetZOffsetDAC(120);
    }
    ~CPlaneSetting()
    {
        SetMicro(nullptr);
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
    }

    CPiezoSettings m_piezo;
    CTopo m_topo;
    CMicro m_micro;
    CPlaneScan m_plane;
};

// The plane's Z at every point of a 1024 x 1024 grid of DAC points, the plane read once a pass.
void BM_PlaneZOverTheGrid(benchmark::State& state)
{
    CPlaneSetting setting;
    for (auto _ : state)
    {
        const CPlaneScan::PlaneDAC_t plane = setting.m_plane.GetPlaneDAC();
        long long llSum = 0;
        for (int y = 0; y < GRID; ++y)
            for (int x = 0; x < GRID; ++x)
                llSum += plane.ZAt(x, y);
        benchmark::DoNotOptimize(llSum);
    }
}
BENCHMARK(BM_PlaneZOverTheGrid)->Unit(benchmark::kMillisecond);

// The same grid asking the settings at every point, as a single point's Z does.
void BM_PlaneZPointByPoint(benchmark::State& state)
{
    CPlaneSetting setting;
    for (auto _ : state)
    {
        long long llSum = 0;
        for (int y = 0; y < GRID; ++y)
            for (int x = 0; x < GRID; ++x)
                llSum += setting.m_plane.GetPlaneZ(x, y);
        benchmark::DoNotOptimize(llSum);
    }
}
BENCHMARK(BM_PlaneZPointByPoint)->Unit(benchmark::kMillisecond);

// Yardstick: the same plane as a plain multiply-add of its slopes, truncated.
void BM_PlaneZMultiplyAddLoop(benchmark::State& state)
{
    CPlaneSetting setting;
    const double lfZ0 = setting.m_plane.GetPlaneZ(0, 0);
    const double lfSx = setting.m_plane.GetPlaneZ(1, 0) - lfZ0;
    const double lfSy = setting.m_plane.GetPlaneZ(0, 1) - lfZ0;
    benchmark::DoNotOptimize(lfSx);
    benchmark::DoNotOptimize(lfSy);
    for (auto _ : state)
    {
        long long llSum = 0;
        for (int y = 0; y < GRID; ++y)
            for (int x = 0; x < GRID; ++x)
                llSum += static_cast<int>(lfZ0 + lfSx * x + lfSy * y);
        benchmark::DoNotOptimize(llSum);
    }
}
BENCHMARK(BM_PlaneZMultiplyAddLoop)->Unit(benchmark::kMillisecond);
} // namespace
