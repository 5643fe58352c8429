#include <gtest/gtest.h>

#include <cmath>

#include "dsp/LowPassFilters.h"

namespace
{
// The board's sampling frequency at its 7 microsecond period.
constexpr double SAMPLING_HZ = 1000000.0 / 7.0;
} // namespace

TEST(LowPassFiltersTest, CoefficientsAndCutOffsFollowTheOnePoleFilter)
{
    // A cut-off at the sampling frequency: 6.2831855 / 7.2831855 of full scale, rounded.
    EXPECT_EQ(LowPassCoefficientFromCutoff(SAMPLING_HZ, SAMPLING_HZ), 56537);
    // The lowest cut-off is that of coefficient 1.
    EXPECT_NEAR(LowPassCutoffFromCoefficient(SAMPLING_HZ, 1), 0.347, 0.0005);
    EXPECT_EQ(LowPassCoefficientFromCutoff(SAMPLING_HZ, 0.01), 1);
    // No cut-off, however high, gives the coefficient that stands for a disabled filter.
    EXPECT_EQ(LowPassCoefficientFromCutoff(SAMPLING_HZ, 1e15), LOW_PASS_OFF - 1);
    EXPECT_TRUE(std::isinf(LowPassCutoffFromCoefficient(SAMPLING_HZ, LOW_PASS_OFF)));

    unsigned short usCoefficient = 0;
    double lfCutoff = 0.0;
    QuantiseLowPassCutoff(SAMPLING_HZ, 1000.0, &usCoefficient, &lfCutoff);
    EXPECT_EQ(usCoefficient, LowPassCoefficientFromCutoff(SAMPLING_HZ, 1000.0));
    EXPECT_NEAR(lfCutoff, 1000.0, 1000.0 * 0.001);
    EXPECT_EQ(LowPassCoefficientFromCutoff(SAMPLING_HZ, lfCutoff), usCoefficient);
}

TEST(LowPassFiltersTest, ASamplingFrequencyOrCutOffNotAboveZeroNeverDivides)
{
    for (const double lfSampling : {0.0, -5.0, std::nan("")})
    {
        EXPECT_EQ(LowPassCoefficientFromCutoff(lfSampling, 100.0), 1) << lfSampling;
        EXPECT_EQ(LowPassCutoffFromCoefficient(lfSampling, 100), 0.0) << lfSampling;
    }
    EXPECT_EQ(LowPassCoefficientFromCutoff(SAMPLING_HZ, 0.0), 1);
    EXPECT_EQ(LowPassCoefficientFromCutoff(SAMPLING_HZ, -3.0), 1);
    EXPECT_EQ(LowPassCutoffFromCoefficient(SAMPLING_HZ, 0), 0.0);
}
