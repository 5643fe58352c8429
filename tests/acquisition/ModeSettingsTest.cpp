#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SnomSettings.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"

namespace
{
// The settings of the special modes on a scripted board with its mailbox, the outputs, the
// microscope object and a scanner; the main settings file holds what the test writes.
class ModeSettingsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetPio(&m_pio);
        SetActivePiezoSettings(&m_piezo);
    }
    void TearDown() override
    {
        SetTopo(nullptr);
        SetScanOptions(nullptr);
        SetActivePiezoSettings(nullptr);
        SetPio(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        ZoltAppTest::TearDown();
    }
    int CountActions(int iAction) const { return m_board.CountTransfers(DPRAM_WORD_ACTION, iAction); }

    CUserSettingsFile m_settings;
    CScriptedDsp m_board;
    CMicro m_micro;
    CDPRam m_dpram;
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
} // namespace
