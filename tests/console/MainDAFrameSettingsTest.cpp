#include <gtest/gtest.h>

#include <atomic>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "common/UserSettingsFile.h"
#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "dsp/DspFactory.h"
#include "foundation/IniFile.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
constexpr char SECTION[] = "Acquisition Settings";

// A main settings pair of the test's own over the shipped defaults, registered while it lives.
class AcquisitionSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }
    CIniFile& OpenIni(const std::string& strUserContent) { return m_settings.Open(strUserContent); }

    CUserSettingsFile m_settings;
};

TEST_F(AcquisitionSettingsTest, AnEmptyUserFileGivesTheDefaultsAndEveryKeyAtExit)
{
    CIniFile& ini = OpenIni("");
    {
        CMainDAFrame frame;
        const CAcquisitionSettings* pSettings = frame.GetAcquisitionSettingsObject();
        ASSERT_NE(pSettings, nullptr);
        EXPECT_TRUE(pSettings->m_bAdvancedAcquisitionAsDefault);
        EXPECT_FALSE(frame.m_bIsWizardDAFrame);
        EXPECT_EQ(pSettings->m_iSelectedChannelFontSize, 12);
        EXPECT_EQ(pSettings->m_iMaxOsciLinesPerSecond, 15);
        EXPECT_EQ(pSettings->m_iDynamicTuningTipAction[1], 0);
        EXPECT_DOUBLE_EQ(pSettings->m_lfDynamicTuningSeparation[0], 0.0);
        EXPECT_TRUE(pSettings->m_bDisableYScanInOsci);
        EXPECT_FALSE(pSettings->m_bMaxZGainInSecure);
        EXPECT_TRUE(pSettings->m_bChangeZOffsetWithZGain);
        EXPECT_TRUE(pSettings->m_bAutoScaleAfterEveryImage);
        EXPECT_EQ(frame.m_strSelectedDSP, "Auto");
        EXPECT_EQ(frame.m_strSelectedElectronics, "Auto");
        EXPECT_TRUE(frame.IsAmpliqCommInternal());
        EXPECT_EQ(GetAcquisitionSettings(), pSettings);
    }
    EXPECT_EQ(GetAcquisitionSettings(), nullptr);
    EXPECT_EQ(ini.GetSectionKeys(SECTION).GetSize(), 22);
    EXPECT_EQ(ini.GetString(SECTION, "Maximun number of lines to plot in a second in oscilloscope mode"),
              "15");
    EXPECT_EQ(ini.GetString(SECTION, "Selected DSP"), "Auto");
}

TEST_F(AcquisitionSettingsTest, StoredValuesAreTruncatedAndUnknownSelectionsReadAuto)
{
    CIniFile& ini = OpenIni("[Acquisition Settings]\n"
                            "    Selected channel text font size: 12.7\n"
                            "    Channels viewer text font size: -3.9\n"
                            "    Separe position for Dynamic tunning: 0.1234567\n"
                            "    Set maximum Z Gain in Secure: yes\n"
                            "    Selected DSP: M6713\n"
                            "    Selected Control Unit: Simulation\n"
                            "    Ampliq communication is internal: No\n");
    {
        CMainDAFrame frame;
        const CAcquisitionSettings* pSettings = frame.GetAcquisitionSettingsObject();
        EXPECT_EQ(pSettings->m_iSelectedChannelFontSize, 12);
        EXPECT_EQ(pSettings->m_iChannelsViewerFontSize, -3);
        EXPECT_TRUE(pSettings->m_bMaxZGainInSecure);
        EXPECT_EQ(frame.m_strSelectedDSP, "Auto");
        EXPECT_EQ(frame.m_strSelectedElectronics, "Simulation");
        EXPECT_FALSE(frame.IsAmpliqCommInternal());
    }
    EXPECT_EQ(ini.GetString(SECTION, "Separe position for Dynamic tunning"), "0.123457");
    EXPECT_EQ(ini.GetString(SECTION, "Selected channel text font size"), "12");
}

std::atomic<int> s_iDetectorCalls{0};
int CountingDspDetector(int* piProbeResult)
{
    ++s_iDetectorCalls;
    *piProbeResult = DSP_PROBE_ADDRESS_IN_USE;
    return 0;
}
int CountingUnitDetector()
{
    ++s_iDetectorCalls;
    return 0;
}

TEST(HardwareSelection, SimulationProbesNothingAndAnAbsentBoardFallsBack)
{
    SetDspBoardDetector(CountingDspDetector);
    SetElectronicsUnitsDetector(CountingUnitDetector);
    {
        CMainDAFrame frame;
        frame.SetSelectedDSP("Simulation");
        frame.m_strSelectedElectronics = "Simulation";
        EXPECT_EQ(frame.CreateDsp(), 0);
        EXPECT_EQ(frame.CreateElectronics(), 0);
        EXPECT_EQ(s_iDetectorCalls, 0);
        ASSERT_NE(frame.GetDspBoard(), nullptr);
        EXPECT_TRUE(frame.GetDspBoard()->IsSimulation());
        EXPECT_EQ(GetDsp(), frame.GetDspBoard());
        EXPECT_NE(frame.GetTessarel(), nullptr);
        EXPECT_EQ(frame.GetAmpliq(), nullptr);

        // A networked board that is not there, its address taken by another program.
        frame.SetSelectedDSP("C6678");
        EXPECT_EQ(frame.CreateDsp(), 18);
        EXPECT_TRUE(frame.GetDspBoard()->IsSimulation());
        EXPECT_GT(s_iDetectorCalls, 0);
        // A second unit replaces the first, which is deleted (the sanitizer sees a leak otherwise).
        frame.CreateElectronics();
        EXPECT_NE(frame.GetElectronicsUnit(), nullptr);
        EXPECT_EQ(GetElectronics(), frame.GetElectronicsUnit());
    }
    EXPECT_EQ(GetDsp(), nullptr);
    EXPECT_EQ(GetElectronics(), nullptr);
    SetDspBoardDetector(nullptr);
    SetElectronicsUnitsDetector(nullptr);
}

TEST(HardwareSelection, ChoicesOutsideTheListsReadAuto)
{
    CMainDAFrame frame;
    const std::pair<const char*, const char*> boards[] = {
        {"M6701", "M6701"}, {"C6678", "C6678"},  {"Simulation", "Simulation"},
        {"Auto", "Auto"},   {"M6713", "Auto"},   {"simulation", "Auto"},
        {"", "Auto"},       {"Tessarel", "Auto"}};
    for (const auto& [pszChoice, pszStored] : boards)
    {
        frame.SetSelectedDSP(pszChoice);
        EXPECT_EQ(frame.GetSelectedDSP(), pszStored) << pszChoice;
    }
    const std::pair<const char*, const char*> units[] = {
        {"Tessarel", "Tessarel"},   {"Ampliq", "Ampliq"}, {"Simulation", "Simulation"},
        {"Tessarel (SIM)", "Auto"}, {"M6701", "Auto"},    {"", "Auto"}};
    for (const auto& [pszChoice, pszStored] : units)
    {
        frame.SetSelectedElectronics(pszChoice);
        EXPECT_EQ(frame.GetSelectedElectronics(), pszStored) << pszChoice;
    }
}

// The state an update handler gives a menu item.
class CItemState : public CCmdUI
{
public:
    explicit CItemState(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_bChecked = nCheck != 0; }
    bool m_bEnabled = false;
    bool m_bChecked = false;
};

struct ItemState_t
{
    bool m_bEnabled;
    bool m_bChecked;
};

ItemState_t ItemState(CMainDAFrame& frame, UINT nID)
{
    CItemState state(nID);
    state.DoUpdate(&frame, TRUE);
    return {state.m_bEnabled, state.m_bChecked};
}

TEST(HardwareSelection, AdvancedMenuItemsStoreAndCheckTheirChoice)
{
    CMainDAFrame frame;
    struct
    {
        UINT nCommand;
        const char* pszDsp;
        const char* pszUnit;
    } const cases[] = {{ID_ACQUISITION_DSP_M6701, "M6701", "Auto"},
                       {ID_ACQUISITION_DSP_C6678, "C6678", "Auto"},
                       {ID_ACQUISITION_DSP_M6713, "Auto", "Auto"},
                       {ID_ACQUISITION_DSP_SIMULATION, "Simulation", "Auto"},
                       {ID_ACQUISITION_ELECTRONICS_VAXI, "Simulation", "Ampliq"},
                       {ID_ACQUISITION_ELECTRONICS_TESSAREL, "Simulation", "Tessarel"},
                       {ID_ACQUISITION_ELECTRONICS_SIMULATION, "Simulation", "Simulation"},
                       {ID_ACQUISITION_DSP_AUTO, "Auto", "Simulation"},
                       {ID_ACQUISITION_ELECTRONICS_AUTO, "Auto", "Auto"}};
    for (const auto& test : cases)
    {
        frame.OnCmdMsg(test.nCommand, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(frame.GetSelectedDSP(), test.pszDsp) << test.nCommand;
        EXPECT_EQ(frame.GetSelectedElectronics(), test.pszUnit) << test.nCommand;
        EXPECT_TRUE(ItemState(frame, test.nCommand).m_bEnabled || test.nCommand == ID_ACQUISITION_DSP_M6713);
    }
    EXPECT_TRUE(ItemState(frame, ID_ACQUISITION_DSP_AUTO).m_bChecked);
    EXPECT_FALSE(ItemState(frame, ID_ACQUISITION_DSP_C6678).m_bChecked);
    // The board the build never chooses is never enabled nor checked.
    EXPECT_FALSE(ItemState(frame, ID_ACQUISITION_DSP_M6713).m_bEnabled);
    EXPECT_FALSE(ItemState(frame, ID_ACQUISITION_DSP_M6713).m_bChecked);

    EXPECT_TRUE(ItemState(frame, ID_ACQUISITION_AMPLIQ_COMM_INTERNAL).m_bChecked);
    frame.OnCmdMsg(ID_ACQUISITION_AMPLIQ_COMM_USB, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(frame.IsAmpliqCommInternal());
    EXPECT_TRUE(ItemState(frame, ID_ACQUISITION_AMPLIQ_COMM_USB).m_bChecked);
    EXPECT_FALSE(ItemState(frame, ID_ACQUISITION_AMPLIQ_COMM_INTERNAL).m_bChecked);
    // Without an Ampliq unit the secure button's item only turns its flag.
    for (bool bExpected : {false, true})
    {
        frame.OnCmdMsg(ID_ACQUISITION_AMPLIQ_SECURE_BUTTON_CONNECTED, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(frame.IsAmpliqSecureButtonConnected() != FALSE, bExpected);
        EXPECT_EQ(ItemState(frame, ID_ACQUISITION_AMPLIQ_SECURE_BUTTON_CONNECTED).m_bChecked, bExpected);
    }
    EXPECT_TRUE(ItemState(frame, ID_HARVINEX_FIRMWARE_PROTECTION).m_bChecked);
    frame.OnCmdMsg(ID_HARVINEX_FIRMWARE_PROTECTION, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(frame.m_bHarvinexFirmwareProtection);

    // Alt+F11 while idle, twice: the control unit is simulated, then chosen automatically again.
    frame.SetSelectedElectronics("Tessarel");
    frame.OnCmdMsg(ID_SIMULATE_TESSAREL, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(frame.GetSelectedElectronics(), "Simulation");
    frame.OnCmdMsg(ID_SIMULATE_TESSAREL, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(frame.GetSelectedElectronics(), "Auto");
    EXPECT_EQ(frame.GetSelectedDSP(), "Auto");
}
} // namespace
