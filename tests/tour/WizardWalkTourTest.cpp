#include <gtest/gtest.h>

#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/SimulatedDynamicBoard.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardPropertyPageTopo.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/WizardSheetTour.h"

namespace
{
bool IsLaserOn()
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit && pUnit->IsLaserOn();
}

bool IsMovingBack()
{
    const CThreadDSP* pThread = GetThreadDSP();
    return pThread && pThread->GetAction() == THREAD_DO_MOVE_BACKWARD_DCMOTOR;
}
} // namespace

// A new user walks the whole wizard page by page, pressing each page's own buttons, and every press
// reaches the simulated control unit, the board or the scan's settings.
TEST_F(WizardSheetTour, EachPagesButtonsReachTheUnitTheBoardAndTheScanFromTheHeadToTheFirstImage)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    OnDialog(WIZARD_CAPTION,
             [this](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(PassTheHeadStep(sheet, pSheet, IDC_IMAGE_AFM));
                 // The head started the acquisition and lit the laser.
                 ASSERT_NE(GetDADoc(), nullptr);
                 EXPECT_TRUE(pSheet->IsPageDone(WIZARD_STEP_HEAD, true));
                 EXPECT_TRUE(IsLaserOn());

                 // Laser: the button turns the unit's laser off and on again, and leaving the page
                 // never leaves it off.
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_LASER));
                 ASSERT_TRUE(sheet.Press(IDC_LASER_BUTTON));
                 EXPECT_FALSE(IsLaserOn());
                 EXPECT_EQ(sheet.GetText(IDC_LASER_BUTTON), "Turn On Laser");
                 ASSERT_TRUE(sheet.Press(IDC_LASER_BUTTON));
                 EXPECT_TRUE(IsLaserOn());
                 EXPECT_EQ(sheet.GetText(IDC_LASER_BUTTON), "Turn Off Laser");
                 ASSERT_TRUE(sheet.Press(IDC_LASER_BUTTON));
                 EXPECT_FALSE(IsLaserOn());
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 EXPECT_TRUE(IsLaserOn()) << "the laser step left the laser off";

                 // Photodiode: the simulated readings are good, and only then may the user go on.
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_PHOTODIODE));
                 EXPECT_TRUE(PumpMessagesUntil([&] { return sheet.IsEnabled(ID_WIZNEXT); }, PAGE_WAIT_MS))
                     << "the photodiode's readings never enabled Next";
                 EXPECT_EQ(sheet.GetText(IDC_STATIC_PHOTODIODE_BALL), "Good: you can go on.");
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));

                 // Dynamic: Tune sweeps the board's lock-in and finds the simulated lever.
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_DYNAMIC));
                 ASSERT_TRUE(sheet.Press(IDC_DYNAMIC_BUTTON_TUNE));
                 ASSERT_TRUE(PumpMessagesUntil(
                     [&] { return sheet.GetText(IDC_DYNAMIC_BUTTON_TUNE) == "Tune"; }, PAGE_WAIT_MS))
                     << "the tune never ended";
                 const CCommonLockIn* pLockIn = GetLockIn(0);
                 ASSERT_NE(pLockIn, nullptr);
                 const double lfResonance = CSimulatedDynamicBoard::RESONANCE_HZ;
                 EXPECT_NEAR(pLockIn->GetResonanceFrequency(), lfResonance,
                             lfResonance / CSimulatedDynamicBoard::Q);
                 EXPECT_TRUE(pLockIn->IsAllowDynamic());
                 EXPECT_TRUE(pSheet->IsPageDone(WIZARD_STEP_DYNAMIC, true));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));

                 // Approach: the motor brings the simulated tip into range and the sheet says so.
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_APPROACH));
                 OnBox("System in range, press 'Next' to continue.", IDOK);
                 ASSERT_TRUE(sheet.Press(IDC_BUTTON_APPROACH));
                 EXPECT_TRUE(WaitFor("the approach's verdict",
                                     [&] { return !sheet.IsChecked(IDC_BUTTON_APPROACH); }));
                 EXPECT_TRUE(pSheet->IsPageDone(WIZARD_STEP_APPROACH, true));
                 EXPECT_TRUE(sheet.IsEnabled(ID_WIZNEXT));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));

                 // Topography: the first image's size, speed and set point typed with Return
                 // reach the scan at once.
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_TOPO));
                 CTopo* pTopo = GetTopo();
                 ASSERT_NE(pTopo, nullptr);
                 const double lfSize =
                     CWizardPropertyPageTopo::GetWizardScanSize(true, pTopo->GetMaximumScanSize());
                 EXPECT_DOUBLE_EQ(pTopo->GetSize(), lfSize);
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_TOPO_FREQUENCY, "2.325\n"));
                 EXPECT_DOUBLE_EQ(pTopo->m_lfFrequency, 2.325);
                 ASSERT_TRUE(sheet.Type(IDC_WIZARD_EDIT_SIZE, "500\n"));
                 EXPECT_DOUBLE_EQ(pTopo->GetSize(), 500.0);
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_TOPO_SETPOINT, "-1.5\n"));
                 EXPECT_NEAR(pTopo->GetSetPoint("V"), -1.5, 1e-4);
                 // An AFM's tip carries no bias to type.
                 EXPECT_FALSE(sheet.GetControl(IDC_WIZARD_BIAS)->IsWindowVisible());
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_ACQUIRE));
                 // Every step is done: "Image" only takes the image.
                 for (const int iStep : {WIZARD_STEP_HEAD, WIZARD_STEP_LASER, WIZARD_STEP_PHOTODIODE,
                                         WIZARD_STEP_DYNAMIC, WIZARD_STEP_APPROACH, WIZARD_STEP_TOPO})
                     EXPECT_TRUE(pSheet->IsPageDone(iStep, true)) << "step " << iStep;
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
             });
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    CMainDAFrame* pFrame = GetMainDAFrame();
    EXPECT_EQ(pFrame->m_pWizard, nullptr);
    // The first image runs with what the last page set.
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    EXPECT_DOUBLE_EQ(pTopo->GetSize(), 500.0);
    EXPECT_DOUBLE_EQ(pTopo->m_lfFrequency, 2.325);
    EXPECT_NEAR(pTopo->GetSetPoint("V"), -1.5, 1e-4);
    EXPECT_TRUE(IsLaserOn());
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The approach step alone also withdraws: its Withdraw moves the motor away from the sample until
// pressed again, holding the other buttons meanwhile, and an approach after it brings the tip back.
TEST_F(WizardSheetTour, TheApproachStepAloneWithdrawsUntilStoppedAndApproachesAgain)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    CApproachMotor* pMotor = GetMotor();
    ASSERT_NE(pMotor, nullptr);
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 ASSERT_TRUE(sheet.Press(IDC_BUTTON_WITHDRAW));
                 EXPECT_TRUE(WaitFor("the motor moving back", [] { return IsMovingBack(); }));
                 EXPECT_EQ(sheet.GetText(IDC_BUTTON_WITHDRAW), "&Stop");
                 EXPECT_EQ(sheet.GetText(IDC_STATIC_APPROACH_INFO), "Withdrawing ...");
                 EXPECT_FALSE(sheet.IsEnabled(IDC_BUTTON_APPROACH));
                 EXPECT_FALSE(sheet.IsEnabled(IDCANCEL)) << "the sheet closes while the motor withdraws";
                 ASSERT_TRUE(sheet.Press(IDC_BUTTON_WITHDRAW));
                 EXPECT_TRUE(WaitFor("the motor stopped", [] { return !IsMovingBack(); }));
                 EXPECT_EQ(sheet.GetText(IDC_BUTTON_WITHDRAW), "&Withdraw");
                 EXPECT_EQ(sheet.GetText(IDC_STATIC_APPROACH_INFO), "");
                 EXPECT_TRUE(sheet.IsEnabled(IDC_BUTTON_APPROACH));
                 EXPECT_TRUE(sheet.IsEnabled(IDCANCEL));
                 OnBox("The system is in range!", IDOK);
                 ASSERT_TRUE(sheet.Press(IDC_BUTTON_APPROACH));
                 EXPECT_TRUE(
                     WaitFor("the step's verdict", [&] { return !sheet.IsChecked(IDC_BUTTON_APPROACH); }));
                 EXPECT_TRUE(Sheet(sheet)->IsPageDone(WIZARD_STEP_APPROACH, true));
                 EXPECT_FALSE(pMotor->IsApproaching());
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_APPROACH));
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// An STM head's walk: its approach leaves the tunnelling set point, and its last page sets the set
// point in nA and the bias in mV on the scan.
TEST_F(WizardSheetTour, AnSTMHeadsApproachAndParametersReachTheScanInItsOwnUnits)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    OnDialog(WIZARD_CAPTION,
             [this](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(PassTheHeadStep(sheet, pSheet, IDC_IMAGE_STM));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_LASER));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_APPROACH));
                 OnBox("System in range, press 'Next' to continue.", IDOK);
                 ASSERT_TRUE(sheet.Press(IDC_BUTTON_APPROACH));
                 EXPECT_TRUE(WaitFor("the approach's verdict",
                                     [&] { return !sheet.IsChecked(IDC_BUTTON_APPROACH); }));
                 EXPECT_TRUE(pSheet->IsPageDone(WIZARD_STEP_APPROACH, true));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_TOPO));
                 CTopo* pTopo = GetTopo();
                 ASSERT_NE(pTopo, nullptr);
                 EXPECT_DOUBLE_EQ(pTopo->GetSize(), 1000.0);
                 EXPECT_EQ(sheet.GetText(IDC_STATIC_SETPOINT), "Set Point (nA):");
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_TOPO_SETPOINT, "0.5\n"));
                 EXPECT_NEAR(pTopo->GetSetPoint("nA"), 0.5, 1e-4);
                 ASSERT_TRUE(sheet.Type(IDC_WIZARD_BIAS, "250\n"));
                 EXPECT_DOUBLE_EQ(pTopo->m_lfBias, 250.0);
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_ACQUIRE));
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
             });
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    EXPECT_NEAR(pTopo->GetSetPoint("nA"), 0.5, 1e-4);
    EXPECT_DOUBLE_EQ(pTopo->m_lfBias, 250.0);
    // The scan bar holds the typed bias too, so that its next apply keeps it.
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    ASSERT_NE(pScanBar->GetEditByName("Bias"), nullptr);
    EXPECT_DOUBLE_EQ(pScanBar->GetEditByName("Bias")->GetValue(), 250.0);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
