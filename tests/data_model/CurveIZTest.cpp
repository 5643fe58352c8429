#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "common/ProcessLogTest.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"

namespace
{
// Lines of 11 points at Z = 0 .. 1 nm (0 .. 10 Å), the current of each a function of Z in Å.
std::unique_ptr<CCurveIZ> MakeIZ(const std::vector<std::function<double(double)>>& currents,
                                 const char* xUnit = "nm", const char* yUnit = "nA")
{
    auto pCurve = std::make_unique<CCurveIZ>(xUnit, yUnit, 0);
    pCurve->SetSize(static_cast<int>(currents.size()), 11, true);
    for (std::size_t line = 0; line < currents.size(); ++line)
        for (int j = 0; j < 11; ++j)
            pCurve->SetPoint(static_cast<int>(line), j, 0.1 * j, currents[line](static_cast<double>(j)));
    return pCurve;
}

class CurveIZTest : public ProcessLogTest
{
};
} // namespace

TEST_F(CurveIZTest, LimitsUpdateFitsLnIAgainstZInAngstromOnEachLineAndTheAverage)
{
    // ln I = ln 100 - 0.3 z and ln 50 - 0.5 z (z in Å): squared slopes 0.09 and 0.25.
    auto pCurve = MakeIZ({[](double z) { return 100.0 * std::exp(-0.3 * z); },
                          [](double z) { return -50.0 * std::exp(-0.5 * z); }});
    pCurve->UpdateLimits(false);
    const double* pSlopes = pCurve->GetSquaredSlopes();
    const double* pIntercepts = pCurve->GetIntercepts();
    EXPECT_NEAR(pSlopes[0], 0.09, 1e-6);
    EXPECT_NEAR(pIntercepts[0], std::log(100.0), 1e-5);
    EXPECT_NEAR(pSlopes[1], 0.25, 1e-5) << "negative currents are fitted by their absolute value";
    EXPECT_NEAR(pIntercepts[1], std::log(50.0), 1e-4);
    // The average line of both, fitted the same way.
    double sumZ = 0.0, sumY = 0.0, sumZZ = 0.0, sumZY = 0.0;
    for (int j = 0; j < 11; ++j)
    {
        const double average = (100.0 * std::exp(-0.3 * j) - 50.0 * std::exp(-0.5 * j)) / 2.0;
        const double y = std::log(std::fabs(average) + 1e-5f);
        sumZ += j;
        sumY += y;
        sumZZ += j * j;
        sumZY += j * y;
    }
    const double slope = (11 * sumZY - sumZ * sumY) / (11 * sumZZ - sumZ * sumZ);
    EXPECT_NEAR(pSlopes[2], slope * slope, 1e-9);

    // In pA the same physics gives the same fit.
    auto pScaled = MakeIZ({[](double z) { return 1e5 * std::exp(-0.3 * z); }}, "nm", "pA");
    pScaled->UpdateLimits(false);
    EXPECT_NEAR(pScaled->GetSquaredSlopes()[0], 0.09, 1e-6);
    EXPECT_NEAR(pScaled->GetIntercepts()[0], std::log(100.0), 1e-5);
}

TEST_F(CurveIZTest, NoCurrentGivesTheLogarithmOfTheSinglePrecisionConstant)
{
    auto pCurve = MakeIZ({[](double) { return 0.0; }});
    pCurve->UpdateLimits(false);
    const double lnFloat = std::log(9.999999747378752e-06);
    EXPECT_NEAR(pCurve->GetSquaredSlopes()[0], 0.0, 1e-20);
    EXPECT_NEAR(pCurve->GetIntercepts()[0], lnFloat, 1e-12);
    EXPECT_GT(std::fabs(pCurve->GetIntercepts()[0] - std::log(1e-5)), 1e-9)
        << "the constant is the float 1e-5, not the double";
}

TEST_F(CurveIZTest, LogarithmicStateIsFittedWithoutAFurtherLogarithm)
{
    auto pCurve = MakeIZ({[](double z) { return 3.0 - 2.0 * z; }});
    pCurve->SetStateName(CCurve::STATE_LOGARIZE);
    pCurve->UpdateLimits(false);
    EXPECT_NEAR(pCurve->GetSquaredSlopes()[0], 4.0, 1e-12);
    EXPECT_NEAR(pCurve->GetIntercepts()[0], 3.0, 1e-12);
}

TEST_F(CurveIZTest, ValuesConvertedForLogarithmicAxesKeepTheFitsOfTheCurrents)
{
    auto pCurve = MakeIZ({[](double z) { return 100.0 * std::exp(-0.3 * z); }});
    pCurve->UpdateLimits(false);
    const double slope = pCurve->GetSquaredSlopes()[0];
    const double intercept = pCurve->GetIntercepts()[0];
    // As the drawing does for a logarithmic current axis.
    pCurve->ConvertLinesToLog(false);
    pCurve->UpdateLimits(true);
    EXPECT_EQ(pCurve->GetSquaredSlopes()[0], slope);
    EXPECT_EQ(pCurve->GetIntercepts()[0], intercept);
}

TEST_F(CurveIZTest, FitsOnlyWhatTheCurveHasAndKeepsTheRest)
{
    // One line: the backward and average fits stay; three lines: nothing is fitted.
    auto pOne = MakeIZ({[](double z) { return std::exp(-0.1 * z); }});
    pOne->m_lfSquaredSlope[1] = 7.0;
    pOne->m_lfIntercept[2] = 8.0;
    pOne->UpdateLimits(false);
    EXPECT_NEAR(pOne->GetSquaredSlopes()[0], 0.01, 1e-5);
    EXPECT_EQ(pOne->GetSquaredSlopes()[1], 7.0);
    EXPECT_EQ(pOne->GetIntercepts()[2], 8.0);

    auto pThree = MakeIZ({[](double z) { return std::exp(-z); }, [](double z) { return std::exp(-z); },
                          [](double z) { return std::exp(-z); }});
    pThree->m_lfSquaredSlope[0] = 9.0;
    pThree->UpdateLimits(false);
    EXPECT_EQ(pThree->GetSquaredSlopes()[0], 9.0);

    CCurveIZ empty("nm", "nA", 0);
    empty.m_lfIntercept[0] = 5.0;
    empty.UpdateLimits(false);
    EXPECT_EQ(empty.GetIntercepts()[0], 5.0);

    // A converted curve shows the barrier height and gets its fits at the next limits update.
    CCurve plain("nm", "nA", 0);
    plain.SetSize(1, 3, true);
    for (int j = 0; j < 3; ++j)
        plain.SetPoint(0, j, 0.1 * j, std::exp(-0.5 * j));
    CCurveIZ converted(&plain);
    EXPECT_TRUE(converted.GetShowBarrierHeight());
    EXPECT_EQ(converted.GetSquaredSlopes()[0], 0.0);
    converted.UpdateLimits(false);
    EXPECT_NEAR(converted.GetSquaredSlopes()[0], 0.25, 1e-4);
    converted.SetShowBarrierHeight(false);
    EXPECT_FALSE(converted.GetShowBarrierHeight());
}

TEST_F(CurveIZTest, NormalisationSettingsOfACurrentVoltageCurve)
{
    CCurveIV iv("V", "nA", 0);
    EXPECT_EQ(iv.GetExponentialScalingFactor(), 0.0);
    EXPECT_EQ(iv.GetBroadeningFactor(), 0.0);
    EXPECT_FALSE(iv.GetBroadeningByFFT());
    EXPECT_FALSE(iv.GetUseIVBroadening());
    iv.SetExponentialScalingFactor(1.5);
    iv.SetBroadeningFactor(0.2);
    iv.SetBroadeningByFFT(true);
    iv.SetUseIVBroadening(true);
    CCurveIV copy(&iv);
    EXPECT_EQ(copy.GetExponentialScalingFactor(), 1.5);
    EXPECT_EQ(copy.GetBroadeningFactor(), 0.2);
    EXPECT_TRUE(copy.GetBroadeningByFFT());
    EXPECT_TRUE(copy.GetUseIVBroadening());
    CCurveIV converted(static_cast<const CCurve*>(&iv));
    EXPECT_EQ(converted.GetBroadeningFactor(), 0.0) << "a conversion resets the settings";
    EXPECT_FALSE(converted.GetUseIVBroadening());
}
