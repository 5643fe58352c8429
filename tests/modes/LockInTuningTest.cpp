#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LockInTestFixture.h"
#include "data/Curve.h"
#include "devices/DynamicMessages.h"

namespace
{
constexpr double F0 = 100000.0;
constexpr double Q = 300.0;
} // namespace

// Unit 0 initialised on a board whose cantilever resonates at 100 kHz with Q 300; the board's
// all-channel reads give the demodulated signal at the board's frequency.
class LockInTuningTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        SetResonatingCantilever(F0, Q);
        Unit(0).Initialize();
    }
};

TEST_F(LockInTuningTest, StepsPointCountsAndWindowsFollowTheRange)
{
    CLockIn& unit = Unit(0);
    unit.SetLinearScanPoints(101);
    EXPECT_DOUBLE_EQ(unit.GetFrequencyStep(true, 2000.0, 1000.0), 10.0);
    EXPECT_DOUBLE_EQ(unit.GetFrequencyStep(false, 2000.0, 1000.0), 1.005);
    EXPECT_DOUBLE_EQ(unit.GetFrequencyStep(false, 1000.0, 2000.0), 1.0 / 1.005);
    unit.SetHighQ(true);
    EXPECT_DOUBLE_EQ(unit.GetFrequencyStep(false, 2000.0, 1000.0), 1.001);
    unit.SetHighQ(false);
    unit.SetLinearScanPoints(1);
    EXPECT_EQ(unit.GetFrequencyStep(true, 2000.0, 1000.0), 0.0);
    EXPECT_FALSE(unit.FrequencySweep(10.0, 1, false));

    const double ranges[][3] = {{10000, 10000, 1}, {0, 10000, 1}, {-5, 10000, 1}, {10000, 350000, 712}};
    for (const auto& range : ranges)
    {
        unit.m_lfMinFreq = range[0];
        unit.m_lfMaxFreq = range[1];
        EXPECT_EQ(unit.GetLogPointCount(), static_cast<int>(range[2])) << range[0] << ".." << range[1];
    }
    unit.m_lfMinFreq = 98000.0;
    unit.m_lfMaxFreq = 200000.0;
    unit.SetFrequencyWindow(100000.0, 5000.0);
    EXPECT_EQ(unit.m_lfMinFreq, 98000.0);
    EXPECT_EQ(unit.m_lfMaxFreq, 105000.0);
    unit.m_lfMinFreq = 200000.0;
    unit.m_lfMaxFreq = 98000.0;
    unit.SetFrequencyWindow(100000.0, 5000.0);
    EXPECT_EQ(unit.m_lfMinFreq, 105000.0);
    EXPECT_EQ(unit.m_lfMaxFreq, 98000.0);
}

TEST_F(LockInTuningTest, ALogarithmicSweepStepsByItsRatioWhateverTheMaximum)
{
    CLockIn& unit = Unit(0);
    unit.m_lfMinFreq = 10000.0;
    unit.m_lfMaxFreq = 12000.0;
    unit.SetNumLogPoints(200);
    unit.SetThreadAction(1);
    int iPoints = 0;
    ASSERT_TRUE(unit.FrequencySweep(1.005, 200, true, &iPoints));
    EXPECT_EQ(iPoints, 200);
    const std::vector<double> arrFrequencies = Board().GetSweepFrequencies();
    ASSERT_EQ(arrFrequencies.size(), 200u);
    // The board steps by the ratio as a float, the host by the double.
    EXPECT_NEAR(arrFrequencies.back(), 26980.3, 0.2);
    EXPECT_NEAR(unit.GetFrequency(), 26980.3, 0.05);
    // The board was told the points, the tripled delay, the mode and the ratio.
    const auto arrReads = Board().GetActionRecords(DO_READ_ALL_M6701);
    ASSERT_EQ(arrReads.size(), 1u);
    EXPECT_EQ(Board().GetMailboxWrites().size(), 400u);
    EXPECT_EQ(Board().CountTransfers(114, 300), 1);
    EXPECT_EQ(Board().CountTransfers(115, 200), 1);
    EXPECT_EQ(Board().CountTransfers(119, 2), 1);
    EXPECT_EQ(PostsOf(WM_DYNAMIC_FREQUENCY_CHANGED).size(), 201u);
}

TEST_F(LockInTuningTest, AStopKeepsThePointsMeasuredAndASilentBoardEndsTheSweep)
{
    CLockIn& unit = Unit(0);
    unit.m_lfMinFreq = 90000.0;
    unit.m_lfMaxFreq = 110000.0;
    unit.SetLinearScanPoints(100);
    unit.SetThreadAction(1);
    Board().SetPointHook(
        [&unit](int iPoint)
        {
            if (iPoint == 6)
                unit.SetThreadAction(0);
        });
    int iPoints = 0;
    EXPECT_FALSE(unit.FrequencySweep(200.0, 100, false, &iPoints));
    EXPECT_EQ(iPoints, 8);
    EXPECT_EQ(Board().GetMailboxWrites()[14], 1);
    unit.BuildSweepCurves(true, false, false, FALSE);
    ASSERT_NE(unit.GetCurveAmp(), nullptr);
    EXPECT_EQ(unit.GetCurveAmp()->GetNumberOfPoints(0), 8);
    EXPECT_DOUBLE_EQ(unit.GetCurveAmp()->GetX(0, 7), 91400.0);

    Board().SetPointHook(nullptr);
    Board().SetMailboxSilent(true);
    unit.SetThreadAction(1);
    EXPECT_FALSE(unit.FrequencySweep(200.0, 100, false, &iPoints));
    EXPECT_EQ(iPoints, 0);
    EXPECT_EQ(CountLogLines("[CCommonLockIn::FrequencySweep] Reply 0"), 1);
}

TEST_F(LockInTuningTest, AutoTuneFindsTheResonanceItsQAndThePhase)
{
    CLockIn& unit = Unit(0);
    unit.SetLinearScanPoints(200);
    unit.SetThreadAction(1);
    ASSERT_EQ(unit.AutoTune(TRUE, 350000.0, 10000.0), 0);
    EXPECT_EQ(unit.GetLastAction(), 2);
    EXPECT_NEAR(unit.GetResonanceFrequency(), F0, unit.GetStepFreq());
    EXPECT_NEAR(unit.GetFrequency(), unit.GetResonanceFrequency(), 0.05);
    // The fit follows the squared amplitude, so its width is the -3 dB bandwidth: a fit of the
    // amplitude itself came out some 12 % too wide.
    EXPECT_NEAR(unit.GetQ(), Q, 0.05 * Q);
    EXPECT_NEAR(unit.GetBandwidth(), F0 / Q, 0.05 * F0 / Q);
    // The window closed around the resonance; the curves hold the last linear sweep and its fit.
    EXPECT_LT(unit.m_lfMaxFreq - unit.m_lfMinFreq, 20.0 * F0 / Q);
    const CCurve* pAmplitude = unit.GetCurveAmp();
    ASSERT_NE(pAmplitude, nullptr);
    EXPECT_EQ(pAmplitude->GetNumberOfLines(), 2);
    EXPECT_EQ(pAmplitude->GetNumberOfPoints(1), 200);
    EXPECT_EQ(pAmplitude->GetXUnit(), "Hz");
    EXPECT_NEAR(pAmplitude->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 1.0, 0.01);
    // The fit line is drawn on the amplitude, not its square: it follows the measured points.
    for (int i = 0; i < 200; i += 20)
        EXPECT_NEAR(pAmplitude->GetY(1, i), pAmplitude->GetY(0, i), 0.02) << i;
    ASSERT_NE(unit.GetCurvePhase(), nullptr);
    EXPECT_EQ(unit.GetCurvePhase()->GetNumberOfLines(), 2);
    // The phase was aligned on the board: at the tuned frequency the signal is all in one channel.
    double x = 0.0;
    double y = 0.0;
    Board().Demodulate(Board().GetBoardFrequency(), &x, &y);
    EXPECT_LT(std::fabs(y), 0.02 * std::hypot(x, y));
    EXPECT_FALSE(PostsOf(WM_DYNAMIC_CURVES_READY).empty());
}

TEST_F(LockInTuningTest, NonNumberRepliesFindNoResonanceAndChangeNothing)
{
    CLockIn& unit = Unit(0);
    unit.SetLinearScanPoints(50);
    unit.SetThreadAction(1);
    Board().SetNaNReplies(true);
    const float fPhase = unit.GetPhase();
    EXPECT_EQ(unit.AutoTune(FALSE, 350000.0, 10000.0), 1);
    EXPECT_EQ(unit.GetResonanceFrequency(), -1.0);
    EXPECT_EQ(unit.GetPhase(), fPhase);
    EXPECT_EQ(unit.m_lfMaxFreq, 350000.0);
    EXPECT_EQ(unit.m_lfMinFreq, 10000.0);
}

TEST_F(LockInTuningTest, TheGaussianFitTakesItsWindowAroundTheMaximum)
{
    CLockIn& unit = Unit(0);
    unit.SetFitType(1);
    unit.SetLinearScanPoints(100);
    unit.m_lfMinFreq = 98000.0;
    unit.m_lfMaxFreq = 102000.0;
    unit.SetThreadAction(1);
    ASSERT_TRUE(unit.LinearFrequencyScan());
    const int k = unit.BuildSweepCurves(true, true, false, FALSE);
    EXPECT_NEAR(unit.m_lfMinFreq + k * unit.GetStepFreq(), F0, unit.GetStepFreq());
    EXPECT_GT(unit.GetQ(), 0.0);
    EXPECT_GT(unit.GetBandwidth(), 0.0);
    // A maximum at the first point: the window starts there.
    unit.m_lfMinFreq = F0;
    unit.m_lfMaxFreq = 104000.0;
    ASSERT_TRUE(unit.LinearFrequencyScan());
    EXPECT_EQ(unit.BuildSweepCurves(true, true, false, FALSE), 0);
    const CCurve* pAmplitude = unit.GetCurveAmp();
    EXPECT_NEAR(pAmplitude->GetY(1, 0), pAmplitude->GetY(0, 0), 1e-9);
    EXPECT_TRUE(std::isfinite(unit.GetBandwidth()));
}

TEST_F(LockInTuningTest, AFitCentredOffTheSweepGivesNoResonanceAndKeepsThePhase)
{
    CLockIn& unit = Unit(0);
    unit.SetLinearScanPoints(100);
    unit.m_lfMinFreq = 50000.0;
    unit.m_lfMaxFreq = 60000.0;
    unit.SetThreadAction(1);
    ASSERT_TRUE(unit.LinearFrequencyScan());
    // The flank of a resonance far above the sweep.
    const float fPhase = unit.GetPhase();
    EXPECT_EQ(unit.BuildSweepCurves(true, true, true, FALSE), -1);
    EXPECT_EQ(unit.GetQ(), -1.0);
    EXPECT_EQ(unit.GetBandwidth(), -1.0);
    EXPECT_EQ(unit.GetPhase(), fPhase);
    EXPECT_EQ(CountLogLines("lies off the sweep"), 1);
}

TEST_F(LockInTuningTest, APhaseSweepSetsThePhaseWhereTheQuadratureCrossesZero)
{
    CLockIn& unit = Unit(0);
    ASSERT_TRUE(unit.SetFrequencyHz(F0, 1, 1, FALSE, FALSE));
    unit.SetPhase(30.0f, TRUE, FALSE);
    unit.SetThreadAction(4);
    std::unique_ptr<CCurve> pCurve(unit.TunePhase(0.0f, 360.0f, 2.0f, TRUE));
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetXUnit(), "Deg");
    EXPECT_EQ(pCurve->GetYUnit(), "V");
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 181);
    EXPECT_DOUBLE_EQ(pCurve->GetX(1, 180), 360.0);
    // At resonance the response lags by 90 degrees: the quadrature crosses 0 at 90 with the
    // in-phase signal negative, and at 270 with it positive.
    EXPECT_NEAR(unit.GetPhase(), 90.0, 0.5);
    EXPECT_NEAR(Board().GetBoardPhase(), 90.0f, 0.5f);
    EXPECT_LT(pCurve->GetY(0, 45), 0.0);
    EXPECT_NEAR(pCurve->GetY(1, 45), 0.0, 1e-3);

    // A stop after point k keeps k + 1 points; a sweep whose quadrature never changes sign keeps
    // the start phase.
    Board().SetPointHook(
        [&unit](int iPoint)
        {
            if (iPoint == 9)
                unit.SetThreadAction(0);
        });
    unit.SetThreadAction(4);
    pCurve.reset(unit.TunePhase(100.0f, 160.0f, 2.0f, FALSE));
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 11);
    EXPECT_FLOAT_EQ(unit.GetPhase(), 100.0f);

    // Sweeps that cannot run.
    EXPECT_EQ(unit.TunePhase(0.0f, 360.0f, 0.0f, FALSE), nullptr);
    EXPECT_EQ(unit.TunePhase(360.0f, 0.0f, 2.0f, FALSE), nullptr);
    EXPECT_EQ(unit.TunePhase(std::nanf(""), 360.0f, 2.0f, FALSE), nullptr);
}
