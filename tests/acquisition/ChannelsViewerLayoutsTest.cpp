#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerSettings.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "foundation/IniFile.h"

namespace
{
// The layouts of a document whose INI folder is a folder of the test's own, with an input
// channel "Height" on the topography.
class ChannelsViewerLayoutsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_strOldFolder = CIniFile::GetIniFolder();
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
        AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Height", 0)->SetUnit("nm", 1.0, 0.0, -1);
        SetDADoc(&m_doc);
        SetScanOptions(&m_options);
    }
    void TearDown() override
    {
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
        CIniFile::SetIniFolder(m_strOldFolder);
        ZoltAppTest::TearDown();
    }

    CTemporaryFolder m_folder;
    CString m_strOldFolder;
    CScanOptions m_options;
    CDADoc m_doc;
};

TEST_F(ChannelsViewerLayoutsTest, LeavingJumpingModeRestoresTheContactLayouts)
{
    {
        CChannelsViewerManager manager;
        manager.LoadLayoutFiles();
        CChannelsViewerSettings* pLayout = manager.GetSettings(1);
        pLayout->SetNumberOfViews(4);
        pLayout->SetHorizontal(false);
        CViewerSettings* pView = pLayout->GetView(2);
        pView->SetSave(true);
        // Both directions are kept in oscilloscope mode only.
        pView->SetOsci(true);
        pView->GetChannelSettings(0)->SetChannel(m_doc.GetChannelsManagerInput()->GetInputChannel(0));
        pView->GetChannelSettings(0)->m_strUnit = "nm";
        pView->GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_BOTH);

        m_options.m_bJumpingMode = true;
        manager.SwitchToJumpingLayouts();
        // The jumping file holds nothing yet: one view, horizontal.
        EXPECT_EQ(pLayout->GetNumberOfViews(), 1);
        EXPECT_TRUE(pLayout->IsHorizontal());
        EXPECT_FALSE(pLayout->GetView(2)->IsSave());
        pLayout->SetNumberOfViews(9);

        m_options.m_bJumpingMode = false;
        manager.SwitchFromJumpingLayouts();
        EXPECT_EQ(pLayout->GetNumberOfViews(), 4);
        EXPECT_FALSE(pLayout->IsHorizontal());
        EXPECT_TRUE(pView->IsSave());
        EXPECT_EQ(pView->GetChannelSettings(0)->GetChannel(),
                  m_doc.GetChannelsManagerInput()->GetInputChannel(0));
        EXPECT_EQ(pView->GetChannelSettings(0)->m_strUnit, "nm");
        EXPECT_EQ(pView->GetChannelSettings(0)->GetDirection(), VIEWER_DIRECTION_BOTH);
        EXPECT_TRUE(manager.IsChannelShown("Height"));
        EXPECT_TRUE(pView->GetChannelSettings(0)->IsShown());
        std::vector<int> arrIndices;
        manager.CollectSavedDataIndices(arrIndices, -1);
        EXPECT_EQ(arrIndices, std::vector<int>{0});
        manager.CollectSavedDataIndices(arrIndices, 0);
        EXPECT_TRUE(arrIndices.empty());

        m_options.m_bJumpingMode = true;
        manager.SwitchToJumpingLayouts();
        EXPECT_EQ(pLayout->GetNumberOfViews(), 9);
        m_options.m_bJumpingMode = false;
        manager.SwitchFromJumpingLayouts();
    }
    // The manager's end saves the three files in the INI folder; a new one reads the contact file.
    for (const char* pszName : {"Contact.view", "Jumping.view", "Dynamic.view"})
        EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / pszName)) << pszName;
    CChannelsViewerManager manager;
    manager.LoadLayoutFiles();
    EXPECT_EQ(manager.GetSettings(1)->GetNumberOfViews(), 4);
}

TEST_F(ChannelsViewerLayoutsTest, AChosenFileIsReadWithItsLimits)
{
    const std::string strPath = m_folder.WriteFile(
        "Mine.view", "[General Settings]\n\n    Main channel visible: No\n    Second Number of views: 5\n"
                     "    Number of views: 12\n    Horizontal: No\n");
    CChannelsViewerManager manager;
    // Without its files the manager loads nothing.
    manager.LoadLayout(strPath.c_str());
    EXPECT_EQ(manager.GetSettings(1)->GetNumberOfViews(), 1);
    manager.LoadLayoutFiles();
    manager.LoadLayout((m_folder.Path() / "Missing.view").string().c_str());
    manager.LoadLayout(m_folder.WriteFile("Other.txt", "").c_str());
    EXPECT_EQ(manager.GetSettings(1)->GetNumberOfViews(), 1);
    manager.LoadLayout(strPath.c_str());
    EXPECT_EQ(manager.GetLayoutFileName(), strPath.c_str());
    // The general screen is always shown; 5 is no number of views of a viewer.
    EXPECT_TRUE(manager.GetSettings(0)->IsVisible());
    EXPECT_EQ(manager.GetSettings(2)->GetNumberOfViews(), 1);
    const CChannelsViewerSettings* pLayout = manager.GetSettings(1);
    EXPECT_EQ(pLayout->GetNumberOfViews(), 12);
    EXPECT_EQ(pLayout->GetColumns(), 3);
    EXPECT_EQ(pLayout->GetRows(), 4);
    EXPECT_EQ(pLayout->GetViewIndex(1, 2), 6);
    EXPECT_EQ(manager.GetSettings(7), nullptr);
    const std::string strSaved = (m_folder.Path() / "Saved.view").string();
    EXPECT_TRUE(manager.SaveLayout(strSaved.c_str()));
    EXPECT_TRUE(std::filesystem::exists(strSaved));
    EXPECT_EQ(manager.GetLayoutFileName(), strSaved.c_str());

    // The window keys only the defaults file beside it holds are read as well.
    m_folder.WriteFile("DefaultBare.view", "[General Settings]\n\n    Channels viewer visible: No\n"
                                           "    Number of views: 6\n    Horizontal: No\n");
    manager.LoadLayout(m_folder.WriteFile("Bare.view", "[Image 1]\n\n    Osci: No\n").c_str());
    EXPECT_EQ(pLayout->GetNumberOfViews(), 6);
    EXPECT_FALSE(pLayout->IsHorizontal());
    EXPECT_FALSE(pLayout->IsVisible());
}
} // namespace
