#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "acquisition/AntiParachutingSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "common/UserSettingsFile.h"
#include "dsp/DPRam.h"
#include "dsp/ScriptedDsp.h"

TEST(AntiParachutingSettingsTest, TheKeysTheirExactTypeTextAndTheBoardsWords)
{
    CUserSettingsFile settings;
    ASSERT_TRUE(settings.IsValid());
    CIniFile& ini = settings.Open("[Feedback]\n\n"
                                  "    Antiparachuting Cubic Gain 1: 0.25\n"
                                  "    Antiparachuting Cubic Gain 2: -3\n"
                                  "    Antiparachuting Enabled: Yes\n"
                                  "    Antiparachuting Gain Above Max: 2\n"
                                  "    Antiparachuting Gain Below Min: 0.5\n"
                                  "    Antiparachuting Threshold Max (V): 0.75\n"
                                  "    Antiparachuting Threshold Min (V): -0.5\n"
                                  "    Antiparachuting Type: cubic\n");
    CDPRam dpram;
    SetDPRam(&dpram);
    CScriptedDsp board;
    ASSERT_EQ(board.Open(), 0);
    SetDsp(&board);
    {
        CAntiParachutingSettings antiParachuting;
        EXPECT_TRUE(antiParachuting.m_bEnabled.load());
        // Only the exact text is the cubic type.
        EXPECT_FALSE(antiParachuting.m_bCubic.load());
        antiParachuting.WriteToBoard();
        const int tiExpected[] = {1, 0,
                                  // -1638.4 truncated toward zero.
                                  -1638, 2457, std::bit_cast<int>(0.5f), std::bit_cast<int>(2.0f),
                                  std::bit_cast<int>(0.25f), std::bit_cast<int>(-3.0f)};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(dpram.GetDPRamParameter(294 + i), tiExpected[i]) << 294 + i;

        // Thresholds beyond the converter are held to it; one that is not a number is 0.
        antiParachuting.m_lfThresholdMax = 1e300;
        antiParachuting.m_lfThresholdMin = std::nan("");
        antiParachuting.m_bCubic = true;
        antiParachuting.WriteToBoard();
        EXPECT_EQ(dpram.GetDPRamParameter(297), 32767);
        EXPECT_EQ(dpram.GetDPRamParameter(296), 0);
        EXPECT_EQ(dpram.GetDPRamParameter(295), 1);
        antiParachuting.m_lfThresholdMin = -0.5;
        antiParachuting.m_lfThresholdMax = 0.75;
        antiParachuting.m_bCubic = false;
    }
    // Written back as read, the type in its own spelling.
    EXPECT_EQ(ini.GetString("Feedback", "Antiparachuting Type"), "Linear");
    EXPECT_DOUBLE_EQ(ini.GetNumber("Feedback", "Antiparachuting Threshold Min (V)"), -0.5);
    EXPECT_TRUE(ini.GetBool("Feedback", "Antiparachuting Enabled"));
    SetDsp(nullptr);
    SetDPRam(nullptr);
}
