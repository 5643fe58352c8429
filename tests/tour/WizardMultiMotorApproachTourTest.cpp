#include <gtest/gtest.h>

#include "acquisition/ApproachMultipleMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "modes/wizard/WizardPropertyPageApproach.h"
#include "tour/WizardSheetTour.h"

// The wizard's approach step on a head with three step motors: the full automatic approach brings
// the simulated tip into range with all three motors and says so.
TEST_F(WizardSheetTour, TheApproachStepOfAStepMotorHeadBringsTheTipIntoRangeWithItsThreeMotors)
{
    PrepareWizardFace("1", "    Head 1 Approach: Multiple Motor\n");
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    auto* pEngine = dynamic_cast<CApproachMultipleMotor*>(GetMotor());
    ASSERT_NE(pEngine, nullptr) << "the head's engine";
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 OnBox("The system is in range!", IDOK);
                 ASSERT_TRUE(sheet.Press(IDC_BUTTON_APPROACH));
                 for (int i = 0; i < CApproachMultipleMotor::Z_MOTORS; ++i)
                     EXPECT_NE(pEngine->GetZDirection(i), 0) << "Z motor " << i + 1;
                 EXPECT_TRUE(
                     WaitFor("the step's verdict", [&] { return !sheet.IsChecked(IDC_BUTTON_APPROACH); }));
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_APPROACH));
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
