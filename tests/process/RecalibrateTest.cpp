#include <gtest/gtest.h>

#include <memory>

#include "common/ProcessLogTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "process/GraphProcessCurveRecalibrate.h"
#include "process/GraphProcessImageRecalibrate.h"

namespace
{
using RecalibrateTest = ProcessLogTest;

MeasurePair_t Factor(const CMeasure& factor, const CMeasure& offset)
{
    MeasurePair_t pair;
    pair.Set(false, factor, offset);
    return pair;
}

MeasurePair_t Limits(const CMeasure& minimum, const CMeasure& maximum)
{
    MeasurePair_t pair;
    pair.Set(true, minimum, maximum);
    return pair;
}

// The unchanged axis of an image whose extent is in nm.
MeasurePair_t Same(const char* pszUnit = "")
{
    return Factor(CMeasure(1.0, pszUnit), CMeasure(0.0, "nm"));
}

template <class Graph_t> std::unique_ptr<Graph_t> RunProcess(CGraphProcess& process, CGraph* pInput)
{
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(pInput, &pOutput, false), 0);
    auto* pTyped = dynamic_cast<Graph_t*>(pOutput);
    if (!pTyped)
        delete pOutput;
    return std::unique_ptr<Graph_t>(pTyped);
}
} // namespace

TEST_F(RecalibrateTest, TheTitleCarriesTheNewSizeOnce)
{
    struct Case_t
    {
        const char* pszTitle;
        const char* pszExpected;
    };
    const Case_t cases[] = {
        {"Topography", "Topography (2.0\xB5m x 2.0\xB5m)"},
        {"Topography (2.0\xB5m x 2.0\xB5m)", "Topography (2.0\xB5m x 2.0\xB5m)"},
        {"scan (10.0nm x 10.0nm) : plane", "scan (2.0\xB5m x 2.0\xB5m) : plane"},
    };
    for (const Case_t& test : cases)
        EXPECT_EQ(CGraphProcessImageRecalibrate::AnnotateTitle(test.pszTitle, CMeasure(2.0, "\xB5m"),
                                                               CMeasure(2.0, "\xB5m")),
                  test.pszExpected);

    // Through the process, twice: the annotation is replaced, not added.
    auto pImage = MakeTestImageOf(4, 4, [](int r, int c) { return r + c; });
    pImage->SetTitle("Topography");
    CGraphProcessImageRecalibrate process(Limits(CMeasure(0.0, "\xB5m"), CMeasure(2.0, "\xB5m")),
                                          Limits(CMeasure(0.0, "\xB5m"), CMeasure(2.0, "\xB5m")),
                                          Same("nm/nm"), CGraphProcessImageRecalibrate::RELATIVE_Z_DEFAULT,
                                          false);
    auto pOnce = RunProcess<CImageSTM>(process, pImage.get());
    ASSERT_TRUE(pOnce);
    EXPECT_EQ(pOnce->GetTitle(), "Topography (2.0\xB5m x 2.0\xB5m)");
    auto pTwice = RunProcess<CImageSTM>(process, pOnce.get());
    ASSERT_TRUE(pTwice);
    EXPECT_EQ(pTwice->GetTitle(), "Topography (2.0\xB5m x 2.0\xB5m)");
}

TEST_F(RecalibrateTest, SquarePixelsTakeTheYAxisFromTheXAxis)
{
    auto pImage = MakeTestImageOf(128, 256, [](int r, int c) { return r + c; });
    CGraphProcessImageRecalibrate process(Limits(CMeasure(3.0, "nm"), CMeasure(13.0, "nm")),
                                          Factor(CMeasure(7.0, ""), CMeasure(1.0, "nm")), Same("nm/nm"),
                                          CGraphProcessImageRecalibrate::RELATIVE_Z_DEFAULT, true);
    auto pOutput = RunProcess<CImageSTM>(process, pImage.get());
    ASSERT_TRUE(pOutput);
    EXPECT_DOUBLE_EQ(pOutput->GetXAmplitude().GetValue("nm"), 10.0);
    EXPECT_DOUBLE_EQ(pOutput->GetYAmplitude().GetValue("nm"), 5.0);
    EXPECT_DOUBLE_EQ(pOutput->GetFastScanOffset().GetValue("nm"), 3.0);
    EXPECT_DOUBLE_EQ(pOutput->GetSlowScanOffset().GetValue("nm"), 3.0);
    // The heights are untouched by a unit factor.
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[5][6], 11.0);
}

TEST_F(RecalibrateTest, HeightsFollowTheFactorOrBecomeZerosOnLimits)
{
    auto pImage = MakeTestImageOf(3, 3, [](int r, int c) { return r + c; });
    pImage->SetZAmplitude(CMeasure(4.0, "V"));
    pImage->SetRelativeZValue(false);
    // 2 nm/V and 1 nm offset: z' = 1 + 2 z in nm.
    CGraphProcessImageRecalibrate scaled(Same(), Same(), Factor(CMeasure(2.0, "nm/V"), CMeasure(1.0, "nm")),
                                         CGraphProcessImageRecalibrate::RELATIVE_Z_RELATIVE, false);
    auto pScaled = RunProcess<CImageSTM>(scaled, pImage.get());
    ASSERT_TRUE(pScaled);
    EXPECT_DOUBLE_EQ(pScaled->m_mxData[2][1], 7.0);
    EXPECT_EQ(pScaled->GetZAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pScaled->GetZAmplitude().GetValue("nm"), 8.0);
    EXPECT_TRUE(pScaled->GetRelativeZValue());

    // A flat image (the sheet's caller then uses limits) becomes zeros, Z amplitude 0.
    auto pFlat = MakeTestImageOf(3, 3, [](int, int) { return 5.0; });
    pFlat->SetRelativeZValue(true);
    CGraphProcessImageRecalibrate limits(Same(), Same(), Limits(CMeasure(1.0, "pA"), CMeasure(2.0, "pA")),
                                         CGraphProcessImageRecalibrate::RELATIVE_Z_ABSOLUTE, false);
    auto pZeros = RunProcess<CImageSTM>(limits, pFlat.get());
    ASSERT_TRUE(pZeros);
    EXPECT_EQ(pZeros->m_mxData[1][1], 0.0);
    EXPECT_EQ(pZeros->GetZAmplitude().GetValue(nullptr), 0.0);
    EXPECT_EQ(pZeros->GetZAmplitude().GetUnit(), "pA");
    EXPECT_FALSE(pZeros->GetRelativeZValue());

    // "Default" leaves the copy as the input had it.
    CGraphProcessImageRecalibrate keep(Same(), Same(), Same("nm/nm"),
                                       CGraphProcessImageRecalibrate::RELATIVE_Z_DEFAULT, false);
    auto pKept = RunProcess<CImageSTM>(keep, pFlat.get());
    ASSERT_TRUE(pKept);
    EXPECT_TRUE(pKept->GetRelativeZValue());
}

TEST_F(RecalibrateTest, ACurveGetsNewScalesOrEvenlySpreadValues)
{
    CCurve curve("V", "nA", 0);
    ASSERT_TRUE(curve.SetSize(1, 5, true));
    for (int j = 0; j < 5; ++j)
        curve.SetPoint(0, j, j, 3.0);
    curve.UpdateLimits(false);
    // X: 10 nm/V; Y all equal, given limits 1 .. 9 pA.
    CGraphProcessCurveRecalibrate process(Factor(CMeasure(10.0, "nm/V"), CMeasure(5.0, "nm")),
                                          Limits(CMeasure(1.0, "pA"), CMeasure(9.0, "pA")));
    auto pOutput = RunProcess<CCurve>(process, &curve);
    ASSERT_TRUE(pOutput);
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_DOUBLE_EQ(pOutput->GetX(0, j), 5.0 + 10.0 * j);
        EXPECT_DOUBLE_EQ(pOutput->GetY(0, j), 1.0 + 2.0 * j);
    }
    EXPECT_EQ(pOutput->GetXUnit(), "nm");
    EXPECT_EQ(pOutput->GetYUnit(), "pA");

    // One point in limits mode takes the first value.
    CCurve single("V", "nA", 0);
    ASSERT_TRUE(single.SetSize(1, 1, true));
    single.SetPoint(0, 0, 2.0, 3.0);
    auto pSingle = RunProcess<CCurve>(process, &single);
    ASSERT_TRUE(pSingle);
    EXPECT_DOUBLE_EQ(pSingle->GetY(0, 0), 1.0);

    // Each process takes only its own kind.
    auto pImage = MakeTestImageOf(2, 2, [](int, int) { return 0.0; });
    CGraph* pNone = nullptr;
    EXPECT_EQ(process.Run(pImage.get(), &pNone, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    CGraphProcessImageRecalibrate image(Same(), Same(), Same(), 2, false);
    EXPECT_EQ(image.Run(&curve, &pNone, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(pNone, nullptr);
}
