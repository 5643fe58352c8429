#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/BoardSettingsTest.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/DynamicImpedanceData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/RearBNCData.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SnomSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/ZVSettings.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The settings of the special modes on a scripted board with its mailbox, the outputs, the
// microscope object and a scanner; the main settings file holds what the test writes.
class ModeSettingsTest : public BoardSettingsTest
{
protected:
    void SetUp() override
    {
        BoardSettingsTest::SetUp();
        SetMicro(&m_micro);
        SetPio(&m_pio);
        SetActivePiezoSettings(&m_piezo);
    }
    void TearDown() override
    {
        SetTopo(nullptr);
        SetScanOptions(nullptr);
        SetActivePiezoSettings(nullptr);
        SetPio(nullptr);
        SetMicro(nullptr);
        BoardSettingsTest::TearDown();
    }
    int CountActions(int iAction) const { return m_board.CountTransfers(DPRAM_WORD_ACTION, iAction); }

    CMicro m_micro;
    CPio m_pio;
    CPiezoSettings m_piezo;
};

TEST_F(ModeSettingsTest, TheSnomGainReachesTheBoardOnlyOnAPositiveScanner)
{
    CIniFile& ini = m_settings.Open("[Snom Settings]\n\n    Gain: 1\n");
    m_piezo.SetScanPolarity(PIEZO_POLARITY_XY_PLUS);
    {
        CSnomSettings snom;
        EXPECT_DOUBLE_EQ(snom.GetGain(), 1.0);
        // 1 V x 65536 / 20 truncated, and 12 V beyond the converter.
        EXPECT_GE(m_board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + 1, 3276), 0);
        snom.SetGain(12.0);
        EXPECT_GE(m_board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + 1, 32767), 0);
        EXPECT_GE(CountActions(DO_CHANGE_SNOM_GAIN), 1);

        for (const char* pszPolarity : {PIEZO_POLARITY_BOTH, PIEZO_POLARITY_XY_MINUS})
        {
            m_piezo.SetScanPolarity(pszPolarity);
            m_board.ClearTransfers();
            snom.SetGain(3.5);
            EXPECT_TRUE(m_board.GetTransfers().empty()) << pszPolarity;
            EXPECT_DOUBLE_EQ(snom.GetGain(), 3.5);
        }
    }
    EXPECT_DOUBLE_EQ(ini.GetNumber("Snom Settings", "Gain"), 3.5);
}

TEST_F(ModeSettingsTest, TheJumpsSamplesFollowItsProfile)
{
    m_settings.Open("");
    CJumpingSettings jumping;
    struct Case_t
    {
        bool bConstantSpeed;
        double lfJump;
        int iSamples;
        double lfAdhesionRegion;
        double lfNonContactDistance;
        int iAdhesion;
        int iNonContact;
    };
    const Case_t cases[] = {
        {true, 100.0, 50, 100.0, 50.0, 49, 24},
        {false, 100.0, 50, 100.0, 50.0, 50, 25},
        // The first sample of a jump is 1 for the non-contact reading.
        {false, 100.0, 50, 0.0, 0.0, 0, 1},
        {true, 100.0, 50, 0.0, 0.0, 0, 1},
        // A height beyond the jump is its top.
        {false, 100.0, 50, 250.0, 250.0, 50, 49},
        // Jumps without a sample of that height.
        {false, 0.0, 50, 10.0, 10.0, 0, 1},
        {true, 1.0, 50, 0.5, 0.5, 25, 1},
    };
    for (const Case_t& c : cases)
    {
        jumping.m_bConstantSpeed = c.bConstantSpeed;
        jumping.m_lfJumpOff = c.lfJump;
        jumping.SetJumpSample(c.iSamples);
        jumping.m_lfAdhesionRegion = c.lfAdhesionRegion;
        jumping.m_lfNonContactDistance = c.lfNonContactDistance;
        EXPECT_EQ(jumping.GetAdhesionIndex(), c.iAdhesion) << c.bConstantSpeed << " " << c.lfJump;
        EXPECT_EQ(jumping.GetNonContactIndex(), c.iNonContact) << c.bConstantSpeed << " " << c.lfJump;
    }
    EXPECT_TRUE(LogContains("[CJumpingSettings::GetAdhesionIndex] A jump of no height"));
    EXPECT_TRUE(LogContains("[CJumpingSettings::GetNonContactIndex] A jump of 1 nm"));
}

TEST_F(ModeSettingsTest, JumpingKeysTheBoardsWordsAndWhatStartsAfresh)
{
    CIniFile& ini = m_settings.Open("[Jumping Settings]\n\n"
                                    "    Jump sample: 40\n"
                                    "    Jump off: 80\n"
                                    "    Control cycles: 12.9\n"
                                    "    Topo data from: Average of Control Points\n"
                                    "    Non contact distance: 40\n"
                                    "    Non contace delay: 5\n"
                                    "    Bias always on: Yes\n"
                                    "    Stiffness First point: 3\n"
                                    "    Stiffness Number of points: 7\n"
                                    "    Stiffness normalization factor: 0.5\n"
                                    "    Check setpoint going down: Yes\n"
                                    "    Z Speed constant: No\n"
                                    "    Dragging factor: 2.5\n"
                                    "    Offset: fast\n");
    {
        CJumpingSettings jumping;
        EXPECT_EQ(jumping.GetControlCycles(), 12);
        EXPECT_EQ(jumping.m_iOffsetCorrection, CJumpingSettings::OFFSET_FAST);
        EXPECT_DOUBLE_EQ(jumping.m_lfAdhesionRegion, 80.0);
        // No topography: the limit has no unit of a channel.
        EXPECT_EQ(jumping.GetLimit().GetUnit(), "a.u.");
        jumping.WriteToBoard(m_dpram);
        EXPECT_EQ(m_dpram.GetDPRamParameter(21), 40);
        EXPECT_EQ(m_dpram.GetDPRamParameter(23), 12);
        EXPECT_EQ(m_dpram.GetDPRamParameter(24), 0);
        EXPECT_EQ(m_dpram.GetDPRamParameter(26), jumping.GetNonContactIndex());
        EXPECT_EQ(m_dpram.GetDPRamParameter(27), 1);
        EXPECT_EQ(m_dpram.GetDPRamParameter(28), 1);
        EXPECT_EQ(m_dpram.GetDPRamParameter(29), 5);
        EXPECT_EQ(m_dpram.GetDPRamParameter(211), 2);
        EXPECT_EQ(m_dpram.GetDPRamParameter(41), 7);
        EXPECT_EQ(m_dpram.GetDPRamParameter(66), 1);
        EXPECT_EQ(m_dpram.GetDPRamParameter(39), 40);
        EXPECT_EQ(m_dpram.GetDPRamParameter(210), 0);
        EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(25), 0.5f);
        EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(66), 2.5f);
        // The automatic stiffness takes the board's own points.
        jumping.m_bStiffnessAuto = true;
        jumping.WriteToBoard(m_dpram);
        EXPECT_EQ(m_dpram.GetDPRamParameter(211), -1);
        EXPECT_EQ(m_dpram.GetDPRamParameter(41), -1);
        jumping.m_lfDraggingFactor = 9.0;
    }
    EXPECT_EQ(ini.GetString("Jumping Settings", "Offset"), "Fast");
    EXPECT_EQ(ini.GetNumber("Jumping Settings", "Control cycles"), 12.0);
    EXPECT_EQ(ini.GetString("Jumping Settings", "Topo data from"), CJumpingSettings::SOURCE_AVERAGE);
    // The dragging factor is the settings file's alone.
    EXPECT_DOUBLE_EQ(ini.GetNumber("Jumping Settings", "Dragging factor"), 2.5);
}

TEST_F(ModeSettingsTest, TheJumpingLineRateComesFromTheBoardsLoopsAndThePoints)
{
    m_settings.Open("[Jumping Settings]\n\n    Jump sample: 10\n    Control cycles: 20\n"
                    "    Non contace delay: 5\n");
    CJumpingSettings jumping;
    // Without topography the rate is 1 line a second.
    EXPECT_DOUBLE_EQ(jumping.GetLineRate(), 1.0);
    CScriptedDsp::Options_t boardOptions;
    boardOptions.lfSamplingFrequency = 10000.0;
    CScriptedDsp board(boardOptions);
    ASSERT_EQ(board.Open(), 0);
    SetDsp(&board);
    // (5 + 2 x 10) / 1 Hz + 20 / 10 kHz.
    EXPECT_DOUBLE_EQ(jumping.GetTimePerPoint(), 25.0 + 0.002);
    CTopo topo;
    topo.m_iPoints = 100;
    CScanOptions options;
    SetTopo(&topo);
    SetScanOptions(&options);
    options.m_iXScanMode = X_SCAN_FORWARD_BACKWARD;
    EXPECT_DOUBLE_EQ(jumping.GetLineRate(), 1.0 / (25.002 * 2 * 100));
    options.m_iXScanMode = X_SCAN_ONLY_FORWARD;
    EXPECT_DOUBLE_EQ(jumping.GetLineRate(), 1.0 / (25.002 * 100));
    // A board without loop frequencies has no time per point.
    boardOptions.lfSamplingFrequency = 0.0;
    CScriptedDsp stopped(boardOptions);
    ASSERT_EQ(stopped.Open(), 0);
    SetDsp(&stopped);
    EXPECT_DOUBLE_EQ(jumping.GetTimePerPoint(), 0.0);
    EXPECT_DOUBLE_EQ(jumping.GetLineRate(), 1.0);
    SetDsp(&m_board);
}

TEST_F(ModeSettingsTest, TheDemagnetisationsTimeDecayAndPoints)
{
    m_settings.Open("");
    CMFMSettings mfm;
    mfm.m_iNumberOfCurves = 5;
    mfm.m_iTimePerCurve = 200;
    EXPECT_EQ(mfm.GetTotalTime(), 2200);
    struct Case_t
    {
        int iCurves;
        double lfInitial;
        double lfFinal;
        double lfDecay;
    };
    // A single curve decays all the way.
    for (const Case_t& c :
         {Case_t{3, 10.0, 0.1, 90.0}, Case_t{1, 10.0, 0.1, 100.0}, Case_t{2, 4.0, 1.0, 75.0}})
    {
        mfm.m_iNumberOfCurves = c.iCurves;
        mfm.m_lfInitialAmplitude = c.lfInitial;
        mfm.m_lfFinalAmplitude = c.lfFinal;
        EXPECT_NEAR(mfm.GetDecayPercent(), c.lfDecay, 1e-9) << c.iCurves;
    }
    mfm.m_iTimePerCurve = 1;
    EXPECT_EQ(mfm.GetSamplesPerPoint(10000.0), 2);
    mfm.m_iTimePerCurve = 200;
    EXPECT_EQ(mfm.GetSamplesPerPoint(10000.0), 250);
    EXPECT_EQ(mfm.GetSamplesPerPoint(0.0), 2);
}

TEST_F(ModeSettingsTest, ARefusedDemagnetisationLeavesTheCurveSettingsAlone)
{
    m_settings.Open(
        "[MFM Settings]\n\n    Number of curves: 3\n    Time per curve: 200\n"
        "    Initial amplitude: 2\n    Final amplitude: 0.02\n    Alternate sign between curves: Yes\n");
    std::vector<CString> arrBoxes;
    RecordMessageBoxes(&arrBoxes);
    CChannelsManagerOutput outputs;
    CChannelOutput* pCoil = AddTestOutputChannel(outputs, "Coil", 12, "Channel 12");
    CZVSettings curves;
    curves.m_iNumberOfCurves = 7;
    CMFMSettings mfm;
    struct Case_t
    {
        int iCurves;
        double lfFinal;
    };
    // Equal amplitudes, no curve, and a final amplitude of the other sign over three curves.
    for (const Case_t& c : {Case_t{3, 2.0}, Case_t{0, 0.02}, Case_t{3, -0.5}})
    {
        mfm.m_iNumberOfCurves = c.iCurves;
        mfm.m_lfFinalAmplitude = c.lfFinal;
        EXPECT_FALSE(mfm.PrepareDemagnetization(pCoil, &curves)) << c.iCurves << " " << c.lfFinal;
        EXPECT_EQ(curves.m_iNumberOfCurves, 7);
        EXPECT_EQ(curves.GetOutputChannel(), nullptr);
    }
    ASSERT_EQ(arrBoxes.size(), 1u);
    EXPECT_EQ(arrBoxes[0], "Initial amplitude must be greater than final amplitude");
    EXPECT_EQ(CountLogLines("[CMFMSettings::PrepareDemagnetization] No decay"), 2);

    mfm.m_iNumberOfCurves = 3;
    mfm.m_lfFinalAmplitude = 0.02;
    // The coil's rear output left at 1 V blocks the start; back at 0 it goes.
    CRearBNCData rear;
    rear.SetOutputValue(0, 1.0);
    SetRearBNCData(&rear);
    EXPECT_FALSE(mfm.PrepareDemagnetization(pCoil, &curves));
    ASSERT_EQ(arrBoxes.size(), 2u);
    EXPECT_EQ(arrBoxes[1], "Coil must be 0 for demagnetization process");
    EXPECT_EQ(curves.GetOutputChannel(), nullptr);
    rear.SetOutputValue(0, 0.0);
    ASSERT_TRUE(mfm.PrepareDemagnetization(pCoil, &curves));
    SetRearBNCData(nullptr);
    EXPECT_EQ(curves.GetOutputChannel(), pCoil);
    EXPECT_EQ(curves.m_iNumberOfCurves, 3);
    EXPECT_DOUBLE_EQ(curves.m_lfInitialValue, pCoil->PhysicalToDAC(2.0));
    EXPECT_DOUBLE_EQ(curves.m_lfFinalValue, -curves.m_lfInitialValue);
    EXPECT_FLOAT_EQ(curves.m_fAmplitudeStepPercent, 90.0f);
    EXPECT_TRUE(curves.m_bAmplitudeRamp);
    // Four points each way, each of enough board cycles to fill the time per curve.
    EXPECT_EQ(curves.m_iNumberOfPoints, CMFMSettings::RAMP_POINTS);
    EXPECT_EQ(curves.m_iNumberOfSamples, mfm.GetSamplesPerPoint(m_board.GetSamplingFrequency()));
    EXPECT_GE(curves.m_iNumberOfSamples, 2);
    SetMessageBoxTestHook({});
}

TEST_F(ModeSettingsTest, TheCoilOutputsNameFieldUnitAndTimeLimit)
{
    CIniFile& ini = m_settings.Open("[MFM Settings]\n\n    Output channel: Coil\n    In plane factor: 25\n"
                                    "    In plane custom calibration: Yes\n    Channel primary index: 40\n");
    std::vector<CString> arrBoxes;
    RecordMessageBoxes(&arrBoxes);
    CDADoc document;
    SetDADoc(&document);
    CChannelsManagerOutput& outputs = *document.m_pChannelsManagerOutput;
    CChannelOutput* pTwelve = AddTestOutputChannel(outputs, "Channel 12", 12);
    CChannelOutput* pOther = AddTestOutputChannel(outputs, "Coil", 13, "Channel 13");
    CHeadSettings head;
    head.m_strType = HEAD_TYPE_MFM;
    SetHeadSettings(&head);
    {
        CMFMSettings mfm;
        EXPECT_EQ(mfm.m_iChannelPrimaryIndex, 12);
        // Another primary's output bears the name already.
        EXPECT_FALSE(mfm.SetOutputChannelName(pTwelve));
        ASSERT_EQ(arrBoxes.size(), 1u);
        EXPECT_EQ(arrBoxes[0], "The name Coil is not valid.");
        EXPECT_EQ(pTwelve->GetName(), "Channel 12");
        pOther->SetName("Spare");
        EXPECT_TRUE(mfm.SetOutputChannelName(pTwelve));
        EXPECT_EQ(pTwelve->GetName(), "Coil");
        EXPECT_FALSE(pTwelve->GetPrimary()->m_bDefaultChannels);

        EXPECT_TRUE(mfm.IsTimeLimited("Coil"));
        EXPECT_FALSE(mfm.IsTimeLimited("Spare"));
        mfm.m_bExternalCooling = true;
        EXPECT_FALSE(mfm.IsTimeLimited("Coil"));
        mfm.ClearRuntimeSwitches();
        EXPECT_TRUE(mfm.IsTimeLimited("Coil"));

        // An I(V) sweep on the coil's output is refused beyond a second, not another output's.
        SetMFMSettings(&mfm);
        CIVSettings iv;
        iv.SetOutputChannel(pTwelve);
        iv.m_iPageCurveTime = 1000;
        EXPECT_TRUE(iv.CheckSettings());
        iv.m_iPageCurveTime = 1001;
        EXPECT_FALSE(iv.CheckSettings());
        ASSERT_EQ(arrBoxes.size(), 2u);
        EXPECT_EQ(arrBoxes[1], "Time is too high for current MFM configuration");
        iv.SetOutputChannel(pOther);
        EXPECT_TRUE(iv.CheckSettings());
        SetMFMSettings(nullptr);

        // Without its custom calibration the out-of-plane coil shows volts, reversed.
        mfm.ApplyFieldUnit(pTwelve);
        EXPECT_EQ(pTwelve->GetUnitName(), "V");
        EXPECT_DOUBLE_EQ(pTwelve->GetCurrentFactor(), -1.0);
        mfm.m_bInPlaneField = true;
        mfm.ApplyFieldUnit(pTwelve);
        EXPECT_EQ(pTwelve->GetUnitName(), "mT");
        EXPECT_DOUBLE_EQ(pTwelve->GetCurrentFactor(), 25.0);
        EXPECT_FALSE(mfm.IsTimeLimited("Coil"));
    }
    EXPECT_EQ(ini.GetNumber("MFM Settings", "Channel primary index"), 12.0);
    SetHeadSettings(nullptr);
    SetDADoc(nullptr);
    SetMessageBoxTestHook({});
}
} // namespace

TEST_F(ModeSettingsTest, OnAnMFMHeadTheOutputOfTheCoilsNumberIsInUse)
{
    m_settings.Open("[MFM Settings]\n\n    Channel primary index: 13\n");
    CDADoc document;
    SetDADoc(&document);
    CChannelsManagerOutput& outputs = *document.m_pChannelsManagerOutput;
    // Output n (0-based) is "Channel n + 1".
    const CChannelOutput* pTwelve = AddTestOutputChannel(outputs, "CH 12", 11, "Channel 12");
    const CChannelOutput* pThirteen = AddTestOutputChannel(outputs, "Magnetic Field", 12, "Channel 13");
    CHeadSettings head;
    head.m_strType = HEAD_TYPE_MFM;
    SetHeadSettings(&head);
    {
        CMFMSettings mfm;
        SetMFMSettings(&mfm);
        EXPECT_EQ(pThirteen->GetUsage(), OUTPUT_USAGE_MFM_HEAD);
        EXPECT_EQ(pTwelve->GetUsage(), OUTPUT_USAGE_NONE);
        head.m_strType = HEAD_TYPE_AFM;
        EXPECT_EQ(pThirteen->GetUsage(), OUTPUT_USAGE_NONE);
        SetMFMSettings(nullptr);
    }
    SetHeadSettings(nullptr);
    SetDADoc(nullptr);
}

TEST_F(ModeSettingsTest, TheImpedanceSettingsFallBackOnTheDefaultsAndAreWrittenBackWhole)
{
    // The user's file holds two keys; the rest come from the shipped defaults.
    CIniFile& ini =
        m_settings.Open("[Impedance Measurement Data]\n\n    Number of points: 64\n    Feedback: No\n");
    {
        CDynamicImpedanceData data;
        EXPECT_EQ(data.m_iNumberOfPoints.load(), 64);
        EXPECT_FALSE(data.m_bFeedback.load());
        EXPECT_EQ(data.m_iSamplesPerPoint.load(), 1);
        EXPECT_DOUBLE_EQ(data.m_lfSpectroscopyMaxFrequency.load(), 1000000.0);
        data.m_iNumberOfPoints = 4096;
        data.m_bFeedback = true;
        data.m_lfCalibrationMinFrequency = 250.5;
    }
    constexpr const char* SECTION = CDynamicImpedanceData::SECTION;
    EXPECT_EQ(ini.GetString(SECTION, "Number of points"), "4096");
    EXPECT_TRUE(ini.GetBool(SECTION, "Feedback"));
    EXPECT_DOUBLE_EQ(ini.GetNumber(SECTION, "Calibration Freq. Min"), 250.5);
    EXPECT_DOUBLE_EQ(ini.GetNumber(SECTION, "Calibration Freq. Max"), 1000000.0);
    EXPECT_EQ(ini.GetString(SECTION, "Samples per point"), "1");
}
