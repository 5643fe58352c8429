#include <gtest/gtest.h>

#include <memory>

#include "CurveDisplayFixture.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "data/Curve.h"
#include "data/CurveIV.h"
#include "dsp/Dsp.h"
#include "foundation/ImageHeader.h"

TEST_F(CurveDAArrayBuildTest, AForceCurveRunsTheRampOutAndBackWithItsSamplesInVolts)
{
    CCurveDAArray& array = Run(3, 16);
    CCurveAcqSettings& s = Settings();
    s.m_lfInitialValue = 30.0;
    s.m_lfFinalValue = 30.0;
    s.m_lfInitialZMotion = 4.0;
    s.m_iCurveTime = 1200;
    s.m_bRecoverTimeEnable = true;
    s.m_iRecoverTime = 100;
    s.m_pInitialStates[1].m_lfZ = 7.0;
    for (int p = 0; p < 16; p++)
    {
        array.SetForwardValue(1, 0, p, static_cast<float>(100 + p));
        array.SetBackwardValue(1, 0, p, static_cast<float>(-p));
    }
    CCurve* pCurve = m_pData->GetCurve(0);
    ASSERT_NE(pCurve, nullptr);
    array.BuildCurve(0, 1, pCurve, 0);

    // Forward from -4 nm in 2 nm steps; the backward range is what the forward line left over.
    const double lfBackStep = (30.0 - std::fabs(30.0 - 32.0)) / 15.0;
    for (int i = 0; i < 16; i++)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, i), static_cast<float>(-4.0 + 2.0 * i)) << i;
        EXPECT_EQ(pCurve->GetY(0, i), Scaled(100 + i)) << i;
        // The first backward sample stands at the end of the forward ramp, as the last point.
        EXPECT_NEAR(pCurve->GetX(1, 15 - i), 28.0 - i * lfBackStep, 1e-5) << i;
        EXPECT_EQ(pCurve->GetY(1, 15 - i), Scaled(-i)) << i;
    }
    EXPECT_EQ(pCurve->GetXUnit(), "nm");
    EXPECT_EQ(pCurve->GetYUnit(), "V");
    CImageHeader& h = *pCurve->GetHeader();
    EXPECT_EQ(h.GetString("Control", "Index of this Curve"), "2");
    EXPECT_EQ(h.GetNumber("Control", "Z initial value (nm)"), 7.0);
    // (1200 - 2 x 100) / (2 x 3) in whole ms.
    EXPECT_EQ(h.GetMeasure("Control", "Forward plot total time").GetValue(""), 166.0);
}

TEST_F(CurveDAArrayBuildTest, TheAverageCountsOnlyTheCurvesThatReachAPoint)
{
    CCurveDAArray& array = Run(3, 100);
    CCurveAcqSettings& s = Settings();
    s.m_piForwardPoints = {100, 80, 60};
    const float arrValues[] = {1.0f, 3.0f, 5.0f};
    for (int c = 0; c < 3; c++)
        for (int p = 0; p < 100; p++)
            array.SetForwardValue(c, 0, p, arrValues[c]);
    CCurve* pCurve = m_pData->GetCurve(0);
    ASSERT_NE(pCurve, nullptr);
    array.BuildForwardCurve(0, -1, pCurve, 0.0, 99.0, 0, false);
    ASSERT_EQ(pCurve->GetNumberOfPoints(-1), 100);
    EXPECT_EQ(pCurve->GetY(0, 0), Scaled(3.0));
    EXPECT_EQ(pCurve->GetY(0, 59), Scaled(3.0));
    EXPECT_EQ(pCurve->GetY(0, 60), Scaled(2.0));
    EXPECT_EQ(pCurve->GetY(0, 79), Scaled(2.0));
    EXPECT_EQ(pCurve->GetY(0, 80), Scaled(1.0));
    EXPECT_EQ(pCurve->GetY(0, 99), Scaled(1.0));
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 99), 99.0);
}

TEST_F(CurveDAArrayBuildTest, ALoopLineRisesFallsAndReturnsWithItsTurningPointsRepeated)
{
    CCurveDAArray& array = Run(1, 16);
    CCurve* pCurve = m_pData->GetCurve(0);
    ASSERT_NE(pCurve, nullptr);
    const double s = 3.0, r = -6.0;
    array.BuildForwardCurve(0, 0, pCurve, s, r, 0, true);
    const double expected[16] = {0.0,
                                 s / 3,
                                 2 * s / 3,
                                 s,
                                 s,
                                 s - (s - r) / 7,
                                 s - 2 * (s - r) / 7,
                                 s - 3 * (s - r) / 7,
                                 s - 4 * (s - r) / 7,
                                 s - 5 * (s - r) / 7,
                                 s - 6 * (s - r) / 7,
                                 r,
                                 r,
                                 2 * r / 3,
                                 r / 3,
                                 0.0};
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(pCurve->GetX(0, i), expected[i], 1e-6) << i;
}

TEST_F(CurveDAArrayBuildTest, ASingleIVCurveCutShortRepeatsItsLastPoint)
{
    Run(2, 16);
    CCurveWithIVsAcqSettings& s = *Settings().GetCurveWithIVs();
    s.SetNumberOfIVs(2);
    s.SetIVChannel(Input("Amplitude"));
    s.SetCurrentUnits("V");
    s.SetFirstBiasVoltage(-1000.0);
    s.SetSecondBiasVoltage(1000.0);
    s.AllocateCurveTables();
    s.m_ppiIVPoints[0][1] = 10;
    CCurveDAArray& array = *s.m_pCurveDAArray;
    ASSERT_TRUE(array.AllocateIV(2, 2, 50, true));
    for (int j = 0; j < 50; j++)
    {
        array.SetIVForwardValue(0, 1, j, static_cast<float>(j + 1));
        array.SetIVBackwardValue(0, 1, j, static_cast<float>(-(j + 1)));
    }
    CCurveIV curve("V", "nA", 0);
    array.BuildIVCurve(0, 1, &curve, false);
    ASSERT_EQ(curve.GetNumberOfPoints(-1), 50);
    const double lfFactor = CDsp::GetVoltsPerDACUnit() * s.GetCurrentSensitivity();
    for (int j = 0; j < 50; j++)
    {
        const int iShown = std::min(j, 8);
        EXPECT_EQ(curve.GetY(0, j), static_cast<float>((iShown + 1) * lfFactor)) << j;
        // The backward line is read from the end of the IV line.
        EXPECT_EQ(curve.GetY(1, j), static_cast<float>(-(50 - iShown) * lfFactor)) << j;
    }
    const double lfStart = s.GetStartBias() / 1000.0;
    const double lfStep = (s.GetEndBias() - s.GetStartBias()) / 1000.0 / 49.0;
    EXPECT_NEAR(curve.GetX(0, 49), lfStart + 49 * lfStep, 1e-6);
    EXPECT_EQ(curve.GetYUnit(), "V");
    EXPECT_EQ(curve.GetHeader()->GetString("Control", "Index of this Curve"), "2");

    // The mean of the point's IV curves is not cut short.
    array.BuildIVCurve(0, -1, &curve, false);
    EXPECT_EQ(curve.GetY(0, 20), static_cast<float>(21.0 / 2 * lfFactor));
}
