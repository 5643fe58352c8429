#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "modes/calibration/ExponentialCorrection.h"

namespace
{
// A calibration image in volts whose column c holds value(c) on every row: 1000 nm scanned at
// 10 Hz with 100 nm/V, sampled at 15 kHz (750 samples a line).
std::unique_ptr<CImageSTM> MakeLine(int iColumns, const std::function<double(int)>& value,
                                    double lfSampling = 15000.0)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(4, iColumns);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < iColumns; ++c)
            pImage->m_mxData[r][c] = value(c);
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZAmplitude(CMeasure(1.0, "V"));
    pImage->UpdateZAmplitude();
    pImage->SetXFrequency(CMeasure(10.0, "Hz"));
    pImage->SetSamplingFrequency(lfSampling);
    pImage->SetXScanDirection(1);
    pImage->SetYScanDirection(1);
    return pImage;
}

struct Notices_t
{
    int iPasses = 0;
    std::vector<std::pair<double, double>> arrResults;
    CExponentialCorrection::Notice Sink()
    {
        return [this](int iCode, double lfC, double lfI)
        {
            if (iCode == CExponentialCorrection::NOTICE_PASS)
                ++iPasses;
            else if (iCode == CExponentialCorrection::NOTICE_RESULT)
                arrResults.emplace_back(lfC, lfI);
        };
    }
};

// Stops once the fit has asked this many times.
CExponentialCorrection::StopRequested StopAfter(int iCalls)
{
    auto pCount = std::make_shared<int>(0);
    return [pCount, iCalls] { return ++*pCount > iCalls; };
}

CExponentialCorrection::StopRequested Never()
{
    return [] { return false; };
}
} // namespace

TEST(ExponentialCorrectionTest, TheLineIsTheColumnMeansInDacUnitsTakenFromTheLastColumnBackwards)
{
    const auto pImage = MakeLine(5, [](int c) { return 0.1 * c; });
    CExponentialCorrection correction;
    ASSERT_TRUE(correction.Init(*pImage));
    EXPECT_EQ(correction.GetSampleCount(), 750);
    EXPECT_EQ(correction.GetPointCount(), 5);
    // 1000 nm at 100 nm/V are 10 V of the 300 V range.
    EXPECT_NEAR(correction.GetScanSize(), 10.0 * 65536.0 / 300.0, 1e-9);
    // Column 4 first, 3276.8 DAC a volt.
    EXPECT_NEAR(correction.GetMeasured()[0], 0.4 * 3276.8, 1e-9);
    EXPECT_NEAR(correction.GetMeasured()[4], 0.0, 1e-9);
    EXPECT_NEAR(correction.GetNominal()[0], -correction.GetScanSize() / 2.0, 1e-9);
    EXPECT_NEAR(correction.GetNominal()[4], correction.GetScanSize() / 2.0, 1e-9);

    // Scanned backwards, every point's two values change places.
    pImage->SetXScanDirection(-1);
    ASSERT_TRUE(correction.Init(*pImage));
    EXPECT_NEAR(correction.GetNominal()[0], 0.4 * 3276.8, 1e-9);
    EXPECT_NEAR(correction.GetMeasured()[0], -correction.GetScanSize() / 2.0, 1e-9);
}

TEST(ExponentialCorrectionTest, NoCreepRelaxationScoresTheLargestDoubleAndNeverWins)
{
    // 75 samples a line keep the 25 passes short.
    const auto pImage = MakeLine(
        32, [](int c) { return 0.001 * c * c; }, 1500.0);
    CExponentialCorrection correction;
    ASSERT_TRUE(correction.Init(*pImage));
    correction.TabulateParabola();
    for (const double lfI : {0.0, 0.5, 2.0})
        EXPECT_EQ(correction.ComputeError(0.0, lfI), CExponentialCorrection::WORST_ERROR);
    EXPECT_LT(correction.ComputeError(0.001, 0.5), CExponentialCorrection::WORST_ERROR);
    Notices_t notices;
    correction.Fit(Never(), notices.Sink());
    EXPECT_NE(correction.GetBestC(), 0.0);
    EXPECT_LT(correction.GetBestError(), CExponentialCorrection::WORST_ERROR);
    EXPECT_EQ(notices.iPasses, CExponentialCorrection::MAX_PASSES);
    ASSERT_EQ(notices.arrResults.size(), static_cast<std::size_t>(CExponentialCorrection::MAX_PASSES));
    EXPECT_EQ(notices.arrResults.back().first, correction.GetBestC());
    EXPECT_EQ(notices.arrResults.back().second, correction.GetBestI());
}

TEST(ExponentialCorrectionTest, AStraightLineNeedsNoLagSoIComesOutZero)
{
    const auto pImage = MakeLine(
        32, [](int c) { return 0.02 * c; }, 1500.0);
    CExponentialCorrection correction;
    Notices_t notices;
    correction.Run(*pImage, Never(), notices.Sink());
    ASSERT_FALSE(notices.arrResults.empty());
    EXPECT_NEAR(correction.GetBestI(), 0.0, 1e-12);
    EXPECT_GT(correction.GetBestC(), 0.0);
    EXPECT_NEAR(correction.GetBestError(), 0.0, 1e-12);
}

TEST(ExponentialCorrectionTest, AStopInTheFirstPassKeepsItsBestButPostsNoResult)
{
    const auto pImage = MakeLine(32, [](int c) { return 0.001 * c * c; });
    CExponentialCorrection correction;
    Notices_t notices;
    correction.Run(*pImage, StopAfter(300), notices.Sink());
    EXPECT_EQ(notices.iPasses, 1);
    EXPECT_TRUE(notices.arrResults.empty());
    EXPECT_LT(correction.GetBestError(), CExponentialCorrection::WORST_ERROR);

    // Asked to stop before it starts, nothing is fitted at all.
    Notices_t none;
    correction.Run(
        *pImage, [] { return true; }, none.Sink());
    EXPECT_EQ(none.iPasses, 0);
}

TEST(ExponentialCorrectionTest, ALineOfFewerThanTwoSamplesOrWithoutASizeFitsNothing)
{
    struct Case_t
    {
        const char* pszWhat;
        std::function<void(CImageSTM&)> change;
    } cases[] = {
        // 20 Hz of lines: one sample each way.
        {"one sample a line", [](CImageSTM& image) { image.SetSamplingFrequency(20.0); }},
        {"no line frequency", [](CImageSTM& image) { image.SetXFrequency(CMeasure(0.0, "Hz")); }},
        {"no calibration", [](CImageSTM& image) { image.SetXCalibration(CMeasure(0.0, "nm/V")); }},
    };
    for (const Case_t& c : cases)
    {
        const auto pImage = MakeLine(8, [](int i) { return 0.1 * i; });
        c.change(*pImage);
        CExponentialCorrection correction;
        Notices_t notices;
        correction.Run(*pImage, Never(), notices.Sink());
        EXPECT_EQ(notices.iPasses, 0) << c.pszWhat;
        EXPECT_TRUE(notices.arrResults.empty()) << c.pszWhat;
    }
}

TEST(ExponentialCorrectionTest, IndicesSpreadOverTheWidthOnOneLineAndFewerThanTwoGiveTheMiddle)
{
    CExponentialCorrection correction;
    correction.SetProfile(10.0, 4, {}, {});
    const struct
    {
        double x;
        int n;
        double lfPosition;
    } arrCases[] = {
        {0.0, 5, -5.0}, {4.0, 5, 5.0}, {2.0, 5, 0.0}, {-1.0, 5, -7.5},
        {1.5, 2, 10.0}, {0.0, 1, 0.0}, {3.0, 0, 0.0},
    };
    for (const auto& test : arrCases)
        EXPECT_DOUBLE_EQ(correction.IndexToPosition(test.x, test.n), test.lfPosition)
            << test.x << " of " << test.n;
}

TEST(ExponentialCorrectionTest, TheParabolaIsTabulatedOnARunningSumThatStopsOneStepShortOfTheEnd)
{
    // y = 1 - x + 0.5 x^2 through four points.
    const auto parabola = [](double x) { return 1.0 - x + 0.5 * x * x; };
    const std::vector<double> arrX = {-4.0, -1.0, 2.0, 3.0};
    std::vector<double> arrY;
    for (const double x : arrX)
        arrY.push_back(parabola(x));
    const struct
    {
        int m;
        std::vector<double> arrAbscissae;
        double lfStep;
    } arrCases[] = {
        {4, {-5.0, -2.5, 0.0, 2.5}, 2.5},
        {1, {-5.0}, 10.0},
        {0, {}, 0.0},
    };
    for (const auto& test : arrCases)
    {
        CExponentialCorrection correction;
        correction.SetProfile(10.0, test.m, arrX, arrY);
        correction.TabulateParabola();
        ASSERT_EQ(correction.GetTableAbscissae().size(), test.arrAbscissae.size()) << test.m;
        for (std::size_t i = 0; i < test.arrAbscissae.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(correction.GetTableAbscissae()[i], test.arrAbscissae[i]) << test.m;
            EXPECT_NEAR(correction.GetTableValues()[i], parabola(test.arrAbscissae[i]), 1e-9) << test.m;
        }
        EXPECT_DOUBLE_EQ(correction.GetTableStep(), test.lfStep) << test.m;
    }
}

TEST(ExponentialCorrectionTest, TheAccumulatedLagStartsAtMinusTwiceTheStateAndFollowsItsRecursion)
{
    const std::vector<double> arrInput = {1.0, 2.0, 3.0, 4.0, 5.0};
    const int n = static_cast<int>(arrInput.size());
    const struct
    {
        const char* pszWhat;
        double lfC, lfI, lfDt, lfState;
        std::function<double(int)> expected;
        double lfStateAfter;
    } arrCases[] = {
        // No relaxation: the lag grows by I dt a sample.
        {"C = 0", 0.0, 0.5, 2.0, 1.5, [&](int i) { return arrInput[i] - 3.0 + i * 1.0; }, 2.5},
        {"nothing to add", 0.0, 0.0, 1.0, 0.0, [&](int i) { return arrInput[i]; }, 0.0},
        // Relaxed in one step: -s at the first sample, I dt after.
        {"C dt = 1", 0.25, 3.0, 4.0, 2.0, [&](int i) { return arrInput[i] + (i == 0 ? -2.0 : 12.0) - 2.0; },
         12.0},
    };
    for (const auto& test : arrCases)
    {
        std::vector<double> arrOutput(arrInput.size(), -99.0);
        double lfState = test.lfState;
        CExponentialCorrection::AddExponentialAccumulation(test.lfC, test.lfI, test.lfDt, n, arrInput.data(),
                                                           arrOutput.data(), lfState);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(arrOutput[i], test.expected(i), 1e-12) << test.pszWhat << " at " << i;
        EXPECT_NEAR(lfState, test.lfStateAfter, 1e-12) << test.pszWhat;
    }

    // One sample: only the first output, the state ends at -s.
    double arrOne[2] = {-99.0, -99.0};
    double lfState = 1.25;
    CExponentialCorrection::AddExponentialAccumulation(0.1, 1.0, 1.0, 1, arrInput.data(), arrOne, lfState);
    EXPECT_DOUBLE_EQ(arrOne[0], 1.0 - 2.5);
    EXPECT_DOUBLE_EQ(arrOne[1], -99.0);
    EXPECT_DOUBLE_EQ(lfState, -1.25);
}

TEST(ExponentialCorrectionTest, TheMeanSquaredDifferenceOfEqualArraysIsZeroAndOfAConstantOffsetItsSquare)
{
    const double a[] = {1.0, -2.0, 3.5, 0.0};
    const double b[] = {1.0 + 0.5, -2.0 + 0.5, 3.5 + 0.5, 0.0 + 0.5};
    EXPECT_DOUBLE_EQ(MeanSquaredDifference(a, a, 4), 0.0);
    EXPECT_DOUBLE_EQ(MeanSquaredDifference(a, b, 4), 0.25);
}
