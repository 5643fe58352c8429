#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/ProcessLogTest.h"
#include "data/CurveHistogram.h"
#include "data/CurveProfile.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"

namespace
{
// An image of one row holding the values.
std::unique_ptr<CImageSTM> MakeImage(const std::vector<double>& values, bool bRelativeZ)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(1, static_cast<int>(values.size()));
    for (std::size_t c = 0; c < values.size(); ++c)
        pImage->m_mxData[0][static_cast<int>(c)] = values[c];
    pImage->UpdateLimits();
    pImage->SetRelativeZValue(bRelativeZ);
    return pImage;
}

struct Statistics_t
{
    double mean = -7, rms = -7, deviation = -7, skewness = -7, kurtosis = -7, minimum = -7, maximum = -7,
           range = -7;
};

BOOL Histogram(const CImageSTM* pImage, double a, double b, std::vector<int>& bins, Statistics_t& s,
               double t = 1.0)
{
    return ComputeImageHistogram(pImage, a, b, bins.data(), static_cast<int>(bins.size()), &s.mean, &s.rms,
                                 &s.deviation, &s.skewness, &s.kurtosis, &s.minimum, &s.maximum, &s.range, t);
}

class CurveHistogramTest : public ProcessLogTest
{
};
} // namespace

TEST_F(CurveHistogramTest, CountsPixelsOfTheRangeWithBInTheLastBin)
{
    // 0 and 10 lie outside [1, 5]; 5 is b and falls in the last bin.
    auto pImage = MakeImage({0.0, 1.0, 2.0, 2.5, 3.0, 5.0, 10.0}, false);
    std::vector<int> bins(4, 0);
    Statistics_t s;
    ASSERT_TRUE(Histogram(pImage.get(), 1.0, 5.0, bins, s, 2.0));
    EXPECT_EQ(bins, (std::vector<int>{1, 2, 1, 1}));
    // Counted 1, 2, 2.5, 3, 5 scaled by 2: 2, 4, 5, 6, 10, mean 5.4.
    const double mean = 2.0 / 5 * 13.5;
    double s2 = 0, s3 = 0, s4 = 0, sAbs = 0;
    for (double v : {1.0, 2.0, 2.5, 3.0, 5.0})
    {
        const double g = 2.0 * v - mean;
        sAbs += std::fabs(g);
        s2 += g * g;
        s3 += g * g * g;
        s4 += g * g * g * g;
    }
    const double sigma = std::sqrt(s2 / 5);
    EXPECT_DOUBLE_EQ(s.mean, 5.4);
    EXPECT_EQ(s.mean, mean);
    EXPECT_DOUBLE_EQ(s.rms, sigma);
    EXPECT_DOUBLE_EQ(s.deviation, sAbs / 5);
    EXPECT_DOUBLE_EQ(s.skewness, s3 / (5 * sigma * sigma * sigma));
    EXPECT_DOUBLE_EQ(s.kurtosis, s4 / (5 * sigma * sigma * sigma * sigma));
    EXPECT_EQ(s.minimum, 2.0);
    EXPECT_EQ(s.maximum, 10.0);
    EXPECT_EQ(s.range, 8.0);

    // Null outputs are skipped.
    std::vector<int> again(4, 0);
    EXPECT_TRUE(ComputeImageHistogram(pImage.get(), 1.0, 5.0, again.data(), 4, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, 1.0));
    EXPECT_EQ(again, bins);
}

TEST_F(CurveHistogramTest, RelativeZShiftsTheLimitsButNotTheRange)
{
    // The image's minimum is -2; with t = 3 the limits move down by -6, that is up by 6.
    auto pImage = MakeImage({-2.0, 1.0, 4.0}, true);
    std::vector<int> bins(2, 0);
    Statistics_t s;
    ASSERT_TRUE(Histogram(pImage.get(), 0.0, 4.0, bins, s, 3.0));
    EXPECT_EQ(s.minimum, 3.0 + 6.0);
    EXPECT_EQ(s.maximum, 12.0 + 6.0);
    EXPECT_EQ(s.range, 9.0);
}

TEST_F(CurveHistogramTest, DefinedResultsAndRefusals)
{
    auto pImage = MakeImage({1.0, 1.0, 1.0, 9.0}, false);
    std::vector<int> bins(3, 0);
    Statistics_t s;
    // Nothing in [20, 30]: every statistic 0.
    ASSERT_TRUE(Histogram(pImage.get(), 20.0, 30.0, bins, s));
    EXPECT_EQ(bins, (std::vector<int>{0, 0, 0}));
    for (double value : {s.mean, s.rms, s.deviation, s.skewness, s.kurtosis, s.minimum, s.maximum, s.range})
        EXPECT_EQ(value, 0.0);
    // All counted values equal: no spread, skewness and kurtosis 0.
    ASSERT_TRUE(Histogram(pImage.get(), 0.0, 2.0, bins, s));
    EXPECT_EQ(bins, (std::vector<int>{0, 3, 0}));
    EXPECT_EQ(s.mean, 1.0);
    EXPECT_EQ(s.rms, 0.0);
    EXPECT_EQ(s.skewness, 0.0);
    EXPECT_EQ(s.kurtosis, 0.0);

    Statistics_t untouched;
    std::vector<int> none;
    EXPECT_FALSE(Histogram(pImage.get(), 2.0, 2.0, bins, untouched));
    EXPECT_FALSE(Histogram(pImage.get(), 3.0, 2.0, bins, untouched));
    EXPECT_FALSE(Histogram(pImage.get(), 0.0, 2.0, none, untouched));
    EXPECT_FALSE(Histogram(nullptr, 0.0, 2.0, bins, untouched));
    EXPECT_EQ(untouched.mean, -7.0);
    EXPECT_EQ(bins, (std::vector<int>{0, 3, 0})) << "a refusal counts nothing";
}

TEST_F(CurveHistogramTest, StatisticsGoIntoTheHeader)
{
    CCurveHistogram histogram("nm", "events", 0);
    histogram.SetStatistics(0.25, 3.5, -1.0);
    EXPECT_EQ(histogram.GetHeader()->GetNumber("Miscellaneous", "RMS Roughness"), 0.25);
    EXPECT_EQ(histogram.GetHeader()->GetNumber("Miscellaneous", "Average height"), 3.5);
    EXPECT_EQ(histogram.GetHeader()->GetNumber("Miscellaneous", "Plane offset"), -1.0);
}

TEST_F(CurveHistogramTest, ProfileInformationNamesTheImageAndListsItsPoints)
{
    CImageSTM image;
    image.SetSize(3, 5);
    image.SetXAmplitude(CMeasure(4000.0, "nm"));
    image.SetYAmplitude(CMeasure(2e-6, "m"));
    image.SetAcquisitionChannel("Topography");
    // X over 2e-6 m and Y over 3e-9 m: µm and nm after normalising.
    CCurveProfile profile("m", "m", 0);
    profile.SetSize(1, 3, true);
    profile.SetPoint(0, 0, 0.0, 1e-9);
    profile.SetPoint(0, 1, 1e-6, 2e-9);
    profile.SetPoint(0, 2, 2e-6, 4e-9);
    CArray<POINT> points;
    points.Add(POINT{0, 0});
    points.Add(POINT{4, 2});
    profile.SetProfileInformation(&image, false, "scan.stp", points);

    EXPECT_EQ(profile.GetTitle(), "Profile from scan.stp");
    EXPECT_EQ(profile.GetComments(), "Profile from scan.stp\nscan.stp was a Topography image");
    EXPECT_EQ(profile.GetXUnit(), "\xB5m");
    EXPECT_EQ(profile.GetYUnit(), "nm");
    EXPECT_NEAR(profile.GetX(0, 2), 2.0, 1e-12);
    EXPECT_NEAR(profile.GetY(0, 2), 4.0, 1e-12);
    EXPECT_NEAR(profile.GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 2.0, 1e-12) << "limits follow";

    CImageHeader* pHeader = profile.GetHeader();
    EXPECT_TRUE(pHeader->HasKey("Points List", "Point 0"));
    EXPECT_FALSE(pHeader->HasKey("Points List", "Point 2"));
    const CRealPointWithUnits last = pHeader->GetRealPointWithUnits("Points List", "Point 1");
    EXPECT_EQ(last.x.GetUnit(), "\xB5m");
    EXPECT_NEAR(last.x.GetValue("\xB5m"), 4.0, 1e-9);
    EXPECT_EQ(last.y.GetUnit(), "\xB5m");
    EXPECT_NEAR(last.y.GetValue("\xB5m"), 2.0, 1e-9);

    CCurveProfile average("nm", "nm", 0);
    average.SetSize(1, 2, true);
    average.SetPoint(0, 1, 1.0, 1.0);
    average.SetProfileInformation(&image, true, "a b", CArray<POINT>());
    EXPECT_EQ(average.GetTitle(), "Y Average from a b");
    EXPECT_FALSE(average.GetHeader()->HasSection("Points List"));
}
