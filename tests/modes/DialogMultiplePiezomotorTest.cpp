#include "modes/DialogMultiplePiezomotor.h"

#include <memory>

#include "acquisition/ApproachMultiplePiezomotor.h"
#include "modes/MultipleMotorPanelFixture.h"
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
