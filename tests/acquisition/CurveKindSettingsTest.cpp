#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "CurveSettingsFixture.h"
#include "acquisition/Channel.h"
#include "acquisition/FZSettings.h"
#include "acquisition/GCSettings.h"
#include "acquisition/IVSettings.h"
#include "acquisition/IZSettings.h"
#include "acquisition/ZVSettings.h"

namespace
{
using Entries_t = std::map<std::string, std::string>;

Entries_t AsMap(const std::vector<std::pair<std::string, std::string>>& entries)
{
    return Entries_t(entries.begin(), entries.end());
}
} // namespace

TEST_F(CurveSettingsTest, BasicDistanceCurvesRampOneMotionOnce)
{
    const char* pszContent = "[%s Basic Dialog]\n  Z  motion: 50\n  Number of points: 128.7\n"
                             "  Number of samples: 4\n  First forward enable: No\n";
    for (int k : {CURVE_KIND_FZ, CURVE_KIND_IZ})
    {
        CString strContent;
        strContent.Format(pszContent, k == CURVE_KIND_FZ ? "FZ" : "IZ");
        OpenPair(k, strContent.GetString());
        std::unique_ptr<CCurveAcqSettings> pSettings(
            CreateCurveAcqSettings(k == CURVE_KIND_FZ ? CURVE_KIND_NAME_FZ : CURVE_KIND_NAME_IZ));
        auto& settings = *pSettings->GetCurveWithIVs();
        settings.m_bLimitEnable = settings.m_bIVEnable = true;
        settings.m_iNumberOfIVsInRun = 3;
        settings.ReadBasicSettings();
        EXPECT_EQ(settings.m_lfInitialValue, 50.0);
        EXPECT_EQ(settings.m_lfFinalValue, 50.0);
        EXPECT_EQ(settings.m_iNumberOfCurves, 1);
        EXPECT_EQ(settings.m_iNumberOfCurvesToAcquire, 1);
        EXPECT_EQ(settings.m_iNumberOfPoints, 128);
        EXPECT_EQ(settings.m_iNumberOfSamples, 4);
        EXPECT_FALSE(settings.m_bFirstForward);
        EXPECT_EQ(settings.GetOutputChannel(), Output(2));
        EXPECT_EQ(settings.m_bSmoothAcquiredData, k == CURVE_KIND_FZ);
        EXPECT_EQ(settings.m_iRestoreBias, k == CURVE_KIND_FZ ? 0 : 2);
        EXPECT_FALSE(settings.m_bLimitEnable || settings.m_bIVEnable);
        EXPECT_TRUE(settings.GetCurrentUnits().IsEmpty());
        EXPECT_EQ(settings.m_iNumberOfIVsInRun, 3);
        EXPECT_TRUE(settings.IsAcquisitionPointDefault());
    }
}

TEST_F(CurveSettingsTest, FZDialogReadsTextsAsNumbersAndFallsBackForMissingChannels)
{
    OpenPair(CURVE_KIND_FZ,
             "[FZ Dialog]\n  Z Forward motion: 30\n  Z Backward motion: 80\n"
             "  Number of FZ's: 3.9\n  Number of points: 256abc\n  Number of samples: 2\n"
             "  First forward enable: Yes\n  Initial Z motion: 5\n  Limit enable: Yes\n"
             "  Limit value: 1.5V\n  Limit type: Relative\n  Channel limit: Current\n"
             "  IV limit enable: Yes\n  Restore Bias: Between FZs\n  Smooth acquired data: No\n"
             "  Recover time enable: Yes\n  Recover time: 40.6\n  Current Units: nA\n"
             "  IV channel: Missing\n  Is IV enable: Yes\n  Number of IV points: 100 pts\n"
             "  Number of IV's: 2\n  Number of IV samples: 8\n  Second bias voltage: 200\n"
             "  First bias voltage: -100\n  Wait time in IV: 1.5\n"
             "[FZ Dialog Extra Settings]\n  Atom Tracking Active: Yes\n  Atom Tracking Time: 300\n");
    CFZSettings fz;
    fz.ReadSettings();
    EXPECT_EQ(fz.m_lfInitialValue, 30.0);
    EXPECT_EQ(fz.m_lfFinalValue, 80.0);
    EXPECT_EQ(fz.m_iNumberOfCurves, 3);
    EXPECT_EQ(fz.m_iNumberOfCurvesToAcquire, 3);
    EXPECT_EQ(fz.m_iNumberOfPoints, 256);
    EXPECT_EQ(fz.m_lfInitialZMotion, 5.0);
    EXPECT_TRUE(fz.m_bLimitEnable);
    EXPECT_EQ(fz.m_lfLimitValue, 1.5);
    EXPECT_EQ(fz.GetLimitType(), CURVE_LIMIT_RELATIVE);
    EXPECT_EQ(fz.GetLimitChannel(), Input("Current"));
    EXPECT_TRUE(fz.m_bIVLimitEnable);
    EXPECT_EQ(fz.m_iRestoreBias, 1);
    EXPECT_FALSE(fz.m_bSmoothAcquiredData);
    EXPECT_TRUE(fz.m_bRecoverTimeEnable);
    EXPECT_EQ(fz.m_iRecoverTime, 40);
    EXPECT_TRUE(fz.m_bAtomTrackingActive);
    EXPECT_EQ(fz.m_iAtomTrackingTime, 300);
    EXPECT_EQ(fz.GetCurrentUnits(), "nA");
    // The missing IV channel is replaced by the first acquired input; the file's flag still decides.
    EXPECT_NE(fz.GetIVChannel(), nullptr);
    EXPECT_TRUE(fz.IsIVEnabled());
    EXPECT_EQ(fz.GetNumberOfIVPoints(), 100);
    EXPECT_EQ(fz.GetNumberOfIVs(), 2);
    EXPECT_EQ(fz.GetNumberOfIVSamples(), 8);
    EXPECT_EQ(fz.GetFirstBiasVoltage(), -100.0);
    EXPECT_EQ(fz.GetSecondBiasVoltage(), 200.0);
    EXPECT_EQ(fz.GetWaitTimeInIV(), 1.5);
    EXPECT_EQ(fz.m_lfWaitTime, 0.0);
    EXPECT_EQ(fz.m_cWaitMode, 0);

    // A limit channel no input has leaves none and both limits off, until the IV limit is read.
    OpenPair(CURVE_KIND_FZ,
             "[FZ Dialog]\n  Limit enable: Yes\n  Channel limit: Nothing\n  IV limit enable: No\n"
             "  Restore Bias: After IVs\n");
    fz.ReadSettings();
    EXPECT_EQ(fz.GetLimitChannel(), nullptr);
    EXPECT_FALSE(fz.m_bLimitEnable || fz.m_bIVLimitEnable);
    EXPECT_EQ(fz.m_iRestoreBias, 0);
}

TEST_F(CurveSettingsTest, IZDialogReadsItsWaitAndAlwaysRestoresTheBias)
{
    OpenPair(CURVE_KIND_IZ, "[IZ Dialog]\n  Number of IZ's: 4\n  Restore Bias: Between FZs\n"
                            "  Smooth acquired data: Yes\n  Bias enable: Yes\n  Wait time in IZ: 2.5\n"
                            "  IV channel: Amplitude\n  Is IV enable: No\n");
    CIZSettings iz;
    iz.ReadSettings();
    EXPECT_EQ(iz.m_iNumberOfCurves, 4);
    EXPECT_EQ(iz.m_iRestoreBias, 2);
    EXPECT_FALSE(iz.m_bSmoothAcquiredData);
    EXPECT_EQ(iz.m_cWaitMode, 1);
    EXPECT_EQ(iz.m_lfWaitTime, 2.5);
    EXPECT_EQ(iz.GetIVChannel(), Input("Amplitude"));
    EXPECT_FALSE(iz.IsIVEnabled());
}

TEST_F(CurveSettingsTest, FZWritesItsKeysIntoTheChosenSection)
{
    CFZSettings fz;
    fz.SetCurrentUnits("nA");
    fz.SetIVChannel(Input("Current"));
    fz.SetIVEnabled(true);
    fz.SetNumberOfIVs(2);
    fz.SetNumberOfIVPoints(100);
    fz.SetNumberOfIVSamples(3);
    fz.SetSecondBiasVoltage(200.0);
    fz.SetFirstBiasVoltage(-100.0);
    fz.SetWaitTimeInIV(1.5);
    fz.m_bRecoverTimeEnable = true;
    fz.m_iRecoverTime = 40;
    fz.m_lfInitialValue = 30.0;
    fz.m_lfFinalValue = 80.0;
    fz.m_lfInitialZMotion = 5.0;
    fz.SetLimitChannel(Input("Normal Force"));
    fz.m_lfLimitValue = 0.25;
    fz.SetLimitType(CURVE_LIMIT_RELATIVE_TO_MIN);
    fz.m_iNumberOfCurves = 2;
    fz.m_iNumberOfCurvesToAcquire = 5;
    fz.m_iNumberOfPoints = 256;
    fz.m_iNumberOfSamples = 4;
    fz.m_bLimitEnable = true;
    fz.m_iRestoreBias = 1;
    fz.m_bSmoothAcquiredData = true;
    fz.m_bAtomTrackingActive = true;
    fz.m_iAtomTrackingTime = 120;
    fz.WriteSettings(1);
    const Entries_t expected = {
        {"Current Units", "nA"},
        {"IV channel", "Current"},
        {"Is IV enable", "Yes"},
        {"Number of IV's", "2"},
        {"Number of IV points", "100"},
        {"Number of IV samples", "3"},
        {"Second bias voltage", "200"},
        {"First bias voltage", "-100"},
        {"Wait time in IV", "1.5"},
        {"Recover time enable", "Yes"},
        {"Recover time", "40"},
        {"Z Forward motion", "30"},
        {"Z Backward motion", "80"},
        {"Initial Z motion", "5"},
        {"Channel limit", "Normal Force"},
        {"Limit value", "0.25"},
        {"Limit type", "Relative to min."},
        {"Number of FZ's", "5"},
        {"Number of points", "256"},
        {"Number of samples", "4"},
        {"First forward enable", "Yes"},
        {"Limit enable", "Yes"},
        {"IV limit enable", "No"},
        {"Restore Bias", "Between FZs"},
        {"Smooth acquired data", "Yes"},
    };
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_FZ, "FZ Dialog")), expected);
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_FZ, "FZ Dialog Extra Settings")),
              (Entries_t{{"Atom Tracking Active", "Yes"}, {"Atom Tracking Time", "120"}}));
    EXPECT_TRUE(FileSection(CURVE_KIND_FZ, "FZ Basic Dialog").empty());

    // Section 0 is the basic one, with the dialog's keys; the atom tracking stays in the extra one.
    OpenPair(CURVE_KIND_FZ, "");
    fz.m_iAtomTrackingTime = 7;
    fz.WriteSettings(0);
    const Entries_t basic = AsMap(FileSection(CURVE_KIND_FZ, "FZ Basic Dialog"));
    EXPECT_EQ(basic.size(), expected.size());
    EXPECT_EQ(basic.count("Z Forward motion"), 1u);
    EXPECT_EQ(basic.count("Z  motion"), 0u);
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_FZ, "FZ Dialog Extra Settings")).at("Atom Tracking Time"), "7");

    // What was written reads back.
    CFZSettings read;
    OpenPair(CURVE_KIND_FZ, "");
    fz.WriteSettings(1);
    read.ReadSettings();
    EXPECT_EQ(read.m_iNumberOfCurves, 5);
    EXPECT_EQ(read.GetLimitType(), CURVE_LIMIT_RELATIVE_TO_MIN);
    EXPECT_EQ(read.GetLimitChannel(), Input("Normal Force"));
    EXPECT_EQ(read.GetIVChannel(), Input("Current"));
    EXPECT_EQ(read.m_iRestoreBias, 1);
}

TEST_F(CurveSettingsTest, IZWritesItsOwnKeysAndNoChannelItDoesNotHave)
{
    CIZSettings iz;
    iz.m_cWaitMode = 1;
    iz.m_lfWaitTime = 2.5;
    iz.m_iNumberOfCurvesToAcquire = 3;
    iz.SetCurrentUnits("V");
    iz.WriteSettings(1);
    Entries_t entries = AsMap(FileSection(CURVE_KIND_IZ, "IZ Dialog"));
    EXPECT_EQ(entries.at("Bias enable"), "Yes");
    EXPECT_EQ(entries.at("Wait time in IZ"), "2.5");
    EXPECT_EQ(entries.at("Number of IZ's"), "3");
    for (const char* pszAbsent : {"Restore Bias", "IV channel", "Current Sensivity", "Channel limit"})
        EXPECT_EQ(entries.count(pszAbsent), 0u) << pszAbsent;
    EXPECT_EQ(entries.size(), 24u);

    iz.SetIVChannel(Input("Current"));
    OpenPair(CURVE_KIND_IZ, "");
    iz.WriteSettings(1);
    entries = AsMap(FileSection(CURVE_KIND_IZ, "IZ Dialog"));
    EXPECT_EQ(entries.at("IV channel"), "Current");
    EXPECT_EQ(entries.at("Current Sensivity"), "1");
}

TEST_F(CurveSettingsTest, ForceCalibrationTakesItsFixedShortRun)
{
    OpenPair(CURVE_KIND_FZ,
             "[FZ Dialog]\n  Z Forward motion: 12\n  Z Backward motion: 24\n  Number of FZ's: 9\n"
             "  Number of points: 1024\n  Is IV enable: Yes\n  Limit enable: Yes\n");
    CFZSettings fz;
    fz.ReadSettings();
    fz.ReadForceCalibrationSettings();
    EXPECT_EQ(fz.m_lfInitialValue, 12.0);
    EXPECT_EQ(fz.m_lfFinalValue, 24.0);
    EXPECT_EQ(fz.m_iNumberOfCurves, 1);
    EXPECT_EQ(fz.m_iNumberOfCurvesToAcquire, 1);
    EXPECT_EQ(fz.m_iNumberOfPoints, 256);
    EXPECT_EQ(fz.m_iNumberOfSamples, 5);
    EXPECT_EQ(fz.GetNumberOfIVs(), 1);
    EXPECT_FALSE(fz.IsIVEnabled() || fz.m_bLimitEnable || fz.m_bSmoothAcquiredData);
    EXPECT_EQ(fz.m_iRestoreBias, 0);
}

TEST_F(CurveSettingsTest, SweepsStartAtTheEndNearerThePresentBias)
{
    CFZSettings fz;
    fz.SetFirstBiasVoltage(0.0);
    fz.SetSecondBiasVoltage(200.0);
    m_topo.m_lfBias = 100.0;
    EXPECT_EQ(fz.GetStartBias(), 0.0);
    EXPECT_EQ(fz.GetEndBias(), 200.0);
    m_topo.m_lfBias = 150.0;
    EXPECT_EQ(fz.GetStartBias(), 200.0);
    EXPECT_EQ(fz.GetEndBias(), 0.0);

    CZVSettings zv;
    zv.m_lfInitialValue = -500.0;
    zv.m_lfFinalValue = 1000.0;
    m_topo.m_lfBias = 0.0;
    EXPECT_EQ(zv.GetStartBias(), -500.0);
    EXPECT_EQ(zv.GetEndBias(), 1000.0);
    m_topo.m_lfBias = 400.0;
    EXPECT_EQ(zv.GetStartBias(), 1000.0);
    EXPECT_EQ(zv.GetEndBias(), -500.0);

    CGCSettings gc;
    gc.m_lfInitialValue = 3.0;
    gc.m_lfFinalValue = -3.0;
    EXPECT_EQ(gc.GetStartBias(), 3.0);
    EXPECT_EQ(gc.GetEndBias(), -3.0);
}

TEST_F(CurveSettingsTest, IVReadsItsOutputByNameAndItsRecoverTimes)
{
    OpenPair(CURVE_KIND_IV,
             "[IV Basic Dialog]\n  Voltage 1: -1000\n  Voltage 2: 1000\n  Number of points: 64\n"
             "  Recover time feedback off: 12.7\n  Overvoltage: 2\n"
             "[IV Dialog]\n  Output channel index: Nowhere\n  Number of IV's: 6\n"
             "  Number of points: 300x\n  Recover time feedback off: 12.7\n"
             "  Recover time feedback on: 8\n  Keep feedback active: Yes\n  Wait time in IV: 3\n"
             "  Limit enable: Yes\n  Start at value 1: Yes\n");
    CIVSettings iv;
    iv.ReadBasicSettings();
    EXPECT_EQ(iv.m_lfInitialValue, -1000.0);
    EXPECT_EQ(iv.m_iNumberOfCurves, 1);
    EXPECT_EQ(iv.m_iNumberOfPoints, 64);
    EXPECT_EQ(iv.m_lfRecoverTimeFeedbackOff, 12.7);
    EXPECT_EQ(iv.m_iOvervoltage, 2);
    EXPECT_EQ(iv.GetOutputChannel(), Output(3));
    EXPECT_FALSE(iv.m_bKeepFeedbackActive);

    iv.SetOutputChannel(Output(9));
    iv.ReadSettings();
    EXPECT_EQ(iv.GetOutputChannel(), Output(3));
    EXPECT_EQ(iv.m_iNumberOfCurves, 6);
    EXPECT_EQ(iv.m_iNumberOfCurvesToAcquire, 6);
    EXPECT_EQ(iv.m_iNumberOfPoints, 300);
    EXPECT_EQ(iv.m_lfRecoverTimeFeedbackOff, 12.0);
    EXPECT_EQ(iv.m_iRecoverTime, 8);
    EXPECT_TRUE(iv.m_bKeepFeedbackActive);
    EXPECT_EQ(iv.m_lfWaitTime, 3.0);
    EXPECT_FALSE(iv.m_bLimitEnable);
    EXPECT_TRUE(iv.m_bKeepIVOrder);
    EXPECT_FALSE(iv.m_bForwardAndBackward) << "a file without the direction reads one ramp";
    EXPECT_EQ(iv.m_iRestoreBias, 2);

    OpenPair(CURVE_KIND_IV, "[IV Dialog]\n  Output channel index: Output 7\n");
    iv.ReadSettings();
    EXPECT_EQ(iv.GetOutputChannel(), Output(6));
}

TEST_F(CurveSettingsTest, IVAndZVWriteTheirKeys)
{
    CIVSettings iv;
    iv.m_bRecoverTimeEnable = true;
    iv.m_iRecoverTime = 8;
    iv.m_lfRecoverTimeFeedbackOff = 12.7;
    iv.m_lfInitialValue = -1000.0;
    iv.m_lfFinalValue = 1000.0;
    iv.m_iNumberOfCurvesToAcquire = 6;
    iv.m_iNumberOfPoints = 300;
    iv.m_iNumberOfSamples = 2;
    iv.m_iOvervoltage = 1;
    iv.m_bKeepFeedbackActive = true;
    iv.m_bKeepIVOrder = true;
    iv.m_lfInitialZMotion = 9.0;
    iv.m_lfWaitTime = 3.5;
    iv.m_bForwardAndBackward = false;
    iv.WriteSettings(1);
    const Entries_t ivExpected = {
        {"Recover time enable", "Yes"},
        {"Recover time feedback on", "8"},
        {"Recover time feedback off", "12.7"},
        {"Voltage 1", "-1000"},
        {"Voltage 2", "1000"},
        {"Number of IV's", "6"},
        {"Number of points", "300"},
        {"Number of samples", "2"},
        {"Overvoltage", "1"},
        {"Output channel index", "Output 4"},
        {"Keep feedback active", "Yes"},
        {"Start at value 1", "Yes"},
        {"Smooth acquired data", "No"},
        {"Initial Z motion", "9"},
        {"Wait time in IV", "3.5"},
        {"Forward and Backward", "No"},
    };
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_IV, "IV Dialog")), ivExpected);
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_IV, "IV Dialog Extra Settings")).size(), 2u);
    iv.WriteSettings(0);
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_IV, "IV Basic Dialog")), ivExpected);

    CZVSettings zv;
    zv.m_lfInitialValue = -500.0;
    zv.m_lfFinalValue = 1000.0;
    zv.m_iNumberOfCurvesToAcquire = 2;
    zv.m_iNumberOfPoints = 128;
    zv.m_iNumberOfSamples = 3;
    zv.m_lfWaitTime = 4.0;
    zv.WriteSettings(1);
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_ZV, "ZV Dialog")), (Entries_t{{"Voltage 1", "-500"},
                                                                         {"Voltage 2", "1000"},
                                                                         {"Number of ZV's", "2"},
                                                                         {"Number of points", "128"},
                                                                         {"Number of samples", "3"},
                                                                         {"Wait time in ZV", "4"}}));
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_ZV, "ZV Dialog Extra Settings")),
              (Entries_t{{"Atom Tracking Active", "No"}, {"Atom Tracking Time", "0"}}));
}

TEST_F(CurveSettingsTest, ZVAlwaysKeepsTheFeedbackAndRestoresTheBias)
{
    OpenPair(CURVE_KIND_ZV,
             "[ZV Basic Dialog]\n  Voltage 1: 100\n  Number of points: 32\n"
             "[ZV Dialog]\n  Number of ZV's: 7\n  Number of points: 64k\n  Wait time in ZV: 6\n"
             "  Keep feedback active: No\n  Restore Bias: Between FZs\n"
             "[ZV Dialog Extra Settings]\n  Atom Tracking Time: 15\n");
    CZVSettings zv;
    zv.SetOutputChannel(Output(8));
    zv.ReadBasicSettings();
    EXPECT_TRUE(zv.m_bKeepFeedbackActive);
    EXPECT_EQ(zv.m_iRestoreBias, 2);
    EXPECT_EQ(zv.m_iNumberOfPoints, 32);
    EXPECT_EQ(zv.m_lfInitialValue, 100.0);
    EXPECT_EQ(zv.GetOutputChannel(), Output(3));
    zv.ReadSettings();
    EXPECT_TRUE(zv.m_bKeepFeedbackActive);
    EXPECT_EQ(zv.m_iRestoreBias, 2);
    EXPECT_EQ(zv.m_iNumberOfCurves, 7);
    EXPECT_EQ(zv.m_iNumberOfPoints, 64);
    EXPECT_EQ(zv.m_lfWaitTime, 6.0);
    EXPECT_EQ(zv.m_iAtomTrackingTime, 15);
}

TEST_F(CurveSettingsTest, GCModesComeFromTheirOwnSections)
{
    CGCSettings gc;
    EXPECT_TRUE(gc.IsRampMode());
    EXPECT_FALSE(gc.UseOutputChannel());

    OpenPair(CURVE_KIND_GC, "[GC Dialog]\n  Mode: Pulse\n  Speed: 2.9\n  Output channel: Output 6\n"
                            "  Number of GC's: 2\n  Forward and Backward: Yes\n"
                            "  2nd Output channel: Nothing\n  2nd Output channel enabled: Yes\n");
    gc.ReadSettings();
    EXPECT_EQ(gc.GetMode(), GC_MODE_TIME);
    EXPECT_TRUE(gc.IsTimeMode());
    // The speed keeps its decimals, as the page showed it.
    EXPECT_EQ(gc.m_lfSpeed, 2.9);
    EXPECT_TRUE(gc.UseOutputChannel());
    EXPECT_EQ(gc.GetOutputChannel(), Output(5));
    EXPECT_EQ(gc.m_p2ndOutputChannel, nullptr);
    EXPECT_EQ(gc.m_iNumberOfSamples, 1);
    EXPECT_TRUE(gc.m_bForwardAndBackward);
    EXPECT_FALSE(gc.IsForwardAndBackward());
    // Into a fresh file, so that only what the writer writes is there.
    OpenPair(CURVE_KIND_GC, "");
    gc.WriteSettings(1);
    Entries_t written = AsMap(FileSection(CURVE_KIND_GC, "GC Dialog"));
    EXPECT_EQ(written.at("Mode"), "Time");
    EXPECT_EQ(written.at("Forward and Backward"), "No");
    EXPECT_EQ(written.count("2nd Output channel"), 0u);
    EXPECT_EQ(written.count("Channel limit"), 0u);
    EXPECT_EQ(written.at("Output channel"), "Output 6");

    OpenPair(CURVE_KIND_GC,
             "[GC Dialog]\n  Mode: Voltage Spectroscopy PFM d/V curves\n  Use output channel: No\n"
             "[Voltage Spectroscopy PFM Dialog]\n  Mode: Voltage Spectroscopy PFM d/V curves\n");
    gc.ReadSettings();
    EXPECT_EQ(gc.GetMode(), GC_MODE_RAMP);
    EXPECT_FALSE(gc.UseOutputChannel());
    CGCSettings loops;
    loops.ReadExtraSettings();
    EXPECT_EQ(loops.GetMode(), GC_MODE_DV_CURVES);
    EXPECT_EQ(loops.GetOutputChannel(), Output(15));
    EXPECT_TRUE(loops.m_bSmoothAcquiredData);
    EXPECT_FALSE(loops.m_bStairs);

    OpenPair(CURVE_KIND_GC, "[Voltage Spectroscopy PFM Dialog]\n  Mode: Ramp\n  Number of GC's: 4\n"
                            "  Number of points: 90 points\n"
                            "  Voltage Spectroscopy PFM Remanent curves Pause Time: 2.5\n");
    loops.ReadExtraSettings();
    EXPECT_EQ(loops.GetMode(), GC_MODE_IN_FIELD_LOOPS);
    EXPECT_EQ(loops.GetOutputChannel(), Output(3));
    EXPECT_TRUE(loops.m_bSmoothAcquiredData && loops.m_bStairs);
    EXPECT_FALSE(loops.m_bForwardAndBackward || loops.m_bLimitEnable);
    EXPECT_EQ(loops.m_iNumberOfCurves, 4);
    EXPECT_EQ(loops.m_iNumberOfPoints, 90);
    EXPECT_EQ(loops.GetRemanentPauseTime(), 2.5);
}

TEST_F(CurveSettingsTest, GCLoopModesChooseTheirOutputAndFiltering)
{
    CGCSettings gc;
    gc.SetOutputChannel(Output(9));
    gc.SetMode(GC_MODE_REMANENT_LOOPS);
    EXPECT_TRUE(gc.IsRemanentLoopsMode());
    EXPECT_EQ(gc.GetOutputChannel(), Output(3));
    EXPECT_FALSE(gc.m_bSmoothAcquiredData);
    EXPECT_TRUE(gc.m_bStairs);
    gc.SetMode(GC_MODE_IN_FIELD_LOOPS);
    EXPECT_TRUE(gc.m_bSmoothAcquiredData && gc.m_bStairs);
    gc.SetOutputChannel(Output(9));
    gc.SetMode(GC_MODE_TIME);
    EXPECT_EQ(gc.GetOutputChannel(), Output(9));
    const std::pair<const char*, int> arrNames[] = {{"Time", 1},
                                                    {"Pulse", 1},
                                                    {"Voltage Spectroscopy PFM In-field loops", 2},
                                                    {"Voltage Spectroscopy PFM Remanent loops", 3},
                                                    {"Voltage Spectroscopy PFM d/V curves", 4},
                                                    {"Ramp", 0},
                                                    {"time", 0},
                                                    {"", 0}};
    for (const auto& [pszName, iMode] : arrNames)
    {
        gc.SetModeByName(pszName);
        EXPECT_EQ(gc.GetMode(), iMode) << pszName;
    }
    gc.m_iMode = 9;
    EXPECT_EQ(gc.GetModeName(), "Ramp");
    gc.m_iMode = 3;
    EXPECT_EQ(gc.GetModeName(), "Voltage Spectroscopy PFM Remanent loops");
}

TEST_F(CurveSettingsTest, GCWritesTheLoopSectionAlone)
{
    CGCSettings gc;
    gc.SetMode(GC_MODE_REMANENT_LOOPS);
    gc.m_iNumberOfCurvesToAcquire = 3;
    gc.m_iNumberOfPoints = 200;
    gc.SetInFieldMaxDCBias(5.0);
    gc.SetDVTime(20.0);
    gc.WriteSettings(2);
    const Entries_t written = AsMap(FileSection(CURVE_KIND_GC, "Voltage Spectroscopy PFM Dialog"));
    const Entries_t expected = {
        {"Mode", "Voltage Spectroscopy PFM Remanent loops"},
        {"Number of GC's", "3"},
        {"Number of points", "200"},
        {"Voltage Spectroscopy PFM In-field curves Min DC Bias", "0"},
        {"Voltage Spectroscopy PFM In-field curves Max DC Bias", "5"},
        {"Voltage Spectroscopy PFM In-field curves Stairs Time", "1"},
        {"Voltage Spectroscopy PFM Remanent curves Min DC Bias", "0"},
        {"Voltage Spectroscopy PFM Remanent curves Max DC Bias", "0"},
        {"Voltage Spectroscopy PFM Remanent curves Pulse Time", "1"},
        {"Voltage Spectroscopy PFM Remanent curves Pause Time", "1"},
        {"Voltage Spectroscopy PFM d/V curves Max Amplitude", "1"},
        {"Voltage Spectroscopy PFM d/V curves Time", "20"},
    };
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(FileSection(CURVE_KIND_GC, "GC Dialog Extra Settings").empty());
    EXPECT_TRUE(FileSection(CURVE_KIND_GC, "GC Dialog").empty());

    // The loop values read back in the same order.
    CGCSettings read;
    read.ReadExtraSettings();
    EXPECT_EQ(read.GetMode(), GC_MODE_REMANENT_LOOPS);
    EXPECT_EQ(read.GetInFieldMaxDCBias(), 5.0);
    EXPECT_EQ(read.GetDVTime(), 20.0);
    EXPECT_EQ(read.m_iNumberOfCurvesToAcquire, 3);
}

TEST_F(CurveSettingsTest, GCWritesTheMainSection)
{
    CGCSettings gc;
    gc.SetUseOutputChannel(true);
    gc.SetOutputChannel(Output(5));
    gc.m_b2ndOutputChannelEnabled = true;
    gc.m_p2ndOutputChannel = Output(6);
    gc.SetLimitChannel(Input("Amplitude"));
    gc.m_fAmplitudeStepPercent = 12.5f;
    gc.m_bAmplitudeRamp = true;
    gc.m_lfSpeed = 3.0;
    gc.m_lfRecoverTimeFeedbackOff = 2.5;
    gc.m_iNumberOfCurvesToAcquire = 2;
    gc.WriteSettings(1);
    const Entries_t written = AsMap(FileSection(CURVE_KIND_GC, "GC Dialog"));
    const char* arrKeys[] = {"Mode",
                             "Number of GC's",
                             "Number of points",
                             "Use output channel",
                             "Pulse value",
                             "Curve time",
                             "Initial Value",
                             "Final Value",
                             "Initial Z motion",
                             "Recover time enable",
                             "Recover time feedback on",
                             "Recover time feedback off",
                             "Smooth acquired data",
                             "Output channel",
                             "Speed",
                             "Decay",
                             "Alternate limits",
                             "Wait time in GC",
                             "Overvoltage",
                             "Stairs",
                             "Forward and Backward",
                             "2nd Output channel enabled",
                             "2nd Output channel",
                             "Initial Value 2nd",
                             "Final Value 2nd",
                             "Initial wait time",
                             "Channel limit",
                             "Limit value",
                             "Limit type",
                             "Limit enable",
                             "Keep feedback active"};
    EXPECT_EQ(written.size(), std::size(arrKeys));
    for (const char* pszKey : arrKeys)
        EXPECT_EQ(written.count(pszKey), 1u) << pszKey;
    EXPECT_EQ(written.at("Decay"), "12.5");
    EXPECT_EQ(written.at("Alternate limits"), "Yes");
    EXPECT_EQ(written.at("2nd Output channel"), "Output 7");
    EXPECT_EQ(written.at("Channel limit"), "Amplitude");
    EXPECT_EQ(written.at("Recover time feedback off"), "2.5");
    EXPECT_EQ(AsMap(FileSection(CURVE_KIND_GC, "GC Dialog Extra Settings")).size(), 2u);
    // Decay and alternation are not read back.
    CGCSettings read;
    read.ReadSettings();
    EXPECT_EQ(read.m_fAmplitudeStepPercent, 0.0f);
    EXPECT_FALSE(read.m_bAmplitudeRamp);
    EXPECT_EQ(read.m_p2ndOutputChannel, Output(6));
    EXPECT_EQ(read.GetLimitChannel(), Input("Amplitude"));
}

TEST_F(CurveSettingsTest, WithoutTheirPairReadersAndWritersChangeNothing)
{
    for (int k = 0; k < CURVE_KIND_COUNT; k++)
        SetCurveIniFile(k, nullptr);
    CFZSettings fz;
    fz.m_iNumberOfPoints = 77;
    fz.ReadBasicSettings();
    fz.ReadSettings();
    fz.ReadForceCalibrationSettings();
    fz.WriteSettings(1);
    EXPECT_EQ(fz.m_iNumberOfPoints, 77);
    EXPECT_FALSE(fz.IsAcquisitionPointDefault());
    CGCSettings gc;
    gc.m_iNumberOfPoints = 77;
    gc.ReadSettings();
    gc.ReadExtraSettings();
    EXPECT_EQ(gc.m_iNumberOfPoints, 77);
    CIVSettings iv;
    iv.ReadSettings();
    CZVSettings zv;
    zv.ReadBasicSettings();
    EXPECT_FALSE(iv.IsAcquisitionPointDefault() || zv.IsAcquisitionPointDefault());
}
