#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/ApproachMultipleMotorQvrn.h"
#include "acquisition/ApproachMultiplePiezomotor.h"
#include "acquisition/ApproachPellumar.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "console/ConsoleAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "modes/DialogMultipleDCMotor.h"
#include "modes/DialogMultipleMotorQvrn.h"
#include "modes/DialogMultiplePiezomotor.h"
#include "resources/Resource.h"
#include "tour/MultiMotorApproachTour.h"
#include "tour/TourControls.h"

namespace
{
using Engine = CApproachMultipleDCMotor;
} // namespace

TEST_F(MultiMotorApproachTour, ViewApproachOfAThreeMotorHeadMovesOneZMotorAndXUntilTheirButtonsAreUnticked)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple DC Motor", &pPanel));
    const CTourControls panel(pPanel, "the approach panel");
    CString strTitle;
    pPanel->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Multiple Motor Approach");
    auto* pEngine = dynamic_cast<Engine*>(GetMotor());
    ASSERT_NE(pEngine, nullptr);
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_STEP_MOTION)) << "the stored fast mode";
    EXPECT_EQ(panel.GetText(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH), "Fast Auto A&pproach ( - )");

    // Z1+ withdraws Z1 alone until it is clicked again.
    ASSERT_TRUE(panel.Press(IDC_CHECK_Z1PLUS));
    ASSERT_TRUE(WaitFor("Z1 withdrawing", [&] { return ThreadIn(THREAD_DO_MULTIMOTOR_MOTION); }));
    EXPECT_EQ(pEngine->GetProcess(), Engine::MDCMP_MultipleWithdrawZ1);
    EXPECT_TRUE(panel.IsChecked(IDC_CHECK_Z1PLUS));
    EXPECT_EQ(pEngine->GetZDirection(0), -1);
    EXPECT_EQ(pEngine->GetZDirection(1), 0);
    EXPECT_FALSE(panel.IsEnabled(IDC_CHECK_STEP_MOTION));
    ASSERT_TRUE(panel.Press(IDC_CHECK_Z1PLUS));
    ASSERT_TRUE(WaitFor("the scan running again", [&] { return ThreadIn(THREAD_DO_SCANXY); }));
    EXPECT_EQ(pEngine->GetProcess(), Engine::MDCMP_None);
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_Z1PLUS));
    EXPECT_FALSE(pEngine->IsMotorActionRunning());

    // X- moves the sample sideways the same way.
    ASSERT_TRUE(panel.Press(IDC_CHECK_XMINUS));
    ASSERT_TRUE(WaitFor("X moving", [&] { return ThreadIn(THREAD_DO_MULTIMOTOR_MOTION); }));
    EXPECT_EQ(pEngine->GetProcess(), Engine::MDCMP_MultipleMoveXMinus);
    EXPECT_EQ(pEngine->GetXDirection(), -1);
    ASSERT_TRUE(panel.Press(IDC_CHECK_XMINUS));
    ASSERT_TRUE(WaitFor("the scan running again", [&] { return ThreadIn(THREAD_DO_SCANXY); }));
    EXPECT_EQ(pEngine->GetProcess(), Engine::MDCMP_None);

    // The step mode, chosen again, is kept for the next start.
    ASSERT_TRUE(panel.Check(IDC_CHECK_STEP_MOTION, true));
    EXPECT_TRUE(pEngine->IsStepMotion());
    EXPECT_EQ(panel.GetText(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH), "Step Auto A&pproach ( - )");
}

TEST_F(MultiMotorApproachTour, ThePellumarHeadsPanelSaysWhichLimitSwitchesClosed)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Pellumar", &pPanel));
    EXPECT_NE(dynamic_cast<CApproachPellumar*>(GetMotor()), nullptr);
    // The board reports the switches of X+ and of the approach side closed.
    OnBox("Limit reached:  X+ Z-.", IDOK);
    pPanel->PostMessage(WM_APPROACH_DSP_EVENT,
                        CDialogMultipleDCMotor::LIMIT_X_PLUS | CDialogMultipleDCMotor::LIMIT_Z_MINUS, 0);
    ASSERT_TRUE(WaitFor("the limit told", [&] { return pPanel->GetLimitFlags() != 0; }));
}

TEST_F(MultiMotorApproachTour, AStepMotorHeadsPanelShowsItsSpeedInLengthAndMovesAllTickedZMotorsBack)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple Motor", &pPanel));
    ASSERT_NE(dynamic_cast<CDialogMultipleMotorQvrn*>(pPanel), nullptr);
    auto* pEngine = dynamic_cast<CApproachMultipleMotorQvrn*>(GetMotor());
    ASSERT_NE(pEngine, nullptr);
    const CTourControls panel(pPanel, "the approach panel");
    EXPECT_EQ(panel.GetText(IDC_STATIC_MOTOR_VOLTAGE), "Motor speed (\xB5m/s):");
    EXPECT_TRUE(panel.GetControl(IDC_EDIT_STEPS_NUMBER)->IsWindowVisible());
    // Withdraw moves Z1 and Z3, the ticked ones.
    ASSERT_TRUE(panel.Check(IDC_CHECK_MULTIPLE_MOTOR_Z2, false));
    ASSERT_TRUE(panel.Press(IDC_CHECK_ZPLUS));
    ASSERT_TRUE(WaitFor("the withdraw", [&] { return ThreadIn(THREAD_DO_MULTIMOTOR_MOTION); }));
    EXPECT_EQ(pEngine->GetProcess(), CApproachMultipleMotorQvrn::MMQvrnP_Withdraw);
    EXPECT_NE(pEngine->GetZDirection(0), 0);
    EXPECT_EQ(pEngine->GetZDirection(1), 0);
    EXPECT_NE(pEngine->GetZDirection(2), 0);
    ASSERT_TRUE(panel.Press(IDC_CHECK_ZPLUS));
    ASSERT_TRUE(WaitFor("the scan running again", [&] { return ThreadIn(THREAD_DO_SCANXY); }));
    EXPECT_EQ(pEngine->GetProcess(), CApproachMultipleMotorQvrn::MMQvrnP_None);
}

TEST_F(MultiMotorApproachTour, APiezoMotorHeadsPanelWithdrawsSlowlyOnTheBoardAndMovesTheLaserOnTheBox)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple Piezomotor", &pPanel));
    ASSERT_NE(dynamic_cast<CDialogMultiplePiezomotor*>(pPanel), nullptr);
    auto* pEngine = dynamic_cast<CApproachMultiplePiezomotor*>(GetMotor());
    ASSERT_NE(pEngine, nullptr);
    const CTourControls panel(pPanel, "the approach panel");
    EXPECT_EQ(panel.GetText(IDC_STATIC_MOTOR_VOLTAGE), "Motor speed (\xB5m/s):");
    // The slow withdraw runs on the board until it is clicked again.
    ASSERT_TRUE(panel.Press(IDC_CHECK_ZPLUS));
    ASSERT_TRUE(WaitFor("the slow withdraw", [&] { return ThreadIn(THREAD_DO_MULTIMOTOR_MOTION); }));
    EXPECT_EQ(pEngine->GetProcess(), MPP_WithdrawSlowCont);
    ASSERT_TRUE(panel.Press(IDC_CHECK_ZPLUS));
    ASSERT_TRUE(WaitFor("the scan running again", [&] { return ThreadIn(THREAD_DO_SCANXY); }));
    EXPECT_EQ(pEngine->GetProcess(), MPP_None);
    // The laser's motor moves on the box until its button is clicked again.
    ASSERT_TRUE(panel.Check(IDC_CHECK_STEP_MOTION_FAST, false));
    ASSERT_TRUE(panel.Press(IDC_CHECK_PIEZOMOTOR_LASER_YPLUS));
    EXPECT_EQ(pEngine->GetProcess(), MPP_LaserYPlus);
    EXPECT_TRUE(panel.IsChecked(IDC_CHECK_PIEZOMOTOR_LASER_YPLUS));
    ASSERT_TRUE(panel.Press(IDC_CHECK_PIEZOMOTOR_LASER_YPLUS));
    EXPECT_EQ(pEngine->GetProcess(), MPP_None);
}
