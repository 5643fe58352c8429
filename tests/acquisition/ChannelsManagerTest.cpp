#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "common/FileSizeLimit.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "devices/Electronics.h"
#include "foundation/PathHelpers.h"

namespace
{
// The section of one unit of a channel as the file writes it.
std::string Section(const char* pszName, const char* pszPrimary, const char* pszUnit, const char* pszFactor,
                    const char* pszOffset, bool bDefault, bool bEnable = true)
{
    return std::string("[") + pszName + "]\r\n\r\n    Associated Primary Channel: " + pszPrimary +
           "\r\n    Unit Name: " + pszUnit + "\r\n    Factor: " + pszFactor + "\r\n    Offset: " + pszOffset +
           "\r\n    Is default unit: " + (bDefault ? "true" : "false") +
           "\r\n    Enable: " + (bEnable ? "true" : "false") + "\r\n    Reverse: false\r\n\r\n";
}

class ChannelsManagerTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_inputs.CreatePrimaryChannels();
    }
    // The manager loads the file of these bytes; its channels of the named primaries are returned
    // in list order, the defaults and placeholders of the others left out.
    std::vector<CChannelInput*> Load(const std::string& strBytes)
    {
        const CString strPath = m_folder.WriteFile("channels.cma", strBytes).c_str();
        m_inputs.LoadFromFile(true, strPath);
        std::vector<CChannelInput*> arrLoaded;
        for (int i = 0; i < m_inputs.GetChannelCount(); ++i)
            if (CChannelInput* pChannel = m_inputs.GetInputChannel(i); !pChannel->IsPrimaryDefault())
                arrLoaded.push_back(pChannel);
        return arrLoaded;
    }

    CTemporaryFolder m_folder;
    CChannelsManagerInput m_inputs;
};

TEST_F(ChannelsManagerTest, TheNormalForceExampleByteForByte)
{
    const std::vector<CChannelInput*> arrLoaded =
        Load(Section("Normal force", "Channel 1", "V", "1.000000", "0.000000", true));
    ASSERT_EQ(arrLoaded.size(), 1u);
    EXPECT_TRUE(arrLoaded[0]->IsEnabled());
    EXPECT_FALSE(arrLoaded[0]->IsPrimaryDefault());
    EXPECT_EQ(std::string(m_inputs.SaveToText().GetString()),
              Section("Normal force", "Channel 1", "V", "1.000000", "0.000000", true));
    // Every primary has a channel: the file's, its default, or a placeholder "CH n" in volts for
    // a stream this hardware does not have (no AFM head, no lock-in board).
    EXPECT_EQ(m_inputs.GetChannelCount(), INPUT_PRIMARY_COUNT);
    const CChannel* pTopography = m_inputs.GetChannelByName("Topography", false);
    ASSERT_NE(pTopography, nullptr);
    EXPECT_EQ(pTopography->GetName(), "Topography");
    EXPECT_EQ(pTopography->GetUnitName(), "nm");
    const int iPhaseShift = m_inputs.FindPrimaryIndex("Phase Shift");
    CString strPlaceholder;
    strPlaceholder.Format("CH %d", iPhaseShift);
    ASSERT_NE(m_inputs.GetChannelByName(strPlaceholder, true), nullptr);
    EXPECT_EQ(m_inputs.GetChannelByName(strPlaceholder, true)->GetPrimaryChannelName(), "Phase Shift");
    EXPECT_EQ(m_inputs.GetChannelByName(strPlaceholder, true)->GetUnitName(), "V");
    // The reference channel is the first enabled one: the default topography.
    EXPECT_EQ(m_inputs.GetReferenceDataIndex(), 0);
}

TEST_F(ChannelsManagerTest, OnlyConsecutiveSectionsOfOneChannelMerge)
{
    const std::vector<CChannelInput*> arrLoaded =
        Load(Section("Height", "Topography", "nm", "2.000000", "0.000000", false) +
             Section("Height", "Topography", "V", "1.000000", "0.000000", true) +
             Section("Height", "Channel 2", "V", "1.000000", "0.000000", false) +
             Section("Normal force", "Channel 1", "V", "1.000000", "0.000000", true) +
             Section("Lateral force", "Channel 3", "V", "1.000000", "0.000000", true) +
             Section("Normal force", "Channel 1", "mV", "1000.000000", "0.000000", false));
    // In the order of the primaries: topography, Channel 1 (twice), Channel 2, Channel 3.
    ASSERT_EQ(arrLoaded.size(), 5u);
    EXPECT_EQ(arrLoaded[0]->GetName(), "Height");
    ASSERT_EQ(arrLoaded[0]->GetUnitCount(), 2);
    EXPECT_EQ(arrLoaded[0]->GetUnitName(0), "nm");
    EXPECT_EQ(arrLoaded[0]->GetUnitName(), "V");
    EXPECT_EQ(arrLoaded[1]->GetName(), "Normal force");
    EXPECT_EQ(arrLoaded[2]->GetName(), "Normal force");
    EXPECT_EQ(arrLoaded[2]->GetUnitName(), "mV");
    EXPECT_EQ(arrLoaded[3]->GetName(), "Height");
    EXPECT_EQ(arrLoaded[3]->GetPrimaryChannelName(), "Channel 2");
    EXPECT_EQ(arrLoaded[4]->GetName(), "Lateral force");
}

TEST_F(ChannelsManagerTest, DamagedFilesLoadWhatTheyHoldAndNoMore)
{
    const std::string strGood = Section("Good", "Channel 4", "V", "2.000000", "1.000000", true);
    struct
    {
        const char* pszCase;
        std::string strBytes;
        int iGood;
    } const cases[] = {
        {"no primary", "[Lonely]\r\n    Unit Name: V\r\n    Factor: 1\r\n" + strGood, 1},
        {"unknown primary", Section("Odd", "Channel 99", "V", "1", "0", true) + strGood, 1},
        {"key lines before any section", "    Associated Primary Channel: Channel 4\r\n" + strGood, 1},
        {"binary bytes", std::string("\x00\xFF\x01[\x80\x00]", 8) + "\r\n" + strGood, 1},
        {"a long line", std::string(1 << 20, 'x') + "\n" + strGood, 1},
        {"truncated", strGood.substr(0, strGood.find("    Offset")), 1},
        {"LF only and no final line end", "[Good]\n    Associated Primary Channel: Channel 4\n    Factor: 2",
         1},
        {"empty", "", 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszCase);
        m_inputs.DeleteAllChannels();
        const std::vector<CChannelInput*> arrLoaded = Load(test.strBytes);
        ASSERT_EQ(static_cast<int>(arrLoaded.size()), test.iGood);
        if (test.iGood == 0)
            continue;
        EXPECT_EQ(arrLoaded[0]->GetName(), "Good");
        EXPECT_EQ(arrLoaded[0]->GetPrimaryChannelName(), "Channel 4");
        // One whole unit per section, whatever lines are missing.
        EXPECT_EQ(arrLoaded[0]->GetUnitCount(), 1);
        EXPECT_EQ(arrLoaded[0]->GetFactor(0), 2.0);
    }
    // A missing file gives the placeholders only.
    m_inputs.DeleteAllChannels();
    m_inputs.LoadFromFile(true, (m_folder.Path() / "missing.cma").string().c_str());
    EXPECT_EQ(m_inputs.GetChannelCount(), m_inputs.GetPrimaryChannelCount());
}

TEST_F(ChannelsManagerTest, SavingGoesThroughATemporaryFile)
{
    const std::string strPath = m_folder.WriteFile("saved.cma", "old");
    // All defaults: an empty file.
    m_inputs.EnsurePlaceholders();
    ASSERT_TRUE(m_inputs.SaveToFile(strPath.c_str()));
    CString strText;
    ASSERT_TRUE(ReadFileToString(strPath.c_str(), &strText));
    EXPECT_TRUE(strText.IsEmpty());
    // A folder that is not there: FALSE, logged.
    EXPECT_FALSE(m_inputs.SaveToFile((m_folder.Path() / "none" / "x.cma").string().c_str()));
    EXPECT_TRUE(LogContains("[CChannelsManager::SaveToFile]"));

    // A write that fails half-way, as on a full disk, leaves the old file as it was and no
    // temporary file beside it.
    const std::string strOld = m_folder.WriteFile("kept.cma", "old");
    Load(Section("Normal force", "Channel 1", "V", "1.000000", "0.000000", true));
    ASSERT_GT(m_inputs.SaveToText().GetLength(), 16);
    const auto countFiles = [this]
    {
        int iFiles = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            ++iFiles;
        return iFiles;
    };
    const int iFiles = countFiles();
    {
        const CFileSizeLimit limit(16);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(m_inputs.SaveToFile(strOld.c_str()));
    }
    ASSERT_TRUE(ReadFileToString(strOld.c_str(), &strText));
    EXPECT_EQ(strText, "old");
    EXPECT_EQ(countFiles(), iFiles);
}

TEST_F(ChannelsManagerTest, ASettingsFolderWithANonAsciiNameHoldsTheChannelsFile)
{
    // The program names the folder in Windows-1252, the system in UTF-8.
    ASSERT_TRUE(std::filesystem::create_directory(m_folder.Path() / "J\xC3\xBCrgen"));
    const CString strPath = CString(m_folder.Path().string().c_str()) + "/J\xFCrgen/stm.cma";
    Load(Section("Normal force", "Channel 1", "V", "2.000000", "0.000000", true));
    ASSERT_TRUE(m_inputs.SaveToFile(strPath));
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "J\xC3\xBCrgen" / "stm.cma"));
    m_inputs.DeleteAllChannels();
    m_inputs.LoadFromFile(true, strPath);
    const CChannel* pLoaded = m_inputs.FindChannel("Normal force");
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetPrimaryChannelName(), "Channel 1");
    EXPECT_EQ(pLoaded->GetFactor(0), 2.0);
}

TEST_F(ChannelsManagerTest, WithoutAFileEachPrimaryGetsTheDefaultOfTheHeadAndTheLockInBoards)
{
    CHeadSettings head;
    CElectronics unit;
    SetHeadSettings(&head);
    SetElectronics(&unit);
    struct Expected_t
    {
        const char* pszPrimary;
        // "CH n" for a numbered default or a placeholder (n the primary's place, not acquired).
        const char* pszName;
        const char* pszUnits;
        bool bEnable;
    };
    const struct
    {
        const char* pszType;
        bool bLockIn0;
        bool bLockIn1;
        std::vector<Expected_t> arrExpected;
    } cases[] = {
        {HEAD_TYPE_AFM,
         false,
         false,
         {{"Topography", "Topography", "nm pm V", true},
          {"Channel 1", "Normal force", "V", true},
          {"Channel 2", "Lateral force", "V", true},
          {"Channel 3", "Sum", "V", true},
          {"Channel 7", "CH 7", "V", true},
          {"Channel 12", "CH 12", "V", true},
          {"Channel 13", "CH 13", "V", false},
          {"Channel 15", "CH 15", "V", false},
          {"Channel 1 Air", "Normal force Air", "V", true},
          {"Stiffness", "Stiffness", "V", true},
          {"Topography Retrace", "Topography Retrace", "V nm", true},
          {"Channel 2 Retrace", "Lateral force Retrace", "V", true},
          {"Digital PLL Retrace", "Digital PLL Retrace", "V", true},
          {"Decoupled Lateral Force Air", "Decoupled Lateral Force Air", "V", true},
          {"Phase Shift", "CH 73", "V", false}}},
        {HEAD_TYPE_STM,
         true,
         true,
         {{"Channel 1", "Current", "nA V", true},
          {"Channel 2", "CH 2", "V", true},
          {"Channel 12", "Excitation frequency", "Hz V", true},
          {"Channel 13", "X (2nd Dynamic)", "V", true},
          {"Channel 16", "Y", "V", true},
          {"Channel 18", "Ampl. 2nd (module)", "V", true},
          {"Channel 12 Retrace", "Excitation frequency Retrace", "Hz V", true},
          {"Phase Shift Retrace", "Phase Shift Retrace", "Deg", true},
          {"X Calibrated", "X Calibrated", "Deg", true},
          {"Decoupled Lateral Force", "CH 72", "V", false}}},
        {"Tuning Fork",
         true,
         false,
         {{"Channel 1", "Normal force", "V", true},
          {"Channel 15", "Amplitude", "V", true},
          {"Channel 14", "CH 14", "V", false},
          {"Channel 12 Air", "Excitation frequency Air", "Hz V", true}}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszType);
        head.m_strType = test.pszType;
        unit.SetLockInPresent(0, test.bLockIn0);
        unit.SetLockInPresent(1, test.bLockIn1);
        m_inputs.DeleteAllChannels();
        m_inputs.LoadFromFile(true, (m_folder.Path() / "none.cma").string().c_str());
        EXPECT_EQ(m_inputs.GetChannelCount(), INPUT_PRIMARY_COUNT);
        for (const Expected_t& expected : test.arrExpected)
        {
            SCOPED_TRACE(expected.pszPrimary);
            const auto* pChannel =
                dynamic_cast<const CChannelInput*>(m_inputs.GetChannelByName(expected.pszPrimary, false));
            ASSERT_NE(pChannel, nullptr);
            EXPECT_EQ(pChannel->GetName(), expected.pszName);
            CString strUnits;
            for (int j = 0; j < pChannel->GetUnitCount(); ++j)
                strUnits += (j ? " " : "") + pChannel->GetUnitName(j);
            EXPECT_EQ(strUnits, expected.pszUnits);
            EXPECT_EQ(pChannel->GetUnitName(), pChannel->GetUnitName(0));
            if (pChannel->GetName().Find("Phase") >= 0)
            {
                EXPECT_EQ(pChannel->GetFactor(0), 20.0);
            }
            EXPECT_EQ(pChannel->IsEnabled(), expected.bEnable);
            EXPECT_FALSE(pChannel->IsReverse());
        }
        // Nothing of the defaults goes to the file.
        EXPECT_TRUE(m_inputs.SaveToText().IsEmpty());
    }
    SetElectronics(nullptr);
    SetHeadSettings(nullptr);
}

TEST_F(ChannelsManagerTest, LookupsByPositionNumberAndName)
{
    CChannelsManagerInput empty;
    EXPECT_EQ(empty.GetChannel(0), nullptr);
    for (int n : {1, 2, 3})
        AddTestInputChannel(m_inputs, GetForwardChannelName(n), 100 + n, n);
    EXPECT_EQ(m_inputs.GetChannel(-5)->GetName(), "Channel 1");
    EXPECT_EQ(m_inputs.GetChannel(10)->GetName(), "Channel 3");
    EXPECT_EQ(m_inputs.GetChannelByNumber(2)->GetName(), "Channel 2");
    EXPECT_EQ(m_inputs.GetChannelByNumber(19), nullptr);
    EXPECT_EQ(m_inputs.GetChannelByNumber(0), nullptr);
    EXPECT_EQ(m_inputs.FindPrimaryIndex("Adhesion"), 43);
    EXPECT_EQ(m_inputs.GetLastValue(0), 0);
    m_inputs.SetLastValue(19, 5);
    m_inputs.SetLastValue(18, -7);
    EXPECT_EQ(m_inputs.GetLastValue(19), 0);
    EXPECT_EQ(m_inputs.GetLastValue(18), -7);
    // Nothing acquired: the channel of the number asked for is enabled and given.
    CChannelInput* pChannel = m_inputs.GetNextAcquiredChannel(2);
    ASSERT_NE(pChannel, nullptr);
    EXPECT_EQ(pChannel->GetName(), "Channel 2");
    EXPECT_TRUE(pChannel->IsEnabled());
    EXPECT_EQ(m_inputs.GetNextAcquiredChannel(3), pChannel);

    CChannelsManagerOutput outputs;
    outputs.CreatePrimaryChannels();
    EXPECT_EQ(outputs.GetPrimaryChannelCount(), 16);
    outputs.EnsurePlaceholders();
    EXPECT_EQ(outputs.GetChannelByNumber(17), nullptr);
    EXPECT_EQ(outputs.GetChannelByNumber(16)->GetPrimary()->m_iDataIndex, 15);
}

TEST_F(ChannelsManagerTest, AnOutputFileGivesNamesOnly)
{
    CChannelsManagerOutput outputs;
    outputs.CreatePrimaryChannels();
    const CString strPath =
        m_folder
            .WriteFile("out.cma",
                       "[Bias]\r\n    Associated Primary Channel: Channel 4\r\n    Unit Name: mV\r\n"
                       "    Factor: 1000\r\n")
            .c_str();
    outputs.LoadFromFile(true, strPath);
    const CChannel* pBias = outputs.GetChannelByNumber(4);
    ASSERT_NE(pBias, nullptr);
    EXPECT_EQ(pBias->GetName(), "Bias");
    EXPECT_EQ(pBias->GetUnitName(), "mV");
    EXPECT_EQ(pBias->GetFactor(0), 1000.0);
    EXPECT_EQ(pBias->GetUnitName(1), "V");
    EXPECT_FALSE(pBias->IsPrimaryDefault());
    EXPECT_EQ(outputs.GetChannelByNumber(1)->GetName(), "X scan");
}
} // namespace
