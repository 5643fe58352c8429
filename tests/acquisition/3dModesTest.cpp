#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acquisition/3dModes.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The 3D modes over a scripted board with its mailbox: a document whose outputs are Z (physical
// 3), the bias (4) and a volts output (16), a scanner of 100 nm/V, XY gain 1 and Z gain 1.
class ThreeDModesTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
        m_settings.Open("");
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetDADoc(&m_document);
        CChannelsManagerOutput& outputs = *m_document.m_pChannelsManagerOutput;
        AddTestOutputChannel(outputs, "Z", 2, "Channel 3");
        AddTestOutputChannel(outputs, "Bias", 3, "Channel 4");
        AddTestOutputChannel(outputs, "Aux", 15, "Channel 16");
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        SetActivePiezoSettings(&m_piezo);
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        m_topo.m_lfXYGain = 1.0;
        m_topo.m_lfZGain = 1.0;
        m_topo.m_iPoints = 128;
        SetTopo(&m_topo);
        SetFeedback(&m_feedback);
        SetScanOptions(&m_options);
    }
    void TearDown() override
    {
        Set3dModes(nullptr);
        SetScanOptions(nullptr);
        SetFeedback(nullptr);
        SetTopo(nullptr);
        SetHeadSettings(nullptr);
        SetActivePiezoSettings(nullptr);
        SetDADoc(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        ZoltAppTest::TearDown();
    }
    int Int(int i) const { return m_dpram.GetDPRamParameter(i); }
    float Float(int i) const { return m_dpram.GetDPRamFloat(i); }

    CUserSettingsFile m_settings;
    CScriptedDsp m_board;
    CMicro m_micro;
    CDPRam m_dpram;
    CDADoc m_document;
    CPiezoSettings m_piezo;
    CHeadSettings m_head;
    CTopo m_topo;
    CFeedback m_feedback;
    CScanOptions m_options;
};

TEST_F(ThreeDModesTest, AxisNamesGiveTheirBoardCodesAndKinds)
{
    const struct
    {
        const char* pszName;
        int iCode;
        bool bStartFinish;
    } cases[] = {
        {"X-Y", 23, false},
        {"Z", 2, false},
        {"Bias", 3, true},
        {"Channel 4", 3, true},
        {"Aux", 15, true},
        {"Frequency", 14, false},
        {"Frequency (2nd)", 14, false},
        {"Nothing", 3, false},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(C3dModes::GetChannelCode(test.pszName), test.iCode) << test.pszName;
        EXPECT_EQ(C3dModes::IsStartFinishChannel(test.pszName), test.bStartFinish) << test.pszName;
    }
}

TEST_F(ThreeDModesTest, AStartFinishAxisTakesItsAmplitudeAndCentreFromBothEnds)
{
    C3dModes modes;
    modes.SetFastChannel("Bias");
    modes.SetSlowChannel("Bias");
    modes.m_lfFastScanStart = 100.0;
    modes.m_lfFastScanFinish = 300.0;
    modes.m_lfSlowScanStart = 100.0;
    modes.m_lfSlowScanFinish = 300.0;
    EXPECT_DOUBLE_EQ(modes.GetFastAmplitude(), 100.0);
    EXPECT_DOUBLE_EQ(modes.GetFastCenter(), 200.0);
    EXPECT_DOUBLE_EQ(modes.GetFastScanSize().GetValue(""), 200.0);
    EXPECT_DOUBLE_EQ(modes.GetFastScanStart().GetValue(""), 100.0);
    EXPECT_DOUBLE_EQ(modes.GetSlowAmplitude(), -100.0);
    EXPECT_DOUBLE_EQ(modes.GetSlowScanSize().GetValue(""), -200.0);

    // Slow Z: the size is the negated amplitude and the start the centre plus the amplitude.
    modes.SetSlowChannel("Z");
    modes.m_lfSlowScanAmplitude = 20.0;
    modes.m_lfSlowScanOffset = -5.0;
    EXPECT_DOUBLE_EQ(modes.GetSlowScanSize().GetValue(""), -20.0);
    EXPECT_DOUBLE_EQ(modes.GetSlowScanStart().GetValue(""), 15.0);
    EXPECT_EQ(modes.GetSlowAmplitudeDAC(false), -static_cast<int>(modes.ValueToDAC("Z", 20.0, false)));
}

TEST_F(ThreeDModesTest, ValuesConvertToDACUnitsByTheirAxis)
{
    C3dModes modes;
    modes.m_lfOutputAttenuation = 0.5;
    const struct
    {
        const char* pszName;
        double lfValue;
        double lfAmplitude;
        double lfOffset;
    } cases[] = {
        // 100 nm/V at XY gain 1 over 20 V: 65536 / 2000 DAC units a nm.
        {"X-Y", 10.0, 10.0 * 65536.0 / 2000.0, 10.0 * 65536.0 / 2000.0},
        {"Frequency", 0.1, -2.0 * 3276.8 * 0.1 / 0.5, 3276.8 * 0.1 / 0.5},
        {"Aux", 1.5, 2.0 * 3276.8 * 1.5, 3276.8 * 1.5},
        {"Nothing", 500.0, -2.0 * 3276.8 * 0.5, -3276.8 * 0.5},
        // Clamped to the DAC's span as an amplitude, not as an offset.
        {"Aux", 20.0, 65536.0, 3276.8 * 20.0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        EXPECT_NEAR(modes.ValueToDAC(test.pszName, test.lfValue, true), test.lfAmplitude, 1e-6);
        EXPECT_NEAR(modes.OffsetToDAC(test.pszName, test.lfValue), test.lfOffset, 1e-6);
    }
    // An amplitude of 0.4 units gives the board one unit and stays null.
    modes.SetFastChannel("Aux");
    modes.m_lfFastScanStart = 0.0;
    modes.m_lfFastScanFinish = 0.4 / 3276.8;
    EXPECT_EQ(modes.GetFastAmplitudeDAC(true), 1);
    EXPECT_TRUE(modes.IsFastAmplitudeNull());
    // The largest sweep around 1 V on a volts output, and none on an axis that converts to nothing.
    EXPECT_NEAR(modes.GetMaximumAmplitude("Aux", 1.0), (32767.0 - 3276.8) * 2.0 / (2.0 * 3276.8), 1e-9);
    modes.m_lfOutputAttenuation = 0.0;
    EXPECT_EQ(modes.GetMaximumAmplitude("Frequency", 0.0), 0.0);
}

TEST_F(ThreeDModesTest, TheSectionIsReadAndWrittenBackUnlessAnAxisIsAFrequency)
{
    CIniFile& ini = m_settings.Open("[3D Modes]\n\n    Fast Channel: Bias\n    Slow Channel: Z\n"
                                    "    Fast Scan Start: -500\n    Feedback time each line: 12.7\n"
                                    "    Initial Column: 40.9\n");
    {
        C3dModes modes;
        EXPECT_EQ(modes.GetFastChannel(), "Bias");
        EXPECT_EQ(modes.m_iFastChannelCode, 3);
        EXPECT_EQ(modes.m_iSlowChannelCode, 2);
        EXPECT_DOUBLE_EQ(modes.m_lfFastScanStart, -500.0);
        EXPECT_EQ(modes.m_iFeedbackTimeEachLine, 12);
        EXPECT_EQ(modes.m_iInitialColumn, 40);
        // Not in the user file: the defaults do not close the feedback before each line.
        EXPECT_FALSE(modes.m_bFeedbackClosedBeforeEachLine);
        EXPECT_DOUBLE_EQ(modes.m_lfOutputAttenuation, 1.0);
        EXPECT_FALSE(modes.IsActive());
        modes.m_lfFastScanFinish = 750.0;
        modes.m_bFeedbackClosedBeforeEachLine = true;
    }
    EXPECT_DOUBLE_EQ(ini.GetNumber(C3dModes::SECTION, "Fast Scan Finish"), 750.0);
    EXPECT_TRUE(ini.GetBool(C3dModes::SECTION, "Feedback closed before each line"));
    {
        C3dModes modes;
        EXPECT_TRUE(modes.m_bFeedbackClosedBeforeEachLine);
        modes.SetSlowChannel("Frequency");
        modes.m_lfFastScanFinish = 10.0;
    }
    EXPECT_DOUBLE_EQ(ini.GetNumber(C3dModes::SECTION, "Fast Scan Finish"), 750.0);
    EXPECT_EQ(ini.GetString(C3dModes::SECTION, "Slow Channel"), "Z");
}

TEST_F(ThreeDModesTest, TheBlockGoesToTheBoardWordByWordWhileActiveAndTheRasterWordsWhenOff)
{
    C3dModes modes;
    Set3dModes(&modes);
    CThreadDSP thread;
    thread.WriteScanParameters();
    for (const auto& [iParameter, iValue] : {std::pair{56, 0}, {54, 23}, {55, 23}, {74, 0}})
        EXPECT_EQ(Int(iParameter), iValue) << iParameter;

    modes.SetFastChannel("Bias");
    modes.SetSlowChannel("Z");
    modes.m_lfFastScanStart = -1000.0;
    modes.m_lfFastScanFinish = 500.0;
    modes.m_lfSlowScanAmplitude = 50.0;
    modes.m_lfSlowScanOffset = -10.0;
    modes.m_lfFeedbackOnTopTime = 7.5;
    modes.m_bFeedbackOnTopEnable = true;
    modes.m_bFeedbackClosedBeforeEachLine = true;
    modes.m_iFeedbackTimeEachLine = 20;
    modes.m_bOffsetCorrectionZFast = true;
    m_feedback.m_iFeedback = 0;
    modes.m_b3dModesActive = true;
    thread.WriteScanParameters();
    const int iSlow = modes.GetSlowAmplitudeDAC(true);
    const std::pair<int, int> tWords[] = {
        {64, modes.GetFastOffsetDAC()},
        {65, modes.GetSlowOffsetDAC()},
        {53, 1},
        {54, 3},
        {55, 2},
        {19, 0},
        {56, 1},
        {74, 1},
        {75, 20},
        {80, 1},
        {60, modes.GetFastAmplitudeDAC(true)},
        {58, iSlow},
    };
    for (const auto& [iParameter, iValue] : tWords)
        EXPECT_EQ(Int(iParameter), iValue) << iParameter;
    EXPECT_LT(iSlow, 0) << "slow Z sweeps downwards";
    EXPECT_EQ(Float(59), 7.5f);
    EXPECT_EQ(Float(8), static_cast<float>(iSlow / 128.0));
    // Written again unchanged, nothing is transferred.
    m_board.ClearTransfers();
    thread.WriteScanParameters();
    EXPECT_TRUE(m_board.GetTransfers().empty());

    // A slow "X-Y" axis scales by the scanner's ratio and takes the direction flag in 73.
    m_piezo.m_iFastSlowRatio = 50;
    modes.SetFastChannel("Aux");
    modes.SetSlowChannel("X-Y");
    modes.m_lfSlowScanAmplitude = 101.0;
    modes.m_bXYScanDirectionIsFast = true;
    thread.WriteScanParameters();
    EXPECT_EQ(Int(58), static_cast<int>(std::floor(modes.GetSlowAmplitudeDAC(true) * 0.5 + 0.5)));
    EXPECT_EQ(Int(73), 1);
    EXPECT_EQ(Int(55), 23);
}

TEST_F(ThreeDModesTest, ActivationStartsAndFinishesOnTheBoardAndAnUnacknowledgedStartLeavesItOff)
{
    C3dModes modes;
    Set3dModes(&modes);
    modes.SetFastChannel("Bias");
    modes.SetSlowChannel("Z");
    modes.m_lfFastScanStart = -100.0;
    modes.m_lfFastScanFinish = 100.0;
    modes.m_lfSlowScanAmplitude = 10.0;
    m_feedback.m_iFeedback = 1;
    m_dpram.SetDPRamArrayValue(2.5f, 68);

    EXPECT_TRUE(modes.Activate(true));
    EXPECT_TRUE(modes.IsActive());
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_START_3D_MODES), 1);
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_REMOVE_FEEDBACK), 1);
    EXPECT_FALSE(m_feedback.IsOn()) << "a Z axis opens the feedback";
    EXPECT_EQ(Int(56), 1);
    EXPECT_FLOAT_EQ(modes.m_fSavedMoveValue68, 2.5f);

    EXPECT_TRUE(modes.Activate(false));
    EXPECT_FALSE(modes.IsActive());
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_FINISH_3D_MODES), 1);
    EXPECT_TRUE(m_feedback.IsOn()) << "the feedback is back as before";

    m_dpram.SetDPRamArrayValue(4.0f, 68);
    m_board.SetNoEcho(DO_START_3D_MODES);
    EXPECT_FALSE(modes.Activate(true));
    EXPECT_FALSE(modes.IsActive());
    EXPECT_EQ(Float(68), 4.0f);
    EXPECT_TRUE(m_feedback.IsOn());

    // A frequency axis without its lock-in does not start.
    modes.SetFastChannel("Frequency");
    EXPECT_FALSE(modes.Activate(true));
    EXPECT_FALSE(modes.IsActive());
}
TEST_F(ThreeDModesTest, AnOperationNeedingZEndsAZSweepOnlyWithTheUsersYesAndKeepsAnAnswerNotToBeAsked)
{
    C3dModes modes;
    Set3dModes(&modes);
    modes.SetFastChannel("Bias");
    modes.m_lfFastScanStart = -100.0;
    modes.m_lfFastScanFinish = 100.0;
    modes.m_lfSlowScanAmplitude = 10.0;
    std::vector<int> answers;
    int iAsked = 0;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            EXPECT_EQ(params.strText, CString("This will stop 3d Modes.\nAre you sure?"));
            const int iAnswer = answers.at(static_cast<size_t>(iAsked++));
            return iAnswer;
        });
    // Not running, or running with no Z axis: nothing to ask, the operation goes on.
    EXPECT_TRUE(modes.AskStopIfZAxis());
    modes.SetSlowChannel("Aux");
    ASSERT_TRUE(modes.Activate(true));
    EXPECT_TRUE(modes.AskStopIfZAxis());
    EXPECT_TRUE(modes.IsActive());
    ASSERT_TRUE(modes.Activate(false));
    EXPECT_EQ(iAsked, 0);

    // Z swept: No keeps the mode; Yes with the box ticked ends it, and the next time the kept
    // yes ends it without a question.
    modes.SetSlowChannel("Z");
    answers = {IDNO, IDYES | static_cast<int>(MB_CHECKBOXCHECKED)};
    ASSERT_TRUE(modes.Activate(true));
    EXPECT_FALSE(modes.AskStopIfZAxis());
    EXPECT_TRUE(modes.IsActive());
    EXPECT_TRUE(modes.AskStopIfZAxis());
    EXPECT_FALSE(modes.IsActive());
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_FINISH_3D_MODES), 2);
    ASSERT_TRUE(modes.Activate(true));
    EXPECT_TRUE(modes.AskStopIfZAxis());
    EXPECT_FALSE(modes.IsActive());
    EXPECT_EQ(iAsked, 2);
    SetMessageBoxTestHook({});
}
} // namespace
