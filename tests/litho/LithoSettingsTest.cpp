#include <gtest/gtest.h>

#include <memory>

#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"
#include "litho/LithoSettings.h"

TEST(LithoSettingsTest, SpeedsComeFromTheSettingsFileWhenItHasThem)
{
    CLithoSettings settings;
    EXPECT_EQ(settings.GetXYSpeed(), 500.0);
    EXPECT_EQ(settings.GetZSpeed(), 500.0);
    // Without the settings file the speeds stay.
    settings.Load();
    EXPECT_EQ(settings.GetXYSpeed(), 500.0);

    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.WriteFile("Zolt.ini", "");
    CIniFile ini(path.c_str(), "", true, "", false, "", false);
    ini.m_bSaveOnDestroy = false;
    ini.m_bWarningsOff = true;
    ini.SetNumber("Lithography Settings", "Simulation speed", 250.0);
    SetIniFile(&ini);
    settings.Load();
    EXPECT_EQ(settings.GetXYSpeed(), 250.0);
    // The vertical speed is read only when the file holds it.
    EXPECT_EQ(settings.GetZSpeed(), 500.0);
    EXPECT_FALSE(ini.HasKey("Lithography Settings", "Simulation vertical speed"));
    ini.SetNumber("Lithography Settings", "Simulation vertical speed", 80.0);
    settings.Load();
    EXPECT_EQ(settings.GetZSpeed(), 80.0);
    SetIniFile(nullptr);
}
