#include <gtest/gtest.h>

#include "acquisition/BoardSettingsTest.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"

namespace
{
// The fast acquisition's settings over a scripted board with its mailbox and a document whose
// inputs are "Topography" (data index 0) and "Current" on the primary "Channel 3" (index 3).
class FastAcqModeSettingsTest : public BoardSettingsTest
{
protected:
    void SetUp() override
    {
        BoardSettingsTest::SetUp();
        SetMicro(&m_micro);
        SetDADoc(&m_document);
        CChannelsManagerInput& inputs = *m_document.m_pChannelsManagerInput;
        AddTestInputChannel(inputs, "Topography", 0, 1);
        AddTestInputChannel(inputs, "Current", 3, 4, "Channel 3");
    }
    void TearDown() override
    {
        SetDADoc(nullptr);
        SetMicro(nullptr);
        BoardSettingsTest::TearDown();
    }

    CMicro m_micro;
    CDADoc m_document;
};

TEST_F(FastAcqModeSettingsTest, TheSectionNamesTheChannelsAndAnUnknownNameReadsAsTopography)
{
    CIniFile& ini = m_settings.Open("[Falx Scan Settings]\n\n    Fast Frequency: 12.5\n"
                                    "    Allowed Channel 0: Channel 3\n    Allowed Channel 1: Nowhere\n");
    {
        CFastAcqModeSettings settings;
        EXPECT_DOUBLE_EQ(settings.GetFastFrequency(), 12.5);
        EXPECT_EQ(settings.GetAllowedChannel(0), 3);
        EXPECT_EQ(settings.GetAllowedChannel(1), 0);
        EXPECT_EQ(settings.GetAllowedChannel(2), -1);
        int iSlot = -1;
        EXPECT_FALSE(settings.IsAllowedChannel(7, &iSlot));
        EXPECT_EQ(iSlot, -1) << "the slot is left alone";
        EXPECT_TRUE(settings.IsAllowedChannel(3, &iSlot));
        EXPECT_EQ(iSlot, 0);
        EXPECT_FALSE(settings.IsActive());
        settings.SetFastFrequency(20.0);
        settings.SetAllowedChannel(1, 3);
        settings.SetAllowedChannel(0, 0);
    }
    EXPECT_DOUBLE_EQ(ini.GetNumber(CFastAcqModeSettings::SECTION, "Fast Frequency"), 20.0);
    EXPECT_EQ(ini.GetString(CFastAcqModeSettings::SECTION, "Allowed Channel 0"), "Topography");
    EXPECT_EQ(ini.GetString(CFastAcqModeSettings::SECTION, "Allowed Channel 1"), "Channel 3");
}

TEST_F(FastAcqModeSettingsTest, TheBoardTakesTheTwoChannelsAndAnUnacknowledgedUpdateLeavesTheModeOff)
{
    m_settings.Open("");
    CFastAcqModeSettings settings;
    settings.SetAllowedChannel(0, 3);
    settings.SetAllowedChannel(1, 0);
    EXPECT_TRUE(settings.SwitchOnBoard(true));
    EXPECT_TRUE(settings.IsActive());
    EXPECT_EQ(m_dpram.GetDPRamParameter(1), 1);
    EXPECT_EQ(m_dpram.GetDPRamParameter(2), 3);
    EXPECT_EQ(m_dpram.GetDPRamParameter(3), 0);
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_FAST_ACQ_MODE), 1);

    EXPECT_TRUE(settings.SwitchOnBoard(false));
    EXPECT_FALSE(settings.IsActive());
    EXPECT_EQ(m_dpram.GetDPRamParameter(1), 0);

    m_board.SetNoEcho(DO_UPDATE_FAST_ACQ_MODE);
    EXPECT_FALSE(settings.SwitchOnBoard(true));
    EXPECT_FALSE(settings.IsActive());
}
} // namespace
