#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "installer/InstallerFixture.h"

namespace
{
class LauncherTest : public ::testing::Test
{
protected:
    // Stub tools that write their names and their view of the database into the folder's log.
    void WriteStubs(int iPatchExit)
    {
        const auto Stub = [this](const std::string& strName, const std::string& strBody)
        {
            m_folder.Write(strName, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + strBody);
            chmod(m_folder.File(strName).c_str(), 0755);
        };
        Stub("Tambrel", "echo \"Tambrel $(cat Setup.msi) $(cat '#~Auxiliar.msi')\" >> log.txt\n"
                        "echo patched > Setup.msi\nexit " +
                            std::to_string(iPatchExit) + "\n");
        Stub("Setup.exe", "echo \"Setup.exe $(cat Setup.msi)\" >> log.txt\nexit 3\n");
    }
    int RunLauncher() { return m_folder.RunTool(ZOLT_INSTALL_PATH, "Install"); }

    CInstallationFolder m_folder;
};
} // namespace

TEST_F(LauncherTest, ThePatchToolThenTheSetupRunOnThePatchedDatabaseAndTheShippedOneIsPutBack)
{
    m_folder.Write("Setup.msi", "shipped");
    WriteStubs(0);
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_EQ(m_folder.Read("log.txt"), "Tambrel shipped shipped\nSetup.exe patched\n");
    EXPECT_EQ(m_folder.Read("Setup.msi"), "shipped");
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("#~Auxiliar.msi")));
}

TEST_F(LauncherTest, AFailedPatchSkipsTheSetupAndAnOlderBackupIsKeptAndRestored)
{
    m_folder.Write("Setup.msi", "left patched");
    m_folder.Write("#~Auxiliar.msi", "shipped");
    WriteStubs(1);
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_EQ(m_folder.Read("log.txt"), "Tambrel left patched shipped\n");
    EXPECT_EQ(m_folder.Read("Setup.msi"), "shipped");
}

TEST_F(LauncherTest, AMissingPatchToolOrAFailedRestoreKeepsTheBackup)
{
    // No tools at all: nothing runs, the database comes back from its own copy.
    m_folder.Write("Setup.msi", "shipped");
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_EQ(m_folder.Read("Setup.msi"), "shipped");
    // The database's place is a folder: the rename fails, the backup stays.
    std::filesystem::remove(m_folder.File("Setup.msi"));
    m_folder.Write("#~Auxiliar.msi", "shipped");
    std::filesystem::create_directories(m_folder.Path() / "Setup.msi" / "inside");
    EXPECT_EQ(RunLauncher(), 1);
    EXPECT_EQ(m_folder.Read("#~Auxiliar.msi"), "shipped");
}

TEST_F(LauncherTest, WithTheRealPatchToolADamagedDatabaseRunsNoSetupAndComesBackAsItWas)
{
    ASSERT_TRUE(m_folder.BuildTemplate());
    std::string strDamaged = m_folder.Read("Setup.msi");
    strDamaged.replace(0, 8, 8, '\0');
    m_folder.Write("Setup.msi", strDamaged);
    m_folder.Write("installer.txt", "");
    WriteStubs(0);
    std::filesystem::copy_file(ZOLT_TAMBREL_PATH, m_folder.File("Tambrel"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("log.txt"))) << "the setup did not run";
    EXPECT_TRUE(m_folder.Read("Setup.msi") == strDamaged);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("#~Auxiliar.msi")));
}
