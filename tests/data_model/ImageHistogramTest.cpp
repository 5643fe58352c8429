#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProcessLogTest.h"
#include "data/ImageHistogram.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"

namespace
{
class ImageHistogramTest : public ProcessLogTest
{
};

struct Statistics_t
{
    double mean = -9;
    double rms = -9;
    double deviation = -9;
    double skewness = -9;
    double kurtosis = -9;
    double minimum = -9;
    double maximum = -9;
    double range = -9;
};

BOOL Histogram(const CImageSTM& image, double a, double b, std::vector<int>& bins, Statistics_t& s,
               double t = 1.0)
{
    return ComputeImageHistogram(&image, a, b, bins.data(), static_cast<int>(bins.size()), &s.mean, &s.rms,
                                 &s.deviation, &s.skewness, &s.kurtosis, &s.minimum, &s.maximum, &s.range, t);
}
} // namespace

TEST_F(ImageHistogramTest, CountsTheRangeWithTheUpperEndInTheLastBin)
{
    // -1 and 5 lie outside [0, 4]; 4 is b and falls in the last bin.
    auto pImage = MakeTestImage(2, 3, {-1, 0, 1, 2, 4, 5});
    pImage->SetRelativeZValue(false);
    std::vector<int> bins(4, 0);
    Statistics_t s;
    ASSERT_TRUE(Histogram(*pImage, 0.0, 4.0, bins, s, 2.0));
    EXPECT_EQ(bins, (std::vector<int>{1, 1, 1, 1}));
    // Scaled by 2: values 0, 2, 4, 8 about their mean 3.5.
    const double sigma = std::sqrt(35.0 / 4.0);
    EXPECT_DOUBLE_EQ(s.mean, 3.5);
    EXPECT_DOUBLE_EQ(s.rms, sigma);
    EXPECT_DOUBLE_EQ(s.deviation, 2.5);
    EXPECT_DOUBLE_EQ(s.skewness, 45.0 / (4.0 * sigma * sigma * sigma));
    EXPECT_DOUBLE_EQ(s.kurtosis, 565.25 / (4.0 * sigma * sigma * sigma * sigma));
    EXPECT_DOUBLE_EQ(s.minimum, 0.0);
    EXPECT_DOUBLE_EQ(s.maximum, 8.0);
    EXPECT_DOUBLE_EQ(s.range, 8.0);

    // Relative heights shift the minimum and the maximum by t x the image's minimum, not the range.
    pImage->SetRelativeZValue(true);
    std::fill(bins.begin(), bins.end(), 0);
    ASSERT_TRUE(Histogram(*pImage, 0.0, 4.0, bins, s, 2.0));
    EXPECT_DOUBLE_EQ(s.minimum, 2.0);
    EXPECT_DOUBLE_EQ(s.maximum, 10.0);
    EXPECT_DOUBLE_EQ(s.range, 8.0);
}

TEST_F(ImageHistogramTest, EmptyRangesAndFlatValuesGiveZerosAndBadRangesAreRefused)
{
    auto pImage = MakeTestImage(1, 3, {7, 7, 7});
    std::vector<int> bins(4, 0);
    Statistics_t s;
    ASSERT_TRUE(Histogram(*pImage, 0.0, 1.0, bins, s));
    EXPECT_EQ(bins, (std::vector<int>{0, 0, 0, 0}));
    for (double value : {s.mean, s.rms, s.deviation, s.skewness, s.kurtosis, s.minimum, s.maximum, s.range})
        EXPECT_EQ(value, 0.0);

    // All equal: sigma 0, so no skewness or kurtosis.
    ASSERT_TRUE(Histogram(*pImage, 0.0, 8.0, bins, s));
    EXPECT_EQ(bins, (std::vector<int>{0, 0, 0, 3}));
    EXPECT_DOUBLE_EQ(s.mean, 7.0);
    EXPECT_EQ(s.rms, 0.0);
    EXPECT_EQ(s.skewness, 0.0);
    EXPECT_EQ(s.kurtosis, 0.0);

    std::vector<int> untouched(2, 0);
    EXPECT_FALSE(Histogram(*pImage, 8.0, 8.0, untouched, s));
    EXPECT_FALSE(Histogram(*pImage, 9.0, 1.0, untouched, s));
    EXPECT_TRUE(LogContains("[ComputeImageHistogram] The range 9 .. 1 in 2 bins is refused"));
    EXPECT_FALSE(ComputeImageHistogram(pImage.get(), 0.0, 8.0, untouched.data(), 0, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, 1.0));
    EXPECT_FALSE(ComputeImageHistogram(nullptr, 0.0, 8.0, untouched.data(), 2, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, 1.0));
    EXPECT_EQ(untouched, (std::vector<int>{0, 0}));
    // Every output is optional.
    EXPECT_TRUE(ComputeImageHistogram(pImage.get(), 0.0, 8.0, untouched.data(), 2, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, 1.0));
    EXPECT_EQ(untouched, (std::vector<int>{0, 3}));
}
