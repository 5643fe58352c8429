#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ProcessLogTest.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "curves/ScaleTicks.h"
#include "data/Curve.h"

namespace
{
std::vector<double> Values(const CArray<double>* pTicks)
{
    std::vector<double> values;
    if (pTicks)
        for (double v : *pTicks)
            values.push_back(v);
    return values;
}

// A curve whose data span X from 2 to 8, with the same margin, mode and shown axes on every scale.
std::unique_ptr<CCurve> MakeCurve(int iMargin, int iMode)
{
    auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    pCurve->SetSize(1, 2, true);
    pCurve->SetPoint(0, 0, 2, 0);
    pCurve->SetPoint(0, 1, 8, 1);
    pCurve->UpdateLimits(false);
    for (int s = 0; s < 4; ++s)
    {
        CCurveScaleSettings* pScale = pCurve->GetDrawingSettings()->GetScaleSettings(s);
        pScale->SetMarginSize(iMargin);
        pScale->SetScaleMode(iMode);
        pScale->SetAxisShown(true);
        pScale->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LINEAR);
    }
    return pCurve;
}

class DrawingSettingsScalesTest : public ProcessLogTest
{
};
} // namespace

TEST_F(DrawingSettingsScalesTest, NiceStepsAndTickOrigins)
{
    const std::pair<double, double> cases[] = {{0.7, 0.5}, {1.4, 1},   {1.6, 2}, {3.4, 2},  {3.6, 5},
                                               {9, 5},     {150, 200}, {0, 0},   {-1.0, 0}, {0.02, 0.02}};
    for (const auto& [x, expected] : cases)
        EXPECT_DOUBLE_EQ(RoundToNiceStep(x), expected) << x;
    EXPECT_NEAR(GetTicksOrigin(0.123456, 10.0), 0.1234, 1e-12);
    EXPECT_EQ(GetTicksOrigin(3.0, 3.0), 3.0) << "an empty span";
}

TEST_F(DrawingSettingsScalesTest, AutomaticAndUserTicks)
{
    auto pCurve = MakeCurve(10, CCurveScaleSettings::SCALE_MODE_AUTO);
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    const CString linear = CCurveScaleSettings::SCALE_TYPE_LINEAR;
    // Step 10/9 rounds to 1: eleven ticks are too many, so the step doubles to 2.
    std::unique_ptr<CArray<double>> pTicks(pSettings->ComputeAutoTicks(0, 10, 9, linear));
    EXPECT_EQ(Values(pTicks.get()), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    pTicks.reset(pSettings->ComputeAutoTicks(0, 10, 12, linear));
    EXPECT_EQ(Values(pTicks.get()), (std::vector<double>{0, 2, 4, 6, 8, 10})) << "12 counts as 9";
    EXPECT_EQ(pSettings->ComputeAutoTicks(0, 10, 2, linear), nullptr);
    EXPECT_EQ(pSettings->ComputeAutoTicks(0, 0.00004, 9, linear), nullptr);
    EXPECT_EQ(pSettings->ComputeAutoTicks(5, 5, 9, linear), nullptr);

    pTicks.reset(pSettings->ComputeUserTicks(0, 1, 5, linear, false));
    EXPECT_EQ(Values(pTicks.get()), (std::vector<double>{0, 1}));
    pTicks.reset(pSettings->ComputeUserTicks(0, 1, 5, linear, true));
    EXPECT_EQ(Values(pTicks.get()), (std::vector<double>{1, 0}));
    pTicks.reset(pSettings->ComputeUserTicks(10, 0, 2.5, linear, false));
    EXPECT_TRUE(pSettings->IsReversed());
    EXPECT_EQ(Values(pTicks.get()), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    EXPECT_EQ(pSettings->ComputeUserTicks(0, 1, 0, linear, false), nullptr);
    EXPECT_EQ(pSettings->ComputeUserTicks(0, 1, 1e-9, linear, false), nullptr) << "far too many ticks";

    // A "Log10" scale in User mode from 1 to 1000 with a log step of 1: the exponents 0 .. 3.
    CCurveScaleSettings* pLeft = pSettings->GetScaleSettings(1);
    pLeft->SetScaleMode(CCurveScaleSettings::SCALE_MODE_USER);
    pLeft->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LOG10);
    pLeft->SetUserLimits(1, 1000, 0.1, 1);
    pTicks.reset(pSettings->ComputeTicks(1, false, 2, 2));
    EXPECT_EQ(Values(pTicks.get()), (std::vector<double>{0, 1, 2, 3}));
    pTicks.reset(pSettings->ComputeTicks(0, false, 2, 2));
    EXPECT_NE(pTicks, nullptr) << "automatic on the data 2 .. 8";
    pSettings->GetScaleSettings(0)->SetScaleMode(CCurveScaleSettings::SCALE_MODE_MAX_MIN);
    EXPECT_EQ(pSettings->ComputeTicks(0, false, 2, 2), nullptr);
}

TEST_F(DrawingSettingsScalesTest, MarginsFromBaseShareGapAndUserLimits)
{
    // 403 x 301 aligns to 400 x 300; 10 % of 300 is 30 on every side.
    auto pMaxMin = MakeCurve(10, CCurveScaleSettings::SCALE_MODE_MAX_MIN);
    CCurveDrawingSettings* pSettings = pMaxMin->GetDrawingSettings();
    EXPECT_EQ(pSettings->GetLeftBaseMargin(403, 301), 30);
    EXPECT_EQ(pSettings->GetBottomBaseMargin(403, 301), 30);
    EXPECT_EQ(pSettings->GetLeftMargin(403, 301), 30);
    pSettings->GetScaleSettings(0)->m_iCharSize = 2;
    EXPECT_EQ(pSettings->GetTextHeight(0, 300, 200), 8) << "4 is raised to 8";
    pSettings->GetScaleSettings(0)->m_iCharSize = 5;
    EXPECT_EQ(pSettings->GetTextHeight(0, 300, 200), 10);

    // Left and right scales automatic: a gap of 0.2 of the base margin on every side.
    auto pAuto = MakeCurve(10, CCurveScaleSettings::SCALE_MODE_AUTO);
    for (int (CDrawingSettings::*margin)(int, int) :
         {&CDrawingSettings::GetLeftMargin, &CDrawingSettings::GetRightMargin,
          &CDrawingSettings::GetTopMargin, &CDrawingSettings::GetBottomMargin})
        EXPECT_EQ((pAuto->GetDrawingSettings()->*margin)(400, 300), 36);

    // Bottom scale in User mode from 0 to 10 over data 2 .. 8 and a plot length of 500 - 200 = 300.
    auto pUser = MakeCurve(20, CCurveScaleSettings::SCALE_MODE_MAX_MIN);
    CCurveDrawingSettings* pUserSettings = pUser->GetDrawingSettings();
    CCurveScaleSettings* pBottom = pUserSettings->GetScaleSettings(0);
    pBottom->SetScaleMode(CCurveScaleSettings::SCALE_MODE_USER);
    pBottom->SetUserLimits(0, 10, 1, 1);
    EXPECT_EQ(pUserSettings->GetLeftExtraMargin(500, 500), 60);
    EXPECT_EQ(pUserSettings->GetRightExtraMargin(500, 500), 60);
    EXPECT_EQ(pUserSettings->GetLeftMargin(500, 500), 160);
    pBottom->SetUserLimits(10, 0, 1, 1);
    pUserSettings->SetReversed(true);
    EXPECT_EQ(pUserSettings->GetLeftExtraMargin(500, 500), 60) << "(10 - 8) x 300 / 10";
    EXPECT_FALSE(pUserSettings->IsReversed()) << "the count of the ordered limits";

    // The data values at the axis lines of a plot with those margins.
    pBottom->SetUserLimits(0, 10, 1, 1);
    pUserSettings->ComputeVisibleRange(500, 500, 2, 2);
    EXPECT_NEAR(pUserSettings->GetVisibleRangeStart().x, 0.0, 1e-12);
    EXPECT_NEAR(pUserSettings->GetVisibleRangeEnd().x, 10.0, 1e-12);
}
