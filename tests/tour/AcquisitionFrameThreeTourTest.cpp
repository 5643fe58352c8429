#include <gtest/gtest.h>

#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "modes/DialogSingleMotor.h"
#include "modes/FullAutoApproachInterface.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition face's services on the simulated board: the approach panel's whole automatic
// approach and withdraw, as a microscopist brings the tip in and out.
class AcquisitionFrameThreeTour : public TourTest
{
protected:
    // The Z piezo's position as the approach reads it, 0 to 65534: high is stretched out, far.
    static int ZPosition() { return CFullAutoApproachInterface::ReadPosition(); }
};
} // namespace

TEST_F(AcquisitionFrameThreeTour,
       TheAfmMotorHeadsPanelWithdrawsTheTipApproachesItIntoRangeAndWithdrawsItAgain)
{
    // The shipped "AFM head" approaches with one DC motor and reads the lever with the laser.
    CDialogSingleMotor* pPanel = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithTheAfmHeadsPanel(&pPanel));
    const CTourControls panel(pPanel, "the Approach panel");
    const CApproachMotor* pEngine = GetMotor();
    ASSERT_NE(pEngine, nullptr);
    const CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    ASSERT_FALSE(pUnit->IsLaserOn());
    EXPECT_LT(ZPosition(), CFullAutoApproachInterface::CLEARING_LIMIT) << "the tip rests near the sample";

    // A withdraw with the laser off says that the laser goes on for the motion, and turns it on.
    OnBox("Caution! Laser will be turned on for motion", IDOK);
    ASSERT_TRUE(panel.Press(IDC_CHECK_FAA_MOVEBACK));
    EXPECT_TRUE(pEngine->IsWithdrawing());
    EXPECT_TRUE(pUnit->IsLaserOn());
    EXPECT_EQ(panel.GetText(IDC_CHECK_FAA_MOVEBACK), "&Stop");
    ASSERT_TRUE(panel.Press(IDC_CHECK_FAA_MOVEBACK));
    EXPECT_TRUE(WaitFor("the withdraw's end", [&] { return !pEngine->IsBusy(); }));
    EXPECT_EQ(panel.GetText(IDC_CHECK_FAA_MOVEBACK), "&Withdraw");
    EXPECT_GT(ZPosition(), 0.95 * 65536.0) << "withdrawn, the feedback stretches Z out";

    // The whole approach: the Z gain question, the motor run until the board reports the set
    // point, the search and the verdict on the Z piezo's position, with the laser on already.
    OnBox("Z Gain should be", IDYES);
    OnBox(CDialogSingleMotor::IN_RANGE_TEXT, IDOK);
    ASSERT_TRUE(panel.Press(IDC_CHECK_FULL_AUTO_APPROACH));
    EXPECT_TRUE(WaitFor("the approach's end", [&] { return !pEngine->IsBusy(); }));
    EXPECT_EQ(panel.GetText(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_FULL_AUTO_APPROACH));
    EXPECT_GT(ZPosition(), 0.5 * 65536.0);
    EXPECT_LT(ZPosition(), 0.6 * 65536.0) << "in range: Z in the middle of its range";

    // A step towards the sample and one back from the unfolded Advanced group, each withdrawing
    // Z first as the board confirms.
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_STATIC_MOTOR_ADVANCED));
    ASSERT_TRUE(pPanel->IsPanelExpanded(IDC_STATIC_MOTOR_ADVANCED));
    for (const int nStep : {IDC_BUTTON_STEPFOR, IDC_BUTTON_STEPBACK})
    {
        ASSERT_TRUE(panel.Press(nStep));
        EXPECT_TRUE(WaitFor("the step's end", [&] { return !pEngine->IsBusy(); }));
    }

    // Withdrawn again from the group's Withdraw: no caution now, as the laser is on.
    ASSERT_TRUE(panel.Press(IDC_CHECK_MOVEBACK));
    EXPECT_TRUE(pEngine->IsWithdrawing());
    ASSERT_TRUE(panel.Press(IDC_CHECK_MOVEBACK));
    EXPECT_TRUE(WaitFor("the withdraw's end", [&] { return !pEngine->IsBusy(); }));
    EXPECT_GT(ZPosition(), 0.95 * 65536.0);
}
