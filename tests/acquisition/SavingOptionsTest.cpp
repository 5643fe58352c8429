#include <gtest/gtest.h>

#include <thread>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"

namespace
{
// Without a settings file the options take their fallbacks.
class SavingOptionsTest : public ::testing::Test
{
protected:
    void TearDown() override { SetScanOptions(nullptr); }
    CSavingOptions m_options;
};

TEST_F(SavingOptionsTest, FallbacksAndPaths)
{
    EXPECT_EQ(m_options.GetName(), "MyFile");
    EXPECT_EQ(m_options.GetNumber(), "0000");
    EXPECT_EQ(m_options.m_iSavingType, SAVING_TYPE_ONE);
    EXPECT_FALSE(m_options.m_bSaveLithoCurves);

    struct
    {
        const char* pszFolder;
        const char* pszPath;
    } const folders[] = {{"/scans", "/scans/MyFile_0000"},
                         {"/scans/", "/scans/MyFile_0000"},
                         {"\\scans\\today", "/scans/today/MyFile_0000"},
                         // Never the root: these mean the default data folder, here none.
                         {"", "/MyFile_0000"},
                         {"First Time", "/MyFile_0000"},
                         {"relative/folder", "/MyFile_0000"},
                         {"C:\\Data", "/MyFile_0000"}};
    for (const auto& test : folders)
    {
        m_options.SetFolder(test.pszFolder);
        EXPECT_EQ(m_options.GetCurrentFilePath(), test.pszPath) << test.pszFolder;
    }

    m_options.SetFolder("/scans");
    m_options.SetName("Sample");
    m_options.SetNumber("0007");
    CScanOptions scanOptions;
    SetScanOptions(&scanOptions);
    struct
    {
        bool bForward;
        int iPass;
        bool bDynamic;
        const char* pszChannel;
        const char* pszPath;
    } const channels[] = {
        {true, 0, false, "Topography", "/scans/Sample_0007.f.top"},
        {false, 0, true, "Phase Shift", "/scans/Sample_0007.b.dy.phase"},
        {true, 1, false, "Channel 1 Retrace", "/scans/Sample_0007.f.re.ch1"},
        {true, 2, false, "Digital", "/scans/Sample_0007.f.jm.dig"},
        {true, 7, false, "Channel 17 Air", "/scans/Sample_0007.f.channel17air"},
    };
    for (const auto& test : channels)
    {
        scanOptions.m_bDynamicMode = test.bDynamic;
        EXPECT_EQ(m_options.GetChannelFilePath(test.bForward, test.iPass, test.pszChannel), test.pszPath);
    }
}

TEST(SavingOptionsTables, ExtensionsNumbersAndDescriptions)
{
    const std::pair<const char*, const char*> extensions[] = {{"Topography Retrace", "top"},
                                                              {"Channel 18", "ch18"},
                                                              {"Channel 18 Retrace", "ch18"},
                                                              {"Channel 16 Air", "ch16air"},
                                                              {"Channel 17 Air", "channel17air"},
                                                              {"X Calibrated Air", "cal.ch12"},
                                                              {"Y Calibrated", "cal.ch13"},
                                                              {"Digital PLL Air", "pll.Auxfeed"},
                                                              {"Phase Shift (2) Air", "phase2"},
                                                              {"Decoupled Lateral Force", "decoupled.ch2"},
                                                              {"Adhesion", "adh"},
                                                              {"Stiffness", "sti"},
                                                              {"topography", "topography"},
                                                              {"", ""}};
    for (const auto& [pszName, pszExtension] : extensions)
        EXPECT_EQ(CSavingOptions::GetChannelExtension(pszName), pszExtension) << pszName;

    const std::pair<const char*, const char*> numbers[] = {{"0009", "0010"},  {"12", "0013"},
                                                           {"9999", "10000"}, {"abc", "0001"},
                                                           {"  -5", "-004"},  {"7x", "0008"}};
    for (const auto& [pszBefore, pszAfter] : numbers)
    {
        CSavingOptions options;
        options.SetNumber(pszBefore);
        options.IncrementFileNumber();
        EXPECT_EQ(options.GetNumber(), pszAfter) << pszBefore;
    }

    EXPECT_EQ(CSavingOptions::GetSavingTypeDescription(0), "Saves one image and continues.\n");
    EXPECT_EQ(CSavingOptions::GetSavingTypeDescription(1), "Saves all the images.\n");
    EXPECT_EQ(CSavingOptions::GetSavingTypeDescription(2), "Saves one image and actives 'secure'.\n");
    EXPECT_EQ(CSavingOptions::GetSavingTypeDescription(3), "");
}

TEST_F(SavingOptionsTest, NamesThatCannotBeFileNamesAreRefused)
{
    for (const char* pszName : {"", ".", "..", "a/b", "a\\b", "c:d", "tab\there", "bell\a"})
    {
        EXPECT_FALSE(m_options.SetName(pszName)) << pszName;
        EXPECT_EQ(m_options.GetName(), "MyFile");
    }
    EXPECT_FALSE(m_options.SetName(CString(std::string(201, 'a').c_str())));
    EXPECT_TRUE(m_options.SetName(CString(std::string(200, 'a').c_str())));
    EXPECT_TRUE(m_options.SetName("Sample \xB5m"));
    EXPECT_EQ(m_options.GetName(), "Sample \xB5m");
}

TEST_F(SavingOptionsTest, NamesSetWhileAnotherThreadBuildsPaths)
{
    m_options.SetFolder("/scans");
    std::thread writer(
        [this]
        {
            for (int i = 0; i < 2000; ++i)
            {
                m_options.SetName(i % 2 ? "first" : "second-longer-name");
                m_options.IncrementFileNumber();
            }
        });
    int iBuilt = 0;
    for (int i = 0; i < 2000; ++i)
    {
        const CString path = m_options.GetChannelFilePath(true, 0, "Topography");
        iBuilt += path.Find("/scans/") == 0 ? 1 : 0;
    }
    writer.join();
    EXPECT_EQ(iBuilt, 2000);
    EXPECT_EQ(m_options.GetNumber(), "2000");
}
} // namespace
