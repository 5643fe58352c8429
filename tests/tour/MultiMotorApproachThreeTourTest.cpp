#include <gtest/gtest.h>

#include "acquisition/ApproachMultipleMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "foundation/ActionNames.h"
#include "modes/DialogMultipleDCMotor.h"
#include "resources/Resource.h"
#include "tour/MultiMotorApproachTour.h"
#include "tour/SimulatedTip.h"
#include "tour/TourControls.h"

namespace
{
// The Z motors of every multi-motor head bring the tip to the surface on the simulated board and
// take it away again, as the microscopist watches the Z piezo's position.
class MultiMotorApproachThreeTour : public MultiMotorApproachTour
{
protected:
    static int ZPosition() { return tour_tip::ZPosition(); }
    static bool Far() { return tour_tip::Far(); }
    static bool InRange() { return tour_tip::InRange(); }
    static bool Idle()
    {
        const CApproachMotor* pEngine = GetMotor();
        return pEngine && !pEngine->IsBusy() && ThreadIn(THREAD_DO_SCANXY);
    }

    // The motion button held ticked until the tip is where the user wants it, then unticked.
    void MoveUntil(const CTourControls& panel, UINT nButton, const char* pszWhere, bool (*where)())
    {
        ASSERT_TRUE(panel.Press(nButton));
        EXPECT_TRUE(panel.IsChecked(nButton));
        EXPECT_TRUE(WaitFor(pszWhere, where)) << ZPosition();
        ASSERT_TRUE(panel.Press(nButton));
        ASSERT_TRUE(WaitFor("the motors stopped and the scan back", &Idle));
        EXPECT_FALSE(panel.IsChecked(nButton));
    }
    // One step of the button's motors, which ends by itself.
    void Step(const CTourControls& panel, UINT nButton)
    {
        ASSERT_TRUE(panel.Press(nButton));
        ASSERT_TRUE(WaitFor("the step done and the scan back", &Idle));
        EXPECT_FALSE(panel.IsChecked(nButton));
    }
    // The fast approach of the ticked Z motors, after its warning and the laser's, until the tip
    // is in range.
    void ApproachFastIntoRange(const CTourControls& panel)
    {
        OnBox("Fast approach without controlling could destroy your tip", IDYES);
        OnBox("Caution! Laser will be turned on for motion", IDOK);
        MoveUntil(panel, IDC_CHECK_ZMINUS, "the tip in range", &InRange);
        EXPECT_TRUE(InRange()) << "the loop holds the tip in range: " << ZPosition();
    }
};
} // namespace

TEST_F(MultiMotorApproachThreeTour, AThreeDCMotorHeadsZMotorsBringTheTipToTheSurfaceAlongOrOneByOne)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple DC Motor", &pPanel, "AFM"));
    const CTourControls panel(pPanel, "the approach panel");
    EXPECT_FALSE(InRange()) << ZPosition();
    // The panel's Z bar shows the piezo where the motors left the tip: resting in the middle, a
    // tenth of the way up in range, at the top when far.
    const auto barLevel = [&] { return pPanel->GetZBar().GetUpperLevel(); };
    EXPECT_NEAR(barLevel(), 0.0, 1e-3);
    ApproachFastIntoRange(panel);
    EXPECT_NEAR(barLevel(), 0.1, 1e-3);

    // In step motion Z1 alone takes the tip out of range by one step and brings it back by one.
    ASSERT_TRUE(panel.Check(IDC_CHECK_STEP_MOTION, true));
    ASSERT_TRUE(panel.Type(IDC_EDIT_STEP_TIME, "300"));
    Step(panel, IDC_CHECK_Z1PLUS);
    EXPECT_TRUE(Far()) << ZPosition();
    Step(panel, IDC_CHECK_Z1MINUS);
    EXPECT_TRUE(InRange()) << ZPosition();
    // The lateral motors leave the height as it is.
    Step(panel, IDC_CHECK_XPLUS);
    EXPECT_TRUE(InRange()) << ZPosition();

    // Withdraw takes the three motors away: the closed loop stretches Z out at once.
    ASSERT_TRUE(panel.Check(IDC_CHECK_STEP_MOTION, false));
    MoveUntil(panel, IDC_CHECK_ZPLUS, "the tip far", &Far);
    EXPECT_NEAR(barLevel(), 1.0, 1e-3);
}

TEST_F(MultiMotorApproachThreeTour, AStepMotorHeadsZMotorsBringTheTipToTheSurfaceAndWithdrawIt)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple Motor", &pPanel, "AFM"));
    const CTourControls panel(pPanel, "the approach panel");
    ApproachFastIntoRange(panel);
    MoveUntil(panel, IDC_CHECK_ZPLUS, "the tip far", &Far);
}

TEST_F(MultiMotorApproachThreeTour,
       APiezoMotorHeadsSlowMotionsAndTheBoxsFastMovesBringTheTipToTheSurfaceAndTakeItAway)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple Piezomotor", &pPanel, "AFM"));
    const CTourControls panel(pPanel, "the approach panel");
    ApproachFastIntoRange(panel);
    Step(panel, IDC_CHECK_PIEZOMOTOR_SLOW_WITHDRAW_STEP);
    EXPECT_TRUE(Far()) << ZPosition();
    Step(panel, IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP);
    EXPECT_TRUE(InRange()) << ZPosition();

    // The box's fast moves, counted: five steps of the three motors away and back; Z1 alone
    // brings the tip back a third as far.
    EXPECT_TRUE(panel.IsChecked(IDC_CHECK_STEP_MOTION_FAST)) << "counted fast moves by default";
    ASSERT_TRUE(panel.Press(IDC_CHECK_WITHDRAW_FAST));
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_WITHDRAW_FAST)) << "a counted move is done when it returns";
    EXPECT_TRUE(Far()) << ZPosition();
    OnBox("Fast approach without controlling could destroy your tip", IDYES);
    ASSERT_TRUE(Do("Z1- fast", [&] { return panel.Press(IDC_CHECK_FAST_Z1MINUS); }));
    EXPECT_TRUE(Far()) << ZPosition();
    OnBox("Fast approach without controlling could destroy your tip", IDYES);
    ASSERT_TRUE(Do("Approach fast", [&] { return panel.Press(IDC_CHECK_APPROACH_FAST); }));
    EXPECT_TRUE(InRange()) << ZPosition();
    // Not counted, the fast withdraw runs until its button is clicked again.
    ASSERT_TRUE(panel.Check(IDC_CHECK_STEP_MOTION_FAST, false));
    ASSERT_TRUE(panel.Press(IDC_CHECK_WITHDRAW_FAST));
    EXPECT_TRUE(panel.IsChecked(IDC_CHECK_WITHDRAW_FAST));
    EXPECT_TRUE(WaitFor("the tip far", &Far)) << ZPosition();
    ASSERT_TRUE(panel.Press(IDC_CHECK_WITHDRAW_FAST));
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_WITHDRAW_FAST));
    EXPECT_TRUE(Far()) << ZPosition();
}
