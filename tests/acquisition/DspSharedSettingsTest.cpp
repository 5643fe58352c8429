#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

#include "acquisition/3dModes.h"
#include "acquisition/Feedback.h"
#include "acquisition/Micro.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"

namespace
{
template <class T> struct IsStdAtomic : std::false_type
{
};
template <class T> struct IsStdAtomic<std::atomic<T>> : std::true_type
{
};
template <class Member> constexpr bool SHARED = IsStdAtomic<std::remove_all_extents_t<Member>>::value;

// What the DSP thread reads of the settings when it writes the scan parameters and after each
// line, and the flags it writes back: each a std::atomic, so that the GUI thread may change them
// while it runs.
static_assert(SHARED<decltype(CTopo::m_lfBias)> && SHARED<decltype(CTopo::m_iZPolarity)> &&
              SHARED<decltype(CTopo::m_iPoints)> && SHARED<decltype(CTopo::m_bYScan)> &&
              SHARED<decltype(CTopo::m_bSmooth)> && SHARED<decltype(CTopo::m_lfSize)> &&
              SHARED<decltype(CTopo::m_lfFrequency)> && SHARED<decltype(CTopo::m_lfAngle)> &&
              SHARED<decltype(CTopo::m_lfSetPoint)> && SHARED<decltype(CTopo::m_lfZGain)> &&
              SHARED<decltype(CTopo::m_lfXYGain)>);
static_assert(SHARED<decltype(CTopo::m_bSetPointSent)> && SHARED<decltype(CTopo::m_bOffsetsMoved)> &&
              SHARED<decltype(CTopo::m_bBiasSent)> && SHARED<decltype(CTopo::m_bResumeScan)>);
static_assert(SHARED<decltype(CScanOptions::m_iXScanMode)> && SHARED<decltype(CScanOptions::m_iYScanMode)> &&
              SHARED<decltype(CScanOptions::m_bRetraceMode)> &&
              SHARED<decltype(CScanOptions::m_bJumpingMode)> &&
              SHARED<decltype(CScanOptions::m_bNonLinearCorrection)> &&
              SHARED<decltype(CScanOptions::m_bNonLinearCorrectionChanged)> &&
              SHARED<decltype(CSavingOptions::m_iSavingType)>);
static_assert(SHARED<decltype(CFeedback::m_iFeedback)> && SHARED<decltype(CFeedback::m_lfP)> &&
              SHARED<decltype(CFeedback::m_lfI)> && SHARED<decltype(CFeedback::m_bLinear)>);
static_assert(SHARED<decltype(CRetraceSettings::m_iFeedbackOption)> &&
              SHARED<decltype(CRetraceSettings::m_tbAuxiliaryFeedback)> &&
              SHARED<decltype(CRetraceSettings::m_lfBias)> &&
              SHARED<decltype(CRetraceSettings::m_iWaitTime)> &&
              SHARED<decltype(CRetraceSettings::m_iFrequencyShiftGain)> &&
              SHARED<decltype(CRetraceSettings::m_fZLift)> &&
              SHARED<decltype(CRetraceSettings::m_bRunLithoDrawingConfigurations)> &&
              SHARED<decltype(CRetraceSettings::m_bJumpingOn1stScan)>);
static_assert(SHARED<decltype(CMicro::m_bSaveImageToDisk)>);
static_assert(SHARED<decltype(CPlaneScan::m_bActive)> && SHARED<decltype(CPlaneScan::m_iZOffsetDAC)> &&
              SHARED<decltype(CPlaneScan::m_lfStartupHeight)> &&
              SHARED<decltype(CPlaneScan::m_lfStartupHeightDAC)> &&
              SHARED<decltype(CPlaneScan::m_lfSlopeXDAC)> && SHARED<decltype(CPlaneScan::m_lfSlopeYDAC)> &&
              SHARED<decltype(CPlaneScan::m_lfAngle)>);
static_assert(SHARED<decltype(C3dModes::m_b3dModesActive)> && SHARED<decltype(C3dModes::m_lfScanFrequency)>);

// One shared member and two values whose bytes differ everywhere: a torn read would show a third.
struct Probe_t
{
    std::function<void(bool)> write;
    std::function<bool()> readWhole;
};

template <class T> Probe_t Probe(std::atomic<T>& member, T first, T second)
{
    return {[&member, first, second](bool bFirst) { member.store(bFirst ? first : second); },
            [&member, first, second]
            {
                const T value = member.load();
                return value == first || value == second;
            }};
}
} // namespace

TEST(DspSharedSettingsTest, AWriterOnTheGuiSideNeverTearsAValueTheDspSideReads)
{
    CTopo topo;
    CScanOptions options;
    CFeedback feedback;
    CRetraceSettings retrace;
    CPlaneScan plane;
    // Whole words of every width the DSP thread shares: double, float, int and flags.
    const std::vector<Probe_t> probes = {
        Probe(topo.m_lfBias, 1.0 / 3.0, -1.0e300),      Probe(topo.m_lfSize, 123.456, -6.02e23),
        Probe(topo.m_iPoints, 0x7FFFFFFF, -0x12345678), Probe(topo.m_bSetPointSent, true, false),
        Probe(options.m_iYScanMode, -1, 0x55555555),    Probe(feedback.m_lfP, 5.0e-7, -7.5e5),
        Probe(retrace.m_fZLift, 0.1f, -3.0e38f),        Probe(plane.m_lfSlopeYDAC, -0.0625, 2.0e-300),
    };
    for (const Probe_t& probe : probes)
        probe.write(true);
    constexpr int WRITES = 100000;
    std::atomic<bool> bDone{false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < WRITES; ++i)
                for (const Probe_t& probe : probes)
                    probe.write(i % 2 == 0);
            bDone = true;
        });
    int iTorn = 0;
    int iReads = 0;
    while (!bDone.load())
    {
        for (const Probe_t& probe : probes)
            iTorn += probe.readWhole() ? 0 : 1;
        ++iReads;
    }
    writer.join();
    EXPECT_EQ(iTorn, 0) << "over " << iReads << " rounds of reads";
    for (const Probe_t& probe : probes)
        EXPECT_TRUE(probe.readWhole());
}
