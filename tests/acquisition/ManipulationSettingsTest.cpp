#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "acquisition/ChannelInput.h"
#include "acquisition/ManipulationSettings.h"
#include "common/ProgramFolderTest.h"
#include "foundation/IniFile.h"

namespace
{
using ManipulationSettingsTest = ProgramFolderTest;
} // namespace

// Without user settings the shipped defaults hold, and the speed the defaults lack is 100 nm/s;
// no key is invented with a warning.
TEST_F(ManipulationSettingsTest, AFirstStartTakesTheDefaultsAndWritesItsSettingsBack)
{
    static int s_iBoxes = 0;
    s_iBoxes = 0;
    ASSERT_TRUE(StartProgram("ManipulationSettings"));
    SetMessageBoxTestHook(
        [](const MessageBoxParams_t&)
        {
            ++s_iBoxes;
            return IDOK;
        });
    auto pSettings = std::make_unique<CManipulationSettings>();
    EXPECT_EQ(pSettings->m_lfSpeed, 100.0);
    EXPECT_FALSE(pSettings->m_bModifyOnMove);
    EXPECT_EQ(pSettings->m_strDrawingConfig, "");
    EXPECT_FALSE(pSettings->m_bActive);
    EXPECT_EQ(pSettings->m_iRampInputChannel, -1);
    EXPECT_EQ(s_iBoxes, 0);

    CChannelInput channel;
    channel.SetName("Channel 2");
    pSettings->m_pInputChannel = &channel;
    pSettings->m_bModifyOnMove = true;
    pSettings->m_strDrawingConfig = "Lines";
    pSettings->m_lfSpeed = 12.5;
    pSettings.reset();
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    EXPECT_EQ(pIni->GetString("Nanomanipulation", "Input Channel"), "Channel 2");
    EXPECT_EQ(pIni->GetNumber("Nanomanipulation", "Modify on move"), 1);
    EXPECT_EQ(pIni->GetString("Nanomanipulation", "Drawing config"), "Lines");
    EXPECT_EQ(pIni->GetNumber("Nanomanipulation", "Speed"), 12.5);

    // The next settings read what was written.
    CManipulationSettings again;
    EXPECT_EQ(again.m_lfSpeed, 12.5);
    EXPECT_TRUE(again.m_bModifyOnMove);
    EXPECT_EQ(again.m_strDrawingConfig, "Lines");
    EXPECT_EQ(s_iBoxes, 0);
}
