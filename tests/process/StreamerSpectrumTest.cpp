#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "process/StreamerSpectrum.h"

namespace
{
// A lock-in record at decimation 1 (samples 20 ns apart, in ms) of a sine in a chosen bin.
std::unique_ptr<CCurve> SineRecord(int iBin, double lfAmplitude)
{
    auto pRecord = std::make_unique<CCurve>("ms", "V", 0);
    EXPECT_TRUE(pRecord->SetSize(1, STREAMER_RECORD_SAMPLES, true));
    for (int i = 0; i < STREAMER_RECORD_SAMPLES; ++i)
        pRecord->SetPoint(0, i, i * 20e-6,
                          lfAmplitude *
                              std::sin(2.0 * 3.141592653589793 * iBin * i / STREAMER_RECORD_SAMPLES));
    pRecord->UpdateLimits(false);
    return pRecord;
}

std::unique_ptr<CCurveFFT> Spectrum(const CCurve& record, int iType)
{
    auto pSpectrum = std::make_unique<CCurveFFT>(&record);
    pSpectrum->Setup(&record, iType, "KHz", STREAMER_SPECTRUM_BINS);
    return pSpectrum;
}
} // namespace

TEST(StreamerSpectrum, TheDecimationGivesBandwidthAndResolutionAndTypedValuesAreHeld)
{
    const double F = GetStreamerRate(STREAMER_SOURCE_LOCK_IN_1, 12345.0);
    EXPECT_DOUBLE_EQ(F, 50000.0);
    EXPECT_DOUBLE_EQ(GetStreamerBandwidth(F, 1), 6250.0);
    EXPECT_DOUBLE_EQ(GetStreamerResolution(F, 1), 6103.515625);
    // The analog input's rate in Hz becomes the kHz the formulas take.
    EXPECT_DOUBLE_EQ(GetStreamerRate(STREAMER_SOURCE_ANALOG_INPUT, 100000.0), 100.0);
    struct Case_t
    {
        double lfTyped;
        int iFromBandwidth;
        int iFromResolution;
    };
    // B = 10 asks for 625, held to 255; a tiny value far beyond; 6250 and 6103.5 are D = 1.
    const Case_t tCases[] = {
        {10.0, 255, 255}, {1e-9, 255, 255}, {6250.0, 1, 1}, {3125.0, 2, 2},
        {1e9, 1, 1},      {0.0, -1, -1},    {-5.0, -1, -1},
    };
    for (const Case_t& c : tCases)
    {
        EXPECT_EQ(GetStreamerDecimationFromBandwidth(F, c.lfTyped), c.iFromBandwidth) << c.lfTyped;
        EXPECT_EQ(GetStreamerDecimationFromResolution(F, c.lfTyped), c.iFromResolution) << c.lfTyped;
    }
    EXPECT_EQ(GetStreamerDecimationFromResolution(F, 6103.5), 1);
    EXPECT_EQ(ClampStreamerDecimation(0.0), 1);
    EXPECT_EQ(ClampStreamerDecimation(-3.0), 1);
    EXPECT_EQ(ClampStreamerDecimation(256.0), 255);
    EXPECT_EQ(ClampStreamerDecimation(std::nan("")), 1);
}

TEST(StreamerSpectrum, TheSinesBinCarriesThePeakAndRecordsAverage)
{
    const std::unique_ptr<CCurve> pRecord = SineRecord(100, 0.5);
    const std::unique_ptr<CCurveFFT> pSpectrum = Spectrum(*pRecord, CCurveFFT::SPECTRUM_MODULUS);
    std::vector<double> arrReal;
    std::vector<double> arrImaginary;
    ASSERT_TRUE(AddStreamerRecord(*pRecord, *pSpectrum, arrReal, arrImaginary));
    ASSERT_TRUE(AddStreamerRecord(*pRecord, *pSpectrum, arrReal, arrImaginary));
    EXPECT_EQ(pSpectrum->GetAveragedSpectra(), 2);
    ASSERT_EQ(pSpectrum->GetNumberOfPoints(0), STREAMER_SPECTRUM_BINS);
    int iPeak = 1;
    for (int i = 1; i < STREAMER_SPECTRUM_BINS; ++i)
        if (pSpectrum->GetY(0, i) > pSpectrum->GetY(0, iPeak))
            iPeak = i;
    EXPECT_EQ(iPeak, 100);
    // |X| of a sine is A N / 2, scaled by 2 T / N: A T, in V/Hz with T in s.
    const double T = pRecord->GetXRange().GetValue("s");
    EXPECT_NEAR(pSpectrum->GetY(0, 100), 0.5 * T, 1e-3 * 0.5 * T);
    // Bin 0 takes no part.
    EXPECT_EQ(pSpectrum->GetY(0, 0), 0.0);
    double lfMinimum = 0.0;
    double lfMaximum = 0.0;
    ASSERT_TRUE(FindStreamerPeakLimits(*pSpectrum, &lfMinimum, &lfMaximum));
    EXPECT_LT(lfMinimum, pSpectrum->GetX(0, 100));
    EXPECT_GT(lfMaximum, pSpectrum->GetX(0, 100));

    // A record of another size is refused.
    auto pShort = std::make_unique<CCurve>("ms", "V", 0);
    ASSERT_TRUE(pShort->SetSize(1, 100, true));
    EXPECT_FALSE(AddStreamerRecord(*pShort, *pSpectrum, arrReal, arrImaginary));
    EXPECT_EQ(pSpectrum->GetAveragedSpectra(), 2);
}

TEST(StreamerSpectrum, APeakAtTheFirstBinGivesTheFirstFrequencyAsItsLowerLimit)
{
    const std::unique_ptr<CCurve> pRecord = SineRecord(1, 1.0);
    const std::unique_ptr<CCurveFFT> pSpectrum = Spectrum(*pRecord, CCurveFFT::SPECTRUM_POWER);
    std::vector<double> arrReal;
    std::vector<double> arrImaginary;
    ASSERT_TRUE(AddStreamerRecord(*pRecord, *pSpectrum, arrReal, arrImaginary));
    double lfMinimum = -1.0;
    double lfMaximum = -1.0;
    ASSERT_TRUE(FindStreamerPeakLimits(*pSpectrum, &lfMinimum, &lfMaximum));
    EXPECT_EQ(lfMinimum, pSpectrum->GetX(0, 0));
    EXPECT_GT(lfMaximum, pSpectrum->GetX(0, 1));
    // A spectrum of one bin has no band.
    CCurveFFT one(pRecord.get());
    one.Setup(pRecord.get(), CCurveFFT::SPECTRUM_MODULUS, "KHz", 1);
    EXPECT_FALSE(FindStreamerPeakLimits(one, &lfMinimum, &lfMaximum));
}
