#include "foundation/LineFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
struct Fit
{
    std::vector<float> samples;
    int iCount = 0;
    double lfSlope = -1.0;
    double lfIntercept = -1.0;
    double lfMean = -1.0;
};

Fit Filter(std::vector<float> samples, const char* pszFilter)
{
    Fit fit;
    fit.samples = std::move(samples);
    fit.iCount = static_cast<int>(fit.samples.size());
    LineFit(fit.samples.data(), fit.iCount, pszFilter, fit.lfSlope, fit.lfIntercept, fit.lfMean);
    return fit;
}
} // namespace

TEST(LineFitTest, PlaneGivesTheLineThroughTheSamplesAndLeavesThemAlone)
{
    const Fit fit = Filter({3.0f, 5.5f, 7.0f, 9.5f, 11.0f}, "Plane");
    EXPECT_NEAR(fit.lfSlope, 2.0, 1e-9);
    EXPECT_NEAR(fit.lfIntercept, 3.2, 1e-9);
    EXPECT_EQ(fit.lfMean, 0.0);
    EXPECT_EQ(fit.samples, (std::vector<float>{3.0f, 5.5f, 7.0f, 9.5f, 11.0f}));
    // What the view shows of a straight line is flat at zero.
    const Fit line = Filter({-4.0f, -1.0f, 2.0f, 5.0f}, "Plane");
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(line.samples[i] - i * line.lfSlope - line.lfIntercept - line.lfMean, 0.0, 1e-6);
    const Fit single = Filter({7.0f}, "Plane");
    EXPECT_EQ(single.lfSlope, 0.0);
    EXPECT_EQ(single.lfIntercept, 7.0);
}

TEST(LineFitTest, OffsetGivesTheMeanOnly)
{
    const Fit fit = Filter({1.0f, 2.0f, 6.0f}, "Offset");
    EXPECT_EQ(fit.lfSlope, 0.0);
    EXPECT_EQ(fit.lfIntercept, 0.0);
    EXPECT_DOUBLE_EQ(fit.lfMean, 3.0);
    EXPECT_EQ(fit.iCount, 3);
}

TEST(LineFitTest, GndZeroesAndDeriTakesDifferences)
{
    const Fit ground = Filter({1.0f, -2.0f, 6.0f}, "Gnd");
    EXPECT_EQ(ground.samples, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ground.lfMean, 0.0);

    const Fit derivative = Filter({1.0f, 4.0f, 6.0f, 5.0f}, "Deri");
    EXPECT_EQ(derivative.samples, (std::vector<float>{3.0f, 2.0f, -1.0f, -1.0f}));
    EXPECT_EQ(derivative.iCount, 4);
    EXPECT_EQ(Filter({9.0f}, "Deri").samples, std::vector<float>{0.0f});
}

TEST(LineFitTest, FftGivesTheFirstHalfOfThePowerSpectrum)
{
    // A cosine of 4 periods over 64 samples on an offset: the mean goes, the peak sits in bin 4.
    std::vector<float> samples(64);
    for (int i = 0; i < 64; i++)
        samples[i] = static_cast<float>(10.0 + std::cos(2.0 * std::numbers::pi * 4.0 * i / 64.0));
    const Fit fit = Filter(samples, "FFT");
    ASSERT_EQ(fit.iCount, 32);
    EXPECT_EQ(fit.lfSlope, 0.0);
    EXPECT_EQ(fit.lfMean, 0.0);
    int iPeak = 0;
    for (int k = 1; k < 32; k++)
        if (fit.samples[k] > fit.samples[iPeak])
            iPeak = k;
    EXPECT_EQ(iPeak, 4);
    EXPECT_LT(fit.samples[0], 1e-3 * fit.samples[4]);
    EXPECT_LT(fit.samples[20], 1e-3 * fit.samples[4]);

    // A length that is no power of two comes out the same way, peak in bin 3 of 48 samples.
    std::vector<float> odd(48);
    for (int i = 0; i < 48; i++)
        odd[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 3.0 * i / 48.0));
    const Fit oddFit = Filter(odd, "FFT");
    ASSERT_EQ(oddFit.iCount, 24);
    for (int k = 0; k < 24; k++)
    {
        if (k != 3)
        {
            EXPECT_LT(oddFit.samples[k], oddFit.samples[3]) << k;
        }
    }
}

TEST(LineFitTest, OtherNamesAndEmptyLinesChangeNothing)
{
    for (const char* pszFilter : {"", "None", "plane", "gnd"})
    {
        const Fit fit = Filter({1.0f, 2.0f}, pszFilter);
        EXPECT_EQ(fit.samples, (std::vector<float>{1.0f, 2.0f})) << pszFilter;
        EXPECT_EQ(fit.lfSlope + fit.lfIntercept + fit.lfMean, 0.0) << pszFilter;
    }
    int iCount = 0;
    double lfSlope = 1.0, lfIntercept = 1.0, lfMean = 1.0;
    LineFit(nullptr, iCount, "FFT", lfSlope, lfIntercept, lfMean);
    EXPECT_EQ(iCount, 0);
    EXPECT_EQ(lfSlope + lfIntercept + lfMean, 0.0);
}
