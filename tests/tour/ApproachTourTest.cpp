#include <gtest/gtest.h>

#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "controls/CollapsiblePanel.h"
#include "modes/DialogApproach.h"
#include "modes/DialogApproachBeetle.h"
#include "modes/DialogSingleMotor.h"
#include "resources/Resource.h"
#include "tour/SimulatedTip.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The coarse approach of the shipped heads on the simulated board, as the microscopist brings
// the tip to the sample.
class ApproachTour : public TourTest
{
};
} // namespace

TEST_F(ApproachTour, TheAfmMotorHeadsPanelOffersTheFullAutomaticApproachAndItsZGainQuestion)
{
    // The shipped "AFM head" approaches with one DC motor.
    CDialogSingleMotor* pPanel = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithTheAfmHeadsPanel(&pPanel));
    const CTourControls panel(pPanel, "the Approach panel");
    EXPECT_EQ(panel.GetText(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");
    EXPECT_TRUE(panel.IsEnabled(IDC_BUTTON_STEPFOR));
    // The head starts at a Z gain of 1: the approach asks first, and No starts nothing.
    OnBox("Z Gain should be", IDNO);
    ASSERT_TRUE(Do("Full Auto Approach", [&] { return panel.Press(IDC_CHECK_FULL_AUTO_APPROACH); }));
    const CApproachMotor* pEngine = GetMotor();
    ASSERT_NE(pEngine, nullptr);
    EXPECT_FALSE(pEngine->IsBusy());
    EXPECT_EQ(panel.GetText(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_FULL_AUTO_APPROACH));
}

TEST_F(ApproachTour, TheInertialHeadsMovePanelApproachesUntilTheButtonIsReleased)
{
    // The shipped head 0, active at a first start, is an inertial slider.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    auto* pPanel = ShowApproachPanel<CDialogApproachBeetle>();
    ASSERT_NE(pPanel, nullptr) << "View/Approach shows no inertial panel";
    const CTourControls panel(pPanel, "the Move panel");
    EXPECT_EQ(panel.GetText(IDC_STATIC_APPROACH_NAME), "Inertial");
    EXPECT_EQ(panel.GetText(IDC_STATIC_BEETLE_AMPLITUDE), "Amplitude (a.u.):");
    // The wave goes out on the board's output 1, whatever the user calls it.
    EXPECT_EQ(panel.GetText(IDC_COMBO_OUTPUT_CHANNEL), "X scan");
    EXPECT_FALSE(panel.GetControl(IDC_BEETLE_CHECK_MAS_X)->IsWindowVisible())
        << "an inertial slider moves in Z only";
    ASSERT_TRUE(panel.Check(IDC_RADIO_BEETLE_CONTINUOUS, true));
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MENOS_Z));
    EXPECT_TRUE(pPanel->IsMoving());
    EXPECT_EQ(panel.GetText(IDC_BEETLE_CHECK_MENOS_Z), "&Stop");
    // The title bar cannot close it while it moves.
    OnBox(CDialogApproachBeetle::CANNOT_CLOSE_TEXT, IDOK);
    ASSERT_TRUE(CloseWindow(pPanel));
    EXPECT_TRUE(pPanel->IsWindowVisible());
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MENOS_Z));
    EXPECT_TRUE(WaitFor("the motion's end", [&] { return !pPanel->IsMoving(); }));
    EXPECT_EQ(panel.GetText(IDC_BEETLE_CHECK_MENOS_Z), "Approach");
    ASSERT_TRUE(CloseWindow(pPanel));
    EXPECT_FALSE(pPanel->IsWindowVisible());
}

TEST_F(ApproachTour, TheAfmMotorHeadsStepsTakeTheTipAwayAndBringItBackStepByStep)
{
    CDialogSingleMotor* pPanel = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithTheAfmHeadsPanel(&pPanel));
    const CTourControls panel(pPanel, "the Approach panel");
    const CApproachMotor* pEngine = GetMotor();
    ASSERT_NE(pEngine, nullptr);
    // The step time stands among the advanced settings.
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_STATIC_MOTOR_ADVANCED));
    ASSERT_TRUE(panel.Type(IDC_EDIT_STEP_TIME, "1000"));
    const auto step = [&](UINT nButton)
    {
        ASSERT_TRUE(panel.Press(nButton));
        ASSERT_TRUE(
            WaitFor("the step done", [&] { return !pEngine->IsBusy() && !pEngine->IsMotorActionRunning(); }));
    };
    // The sample lies two seconds of the motor away; a withdrawing step of a second adds one.
    step(IDC_BUTTON_STEPBACK);
    EXPECT_TRUE(tour_tip::Far()) << tour_tip::ZPosition();
    for (int i = 1; i <= 2; ++i)
    {
        step(IDC_BUTTON_STEPFOR);
        EXPECT_TRUE(tour_tip::Far()) << "step " << i << ": " << tour_tip::ZPosition();
    }
    step(IDC_BUTTON_STEPFOR);
    EXPECT_TRUE(tour_tip::InRange()) << tour_tip::ZPosition();
}
