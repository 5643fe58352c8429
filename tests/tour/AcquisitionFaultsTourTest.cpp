#include <gtest/gtest.h>

#include "acquisition/ApproachMotor.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPlaneScan.h"
#include "modes/DialogSingleMotor.h"
#include "resources/Resource.h"
#include "tour/SimulatedTip.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// What the acquisition face does to the tip on the simulated board when a microscopist opens the
// loop or changes the tip, seen through its panels.
class AcquisitionFaultsTour : public TourTest
{
};
} // namespace

TEST_F(AcquisitionFaultsTour, PlaneScanOpensTheLoopAndTheTipInRangeStaysThereUntilTheMotorWithdrawsIt)
{
    // The shipped "AFM head" approaches with one DC motor.
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    auto* pPanel = ShowApproachPanel<CDialogSingleMotor>();
    ASSERT_NE(pPanel, nullptr) << "View/Approach shows no single-motor panel";
    const CTourControls panel(pPanel, "the Approach panel");
    const CApproachMotor* pEngine = GetMotor();
    ASSERT_NE(pEngine, nullptr);
    const auto zBar = [&] { return pPanel->GetZBar().GetUpperLevel(); };

    // The laser goes on for the motion; the whole approach brings the tip into range.
    OnBox("Z Gain should be", IDYES);
    OnBox("Caution! Laser will be turned on for motion", IDOK);
    OnBox(CDialogSingleMotor::IN_RANGE_TEXT, IDOK);
    ASSERT_TRUE(panel.Press(IDC_CHECK_FULL_AUTO_APPROACH));
    ASSERT_TRUE(WaitFor("the approach's end", [&] { return !pEngine->IsBusy(); }));
    ASSERT_TRUE(tour_tip::InRange()) << tour_tip::ZPosition();
    const int iInRange = GetCurrentZ();

    // Plane scan opens the loop: Z holds where the loop left it, and the tip stays in range.
    ASSERT_TRUE(Menu("View/Plane Scan"));
    CDialogPlaneScan* pBar = GetDialogPlaneScan();
    ASSERT_NE(pBar, nullptr);
    if (!pBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Plane Scan"));
    }
    const CTourControls bar(pBar, CDialogPlaneScan::CAPTION);
    ASSERT_TRUE(bar.Check(IDC_BUTTON_PLANE_SCAN_ACTIVE, true));
    ASSERT_NE(GetPlaneScan(), nullptr);
    EXPECT_TRUE(GetPlaneScan()->IsActive());
    ASSERT_NE(GetFeedback(), nullptr);
    EXPECT_FALSE(GetFeedback()->IsOn()) << "plane scan runs with the loop open";
    EXPECT_TRUE(tour_tip::InRange()) << "opening the loop moved the tip: " << tour_tip::ZPosition();
    EXPECT_EQ(GetCurrentZ(), iInRange);
    ASSERT_TRUE(bar.Check(IDC_BUTTON_PLANE_SCAN_ACTIVE, false));
    EXPECT_TRUE(GetFeedback()->IsOn());
    EXPECT_TRUE(tour_tip::InRange()) << tour_tip::ZPosition();

    // The motor's withdraw, and not the open loop, takes the tip away: the closed loop then
    // stretches Z out, and the panel's Z bar stands at its top.
    ASSERT_TRUE(panel.Press(IDC_CHECK_FAA_MOVEBACK));
    EXPECT_TRUE(pEngine->IsWithdrawing());
    ASSERT_TRUE(panel.Press(IDC_CHECK_FAA_MOVEBACK));
    ASSERT_TRUE(WaitFor("the withdraw's end", [&] { return !pEngine->IsBusy(); }));
    EXPECT_TRUE(tour_tip::Far()) << tour_tip::ZPosition();
    EXPECT_TRUE(WaitFor("the Z bar at its top", [&] { return zBar() > 0.99f; })) << zBar();
}
