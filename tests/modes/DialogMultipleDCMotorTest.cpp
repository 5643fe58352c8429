#include "modes/DialogMultipleDCMotor.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/ApproachMultipleMotorQvrn.h"
#include "acquisition/ApproachPellumar.h"
#include "common/TestChannels.h"
#include "devices/BaseMultipleDCMotor.h"
#include "dsp/DspWindowMessages.h"
#include "modes/DialogMultipleMotorQvrn.h"
#include "modes/MultipleMotorPanelFixture.h"
#include "resources/Resource.h"

namespace
{
using Engine = CApproachMultipleDCMotor;

// The panel of the heads with three DC motors over the scripted board, a running DSP thread and a
// simulated unit that holds the head's motor driver.
class MultipleDCMotorPanelTest
    : public MultipleMotorPanelTest<CApproachMultipleDCMotor, CDialogMultipleDCMotor>
{
protected:
    void SetUp() override
    {
        MultipleMotorPanelTest::SetUp();
        SetUpFor("Multiple DC Motor");
    }
    CDialogMultipleDCMotor& MultiPanel()
    {
        Panel();
        return static_cast<CDialogMultipleDCMotor&>(*m_pPanel);
    }
    bool Enabled(int nID) const { return m_pPanel->GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
};
} // namespace

TEST(MultipleDCMotorPanelRulesTest, TheSpeedIsAWholeNumberOfSamplesAStepAndTheLimitTextNamesTheSwitches)
{
    struct Case_t
    {
        double lfSamplingHz;
        double lfSpeed;
        int iExpected;
    };
    const Case_t CASES[] = {
        {20000.0, 3.0, 6667},  {20000.0, 5.0, 4000},
        {20000.0, 15000.0, 2}, {20000.0, 0.0, 17}, // a speed of 0 keeps the previous count
        {20000.0, -2.0, 17},   {0.0, 3.0, 17},
    };
    for (const Case_t& c : CASES)
        EXPECT_EQ(CDialogMultipleDCMotor::SamplesPerStep(c.lfSamplingHz, c.lfSpeed, 17), c.iExpected)
            << c.lfSamplingHz << " Hz " << c.lfSpeed;
    EXPECT_EQ(CDialogMultipleDCMotor::ComposeLimitText(0x88), "Limit reached:  X+ Z+.");
    EXPECT_EQ(CDialogMultipleDCMotor::ComposeLimitText(0), "Limit reached.");
    EXPECT_EQ(CDialogMultipleDCMotor::ComposeLimitText(0xFC), "Limit reached:  X+ X- Y+ Y- Z+ Z-.");
    EXPECT_EQ(CDialogMultipleDCMotor::ComposeLimitText(0x03), "Limit reached.") << "bits that are no switch";
}

TEST_F(MultipleDCMotorPanelTest, OneZMotorWithdrawsUntilItsButtonIsUntickedThenItIsOffAndTheScanRunsAgain)
{
    MultiPanel();
    EXPECT_STREQ(Text(IDC_STATIC_MOTOR_VOLTAGE).GetString(), "Motor voltage (V):");
    EXPECT_DOUBLE_EQ(m_pEngine->GetSpeed().GetValue("V"), 5.0) << "a fresh install's speed";
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_CHECK_FULL_AUTO_APPROACH)) << "the one-motor buttons are not here";
    EXPECT_TRUE(Ticked(IDC_CHECK_MULTIPLE_MOTOR_Z1) && Ticked(IDC_CHECK_MULTIPLE_MOTOR_Z3));
    Press(IDC_CHECK_STEP_MOTION, false);
    Press(IDC_CHECK_Z1PLUS, true);
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_MultipleWithdrawZ1);
    ASSERT_TRUE(ThreadIn(THREAD_DO_MULTIMOTOR_MOTION));
    ASSERT_TRUE(WaitForBoardAction(DO_MOVE_MULTIPLE_DC_MOTOR));
    // Z1 alone, away from the sample: the motor word holds Z1's bit, the drive is negative.
    EXPECT_EQ(BoardParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 1);
    EXPECT_EQ(BoardParameter(273), -m_pEngine->GetSpeedDAC());
    EXPECT_NE(m_pEngine->GetSpeedDAC(), 0);
    EXPECT_TRUE(MotorOutputOn());
    EXPECT_TRUE(Ticked(IDC_CHECK_Z1PLUS));
    EXPECT_FALSE(Enabled(IDC_CHECK_STEP_MOTION)) << "the mode is chosen while the motors stand";
    EXPECT_FALSE(Enabled(IDC_CHECK_FIND_SETPOINT));
    Press(IDC_CHECK_Z1PLUS, false);
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_None);
    EXPECT_TRUE(MotorAtRest());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_SCANXY) << "the scan takes the thread again";
    EXPECT_FALSE(m_pEngine->IsMotorActionRunning());
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(MultipleDCMotorPanelTest, TheLateralAndTickedZMotorsMoveTogetherOnlyAsTheButtonSays)
{
    MultiPanel();
    Press(IDC_CHECK_STEP_MOTION, false);
    // The fast approach asks first; its No leaves every motor standing.
    m_arrBoxes.clear();
    RecordMessageBoxes(&m_arrBoxes, IDNO);
    Press(IDC_CHECK_ZMINUS, true);
    ASSERT_EQ(m_arrBoxes.size(), 1U);
    EXPECT_NE(m_arrBoxes[0].Find("Fast approach without controlling"), -1);
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_None);
    EXPECT_FALSE(Ticked(IDC_CHECK_ZMINUS));
    EXPECT_FALSE(BoardTook(DO_MOVE_MULTIPLE_DC_MOTOR));
    // X+ moves X alone, without a question.
    Press(IDC_CHECK_XPLUS, true);
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_MultipleMoveXPlus);
    ASSERT_TRUE(WaitForBoardAction(DO_MOVE_MULTIPLE_DC_MOTOR));
    EXPECT_EQ(BoardParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 8);
    EXPECT_EQ(BoardParameter(273), m_pEngine->GetSpeedDAC());
    Press(IDC_CHECK_XPLUS, false);
    EXPECT_TRUE(MotorAtRest());
    // Withdraw moves the ticked Z motors: Z2 unticked stays.
    Press(IDC_CHECK_MULTIPLE_MOTOR_Z2, false);
    Press(IDC_CHECK_ZPLUS, true);
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_Withdraw);
    EXPECT_EQ(m_pEngine->GetZDirection(0), -1);
    EXPECT_EQ(m_pEngine->GetZDirection(1), 0);
    EXPECT_EQ(m_pEngine->GetZDirection(2), -1);
    ASSERT_TRUE(ThreadIn(THREAD_DO_MULTIMOTOR_MOTION));
    EXPECT_EQ(BoardParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 5);
    Press(IDC_CHECK_ZPLUS, false);
    EXPECT_TRUE(MotorAtRest());
}

TEST_F(MultipleDCMotorPanelTest, AStepMotionRunsOnceOnTheBoardAndItsEndLeavesTheMotorsOff)
{
    MultiPanel();
    Press(IDC_CHECK_STEP_MOTION, true);
    ConfirmWithdraws();
    Press(IDC_CHECK_Z2MINUS, true);
    for (const CString& strBox : m_arrBoxes)
        EXPECT_EQ(strBox.Find("Fast approach"), -1) << "a step approach does not warn";
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_MultipleApproachZ2);
    ASSERT_TRUE(WaitForBoardAction(DO_STEP));
    EXPECT_EQ(BoardParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 2);
    EXPECT_EQ(BoardParameter(273), m_pEngine->GetSpeedDAC()) << "towards the sample";
    EXPECT_EQ(BoardParameter(274), m_pEngine->GetMotorStepTime());
    ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_STEP_DONE).empty(); }, TEST_BOUND_MS));
    Deliver(WM_APPROACH_STEP_DONE);
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_None);
    EXPECT_FALSE(Ticked(IDC_CHECK_Z2MINUS));
    EXPECT_TRUE(MotorAtRest());
}

TEST_F(MultipleDCMotorPanelTest, EveryWayOutOfAContinuousMotionLeavesTheMotorsOffAndTheDriveAtZero)
{
    struct Case_t
    {
        const char* pszWay;
        std::function<void()> fnEnd;
        const char* pszBox;
    };
    const Case_t CASES[] = {
        {"limit switch",
         [this] { m_pPanel->SendMessage(WM_APPROACH_DSP_EVENT, CDialogMultipleDCMotor::LIMIT_Z_PLUS, 0); },
         "Limit reached:  Z+."},
        {"limit stop", [this] { m_pPanel->SendMessage(WM_APPROACH_LIMITS_EXCEEDED, 0, 0); },
         CDialogMotor::LIMITS_TEXT},
        {"bound",
         [this]
         {
             g_ulClockOffset += CApproachMotor::CONTINUOUS_MOTION_BOUND_MS;
             ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty(); },
                                           TEST_BOUND_MS));
             Deliver(WM_APPROACH_LIMITS_EXCEEDED);
         },
         CDialogMotor::LIMITS_TEXT},
        {"panel closed", [this] { m_pPanel.reset(); }, nullptr},
        // A board that no longer answers still gets the words once; nothing waits past its bound.
        {"board silent",
         [this]
         {
             LoseBoard(true);
             Press(IDC_CHECK_Z3PLUS, false);
             LoseBoard(false);
         },
         nullptr},
        {"engine destroyed",
         [this]
         {
             m_pPanel.reset();
             SetMotor(nullptr);
             m_pEngine = std::make_unique<CApproachMultipleDCMotor>();
             SetMotor(m_pEngine.get());
         },
         nullptr},
    };
    SetClockHook(OffsetClock);
    for (const Case_t& c : CASES)
    {
        SCOPED_TRACE(c.pszWay);
        g_ulClockOffset = 0;
        ClearPosts();
        m_arrBoxes.clear();
        MultiPanel();
        Press(IDC_CHECK_STEP_MOTION, false);
        Press(IDC_CHECK_Z3PLUS, true);
        ASSERT_TRUE(ThreadIn(THREAD_DO_MULTIMOTOR_MOTION));
        ASSERT_TRUE(WaitForBoardAction(DO_MOVE_MULTIPLE_DC_MOTOR));
        ASSERT_TRUE(MotorOutputOn());
        c.fnEnd();
        EXPECT_TRUE(MotorAtRest());
        EXPECT_NE(m_pThread->GetAck(), THREAD_DO_MULTIMOTOR_MOTION);
        EXPECT_FALSE(m_pEngine->IsMotorActionRunning());
        if (c.pszBox)
        {
            ASSERT_FALSE(m_arrBoxes.empty());
            EXPECT_EQ(m_arrBoxes.back(), c.pszBox);
            EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_None);
        }
        m_pThread->SetAction(THREAD_DO_NOTHING);
        ASSERT_TRUE(ThreadIdle());
        Board().ClearActionRecords();
    }
    SetClockHook(nullptr);
}

TEST_F(MultipleDCMotorPanelTest, ThePellumarHeadsLimitSwitchesBlockTheButtonsOfTheWayTheyClosed)
{
    m_head.m_strApproach = "Pellumar";
    SetMotor(nullptr);
    m_pEngine = std::make_unique<CApproachPellumar>();
    SetMotor(m_pEngine.get());
    MultiPanel();
    // The board holds the switches' byte for the digital-signal read.
    Board().SetLimitSwitches(CDialogMultipleDCMotor::LIMIT_Z_MINUS);
    m_pPanel->ShowWindow(SW_SHOW);
    m_pPanel->SendMessage(WM_TIMER, CDialogMultipleDCMotor::LIMIT_TIMER, 0);
    EXPECT_EQ(static_cast<CDialogMultipleDCMotor&>(*m_pPanel).GetLimitFlags(),
              CDialogMultipleDCMotor::LIMIT_Z_MINUS);
    for (const int nID : {IDC_CHECK_ZMINUS, IDC_CHECK_Z1MINUS, IDC_CHECK_Z2MINUS, IDC_CHECK_Z3MINUS,
                          IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH})
        EXPECT_FALSE(Enabled(nID)) << nID;
    for (const int nID :
         {IDC_CHECK_ZPLUS, IDC_CHECK_Z1PLUS, IDC_CHECK_Z2PLUS, IDC_CHECK_Z3PLUS, IDC_CHECK_XPLUS})
        EXPECT_TRUE(Enabled(nID)) << nID;
    // Another head's panel shows no switches.
    m_head.m_strApproach = "Multiple DC Motor";
    m_pPanel->SendMessage(WM_APPROACH_DSP_EVENT, CDialogMultipleDCMotor::LIMIT_Z_MINUS, 0);
    EXPECT_TRUE(Enabled(IDC_CHECK_ZMINUS));
}

TEST_F(MultipleDCMotorPanelTest, TheStepMotorHeadsPanelShowsItsSpeedInLengthAndMovesByTheBoardsStepMotorMoves)
{
    EXPECT_EQ(CApproachMultipleMotorQvrn::GetProcessName(9), "MMQvrnP_MultipleWithdrawZ1");
    EXPECT_EQ(CApproachMultipleMotorQvrn::GetProcessName(18), "DMMQvrn Unknown (18)");
    m_head.m_strApproach = "Multiple Motor";
    SetMotor(nullptr);
    m_pEngine.reset();
    auto pEngine = std::make_unique<CApproachMultipleMotorQvrn>();
    // A fresh install's 62.5 steps a second; no Z motor on counts as one of three.
    EXPECT_DOUBLE_EQ(pEngine->GetSpeed().GetValue("sps"), 62.5);
    EXPECT_DOUBLE_EQ(pEngine->GetSpeedFactor(), 62.5 * 0.1 / 3.0);
    SetMotor(pEngine.get());
    m_pPanel = std::make_unique<CDialogMultipleMotorQvrn>();
    ASSERT_TRUE(m_pPanel->CreateHidden());
    const double fs = GetDsp()->GetSamplingFrequency();
    ASSERT_GT(fs, 0.0);
    const auto* pSpeed = static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(IDC_EDIT_MOTOR_VOLTAGE));
    // Two samples a step at most: at 20 kHz 1000 um/s.
    EXPECT_DOUBLE_EQ(pSpeed->GetMaximum(), 0.1 * fs / 2.0);
    EXPECT_DOUBLE_EQ(pSpeed->GetMinimum(), 0.1);
    // The edit shows the quantised speed in length: 0.1 um a step.
    EXPECT_NEAR(pSpeed->GetValue(), 0.1 * fs / std::floor(fs / 62.5 + 0.5), 1e-9);
    EXPECT_STREQ(Text(IDC_STATIC_MOTOR_VOLTAGE).GetString(), "Motor speed (\xB5m/s):");
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_EDIT_STEPS_NUMBER)->IsWindowVisible() ||
                !m_pPanel->IsWindowVisible());
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_CHECK_SNOM_LASER_POWER)->IsWindowVisible());
    Press(IDC_CHECK_STEP_MOTION, false);
    Press(IDC_CHECK_Z3PLUS, true);
    EXPECT_EQ(pEngine->GetProcess(), CApproachMultipleMotorQvrn::MMQvrnP_MultipleWithdrawZ3);
    ASSERT_TRUE(ThreadIn(THREAD_DO_MULTIMOTOR_MOTION));
    ASSERT_TRUE(WaitForBoardAction(DO_MOVE_STEP_MOTOR));
    EXPECT_FALSE(BoardTook(DO_MOVE_MULTIPLE_DC_MOTOR));
    Press(IDC_CHECK_Z3PLUS, false);
    EXPECT_EQ(pEngine->GetProcess(), CApproachMultipleMotorQvrn::MMQvrnP_None);
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_SCANXY);
    EXPECT_TRUE(MotorAtRest());
    m_pPanel.reset();
    SetMotor(nullptr);
}

TEST_F(MultipleDCMotorPanelTest, ThePellumarHeadCentresItsXYPositionByTheTwoDetectionChannelsItKeeps)
{
    CDADoc doc;
    AddTestInputChannel(*doc.GetChannelsManagerInput(), "Channel 5", 4, 4);
    AddTestInputChannel(*doc.GetChannelsManagerInput(), "Channel 6", 5, 5);
    SetDADoc(&doc);
    m_head.m_strApproach = "Pellumar";
    SetMotor(nullptr);
    m_pEngine.reset();
    m_pEngine = std::make_unique<CApproachPellumar>();
    SetMotor(m_pEngine.get());
    MultiPanel();
    // No stored keys: X on the first channel, Y on the second, both centres 2.5 V.
    const auto Selected = [&](int nID)
    {
        auto* pCombo = static_cast<CComboBox*>(m_pPanel->GetDlgItem(nID));
        CString strItem;
        if (pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), strItem);
        return strItem;
    };
    EXPECT_EQ(Selected(IDC_COMBO_PELLUMAR_CHN_DETECT_X), "Channel 5");
    EXPECT_EQ(Selected(IDC_COMBO_PELLUMAR_CHN_DETECT_Y), "Channel 6");
    EXPECT_DOUBLE_EQ(Value(IDC_EDIT_PELLUMAR_CENTER_X), 2.5);
    // The board gives up: the time-out's text.
    ConfirmWithdraws();
    Board().SendWord(DPRAM_FIRST_INT_PARAMETER + 6, 2);
    Click(IDC_CHECK_PELLUMAR_CENTER);
    ASSERT_TRUE(BoardTook(DO_CENTER_PELLUMAR));
    EXPECT_EQ(BoardParameter(0), 4);
    EXPECT_EQ(BoardParameter(1), 5);
    EXPECT_EQ(BoardParameter(2), 8191) << "2.5 V of 10 V in 32767";
    EXPECT_EQ(BoardParameter(4), std::abs(m_pEngine->GetSpeedDAC()));
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogMultipleDCMotor::CENTER_TIME_TEXT);
    // The choices are kept for the next start.
    static_cast<CComboBox*>(m_pPanel->GetDlgItem(IDC_COMBO_PELLUMAR_CHN_DETECT_X))->SetCurSel(2);
    m_pPanel.reset();
    EXPECT_EQ(m_pIni->GetString(CDialogMultipleDCMotor::PELLUMAR_SECTION, "X position detection channel"),
              "Channel 7");
    EXPECT_EQ(m_pIni->GetString(CDialogMultipleDCMotor::PELLUMAR_SECTION, "Y position detection channel"),
              "Channel 6");
    SetDADoc(nullptr);
}

TEST_F(MultipleDCMotorPanelTest, AGamepadButtonTogglesTheZMotorItStandsFor)
{
    MultiPanel();
    m_pPanel->ShowWindow(SW_SHOW);
    Press(IDC_CHECK_STEP_MOTION, false);
    // Button X is Z1+: a press starts the withdraw of Z1, the next press stops it.
    m_pPanel->SendMessage(WM_JOYSTICK_X, 1, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_pEngine->GetProcess() == Engine::MDCMP_MultipleWithdrawZ1; },
                                  TEST_BOUND_MS));
    m_pPanel->SendMessage(WM_JOYSTICK_X, 0, 0);
    PumpPendingMessages();
    EXPECT_EQ(m_pEngine->GetProcess(), Engine::MDCMP_MultipleWithdrawZ1) << "a release alone leaves it";
    m_pPanel->SendMessage(WM_JOYSTICK_X, 1, 0);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return m_pEngine->GetProcess() == Engine::MDCMP_None; }, TEST_BOUND_MS));
    EXPECT_TRUE(MotorAtRest());
}

TEST_F(MultipleDCMotorPanelTest, ASnomHeadsLaserPowerFollowsTheControlUnitsSwitch)
{
    m_head.m_strType = "SNOM";
    MultiPanel();
    m_pPanel->ShowWindow(SW_SHOW);
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_CHECK_SNOM_LASER_POWER)->IsWindowVisible());
    m_pUnit->SetLaser(true, false, false);
    m_pPanel->SendMessage(WM_LASER_SWITCH_CHANGED, 1, 0);
    EXPECT_TRUE(Ticked(IDC_CHECK_SNOM_LASER_POWER));
    // The box switches the unit's output.
    Press(IDC_CHECK_SNOM_LASER_POWER, false);
    EXPECT_FALSE(m_pUnit->IsLaserOn());
    m_pPanel->SendMessage(WM_LASER_SWITCH_CHANGED, 0, 0);
    EXPECT_FALSE(Ticked(IDC_CHECK_SNOM_LASER_POWER));
}

TEST_F(MultipleDCMotorPanelTest, EveryMotionRedrawsThePhotodiodePanelAsItStartsAndAgainWhenItEnds)
{
    MultiPanel();
    Press(IDC_CHECK_STEP_MOTION, false);
    const auto Refreshes = [] { return PostsOf(WM_PHOTODIODE_REFRESH); };
    ClearPosts();
    // A refused fast approach moves nothing and so redraws nothing.
    RecordMessageBoxes(&m_arrBoxes, IDNO);
    Press(IDC_CHECK_ZMINUS, true);
    EXPECT_TRUE(Refreshes().empty());
    for (const int nID : {IDC_CHECK_Z2PLUS, IDC_CHECK_YMINUS})
    {
        ClearPosts();
        Press(nID, true);
        ASSERT_EQ(Refreshes().size(), 1U) << nID;
        EXPECT_EQ(Refreshes()[0].iWindow, DSP_WINDOW_PHOTODIODE_DIALOG);
        EXPECT_EQ(Refreshes()[0].wParam, 1U) << "erased first";
        Press(nID, false);
        EXPECT_EQ(Refreshes().size(), 2U) << nID;
        EXPECT_TRUE(MotorAtRest());
    }
}
