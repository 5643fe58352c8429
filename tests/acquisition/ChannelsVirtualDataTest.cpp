#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "acquisition/ChannelsVirtualData.h"
#include "common/UserSettingsFile.h"
#include "data/Curve.h"

namespace
{
constexpr double PI_IN_DAC = 29491.2;

// A curve of one line through the points.
std::unique_ptr<CCurve> MakeCurve(const std::vector<double>& arrX, const std::vector<double>& arrY)
{
    auto pCurve = std::make_unique<CCurve>("Hz", "", 0);
    const int iPoints = static_cast<int>(arrX.size());
    EXPECT_TRUE(pCurve->SetSize(1, iPoints, true));
    for (int i = 0; i < iPoints; ++i)
    {
        pCurve->GetXLine(0)[i] = arrX[static_cast<std::size_t>(i)];
        pCurve->GetYLine(0)[i] = arrY[static_cast<std::size_t>(i)];
    }
    return pCurve;
}

class ChannelsVirtualDataTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }
    CIniFile& Settings(const std::string& strSection)
    {
        return m_settings.Open(strSection.empty() ? "" : "[Virtual Channels Data Settings]\n\n" + strSection);
    }

    CUserSettingsFile m_settings;
};
} // namespace

TEST_F(ChannelsVirtualDataTest, SettingsChooseThePhaseFormulaByTheirExactText)
{
    struct
    {
        const char* pszSection;
        bool bArccosine;
        double lfFactor;
    } const cases[] = {
        {"    Phase shift normalization: Arccosine\n    Decoupled lateral force factor: 0.25\n", true, 0.25},
        {"    Phase shift normalization: arccosine\n", false, 0.0},
        {"    Phase shift normalization: Something\n", false, 0.0},
        {"    Phase shift normalization: Arctangent\n    Decoupled lateral force factor: -1.5\n", false,
         -1.5},
        // Nothing in the user's file: the shipped defaults.
        {"", false, 0.0},
    };
    for (const auto& test : cases)
    {
        Settings(test.pszSection);
        const CChannelsVirtualData data;
        EXPECT_EQ(data.m_bPhaseByArccosine, test.bArccosine) << test.pszSection;
        EXPECT_DOUBLE_EQ(data.m_lfDecouplingFactor, test.lfFactor) << test.pszSection;
    }

    // The end writes both back: the factor as a number of six digits, the formula by its name.
    CIniFile& ini = Settings("");
    {
        CChannelsVirtualData data;
        data.m_lfDecouplingFactor = 1.0 / 3.0;
        data.m_bPhaseByArccosine = true;
    }
    EXPECT_EQ(ini.GetString(CChannelsVirtualData::SECTION, "Decoupled lateral force factor"), "0.333333");
    EXPECT_EQ(ini.GetString(CChannelsVirtualData::SECTION, "Phase shift normalization"), "Arccosine");
    {
        CChannelsVirtualData data;
        EXPECT_TRUE(data.m_bPhaseByArccosine);
        data.m_bPhaseByArccosine = false;
    }
    EXPECT_EQ(ini.GetString(CChannelsVirtualData::SECTION, "Phase shift normalization"), "Arctangent");
}

TEST_F(ChannelsVirtualDataTest, LateralForceAndPhaseOfTwoSamples)
{
    Settings("    Decoupled lateral force factor: 0.5\n");
    CChannelsVirtualData data;
    EXPECT_FLOAT_EQ(data.DecoupledLateralForce(100, 300, 1.0), 250.0f);
    EXPECT_FLOAT_EQ(data.DecoupledLateralForce(100, 300, 2.0), 500.0f);
    EXPECT_FLOAT_EQ(data.DecoupledLateralForce(-32767, 32767, 1.0), 49150.5f);

    struct
    {
        bool bArccosine;
        float a;
        float b;
        double lfPhase;
    } const cases[] = {
        {false, -1.0f, 0.0f, 0.0},
        {false, 0.0f, -1.0f, PI_IN_DAC / 2.0},
        {false, 1.0f, 1.0f, -PI_IN_DAC * 3.0 / 4.0},
        {false, 0.0f, 1.0f, -PI_IN_DAC / 2.0},
        {true, 0.0f, 5.0f, PI_IN_DAC / 2.0},
        {true, -3.0f, 0.0f, PI_IN_DAC},
        {true, 4.0f, -4.0f, PI_IN_DAC / 4.0},
        // Below one unit in both components there is no phase to tell.
        {true, 0.5f, -0.9f, 0.0},
        {true, 1.0f, 0.0f, 0.0},
    };
    for (const auto& test : cases)
    {
        data.m_bPhaseByArccosine = test.bArccosine;
        EXPECT_NEAR(data.PhaseAngle(test.a, test.b), test.lfPhase, 0.01)
            << test.bArccosine << " " << test.a << " " << test.b;
    }
}

TEST_F(ChannelsVirtualDataTest, NormalisedPhaseAtTheFrequencyOfTheCalibration)
{
    Settings("");
    CChannelsVirtualData data;
    EXPECT_FALSE(data.IsCalibrated());
    EXPECT_EQ(data.NormalizedPhaseCos(3.0f, 4.0f, 150.0), 0.0f);
    EXPECT_EQ(data.NormalizedPhaseSin(3.0f, 4.0f, 150.0), 0.0f);

    std::unique_ptr<CCurve> pPhase =
        MakeCurve({100.0, 150.0, 200.0}, {0.0, std::numbers::pi / 2, std::numbers::pi});
    std::unique_ptr<CCurve> pAmplitude = MakeCurve({100.0, 150.0, 200.0}, {2.0, 4.0, 6.0});
    data.SetCalibrationCurves(pPhase.get(), pAmplitude.get());
    ASSERT_TRUE(data.IsCalibrated());
    // The calibration keeps copies of its own.
    pPhase->GetYLine(0)[0] = 1.0;
    pAmplitude.reset();

    const double lfQuarter = std::numbers::pi / 4;
    struct
    {
        double lfFrequency;
        double lfPhase;
        double lfAmplitude;
    } const cases[] = {
        {150.0, std::numbers::pi / 2, 4.0},
        // Between points, the line between them.
        {125.0, lfQuarter, 3.0},
        // Outside the curve, its first or last point.
        {50.0, 0.0, 2.0},
        {100.0, 0.0, 2.0},
        {1000.0, std::numbers::pi, 6.0},
    };
    for (const auto& test : cases)
    {
        const float a = 3.0f;
        const float b = 4.0f;
        EXPECT_NEAR(data.NormalizedPhaseCos(a, b, test.lfFrequency),
                    (std::cos(test.lfPhase) * a + std::sin(test.lfPhase) * b) * test.lfAmplitude, 1e-4)
            << test.lfFrequency;
        EXPECT_NEAR(data.NormalizedPhaseSin(a, b, test.lfFrequency),
                    (std::cos(test.lfPhase) * b - std::sin(test.lfPhase) * a) / test.lfAmplitude, 1e-5)
            << test.lfFrequency;
    }

    // A calibration of one curve only is none; a cleared one neither.
    data.SetCalibrationCurves(pPhase.get(), nullptr);
    EXPECT_FALSE(data.IsCalibrated());
    EXPECT_EQ(data.NormalizedPhaseCos(3.0f, 4.0f, 150.0), 0.0f);
    std::unique_ptr<CCurve> pZero = MakeCurve({100.0, 200.0}, {0.0, 0.0});
    data.SetCalibrationCurves(pPhase.get(), pZero.get());
    // An amplitude of 0 divides nothing.
    EXPECT_EQ(data.NormalizedPhaseSin(3.0f, 4.0f, 150.0), 0.0f);
    EXPECT_EQ(data.NormalizedPhaseCos(3.0f, 4.0f, 150.0), 0.0f);
    data.ClearCalibration();
    EXPECT_FALSE(data.IsCalibrated());
    // A curve without points gives nothing; one of a single frequency its only point.
    std::unique_ptr<CCurve> pEmpty = MakeCurve({}, {});
    data.SetCalibrationCurves(pEmpty.get(), pZero.get());
    EXPECT_EQ(data.NormalizedPhaseCos(3.0f, 4.0f, 150.0), 0.0f);
    std::unique_ptr<CCurve> pSingle = MakeCurve({120.0}, {0.0});
    std::unique_ptr<CCurve> pGain = MakeCurve({120.0}, {2.0});
    data.SetCalibrationCurves(pSingle.get(), pGain.get());
    EXPECT_FLOAT_EQ(data.NormalizedPhaseCos(3.0f, 4.0f, 150.0), 6.0f);
}
