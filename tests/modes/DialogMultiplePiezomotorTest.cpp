#include "modes/DialogMultiplePiezomotor.h"

#include <memory>
#include <utility>
#include <vector>

#include "acquisition/ApproachMultiplePiezomotor.h"
#include "acquisition/DADoc.h"
#include "common/TestChannels.h"
#include "controls/CollapsiblePanel.h"
#include "dsp/DspWindowMessages.h"
#include "modes/MultipleMotorPanelFixture.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
using Engine = CApproachMultiplePiezomotor;

// The piezo-motor heads' panel over the scripted board, a running DSP thread and a simulated unit.
class MultiplePiezomotorPanelTest
    : public MultipleMotorPanelTest<CApproachMultiplePiezomotor, CDialogMultiplePiezomotor>
{
protected:
    void SetUp() override
    {
        MultipleMotorPanelTest::SetUp();
        SetUpFor("Multiple Piezomotor");
    }
};
} // namespace

TEST(MultiplePiezomotorSpeedsTest,
     TheSlowSpeedsAreWholeFractionsOfTheSamplingFrequencyDownToOneMicrometreASecond)
{
    const std::vector<double> arrSpeeds = CDialogMultiplePiezomotor::AllowedSpeeds(0.0018, 20000.0);
    ASSERT_EQ(arrSpeeds.size(), 35U) << "n = 2 to 36";
    EXPECT_DOUBLE_EQ(arrSpeeds.back(), 18.0);
    EXPECT_DOUBLE_EQ(arrSpeeds[arrSpeeds.size() - 2], 12.0);
    EXPECT_NEAR(arrSpeeds.front(), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(CDialogMultiplePiezomotor::NearestAllowedSpeed(arrSpeeds, 14.0), 12.0);
    EXPECT_DOUBLE_EQ(CDialogMultiplePiezomotor::NearestAllowedSpeed(arrSpeeds, 15.0), 12.0)
        << "a tie: the slower";
    EXPECT_DOUBLE_EQ(CDialogMultiplePiezomotor::NearestAllowedSpeed(arrSpeeds, 400.0), 18.0);
    // A sampling frequency whose fastest speed is already slow: that one alone.
    EXPECT_EQ(CDialogMultiplePiezomotor::AllowedSpeeds(0.0018, 1000.0).size(), 1U);
    EXPECT_TRUE(CDialogMultiplePiezomotor::AllowedSpeeds(0.0018, 0.0).empty());
}

TEST_F(MultiplePiezomotorPanelTest, TheEngineKeepsItsFastAndSlowSettingsAndMovesWithoutARamp)
{
    EXPECT_EQ(Engine::GetProcessName(23), "MPP_ApproachFast");
    EXPECT_EQ(Engine::GetProcessName(24), "MPP Unknown (24)");
    EXPECT_TRUE(m_pEngine->IsStepMovementFast()) << "a missing key gives true";
    m_pEngine->SetSpeed(CMeasure(5000.0, "sps"));
    EXPECT_EQ(m_pEngine->GetAccelerationSteps(false), 0);
    m_pEngine->SetStepMovementFast(false);
    m_pEngine->SetSpeedSlow(2500.0);
    SetMotor(nullptr);
    m_pEngine.reset();
    m_pEngine = std::make_unique<CApproachMultiplePiezomotor>();
    SetMotor(m_pEngine.get());
    EXPECT_FALSE(m_pEngine->IsStepMovementFast()) << "the stored value";
    EXPECT_DOUBLE_EQ(m_pEngine->GetSpeedSlow(), 2500.0);
    EXPECT_DOUBLE_EQ(m_pEngine->GetSpeedFactor(), 2500.0 * 0.0018 / 3.0);
    // The swapped automatic approaches.
    m_pEngine->SetProcess(MPP_AutoApproach);
    EXPECT_TRUE(m_pEngine->IsAutoApproach());
    EXPECT_FALSE(m_pEngine->IsFineApproach());
    m_pEngine->Stop();
}

TEST_F(MultiplePiezomotorPanelTest, ASlowContinuousWithdrawRunsOnTheBoardAndAFastMoveOnTheBoxUntilUnticked)
{
    Panel();
    // The slow speed snaps to one the board makes.
    const double k = Engine::STEP_SIZE_UM;
    const double fs = GetDsp()->GetSamplingFrequency();
    const double lfShown =
        static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(IDC_EDIT_MOTOR_VOLTAGE))->GetValue();
    const double n = k * fs / lfShown;
    EXPECT_NEAR(n, std::round(n), 1e-6) << lfShown;
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_CHECK_XPLUS)->IsWindowVisible());
    // Slow, continuous: the board's step-motor move until unticked.
    Press(IDC_CHECK_ZPLUS, true);
    EXPECT_EQ(m_pEngine->GetProcess(), MPP_WithdrawSlowCont);
    ASSERT_TRUE(ThreadIn(THREAD_DO_MULTIMOTOR_MOTION));
    ASSERT_TRUE(Board().WaitUntil([&] { return BoardTook(DO_MOVE_STEP_MOTOR); }, TEST_BOUND_MS));
    EXPECT_EQ(BoardParameter(278), 0) << "no ramp";
    Press(IDC_CHECK_ZPLUS, false);
    EXPECT_EQ(m_pEngine->GetProcess(), MPP_None);
    EXPECT_TRUE(MotorAtRest());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_SCANXY);
    // Fast and counted: the box counts the steps, the button does not stay ticked.
    Press(IDC_CHECK_STEP_MOTION_FAST, true);
    Press(IDC_CHECK_FAST_Z1PLUS, true);
    EXPECT_EQ(m_pEngine->GetProcess(), MPP_None);
    EXPECT_FALSE(Ticked(IDC_CHECK_FAST_Z1PLUS));
    // Fast and continuous: ticked until the user stops it.
    Press(IDC_CHECK_STEP_MOTION_FAST, false);
    Press(IDC_CHECK_PIEZOMOTOR_LASER_XPLUS, true);
    EXPECT_EQ(m_pEngine->GetProcess(), MPP_LaserXPlus);
    EXPECT_TRUE(Ticked(IDC_CHECK_PIEZOMOTOR_LASER_XPLUS));
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_CHECK_FAST_Z2MINUS)->IsWindowEnabled())
        << "a continuous move gives way";
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP)->IsWindowEnabled());
    Press(IDC_CHECK_PIEZOMOTOR_LASER_XPLUS, false);
    EXPECT_EQ(m_pEngine->GetProcess(), MPP_None);
}

TEST_F(MultiplePiezomotorPanelTest, ACountedFastMoveDuringATuneShowsThePhotodiodesLightAtOnceAndOnlyThen)
{
    // A stand-in for the photodiode panel, which keeps what it is told.
    class CPhotodiodeStandIn : public CWnd
    {
    public:
        std::vector<std::pair<WPARAM, LPARAM>> m_arrNotices;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_PHOTODIODE_TUNE)
                m_arrNotices.emplace_back(wParam, lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    CPhotodiodeStandIn photodiode;
    ASSERT_TRUE(
        photodiode.Create(nullptr, "photodiode", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, photodiode.GetSafeHwnd());
    // The tune is the action asked of a thread that does not run it, so that nothing ends it here.
    StartThread(false).SetAction(THREAD_DO_PHOTODIODE_TUNE);
    Panel();
    Press(IDC_CHECK_STEP_MOTION_FAST, true);
    for (const bool bTune : {true, false})
    {
        SCOPED_TRACE(bTune ? "during the tune" : "without it");
        m_pThread->SetAction(bTune ? THREAD_DO_PHOTODIODE_TUNE : THREAD_DO_NOTHING);
        photodiode.m_arrNotices.clear();
        ClearPosts();
        Press(IDC_CHECK_PIEZOMOTOR_LASER_XPLUS, true);
        // Sent, not posted: the move holds the panels' thread, and the light shows while it moves.
        ASSERT_EQ(photodiode.m_arrNotices.size(), bTune ? 1U : 0U);
        if (bTune)
        {
            EXPECT_EQ(photodiode.m_arrNotices[0], std::pair(WPARAM{1}, LPARAM{1}));
        }
        EXPECT_EQ(PostsOf(WM_Z_POSITION_CHANGED).empty(), !bTune);
        EXPECT_FALSE(Ticked(IDC_CHECK_PIEZOMOTOR_LASER_XPLUS));
    }
    SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, nullptr);
    photodiode.DestroyWindow();
}

TEST_F(MultiplePiezomotorPanelTest, TheTunesSignalsShowInTheChannelsUnitsAndTheirNamesComeBackWhenItEnds)
{
    CDADoc doc;
    constexpr double VOLTS_PER_COUNT = 0.001;
    AddTestInputChannel(*doc.GetChannelsManagerInput(), "Channel 1", 0, 1, CString(), PRIMARY_GROUP_STANDARD,
                        false, VOLTS_PER_COUNT);
    AddTestInputChannel(*doc.GetChannelsManagerInput(), "Channel 2", 1, 2, CString(), PRIMARY_GROUP_STANDARD,
                        false, VOLTS_PER_COUNT);
    SetDADoc(&doc);
    Panel();
    auto& panel = static_cast<CDialogMultiplePiezomotor&>(*m_pPanel);
    EXPECT_EQ(Text(IDC_STATIC_PIEZOMOTOR_CH1), "CH 1");
    EXPECT_EQ(Text(IDC_STATIC_PIEZOMOTOR_CH2), "CH 2");
    EXPECT_FLOAT_EQ(panel.GetSumLevel().GetUpperLevel(), -1.0f);
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_STATIC_PIEZOMOTOR_CH1)->IsWindowEnabled()) << "no tune runs";

    panel.ShowPhotodiodeSignals(16384, -8192, -32767);
    CString strExpected;
    strExpected.Format("CH 1: %.2lf", 16.384);
    EXPECT_EQ(Text(IDC_STATIC_PIEZOMOTOR_CH1), strExpected);
    strExpected.Format("CH 2: %.2lf", -8.192);
    EXPECT_EQ(Text(IDC_STATIC_PIEZOMOTOR_CH2), strExpected);
    EXPECT_FLOAT_EQ(panel.GetSumLevel().GetUpperLevel(), 1.0f) << "full light, whatever its sign";
    EXPECT_EQ(panel.GetSumLevel().GetBarColor(), RGB(0, 0, 240));
    // The photodiode panel's readings reach this panel only during a tune.
    CDialogMultiplePiezomotor::ShowPhotodiodeSignalsOfTune(0, 0);
    EXPECT_EQ(Text(IDC_STATIC_PIEZOMOTOR_CH2), strExpected);

    m_pPanel->SendMessage(WM_PHOTODIODE_TUNE, 2, 0);
    EXPECT_EQ(Text(IDC_STATIC_PIEZOMOTOR_CH1), "CH 1");
    EXPECT_EQ(Text(IDC_STATIC_PIEZOMOTOR_CH2), "CH 2");
    EXPECT_FLOAT_EQ(panel.GetSumLevel().GetUpperLevel(), -1.0f);
    m_pPanel.reset();
    SetDADoc(nullptr);
}

TEST_F(MultiplePiezomotorPanelTest,
       TheFineApproachSettingsAndTheFastMovesFoldAwayAndTheStepApproachStaysInView)
{
    Panel();
    m_pPanel->ShowWindow(SW_SHOW);
    m_pPanel->UpdateWindow();
    PumpPendingMessages();
    const auto Visible = [&](int nID) { return m_pPanel->GetDlgItem(nID)->IsWindowVisible() != FALSE; };
    // From the motor boxes at the top: a panel taller than the screen scrolls.
    const auto Top = [&](int nID)
    {
        return GetRectInParent(m_pPanel->GetDlgItem(nID)).top -
               GetRectInParent(m_pPanel->GetDlgItem(IDC_CHECK_MULTIPLE_MOTOR_Z1)).top;
    };
    ASSERT_TRUE(m_pPanel->IsPanelExpanded(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR));
    ASSERT_TRUE(m_pPanel->IsPanelExpanded(IDC_STATIC_FAST_MOVEMENT));
    EXPECT_EQ(Text(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR), "Fine Approach Settings");
    const int iStepTop = Top(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP);

    m_pPanel->ExpandPanel(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR, false);
    EXPECT_FALSE(Visible(IDC_EDIT_FINE_APPROACH_STEPTIME));
    EXPECT_FALSE(Visible(IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I));
    EXPECT_TRUE(Visible(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH)) << "the button is below the settings";
    EXPECT_LT(Top(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP), iStepTop) << "what lies below moves up";
    m_pPanel->ExpandPanel(IDC_STATIC_FAST_MOVEMENT, false);
    for (const int nID : {IDC_CHECK_FAST_Z1PLUS, IDC_CHECK_PIEZOMOTOR_PHOTODIODE_YPLUS,
                          IDC_CHECK_LIMIT_SWITCH, IDC_SLIDER_MOTOR_FAST_SPEED, IDC_STATIC_PIEZOMOTOR_CH1})
        EXPECT_FALSE(Visible(nID)) << nID;

    m_pPanel->ExpandPanel(IDC_STATIC_FAST_MOVEMENT, true);
    m_pPanel->ExpandPanel(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR, true);
    for (const int nID : {IDC_CHECK_FAST_Z1PLUS, IDC_CHECK_LIMIT_SWITCH, IDC_STATIC_PIEZOMOTOR_CH1,
                          IDC_EDIT_FINE_APPROACH_STEPTIME})
        EXPECT_TRUE(Visible(nID)) << nID;
    // In order again: the settings, the button that runs them, the step buttons.
    EXPECT_LT(Top(IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I), Top(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH));
    EXPECT_LT(Top(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH), Top(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP));
    EXPECT_LT(Top(IDC_CHECK_PIEZOMOTOR_SLOW_APPROACH_STEP), Top(IDC_CHECK_FAST_Z1PLUS));
    // The three-motor panel's buttons under the fast group stay away.
    for (const int nID : {IDC_CHECK_XPLUS, IDC_CHECK_Z1PLUS, IDC_EDIT_STEPS_NUMBER})
        EXPECT_FALSE(Visible(nID)) << nID;
}
