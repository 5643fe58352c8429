#include <gtest/gtest.h>

#include "acquisition/ApproachMotor.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPlaneScan.h"
#include "modes/DialogSingleMotor.h"
#include "modes/wizard/WizardPropertyPageHead.h"
#include "platform/ui/ProgressCtrl.h"
#include "resources/Resource.h"
#include "tour/SimulatedTip.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "tour/WizardSheetTour.h"

namespace
{
// What the acquisition face does to the tip on the simulated board when a microscopist opens the
// loop or changes the tip, seen through its panels and its wizard.
class AcquisitionFaultsTour : public WizardSheetTour
{
};

// What a timer of the tour saw of the head step while the changed tip withdrew; once the
// withdrawal had gone a few steps, it pressed Stop.
struct WithdrawalSeen_t
{
    CWizardPropertySheet* pSheet = nullptr;
    int iTicks = 0;
    int iProgress = 0;
    CString strFinish;
    bool bMotorWithdrawing = false;
    bool bStopPressed = false;
};
WithdrawalSeen_t g_seen;
constexpr UINT_PTR WATCH_TIMER = 0x7E57;
constexpr UINT WATCH_PERIOD_MS = 50;
constexpr int STEPS_BEFORE_STOP = 3;

void WatchWithdrawal(HWND /*hWnd*/, UINT /*uMsg*/, UINT_PTR /*nIDEvent*/, DWORD /*dwTime*/)
{
    ++g_seen.iTicks;
    auto* pPage =
        g_seen.pSheet ? dynamic_cast<CWizardPropertyPageHead*>(g_seen.pSheet->GetActivePage()) : nullptr;
    const auto* pProgress =
        pPage ? static_cast<CProgressCtrl*>(pPage->GetDlgItem(IDC_PROGRESS_HEAD)) : nullptr;
    if (g_seen.bStopPressed || !pProgress || !pPage->IsWithdrawing() ||
        pProgress->GetPos() < STEPS_BEFORE_STOP)
        return;
    g_seen.iProgress = pProgress->GetPos();
    g_seen.pSheet->GetDlgItem(ID_WIZFINISH)->GetWindowText(g_seen.strFinish);
    g_seen.bMotorWithdrawing = GetMotor() && GetMotor()->IsMotionRunning();
    g_seen.bStopPressed = true;
    const CTourControls sheet(g_seen.pSheet, "the wizard");
    EXPECT_TRUE(sheet.Press(ID_WIZFINISH));
}
} // namespace

TEST_F(AcquisitionFaultsTour, PlaneScanOpensTheLoopAndTheTipInRangeStaysThereUntilTheMotorWithdrawsIt)
{
    // The shipped "AFM head" approaches with one DC motor.
    CDialogSingleMotor* pPanel = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithTheAfmHeadsPanel(&pPanel));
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

TEST_F(AcquisitionFaultsTour,
       AChangedTipWithdrawsWhileTheWizardAnswersAndStopEndsTheWithdrawalWithTheStepDone)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    g_seen = WithdrawalSeen_t();
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(ReachTheHeadStep(sheet, pSheet));
                 ASSERT_TRUE(sheet.Press(IDC_IMAGE_AFM));
                 ASSERT_TRUE(sheet.Check(IDC_IMAGE_TIP, true));
                 ASSERT_TRUE(sheet.Check(IDC_IMAGE_SAMPLE, false));
                 // Next starts the acquisition and withdraws the tip for 40 s; meanwhile the
                 // tour's timer runs, reads the page and presses Stop.
                 g_seen.pSheet = pSheet;
                 ASSERT_NE(pSheet->SetTimer(WATCH_TIMER, WATCH_PERIOD_MS, &WatchWithdrawal), 0u);
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 pSheet->KillTimer(WATCH_TIMER);
                 EXPECT_TRUE(g_seen.bStopPressed) << "the window did not answer during the withdrawal";
                 EXPECT_GT(g_seen.iTicks, 1);
                 EXPECT_GE(g_seen.iProgress, STEPS_BEFORE_STOP);
                 EXPECT_LT(g_seen.iProgress, 100)
                     << "the withdrawal ran whole before the timer could stop it";
                 EXPECT_EQ(g_seen.strFinish, "Stop");
                 EXPECT_TRUE(g_seen.bMotorWithdrawing);
                 // Stopped, the step ends as after the whole withdrawal: the motor stopped with the
                 // tip away, the acquisition running and the AFM pages kept.
                 ASSERT_NE(GetMotor(), nullptr);
                 EXPECT_TRUE(WaitFor("the motor stopped", [] { return !GetMotor()->IsMotionRunning(); }));
                 EXPECT_TRUE(tour_tip::Far()) << tour_tip::ZPosition();
                 EXPECT_NE(GetDADoc(), nullptr);
                 EXPECT_TRUE(pSheet->m_bLive);
                 EXPECT_EQ(pSheet->GetPageCount(), 8);
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_LASER));
                 OnBox("Do you want to exit the Zolt Wizard?", IDYES);
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    EXPECT_TRUE(g_seen.bStopPressed);
}
