#include "acquisition/ApproachMultipleDCMotor.h"

#include <memory>

#include "acquisition/ApproachPellumar.h"
#include "devices/BaseMultipleDCMotor.h"
#include "devices/DummyElectronics.h"
#include "dsp/DummyDsp.h"
#include "modes/ApproachTestFixture.h"

namespace
{
// The engine of the heads with three DC motors, over the scripted board and a simulated unit
// that holds the head's motor driver.
class MultipleDCMotorEngineTest : public ApproachEngineTest
{
protected:
    void SetUp() override
    {
        ApproachEngineTest::SetUp();
        m_head.m_strApproach = "Multiple DC Motor";
        m_pUnit = std::make_unique<CDummyElectronics>();
        SetElectronics(m_pUnit.get());
        m_pUnit->Initialize(nullptr);
        m_pEngine = std::make_unique<CApproachMultipleDCMotor>();
    }
    void TearDown() override
    {
        m_pEngine.reset();
        SetElectronics(nullptr);
        m_pUnit.reset();
        ApproachEngineTest::TearDown();
    }

    std::unique_ptr<CDummyElectronics> m_pUnit;
    std::unique_ptr<CApproachMultipleDCMotor> m_pEngine;
};
} // namespace

TEST_F(MultipleDCMotorEngineTest, TheMotorsThatMoveShareTheSpeedAndReachTheBoardAsOneWord)
{
    // No Z motor on counts as one: a third of the three motors' factor.
    EXPECT_NEAR(m_pEngine->GetSpeedFactor(), 2.9861, 1e-4);
    m_pEngine->SetZMotor(true, 0, true);
    m_pEngine->SetZMotor(false, 2, true);
    EXPECT_EQ(m_pEngine->CountActiveZMotors(), 2);
    EXPECT_EQ(m_pEngine->GetZDirection(0), 1);
    EXPECT_EQ(m_pEngine->GetZDirection(2), -1) << "the DC heads take no approach sign";
    EXPECT_NEAR(m_pEngine->GetSpeedFactor(), 2.0 / 3.0 * 8.9583, 1e-9);
    m_pEngine->SetLateralDirections(1, 0);
    ASSERT_NE(m_pUnit->GetMotorDriver(), nullptr);
    m_pEngine->SendMotorSelection();
    EXPECT_EQ(BoardParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 13);
    // The step mode stops the lateral motors, whatever it chooses.
    m_pEngine->SetStepMode(true);
    EXPECT_TRUE(m_pEngine->IsStepMotion());
    EXPECT_EQ(m_pEngine->GetXDirection(), 0);
    m_pEngine->SetAllZMotors(true, true);
    m_pEngine->SendMotorSelection();
    EXPECT_EQ(BoardParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 7);
    EXPECT_NEAR(m_pEngine->GetSpeedFactor(), 8.9583, 1e-9);
    m_pEngine->SetAllZMotors(true, false);
    EXPECT_EQ(m_pEngine->CountActiveZMotors(), 0);
    // The DC heads ramp their speed as the single motor does.
    EXPECT_TRUE(m_pEngine->UsesAccelerationRamp());
}

TEST_F(MultipleDCMotorEngineTest, TheProcessNamesTheMotionAndIdleClearsTheRunningFlag)
{
    EXPECT_EQ(CApproachMultipleDCMotor::GetProcessName(9), "MDCMP_MultipleWithdrawZ1");
    EXPECT_EQ(CApproachMultipleDCMotor::GetProcessName(17), "MDCMP_MultipleMoveYPlus");
    EXPECT_EQ(CApproachMultipleDCMotor::GetProcessName(18), "MDCMP Unknown (18)");
    SetMotor(m_pEngine.get());
    m_pEngine->SetProcess(CApproachMultipleDCMotor::MDCMP_AutoApproach);
    EXPECT_TRUE(m_pEngine->IsAutoApproach());
    EXPECT_TRUE(m_pEngine->IsBusy());
    EXPECT_FALSE(m_pEngine->IsFullAutoApproach()) << "the full automatic approach is the single motor's";
    m_pEngine->SetMotorActionRunning(true);
    m_pEngine->Stop();
    EXPECT_FALSE(m_pEngine->IsBusy());
    EXPECT_FALSE(m_pEngine->IsMotorActionRunning());
    SetMotor(m_pMotor.get());
}

TEST_F(MultipleDCMotorEngineTest, ThePiezoMotorHeadsMoveWithoutARampAndTheSteppedHeadsTakeTheApproachSign)
{
    m_head.m_strApproach = "Multiple Piezomotor";
    m_head.m_iApproachSign = -1;
    CApproachPellumar engine;
    EXPECT_FALSE(engine.UsesAccelerationRamp());
    for (const double lfSpeed : {0.0, 600.0, 4000.0})
    {
        engine.SetSpeed(CMeasure(lfSpeed, "sps"));
        EXPECT_EQ(engine.GetAccelerationSteps(false), 0) << lfSpeed;
    }
    engine.SetZMotor(true, 1, true);
    EXPECT_EQ(engine.GetZDirection(1), -1);
    m_head.m_strApproach = "Pellumar";
    engine.SetZMotor(true, 1, true);
    EXPECT_EQ(engine.GetZDirection(1), 1);
}

TEST_F(MultipleDCMotorEngineTest, TheSimulatedBoardsTipFollowsTheZMotorsAtAThirdOfTheFullRateEach)
{
    // The engines tell the board how their motion moves the tip: each Z motor a third, towards
    // the sample positive, whatever the head's approach sign turned in its direction.
    SetMotor(m_pEngine.get());
    m_pEngine->SetAllZMotors(true, true);
    EXPECT_EQ(m_pEngine->GetCoarseZMotion(-100), 3) << "the multi-motor speed word tells nothing";
    m_pEngine->SetAllZMotors(false, true);
    EXPECT_EQ(m_pEngine->GetCoarseZMotion(100), -3);
    m_pEngine->SetAllZMotors(true, false);
    m_pEngine->SetLateralDirections(1, 0);
    EXPECT_EQ(m_pEngine->GetCoarseZMotion(100), 0) << "the lateral motors leave the height";
    m_head.m_strApproach = "Multiple Piezomotor";
    m_head.m_iApproachSign = -1;
    m_pEngine->SetZMotor(true, 1, true);
    EXPECT_EQ(m_pEngine->GetZDirection(1), -1);
    EXPECT_EQ(m_pEngine->GetCoarseZMotion(0), 1);
    // A single motor's way is its speed word's, with the approach sign in it.
    EXPECT_EQ(m_pMotor->GetCoarseZMotion(-7), 3);
    EXPECT_EQ(m_pMotor->GetCoarseZMotion(7), -3);
    m_head.m_iApproachSign = 1;
    EXPECT_EQ(m_pMotor->GetCoarseZMotion(7), 3);
    EXPECT_EQ(m_pMotor->GetCoarseZMotion(0), 0);
    m_head.m_strApproach = "Multiple DC Motor";

    SetClockHook(&OffsetClock);
    CDummyDsp board;
    ASSERT_EQ(board.Open(), 0);
    const auto z = [&]
    {
        board.TakeSimulatedAction(DO_UPDATE_Z_FROM_DSP);
        int iZ = -1;
        board.ReadDPRam(DPRAM_WORD_BLOCK_INT, &iZ);
        return iZ;
    };
    const auto wait = [](int iMs) { g_ulClockOffset += static_cast<ULONGLONG>(iMs); };
    // The three Z motors close the gap in its time, the running motion shows where it is.
    m_pEngine->SetLateralDirections(0, 0);
    m_pEngine->SetAllZMotors(true, true);
    board.TakeSimulatedAction(DO_MOVE_MULTIPLE_DC_MOTOR);
    wait(CDummyDsp::SAMPLE_GAP_MS - 1);
    EXPECT_EQ(z(), CDummyDsp::Z_FAR);
    wait(1);
    EXPECT_EQ(z(), CDummyDsp::Z_IN_RANGE) << "in range while the motors still run";
    wait(5000);
    board.TakeSimulatedAction(DO_NOTHING);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_IN_RANGE) << "the loop holds the tip however far they push";
    EXPECT_EQ(board.GetGapMs(), 0);

    // One step of Z1 alone moves the tip a third of the step's time; the lateral motors nothing.
    board.WriteDPRam(DPRAM_FIRST_INT_PARAMETER + 274, 300, FALSE);
    m_pEngine->SetAllZMotors(false, false);
    m_pEngine->SetZMotor(false, 0, true);
    board.TakeSimulatedAction(DO_STEP);
    EXPECT_EQ(board.GetGapMs(), 100);
    EXPECT_EQ(z(), CDummyDsp::Z_FAR);
    m_pEngine->SetZMotor(false, 0, false);
    m_pEngine->SetLateralDirections(0, -1);
    board.TakeSimulatedAction(DO_MOVE_STEP_MOTOR);
    wait(1000);
    board.TakeSimulatedAction(DO_NOTHING);
    EXPECT_EQ(board.GetGapMs(), 100);
    m_pEngine->SetLateralDirections(0, 0);
    m_pEngine->SetZMotor(true, 0, true);
    board.TakeSimulatedAction(DO_STEP);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_IN_RANGE);

    // Opening the loop holds Z: the tip stays in range. A withdraw opens the gap, within its
    // bound, and the loop opened then leaves it as it is.
    board.TakeSimulatedAction(DO_CONTROL_OPENED_LOOP);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_IN_RANGE);
    EXPECT_EQ(z(), CDummyDsp::Z_IN_RANGE);
    m_pEngine->SetAllZMotors(false, true);
    board.TakeSimulatedAction(DO_MOVE_STEP_MOTOR);
    wait(1000000000);
    board.TakeSimulatedAction(DO_NOTHING);
    EXPECT_EQ(board.GetGapMs(), CDummyDsp::MAX_GAP_MS);
    board.TakeSimulatedAction(DO_CONTROL_OPENED_LOOP);
    EXPECT_EQ(board.GetGapMs(), CDummyDsp::MAX_GAP_MS);
    EXPECT_EQ(z(), CDummyDsp::Z_FAR);

    // A single motor runs at its drive voltage until the voltage is 0 (which stops whatever a
    // multi-motor head has chosen) or another action.
    SetMotor(m_pMotor.get());
    const auto drive = [&](int iVoltage)
    {
        board.WriteDPRam(DPRAM_FIRST_INT_PARAMETER + 1, iVoltage, FALSE);
        board.TakeSimulatedAction(DO_CHANGE_MOTOR_VOLTAGE);
    };
    drive(7);
    wait(CDummyDsp::MAX_GAP_MS - 1000);
    EXPECT_EQ(z(), CDummyDsp::Z_FAR) << "still on its way";
    drive(0);
    EXPECT_NEAR(board.GetGapMs(), 1000, 50) << "the real time of the test's steps counts too";
    drive(7);
    wait(2000);
    board.TakeSimulatedAction(DO_NOTHING);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_IN_RANGE);
    drive(-7);
    wait(300);
    drive(0);
    const int iWithdrawn = board.GetGapMs();
    EXPECT_NEAR(iWithdrawn, 300, 50) << "a withdraw from in range takes the tip away";
    EXPECT_EQ(z(), CDummyDsp::Z_FAR);
    SetMotor(m_pEngine.get());
    m_pEngine->SetAllZMotors(true, true);
    drive(0);
    wait(1000);
    EXPECT_EQ(board.GetGapMs(), iWithdrawn);
    // Without an engine nothing moves.
    SetMotor(nullptr);
    board.TakeSimulatedAction(DO_STEP);
    drive(7);
    wait(1000);
    board.TakeSimulatedAction(DO_NOTHING);
    EXPECT_EQ(board.GetGapMs(), iWithdrawn);
}

TEST_F(MultipleDCMotorEngineTest, TheSimulatedPiezoMotorBoxsFastMovesMoveTheTipByTheirStepsOrUntilStopped)
{
    SetClockHook(&OffsetClock);
    CDummyDsp board;
    ASSERT_EQ(board.Open(), 0);
    SetDsp(&board);
    // Five counted steps of all three Z motors towards the sample, done at once and when asked.
    m_pUnit->SendMotorCommand("AN 5", 0);
    m_pUnit->SendMotorCommand("MM 7 256 30 0", 0);
    EXPECT_EQ(board.GetGapMs(), CDummyDsp::SAMPLE_GAP_MS - 5 * CDummyElectronics::BOX_STEP_MS);
    CString strLeft;
    ASSERT_TRUE(m_pUnit->QueryMotor("AN?", strLeft));
    EXPECT_EQ(strLeft, "0");
    EXPECT_FALSE(m_pUnit->QueryMotor("HF?", strLeft)) << "no other question is answered";
    // Z1 and Z2 back, running until the stop: two thirds of the rate; the board's actions go on.
    m_pUnit->SendMotorCommand("MM 4 256 30 1", 0);
    g_ulClockOffset += 300;
    board.TakeSimulatedAction(DO_SCANXY);
    m_pUnit->SendMotorCommand("MP 0", 0);
    EXPECT_EQ(board.GetGapMs(), CDummyDsp::SAMPLE_GAP_MS - 500 + 200);
    // The laser's motor and the slow selection leave the tip; a huge count is held to the bound.
    m_pUnit->SendMotorCommand("AN 5", 0);
    m_pUnit->SendMotorCommand("MM 11 256 30 0", 0);
    m_pUnit->SendMotorCommand("MM 7 2048 0 0", 0);
    g_ulClockOffset += 1000;
    m_pUnit->SendMotorCommand("MP 0", 0);
    EXPECT_EQ(board.GetGapMs(), CDummyDsp::SAMPLE_GAP_MS - 300);
    m_pUnit->SendMotorCommand("AN 2147483647", 0);
    m_pUnit->SendMotorCommand("MM 7 256 30 1", 0);
    EXPECT_EQ(board.GetGapMs(), CDummyDsp::MAX_GAP_MS);
    SetDsp(m_pLockInBoard);
}
