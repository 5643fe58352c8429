#include "acquisition/ApproachMultipleDCMotor.h"

#include <memory>

#include "acquisition/ApproachPellumar.h"
#include "devices/BaseMultipleDCMotor.h"
#include "devices/DummyElectronics.h"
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
