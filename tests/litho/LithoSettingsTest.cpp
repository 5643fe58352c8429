#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramFolders.h"
#include "litho/LithoSettings.h"

namespace
{
constexpr const char* SECTION = "Lithography Settings";

// A user settings file of the test's own with no defaults file beside it, registered as the
// program's main settings file while the test runs.
class LithoSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_path = m_folder.WriteFile("Zolt.ini", "");
        m_pIni = std::make_unique<CIniFile>(m_path.c_str(), "", true, "", false, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        SetLithoFolder(m_folder.Path().string().c_str());
    }
    void TearDown() override
    {
        SetIniFile(nullptr);
        SetLithoFolder("");
    }

    CTemporaryFolder m_folder;
    std::string m_path;
    std::unique_ptr<CIniFile> m_pIni;
};
} // namespace

TEST_F(LithoSettingsTest, AFileWithoutTheSectionGivesTheDefaults)
{
    const CLithoSettings settings;
    EXPECT_EQ(settings.GetSize().GetUnit(), "\xB5m");
    EXPECT_DOUBLE_EQ(settings.GetSizeInNanometers(), 1000.0);
    EXPECT_EQ(settings.GetXYSpeed(), 500.0);
    EXPECT_EQ(settings.GetZSpeed(), 500.0);
    EXPECT_EQ(settings.GetGridX(), 50.0);
    EXPECT_EQ(settings.GetGridY(), 50.0);
    EXPECT_EQ(settings.GetFontFile(), CString((m_folder.Path() / "Normal.fnt").string().c_str()));
    EXPECT_EQ(settings.GetDrawingConfig(), "None");
    EXPECT_TRUE(settings.IsShowTipPosition());
    EXPECT_FALSE(settings.IsAutoRescale());
    EXPECT_FALSE(settings.IsLithoActive());
}

TEST_F(LithoSettingsTest, TheKeysAreReadOnlyWhenTheFileHoldsThem)
{
    m_pIni->SetNumber(SECTION, "Simulation speed", 250.0);
    m_pIni->SetNumber(SECTION, "Size value", 2.5);
    m_pIni->SetString(SECTION, "Size Unit", "nm");
    m_pIni->SetNumber(SECTION, "X Coordinate of the grid", 10.0);
    m_pIni->SetString(SECTION, "Drawing configuration", "fine");
    const CLithoSettings settings;
    EXPECT_EQ(settings.GetXYSpeed(), 250.0);
    EXPECT_EQ(settings.GetZSpeed(), 500.0);
    EXPECT_DOUBLE_EQ(settings.GetSizeInNanometers(), 2.5);
    EXPECT_EQ(settings.GetGridX(), 10.0);
    EXPECT_EQ(settings.GetGridY(), 50.0);
    EXPECT_EQ(settings.GetDrawingConfig(), "fine");
}

// Each of the two switches is kept under the other one's key, both ways.
TEST_F(LithoSettingsTest, TheTipAndRescaleSwitchesLiveUnderEachOthersKeys)
{
    {
        CLithoSettings settings;
        settings.SetShowTipPosition(false);
        settings.SetAutoRescale(true);
    }
    EXPECT_FALSE(m_pIni->GetBool(SECTION, "Fit lithography to window to open an image from the browser"));
    EXPECT_TRUE(m_pIni->GetBool(SECTION, "Show tip position"));
    const CLithoSettings again;
    EXPECT_FALSE(again.IsShowTipPosition());
    EXPECT_TRUE(again.IsAutoRescale());
}

TEST_F(LithoSettingsTest, ASizeThatIsNoLengthIsIgnored)
{
    CLithoSettings settings;
    settings.SetSize(CMeasure(3.0, "V"));
    EXPECT_DOUBLE_EQ(settings.GetSizeInNanometers(), 1000.0);
    EXPECT_EQ(settings.GetSize().GetUnit(), "\xB5m");
    settings.SetSize(CMeasure(200.0, "nm"));
    EXPECT_DOUBLE_EQ(settings.GetSizeInNanometers(), 200.0);
}

TEST_F(LithoSettingsTest, AFontFileTheCacheCannotLoadIsIgnored)
{
    m_pIni->SetString(SECTION, "Text font file", (m_folder.Path() / "missing.fnt").string().c_str());
    const CLithoSettings settings;
    EXPECT_EQ(settings.GetFontFile(), settings.GetDefaultFontFile());
}
