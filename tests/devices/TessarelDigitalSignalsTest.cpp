#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ElectronicsTestFixture.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/TessarelDigitalSignals.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Tessarel digital signals settings";
// The board's words of the customised codes (int parameters 172 to 179).
constexpr int FIRST_CODE_WORD = DPRAM_FIRST_INT_PARAMETER + 172;

// The digital signals over the bench's settings, board and head.
class TessarelDigitalSignalsTest : public ElectronicsTest
{
protected:
    void TearDown() override
    {
        m_pSignals.reset();
        ElectronicsTest::TearDown();
    }
    CTessarelDigitalSignals& Make()
    {
        m_pSignals = std::make_unique<CTessarelDigitalSignals>();
        return *m_pSignals;
    }
    // The positions of the host's writes of a word, in order.
    std::vector<int> Positions(int iIndex) const
    {
        std::vector<int> arrPositions;
        const std::vector<std::pair<int, int>> arrTransfers = m_pScriptedBoard->GetTransfers();
        for (int i = 0; i < static_cast<int>(arrTransfers.size()); ++i)
            if (arrTransfers[i].first == iIndex)
                arrPositions.push_back(i);
        return arrPositions;
    }

    std::unique_ptr<CTessarelDigitalSignals> m_pSignals;
};

TEST_F(TessarelDigitalSignalsTest, TheStoredAssignmentIsReadAndAnUnnamedLineCarriesNothing)
{
    m_pIni->SetString(SECTION, "Cicles before measure trigger A", "2.9");
    m_pIni->SetString(SECTION, "Cicles before measure trigger B", "-2.9");
    m_pIni->SetString(SECTION, "Configuration customize bit 0", "/Measure A");
    m_pIni->SetInt(SECTION, "Configuration customize bit as int 0", 14);
    m_pIni->SetString(SECTION, "Configuration customize bit 1", "");
    m_pIni->SetInt(SECTION, "Configuration customize bit as int 1", 11);
    m_pIni->SetString(SECTION, "Configuration customize bit 3", "Interrupt");
    m_pIni->SetString(SECTION, "Configuration customize bit as int 3", "11.7");
    CTessarelDigitalSignals& signals = Make();
    EXPECT_EQ(signals.m_iCyclesBeforeTriggerA, 2);
    EXPECT_EQ(signals.m_iCyclesBeforeTriggerB, -2);
    EXPECT_EQ(signals.GetCustomizeBitName(0), "/Measure A");
    EXPECT_EQ(signals.GetCustomizeBitCode(0), 14);
    // An empty name and a missing one alike: "-- None --", code 0 whatever was kept.
    for (const int iLine : {1, 2})
    {
        EXPECT_EQ(signals.GetCustomizeBitName(iLine), "-- None --") << iLine;
        EXPECT_EQ(signals.GetCustomizeBitCode(iLine), 0) << iLine;
    }
    EXPECT_EQ(signals.GetCustomizeBitCode(3), 11);
    // No configuration is read here; none is in force before the start sets one.
    EXPECT_EQ(signals.GetConfiguration(), "");
    EXPECT_EQ(signals.GetConfigurationIndex(), 4);

    // The trigger counts beside a line: 0 for no line, the count on a line of its trigger, else -1.
    EXPECT_EQ(signals.GetCyclesBeforeTriggerA(false, -1), 0);
    EXPECT_EQ(signals.GetCyclesBeforeTriggerA(false, 0), 2);
    EXPECT_EQ(signals.GetCyclesBeforeTriggerA(false, 3), -1);
    EXPECT_EQ(signals.GetCyclesBeforeTriggerB(false, 0), -1);
    EXPECT_EQ(signals.GetCyclesBeforeTriggerB(true, 0), -2);
    EXPECT_EQ(signals.GetCyclesBeforeTriggerA(true, -1), 2);
}

TEST_F(TessarelDigitalSignalsTest, ALineOutsideTheEightIsRefusedWithALogLine)
{
    CTessarelDigitalSignals& signals = Make();
    signals.SetCustomizeBitName("Interrupt", 8);
    signals.SetCustomizeBitCode(-1, 11);
    EXPECT_EQ(signals.GetCustomizeBitName(-1), "");
    EXPECT_EQ(signals.GetCustomizeBitCode(8), 0);
    EXPECT_EQ(signals.GetCyclesBeforeTriggerA(false, 8), -1);
    EXPECT_EQ(CountLogLines("No digital line"), 5);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
        EXPECT_EQ(signals.GetCustomizeBitName(i), "-- None --") << i;
}

TEST_F(TessarelDigitalSignalsTest, TheHeadImposesItsConfigurationFirstMatchWinning)
{
    const struct
    {
        const char* pszApproach;
        const char* pszPreamplifier;
        const char* pszChosen;
        const char* pszInForce;
        int iCode;
    } cases[] = {
        {"", "", "Standard", "Standard", 0},
        {"", "", "External digital interface", "External digital interface", 1},
        {"", "", "Retrace", "Retrace", 2},
        {"", "", "None", "None", 4},
        {"", "", "standard", "standard", 4},
        {"", "", "Spectroscopy", "Spectroscopy", 5},
        {"", "", "Lithography", "Lithography", 6},
        {"", "", "<Customize...>", "<Customize...>", 7},
        {"Omicron NC-AFM", "", "Retrace", "Inertial box", 3},
        {"Inertial box", "DLPCA-200", "Standard", "Inertial box", 3},
        {"Multiple DC Motor", "DLPCA-200", "Standard", "Multiple DC Motor", 8},
        {"Multiple DC Motor B", "", "Standard", "Multiple DC Motor B", 9},
        {"Pellumar", "", "Standard", "Pellumar", 10},
        {"", "DLPCA-200", "Retrace", "DLPCA-200", 11},
    };
    for (const auto& c : cases)
    {
        m_head.m_strApproach = c.pszApproach;
        m_head.m_strPreamplifier = c.pszPreamplifier;
        CTessarelDigitalSignals& signals = Make();
        signals.SetConfiguration(c.pszChosen);
        EXPECT_EQ(signals.GetConfiguration(), c.pszInForce) << c.pszApproach << " " << c.pszChosen;
        EXPECT_EQ(signals.GetConfigurationIndex(), c.iCode) << c.pszApproach << " " << c.pszChosen;
        EXPECT_EQ(m_pDPRam->GetDPRamWord2(), c.iCode) << c.pszApproach << " " << c.pszChosen;
    }
}

TEST_F(TessarelDigitalSignalsTest, TheDestructorWritesTheConfigurationInForceAndEveryLine)
{
    m_head.m_strApproach = "Omicron NC-AFM";
    CTessarelDigitalSignals& signals = Make();
    signals.SetConfiguration("Retrace");
    signals.m_iCyclesBeforeTriggerA = 7;
    signals.m_iCyclesBeforeTriggerB = 3;
    signals.SetCustomizeBitName("Measure B", 5);
    signals.SetCustomizeBitCode(5, 15);
    m_pSignals.reset();
    EXPECT_EQ(m_pIni->GetString(SECTION, "Configuration"), "Inertial box");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Cicles before measure trigger A"), "7");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Cicles before measure trigger B"), "3");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Configuration customize bit 5"), "Measure B");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Configuration customize bit as int 5"), "15");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Configuration customize bit 7"), "-- None --");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Configuration customize bit as int 7"), "0");
    // And read back as written.
    CTessarelDigitalSignals& again = Make();
    EXPECT_EQ(again.m_iCyclesBeforeTriggerA, 7);
    EXPECT_EQ(again.GetCustomizeBitName(5), "Measure B");
    EXPECT_EQ(again.GetCustomizeBitCode(5), 15);
}

TEST_F(TessarelDigitalSignalsTest, TheConfigurationIsSentOnceWithTheBoardPausedAndTheCodesOnlyWhenCustomised)
{
    CTessarelDigitalSignals& signals = Make();
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
        signals.SetCustomizeBitCode(i, 10 + i);
    signals.SetConfiguration("Retrace");
    signals.SetConfiguration("Retrace");
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNALS_CONFIGURATION), 1);
    // Pause, the code, then the configuration's action; no line codes outside "<Customize...>".
    const int iPause = m_pScriptedBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP);
    const int iCode = m_pScriptedBoard->FindTransfer(DPRAM_WORD_TRANSFER, 2);
    const int iSet = m_pScriptedBoard->FindTransfer(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNALS_CONFIGURATION);
    ASSERT_GE(iPause, 0);
    EXPECT_LT(iPause, iCode);
    EXPECT_LT(iCode, iSet);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
        EXPECT_TRUE(Positions(FIRST_CODE_WORD + i).empty()) << i;

    m_pScriptedBoard->ClearTransfers();
    signals.SetConfiguration("<Customize...>");
    const int iCustomPause = m_pScriptedBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        const int iLine = m_pScriptedBoard->FindTransfer(FIRST_CODE_WORD + i, 10 + i);
        ASSERT_GE(iLine, 0) << i;
        EXPECT_LT(iLine, iCustomPause) << i;
    }
    EXPECT_EQ(m_pDPRam->GetDPRamWord2(), 7);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNALS_CONFIGURATION), 1);
}

TEST_F(TessarelDigitalSignalsTest, WithoutABoardTheConfigurationIsKeptForTheNextStart)
{
    SetDPRam(nullptr);
    CTessarelDigitalSignals& signals = Make();
    signals.SetConfiguration("Spectroscopy");
    signals.ApplyConfiguration();
    EXPECT_EQ(signals.GetConfiguration(), "Spectroscopy");
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNALS_CONFIGURATION), 0);
    SetDPRam(m_pDPRam.get());
}

TEST_F(TessarelDigitalSignalsTest, TheStartTakesTheUserFilesConfigurationElseNone)
{
    // A defaults file's entry is not the user's choice.
    m_folder.WriteFile("Defaults2.ini",
                       "[Tessarel digital signals settings]\n\n    Configuration: Retrace\n");
    const std::string user = m_folder.WriteFile("User2.ini", "");
    CIniFile ini(user.c_str(), "Defaults2.ini", true, "", true, m_folder.Path().string().c_str(), false);
    ini.m_bSaveOnDestroy = false;
    ini.m_bWarningsOff = true;
    SetIniFile(&ini);
    EXPECT_EQ(CTessarelDigitalSignals::ReadStartConfiguration(), "None");
    ini.SetString(SECTION, "Configuration", "Lithography");
    EXPECT_EQ(CTessarelDigitalSignals::ReadStartConfiguration(), "Lithography");
    SetIniFile(m_pIni.get());
}
} // namespace
