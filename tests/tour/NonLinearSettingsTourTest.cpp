#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/NonLinearData.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "foundation/IniFile.h"
#include "foundation/NumberTexts.h"
#include "modes/calibration/DialogNonLinearSettings.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The scanner's non-linear correction bar on the simulated board and unit, as the microscopist
// types the creep constants found for the scanner.
class NonLinearSettingsTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* Bar() const
    {
        return DAFrame() ? DAFrame()->GetViewBar(ID_NON_LINEAR_SETTINGS) : nullptr;
    }
};
} // namespace

TEST_F(NonLinearSettingsTour, TheConstantsTypedInTheBarReachTheScanAndTheSettingsFile)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    EXPECT_FALSE(Menu("Scanning/Non linear settings"));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_TRUE(Menu("Scanning/Non linear settings"));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(Bar()->IsWindowVisible());

    CTourControls bar(Bar(), "Non linear settings");
    ASSERT_TRUE(bar.Type(IDC_EDIT_NON_LINEAR_C, "12"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_NON_LINEAR_I, "0.5"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_NON_LINEAR_UPDATE));
    CNonLinearData* pData = GetNonLinearData();
    ASSERT_NE(pData, nullptr);
    EXPECT_DOUBLE_EQ(pData->C, 0.0012);
    EXPECT_DOUBLE_EQ(pData->I, 0.5);

    // Enter applies too.
    ASSERT_TRUE(bar.Type(IDC_EDIT_NON_LINEAR_C, "20\n"));
    EXPECT_DOUBLE_EQ(pData->C, 0.002);

    ASSERT_TRUE(Menu("Scanning/Non linear settings"));
    EXPECT_FALSE(Bar()->IsWindowVisible());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    ASSERT_NE(GetIniFile(), nullptr);
    EXPECT_DOUBLE_EQ(GetIniFile()->GetNumber("Non linear settings", "C"), 0.002);
    EXPECT_DOUBLE_EQ(GetIniFile()->GetNumber("Non linear settings", "I"), 0.5);
}

TEST_F(NonLinearSettingsTour, TheConstantsKeptAtTheEndAreTheOnesTheNextStartScansWithAndShows)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Non linear settings"));
    ASSERT_NE(Bar(), nullptr);
    {
        const CTourControls bar(Bar(), "Non linear settings");
        ASSERT_TRUE(bar.Type(IDC_EDIT_NON_LINEAR_C, "30"));
        ASSERT_TRUE(bar.Type(IDC_EDIT_NON_LINEAR_I, "0.25"));
        ASSERT_TRUE(bar.Press(IDC_BUTTON_NON_LINEAR_UPDATE));
    }
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    const CNonLinearData* pData = GetNonLinearData();
    ASSERT_NE(pData, nullptr);
    EXPECT_DOUBLE_EQ(pData->C, 0.003);
    EXPECT_DOUBLE_EQ(pData->I, 0.25);
    ASSERT_TRUE(Menu("Scanning/Non linear settings"));
    ASSERT_NE(Bar(), nullptr);
    const CTourControls bar(Bar(), "Non linear settings");
    EXPECT_DOUBLE_EQ(StringToDouble(bar.GetText(IDC_EDIT_NON_LINEAR_C)), 30.0);
    EXPECT_DOUBLE_EQ(StringToDouble(bar.GetText(IDC_EDIT_NON_LINEAR_I)), 0.25);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
