#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/FastSTMSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Pio.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFastSTMSettings.h"
#include "console/MainDAFrame.h"
#include "modes/DialogApproachBeetle.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// An STM head with a fast-scan line on an inertial slider, on the simulated board and unit.
class FastSTMApproachTour : public TourTest
{
};
} // namespace

TEST_F(FastSTMApproachTour, TheHeadLeavesItsFastScanBeforeTheInertialPanelMovesIt)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Fast STM: Yes\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Fast STM Settings"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pBar = pFrame->GetViewBar(ID_VIEW_FASTSTMSETTINGS);
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, "the Fast STM Settings bar");
    ASSERT_TRUE(bar.Check(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN, true));
    const CFastSTMSettings* pSettings = GetFastSTMSettings();
    CPio* pPio = GetPio();
    ASSERT_NE(pSettings, nullptr);
    ASSERT_NE(pPio, nullptr);
    constexpr int FAST_SCAN = CFastSTMSettings::DIGITAL_OUTPUT_FAST_SCAN;
    ASSERT_EQ(pPio->GetDigitalSignal(FAST_SCAN), 1);

    auto* pPanel = ShowApproachPanel<CDialogApproachBeetle>();
    ASSERT_NE(pPanel, nullptr) << "View/Approach shows no inertial panel";
    const CTourControls panel(pPanel, "the Move panel");
    ASSERT_TRUE(panel.Check(IDC_RADIO_BEETLE_CONTINUOUS, true));
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MENOS_Z));
    EXPECT_TRUE(pPanel->IsMoving());
    EXPECT_EQ(pPio->GetDigitalSignal(FAST_SCAN), 0) << "the motion starts with the fast scan off";
    EXPECT_FALSE(pSettings->IsFastScan());
    EXPECT_TRUE(WaitFor("the bar showing it off",
                        [&] { return !bar.IsChecked(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN); }));
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MENOS_Z));
    EXPECT_TRUE(WaitFor("the motion's end", [&] { return !pPanel->IsMoving(); }));
    ASSERT_TRUE(CloseWindow(pPanel));
}
