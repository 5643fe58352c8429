#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/InterferometerSettings.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "foundation/IniFile.h"
#include "foundation/NumberTexts.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The interferometer's tip-sample voltage bar on the simulated board and unit, as the
// microscopist sets the fibre's voltage.
class InterferometerSettingsTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* Bar() const
    {
        return DAFrame() ? DAFrame()->GetViewBar(ID_ACQUISITION_INTERFEROMETER_SETTINGS) : nullptr;
    }
};
} // namespace

TEST_F(InterferometerSettingsTour, TheVoltageTypedInTheBarIsHeldToTenVoltsAndKeptInTheSettingsFile)
{
    ChooseShippedHead(3);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Menu("Interferometer/Interferometer Settings"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Interferometer/Interferometer Settings"));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(Bar()->IsWindowVisible());

    CTourControls bar(Bar(), "Interferometer Settings");
    ASSERT_TRUE(bar.Type(IDC_EDIT_INTERFEROMETER_TIP_SAMPLE_VOLTAGE, "2.5\n"));
    CInterferometerSettings* pSettings = GetInterferometerSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_DOUBLE_EQ(pSettings->GetTipSampleVoltage(), 2.5);

    OnBox("Interferometer Tip-Sample voltage too big. We will adjust to the maximum allowed", IDOK);
    // Typing alone stores nothing; Return holds the value at the top and stores it.
    ASSERT_TRUE(bar.Type(IDC_EDIT_INTERFEROMETER_TIP_SAMPLE_VOLTAGE, "12"));
    EXPECT_DOUBLE_EQ(pSettings->GetTipSampleVoltage(), 2.5);
    CWnd* pEdit = Bar()->GetDlgItem(IDC_EDIT_INTERFEROMETER_TIP_SAMPLE_VOLTAGE);
    ASSERT_NE(pEdit, nullptr);
    ASSERT_TRUE(Do("Return in the voltage field",
                   [pEdit]
                   {
                       tour_input::PressKey(pEdit, VK_RETURN);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_DOUBLE_EQ(pSettings->GetTipSampleVoltage(), 10.0);
    EXPECT_EQ(TourShownText(pEdit), "10");

    ASSERT_TRUE(Menu("Interferometer/Interferometer Settings"));
    EXPECT_FALSE(Bar()->IsWindowVisible());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_EQ(GetInterferometerSettings(), nullptr);
    ASSERT_NE(GetIniFile(), nullptr);
    EXPECT_DOUBLE_EQ(GetIniFile()->GetNumber("Interferometer Settings", "Tip-Sample voltage"), 10.0);
}

TEST_F(InterferometerSettingsTour, TheVoltageKeptAtTheEndIsTheOneTheNextStartShows)
{
    ChooseShippedHead(3);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Interferometer/Interferometer Settings"));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(CTourControls(Bar(), "Interferometer Settings")
                    .Type(IDC_EDIT_INTERFEROMETER_TIP_SAMPLE_VOLTAGE, "-3.5\n"));
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    ASSERT_NE(GetInterferometerSettings(), nullptr);
    EXPECT_DOUBLE_EQ(GetInterferometerSettings()->GetTipSampleVoltage(), -3.5);
    ASSERT_TRUE(Menu("Interferometer/Interferometer Settings"));
    ASSERT_NE(Bar(), nullptr);
    EXPECT_DOUBLE_EQ(StringToDouble(CTourControls(Bar(), "Interferometer Settings")
                                        .GetText(IDC_EDIT_INTERFEROMETER_TIP_SAMPLE_VOLTAGE)),
                     -3.5);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
