#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "devices/CommonLockIn.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The oscillation units of the simulated control unit, as the microscopist sets up a dynamic mode.
class DynamicModesTour : public TourTest
{
};
} // namespace

TEST_F(DynamicModesTour, TheLockInPanelOfTheTextCommandBoardOpensTheAdvancedSettings)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // Without the networked board the simulated unit's oscillation units are text-command boards.
    const CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    EXPECT_TRUE(pUnit->IsTextCommandBoard());
    bool bAdvancedShown = false;
    OnDialog("Dynamic",
             [&](CTourControls& panel)
             {
                 EXPECT_TRUE(panel.Press(IDC_BUTTON_ADVANCED_SETTINGS));
                 EXPECT_TRUE(panel.Press(ID_EXIT));
             });
    OnDialog("Dynamic advanced settings",
             [&](CTourControls& dialog)
             {
                 bAdvancedShown = true;
                 // The board's crystal is the user's to set; the DSP lock-in's oscillator outputs
                 // are not there.
                 EXPECT_TRUE(dialog.IsEnabled(IDC_EDIT_CRYSTAL_FREQUENCY));
                 EXPECT_FALSE(dialog.GetControl(IDC_CHECK_C6678_1ST_OSC2)->IsWindowVisible());
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Scanning/Dynamic/Initialize..."));
    EXPECT_TRUE(bAdvancedShown);
}

TEST_F(DynamicModesTour, TheLockInTestOfTextCommandBoardsRemindsAndSwitchesNothing)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    bool bShown = false;
    // Neither unit runs in the DSP: the choices stay empty and OK leaves the dialog open.
    OnBox("If any PLL and/or Amplitude feedback is active", IDOK);
    OnDialog("Lock-In Test",
             [&](CTourControls& dialog)
             {
                 bShown = true;
                 EXPECT_TRUE(dialog.Press(IDOK));
                 EXPECT_TRUE(dialog.GetControl(IDOK)->IsWindowVisible());
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Advanced/Lock-In Test..."));
    EXPECT_TRUE(bShown);
    EXPECT_EQ(GetLockIn(0)->GetIndex(), 0);
}
