#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "common/ProcessLogTest.h"
#include "data/CurveDataLock.h"
#include "data/CurveFFT.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/Units.h"

namespace
{
// A source of the points over the duration, X in the unit.
std::unique_ptr<CCurve> MakeSource(int points, double duration, const char* xUnit = "s")
{
    auto pSource = std::make_unique<CCurve>(xUnit, "V", 0);
    pSource->SetSize(1, points, true);
    for (int i = 0; i < points; ++i)
        pSource->SetPoint(0, i, duration * i / (points - 1), 0.0);
    pSource->UpdateLimits(false);
    return pSource;
}

class CurveFFTTest : public ProcessLogTest
{
};
} // namespace

TEST_F(CurveFFTTest, SpectrumTypeNamesAreComparedExactly)
{
    const char* names[] = {"Real part",       "Imaginary part", "Modulus",
                           "Modulus (Power)", "Power Spectrum", "RMS"};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(CCurveFFT::GetSpectrumTypeFromName(names[i]), i);
        EXPECT_EQ(CCurveFFT::GetSpectrumTypeName(i), names[i]);
    }
    EXPECT_EQ(CCurveFFT::GetSpectrumTypeFromName("modulus"), 0);
    EXPECT_EQ(CCurveFFT::GetSpectrumTypeFromName(""), 0);
    EXPECT_EQ(CCurveFFT::GetSpectrumTypeName(6), "");
    EXPECT_EQ(CCurveFFT::GetSpectrumTypeName(-1), "");
}

TEST_F(CurveFFTTest, SetupSizesTheFrequenciesAndTheUnitsByType)
{
    // 8193 points over 2000 ms: 4096 frequencies 0.5 Hz apart, in KHz.
    const auto pSource = MakeSource(8193, 2000.0, "ms");
    const CCurve& source = *pSource;
    CCurveFFT spectrum(&source);
    spectrum.Setup(&source, CCurveFFT::SPECTRUM_MODULUS, "KHz", -1);
    ASSERT_EQ(spectrum.GetNumberOfLines(), 1);
    ASSERT_EQ(spectrum.GetNumberOfPoints(0), 4096);
    EXPECT_DOUBLE_EQ(spectrum.GetX(0, 1), 0.0005);
    EXPECT_DOUBLE_EQ(spectrum.GetX(0, 4095), 4095 * 0.0005);
    EXPECT_EQ(spectrum.GetY(0, 0), 0.0);
    EXPECT_EQ(spectrum.GetXUnit(), "KHz");
    EXPECT_EQ(spectrum.GetXAxisText(false).GetText(), "Frequency [#x]");
    EXPECT_EQ(spectrum.GetYAxisText(false).GetText(), "Fourier Transform (Modulus) [#y]");
    const CString perHertz = DivideUnits("V", "Hz");
    const struct
    {
        int type;
        CString unit;
    } units[] = {{0, perHertz}, {1, perHertz}, {2, perHertz}, {3, "V"}, {5, "V"}};
    for (const auto& test : units)
    {
        spectrum.Setup(&source, test.type, "Hz", 16);
        EXPECT_EQ(spectrum.GetYUnit(), test.unit) << test.type;
    }
    spectrum.Setup(&source, CCurveFFT::SPECTRUM_POWER, "Hz", 16);
    CMeasure squared(1.0, MultiplyUnits(perHertz, perHertz));
    squared.SimplifyUnit(TRUE);
    EXPECT_EQ(spectrum.GetYUnit(), squared.GetUnit());
    EXPECT_EQ(spectrum.GetNumberOfPoints(0), 16);
    EXPECT_EQ(spectrum.GetAveragedSpectra(), 0);
}

TEST_F(CurveFFTTest, AddSpectrumKeepsTheMeanAndTheFirstPointAtZero)
{
    const auto pSource = MakeSource(9, 1.0);
    const CCurve& source = *pSource;
    CCurveFFT spectrum(&source);
    spectrum.Setup(&source, CCurveFFT::SPECTRUM_REAL, "Hz", 4);
    const std::vector<double> zero(4, 0.0);
    for (double value : {3.0, 6.0, 9.0})
    {
        const std::vector<double> re(4, value);
        spectrum.AddSpectrum(re.data(), zero.data(), "V/Hz", false);
    }
    EXPECT_DOUBLE_EQ(spectrum.GetY(0, 2), 6.0);
    EXPECT_EQ(spectrum.GetY(0, 0), 0.0) << "frequency 0 stays 0";
    EXPECT_EQ(spectrum.GetAveragedSpectra(), 3);
    // A new set-up keeps averaging from the count it had.
    spectrum.Setup(&source, CCurveFFT::SPECTRUM_REAL, "Hz", 4);
    const std::vector<double> twelve(4, 12.0);
    spectrum.AddSpectrum(twelve.data(), zero.data(), "V/Hz", true);
    EXPECT_DOUBLE_EQ(spectrum.GetY(0, 2), 7.5);
    EXPECT_DOUBLE_EQ(spectrum.GetY(0, 0), 3.0);
    EXPECT_EQ(spectrum.GetAveragedSpectra(), 4);

    // The first spectrum replaces the points: the value of each type at re 3, im 4.
    const std::vector<double> re(4, 3.0);
    const std::vector<double> im(4, 4.0);
    const double dx = 1.0; // 9 points over 1 s
    const double c = ConvertUnitFactor(MultiplyUnits("V/Hz", "Hz"), "V");
    const struct
    {
        int type;
        double expected;
    } values[] = {{0, 3.0},          {1, 4.0},  {2, 5.0},
                  {3, 5.0 * c * dx}, {4, 25.0}, {5, 5.0 * c * dx * std::sqrt(0.5)}};
    for (const auto& test : values)
    {
        CCurveFFT fresh(&source);
        fresh.Setup(&source, test.type, "Hz", 4);
        fresh.AddSpectrum(re.data(), im.data(), "V/Hz", true);
        EXPECT_DOUBLE_EQ(fresh.GetY(0, 1), test.expected) << test.type;
        EXPECT_DOUBLE_EQ(fresh.GetY(0, 0), test.expected) << test.type;
    }
    EXPECT_EQ(c, 1.0);

    CCurveFFT unknown(&source);
    unknown.Setup(&source, 9, "Hz", 4);
    unknown.AddSpectrum(re.data(), im.data(), "V/Hz", true);
    EXPECT_EQ(unknown.GetY(0, 1), 0.0) << "an unknown type changes no point";
    EXPECT_EQ(unknown.GetAveragedSpectra(), 1);
}

TEST_F(CurveFFTTest, TheExtentsFollowTheAveragedPointsAtTheNextDrawingsUpdate)
{
    const auto pSource = MakeSource(9, 1.0);
    const CCurve& source = *pSource;
    CCurveFFT spectrum(&source);
    spectrum.Setup(&source, CCurveFFT::SPECTRUM_REAL, "Hz", 4);
    spectrum.UpdateLimitsIfChanged();
    const std::vector<double> zero(4, 0.0);
    // Every point is the running mean: 8, then (8 + 16) / 2, then (8 + 16 - 12) / 3.
    const struct
    {
        double value;
        double expectedMaximum;
    } steps[] = {{8.0, 8.0}, {16.0, 12.0}, {-12.0, 4.0}};
    for (const auto& step : steps)
    {
        const std::vector<double> re(4, step.value);
        spectrum.AddSpectrum(re.data(), zero.data(), "V/Hz", true);
        spectrum.UpdateLimitsIfChanged();
        EXPECT_DOUBLE_EQ(spectrum.GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), step.expectedMaximum)
            << step.value;
        EXPECT_DOUBLE_EQ(spectrum.GetMinY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), step.expectedMaximum)
            << step.value;
    }
}

TEST_F(CurveFFTTest, IntegrateRangeOverTheChosenFrequencies)
{
    // 5 frequencies 0, 4, 8, 12, 16 Hz (a source of 0.25 s).
    const auto pSource = MakeSource(10, 0.25);
    const CCurve& source = *pSource;
    const std::vector<double> re = {0.0, 1.0, 2.0, 2.0, 1.0};
    const std::vector<double> im(5, 0.0);
    auto make = [&](int type)
    {
        auto pSpectrum = std::make_unique<CCurveFFT>(&source);
        pSpectrum->Setup(&source, type, "Hz", 5);
        pSpectrum->AddSpectrum(re.data(), im.data(), "V/Hz", true);
        return pSpectrum;
    };
    auto pModulus = make(CCurveFFT::SPECTRUM_MODULUS);
    ASSERT_DOUBLE_EQ(pModulus->GetX(0, 1), 4.0);
    // Points 1 .. 3 (4 Hz and the ceiling of 9 Hz): sqrt(1 + 4 + 4) times the step 4.
    const CMeasure modulus = pModulus->IntegrateRange(4.0, 9.0);
    EXPECT_DOUBLE_EQ(modulus.GetValue("V"), 12.0) << modulus.GetUnit().GetString();
    // Fractional lower X: floor.
    EXPECT_DOUBLE_EQ(pModulus->IntegrateRange(5.0, 9.0).GetValue("V"), 12.0);

    // The power spectrum holds 0, 1, 4, 4, 1: the root of the plain sum, not of the squares.
    auto pPower = make(CCurveFFT::SPECTRUM_POWER);
    const CMeasure power = pPower->IntegrateRange(4.0, 12.0);
    EXPECT_DOUBLE_EQ(power.GetValue(power.GetUnit().GetString()), 3.0 * 4.0);
    auto pRMS = make(CCurveFFT::SPECTRUM_RMS);
    const double y1 = pRMS->GetY(0, 1);
    EXPECT_DOUBLE_EQ(pRMS->IntegrateRange(4.0, 4.0).GetValue("V"), y1 * std::sqrt(2.0));

    for (const auto& range : {std::pair{-1.0, 8.0}, std::pair{4.0, 17.0}, std::pair{12.0, 4.0}})
    {
        const CMeasure nothing = pModulus->IntegrateRange(range.first, range.second);
        EXPECT_EQ(nothing.GetValue(""), 0.0);
        EXPECT_EQ(nothing.GetUnit(), "");
    }
    CCurveFFT single(&source);
    single.Setup(&source, CCurveFFT::SPECTRUM_MODULUS, "Hz", 1);
    EXPECT_EQ(single.IntegrateRange(0.0, 0.0).GetValue(""), 0.0) << "one point";
    CCurveFFT empty(&source);
    empty.SetSize(0, 0, true);
    EXPECT_EQ(empty.IntegrateRange(0.0, 1.0).GetUnit(), "");
}

TEST_F(CurveFFTTest, ReadersUnderTheLockSeeOnlyWholeSpectra)
{
    const auto pSource = MakeSource(513, 1.0);
    const CCurve& source = *pSource;
    CCurveFFT spectrum(&source);
    spectrum.Setup(&source, CCurveFFT::SPECTRUM_REAL, "Hz", 256);
    std::atomic<bool> bDone{false};
    std::thread adder(
        [&]
        {
            const std::vector<double> zero(256, 0.0);
            for (int k = 1; k <= 200; ++k)
            {
                const std::vector<double> re(256, k);
                spectrum.AddSpectrum(re.data(), zero.data(), "V/Hz", true);
            }
            bDone = true;
        });
    int mixed = 0;
    for (int reads = 0; reads < 2000 && !bDone; ++reads)
    {
        CCurveDataLock lock(&spectrum, "test");
        ASSERT_TRUE(lock.IsLocked());
        for (int i = 1; i < 256; ++i)
            mixed += spectrum.GetY(0, i) != spectrum.GetY(0, 0);
    }
    adder.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_DOUBLE_EQ(spectrum.GetY(0, 100), 100.5);
}
