#include "foundation/HooksAPI.h"

#include <gtest/gtest.h>

#include <string>

#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"

namespace
{

class HooksAPITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_strFolder = m_folder.Path().string().c_str();
        CIniFile::SetIniFolder(m_strFolder);
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_folder.WriteFile("Toolbar.ini", "[Bar-0]\r\n    Visible: 1\r\n    Width: 12.9\r\n");
        m_folder.WriteFile("ControlBars.ini", "[Dock]\r\n    Side: -2.7\r\n");
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        CIniFile::SetIniFolder("");
    }

    CString PathOf(const char* name) const { return m_strFolder + "/" + name; }

    CTemporaryFolder m_folder;
    CString m_strFolder;
};

} // namespace

TEST_F(HooksAPITest, LayoutFilesAnswerFromTheSettingsObjects)
{
    CIniFile toolbar("Toolbar.ini", "", false, "", false, "", false);
    CIniFile controlBars("ControlBars.ini", "", false, "", false, "", false);
    toolbar.m_bSaveOnDestroy = false;
    controlBars.m_bSaveOnDestroy = false;
    const CString toolbarPath = PathOf("Toolbar.ini");
    {
        const CHooksAPI hooks(&toolbar, &controlBars);
        EXPECT_EQ(GetPrivateProfileIntA("Bar-0", "Width", 5, toolbarPath), 12u);
        EXPECT_EQ(GetPrivateProfileIntA("Bar-0", "Absent", 5, toolbarPath), 5u);
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Dock", "Side", 0, PathOf("ControlBars.ini"))), -2);
        EXPECT_FALSE(toolbar.HasKey("Bar-0", "Absent"));

        EXPECT_TRUE(WritePrivateProfileStringA("Bar-1", "Docked", "3", toolbarPath));
        EXPECT_TRUE(WritePrivateProfileStringA("Bar-1", "Empty", nullptr, toolbarPath));
        EXPECT_EQ(toolbar.GetString("Bar-1", "Docked"), "3");
        EXPECT_TRUE(toolbar.HasKey("Bar-1", "Empty"));
        EXPECT_EQ(toolbar.GetString("Bar-1", "Empty"), "");
        EXPECT_TRUE(WritePrivateProfileStringA("Bar-0", nullptr, nullptr, toolbarPath));
        EXPECT_FALSE(toolbar.HasSection("Bar-0"));

        std::string lower(static_cast<const char*>(toolbarPath));
        lower.replace(lower.size() - 11, 11, "toolbar.ini");
        EXPECT_EQ(GetPrivateProfileIntA("Bar-1", "Docked", 9, lower.c_str()), 9u);

        const std::string other = m_folder.WriteFile("Other.ini", "[A]\r\nb=4\r\n");
        EXPECT_EQ(GetPrivateProfileIntA("A", "b", 0, other.c_str()), 4u);
        EXPECT_TRUE(WritePrivateProfileStringA("A", "c", "5", other.c_str()));
        EXPECT_EQ(GetPrivateProfileIntA("A", "c", 0, other.c_str()), 5u);
    }
    EXPECT_EQ(GetPrivateProfileIntA("Bar-1", "Docked", 9, toolbarPath), 9u);
}
