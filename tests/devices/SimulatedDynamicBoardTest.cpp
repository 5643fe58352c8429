#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "data/Curve.h"
#include "devices/DummyElectronics.h"
#include "devices/SimulatedDynamicBoard.h"

namespace
{
constexpr double DSP_UNITS_PER_VOLT = 3276.8;

// The simulated unit, its lock-ins present, without a DSP board.
class SimulatedDynamicBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetElectronics(&m_unit);
        m_unit.DetectLockIns();
    }
    void TearDown() override { SetElectronics(nullptr); }

    CDummyElectronics m_unit;
};

TEST_F(SimulatedDynamicBoardTest, TheCantileverAnswersAsADrivenOscillatorAtTheBoardsPhase)
{
    const double f0 = CSimulatedDynamicBoard::RESONANCE_HZ;
    const double lfPeak = 0.1 * CSimulatedDynamicBoard::VOLTS_PER_DRIVE_VOLT * DSP_UNITS_PER_VOLT;
    const struct
    {
        double lfHz;
        float fPhase;
        double lfAmplitude;
        double lfInPhase;
        double lfQuadrature;
    } cases[] = {
        // At resonance the response lags by 90 degrees: all in the quadrature, below zero.
        {f0, 0.0f, lfPeak, 0.0, -lfPeak},
        // Turning the reference by -90 degrees brings it into the in-phase channel.
        {f0, -90.0f, lfPeak, lfPeak, 0.0},
        // Half a bandwidth away the amplitude is down by the square root of two.
        {f0 * (1.0 + 0.5 / CSimulatedDynamicBoard::Q), 0.0f, lfPeak / std::sqrt(2.0), NAN, NAN},
        // Far below, the lever follows the drive by its static response.
        {f0 / 100.0, 0.0f, lfPeak / CSimulatedDynamicBoard::Q, lfPeak / CSimulatedDynamicBoard::Q, 0.0},
    };
    for (const auto& c : cases)
    {
        float tfReplies[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        CSimulatedDynamicBoard::Respond(c.lfHz, 0.1f, c.fPhase, tfReplies);
        EXPECT_NEAR(tfReplies[2], c.lfAmplitude, 0.01 * c.lfAmplitude) << c.lfHz << " Hz, " << c.fPhase;
        if (!std::isnan(c.lfInPhase))
        {
            EXPECT_NEAR(tfReplies[1], c.lfInPhase, 0.01 * lfPeak) << c.lfHz << " Hz, " << c.fPhase;
            EXPECT_NEAR(tfReplies[0], c.lfQuadrature, 0.01 * lfPeak) << c.lfHz << " Hz, " << c.fPhase;
        }
        EXPECT_EQ(tfReplies[3], 0.0f);
    }
}

TEST_F(SimulatedDynamicBoardTest, TheSimulatedUnitsBoardsAreCantileversThatTheWizardsTuneFinds)
{
    // Without the networked board the simulated unit's oscillation boards are the simulated ones.
    const std::unique_ptr<CCommonLockIn> pMade(m_unit.CreateLockIn(0));
    EXPECT_NE(dynamic_cast<CSimulatedDynamicBoard*>(pMade.get()), nullptr);

    CSimulatedDynamicBoard board(0);
    board.Initialize();
    ASSERT_TRUE(board.SetAmplitude(0.1f, FALSE, FALSE));
    board.SetLinearScanPoints(200);
    board.SetThreadAction(1);
    ASSERT_EQ(board.AutoTune(FALSE, 350000.0, 200000.0), 0);
    EXPECT_NEAR(board.GetResonanceFrequency(), CSimulatedDynamicBoard::RESONANCE_HZ, board.GetStepFreq());
    EXPECT_NEAR(board.GetQ(), CSimulatedDynamicBoard::Q, 0.1 * CSimulatedDynamicBoard::Q);
    const CCurve* pAmplitude = board.GetCurveAmp();
    ASSERT_NE(pAmplitude, nullptr);
    ASSERT_GT(pAmplitude->GetNumberOfPoints(0), 2);
    // The swept curve peaks inside and falls off to both sides.
    const int n = pAmplitude->GetNumberOfPoints(0);
    const double lfPeak = pAmplitude->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
    EXPECT_LT(pAmplitude->GetY(0, 0), 0.5 * lfPeak);
    EXPECT_LT(pAmplitude->GetY(0, n - 1), 0.5 * lfPeak);
}
} // namespace
