#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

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

// A deterministic noise in [-1, 1].
double Noise(int r, int c, unsigned seed)
{
    unsigned x = seed ^ (static_cast<unsigned>(r) * 2654435761u) ^ (static_cast<unsigned>(c) * 40503u);
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return (x % 20001) / 10000.0 - 1.0;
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
                          [](int r, int c) { return 0.02 * Noise(r, c, 7) + 0.001 * Noise(r, c, 11); })),
          m_pOff(MakeImage(16, 64, [](int r, int c) { return 0.001 * Noise(r, c, 11); }))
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
