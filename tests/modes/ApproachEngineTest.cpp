#include "foundation/NumberTexts.h"
#include "modes/ApproachTestFixture.h"

TEST_F(ApproachEngineTest, AccelerationStepsFollowTheSpeedInStepsPerSecond)
{
    // The shipped settings of a DC motor head.
    EXPECT_EQ(m_pMotor->GetSpeed().GetUnit(), "\xB5m/s");
    EXPECT_EQ(m_pMotor->GetSpeed().GetValue(""), 10.0);
    EXPECT_EQ(m_pMotor->GetStepTimeInApproach(), 50);
    EXPECT_EQ(m_pMotor->GetWaitTimeInApproach(), 700);
    EXPECT_EQ(m_pMotor->GetForceThresholdMeasure().GetUnit(), "mV/nm");
    const double speeds[][3] = {{400, 0, 0}, {500, 0, 0}, {2000, 535, 535}, {4000, 2250, 1000}};
    m_pMotor->SetNumberOfSteps(2000);
    for (const auto& speed : speeds)
    {
        m_pMotor->SetSpeed(CMeasure(speed[0], "sps"));
        EXPECT_EQ(m_pMotor->GetAccelerationSteps(false), static_cast<int>(speed[1])) << speed[0];
        EXPECT_EQ(m_pMotor->GetAccelerationSteps(true), static_cast<int>(speed[2])) << speed[0];
    }
    // The shipped 10 um/s of a DC motor, and a drive that never leaves the DAC range.
    m_pMotor->SetSpeed(CMeasure(10.0, "\xB5m/s"));
    EXPECT_EQ(m_pMotor->GetSpeedDAC(), SaturateToInt((10.0 + 5.1389) / 8.9583 * 65536.0 / 20.0));
    m_pMotor->SetSpeed(CMeasure(1e9, "\xB5m/s"));
    EXPECT_LE(m_pMotor->GetSpeedDAC(), 32767);
    m_pMotor->SetStepTimeInApproach(0);
    EXPECT_EQ(m_pMotor->GetStepTimeInApproach(), 1);
    m_pMotor->SetWaitTimeInApproach(1000000);
    EXPECT_EQ(m_pMotor->GetWaitTimeInApproach(), 10000);
    m_pMotor->SetSamplesPerStep(0);
    EXPECT_EQ(m_pMotor->GetSamplesPerStep(), 2);
}

TEST_F(ApproachEngineTest, TheProcessIsLoggedAndStopFreesTheMotor)
{
    EXPECT_EQ(CApproachSingleMotor::GetProcessName(8), "SMP Unknown (8)");
    EXPECT_EQ(CApproachSingleMotor::GetProcessName(7), "SMP_FullAutoApproach");
    m_pMotor->SetMotorActionRunning(true);
    m_pMotor->Approach();
    EXPECT_TRUE(m_pMotor->IsApproaching());
    EXPECT_TRUE(m_pMotor->IsMotorActionRunning());
    m_pMotor->Stop();
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_FALSE(m_pMotor->IsMotorActionRunning());
    EXPECT_EQ(CountLogLines("[Motor Process] SMP_Approach"), 1);
    EXPECT_EQ(CountLogLines("[Motor Process] SMP_None"), 1);
}

TEST_F(ApproachEngineTest, TheApproachEndsInRangeWithItsCurveAndTheMotorOff)
{
    StartThread();
    SetClockHook(OffsetClock);
    m_pMotor->Approach();
    ASSERT_TRUE(m_pMotor->RunMotor(true, true));
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_MOVE_FORWARD_DCMOTOR);
    ASSERT_TRUE(WaitForApproachStart());
    Board().SendWord(DPRAM_WORD_GENERAL, (2000 << 16) | 1000);
    Board().SendWord(DPRAM_WORD_TRANSFER, 5);
    // A sample every half second of the clock: more than the curve keeps.
    for (int i = 0; i < 130; ++i)
    {
        const int iSamples = m_pMotor->GetApproachSamples();
        ASSERT_TRUE(Board().WaitUntil(
            [&] {
                return m_pMotor->GetApproachSamples() != iSamples ||
                       iSamples == CApproachMotor::APPROACH_CURVE_SAMPLES;
            },
            TEST_BOUND_MS));
        g_ulClockOffset += 500;
    }
    EXPECT_EQ(m_pMotor->GetApproachSamples(), CApproachMotor::APPROACH_CURVE_SAMPLES);
    EXPECT_FALSE(MotorOff());
    Board().SendWord(DPRAM_WORD_TRANSFER, 1);
    ASSERT_TRUE(WaitForLoopEnd());
    const std::vector<PostedMessage_t> arrNotices = PostsOf(WM_APPROACH_NOTIFY);
    ASSERT_EQ(arrNotices.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(arrNotices[0].wParam), "In Range");
    EXPECT_FALSE(PostsOf(WM_APPROACH_CURVE_UPDATE).empty());
    const CCurve* pCurve = m_pMotor->GetApproachCurve();
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), CApproachMotor::APPROACH_CURVE_SAMPLES);
    // Grid lines from 0 to 2 V, then signal 2 and signal 1.
    ASSERT_EQ(pCurve->GetNumberOfLines(), 5);
    EXPECT_NEAR(pCurve->GetY(4, 0), 1000 * 10.0 / 32768.0, 1e-9);
    EXPECT_NEAR(pCurve->GetY(3, 0), 2000 * 10.0 / 32768.0, 1e-9);
    // The panel stops the motion on the notice; the motor is off.
    m_pMotor->RunMotor(false, true);
    m_pMotor->Stop();
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
    EXPECT_TRUE(MotorOff());
    EXPECT_FALSE(PostsOf(WM_SCAN_BAR_WITHDRAW).empty());
}

TEST_F(ApproachEngineTest, AReachedSetPointIsHandedToTheScanBarByScanMode)
{
    StartThread();
    CFeedback feedback;
    // The feedback reads physical input 1.
    CTestInputChannel input("Channel 1", 1, 1);
    feedback.m_pChannel = &input;
    SetFeedback(&feedback);
    const struct FeedbackRegistration_t
    {
        ~FeedbackRegistration_t() { SetFeedback(nullptr); }
    } registration;
    const struct
    {
        bool bDynamic;
        bool bJumping;
        int iStopWord;
        float fFeedbackRaw;
        double lfSetPointDacUnits;
    } cases[] = {
        // Static: the feedback signal where the tip stopped; none in jumping mode.
        {false, false, 0, 1638.4f, 1638.4},
        {false, true, 0, 1638.4f, HUGE_VAL},
        // Dynamic: the larger of twice the board's stop amplitude and 98 % of the amplitude.
        {true, false, -1000, -3000.0f, -2000.0},
        {true, false, -2000, -3000.0f, -2940.0},
    };
    for (const auto& test : cases)
    {
        ClearPosts();
        Board().ClearActionRecords();
        m_scanOptions.m_bDynamicMode = test.bDynamic;
        m_scanOptions.m_bJumpingMode = test.bJumping;
        const float fRaw = test.fFeedbackRaw;
        // Physical input 1 is the read's first entry.
        Board().SetChannelModel([fRaw](CScriptedLockInBoard&, float* pfValues) { pfValues[0] = fRaw; });
        ASSERT_TRUE(m_pMotor->RunMotor(true, true));
        ASSERT_TRUE(WaitForApproachStart());
        Board().SendWord(DPRAM_WORD_GENERAL, test.iStopWord);
        Board().SendWord(DPRAM_WORD_TRANSFER, 1);
        ASSERT_TRUE(WaitForLoopEnd());
        m_pMotor->RunMotor(false, true);
        ASSERT_TRUE(
            Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        EXPECT_TRUE(MotorOff());
        const std::vector<PostedMessage_t> arrSetPoints = PostsOf(WM_SCAN_BAR_SET_POINT);
        if (test.lfSetPointDacUnits == HUGE_VAL)
            EXPECT_TRUE(arrSetPoints.empty());
        else
        {
            ASSERT_EQ(arrSetPoints.size(), 1u) << test.bDynamic << " " << test.iStopWord;
            EXPECT_NEAR(arrSetPoints[0].lfValue, test.lfSetPointDacUnits * 10.0 / 32768.0, 1e-6);
        }
        EXPECT_EQ(PostsOf(WM_SCAN_BAR_WITHDRAW).size(), 1u);
        Board().SendWord(DPRAM_WORD_TRANSFER, 0);
    }
    m_scanOptions.m_bJumpingMode = false;
    m_scanOptions.m_bDynamicMode = false;
}

TEST_F(ApproachEngineTest, LimitsGarbageAndASilentBoardEndTheApproachWithTheMotorOff)
{
    StartThread();
    struct Ending_t
    {
        int iState;
        const char* pszLog;
    };
    const Ending_t endings[] = {{3, nullptr}, {7, "reports the approach state 7"}, {-1, "did not start"}};
    for (const Ending_t& ending : endings)
    {
        ClearPosts();
        if (ending.iState < 0)
            Board().SetNoEcho(DO_CONTROL_OPENED_LOOP);
        ASSERT_TRUE(m_pMotor->RunMotor(true, true));
        if (ending.iState >= 0)
        {
            ASSERT_TRUE(WaitForApproachStart());
            Board().SendWord(DPRAM_WORD_TRANSFER, ending.iState);
            ASSERT_TRUE(WaitForLoopEnd()) << ending.iState;
            EXPECT_EQ(PostsOf(WM_APPROACH_LIMITS_EXCEEDED).size(), 1u);
        }
        else
        {
            ASSERT_TRUE(
                Board().WaitUntil([&] { return LogContains(ending.pszLog) && MotorOff(); }, TEST_BOUND_MS));
        }
        EXPECT_TRUE(!ending.pszLog || LogContains(ending.pszLog));
        EXPECT_TRUE(PostsOf(WM_APPROACH_NOTIFY).empty());
        EXPECT_TRUE(MotorOff()) << ending.iState;
        m_pMotor->RunMotor(false, true);
        ASSERT_TRUE(
            Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        Board().SendWord(DPRAM_WORD_TRANSFER, 0);
        Board().SetResponse({DO_CONTROL_OPENED_LOOP, true, 0, {}});
        Board().ClearActionRecords();
    }
}

TEST_F(ApproachEngineTest, AnApproachStillRunningAfterAnHourIsStoppedWithTheMotorOff)
{
    StartThread();
    SetClockHook(OffsetClock);
    ASSERT_TRUE(m_pMotor->RunMotor(true, true));
    ASSERT_TRUE(WaitForApproachStart());
    // The board keeps approaching; an hour after the loop's first sample the host gives up.
    Board().SendWord(DPRAM_WORD_TRANSFER, 5);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pMotor->GetApproachSamples() > 0; }, TEST_BOUND_MS));
    EXPECT_TRUE(PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty());
    g_ulClockOffset += CApproachMotor::CONTINUOUS_MOTION_BOUND_MS;
    ASSERT_TRUE(WaitForLoopEnd());
    EXPECT_EQ(PostsOf(WM_APPROACH_LIMITS_EXCEEDED).size(), 1u);
    EXPECT_TRUE(PostsOf(WM_APPROACH_NOTIFY).empty());
    EXPECT_TRUE(LogContains("The approach ran 60 min: stopped"));
    EXPECT_TRUE(Board().WaitUntil([&] { return MotorOff(); }, TEST_BOUND_MS));
    m_pMotor->RunMotor(false, true);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
}

TEST_F(ApproachEngineTest, AWithdrawOrAFineApproachStillRunningAfterAnHourIsStoppedWithTheMotorOff)
{
    StartThread();
    SetClockHook(OffsetClock);
    struct Motion_t
    {
        const char* pszName;
        int iAction;
        const char* pszLog;
    };
    const Motion_t motions[] = {
        {"withdraw", THREAD_DO_MOVE_BACKWARD_DCMOTOR,
         "[CApproachMotor::MoveBackwardLoop] The withdraw ran 60 min: stopped"},
        {"fine approach", THREAD_DO_APPROACH_DCMOTOR,
         "[CApproachMotor::StepAutoApproachLoop] The fine approach ran 60 min: stopped"}};
    for (const Motion_t& motion : motions)
    {
        ClearPosts();
        Board().ClearActionRecords();
        g_ulClockOffset = 0;
        const bool bWithdraw = motion.iAction == THREAD_DO_MOVE_BACKWARD_DCMOTOR;
        // The board's echo would end the step approach in range: this one never gives it.
        Board().SetNoEcho(DO_STEP_AUTO_APPROACH);
        ASSERT_TRUE(bWithdraw ? m_pMotor->RunMotor(true, false) : m_pMotor->StartDspApproach())
            << motion.pszName;
        ASSERT_TRUE(Board().WaitUntil([&] { return m_pThread->GetAck() == motion.iAction; }, TEST_BOUND_MS));
        if (!bWithdraw)
        {
            ASSERT_TRUE(Board().WaitUntil([&] { return BoardTook(DO_STEP_AUTO_APPROACH); }, TEST_BOUND_MS));
        }
        EXPECT_TRUE(PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty());
        // The user went away: an hour later the host gives up on its own. The loop's clock starts
        // once the motion runs, so the hour goes on until the loop has seen it; the waits of the
        // fixture follow the clock, this one real time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TEST_BOUND_MS);
        while (PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty() && std::chrono::steady_clock::now() < end)
        {
            g_ulClockOffset += CApproachMotor::CONTINUOUS_MOTION_BOUND_MS;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty()) << motion.pszName;
        EXPECT_EQ(CountLogLines(motion.pszLog), 1) << motion.pszName;
        EXPECT_TRUE(Board().WaitUntil([&] { return MotorOff(); }, TEST_BOUND_MS)) << motion.pszName;
        if (bWithdraw)
            m_pMotor->RunMotor(false, false);
        else
            m_pMotor->StopDspApproach();
        m_pThread->SetAction(THREAD_DO_NOTHING);
        ASSERT_TRUE(
            Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        EXPECT_TRUE(MotorOff());
    }
}

TEST_F(ApproachEngineTest, ASetPointSearchWhoseZNeverSettlesEndsAfter600Rounds)
{
    StartThread();
    // Z swings by 1000 DAC units at every read, so it never looks settled.
    auto pReads = std::make_shared<std::atomic<int>>(0);
    Board().SetChannelModel([pReads](CScriptedLockInBoard&, float* pfValues)
                            { pfValues[20] = (++*pReads % 2) * 1000.0f; });
    m_pMicro->m_iChangeSetPointLastSetPoint = 0;
    ClearPosts();
    ASSERT_TRUE(m_pMotor->StartFindSetPoint());
    // Each round's pause ends early whenever the action is set again, so the rounds run fast.
    std::atomic<bool> bWake{true};
    std::thread waker(
        [&]
        {
            while (bWake)
            {
                m_pThread->SetAction(THREAD_DO_FIND_SETPOINT_DCMOTOR);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    const bool bEnded =
        Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_NOTIFY).empty(); }, 30 * TEST_BOUND_MS) != FALSE;
    bWake = false;
    waker.join();
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(CountLogLines("[CApproachMotor::FindSetPoint] No set point after 600 rounds"), 1);
    EXPECT_EQ(static_cast<int>(SetPointsSent().size()), CApproachMotor::FIND_SET_POINT_MAX_ROUNDS);
    // 600 increments of 10 thousandths of a DSP volt.
    EXPECT_NEAR(m_pMicro->m_iChangeSetPointLastSetPoint.load(), 6.0 * 3276.8, 2.0);
    m_pThread->SetAction(THREAD_DO_NOTHING);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
}

TEST_F(ApproachEngineTest, ADeafThreadOrAnUnconfirmedWithdrawMovesNoMotor)
{
    StartThread(false);
    SetClockHook(JumpingClock);
    EXPECT_FALSE(m_pMotor->RunMotor(true, true));
    EXPECT_EQ(m_pThread->GetAction(), THREAD_DO_NOTHING);
    EXPECT_FALSE(m_pMotor->IsMotorActionRunning());
    EXPECT_TRUE(MotorOff());
    EXPECT_EQ(CountLogLines("[CApproachMotor::SwitchThreadAction] The DSP thread did not take action 8"), 1);
    SetClockHook(nullptr);
    // The board never confirms the withdraw before a step.
    EXPECT_FALSE(m_pMotor->DoStep(1));
    EXPECT_FALSE(BoardTook(DO_STEP));
    EXPECT_TRUE(LogContains("did not confirm the withdraw"));
}

TEST_F(ApproachEngineTest, AnEngineDestroyedMidMotionStopsItAndLetsTheThreadLeaveItsLoopFirst)
{
    StartThread();
    // Z keeps moving, so the set-point search goes on until it is stopped.
    auto pZ = std::make_shared<std::atomic<float>>(0.0f);
    Board().SetChannelModel([pZ](CScriptedLockInBoard&, float* pfValues) { pfValues[20] = *pZ += 1000.0f; });
    const struct
    {
        const char* pszMotion;
        int iAction;
    } motions[] = {{"approach", THREAD_DO_MOVE_FORWARD_DCMOTOR},
                   {"fine approach", THREAD_DO_APPROACH_DCMOTOR},
                   {"set-point search", THREAD_DO_FIND_SETPOINT_DCMOTOR}};
    for (const auto& motion : motions)
    {
        if (!m_pMotor)
        {
            m_pMotor = std::make_unique<CApproachSingleMotor>();
            SetMotor(m_pMotor.get());
        }
        if (motion.iAction == THREAD_DO_MOVE_FORWARD_DCMOTOR)
        {
            ASSERT_TRUE(m_pMotor->RunMotor(true, true));
            ASSERT_TRUE(WaitForApproachStart());
            Board().SendWord(DPRAM_WORD_TRANSFER, 5);
            ASSERT_TRUE(Board().WaitUntil([&] { return m_pMotor->GetApproachSamples() > 0; }, TEST_BOUND_MS));
        }
        else if (motion.iAction == THREAD_DO_APPROACH_DCMOTOR)
        {
            Board().SetNoEcho(DO_STEP_AUTO_APPROACH);
            ASSERT_TRUE(m_pMotor->RunDspApproach(true));
            ASSERT_TRUE(Board().WaitUntil([&] { return BoardTook(DO_STEP_AUTO_APPROACH); }, TEST_BOUND_MS));
            EXPECT_TRUE(MotorOutputOn());
        }
        else
        {
            m_pMicro->m_iChangeSetPointLastSetPoint = 0;
            ASSERT_TRUE(m_pMotor->StartFindSetPoint());
            ASSERT_TRUE(Board().WaitUntil([&] { return !SetPointsSent().empty(); }, TEST_BOUND_MS));
        }
        EXPECT_EQ(m_pThread->GetAck(), motion.iAction) << motion.pszMotion;
        SetMotor(nullptr);
        m_pMotor.reset();
        // The thread is out of the engine's loop before the engine has gone.
        EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING) << motion.pszMotion;
        EXPECT_TRUE(MotorAtRest()) << motion.pszMotion;
        Board().SendWord(DPRAM_WORD_TRANSFER, 0);
        Board().ClearActionRecords();
    }
    EXPECT_EQ(CountLogLines("[CApproachMotor::FindSetPoint] Exits (new action=0)"), 1);
}

TEST_F(ApproachEngineTest, TheDocumentMakesTheEngineOfItsHeadsApproachType)
{
    SetMotor(nullptr);
    struct Head_t
    {
        const char* pszApproach;
        bool bEngine;
    };
    const Head_t heads[] = {{"Burleigh", true},  {"DC Motor", true},
                            {"Veeco", true},     {"Molecular Imaging Interface Steps", true},
                            {"Inertial", false}, {"dc motor", false}};
    for (const Head_t& head : heads)
    {
        m_head.m_strApproach = head.pszApproach;
        {
            CDADoc doc;
            EXPECT_EQ(GetMotor() != nullptr, head.bEngine) << head.pszApproach;
            EXPECT_EQ(dynamic_cast<CApproachSingleMotor*>(GetMotor()) != nullptr, head.bEngine);
        }
        EXPECT_EQ(GetMotor(), nullptr);
    }
    SetMotor(m_pMotor.get());
}

TEST_F(ApproachEngineTest, TheSetPointSearchRaisesTheSetPointUntilZStopsMoving)
{
    StartThread();
    // Z follows the first set point by 1000 DAC units, then rests.
    ScriptZ({0.0f, 1000.0f, 1000.0f});
    const std::vector<PostedMessage_t> arrNotices = FindSetPoint(1.0);
    ASSERT_EQ(arrNotices.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(arrNotices[0].wParam), CApproachMotor::IN_RANGE_TEXT);
    EXPECT_EQ(arrNotices[0].lParam, 1);
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_FIND_SETPOINT_DCMOTOR);
    // Two rounds of the shipped increment, 10 thousandths of a DSP volt.
    ASSERT_EQ(PostsOf(WM_SCAN_BAR_SET_POINT).size(), 2u);
    EXPECT_NEAR(m_pMicro->m_iChangeSetPointLastSetPoint.load(), (1.0 + 0.01 + 0.01) * 3276.8, 2.0);
    EXPECT_EQ(CountLogLines("[CApproachMotor::FindSetPoint] Enters"), 1);
    EXPECT_EQ(CountLogLines("[CApproachMotor::FindSetPoint] INRANGE"), 1);
    m_pThread->SetAction(THREAD_DO_NOTHING);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
    EXPECT_EQ(CountLogLines("[CApproachMotor::FindSetPoint] Exits"), 1);
}

TEST_F(ApproachEngineTest, TheSetPointSearchStopsAtTheTopOfZAtTheLimitOfTheSetPointOrWithoutAReading)
{
    StartThread();
    struct Case_t
    {
        float fZ;
        double lfSetPoint;
        bool bChannels;
        const char* pszResult;
        const char* pszLog;
    };
    const Case_t cases[] = {
        // At or above 95 % of the range it stops at once; above 32760 the tip is not in range.
        {31129.0f, 1.0, true, CApproachMotor::IN_RANGE_TEXT, nullptr},
        {32760.0f, 1.0, true, CApproachMotor::NEAR_TO_RANGE_TEXT, nullptr},
        // The next set point would pass 10 DSP V.
        {0.0f, 9.995, true, CApproachMotor::IN_RANGE_TEXT, "would leave +-10 DSP V"},
        // A board that sends no channel values gives no move and no claim of range.
        {0.0f, 1.0, false, CApproachMotor::NEAR_TO_RANGE_TEXT, "No Z came from the board"},
    };
    for (const Case_t& c : cases)
    {
        if (c.bChannels)
            ScriptZ({c.fZ});
        else
            Board().SetChannelModel(nullptr);
        Board().ClearActionRecords();
        const std::vector<PostedMessage_t> arrNotices = FindSetPoint(c.lfSetPoint);
        ASSERT_EQ(arrNotices.size(), 1u) << c.fZ;
        EXPECT_STREQ(reinterpret_cast<const char*>(arrNotices[0].wParam), c.pszResult) << c.fZ;
        EXPECT_TRUE(SetPointsSent().empty()) << c.fZ;
        EXPECT_TRUE(!c.pszLog || LogContains(c.pszLog)) << c.pszLog;
        m_pThread->SetAction(THREAD_DO_NOTHING);
        ASSERT_TRUE(
            Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
    }
}

TEST_F(ApproachEngineTest, TheSetPointSearchEndsSilentlyWhenTheActionChanges)
{
    StartThread();
    // Z keeps moving, so the search goes on until it is told to stop.
    auto pZ = std::make_shared<std::atomic<float>>(0.0f);
    Board().SetChannelModel([pZ](CScriptedLockInBoard&, float* pfValues) { pfValues[20] = *pZ += 1000.0f; });
    m_pMicro->m_iChangeSetPointLastSetPoint = 0;
    ASSERT_TRUE(m_pMotor->StartFindSetPoint());
    ASSERT_TRUE(Board().WaitUntil([&] { return !SetPointsSent().empty(); }, TEST_BOUND_MS));
    m_pThread->SetAction(THREAD_DO_NOTHING);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
    EXPECT_TRUE(PostsOf(WM_APPROACH_NOTIFY).empty());
    EXPECT_EQ(CountLogLines("[CApproachMotor::FindSetPoint] Exits (new action=0)"), 1);
}

TEST_F(ApproachEngineTest, AnApproachWithoutTheSetPointRampsZBackAndTheTipMovesAlongTheLine)
{
    StartThread();
    struct Case_t
    {
        float fDistance;
        bool bRamp;
    };
    // sqrt(100) = 10 DAC units of distance over 1000 ms at 1000 Hz: 32767 / 10000 per loop.
    const Case_t cases[] = {
        {100.0f, true}, {-100.0f, true}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case_t& c : cases)
    {
        Board().ClearActionRecords();
        ClearPosts();
        ASSERT_TRUE(m_pMotor->RunMotor(true, true));
        ASSERT_TRUE(WaitForApproachStart());
        EXPECT_TRUE(BoardTook(DO_MOVE_XY_TO_LINE_CENTER));
        m_pDPRam->SetDPRamWord4(c.fDistance);
        Board().SendWord(DPRAM_WORD_TRANSFER, 3);
        ASSERT_TRUE(WaitForLoopEnd());
        m_pMotor->RunMotor(false, true);
        EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING);
        EXPECT_TRUE(MotorOff());
        EXPECT_TRUE(BoardTook(DO_MOVE_XY_TO_LINE_LEFT));
        EXPECT_EQ(BoardTook(DO_GET_CONTROLLER), c.bRamp) << c.fDistance;
        EXPECT_EQ(LogContains("No Z ramp for a distance that is not a number"), !c.bRamp);
        EXPECT_TRUE(BoardTook(DO_CONTROL_FEEDBACK));
        if (c.bRamp)
        {
            int iRate = 0;
            Board().ReadDPRam(DPRAM_WORD_FIRST_CONTROLLER + 1, &iRate);
            float fRate = 0.0f;
            std::memcpy(&fRate, &iRate, sizeof(fRate));
            EXPECT_NEAR(fRate, 32767.0 / 10000.0, 1e-5);
        }
        Board().SendWord(DPRAM_WORD_TRANSFER, 0);
    }
}

TEST_F(ApproachEngineTest, AConfirmedStepWithdrawsStepsWithTheMotorAndRampsZBack)
{
    StartThread();
    ConfirmWithdraws();
    m_pDPRam->SetDPRamWord4(400.0f);
    m_pMotor->StepApproach();
    m_pMotor->Step(true);
    ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_STEP_DONE).empty(); }, TEST_BOUND_MS));
    m_pMotor->StopStep();
    m_pMotor->Stop();
    const std::vector<CScriptedLockInBoard::ActionRecord_t> arrSteps =
        m_pLockInBoard->GetActionRecords(DO_STEP);
    ASSERT_EQ(arrSteps.size(), 1u);
    EXPECT_TRUE(BoardTook(DO_ZWITHDRAW_APPROACH));
    EXPECT_TRUE(BoardTook(DO_GET_CONTROLLER));
    EXPECT_TRUE(BoardTook(DO_MOVE_XY_TO_LINE_CENTER));
    EXPECT_TRUE(BoardTook(DO_MOVE_XY_TO_LINE_LEFT));
    EXPECT_TRUE(MotorOff());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING);
    EXPECT_FALSE(m_pMotor->IsMotorActionRunning());
}

TEST_F(ApproachEngineTest, TheOutputsAtRestLeaveTheMotorDriveAtZero)
{
    // A drive left on, then another output changed, as a motion's end does before the document goes.
    m_pio.SetMotorVoltage(40000);
    m_pio.SetDigitalSignal(APPROACH_SIGNAL_BIT, true, false, true, false);
    m_pio.ResetOutputs();
    EXPECT_EQ(DriveVoltages(), (std::vector<int>{32767, 0}));
}

TEST_F(ApproachEngineTest, AWithdrawDrivesTheMotorAwayFromTheSampleAndEndsWithItsDriveAtZero)
{
    StartThread();
    // The shipped 10 um/s: (10 + 5.1389) / 8.9583 V in DAC units.
    ASSERT_EQ(m_pMotor->GetSpeedDAC(), 5537);
    const struct
    {
        int iSign;
        int iDrive;
    } cases[] = {{1, -5537}, {-1, 5537}};
    for (const auto& test : cases)
    {
        m_head.m_iApproachSign = test.iSign;
        Board().ClearActionRecords();
        ASSERT_TRUE(m_pMotor->RunMotor(true, false));
        ASSERT_TRUE(Board().WaitUntil([&] { return !DriveVoltages().empty(); }, TEST_BOUND_MS)) << test.iSign;
        EXPECT_EQ(DriveVoltages(), std::vector<int>{test.iDrive});
        // The output is switched on before the motor is driven.
        int iLastWord = -1;
        for (const auto& record : m_pLockInBoard->GetActionRecords())
        {
            if (record.iAction == DO_CHANGE_MOTOR_VOLTAGE)
                break;
            if (record.iAction == DO_SET_DIGITAL_SIGNAL)
                iLastWord = record.arrParameters[1];
        }
        ASSERT_GE(iLastWord, 0) << test.iSign;
        EXPECT_EQ(iLastWord & (1 << APPROACH_SIGNAL_BIT), 0) << test.iSign;
        EXPECT_TRUE(MotorOutputOn());
        m_pMotor->RunMotor(false, false);
        ASSERT_TRUE(
            Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        EXPECT_EQ(DriveVoltages(), (std::vector<int>{test.iDrive, 0}));
        EXPECT_TRUE(MotorAtRest()) << test.iSign;
    }
    m_head.m_iApproachSign = 1;
}

// A control unit with a lock-in board and the given input gain.
class CGainElectronics : public CElectronics
{
public:
    explicit CGainElectronics(double lfInputGain) : m_lfInputGain(lfInputGain)
    {
        m_pLockIn = new CLockIn(0);
        AddLockIn(0, std::unique_ptr<CCommonLockIn>(m_pLockIn));
        SetElectronics(this);
    }
    ~CGainElectronics() override { SetElectronics(nullptr); }
    double GetInputGain(int /*iInput*/) const override { return m_lfInputGain; }

    CLockIn* m_pLockIn = nullptr;

private:
    double m_lfInputGain;
};

TEST_F(ApproachEngineTest, ADynamicApproachStopsAtTheAmplitudeReductionAndSlowsDownAtItsOwn)
{
    CGainElectronics unit(1.0);
    m_scanOptions.m_bDynamicMode = true;
    m_pMotor->SetAmplitudeReduction(5.0);
    m_pMotor->SetAmplitudeReductionToSlowDown(1.0);
    // The board checks the amplitude every 60 ms of its 1000 Hz below a resonance of 200 kHz,
    // every 30 ms from there.
    const struct
    {
        double lfResonanceHz;
        int iCheckPeriod;
    } cases[] = {{100000.0, 60}, {200000.0, 30}};
    for (const auto& test : cases)
    {
        unit.m_pLockIn->SetResonanceFrequency(test.lfResonanceHz);
        m_pMotor->SendApproachParameters();
        EXPECT_EQ(BoardParameter(280), std::bit_cast<int>(5.0f)) << test.lfResonanceHz;
        EXPECT_EQ(BoardParameter(271), std::bit_cast<int>(1.0f)) << test.lfResonanceHz;
        EXPECT_EQ(BoardParameter(270), test.iCheckPeriod) << test.lfResonanceHz;
    }
    m_scanOptions.m_bDynamicMode = false;
}

TEST_F(ApproachEngineTest, TheStopThresholdReachesTheBoardThroughTheFeedbackInputsCalibrationAndGain)
{
    CGainElectronics unit(2.0);
    CFeedback feedback;
    CTestInputChannel input("Channel 1", 1, 1);
    feedback.m_pChannel = &input;
    SetFeedback(&feedback);
    const struct FeedbackRegistration_t
    {
        ~FeedbackRegistration_t() { SetFeedback(nullptr); }
    } registration;
    m_head.m_lfPreamplifierGain = 10000.0;
    m_head.m_bPreamplifierInverted = false;
    const struct
    {
        const char* pszType;
        const char* pszApproach;
        double lfThreshold;
        const char* pszUnit;
        const char* pszInputUnit;
        double lfInputFactor;
        int iStop;
    } cases[] = {
        // 50 mV/nm stop at 50 mV: 0.5 V at the input, 1 DSP V after the gain, 3276 DAC units,
        // times the speed factor of a motor head.
        {"AFM", "DC Motor", 50.0, "mV/nm", "mV", 100.0, 9782},
        // Without the speed factor: an STM head's current (its preamplifier's 0.1 nA a volt, so
        // 6 DSP V) and a head whose approach is not a motor's (0.5 DSP V).
        {"STM", "DC Motor", 0.3, "nA", "nA", 0.1, 19660},
        {"AFM", "Veeco", 0.25, "V", "V", 1.0, 1638},
    };
    for (const auto& test : cases)
    {
        m_head.m_strType = test.pszType;
        m_head.m_strApproach = test.pszApproach;
        input.SetUnit(test.pszInputUnit, test.lfInputFactor, 0.0, 0);
        m_pMotor->SetForceThreshold(CMeasure(test.lfThreshold, test.pszUnit));
        m_pMotor->SendApproachParameters();
        EXPECT_EQ(BoardParameter(280), std::bit_cast<int>(static_cast<float>(test.iStop))) << test.pszUnit;
        EXPECT_EQ(BoardParameter(271), std::bit_cast<int>(static_cast<float>(test.iStop + 1)))
            << test.pszUnit;
    }
    m_head.m_strType = "AFM";
    m_head.m_strApproach = "DC Motor";
}

// The engine over a board that gives up on an action after half a second, so that a lost board
// costs little.
class MotorRestTest : public ApproachEngineTest
{
protected:
    MotorRestTest() { m_dwBoardBoundMs = 500; }
};

TEST_F(MotorRestTest, EveryWayOutOfEveryMotionLeavesTheMotorOffAndItsDriveAtZero)
{
    StartThread();
    SetClockHook(OffsetClock);
    enum eMotion_t
    {
        APPROACH,
        WITHDRAW,
        FINE_APPROACH,
        STEP
    };
    enum eEnd_t
    {
        STOPPED,
        LIMIT,
        ERROR,
        TIME_OUT,
        BOARD_LOST,
        ENGINE_DESTROYED,
        IN_RANGE
    };
    const struct
    {
        eMotion_t eMotion;
        eEnd_t eEnd;
        const char* pszCase;
    } rows[] = {
        {APPROACH, STOPPED, "approach stopped"},
        {APPROACH, LIMIT, "approach at a limit"},
        {APPROACH, ERROR, "approach in a state the board should not report"},
        {APPROACH, TIME_OUT, "approach after an hour"},
        {APPROACH, BOARD_LOST, "approach, board lost"},
        {APPROACH, ENGINE_DESTROYED, "approach, engine destroyed"},
        {WITHDRAW, STOPPED, "withdraw stopped"},
        {WITHDRAW, TIME_OUT, "withdraw after an hour"},
        {WITHDRAW, BOARD_LOST, "withdraw, board lost"},
        {WITHDRAW, ENGINE_DESTROYED, "withdraw, engine destroyed"},
        {FINE_APPROACH, STOPPED, "fine approach stopped"},
        {FINE_APPROACH, IN_RANGE, "fine approach in range"},
        {FINE_APPROACH, TIME_OUT, "fine approach after an hour"},
        {FINE_APPROACH, BOARD_LOST, "fine approach, board lost"},
        {FINE_APPROACH, ENGINE_DESTROYED, "fine approach, engine destroyed"},
        // The steps last: they have the board confirm every withdraw, the first one excepted.
        {STEP, ERROR, "step without a confirmed withdraw"},
        {STEP, STOPPED, "step done"},
        {STEP, BOARD_LOST, "step, board lost"},
        {STEP, ENGINE_DESTROYED, "step, engine destroyed"},
    };
    const auto Start = [&](eMotion_t eMotion)
    {
        switch (eMotion)
        {
        case APPROACH:
            return m_pMotor->RunMotor(true, true);
        case WITHDRAW:
            return m_pMotor->RunMotor(true, false);
        case FINE_APPROACH:
            return m_pMotor->RunDspApproach(true);
        case STEP:
            m_pMotor->Step(true);
            return TRUE;
        }
        return FALSE;
    };
    // As the panel ends each motion, by the user's hand or on the engine's notice.
    const auto Stop = [&](eMotion_t eMotion)
    {
        switch (eMotion)
        {
        case APPROACH:
        case WITHDRAW:
            m_pMotor->RunMotor(false, eMotion == APPROACH);
            break;
        case FINE_APPROACH:
            m_pMotor->RunDspApproach(false);
            break;
        case STEP:
            m_pMotor->StopStep();
            break;
        }
    };
    const auto Running = [&](eMotion_t eMotion)
    {
        switch (eMotion)
        {
        case APPROACH:
            return m_pMotor->GetApproachSamples() > 0;
        case FINE_APPROACH:
            return BoardTook(DO_STEP_AUTO_APPROACH);
        case STEP:
            // A step the board ends at once may be over before a look finds the motor on.
            return MotorOutputOn() || BoardTook(DO_STEP);
        case WITHDRAW:
            break;
        }
        return MotorOutputOn();
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        ClearPosts();
        Board().ClearActionRecords();
        if (row.eMotion == STEP && row.eEnd != ERROR)
            ConfirmWithdraws();
        // The board echoes its step approach only once it has ended it in range.
        if (row.eMotion == FINE_APPROACH)
            Board().SetNoEcho(DO_STEP_AUTO_APPROACH);
        // The step keeps the motor on long enough to be caught at it, or for ever.
        if (row.eMotion == STEP && row.eEnd == BOARD_LOST)
            Board().SetNoEcho(DO_STEP);
        if (row.eMotion == STEP && row.eEnd == ENGINE_DESTROYED)
            Board().SetResponse({DO_STEP, true, 300, {}});

        ASSERT_TRUE(Start(row.eMotion));
        if (row.eMotion == APPROACH)
        {
            ASSERT_TRUE(WaitForApproachStart());
            Board().SendWord(DPRAM_WORD_TRANSFER, 5);
        }
        if (row.eMotion != STEP || row.eEnd != ERROR)
        {
            ASSERT_TRUE(Board().WaitUntil([&] { return Running(row.eMotion); }, TEST_BOUND_MS));
        }

        switch (row.eEnd)
        {
        case STOPPED:
            if (row.eMotion == STEP)
            {
                ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_STEP_DONE).empty(); },
                                              TEST_BOUND_MS));
            }
            Stop(row.eMotion);
            break;
        case LIMIT:
        case ERROR:
        case TIME_OUT:
            if (row.eMotion == APPROACH && row.eEnd != TIME_OUT)
                Board().SendWord(DPRAM_WORD_TRANSFER, row.eEnd == LIMIT ? 3 : 7);
            if (row.eEnd == TIME_OUT)
            {
                // The loops' clocks start once they run: the hour goes on until they have seen
                // it; the fixture's waits follow the clock, this one real time.
                const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TEST_BOUND_MS);
                while (PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty() && std::chrono::steady_clock::now() < end)
                {
                    g_ulClockOffset += CApproachMotor::CONTINUOUS_MOTION_BOUND_MS;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            // The motion ended by itself, then the panel took the notice.
            ASSERT_TRUE(Board().WaitUntil(
                [&]
                {
                    return row.eMotion == STEP ? !PostsOf(WM_APPROACH_STEP_DONE).empty()
                                               : !PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty();
                },
                TEST_BOUND_MS));
            EXPECT_TRUE(Board().WaitUntil([&] { return MotorOff(); }, TEST_BOUND_MS)) << MotorAtRest();
            Stop(row.eMotion);
            break;
        case IN_RANGE:
            Board().SendWord(DPRAM_WORD_ACTION_ACK, DO_STEP_AUTO_APPROACH);
            ASSERT_TRUE(
                Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_NOTIFY).empty(); }, TEST_BOUND_MS));
            EXPECT_TRUE(Board().WaitUntil([&] { return MotorOff(); }, TEST_BOUND_MS)) << MotorAtRest();
            Stop(row.eMotion);
            break;
        case BOARD_LOST:
            LoseBoard(true);
            if (row.eMotion == STEP)
            {
                ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_STEP_DONE).empty(); },
                                              TEST_BOUND_MS));
            }
            Stop(row.eMotion);
            break;
        case ENGINE_DESTROYED:
            SetMotor(nullptr);
            m_pMotor.reset();
            break;
        }

        EXPECT_TRUE(
            Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        EXPECT_TRUE(MotorAtRest());
        LoseBoard(false);
        Board().SendWord(DPRAM_WORD_TRANSFER, 0);
        if (!m_pMotor)
        {
            m_pMotor = std::make_unique<CApproachSingleMotor>();
            SetMotor(m_pMotor.get());
        }
    }
}

// The motor panel over the engine of a "DC Motor" head; every box is answered Yes and recorded.
TEST_F(MotorPanelTest, ApproachRunsUntilInRangeAndGivesTheButtonBack)
{
    StartThread();
    CDialogMotor& panel = Panel();
    EXPECT_FALSE(panel.IsWindowVisible());
    EXPECT_EQ(panel.GetApproachType(), "DC Motor");
    EXPECT_EQ(Text(IDC_CHECK_MOVEFOR), "&Approach");
    EXPECT_TRUE(panel.GetDlgItem(IDC_BUTTON_STEPFOR)->IsWindowEnabled());
    EXPECT_TRUE(panel.GetDlgItem(IDC_CHECK_FULL_AUTO_APPROACH)->IsWindowEnabled());
    Click(IDC_CHECK_MOVEFOR);
    // The Z gain of 1 is below what an approach wants: asked, and answered Yes.
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Z Gain should be 10 when approaching.\nContinue anyway?");
    EXPECT_EQ(Text(IDC_CHECK_MOVEFOR), "&Stop");
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_MOVE_FORWARD_DCMOTOR);
    EXPECT_TRUE(m_pMotor->IsApproaching());
    EXPECT_FALSE(panel.GetDlgItem(IDC_CHECK_MOVEBACK)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_BUTTON_STEPFOR)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_CHECK_FULL_AUTO_APPROACH)->IsWindowEnabled());
    ASSERT_TRUE(WaitForApproachStart());
    Board().SendWord(DPRAM_WORD_TRANSFER, 1);
    ASSERT_TRUE(WaitForLoopEnd());
    Deliver(WM_APPROACH_NOTIFY);
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[1], "In Range");
    EXPECT_EQ(Text(IDC_CHECK_MOVEFOR), "&Approach");
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
    // With the Z gain an approach wants there is no question.
    m_topo.SetZGain(10.0);
    Click(IDC_CHECK_MOVEFOR);
    EXPECT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_TRUE(m_pMotor->IsApproaching());
    Click(IDC_CHECK_MOVEFOR);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
}

TEST_F(MotorPanelTest, ALimitOrADeafThreadEndsTheApproachWithAMessageAndTheMotorOff)
{
    StartThread();
    Panel();
    Click(IDC_CHECK_MOVEFOR);
    ASSERT_TRUE(WaitForApproachStart());
    Board().SendWord(DPRAM_WORD_TRANSFER, 3);
    ASSERT_TRUE(WaitForLoopEnd());
    Deliver(WM_APPROACH_LIMITS_EXCEEDED);
    EXPECT_EQ(m_arrBoxes.back(), CDialogMotor::LIMITS_TEXT);
    EXPECT_EQ(Text(IDC_CHECK_MOVEFOR), "&Approach");
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());

    // A DSP thread that takes no action.
    m_pThread->SetAction(THREAD_FINISH);
    m_pThread->Stop(TRUE);
    SetClockHook(JumpingClock);
    Click(IDC_CHECK_MOVEFOR);
    SetClockHook(nullptr);
    EXPECT_EQ(m_arrBoxes.back(), CDialogMotor::NO_THREAD_TEXT);
    EXPECT_EQ(Text(IDC_CHECK_MOVEFOR), "&Approach");
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(MotorOff());
}

TEST_F(MotorPanelTest, WithdrawStepAndSetPointSearchRunFromTheirButtons)
{
    StartThread();
    CDialogMotor& panel = Panel();
    Click(IDC_CHECK_MOVEBACK);
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_MOVE_BACKWARD_DCMOTOR);
    EXPECT_EQ(Text(IDC_CHECK_MOVEBACK), "&Stop");
    EXPECT_FALSE(MotorOff());
    // Busy: the panel does not close.
    panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(m_arrBoxes.back(), CDialogMotor::CANNOT_CLOSE_TEXT);
    Click(IDC_CHECK_MOVEBACK);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
    EXPECT_EQ(Text(IDC_CHECK_MOVEBACK), "&Withdraw");

    ConfirmWithdraws();
    Click(IDC_BUTTON_STEPBACK);
    ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_STEP_DONE).empty(); }, TEST_BOUND_MS));
    Deliver(WM_APPROACH_STEP_DONE);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_EQ(m_pLockInBoard->GetActionRecords(DO_STEP).size(), 1u);

    ScriptZ({0.0f});
    m_pMicro->m_iChangeSetPointLastSetPoint = 3277;
    Click(IDC_CHECK_FIND_SETPOINT);
    EXPECT_TRUE(m_pMotor->IsFindingSetPoint());
    ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_NOTIFY).empty(); }, TEST_BOUND_MS));
    Deliver(WM_APPROACH_NOTIFY);
    EXPECT_EQ(m_arrBoxes.back(), CApproachMotor::IN_RANGE_TEXT);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(panel.IsDlgButtonChecked(IDC_CHECK_FIND_SETPOINT), 0u);
    EXPECT_TRUE(ThreadIdle());
}

TEST_F(MotorPanelTest, GamepadTriggersStartAndStopAndAPanelDestroyedMidMotionStopsIt)
{
    StartThread();
    Panel();
    m_pPanel->SendMessage(WM_JOYSTICK_R2, 1, 0);
    EXPECT_TRUE(m_pMotor->IsApproaching());
    m_pPanel->SendMessage(WM_JOYSTICK_R1, 1, 0);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    m_pPanel->SendMessage(WM_JOYSTICK_R1, 1, 0);
    EXPECT_TRUE(m_pMotor->IsWithdrawing());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_MOVE_BACKWARD_DCMOTOR);
    m_pPanel.reset();
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING);
    EXPECT_TRUE(MotorOff());
    EXPECT_TRUE(m_pIni->HasKey("Motor Approach", "Motor's step time"));
}

TEST_F(MotorPanelTest, FineApproachRunsTheBoardsStepApproachWithItsParametersLocked)
{
    StartThread();
    CDialogMotor& panel = Panel();
    m_topo.SetZGain(10.0);
    // The board's step approach runs until it echoes it, in range: this one never does.
    Board().SetNoEcho(DO_STEP_AUTO_APPROACH);
    EXPECT_TRUE(panel.GetDlgItem(IDC_CHECK_FINE_APPROACH)->IsWindowEnabled());
    Click(IDC_CHECK_FINE_APPROACH);
    EXPECT_TRUE(m_pMotor->IsFineApproach());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_APPROACH_DCMOTOR);
    EXPECT_EQ(Text(IDC_CHECK_FINE_APPROACH), "&Stop");
    EXPECT_FALSE(panel.GetDlgItem(IDC_CHECK_MOVEFOR)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_EDIT_FINE_APPROACH_STEPTIME)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_EDIT_MOTOR_VOLTAGE)->IsWindowEnabled());
    ASSERT_TRUE(Board().WaitUntil([&] { return BoardTook(DO_STEP_AUTO_APPROACH); }, TEST_BOUND_MS));
    EXPECT_FALSE(MotorOff());
    // Busy: the panel does not close.
    panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(m_arrBoxes.back(), CDialogMotor::CANNOT_CLOSE_TEXT);

    Click(IDC_CHECK_FINE_APPROACH);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_SCANXY);
    EXPECT_EQ(Text(IDC_CHECK_FINE_APPROACH), "&Fine Approach");
    EXPECT_TRUE(panel.GetDlgItem(IDC_EDIT_FINE_APPROACH_STEPTIME)->IsWindowEnabled());
    EXPECT_TRUE(MotorOff());
    m_pThread->SetAction(THREAD_DO_NOTHING);
    EXPECT_TRUE(ThreadIdle());
}

TEST_F(MotorPanelTest, ThePreviewShowsACopyOfTheApproachCurve)
{
    StartThread();
    SetClockHook(OffsetClock);
    CDialogMotor& panel = Panel();
    m_topo.SetZGain(10.0);
    Click(IDC_CHECK_MOVEFOR);
    ASSERT_TRUE(WaitForApproachStart());
    Board().SendWord(DPRAM_WORD_GENERAL, (2000 << 16) | 1000);
    Board().SendWord(DPRAM_WORD_TRANSFER, 5);
    for (int i = 0; i < 4; ++i)
    {
        const int iSamples = m_pMotor->GetApproachSamples();
        ASSERT_TRUE(
            Board().WaitUntil([&] { return m_pMotor->GetApproachSamples() != iSamples; }, TEST_BOUND_MS));
        g_ulClockOffset += 500;
    }
    Deliver(WM_APPROACH_CURVE_UPDATE);
    const CCurve* pShown = panel.GetShownApproachCurve();
    ASSERT_NE(pShown, nullptr);
    const int iShown = pShown->GetNumberOfPoints(0);
    EXPECT_GE(iShown, 4);
    ASSERT_EQ(pShown->GetNumberOfLines(), 5);
    EXPECT_NEAR(pShown->GetY(4, 0), 1000 * 10.0 / 32768.0, 1e-9);
    EXPECT_NEAR(pShown->GetY(3, 0), 2000 * 10.0 / 32768.0, 1e-9);
    // The copy stays as it was while the engine's curve grows.
    const int iBefore = m_pMotor->GetApproachSamples();
    g_ulClockOffset += 500;
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pMotor->GetApproachSamples() != iBefore; }, TEST_BOUND_MS));
    EXPECT_EQ(pShown->GetNumberOfPoints(0), iShown);
    Click(IDC_CHECK_MOVEFOR);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(MotorOff());
    SetClockHook(nullptr);
}

TEST_F(MotorPanelTest, EachScanModeShowsItsOwnSearchIncrementAndThreshold)
{
    CDialogMotor& panel = Panel();
    // The shipped static mode: the set-point increment (10) and the force slope of a DC motor.
    EXPECT_EQ(Text(IDC_STATIC_MOTOR_LAST_Z_INC), "SetPoint Increment (mV)");
    EXPECT_EQ(Text(IDC_STATIC_MOTOR_FORCE_DIFFERENCE), "Force slope to stop (mV/nm):");
    EXPECT_EQ(StringToDouble(Text(IDC_EDIT_LAST_Z_INC)), 10.0);
    panel.SetDlgItemText(IDC_EDIT_LAST_Z_INC, "12");
    m_scanOptions.m_bDynamicMode = true;
    panel.SetDynamicLayout();
    EXPECT_EQ(Text(IDC_STATIC_MOTOR_LAST_Z_INC), "Last Z Increment (nm):");
    EXPECT_EQ(Text(IDC_STATIC_MOTOR_FORCE_DIFFERENCE), "Amplitude reduction to Range (%):");
    EXPECT_EQ(m_pMotor->GetSetPointIncrement(), 12.0);
    EXPECT_EQ(StringToDouble(Text(IDC_EDIT_LAST_Z_INC)), 20.0);
    // Typing the stop reduction sets the slow-down reduction to a quarter of it.
    panel.SetDlgItemText(IDC_EDIT_FORCE_DIFFERENCE, "8");
    EXPECT_EQ(StringToDouble(Text(IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN)), 2.0);
    panel.SetDlgItemText(IDC_EDIT_LAST_Z_INC, "25");
    m_scanOptions.m_bDynamicMode = false;
    panel.SetStaticLayout(false);
    EXPECT_EQ(m_pMotor->GetLastZIncrement(), 25.0);
    EXPECT_EQ(StringToDouble(Text(IDC_EDIT_LAST_Z_INC)), 12.0);
}

TEST_F(MotorPanelTest, TheZBarShowsTheScansZAndIsLightGreenDuringTheFineApproach)
{
    StartThread();
    m_pDPRam->SetDPRamWord5(16384);
    m_topo.SetZGain(10.0);
    CDialogMotor& panel = Panel();
    CButtonMaxMinLevel& bar = panel.GetZBar();
    EXPECT_TRUE(bar.m_bVertical);
    EXPECT_FALSE(bar.m_bScaleStrip);
    EXPECT_NEAR(bar.GetUpperLevel(), 16384.0 / 32767.0, 1e-6);
    EXPECT_EQ(bar.GetLowerLevel(), -1.0f);
    EXPECT_EQ(bar.GetBarColor(), CDialogMotor::Z_BAR_IDLE_COLOUR);
    EXPECT_EQ(Text(IDC_STATIC_BAR_TITLE), "Z-Piezo\nposition");

    Click(IDC_CHECK_FINE_APPROACH);
    ASSERT_TRUE(m_pMotor->IsFineApproach());
    EXPECT_EQ(bar.GetBarColor(), CDialogMotor::Z_BAR_BUSY_COLOUR);
    m_pDPRam->SetDPRamWord5(-40000);
    panel.SendMessage(WM_Z_POSITION_CHANGED, 0, 0);
    EXPECT_EQ(bar.GetUpperLevel(), -1.0f) << "held to the converter's range";
    Click(IDC_CHECK_FINE_APPROACH);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_EQ(bar.GetBarColor(), CDialogMotor::Z_BAR_IDLE_COLOUR);
    m_pThread->SetAction(THREAD_DO_NOTHING);
    EXPECT_TRUE(ThreadIdle());
}

TEST_F(MotorPanelTest, ScrollBarsStepTheirEditsAndTheTipsFollowTheSpeedAndStepTime)
{
    CDialogMotor& panel = Panel();
    const auto Scroll = [&](int nScrollID, UINT nCode)
    {
        panel.SendMessage(WM_HSCROLL, MAKEWPARAM(nCode, 0),
                          reinterpret_cast<LPARAM>(panel.GetDlgItem(nScrollID)->m_hWnd));
        PumpPendingMessages();
    };
    // Static mode: a step of the force slope reaches the engine at once, in its unit.
    const double lfSlope = Value(IDC_EDIT_FORCE_DIFFERENCE);
    Scroll(IDC_SCROLL_FORCE_DIFFERENCE, SB_LINERIGHT);
    const double lfStepped = Value(IDC_EDIT_FORCE_DIFFERENCE);
    EXPECT_GT(lfStepped, lfSlope);
    EXPECT_NEAR(m_pMotor->GetForceThresholdMeasure().GetValue("mV/nm"), lfStepped, 1e-9);
    // Only the arrows step.
    Scroll(IDC_SCROLL_FORCE_DIFFERENCE, SB_PAGERIGHT);
    EXPECT_EQ(Value(IDC_EDIT_FORCE_DIFFERENCE), lfStepped);

    // The step time steps by 1 ms, and the step distance's tip follows it.
    const int iStepTime = panel.GetStepTime();
    Scroll(IDC_SCROLL_STEPNUMBER, SB_LINELEFT);
    EXPECT_EQ(panel.GetStepTime(), std::max(iStepTime - 1, 1));
    ToolTipRecord record;
    ASSERT_TRUE(
        panel.GetToolTip()->GetTool(record, panel.GetDlgItem(IDC_SCROLL_STEPNUMBER), IDC_SCROLL_STEPNUMBER));
    CString strExpected;
    strExpected.Format("Motor step distance: %.2f \xB5m (aprox.)",
                       panel.GetSpeedValue() * panel.GetStepTime() / 1000.0);
    EXPECT_EQ(record.strText, strExpected);
    ASSERT_TRUE(panel.GetToolTip()->GetTool(record, panel.GetDlgItem(IDC_EDIT_MOTOR_VOLTAGE),
                                            IDC_EDIT_MOTOR_VOLTAGE));
    strExpected.Format("Approach speed: %.2f %s (%.2f V)", panel.GetSpeedValue(),
                       m_pMotor->GetSpeed().GetUnit().GetString(), m_pMotor->GetMotorVoltage());
    EXPECT_EQ(record.strText, strExpected);
    EXPECT_EQ(Text(IDC_STATIC_MOTOR_VOLTAGE), "Motor speed (" + m_pMotor->GetSpeed().GetUnit() + "):");
    // Dynamic mode: the stop reduction and the slow-down one go together.
    m_scanOptions.m_bDynamicMode = true;
    panel.SetDynamicLayout();
    Scroll(IDC_SCROLL_FORCE_DIFFERENCE, SB_LINERIGHT);
    EXPECT_EQ(m_pMotor->GetAmplitudeReduction(), Value(IDC_EDIT_FORCE_DIFFERENCE));
    Scroll(IDC_SCROLL_AMP_REDUCTION_TO_SLOW_DOWN, SB_LINERIGHT);
    EXPECT_EQ(m_pMotor->GetAmplitudeReductionToSlowDown(), Value(IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN));
}

TEST_F(MotorPanelTest, AMotorRunAtAFrequencyStepsByWholeMotorPeriods)
{
    m_head.m_strApproach = "Molecular Imaging Interface Steps";
    m_pMotor->SetSpeed(CMeasure(20.0, "Hz"));
    CDialogMotor& panel = Panel();
    EXPECT_EQ(Text(IDC_STATIC_MOTOR_VOLTAGE), "Motor Frequency (Hz):");
    CNumericEdit* pStepTime = static_cast<CNumericEdit*>(panel.GetDlgItem(IDC_EDIT_STEP_TIME));
    CNumericEdit* pFineTime = static_cast<CNumericEdit*>(panel.GetDlgItem(IDC_EDIT_FINE_APPROACH_STEPTIME));
    // 20 Hz: 50 ms a period.
    const struct
    {
        CNumericEdit* pEdit;
        double lfTyped;
        double lfShown;
    } cases[] = {{pStepTime, 120.0, 100.0},
                 {pStepTime, 130.0, 150.0},
                 {pStepTime, 10.0, 50.0},
                 {pFineTime, 60000.0, 50000.0},
                 {pFineTime, 20.0, 50.0}};
    // What is typed snaps to a period, and leaving the field holds it within its range.
    for (const auto& test : cases)
    {
        test.pEdit->SetValue(test.lfTyped);
        test.pEdit->SendMessage(WM_KILLFOCUS, 0, 0);
        PumpPendingMessages();
        EXPECT_DOUBLE_EQ(test.pEdit->GetValue(), test.lfShown) << test.lfTyped;
    }
    EXPECT_EQ(m_pMotor->GetStepTimeInApproach(), 50) << "the engine takes what was left";
    // A new frequency gives new periods, and the engine takes the times.
    panel.SetDlgItemText(IDC_EDIT_MOTOR_VOLTAGE, "40");
    panel.SendMessage(
        WM_NUMERIC_ENTER, 0,
        reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(panel.GetDlgItem(IDC_EDIT_MOTOR_VOLTAGE))));
    pStepTime->SetValue(130.0);
    EXPECT_DOUBLE_EQ(pStepTime->GetValue(), 125.0);
    panel.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pStepTime));
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 125);
    EXPECT_EQ(m_pMotor->GetMotorFrequency(), 40.0);
    ToolTipRecord record;
    ASSERT_TRUE(panel.GetToolTip()->GetTool(record, panel.GetDlgItem(IDC_EDIT_MOTOR_VOLTAGE),
                                            IDC_EDIT_MOTOR_VOLTAGE));
    EXPECT_EQ(record.strText, "Motor Frequency: 40.00 Hz");
    // The throttle leaves a frequency alone.
    panel.ApplyThrottle(1.0);
    EXPECT_EQ(panel.GetSpeedValue(), 40.0);
}

// A gamepad scripted through a pipe, whose reader posts to the panel.
class MotorPanelGamepadTest : public MotorPanelTest
{
protected:
    void TearDown() override
    {
        if (m_pPanel)
            m_pPanel->SetGamepad(nullptr);
        m_gamepad.Unplug();
        MotorPanelTest::TearDown();
    }
    CJoystick& Gamepad()
    {
        CJoystick& reader = m_gamepad.Plug(m_pPanel->m_hWnd);
        m_pPanel->SetGamepad(&reader);
        return reader;
    }

    CTestGamepad m_gamepad;
};

TEST_F(MotorPanelGamepadTest, TheThrottleSetsTheSpeedAndCommandsPauseTheGamepad)
{
    StartThread();
    CDialogMotor& panel = Panel();
    CJoystick& gamepad = Gamepad();
    const double lfMaximum = std::fabs(CApproachMotor::VoltsToSpeed(10.0, m_pMotor->GetSpeed().GetUnit()));
    // The throttle is the right stick's horizontal axis on this model: full right is half speed.
    const struct
    {
        int iRaw;
        double lfSpeed;
    } throttles[] = {{255, 0.5 * lfMaximum}, {0, lfMaximum}};
    for (const auto& throttle : throttles)
    {
        m_gamepad.Pad().Axis(ABS_Z, throttle.iRaw);
        ASSERT_TRUE(gamepad.Poll(true));
        PumpPendingMessages();
        EXPECT_NEAR(panel.GetSpeedValue(), throttle.lfSpeed, 0.01) << throttle.iRaw;
    }
    // A command keeps the gamepad quiet while it asks, and lets it post again after.
    std::vector<bool> arrPolling;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t&)
        {
            arrPolling.push_back(gamepad.IsPolling());
            return IDYES;
        });
    Click(IDC_CHECK_MOVEFOR);
    ASSERT_EQ(arrPolling.size(), 1u) << "the Z gain question";
    EXPECT_FALSE(arrPolling[0]);
    EXPECT_TRUE(gamepad.IsPolling());
    Click(IDC_CHECK_MOVEFOR);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());

    // Interfaces that drive their own motor take no speed.
    for (const char* pszApproach : {"Molecular Imaging Interface", "Veeco"})
    {
        m_head.m_strApproach = pszApproach;
        CDialogMotor& other = Panel();
        other.ShowWindow(SW_SHOW);
        EXPECT_FALSE(other.GetDlgItem(IDC_EDIT_MOTOR_VOLTAGE)->IsWindowVisible()) << pszApproach;
        const double lfSpeed = other.GetSpeedValue();
        other.ApplyThrottle(1.0);
        EXPECT_EQ(other.GetSpeedValue(), lfSpeed) << pszApproach;
    }
}

TEST_F(MotorPanelTest, TheWithdrawBesideTheBarStandsInWhileAdvancedIsFolded)
{
    StartThread();
    CDialogMotor& panel = Panel();
    panel.ShowWindow(SW_SHOW);
    panel.UpdateWindow();
    PumpPendingMessages();
    ASSERT_FALSE(panel.IsPanelExpanded(IDC_STATIC_MOTOR_ADVANCED));
    CWnd* pShortcut = panel.GetDlgItem(IDC_CHECK_FAA_MOVEBACK);
    EXPECT_TRUE(pShortcut->IsWindowVisible());
    EXPECT_TRUE(pShortcut->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_CHECK_MOVEBACK)->IsWindowVisible()) << "folded away";
    Click(IDC_CHECK_FAA_MOVEBACK);
    EXPECT_TRUE(m_pMotor->IsWithdrawing());
    EXPECT_EQ(Text(IDC_CHECK_FAA_MOVEBACK), "&Stop");
    EXPECT_EQ(panel.IsDlgButtonChecked(IDC_CHECK_FAA_MOVEBACK), 1u);
    Click(IDC_CHECK_FAA_MOVEBACK);
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_TRUE(ThreadIdle());
    EXPECT_EQ(Text(IDC_CHECK_FAA_MOVEBACK), "&Withdraw");

    panel.ExpandPanel(IDC_STATIC_MOTOR_ADVANCED, true);
    EXPECT_FALSE(pShortcut->IsWindowVisible());
    EXPECT_FALSE(pShortcut->IsWindowEnabled());
    EXPECT_TRUE(panel.GetDlgItem(IDC_CHECK_MOVEBACK)->IsWindowVisible());
    // Static mode hides the slow-down reduction, dynamic mode shows it.
    EXPECT_FALSE(panel.GetDlgItem(IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN)->IsWindowVisible());
    m_scanOptions.m_bDynamicMode = true;
    panel.SetDynamicLayout();
    EXPECT_TRUE(panel.GetDlgItem(IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN)->IsWindowVisible());
    // Folded again, a control the layout shows stays folded away until the panel opens.
    panel.ExpandPanel(IDC_STATIC_MOTOR_ADVANCED, false);
    m_scanOptions.m_bDynamicMode = false;
    panel.SetStaticLayout(false);
    m_scanOptions.m_bDynamicMode = true;
    panel.SetDynamicLayout();
    EXPECT_FALSE(panel.GetDlgItem(IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN)->IsWindowVisible());
    panel.ExpandPanel(IDC_STATIC_MOTOR_ADVANCED, true);
    EXPECT_TRUE(panel.GetDlgItem(IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN)->IsWindowVisible());
    m_scanOptions.m_bDynamicMode = false;
    panel.SetStaticLayout(false);
    panel.ExpandPanel(IDC_STATIC_MOTOR_ADVANCED, false);
    panel.ExpandPanel(IDC_STATIC_MOTOR_ADVANCED, true);
    EXPECT_FALSE(panel.GetDlgItem(IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN)->IsWindowVisible());
}

TEST_F(MotorPanelTest, TheGreenBarAnswerHoldsForEveryPanelAndTheZGainAnswerForItsOwn)
{
    StartThread();
    m_pDPRam->SetDPRamWord5(-100);
    SetMessageBoxTestHook(
        [this](const MessageBoxParams_t& params)
        {
            m_arrBoxes.push_back(params.strText);
            return IDYES | static_cast<int>(MB_CHECKBOXCHECKED);
        });
    const auto Approach = [&]
    {
        Click(IDC_CHECK_MOVEFOR);
        EXPECT_TRUE(m_pMotor->IsApproaching());
        Click(IDC_CHECK_MOVEFOR);
        EXPECT_TRUE(ThreadIdle());
    };
    Panel();
    Approach();
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[0], "Z Gain should be 10 when approaching.\nContinue anyway?");
    EXPECT_EQ(m_arrBoxes[1], "Green bar should be above half range when approaching.\nContinue anyway?");
    Approach();
    EXPECT_EQ(m_arrBoxes.size(), 2u) << "neither is asked again by this panel";
    // Another panel asks for the Z gain again, not for the green bar.
    Panel();
    Approach();
    ASSERT_EQ(m_arrBoxes.size(), 3u);
    EXPECT_EQ(m_arrBoxes[2], "Z Gain should be 10 when approaching.\nContinue anyway?");
}

TEST_F(MotorPanelTest, AMotionTurnsTheLaserOnWithACautionAndHoldsItsSwitch)
{
    StartThread();
    CElectronics unit;
    SetElectronics(&unit);
    Panel();
    Click(IDC_CHECK_MOVEBACK);
    ASSERT_TRUE(m_pMotor->IsWithdrawing());
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{"Caution! Laser will be turned on for motion"});
    EXPECT_TRUE(unit.IsLaserOn());
    EXPECT_FALSE(unit.IsLaserControlEnabled()) << "the laser's switch waits for the motion's end";
    Click(IDC_CHECK_MOVEBACK);
    EXPECT_TRUE(ThreadIdle());
    EXPECT_TRUE(unit.IsLaserControlEnabled());

    // A tuning fork is read without a laser.
    unit.SetLaser(false, false, false);
    m_arrBoxes.clear();
    m_head.m_strType = "Tuning Fork";
    Click(IDC_CHECK_MOVEBACK);
    ASSERT_TRUE(m_pMotor->IsWithdrawing());
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_FALSE(unit.IsLaserOn());
    Click(IDC_CHECK_MOVEBACK);
    EXPECT_TRUE(ThreadIdle());
    m_pPanel.reset();
    SetElectronics(nullptr);
}
