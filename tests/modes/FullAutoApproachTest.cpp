#include "modes/ApproachTestFixture.h"

#include "common/LogLines.h"
#include "dsp/DPRam.h"
#include "modes/DialogSingleMotor.h"

namespace
{
// The fixed pauses of the procedure (the settling time, the clearing rounds) pass at once; the
// polls of the handshakes keep their millisecond.
void ShortSleep(DWORD dwMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMs >= 100 ? 0 : dwMs));
}

constexpr int POSITION_IN_MIDDLE = 35000;
constexpr int POSITION_FAR = 62767;
constexpr int POSITION_LITTLE_FAR = 45000;
constexpr int POSITION_CLOSE = 20000;
constexpr int POSITION_BELOW = -1;
} // namespace

// The single-motor panel over the engine of an AFM "DC Motor" head, hosting the full automatic
// approach; the Z position the procedure reads is the board's word 5 plus 32767.
class FullAutoApproachTest : public MotorPanelTest
{
protected:
    void SetUp() override
    {
        MotorPanelTest::SetUp();
        SetSleepHook(ShortSleep);
        m_topo.SetZGain(10.0);
    }
    void TearDown() override
    {
        SetSleepHook(nullptr);
        MotorPanelTest::TearDown();
    }
    std::unique_ptr<CDialogMotor> MakePanel() override { return std::make_unique<CDialogSingleMotor>(); }
    CDialogSingleMotor& SinglePanel()
    {
        Panel();
        return static_cast<CDialogSingleMotor&>(*m_pPanel);
    }
    void SetPosition(int iPosition)
    {
        const int iWord = iPosition - 32767;
        Board().SendWord(DPRAM_WORD_BLOCK_INT, iWord);
        ASSERT_TRUE(Board().WaitUntil([&] { return m_pDPRam->GetWord5() == iWord; }, TEST_BOUND_MS));
    }
    int Judge(CDialogSingleMotor& panel, int iPosition, bool bAfm = true)
    {
        SetPosition(iPosition);
        CFullAutoApproachInterface::Thresholds_t thresholds;
        EXPECT_TRUE(panel.GetThresholds(thresholds));
        return panel.CalculateFullAutoApproach(bAfm, &thresholds);
    }
};

TEST_F(FullAutoApproachTest, TheVerdictFollowsTheClassOfThePosition)
{
    CDialogSingleMotor& panel = SinglePanel();
    const struct
    {
        int iPosition;
        int iClass;
        int iResult;
        int iPhase;
    } cases[] = {
        {POSITION_IN_MIDDLE, 4, CFullAutoApproachInterface::RESULT_IN_RANGE,
         CFullAutoApproachInterface::PHASE_NONE},
        {POSITION_BELOW, 0, CFullAutoApproachInterface::RESULT_ERROR, CFullAutoApproachInterface::PHASE_NONE},
        {POSITION_LITTLE_FAR, 2, CFullAutoApproachInterface::RESULT_AGAIN,
         CFullAutoApproachInterface::PHASE_STEP_FORWARD},
        {POSITION_CLOSE, 3, CFullAutoApproachInterface::RESULT_AGAIN,
         CFullAutoApproachInterface::PHASE_STEP_BACKWARD},
    };
    for (const auto& test : cases)
    {
        // Each case starts from a run in range: no step before it.
        ASSERT_EQ(Judge(panel, POSITION_IN_MIDDLE), CFullAutoApproachInterface::RESULT_IN_RANGE);
        m_pMotor->SetForceThreshold(CMeasure(20.0, "mV/nm"));
        m_pMotor->SetMotorStepTime(50);
        // The line names the class, not the position.
        CString strLine;
        strLine.Format("[CalculateFullAutoApproach] Position: %d", test.iClass);
        const int iLines = CountLogLines(strLine);
        EXPECT_EQ(Judge(panel, test.iPosition), test.iResult) << test.iPosition;
        EXPECT_EQ(panel.GetPhase(), test.iPhase) << test.iPosition;
        EXPECT_EQ(CountLogLines(strLine), iLines + 1) << test.iPosition;
        // No threshold changes without a far verdict, no step time change without a turn.
        EXPECT_EQ(m_pMotor->GetForceThreshold("mV/nm"), 20.0);
        EXPECT_EQ(m_pMotor->GetMotorStepTime(), 50);
    }
    // In range, the panel shows the final values.
    m_pMotor->SetMotorStepTime(12);
    EXPECT_EQ(Judge(panel, POSITION_IN_MIDDLE), CFullAutoApproachInterface::RESULT_IN_RANGE);
    EXPECT_EQ(Value(IDC_EDIT_STEP_TIME), 12.0);
    EXPECT_EQ(Value(IDC_EDIT_FORCE_DIFFERENCE), 20.0);
    // Without thresholds there is no verdict.
    EXPECT_EQ(panel.CalculateFullAutoApproach(true, nullptr), CFullAutoApproachInterface::RESULT_ERROR);
}

TEST_F(FullAutoApproachTest, EachTurnBetweenForwardAndBackwardStepsHalvesTheStepTimeUntilItsSmallest)
{
    CDialogSingleMotor& panel = SinglePanel();
    m_pMotor->SetMotorStepTime(50);
    EXPECT_EQ(Judge(panel, POSITION_LITTLE_FAR), CFullAutoApproachInterface::RESULT_AGAIN);
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 50) << "the first step keeps it";
    EXPECT_EQ(Judge(panel, POSITION_CLOSE), CFullAutoApproachInterface::RESULT_AGAIN);
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 25);
    EXPECT_EQ(Judge(panel, POSITION_CLOSE), CFullAutoApproachInterface::RESULT_AGAIN);
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 25) << "no turn, no change";
    EXPECT_EQ(Judge(panel, POSITION_LITTLE_FAR), CFullAutoApproachInterface::RESULT_AGAIN);
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 12);
    m_pMotor->SetMotorStepTime(1);
    EXPECT_EQ(Judge(panel, POSITION_CLOSE), CFullAutoApproachInterface::RESULT_ERROR);
    EXPECT_EQ(panel.GetPhase(), CFullAutoApproachInterface::PHASE_NONE);
}

TEST_F(FullAutoApproachTest, FarVerdictsRaiseTheStopThresholdUntilItCanGrowNoMore)
{
    CDialogSingleMotor& panel = SinglePanel();
    // Dynamic mode: the amplitude reductions grow by half from the panel's 5 % and 1 %.
    m_scanOptions.m_bDynamicMode = true;
    m_pMotor->SetAmplitudeReduction(5.0);
    m_pMotor->SetAmplitudeReductionToSlowDown(1.0);
    double lfSlowDown = 1.0;
    for (const double lfStop : {7.5, 11.25, 16.875, 25.3125, 37.96875, 56.953125, 85.4296875, 128.14453125})
    {
        lfSlowDown *= 1.5;
        ASSERT_EQ(Judge(panel, POSITION_FAR), CFullAutoApproachInterface::RESULT_AGAIN) << lfStop;
        EXPECT_DOUBLE_EQ(m_pMotor->GetAmplitudeReduction(), lfStop);
        EXPECT_DOUBLE_EQ(m_pMotor->GetAmplitudeReductionToSlowDown(), lfSlowDown);
        EXPECT_DOUBLE_EQ(Value(IDC_EDIT_FORCE_DIFFERENCE), lfStop) << "echoed";
        EXPECT_EQ(panel.GetPhase(), CFullAutoApproachInterface::PHASE_APPROACHING);
    }
    EXPECT_EQ(Judge(panel, POSITION_FAR), CFullAutoApproachInterface::RESULT_ERROR);

    // Static mode: the force slope grows by half from the panel's 20 mV/nm to beyond 150.
    m_scanOptions.m_bDynamicMode = false;
    m_pMotor->SetForceThreshold(CMeasure(20.0, "mV/nm"));
    for (const double lfSlope : {30.0, 45.0, 67.5, 101.25, 151.875})
    {
        ASSERT_EQ(Judge(panel, POSITION_FAR), CFullAutoApproachInterface::RESULT_AGAIN) << lfSlope;
        EXPECT_DOUBLE_EQ(m_pMotor->GetForceThreshold("mV/nm"), lfSlope);
    }
    EXPECT_EQ(Judge(panel, POSITION_FAR), CFullAutoApproachInterface::RESULT_ERROR);

    // STM: the step approach's wait grows by half until the engine can hold no longer wait.
    m_pMotor->SetWaitTimeInApproach(700);
    std::vector<int> arrWaits;
    int iResult = CFullAutoApproachInterface::RESULT_AGAIN;
    for (int i = 0; i < 20 && iResult == CFullAutoApproachInterface::RESULT_AGAIN; ++i)
    {
        iResult = Judge(panel, POSITION_FAR, false);
        arrWaits.push_back(m_pMotor->GetWaitTimeInApproach());
    }
    EXPECT_EQ(iResult, CFullAutoApproachInterface::RESULT_ERROR);
    EXPECT_EQ(arrWaits, (std::vector<int>{1050, 1575, 2362, 3543, 5314, 7971, 10000, 10000}));
}

TEST_F(FullAutoApproachTest, TheButtonRunsTheApproachTheSearchAndTheVerdictToInRange)
{
    StartThread();
    CDialogSingleMotor& panel = SinglePanel();
    // Z follows the search's first set point, then rests.
    ScriptZ({0.0f, 1000.0f, 1000.0f});
    EXPECT_EQ(Text(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");
    // Far from the sample: the clearing rounds let the approach start at once.
    SetPosition(POSITION_FAR);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    EXPECT_TRUE(LogContains("[CDialogSingleMotor] Full Auto Approach Start"));
    EXPECT_TRUE(m_pMotor->IsFullAutoApproach());
    EXPECT_EQ(Text(IDC_CHECK_FULL_AUTO_APPROACH), "&Stop");
    EXPECT_EQ(panel.GetPhase(), CFullAutoApproachInterface::PHASE_APPROACHING);
    EXPECT_FALSE(panel.GetDlgItem(IDC_BUTTON_STEPFOR)->IsWindowEnabled());
    // The static-mode set of the panel.
    EXPECT_EQ(m_pMotor->GetForceThreshold("mV/nm"), 20.0);
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 50);
    EXPECT_EQ(m_pMotor->GetSpeed().GetValue("\xB5m/s"), 50.0);
    ASSERT_TRUE(WaitForApproachStart());
    Board().SendWord(DPRAM_WORD_TRANSFER, 1);
    ASSERT_TRUE(
        Board().WaitUntil([&] { return !PostsOf(WM_FULL_AUTO_APPROACH_IN_RANGE).empty(); }, TEST_BOUND_MS));
    EXPECT_TRUE(PostsOf(WM_APPROACH_NOTIFY).empty()) << "the full automatic approach's own message";
    EXPECT_EQ(PostsOf(WM_FULL_AUTO_APPROACH_IN_RANGE).back().wParam, 1u);
    Deliver(WM_FULL_AUTO_APPROACH_IN_RANGE);
    EXPECT_TRUE(LogContains("[CDialogSingleMotor] Full Auto Approach In Range 1"));
    // The set-point search follows and answers with kind 2.
    ClearPosts();
    ASSERT_TRUE(Board().WaitUntil(
        [&]
        {
            const std::vector<PostedMessage_t> arrPosts = PostsOf(WM_FULL_AUTO_APPROACH_IN_RANGE);
            return !arrPosts.empty() && arrPosts.back().wParam == 2u;
        },
        TEST_BOUND_MS));
    SetPosition(POSITION_IN_MIDDLE);
    m_arrBoxes.clear();
    Deliver(WM_FULL_AUTO_APPROACH_IN_RANGE);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogSingleMotor::IN_RANGE_TEXT);
    EXPECT_TRUE(LogContains("[LogFullAutoApproachResult] OK"));
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(Text(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");
    EXPECT_TRUE(panel.GetDlgItem(IDC_BUTTON_STEPFOR)->IsWindowEnabled());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
}

TEST_F(FullAutoApproachTest, AStopClickStopsTheMotionAndTheNextVerdictEndsTheRun)
{
    StartThread();
    CDialogSingleMotor& panel = SinglePanel();
    SetPosition(POSITION_FAR);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    ASSERT_TRUE(WaitForApproachStart());
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    EXPECT_TRUE(LogContains("[CDialogSingleMotor] Full Auto Approach Stop"));
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(panel.IsStopRequested());
    EXPECT_EQ(Text(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
    // A report already under way gives the stop verdict and nothing moves again.
    EXPECT_EQ(Judge(panel, POSITION_FAR), CFullAutoApproachInterface::RESULT_STOP);
    EXPECT_FALSE(panel.IsStopRequested());
    EXPECT_TRUE(MotorOff());
}

TEST_F(FullAutoApproachTest, AStepVerdictStepsTheMotorAndItsEndIsJudgedAgain)
{
    StartThread();
    CDialogSingleMotor& panel = SinglePanel();
    m_pMotor->FullAutoApproach();
    ConfirmWithdraws();
    m_pMotor->SetMotorStepTime(50);
    ASSERT_EQ(Judge(panel, POSITION_LITTLE_FAR), CFullAutoApproachInterface::RESULT_AGAIN);
    ASSERT_TRUE(
        Board().WaitUntil([&] { return !PostsOf(WM_FULL_AUTO_APPROACH_STEP).empty(); }, TEST_BOUND_MS));
    EXPECT_TRUE(PostsOf(WM_APPROACH_STEP_DONE).empty());
    SetPosition(POSITION_IN_MIDDLE);
    m_arrBoxes.clear();
    Deliver(WM_FULL_AUTO_APPROACH_STEP);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogSingleMotor::IN_RANGE_TEXT);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_FALSE(m_pMotor->IsMotorActionRunning());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
}

TEST_F(FullAutoApproachTest, ALowZGainIsAskedForAndARefusalStartsNothing)
{
    CDialogSingleMotor& panel = SinglePanel();
    m_topo.SetZGain(1.0);
    SetMessageBoxTestHook(
        [this](const MessageBoxParams_t& params)
        {
            m_arrBoxes.push_back(params.strText);
            return IDNO;
        });
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Z Gain should be 10 when approaching.\nContinue anyway?");
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(panel.GetPhase(), CFullAutoApproachInterface::PHASE_NONE);
    EXPECT_EQ(Text(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");
}

TEST_F(FullAutoApproachTest, ATipThatStaysNearTheSampleIsReportedOutOfRangeAfterTenRounds)
{
    SinglePanel();
    // A head whose approach type moves no motor from here: the rounds pass without motion.
    m_head.m_strApproach = "Burleigh";
    SetPosition(20000);
    const int iLines = CountLogLines("[CApproachMotor::ApproachOrWithdraw] No withdraw");
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogSingleMotor::NOT_IN_RANGE_TEXT);
    EXPECT_EQ(CountLogLines("[CApproachMotor::ApproachOrWithdraw] No withdraw"), iLines + 20);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(DriveVoltages().empty()) << "no motor was driven";
}

TEST_F(FullAutoApproachTest, AWithdrawNeverRunsTheBoardsApproach)
{
    StartThread();
    m_head.m_strType = "STM";
    // A "DC Motor" STM head withdraws with its motor.
    ASSERT_TRUE(m_pMotor->ApproachOrWithdraw(false, true));
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_MOVE_BACKWARD_DCMOTOR);
    EXPECT_TRUE(m_pMotor->ApproachOrWithdraw(false, false));
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
    // Any other STM head does nothing, and says so.
    m_head.m_strApproach = "Burleigh";
    EXPECT_FALSE(m_pMotor->ApproachOrWithdraw(false, true));
    EXPECT_TRUE(LogContains("[CApproachMotor::ApproachOrWithdraw] No withdraw for a STM head"));
    EXPECT_TRUE(m_pLockInBoard->GetActionRecords(DO_STEP_AUTO_APPROACH).empty());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING);
}

TEST_F(FullAutoApproachTest, TheForwardStepStepsTowardsTheSampleAndGivesTheButtonsBack)
{
    StartThread();
    CDialogSingleMotor& panel = SinglePanel();
    ConfirmWithdraws();
    Click(IDC_BUTTON_STEPFOR);
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_STEP_FORWARD_DCMOTOR);
    EXPECT_TRUE(m_pMotor->IsBusy());
    EXPECT_FALSE(panel.GetDlgItem(IDC_BUTTON_STEPFOR)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_CHECK_FULL_AUTO_APPROACH)->IsWindowEnabled());
    ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_STEP_DONE).empty(); }, TEST_BOUND_MS));
    Deliver(WM_APPROACH_STEP_DONE);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
    EXPECT_EQ(m_pLockInBoard->GetActionRecords(DO_STEP).size(), 1u);
    EXPECT_TRUE(panel.GetDlgItem(IDC_BUTTON_STEPFOR)->IsWindowEnabled());

    // A deaf thread: the step is refused with a message and nothing stays running.
    m_pThread->SetAction(THREAD_FINISH);
    m_pThread->Stop(TRUE);
    SetClockHook(JumpingClock);
    Click(IDC_BUTTON_STEPFOR);
    SetClockHook(nullptr);
    EXPECT_EQ(m_arrBoxes.back(), CDialogMotor::NO_THREAD_TEXT);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_FALSE(m_pMotor->IsMotorActionRunning());
}

TEST_F(FullAutoApproachTest, AnStmHeadHasNoFullAutomaticApproachButton)
{
    m_head.m_strType = "STM";
    CDialogSingleMotor& panel = SinglePanel();
    panel.ShowWindow(SW_SHOW);
    PumpPendingMessages();
    EXPECT_FALSE(panel.GetDlgItem(IDC_CHECK_FULL_AUTO_APPROACH)->IsWindowVisible());
    m_head.m_strType = "AFM";
    panel.UpdateLayout();
    EXPECT_TRUE(panel.GetDlgItem(IDC_CHECK_FULL_AUTO_APPROACH)->IsWindowVisible());
}

TEST_F(FullAutoApproachTest, AnStmRunTakesThePanelsPreamplifierIntoTheHeadAndItsListEntry)
{
    CDialogSingleMotor& panel = SinglePanel();
    m_head.m_strType = "STM";
    m_head.m_lfPreamplifierGain = 1000.0;
    m_head.m_bPreamplifierInverted = false;
    m_scanOptions.m_lfRoundPercent = 20.0;
    ASSERT_EQ(Judge(panel, POSITION_FAR, false), CFullAutoApproachInterface::RESULT_AGAIN);
    EXPECT_EQ(m_head.m_lfPreamplifierGain, 100.0);
    EXPECT_TRUE(m_head.m_bPreamplifierInverted);
    // The shipped list's active head is head 0.
    EXPECT_EQ(m_pIni->GetNumber("Heads", "Head 0 Preamplifiers Gain"), 100.0);
    EXPECT_TRUE(m_pIni->GetBool("Heads", "Head 0 Preamplifiers Gain Inverted"));
    EXPECT_EQ(m_scanOptions.m_lfRoundPercent, 70.0);
}

TEST_F(FullAutoApproachTest, APanelClosedForGoodMidRunStopsTheMotorFirst)
{
    StartThread();
    SinglePanel();
    SetPosition(POSITION_FAR);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    ASSERT_TRUE(WaitForApproachStart());
    ASSERT_TRUE(MotorOutputOn());
    m_pPanel.reset();
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
}

TEST_F(FullAutoApproachTest, ASetPointSearchThatCannotStartEndsTheRunAsNotInRange)
{
    // No DSP thread takes the search.
    CDialogSingleMotor& panel = SinglePanel();
    m_pMotor->FullAutoApproach();
    panel.OnInRange(1);
    EXPECT_TRUE(LogContains("[CFullAutoApproachInterface::OnInRange] The set-point search did not start"));
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogSingleMotor::NOT_IN_RANGE_TEXT);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(panel.GetPhase(), CFullAutoApproachInterface::PHASE_NONE);
}

TEST_F(FullAutoApproachTest, WithTheZGainQuestionSilencedALowGainIsRaisedToTheNeededOne)
{
    StartThread();
    CDialogSingleMotor& panel = SinglePanel();
    m_topo.SetZGain(1.0);
    // Yes, with "do not ask again" ticked.
    SetMessageBoxTestHook(
        [this](const MessageBoxParams_t& params)
        {
            m_arrBoxes.push_back(params.strText);
            if (params.pbResult)
                *params.pbResult = true;
            return IDYES;
        });
    SetPosition(POSITION_FAR);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_topo.GetZGain(false), 10.0);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    EXPECT_TRUE(ThreadIdle());
    m_topo.SetZGain(1.0);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    EXPECT_EQ(m_arrBoxes.size(), 1u) << "not asked again";
    EXPECT_TRUE(m_pMotor->IsFullAutoApproach());
    EXPECT_EQ(m_topo.GetZGain(false), 10.0);
    EXPECT_EQ(panel.GetPhase(), CFullAutoApproachInterface::PHASE_APPROACHING);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
}

TEST_F(FullAutoApproachTest, AnInRangeReportUnderWayAtAStopStartsNoSearch)
{
    StartThread();
    CDialogSingleMotor& panel = SinglePanel();
    SetPosition(POSITION_FAR);
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    ASSERT_TRUE(WaitForApproachStart());
    Click(IDC_CHECK_FULL_AUTO_APPROACH);
    ASSERT_TRUE(ThreadIdle());
    const int iStops = CountLogLines("[LogFullAutoApproachResult] Stop");
    panel.SendMessage(WM_FULL_AUTO_APPROACH_IN_RANGE, 1, 0);
    EXPECT_EQ(CountLogLines("[LogFullAutoApproachResult] Stop"), iStops + 1);
    EXPECT_FALSE(panel.IsStopRequested());
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING) << "no set-point search";
    EXPECT_TRUE(MotorOff());
}
