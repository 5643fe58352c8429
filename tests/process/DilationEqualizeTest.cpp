#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/ImageSTM.h"
#include "process/GraphProcessDilation.h"
#include "process/GraphProcessEqualize.h"
#include "process/ImageProcessFixture.h"
#include "process/ImageProcessRegistry.h"

namespace
{
// An 11 x 11 nm image of 11 x 11 pixels, 0 but for a spike of 8 nm at (row, column).
std::unique_ptr<CImageSTM> Spike(int row, int column)
{
    return MakeImage(11, 11, [=](int r, int c) { return r == row && c == column ? 8.0 : 0.0; });
}

// The paraboloid of radius 1 nm over the spike: 8 - (dx^2 + dy^2) / 2 nm for offsets -4 .. 3
// from the pixel to the spike, 0 elsewhere.
double Cap(int r, int c, int row, int column)
{
    const int dy = row - r;
    const int dx = column - c;
    if (dx < -4 || dx > 3 || dy < -4 || dy > 3)
        return 0.0;
    return std::max(0.0, 8.0 - 0.5 * (dx * dx + dy * dy));
}

TEST_F(ImageProcessTest, DilationOfASpikeIsAParaboloidCapCutAtTheBorders)
{
    const int spikes[][2] = {{5, 5}, {1, 9}};
    for (const auto& spike : spikes)
    {
        SCOPED_TRACE(testing::Message() << "spike at " << spike[0] << ", " << spike[1]);
        auto pImage = Spike(spike[0], spike[1]);
        CGraphProcessDilation process(1.0, 1.0);
        EXPECT_EQ(process.GetHalfWidth(pImage.get()), 4);
        ProcessRun_t run = RunDirect(process, pImage.get());
        ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
        ASSERT_TRUE(run.Image());
        EXPECT_EQ(run.iTotal, 11);
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 11; ++c)
                EXPECT_DOUBLE_EQ(run.Image()->m_mxData[r][c], Cap(r, c, spike[0], spike[1]))
                    << r << ", " << c;
        EXPECT_EQ(run.Image()->GetMaximum(), 8.0);
    }
}

TEST_F(ImageProcessTest, DilationRefusesWhatGivesNoKernelAndBoundsItsWidthByTheImage)
{
    struct Case_t
    {
        const char* pszName;
        double radiusX;
        double radiusY;
        double yAmplitude;
        double spike;
    };
    const Case_t cases[] = {{"flat", 1.0, 1.0, 11.0, 0.0},
                            {"zero Y amplitude", 1.0, 1.0, 0.0, 8.0},
                            {"zero radius", 0.0, 1.0, 11.0, 8.0},
                            {"negative radius", 1.0, -2.0, 11.0, 8.0}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        auto pImage = MakeImage(11, 11, [&](int r, int c) { return r == 5 && c == 5 ? test.spike : 0.0; });
        pImage->SetYAmplitude(CMeasure(test.yAmplitude, "nm"));
        CGraphProcessDilation process(test.radiusX, test.radiusY);
        ProcessRun_t run = RunDirect(process, pImage.get());
        EXPECT_EQ(run.iResult, GRAPH_PROCESS_RESULT_NO_INPUT);
        EXPECT_FALSE(run.pOutput);
    }
    auto pTall = Spike(5, 5);
    pTall->m_mxData[5][5] = 1e12;
    pTall->UpdateZAmplitude();
    EXPECT_EQ(CGraphProcessDilation(1.0, 1.0).GetHalfWidth(pTall.get()), 11);
}

TEST_F(ImageProcessTest, EqualizeClipsToItsLimitsAndScalesTheZAmplitude)
{
    struct Case_t
    {
        const char* pszName;
        bool bAutomatic;
        double minimum;
        double maximum;
        double expectedMinimum;
        double expectedMaximum;
        double zAmplitude;
    };
    // Values 0 .. 1 (Z amplitude 1 nm) alternating: mean 0.5 and sigma 0.5 put the automatic
    // limits outside the range, where they are clipped to it.
    const Case_t cases[] = {{"automatic within 2 sigma", true, 0.0, 0.0, 0.0, 1.0, 1.0},
                            {"limits outside the range", false, -10.0, 10.0, -10.0, 10.0, 20.0},
                            {"limits inside the range", false, 0.25, 0.75, 0.25, 0.75, 0.5}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        auto pImage = MakeImage(4, 4, [](int r, int c) { return (r + c) % 2 ? 1.0 : 0.0; });
        CGraphProcessEqualize process(test.minimum, test.maximum);
        process.m_bAutomatic = test.bAutomatic;
        ProcessRun_t run = RunDirect(process, pImage.get());
        ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
        ASSERT_TRUE(run.Image());
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(run.Image()->m_mxData[r][c],
                          std::clamp(pImage->m_mxData[r][c], test.expectedMinimum, test.expectedMaximum));
        EXPECT_EQ(run.Image()->GetMinimum(), test.expectedMinimum);
        EXPECT_EQ(run.Image()->GetMaximum(), test.expectedMaximum);
        EXPECT_DOUBLE_EQ(run.Image()->GetZAmplitude().GetValue("nm"), test.zAmplitude);
    }
}

TEST_F(ImageProcessTest, AutomaticEqualizeClipsAnOutlierToTwoSigma)
{
    // 99 zeros and one 100: mean 1, sigma sqrt(99).
    auto pImage = MakeImage(10, 10, [](int r, int c) { return r == 3 && c == 7 ? 100.0 : 0.0; });
    CGraphProcessEqualize process;
    ProcessRun_t run = RunDirect(process, pImage.get());
    ASSERT_TRUE(run.Image());
    const double high = 1.0 + 2.0 * std::sqrt(99.0);
    EXPECT_DOUBLE_EQ(run.Image()->m_mxData[3][7], high);
    EXPECT_EQ(run.Image()->m_mxData[0][0], 0.0);
    EXPECT_DOUBLE_EQ(run.Image()->GetMaximum(), high);
    // The header keeps six digits.
    EXPECT_NEAR(run.Image()->GetZAmplitude().GetValue("nm"), high, 1e-4);
}

TEST_F(ImageProcessTest, EqualizeKeepsAFlatImageAndRefusesAMaximumBelowTheMinimum)
{
    auto pFlat = MakeImage(3, 3, [](int, int) { return 2.5; });
    pFlat->SetZAmplitude(CMeasure(4.0, "nm"));
    for (bool bAutomatic : {true, false})
    {
        CGraphProcessEqualize process(0.0, 1.0);
        process.m_bAutomatic = bAutomatic;
        ProcessRun_t run = RunDirect(process, pFlat.get());
        ASSERT_TRUE(run.Image());
        EXPECT_EQ(run.Image()->m_mxData[1][1], 2.5);
        EXPECT_EQ(run.Image()->GetZAmplitude().GetValue("nm"), 0.0);
    }
    auto pImage = MakeImage(3, 3, [](int r, int) { return r; });
    CGraphProcessEqualize inverted(2.0, 1.0);
    ProcessRun_t refused = RunDirect(inverted, pImage.get());
    EXPECT_EQ(refused.iResult, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_FALSE(refused.pOutput);

    RegisterImageProcesses();
    std::unique_ptr<CImageSTM> pEqualized(pImage->Equalize(false));
    UnregisterImageProcesses();
    ASSERT_TRUE(pEqualized);
    EXPECT_GE(pEqualized->GetTitle().Find("equalize"), 0);
}
} // namespace
