#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/DADoc.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "bench/acquisition/BenchProgram.h"
#include "data/ImageSTM.h"

namespace
{
constexpr int CURVES = 64;
constexpr int POINTS = 4096;
constexpr int DAC_LIMIT = 32767;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The images of an FZ run of 64 curves of 4096 points each way (one image a direction, a row a
// curve), handed to a writer that keeps them in memory, against the yardstick of a plain loop
// that turns the same samples into DAC counts and the image's doubles; ratio = images / loop.
void BM_CurveImages(benchmark::State& state)
{
    CBenchProgram program("CurveImagesBench");
    CMainDAFrame* pFrame = program.Frame();
    if (!pFrame || !pFrame->StartAcquisition(TRUE, "") || !GetThreadDSP() || !GetDADoc())
    {
        state.SkipWithError("the acquisition did not start");
        return;
    }
    GetThreadDSP()->SetAction(THREAD_DO_NOTHING);
    // One view of the deflection in volts, as the FZ window's Simple page shows it.
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (pData && pInputs && pData->GetNumberOfViews(false) < 1)
    {
        pData->SetNumberOfViews(1);
        if (pData->SetChannel(0, dynamic_cast<CChannelInput*>(pInputs->FindChannel("Channel 1"))))
            pData->SetUnit(0, "V");
    }
    CCurveAcqSettings* pSettings = pData ? pData->GetCurrentSettings() : nullptr;
    if (!pSettings || !pSettings->m_pCurveDAArray || pData->GetNumberOfViews(false) < 1 ||
        !pData->GetChannel(0))
    {
        state.SkipWithError("no FZ display");
        return;
    }
    pSettings->m_iNumberOfCurves = pSettings->m_iNumberOfCurvesToAcquire = CURVES;
    pSettings->m_iNumberOfPoints = POINTS;
    pSettings->m_bFirstForward = true;
    pSettings->m_bForwardAndBackward = true;
    pSettings->m_bAcquisitionPointDefault = true;
    pSettings->AllocateCurveTables();
    pSettings->AllocateInitialStates();
    for (int c = 0; c < CURVES; ++c)
        pSettings->m_piForwardPoints[static_cast<size_t>(c)] =
            pSettings->m_piBackwardPoints[static_cast<size_t>(c)] = POINTS;
    CCurveDAArray& array = *pSettings->m_pCurveDAArray;
    if (!array.Allocate(CURVES, POINTS))
    {
        state.SkipWithError("the curves were not allocated");
        return;
    }
    pData->CreateCurves(pData->GetNumberOfViews(false), POINTS, 2);
    // Samples within the DAC range, a few beyond it, in the board's volts.
    std::vector<float> arrSamples(static_cast<size_t>(2 * CURVES * POINTS));
    for (int c = 0; c < CURVES; ++c)
        for (int p = 0; p < POINTS; ++p)
        {
            const float fForward = static_cast<float>(((c * 131 + p * 7) % 40000 - 20000) * 3.0e-4);
            const float fBackward = -fForward;
            array.SetForwardValue(c, 0, p, fForward);
            array.SetBackwardValue(c, 0, p, fBackward);
            arrSamples[static_cast<size_t>((0 * CURVES + c) * POINTS + p)] = fForward;
            arrSamples[static_cast<size_t>((1 * CURVES + c) * POINTS + p)] = fBackward;
        }

    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    double lfSum = 0.0;
    const CFZSavingOptions::ImageWriter_t keep = [&lfSum](CImageSTM& image, const CString&)
    {
        lfSum += image.GetMaximum() - image.GetMinimum();
        return true;
    };
    std::vector<short> arrCounts(static_cast<size_t>(CURVES * POINTS));
    std::vector<double> arrValues(static_cast<size_t>(CURVES * POINTS));
    const double lfCountsPerVolt = 32768.0 / 10.0;
    double lfImages = 0.0;
    double lfLoop = 0.0;
    size_t nImages = 0;
    for (auto _ : state)
    {
        std::vector<CString> arrSaved;
        CString strErrors;
        auto start = std::chrono::steady_clock::now();
        options.SaveViewImages(0, "_bench", arrSaved, strErrors, keep);
        lfImages += Seconds(start);
        nImages = arrSaved.size();
        start = std::chrono::steady_clock::now();
        for (int l = 0; l < 2; ++l)
        {
            const float* pSamples = arrSamples.data() + static_cast<size_t>(l * CURVES * POINTS);
            for (size_t i = 0; i < arrCounts.size(); ++i)
                arrCounts[i] = static_cast<short>(std::clamp(std::trunc(pSamples[i] * lfCountsPerVolt),
                                                             -static_cast<double>(DAC_LIMIT),
                                                             static_cast<double>(DAC_LIMIT)));
            for (size_t i = 0; i < arrCounts.size(); ++i)
                arrValues[i] = arrCounts[i] / lfCountsPerVolt;
            const auto [itMin, itMax] = std::minmax_element(arrValues.begin(), arrValues.end());
            lfSum += *itMax - *itMin;
        }
        benchmark::DoNotOptimize(arrValues.data());
        lfLoop += Seconds(start);
    }
    benchmark::DoNotOptimize(lfSum);
    if (nImages != 2)
        state.SkipWithError("the run did not give one image a direction");
    const double lfIterations = static_cast<double>(state.iterations());
    state.counters["images_ms"] = benchmark::Counter(lfImages * 1e3 / lfIterations);
    state.counters["loop_ms"] = benchmark::Counter(lfLoop * 1e3 / lfIterations);
    state.counters["ratio"] = benchmark::Counter(lfLoop > 0.0 ? lfImages / lfLoop : 0.0);
    pFrame->FinishAcquisition();
}
BENCHMARK(BM_CurveImages)->Unit(benchmark::kMillisecond);
} // namespace
