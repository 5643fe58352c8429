#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>

#include "bench/files/RawFiles.h"
#include "foundation/Mx.h"
#include "movies/ParticleMovement.h"

namespace
{
constexpr int FRAME_SIDE = 256;
constexpr int TEMPLATE_SIDE = 31;

CMx<double> TexturedFrame(int cx, int cy)
{
    CMx<double> frame(FRAME_SIDE, FRAME_SIDE);
    for (int y = 0; y < FRAME_SIDE; ++y)
        for (int x = 0; x < FRAME_SIDE; ++x)
            frame[y][x] = 5.0 * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 30.0) +
                          0.3 * std::sin(0.9 * x) * std::cos(1.1 * y);
    return frame;
}

// Yardstick: the largest sum of products over every origin, patch by patch as a plain loop.
bool PlainCorrelationSearch(const CMx<double>& frame, const CMx<double>& tmpl)
{
    double lfBest = -DBL_MAX;
    int iBest = 0;
    for (int i = 0; i <= FRAME_SIDE - TEMPLATE_SIDE; ++i)
        for (int j = 0; j <= FRAME_SIDE - TEMPLATE_SIDE; ++j)
        {
            double lfSum = 0.0;
            for (int v = 0; v < TEMPLATE_SIDE; ++v)
                for (int u = 0; u < TEMPLATE_SIDE; ++u)
                    lfSum += frame[i + v][j + u] * tmpl[v][u];
            if (lfSum > lfBest)
            {
                lfBest = lfSum;
                iBest = i * FRAME_SIDE + j;
            }
        }
    benchmark::DoNotOptimize(iBest);
    return lfBest > -DBL_MAX;
}

// One step of the particle tracking by correlation over the whole 256 x 256 frame, 31 x 31 template.
void ParticleCorrelationSearch(benchmark::State& state)
{
    const CMx<double> source = TexturedFrame(100, 120);
    const CMx<double> frame = TexturedFrame(140, 90);
    ParticleAnalysisSettings_t settings;
    settings.iMethod = ParticleAnalysisSettings_t::METHOD_CORRELATION;
    settings.bInfluenceRadius = false;
    const CMx<double> tmpl = CutParticleTemplate(source, 85, 105, 115, 135, settings);
    MeasureAgainstYardstick(
        state,
        [&]
        {
            const POINT found = FindParticle(frame, tmpl, POINT{100, 120}, settings);
            return found.x == 140 && found.y == 90;
        },
        [&] { return PlainCorrelationSearch(frame, tmpl); });
}
} // namespace

BENCHMARK(ParticleCorrelationSearch)->Unit(benchmark::kMillisecond);
