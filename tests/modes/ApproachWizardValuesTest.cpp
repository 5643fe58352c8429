#include <memory>

#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/ApproachMultipleMotorQvrn.h"
#include "acquisition/ApproachMultiplePiezomotor.h"
#include "acquisition/Feedback.h"
#include "modes/ApproachTestFixture.h"

namespace
{
// The engines take the wizard's approach values for the head, with a Z feedback to receive the
// STM head's values.
class ApproachWizardValuesTest : public ApproachEngineTest
{
protected:
    void SetUp() override
    {
        ApproachEngineTest::SetUp();
        SetFeedback(&m_feedback);
        // Values of the user's own, which the wizard's replace.
        m_pMotor->SetSpeed(CMeasure(7.0, "\xB5m/s"));
        m_pMotor->SetMotorStepTime(9);
        m_pMotor->SetAmplitudeReduction(40.0);
        m_pMotor->SetAmplitudeReductionToSlowDown(30.0);
        m_pMotor->SetLastZIncrement(3.0);
        m_pMotor->SetStepTimeInApproach(400);
        m_pMotor->SetWaitTimeInApproach(2000);
        m_head.m_lfPreamplifierGain = 1000.0;
        m_head.m_bPreamplifierInverted = false;
        m_scanOptions.m_lfRoundPercent = 20.0;
    }
    void TearDown() override
    {
        SetFeedback(nullptr);
        ApproachEngineTest::TearDown();
    }

    std::vector<PostedMessage_t> BiasPosts() const
    {
        std::vector<PostedMessage_t> arrPosts;
        for (const PostedMessage_t& post : PostsOf(WM_SET_BIAS))
            if (post.iWindow == DSP_WINDOW_SCAN_BAR)
                arrPosts.push_back(post);
        return arrPosts;
    }

    CFeedback m_feedback;
};
} // namespace

TEST_F(ApproachWizardValuesTest, AnAfmHeadsMotorTakesTheWizardsSpeedStepTimeAndThresholds)
{
    // Without bApply a single motor keeps its values.
    m_pMotor->UpdateFromHead(false);
    EXPECT_DOUBLE_EQ(m_pMotor->GetSpeed().GetValue("\xB5m/s"), 7.0);

    m_pMotor->UpdateFromHead(true);
    EXPECT_DOUBLE_EQ(m_pMotor->GetSpeed().GetValue("\xB5m/s"), 50.0);
    EXPECT_EQ(m_pMotor->GetSpeed().GetUnit(), "\xB5m/s");
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 50);
    EXPECT_DOUBLE_EQ(m_pMotor->GetAmplitudeReduction(), 5.0);
    EXPECT_DOUBLE_EQ(m_pMotor->GetAmplitudeReductionToSlowDown(), 1.0);
    EXPECT_DOUBLE_EQ(m_pMotor->GetLastZIncrement(), 20.0);
    // The STM values stay: the head keeps its preamplifier and the bar hears of no bias.
    EXPECT_EQ(m_pMotor->GetWaitTimeInApproach(), 2000);
    EXPECT_EQ(m_head.m_lfPreamplifierGain, 1000.0);
    EXPECT_TRUE(BiasPosts().empty());
    EXPECT_TRUE(LogContains("[CApproachMotor::UpdateFromHead] Motor speed (micrometers per second): 50"));
}

TEST_F(ApproachWizardValuesTest, AnStmHeadTakesTheWizardsPreamplifierBiasFeedbackAndFineApproach)
{
    m_head.m_strType = "STM";
    m_pMotor->UpdateFromHead(true);
    EXPECT_EQ(m_head.m_lfPreamplifierGain, 100.0);
    EXPECT_TRUE(m_head.m_bPreamplifierInverted);
    // The shipped list's active head is head 0.
    EXPECT_EQ(m_pIni->GetNumber("Heads", "Head 0 Preamplifiers Gain"), 100.0);
    EXPECT_TRUE(m_pIni->GetBool("Heads", "Head 0 Preamplifiers Gain Inverted"));
    const std::vector<PostedMessage_t> arrBias = BiasPosts();
    ASSERT_EQ(arrBias.size(), 1U);
    EXPECT_DOUBLE_EQ(arrBias[0].lfValue, 200.0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 4.0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 2.0);
    EXPECT_TRUE(m_feedback.m_bPIConnected);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfPIFactor, 0.5);
    EXPECT_EQ(m_scanOptions.m_lfRoundPercent, 70.0);
    // The fine approach.
    EXPECT_DOUBLE_EQ(m_pMotor->GetSpeed().GetValue("\xB5m/s"), 50.0);
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 50);
    EXPECT_EQ(m_pMotor->GetStepTimeInApproach(), 50);
    EXPECT_EQ(m_pMotor->GetWaitTimeInApproach(), 700);
    EXPECT_DOUBLE_EQ(m_pMotor->GetStepApproachP(), 6.0);
    EXPECT_DOUBLE_EQ(m_pMotor->GetStepApproachI(), 4.0);
    // The AFM thresholds stay.
    EXPECT_DOUBLE_EQ(m_pMotor->GetAmplitudeReduction(), 40.0);
}

TEST_F(ApproachWizardValuesTest, AHeadOfAnotherKindKeepsEveryValue)
{
    m_head.m_strType = "SNOM";
    m_pMotor->UpdateFromHead(true);
    EXPECT_DOUBLE_EQ(m_pMotor->GetSpeed().GetValue("\xB5m/s"), 7.0);
    EXPECT_EQ(m_pMotor->GetMotorStepTime(), 9);
    EXPECT_EQ(m_pMotor->GetWaitTimeInApproach(), 2000);
    EXPECT_EQ(m_head.m_lfPreamplifierGain, 1000.0);
    EXPECT_TRUE(BiasPosts().empty());
}

TEST_F(ApproachWizardValuesTest, TheMultiMotorEnginesShareTheWizardsSpeedAndTurnTheirZMotorsAway)
{
    struct Case_t
    {
        const char* pszApproach;
        int iApproachSign;
        // The direction of each Z motor away from the sample.
        int iAway;
    };
    const Case_t CASES[] = {
        {"Multiple DC Motor", -1, -1},
        {"Multiple Motor", 1, -1},
        {"Multiple Piezomotor", -1, 1},
    };
    for (const Case_t& testCase : CASES)
    {
        SCOPED_TRACE(testCase.pszApproach);
        m_head.m_strApproach = testCase.pszApproach;
        m_head.m_iApproachSign = testCase.iApproachSign;
        std::unique_ptr<CApproachMultipleMotor> pEngine;
        if (m_head.m_strApproach == "Multiple DC Motor")
            pEngine = std::make_unique<CApproachMultipleDCMotor>();
        else if (m_head.m_strApproach == "Multiple Motor")
            pEngine = std::make_unique<CApproachMultipleMotorQvrn>();
        else
            pEngine = std::make_unique<CApproachMultiplePiezomotor>();
        pEngine->SetSpeed(CMeasure(7.0, "\xB5m/s"));
        pEngine->SetStepMode(true);
        pEngine->SetLateralDirections(1, -1);

        pEngine->UpdateFromHead(true);
        // Three motors share the wizard's 50 micrometres a second; the next motion runs on, without the
        // lateral motors, and no Z motor is chosen yet.
        EXPECT_NEAR(pEngine->GetSpeed().GetValue("\xB5m/s"), 50.0 / 3.0, 1e-12);
        EXPECT_EQ(pEngine->GetSpeed().GetUnit(), "\xB5m/s");
        EXPECT_EQ(pEngine->GetMotorStepTime(), 50);
        EXPECT_DOUBLE_EQ(pEngine->GetAmplitudeReduction(), 5.0);
        EXPECT_FALSE(pEngine->IsStepMotion());
        EXPECT_EQ(pEngine->GetXDirection(), 0);
        EXPECT_EQ(pEngine->GetYDirection(), 0);
        EXPECT_EQ(pEngine->CountActiveZMotors(), 0);

        pEngine->UpdateFromHead(false);
        for (int i = 0; i < CApproachMultipleMotor::Z_MOTORS; ++i)
            EXPECT_EQ(pEngine->GetZDirection(i), testCase.iAway) << i;
        EXPECT_NEAR(pEngine->GetSpeed().GetValue("\xB5m/s"), 50.0 / 3.0, 1e-12);
    }
}
