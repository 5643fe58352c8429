#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "common/DeterministicNoise.h"
#include "curves/ThermalNoiseCalibration.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"

namespace
{
std::unique_ptr<CImageSTM> MakeImage(int rows, int columns, const std::function<double(int, int)>& value)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = value(r, c);
    pImage->SetXAmplitude(CMeasure(4.0, "nm"));
    pImage->SetYAmplitude(CMeasure(4.0, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "V"));
    pImage->UpdateZAmplitude();
    pImage->SetXFrequency(CMeasure(2.0, "Hz"));
    return pImage;
}

std::unique_ptr<CCurve> MakeCurve(const std::vector<double>& y)
{
    auto pCurve = std::make_unique<CCurve>("Hz", "V", 0);
    pCurve->SetSize(1, static_cast<int>(y.size()), true);
    for (std::size_t i = 0; i < y.size(); ++i)
        pCurve->SetPoint(0, static_cast<int>(i), static_cast<double>(i), y[i]);
    pCurve->UpdateLimits(false);
    return pCurve;
}

std::vector<double> YOf(const CCurve& curve)
{
    return std::vector<double>(curve.GetYLine(0), curve.GetYLine(0) + curve.GetNumberOfPoints(0));
}

struct Result_t
{
    BOOL bDone;
    double k;
    double q;
    double dynamic;
};

// The deflection with the laser on (thermal noise and the detector's) and off (the detector's only).
class ThermalNoiseCalibrationTest : public ::testing::Test
{
protected:
    ThermalNoiseCalibrationTest()
        : m_pOn(MakeImage(16, 64,
                          [](int r, int c) {
                              return 0.02 * DeterministicNoise(r, c, 7) +
                                     0.001 * DeterministicNoise(r, c, 11);
                          })),
          m_pOff(MakeImage(16, 64, [](int r, int c) { return 0.001 * DeterministicNoise(r, c, 11); }))
    {
    }
    Result_t Run(bool bComputeK, double k, double q, double lfT = 300.0, double b = 2.0, double c = 5.0,
                 const CImageSTM* pOff = nullptr) const
    {
        Result_t result{FALSE, k, q, -1.0};
        result.bDone = ThermalNoiseCalibration(m_pOn.get(), pOff ? pOff : m_pOff.get(), &result.k, lfT, b, c,
                                               &result.q, &result.dynamic, bComputeK);
        return result;
    }
    std::unique_ptr<CImageSTM> m_pOn;
    std::unique_ptr<CImageSTM> m_pOff;
};
} // namespace

TEST(ThermalNoiseHelpersTest, SquaresAveragesZeroesTheCentreAndSumsTheDifference)
{
    const auto pImage = MakeImage(2, 3, [](int r, int c) { return (r == 0 ? 1.0 : -3.0) * (c + 1); });
    const std::unique_ptr<CImageSTM> pSquared(SquaredImage(pImage.get()));
    ASSERT_NE(pSquared, nullptr);
    EXPECT_EQ(pSquared->m_mxData[1][2], 81.0);
    EXPECT_EQ(pSquared->m_mxData[0][1], 4.0);
    EXPECT_DOUBLE_EQ(pSquared->GetZAmplitude().GetValue("V"), 80.0) << "81 - 1";
    EXPECT_EQ(pImage->m_mxData[1][2], -9.0) << "the source stays";

    // X over the image's 4 nm, centred; Y the columns' means.
    const std::unique_ptr<CCurve> pAverage(ColumnAverageCurve(pSquared.get()));
    ASSERT_NE(pAverage, nullptr);
    ASSERT_EQ(pAverage->GetNumberOfPoints(0), 3);
    EXPECT_EQ(std::vector<double>(pAverage->GetXLine(0), pAverage->GetXLine(0) + 3),
              (std::vector<double>{-2.0, 0.0, 2.0}));
    EXPECT_EQ(YOf(*pAverage), (std::vector<double>{5.0, 20.0, 45.0}));
    const auto pColumn = MakeImage(4, 1, [](int, int) { return 1.0; });
    EXPECT_EQ(ColumnAverageCurve(pColumn.get()), nullptr);

    // Point n/2 - 1, odd and even n alike; a single point stays.
    const struct
    {
        std::vector<double> y;
        std::vector<double> zeroed;
    } cases[] = {{{4, 9, 16, 25, 36}, {4, 0, 16, 25, 36}},
                 {{4, 9, 16, 25}, {4, 0, 16, 25}},
                 {{4, 9}, {0, 9}},
                 {{4}, {4}}};
    for (const auto& one : cases)
    {
        const auto pCurve = MakeCurve(one.y);
        ZeroCentralPoint(pCurve.get());
        EXPECT_EQ(YOf(*pCurve), one.zeroed) << one.y.size() << " points";
    }
    const auto pRoots = MakeCurve({4, 9, 0});
    SquareRootCurve(pRoots.get());
    EXPECT_EQ(YOf(*pRoots), (std::vector<double>{2, 3, 0}));

    // (2 (1 - 0))^2 + 0 + (2 (3 - 1))^2; a shorter second curve gives nothing.
    EXPECT_DOUBLE_EQ(SpectraDifferenceEnergy(MakeCurve({1, 2, 3}).get(), MakeCurve({0, 2, 1}).get(), 2.0),
                     20.0);
    EXPECT_EQ(SpectraDifferenceEnergy(MakeCurve({1, 2, 3}).get(), MakeCurve({0, 2}).get(), 2.0), 0.0);
}

// The dynamic factor is 4 q / (b c) in both modes; the two modes invert each other; k grows with T
// and q with its square root.
TEST_F(ThermalNoiseCalibrationTest, BothModesAgreeAndFollowTheTemperature)
{
    const Result_t fromQ = Run(true, 0.0, 50.0);
    ASSERT_TRUE(fromQ.bDone);
    EXPECT_GT(fromQ.k, 0.0);
    EXPECT_DOUBLE_EQ(fromQ.q, 50.0);
    EXPECT_NEAR(fromQ.dynamic, 4.0 * 50.0 / (2.0 * 5.0), 1e-9);

    const Result_t fromK = Run(false, fromQ.k, 0.0);
    ASSERT_TRUE(fromK.bDone);
    EXPECT_NEAR(fromK.q, 50.0, 1e-9);
    EXPECT_NEAR(fromK.dynamic, 4.0 * fromK.q / (2.0 * 5.0), 1e-9);

    EXPECT_NEAR(Run(true, 0.0, 50.0, 600.0).k, 2.0 * fromQ.k, 1e-9 * fromQ.k);
    EXPECT_NEAR(Run(false, fromQ.k, 0.0, 600.0).q, std::sqrt(2.0) * 50.0, 1e-9);
}

// What would give no number is refused and writes nothing.
TEST_F(ThermalNoiseCalibrationTest, WhatWouldGiveNoNumberIsRefusedAndWritesNothing)
{
    const auto pOther = MakeImage(16, 32, [](int, int) { return 0.0; });
    const auto pOneColumn = MakeImage(16, 1, [](int r, int) { return r; });
    const struct
    {
        const char* pszWhat;
        bool bComputeK;
        double k, q, lfT, b;
        const CImageSTM* pOff;
    } cases[] = {
        {"identical images", true, 0.0, 50.0, 300.0, 2.0, m_pOn.get()},
        {"identical images, q from k", false, 1.0, 0.0, 300.0, 2.0, m_pOn.get()},
        {"a zero q", true, 0.0, 0.0, 300.0, 2.0, nullptr},
        {"a zero k", false, 0.0, 50.0, 300.0, 2.0, nullptr},
        {"T at 0", true, 0.0, 50.0, 0.0, 2.0, nullptr},
        {"a zero gain", true, 0.0, 50.0, 300.0, 0.0, nullptr},
        {"another size", true, 0.0, 50.0, 300.0, 2.0, pOther.get()},
    };
    for (const auto& one : cases)
    {
        const Result_t result = Run(one.bComputeK, one.k, one.q, one.lfT, one.b, 5.0, one.pOff);
        EXPECT_FALSE(result.bDone) << one.pszWhat;
        EXPECT_EQ(result.k, one.k) << one.pszWhat;
        EXPECT_EQ(result.q, one.q) << one.pszWhat;
        EXPECT_EQ(result.dynamic, -1.0) << one.pszWhat;
    }
    double k = 1.0;
    double q = 50.0;
    double dynamic = -1.0;
    EXPECT_FALSE(
        ThermalNoiseCalibration(pOneColumn.get(), pOneColumn.get(), &k, 300.0, 2.0, 5.0, &q, &dynamic, true));
    EXPECT_FALSE(ThermalNoiseCalibration(m_pOn.get(), nullptr, &k, 300.0, 2.0, 5.0, &q, &dynamic, true));
    EXPECT_FALSE(ThermalNoiseCalibration(m_pOn.get(), m_pOff.get(), &k, 300.0, 2.0, 5.0, &q, nullptr, true));
    EXPECT_EQ(dynamic, -1.0);
}

// The spectrum is the mean over the image's rows: the same rows repeated four times give the same k.
TEST_F(ThermalNoiseCalibrationTest, TheSpectrumIsTheMeanOfTheImagesOwnRows)
{
    const Result_t fromSixteen = Run(true, 0.0, 50.0);
    ASSERT_TRUE(fromSixteen.bDone);
    const auto pOn = MakeImage(64, 64, [this](int r, int c) { return m_pOn->m_mxData[r % 16][c]; });
    const auto pOff = MakeImage(64, 64, [this](int r, int c) { return m_pOff->m_mxData[r % 16][c]; });
    Result_t fromSixtyFour{FALSE, 0.0, 50.0, -1.0};
    fromSixtyFour.bDone = ThermalNoiseCalibration(pOn.get(), pOff.get(), &fromSixtyFour.k, 300.0, 2.0, 5.0,
                                                  &fromSixtyFour.q, &fromSixtyFour.dynamic, true);
    ASSERT_TRUE(fromSixtyFour.bDone);
    EXPECT_NEAR(fromSixtyFour.k, fromSixteen.k, 1e-9 * fromSixteen.k);
}

// With the laser-off image flat, the energy of the spectra is the mean square of the laser-on rows
// about their own means (Parseval), whatever the lines' length: hand values give k. Sines over
// sines of the same frequencies take their differences frequency by frequency. Lines of 16
// points in an image of 64 lines, and lines of no power of two, came out too small when the lines
// were padded for the transform.
TEST(ThermalNoiseExactnessTest, TheForceConstantFollowsTheMeanSquareOfTheLinesOfAnyLength)
{
    constexpr double PI_SINGLE_PRECISION = 3.1415927410125732;
    const auto Sine = [](double a, int periods, int n)
    { return [=](int, int c) { return a * std::sin(2.0 * std::numbers::pi * periods * c / n) + 0.5; }; };
    const auto TwoSines = [&Sine](int n)
    { return [=](int r, int c) { return Sine(2.0, 2, n)(r, c) + Sine(1.0, 3, n)(r, c); }; };
    const auto Alternating = [](int, int c) { return c % 2 == 0 ? 3.0 : -3.0; };
    const struct
    {
        const char* pszWhat;
        int rows, columns;
        std::function<double(int, int)> value;
        double v; // the mean square by hand
        std::function<double(int, int)> off = [](int, int) { return 0.001; };
    } cases[] = {
        {"16 points in 64 lines, a sine of amplitude 2", 64, 16, Sine(2.0, 3, 16), 2.0},
        {"64 points in 16 lines", 16, 64, Sine(2.0, 5, 64), 2.0},
        {"100 points", 10, 100, Sine(0.02, 7, 100), 0.0002},
        {"7 points", 3, 7, Sine(1.0, 2, 7), 0.5},
        {"the highest frequency in 12 points", 5, 12, Alternating, 9.0},
        {"one line of 2 points", 1, 2, [](int, int c) { return c == 0 ? 1.0 : 0.0; }, 0.25},
        // Longer than the program's FFT of 16384 points takes, by itself or in the chirp.
        {"9000 points", 2, 9000, Sine(1.0, 17, 9000), 0.5},
        {"32768 points", 1, 32768, Sine(1.0, 33, 32768), 0.5},
        // Frequency by frequency: 2 and 0.5 at one frequency, 1 at another, (1.5^2 + 1^2) / 2.
        {"two sines over one in 100 points", 4, 100, TwoSines(100), 1.625, Sine(0.5, 2, 100)},
        {"two sines over one in 7 points", 4, 7, TwoSines(7), 1.625, Sine(0.5, 2, 7)},
        {"two sines over one in 16 points", 32, 16, TwoSines(16), 1.625, Sine(0.5, 2, 16)},
        {"two sines over one in 9000 points", 2, 9000, TwoSines(9000), 1.625, Sine(0.5, 2, 9000)},
        {"two sines over one in 32768 points", 1, 32768, TwoSines(32768), 1.625, Sine(0.5, 2, 32768)},
    };
    const double lfT = 300.0;
    const double b = 2.0;
    const double c = 5.0;
    const double q = 50.0;
    for (const auto& one : cases)
    {
        const auto pOn = MakeImage(one.rows, one.columns, one.value);
        const auto pOff = MakeImage(one.rows, one.columns, one.off);
        double k = 0.0;
        double lfQ = q;
        double lfDynamic = 0.0;
        ASSERT_TRUE(ThermalNoiseCalibration(pOn.get(), pOff.get(), &k, lfT, b, c, &lfQ, &lfDynamic, true))
            << one.pszWhat;
        const double g = PI_SINGLE_PRECISION * std::sqrt(one.v / 2.0);
        const double h = 4.0 * g / (b * c) * q;
        EXPECT_NEAR(k, lfT * 1.38e-5 / (h * h), 1e-9 * k) << one.pszWhat;

        double lfK = k;
        double lfQBack = 0.0;
        ASSERT_TRUE(
            ThermalNoiseCalibration(pOn.get(), pOff.get(), &lfK, lfT, b, c, &lfQBack, &lfDynamic, false))
            << one.pszWhat;
        EXPECT_NEAR(lfQBack, q, 1e-9 * q) << one.pszWhat;
    }
}

// Noise in lines of 12 points: the rows' own variances, averaged, by a plain loop.
TEST(ThermalNoiseExactnessTest, NoiseGivesTheMeanOfTheRowsVariances)
{
    const int rows = 5;
    const int columns = 12;
    const auto pOn =
        MakeImage(rows, columns, [](int r, int c) { return 0.3 * DeterministicNoise(r, c, 3) + 0.1 * r; });
    const auto pOff = MakeImage(rows, columns, [](int, int) { return 0.0; });
    double lfVariance = 0.0;
    for (int r = 0; r < rows; ++r)
    {
        double lfSum = 0.0;
        double lfSquares = 0.0;
        for (int col = 0; col < columns; ++col)
        {
            lfSum += pOn->m_mxData[r][col];
            lfSquares += pOn->m_mxData[r][col] * pOn->m_mxData[r][col];
        }
        lfVariance += (lfSquares / columns - (lfSum / columns) * (lfSum / columns)) / rows;
    }
    double k = 0.0;
    double q = 20.0;
    double lfDynamic = 0.0;
    ASSERT_TRUE(ThermalNoiseCalibration(pOn.get(), pOff.get(), &k, 300.0, 1.0, 1.0, &q, &lfDynamic, true));
    const double h = 4.0 * 3.1415927410125732 * std::sqrt(lfVariance / 2.0) * q;
    EXPECT_NEAR(k, 300.0 * 1.38e-5 / (h * h), 1e-9 * k);
}
