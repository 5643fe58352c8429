#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/3dModes.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/NonLinearData.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/TipSafeSettings.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/DummyDsp.h"

namespace
{
constexpr int LINE_POINTS = 1024;
// About as many words as the map writes: the yardstick writes them unchanged one by one.
constexpr int MAP_WORDS = 130;

// The scan objects of an acquisition over the simulated board, registered where the map finds
// them; the DSP thread object itself does not run.
class CScanSetting
{
public:
    CScanSetting()
    {
        m_board.Open();
        SetDsp(&m_board);
        SetDPRam(&m_dpram);
        SetMicro(&m_micro);
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        SetActivePiezoSettings(&m_piezo);
        m_topo.SetSize(500.0);
        SetTopo(&m_topo);
        SetScanOptions(&m_options);
        SetRetraceSettings(&m_retrace);
        SetNonLinearData(&m_nonLinear);
        SetFeedback(&m_feedback);
    }
    ~CScanSetting()
    {
        SetFeedback(nullptr);
        SetNonLinearData(nullptr);
        SetRetraceSettings(nullptr);
        SetScanOptions(nullptr);
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        SetHeadSettings(nullptr);
        SetMicro(nullptr);
        SetDPRam(nullptr);
        SetDsp(nullptr);
    }
    // Every group of the map takes another value.
    void ChangeEveryGroup(bool bFlip)
    {
        m_options.m_lfRoundPercent = bFlip ? 10.0 : 20.0;
        m_options.m_iXDelay = bFlip ? 1 : 2;
        m_options.m_bNormalForceOffsetCorrection = bFlip;
        m_options.SetNonLinearCorrection(bFlip);
        m_options.m_bRetraceMode = bFlip;
        m_retrace.m_fZLift = bFlip ? 5.0f : 10.0f;
        m_topo.m_iPoints = bFlip ? 256 : 512;
        m_topo.m_lfBias = bFlip ? 100.0 : 200.0;
        m_topo.m_bYScan = bFlip;
        m_micro.m_iXOffsetDSP = bFlip ? 3 : 4;
    }

    CDummyDsp m_board;
    CDPRam m_dpram;
    CMicro m_micro;
    CHeadSettings m_head;
    CPiezoSettings m_piezo;
    CTopo m_topo;
    CScanOptions m_options;
    CRetraceSettings m_retrace;
    CNonLinearData m_nonLinear;
    CFeedback m_feedback;
    CThreadDSP m_thread;
};

void BM_WriteScanParametersUnchanged(benchmark::State& state)
{
    CScanSetting setting;
    setting.m_thread.WriteScanParameters();
    for (auto _ : state)
        setting.m_thread.WriteScanParameters();
}
BENCHMARK(BM_WriteScanParametersUnchanged);

void BM_WriteScanParametersEveryGroupChanged(benchmark::State& state)
{
    CScanSetting setting;
    bool bFlip = false;
    for (auto _ : state)
    {
        bFlip = !bFlip;
        setting.ChangeEveryGroup(bFlip);
        setting.m_thread.WriteScanParameters();
    }
}
BENCHMARK(BM_WriteScanParametersEveryGroupChanged);

// Every group the map can switch on is on: the scan options' and retrace's modes, the three
// auxiliary loops, both closed-loop scanner axes, tip safe and plane scan; nothing changes between
// the writes.
void BM_WriteScanParametersUnchangedEveryGroupOn(benchmark::State& state)
{
    CScanSetting setting;
    CDADoc doc;
    SetDADoc(&doc);
    doc.m_pFeedbackXY = std::make_unique<CFeedbackXY>();
    doc.m_pFeedbackXY->SetOn(true);
    doc.m_pFeedbackZScanner = std::make_unique<CFeedbackZScanner>();
    doc.m_pFeedbackZScanner->SetOn(true);
    std::vector<std::unique_ptr<C2ndFeedback>> arrLoops;
    for (int i = 0; i < Get2ndFeedbackCount(); ++i)
    {
        arrLoops.push_back(std::make_unique<C2ndFeedback>(i));
        arrLoops.back()->SetOn(true);
        Set2ndFeedback(i, arrLoops.back().get());
    }
    CTipSafeSettings tipSafe;
    tipSafe.SetActive(true);
    SetTipSafeSettings(&tipSafe);
    CPlaneScan plane;
    plane.m_bActive = true;
    SetPlaneScan(&plane);
    setting.ChangeEveryGroup(true);
    setting.m_thread.WriteScanParameters();
    for (auto _ : state)
        setting.m_thread.WriteScanParameters();
    SetPlaneScan(nullptr);
    SetTipSafeSettings(nullptr);
    for (int i = 0; i < Get2ndFeedbackCount(); ++i)
        Set2ndFeedback(i, nullptr);
    SetDADoc(nullptr);
}
BENCHMARK(BM_WriteScanParametersUnchangedEveryGroupOn);

// The special scan modes' groups on: the 3D block, both continuous drift corrections, jumping and
// the fibre etching's light detection; nothing changes between the writes.
void BM_WriteScanParametersUnchangedSpecialModesOn(benchmark::State& state)
{
    CScanSetting setting;
    C3dModes modes;
    modes.SetFastChannel("X-Y");
    modes.SetSlowChannel("Z");
    modes.m_lfFastScanStart = -100.0;
    modes.m_lfFastScanFinish = 100.0;
    modes.m_lfSlowScanAmplitude = 5.0;
    modes.m_b3dModesActive = true;
    Set3dModes(&modes);
    CDriftCorrectionSettings drift;
    drift.m_bContinuousXY = true;
    drift.m_bContinuousZ = true;
    SetDriftCorrectionSettings(&drift);
    CJumpingSettings jumping;
    SetJumpingSettings(&jumping);
    setting.m_options.m_bJumpingMode = true;
    COpticalFiberEtchingData etching;
    etching.SetOpenDetection(true);
    SetOpticalFiberEtchingData(&etching);
    setting.m_thread.WriteScanParameters();
    for (auto _ : state)
        setting.m_thread.WriteScanParameters();
    SetOpticalFiberEtchingData(nullptr);
    SetJumpingSettings(nullptr);
    SetDriftCorrectionSettings(nullptr);
    Set3dModes(nullptr);
}
BENCHMARK(BM_WriteScanParametersUnchangedSpecialModesOn);

// The yardstick: the same number of unchanged words written one by one.
void BM_UnchangedWordsYardstick(benchmark::State& state)
{
    CScanSetting setting;
    for (auto _ : state)
        for (int i = 0; i < MAP_WORDS; ++i)
            setting.m_dpram.SetDPRamParameter(i, i);
}
BENCHMARK(BM_UnchangedWordsYardstick);

std::vector<short> LineSamples()
{
    std::vector<short> arrSamples(LINE_POINTS);
    for (int i = 0; i < LINE_POINTS; ++i)
        arrSamples[static_cast<std::size_t>(i)] = static_cast<short>(i * 31 - 16000);
    return arrSamples;
}

void BM_DACToPhysicalTopographyLine(benchmark::State& state)
{
    CScanSetting setting;
    CChannelInputPrimary primary("Topography", PRIMARY_GROUP_STANDARD, 0, 0, -1, false, 0);
    CChannelInput channel;
    channel.SetNameAndPrimary("Topography", &primary);
    channel.SetUnit("nm", 1.0, 0.0, -1);
    const std::vector<short> arrSamples = LineSamples();
    std::vector<double> arrValues(LINE_POINTS);
    for (auto _ : state)
    {
        for (int i = 0; i < LINE_POINTS; ++i)
            arrValues[static_cast<std::size_t>(i)] =
                channel.DACToPhysical(arrSamples[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(arrValues.data());
    }
}
BENCHMARK(BM_DACToPhysicalTopographyLine);

// The yardstick: offset + factor x count x scale over the same line.
void BM_PlainLineYardstick(benchmark::State& state)
{
    const std::vector<short> arrSamples = LineSamples();
    std::vector<double> arrValues(LINE_POINTS);
    volatile double lfFactor = 10.0;
    volatile double lfScale = 10.0 / 32768.0;
    for (auto _ : state)
    {
        const double f = lfFactor * lfScale;
        for (int i = 0; i < LINE_POINTS; ++i)
            arrValues[static_cast<std::size_t>(i)] = f * arrSamples[static_cast<std::size_t>(i)];
        benchmark::DoNotOptimize(arrValues.data());
    }
}
BENCHMARK(BM_PlainLineYardstick);
} // namespace
