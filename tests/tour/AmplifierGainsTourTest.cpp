#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/IVVariableGainSettings.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "foundation/IniFile.h"
#include "modes/calibration/DialogIVVariableGainSettingsKorvane.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The head's variable-gain current amplifier on the simulated board and unit, as the microscopist
// switches its gain before a current image.
class AmplifierGainsTour : public TourTest
{
protected:
    // The shipped AFM head, left active at the last run, carries the amplifier.
    void UseAmplifier(const char* pszPreamplifier) const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n    Head 1 VG IV Converter: " << pszPreamplifier << "\n";
    }
    CZoltDialogBar* Bar() const
    {
        CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        return pFrame ? pFrame->GetViewBar(ID_IV_VARIABLE_GAINS_DLG) : nullptr;
    }
};
} // namespace

TEST_F(AmplifierGainsTour, TheConvertersBarSwitchesItsGainAndTheSettingsKeepIt)
{
    UseAmplifier("Variable Gain IV Converter");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/IV Converter Gains"));
    ASSERT_NE(dynamic_cast<CDialogIVVariableGainSettingsKorvane*>(Bar()), nullptr);
    ASSERT_TRUE(WaitFor("the amplifier bar shown", [&] { return Bar()->IsWindowVisible() != FALSE; }));

    CTourControls bar(Bar(), "VG IV Settings");
    EXPECT_EQ(bar.GetText(IDC_RADIO_IV_VARIABLE_IGAIN_3), "1000");
    ASSERT_TRUE(bar.Press(IDC_RADIO_IV_VARIABLE_IGAIN_3));
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->GetGainIndex(), 2);
    EXPECT_DOUBLE_EQ(pSettings->GetGain("nA/V"), 1000.0);
    EXPECT_TRUE(bar.IsChecked(IDC_RADIO_IV_VARIABLE_IGAIN_3));
    EXPECT_FALSE(bar.IsChecked(IDC_RADIO_IV_VARIABLE_IGAIN_1));

    ASSERT_TRUE(Menu("View/IV Converter Gains"));
    EXPECT_FALSE(Bar()->IsWindowVisible());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    ASSERT_NE(GetIniFile(), nullptr);
    EXPECT_DOUBLE_EQ(GetIniFile()->GetNumber("VG IV Settings", "Gain Index"), 2.0);
}

TEST_F(AmplifierGainsTour, TheMenuItemNamesTheHeadsAmplifierAndWaitsForOne)
{
    UseAmplifier("DLPCA-200");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Menu("View/IV Converter Gains"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/DLPCA-200 Settings"));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(WaitFor("the DLPCA-200 bar shown", [&] { return Bar()->IsWindowVisible() != FALSE; }));
    CTourControls bar(Bar(), "DLPCA-200");
    ASSERT_TRUE(bar.Press(IDC_RADIO_DLPCA_MODE_HS));
    EXPECT_EQ(bar.GetItems(IDC_COMBO_DLPCA_200_GAIN_EXP).front(), "5");
    ASSERT_TRUE(bar.Choose(IDC_COMBO_DLPCA_200_GAIN_EXP, "8"));
    EXPECT_EQ(GetIVVariableGainSettings()->GetGainIndex(), 3);
    EXPECT_DOUBLE_EQ(GetIVVariableGainSettings()->GetGain("V/A"), 1e8);
}

TEST_F(AmplifierGainsTour, TheTunaBarSwitchesGainsNamedInPicoampsPerVolt)
{
    UseAmplifier("TUNA");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/TUNA Gains"));
    ASSERT_NE(dynamic_cast<CDialogIVVariableGainSettingsKorvane*>(Bar()), nullptr);
    ASSERT_TRUE(WaitFor("the TUNA bar shown", [&] { return Bar()->IsWindowVisible() != FALSE; }));

    CTourControls bar(Bar(), "TUNA Settings");
    EXPECT_NE(bar.GetText(IDC_STATIC_IV_VARIABLE_IGAIN).Find("(pA/V)"), -1)
        << bar.GetText(IDC_STATIC_IV_VARIABLE_IGAIN).GetString();
    EXPECT_EQ(bar.GetText(IDC_RADIO_IV_VARIABLE_IGAIN_4), "100");
    ASSERT_TRUE(bar.Press(IDC_RADIO_IV_VARIABLE_IGAIN_4));
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->GetGainIndex(), 3);
    // The current channel is rescaled in nanoamps per volt: 100 pA/V.
    EXPECT_DOUBLE_EQ(pSettings->GetGain("nA/V"), 0.1);
    EXPECT_TRUE(bar.IsChecked(IDC_RADIO_IV_VARIABLE_IGAIN_4));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_DOUBLE_EQ(GetIniFile()->GetNumber("VG IV Settings", "Gain Index"), 3.0);
}

TEST_F(AmplifierGainsTour, TheGainKeptAtTheEndIsTheOneTheNextStartMeasuresWithAndShows)
{
    UseAmplifier("Variable Gain IV Converter");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/IV Converter Gains"));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(WaitFor("the amplifier bar shown", [&] { return Bar()->IsWindowVisible() != FALSE; }));
    ASSERT_TRUE(CTourControls(Bar(), "VG IV Settings").Press(IDC_RADIO_IV_VARIABLE_IGAIN_3));
    ASSERT_TRUE(Menu("View/IV Converter Gains"));
    ASSERT_FALSE(Bar()->IsWindowVisible());
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->GetGainIndex(), 2);
    EXPECT_DOUBLE_EQ(pSettings->GetGain("nA/V"), 1000.0);
    ASSERT_TRUE(Menu("View/IV Converter Gains"));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(WaitFor("the amplifier bar shown", [&] { return Bar()->IsWindowVisible() != FALSE; }));
    const CTourControls bar(Bar(), "VG IV Settings");
    EXPECT_TRUE(bar.IsChecked(IDC_RADIO_IV_VARIABLE_IGAIN_3));
    EXPECT_FALSE(bar.IsChecked(IDC_RADIO_IV_VARIABLE_IGAIN_1));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(AmplifierGainsTour, ABarLeftOpenAtTheEndComesBackOpenAndItsViewItemShowsIt)
{
    const std::vector<std::string> arrItem{"View", "IV Converter Gains"};
    UseAmplifier("Variable Gain IV Converter");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_EQ(MenuState(arrItem) & MF_CHECKED, 0);
    ASSERT_TRUE(Menu("View/IV Converter Gains"));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(WaitFor("the amplifier bar shown", [&] { return Bar()->IsWindowVisible() != FALSE; }));
    EXPECT_NE(MenuState(arrItem) & MF_CHECKED, 0);
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(WaitFor("the amplifier bar shown again", [&] { return Bar()->IsWindowVisible() != FALSE; }));
    EXPECT_NE(MenuState(arrItem) & MF_CHECKED, 0);
    // The item the microscopist sees ticked closes the bar.
    ASSERT_TRUE(Menu("View/IV Converter Gains"));
    EXPECT_FALSE(Bar()->IsWindowVisible());
    EXPECT_EQ(MenuState(arrItem) & MF_CHECKED, 0);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
