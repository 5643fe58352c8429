#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogLongTimeZStabilization.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspInertialWords.h"
#include "foundation/Logger.h"
#include "modes/DialogApproachBeetle.h"
#include "modes/DialogFineApproachParameters.h"
#include "modes/DialogMultipleDCMotor.h"
#include "modes/FullAutoApproachInterface.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The coarse approach of every shipped inertial head and of a three-motor head on the simulated
// board, as a microscopist takes the tip away from the sample and brings it back into range.
class CoarseApproachThreeTour : public TourTest
{
protected:
    // The Z piezo's position, 0 to 65534: high is stretched out, far from the sample.
    static int ZPosition() { return CFullAutoApproachInterface::ReadPosition(); }
    static bool Far() { return ZPosition() > 0.95 * 65536.0; }
    static bool InRange() { return ZPosition() > 0.5 * 65536.0 && ZPosition() < 0.6 * 65536.0; }
    // The log's lines that hold the text.
    static int LogLinesWith(const char* pszText)
    {
        CArray<CString> arrLines;
        if (CLogger* pLogger = GetLogger())
            pLogger->CopyLines(&arrLines);
        int n = 0;
        for (int i = 0; i < arrLines.GetSize(); ++i)
            n += arrLines[i].Find(pszText) >= 0 ? 1 : 0;
        return n;
    }

    // The Move panel of a shipped head from View > Approach, in step mode.
    CDialogApproachBeetle* OpenMovePanel(int iHead)
    {
        ChooseShippedHead(iHead);
        if (!Start() || !StartSimulatedAcquisition())
            return nullptr;
        auto* pPanel = ShowApproachPanel<CDialogApproachBeetle>();
        if (!pPanel)
            return nullptr;
        if (!CTourControls(pPanel, "the Move panel").Check(IDC_RADIO_BEETLE_STEP, true))
            return nullptr;
        return pPanel;
    }

    // Withdraw makes the panel's steps, which end by themselves and leave the tip far.
    void WithdrawBySteps(CDialogApproachBeetle* pPanel)
    {
        const CTourControls panel(pPanel, "the Move panel");
        ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MAS_Z));
        ASSERT_TRUE(WaitFor("the withdraw's steps done", [&] { return !pPanel->IsMoving(); }));
        EXPECT_FALSE(panel.IsChecked(IDC_BEETLE_CHECK_MAS_Z));
        EXPECT_EQ(panel.GetText(IDC_BEETLE_CHECK_MAS_Z), "Withdraw");
        EXPECT_TRUE(Far()) << "withdrawn, the feedback stretches Z out: " << ZPosition();
    }

    // Approach with the stop condition (Auto Approach, or the fine approach where the kind has
    // no stop condition of its own) until the panel says "In Range".
    void ApproachIntoRange(CDialogApproachBeetle* pPanel, UINT nStopCondition)
    {
        const CTourControls panel(pPanel, "the Move panel");
        ASSERT_TRUE(panel.GetControl(nStopCondition)->IsWindowVisible());
        ASSERT_TRUE(panel.Check(nStopCondition, true));
        // Heads that read a lever turn the laser on for the automatic approach, and say so.
        const CHeadSettings* pHead = GetHeadSettings();
        ASSERT_NE(pHead, nullptr);
        const CString type = pHead->GetType();
        const CElectronics* pUnit = GetElectronics();
        ASSERT_NE(pUnit, nullptr);
        const bool bCaution = nStopCondition == IDC_CHECK_BEETLE_AUTO_APPROACH && type != "STM" &&
                              type != "Tuning Fork" && !pUnit->IsLaserOn();
        if (bCaution)
            OnBox("Caution! Laser will be turned on for motion", IDOK);
        OnBox(CDialogApproachBeetle::IN_RANGE_TEXT, IDOK);
        ASSERT_TRUE(Do("Approach", [&] { return panel.Press(IDC_BEETLE_CHECK_MENOS_Z); }));
        EXPECT_TRUE(WaitFor("the approach's end", [&] { return !pPanel->IsMoving(); }));
        EXPECT_FALSE(panel.IsChecked(IDC_BEETLE_CHECK_MENOS_Z));
        EXPECT_EQ(panel.GetText(IDC_BEETLE_CHECK_MENOS_Z), "Approach");
        EXPECT_TRUE(pUnit->IsLaserOn() || !bCaution);
    }
};
} // namespace

TEST_F(CoarseApproachThreeTour, TheStmHeadsSliderWithdrawsByItsStepsAndItsAutoApproachEndsInRange)
{
    CDialogApproachBeetle* pPanel = OpenMovePanel(0);
    ASSERT_NE(pPanel, nullptr);
    WithdrawBySteps(pPanel);
    ApproachIntoRange(pPanel, IDC_CHECK_BEETLE_AUTO_APPROACH);
    EXPECT_TRUE(InRange()) << "in range: Z in the middle of its range: " << ZPosition();
    // Taken away again by its steps.
    ASSERT_TRUE(CTourControls(pPanel, "the Move panel").Check(IDC_CHECK_BEETLE_AUTO_APPROACH, false));
    WithdrawBySteps(pPanel);
}

TEST_F(CoarseApproachThreeTour, TheTuningForkHeadsSliderWithdrawsAndComesIntoRange)
{
    CDialogApproachBeetle* pPanel = OpenMovePanel(4);
    ASSERT_NE(pPanel, nullptr);
    WithdrawBySteps(pPanel);
    ApproachIntoRange(pPanel, IDC_CHECK_BEETLE_AUTO_APPROACH);
    EXPECT_TRUE(InRange()) << ZPosition();
}

TEST_F(CoarseApproachThreeTour, TheInterferometerHeadsOmicronSliderWithdrawsAndComesIntoRange)
{
    CDialogApproachBeetle* pPanel = OpenMovePanel(3);
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(CTourControls(pPanel, "the Move panel").GetText(IDC_STATIC_APPROACH_NAME), "Omicron");
    WithdrawBySteps(pPanel);
    ApproachIntoRange(pPanel, IDC_CHECK_BEETLE_AUTO_APPROACH);
    EXPECT_TRUE(InRange()) << ZPosition();
}

TEST_F(CoarseApproachThreeTour, TheSnomHeadsInertialBoxWithdrawsAndItsFineApproachEndsInRange)
{
    CDialogApproachBeetle* pPanel = OpenMovePanel(2);
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, "the Move panel");
    EXPECT_FALSE(panel.GetControl(IDC_CHECK_BEETLE_AUTO_APPROACH)->IsWindowVisible())
        << "the box's own wave has no stop condition";
    WithdrawBySteps(pPanel);
    // The fine approach's values come from their dialog, behind the panel's "..." button: a
    // withdraw time of 0 is refused there, Cancel keeps the panel's values and OK gives it the
    // typed ones.
    OnDialog("Fine approach parameters",
             [](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_FINE_APPROACH_STEPS, "3"));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(
        Do("Fine approach's \"...\"", [&] { return panel.Press(IDC_BUTTON_BEETLE_FINE_APPROACH_SETTINGS); }));
    EXPECT_EQ(pPanel->GetFineApproachSteps(), 10) << "the shipped number of steps";
    OnDialog("Fine approach parameters",
             [this](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_FINE_APPROACH_WAIT_TIME), "100");
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_WITHDRAW_TIME, "0"));
                 OnBox(CDialogFineApproachParameters::NO_WITHDRAW_TIME_TEXT, IDOK);
                 ASSERT_TRUE(dialog.Press(IDOK));
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_WITHDRAW_TIME, "20"));
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_FINE_APPROACH_WAIT_TIME, "50"));
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_FINE_APPROACH_STEPS, "3"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(
        Do("Fine approach's \"...\"", [&] { return panel.Press(IDC_BUTTON_BEETLE_FINE_APPROACH_SETTINGS); }));
    EXPECT_DOUBLE_EQ(pPanel->GetFineApproachWithdrawTime(), 20.0);
    EXPECT_DOUBLE_EQ(pPanel->GetFineApproachWaitTime(), 50.0);
    EXPECT_EQ(pPanel->GetFineApproachSteps(), 3);
    // The board steps between the withdrawals of Z until the tip is in range; in range the tip
    // is withdrawn, so that the scan starts from safe.
    ApproachIntoRange(pPanel, IDC_CHECK_BEETLE_FINE_APPROACH);
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_BEETLE_FINE_APPROACH) && pPanel->IsMoving());
}

TEST_F(CoarseApproachThreeTour, TheLongTimeZStabilisationStepsTheFarSliderTowardsTheSampleOnTheBoardsWord)
{
    CDialogApproachBeetle* pPanel = OpenMovePanel(0);
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, "the Move panel");
    ASSERT_TRUE(panel.Check(IDC_CHECK_BEETLE_AUTO_APPROACH, true));
    WithdrawBySteps(pPanel);
    // Z stretched out lies outside the band: the watch has the panel make one step towards the
    // sample, which the board ends after its steps, and rests.
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    ASSERT_EQ(pDPRam->GetDPRamParameter(DSP_INERTIAL_PARAMETER_SIGN), 1) << "the withdraw's sign";
    OnDialog(CDialogLongTimeZStabilization::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE));
                 EXPECT_TRUE(
                     WaitFor("the stabilisation's step towards the sample",
                             [&] { return pDPRam->GetDPRamParameter(DSP_INERTIAL_PARAMETER_SIGN) == -1; }));
                 EXPECT_TRUE(WaitFor("the step's end", [&] { return pPanel->GetCurrentDirection() == 0; }));
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE));
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_EXIT));
             });
    ASSERT_TRUE(Menu("View/Long Time Z Stabilization"));
    EXPECT_EQ(pDPRam->GetDPRamParameter(DSP_INERTIAL_PARAMETER_MODE), CDialogApproachBeetle::MODE_STEP);
    EXPECT_EQ(pDPRam->GetDPRamParameter(DSP_INERTIAL_PARAMETER_AUTO_APPROACH), 0);
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_BEETLE_AUTO_APPROACH))
        << "a stabilisation step never stops itself";
    EXPECT_FALSE(pPanel->IsMoving());
    EXPECT_EQ(LogLinesWith("The inertial motion did not end within"), 0) << "the board ended the step";
}

TEST_F(CoarseApproachThreeTour, AThreeMotorHeadsFastAndStepAutoApproachesBringTheTipIntoRange)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n    Head 1 Approach: Multiple DC Motor\n\n"
             << "[Multiple Motor Approach]\n\n    Step: false\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    auto* pPanel = ShowApproachPanel<CDialogMultipleDCMotor>();
    ASSERT_NE(pPanel, nullptr) << "View/Approach shows no multi-motor panel";
    const CTourControls panel(pPanel, "the approach panel");
    const auto* pEngine = dynamic_cast<const CApproachMultipleDCMotor*>(GetMotor());
    ASSERT_NE(pEngine, nullptr);
    EXPECT_EQ(panel.GetText(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH), "Fast Auto A&pproach ( - )");

    OnBox("Z Gain should be", IDYES);
    OnBox("Caution! Laser will be turned on for motion", IDOK);
    OnBox("In Range", IDOK);
    ASSERT_TRUE(
        Do("Fast Auto Approach", [&] { return panel.Press(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH); }));
    EXPECT_TRUE(WaitFor("the approach's end", [&] { return !pEngine->IsBusy(); }));
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH));
    EXPECT_TRUE(InRange()) << ZPosition();

    // In step motion the board's own step approach brings the tip in, with the laser on already.
    ASSERT_TRUE(panel.Check(IDC_CHECK_STEP_MOTION, true));
    EXPECT_EQ(panel.GetText(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH), "Step Auto A&pproach ( - )");
    OnBox("Z Gain should be", IDYES);
    OnBox("In Range", IDOK);
    ASSERT_TRUE(
        Do("Step Auto Approach", [&] { return panel.Press(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH); }));
    EXPECT_TRUE(WaitFor("the step approach's end", [&] { return !pEngine->IsBusy(); }));
    EXPECT_FALSE(panel.IsChecked(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH));
    EXPECT_TRUE(InRange()) << ZPosition();
}
