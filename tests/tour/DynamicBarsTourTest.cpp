#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/PLL.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The docked bars of the dynamic modes on the simulated board and unit, as the microscopist sets
// the oscillation during a scan.
class DynamicBarsTour : public TourTest
{
protected:
    CZoltDialogBar* ShownBar(UINT nCommand) const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        CZoltDialogBar* pBar = pFrame ? pFrame->GetViewBar(nCommand) : nullptr;
        return pBar && pBar->IsWindowVisible() ? pBar : nullptr;
    }
};
} // namespace

TEST_F(DynamicBarsTour, TheDynamicSettingsBarSetsThePhaseTypedInItAndOpensTheAdvancedSettings)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(Title(pBar), "Dynamic Settings");
    const CTourControls bar(pBar, "the Dynamic Settings bar");
    ASSERT_TRUE(bar.Type(IDC_DYNAMIC_EDIT_PHASE, "45\n"));
    const CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    EXPECT_FLOAT_EQ(pUnit->GetPhase(), 45.0f);

    bool bAdvanced = false;
    OnDialog("Dynamic advanced settings",
             [&](CTourControls& dialog)
             {
                 bAdvanced = true;
                 // From a bar the sweep settings are the lock-in panel's.
                 EXPECT_FALSE(dialog.IsEnabled(IDC_CHECK_HIGH_Q));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ADVANCED_SETTINGS));
    EXPECT_TRUE(bAdvanced);
    // The same command hides the bar again.
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    EXPECT_EQ(ShownBar(ID_DYNAMIC_SMALL), nullptr);
}

TEST_F(DynamicBarsTour, TheSecondUnitsBarSwitchesItsOscillationAndItsPLL)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings (2nd)"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL_2);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(Title(pBar), "Dynamic Settings (2nd)");
    const CTourControls bar(pBar, "the Dynamic Settings (2nd) bar");
    CCommonLockIn* pUnit = GetLockIn(1);
    ASSERT_NE(pUnit, nullptr);
    const bool bWasActive = pUnit->IsActive();
    ASSERT_TRUE(bar.Press(IDC_BUTTON_DYNAMIC_ACTIVE));
    EXPECT_NE(pUnit->IsActive(), bWasActive);
    ASSERT_TRUE(bar.Check(IDC_PLL_CHECK_PLL, true));
    ASSERT_NE(pUnit->GetPLL(), nullptr);
    EXPECT_TRUE(pUnit->GetPLL()->IsActive());
    EXPECT_EQ(bar.GetText(IDC_PLL_CHECK_PLL), "PLL: Yes");
    // The second text-command unit's PLL is the board's own: no digital one while it runs.
    EXPECT_FALSE(bar.IsEnabled(IDC_RADIO_PLL_DIGITAL));
}
