#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "curves/FMAFMInversion.h"

namespace
{
constexpr int kPoints = 4096;
constexpr double kPiSingle = 3.1415927410125732;

using Clock = std::chrono::steady_clock;

// A 4096-point ramp of 200 Å towards the surface with an exponential frequency shift.
FMAFMInversionData_t MakeRamp()
{
    FMAFMInversionData_t data;
    data.iCount = kPoints;
    data.lfZCalibration = 1.0;
    data.lfFMSensitivity = 1.0;
    data.lfResonantFrequency = 300e3;
    data.lfSpringConstant = 40.0;
    data.lfFreeAmplitude = 0.01;
    CFMAFMInversion::AllocateArrays(&data);
    for (int i = 0; i < kPoints; ++i)
    {
        data.freqShiftX[i] = 200.0 * i / (kPoints - 1);
        data.freqShiftForward[i] = -7500.0 * std::exp(-(200.0 - data.freqShiftX[i]) / 5.0);
    }
    CFMAFMInversion::CalibrateInputs(&data);
    return data;
}

// The yardstick: the inversion's formulas written straight out as one loop over doubles, with the
// same Simpson order, as one would write them first.
void PlainForce(const std::vector<double>& u, const std::vector<double>& deltaF, double f0, double k,
                double a0, std::vector<double>& force, std::vector<double>& omega, std::vector<double>& slope,
                std::vector<double>& g)
{
    const int n = static_cast<int>(u.size());
    for (int i = 0; i < n; ++i)
        omega[i] = deltaF[i] / f0;
    slope[0] = (omega[1] - omega[0]) / (u[1] - u[0]);
    slope[n - 1] = (omega[n - 1] - omega[n - 2]) / (u[n - 1] - u[n - 2]);
    for (int i = 1; i < n - 1; ++i)
        slope[i] = (omega[i + 1] - omega[i - 1]) / (u[i + 1] - u[i - 1]);
    const double p = static_cast<float>(std::sqrt(kPiSingle));
    const double rootA0 = std::pow(a0, 0.5);
    const double a0Power = std::pow(a0, 1.5);
    const double step = std::fabs(u[1] - u[0]);
    const double rootStep = std::pow(step, 0.5);
    for (int i = 0; i < n; ++i)
    {
        const double end =
            (omega[i] * rootA0 * 0.125 / p - slope[i] * a0Power / std::sqrt(2.0)) * 2.0 * rootStep +
            omega[i] * step;
        double integral = 0.0;
        if (i >= 1)
        {
            for (int j = 0; j < i; ++j)
            {
                const double e = std::fabs(u[j] - u[i]);
                g[j] = (1.0 + rootA0 * 0.125 / std::sqrt(e * kPiSingle)) * omega[j] -
                       a0Power / std::sqrt(2.0 * e) * slope[j];
            }
            if (i == 1)
                integral = g[0] / 2.0;
            else
            {
                int m = i - 3;
                for (; m >= 0; m -= 2)
                    integral += (g[m] + 4.0 * g[m + 1] + g[m + 2]) / 3.0;
                if (m == -1)
                    integral += (g[0] + g[1]) / 2.0;
            }
            integral *= step;
        }
        force[i] = 2.0 * k / 10.0 * (integral + end);
    }
}

// Each iteration inverts the ramp, then runs the yardstick over the same ramp; "xPlain" is the ratio
// of their times over the run and "maxRelDiff" the largest relative difference of the forces.
void ComputeForceOfARamp(benchmark::State& state)
{
    FMAFMInversionData_t data = MakeRamp();
    std::vector<double> plain(kPoints), omega(kPoints), slope(kPoints), g(kPoints);
    Clock::duration computing{};
    Clock::duration yardstick{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        CFMAFMInversion::ComputeForce(&data, data.deltaFForward.data(), data.forceForward.data());
        benchmark::DoNotOptimize(data.forceForward.data());
        benchmark::ClobberMemory();
        const Clock::time_point computed = Clock::now();
        PlainForce(data.u, data.deltaFForward, data.lfResonantFrequency, data.lfSpringConstant,
                   data.lfFreeAmplitude, plain, omega, slope, g);
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(computed - start).count());
        computing += computed - start;
        yardstick += done - computed;
    }
    double maxRelDiff = 0.0;
    for (int i = 0; i < kPoints; ++i)
    {
        const double scale = std::fabs(plain[i]) > 0 ? std::fabs(plain[i]) : 1.0;
        maxRelDiff = std::fmax(maxRelDiff, std::fabs(data.forceForward[i] - plain[i]) / scale);
    }
    if (maxRelDiff > 1e-12)
        state.SkipWithError("the inversion and the yardstick disagree beyond 1e-12");
    state.counters["xPlain"] =
        std::chrono::duration<double>(computing).count() / std::chrono::duration<double>(yardstick).count();
    state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(yardstick).count() /
                                 static_cast<double>(state.iterations());
    state.counters["maxRelDiff"] = maxRelDiff;
}
} // namespace

BENCHMARK(ComputeForceOfARamp)->UseManualTime()->Unit(benchmark::kMillisecond);
