#include <gtest/gtest.h>

#include <memory>

#include "data/ImageSTM.h"
#include "foundation/UnitAlgebra.h"
#include "process/GraphProcessDerivate.h"
#include "process/GraphProcessFilterCosine.h"
#include "process/ImageProcessFixture.h"
#include "process/ImageProcessRegistry.h"

namespace
{
// Heights rising by 2 pA a column, over columns 1 nm apart for the quick derivative (amplitude
// C - 1) and for the window derivative (amplitude C).
std::unique_ptr<CImageSTM> Ramp(int rows, int columns, double xAmplitude)
{
    auto pImage = MakeImage(
        rows, columns, [](int r, int c) { return 2.0 * c + r; }, "pA");
    pImage->SetXAmplitude(CMeasure(xAmplitude, "nm"));
    return pImage;
}

TEST_F(ImageProcessTest, DerivativesOfHeightsRisingWithTheColumnAreNegative)
{
    struct Case_t
    {
        const char* pszName;
        int iWidth;
        double xAmplitude;
    };
    const Case_t cases[] = {
        {"quick", CGraphProcessDerivate::QUICK, 7.0}, {"window 5", 5, 8.0}, {"window 2", 2, 8.0}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        auto pImage = Ramp(3, 8, test.xAmplitude);
        CGraphProcessDerivate process(test.iWidth);
        ProcessRun_t run = RunDirect(process, pImage.get());
        ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
        ASSERT_TRUE(run.Image());
        EXPECT_EQ(run.iTotal, 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_NEAR(run.Image()->m_mxData[r][c], -2.0, 1e-9) << r << ", " << c;
        EXPECT_EQ(run.Image()->GetZAmplitude().GetUnit(), DivideUnits("pA", "nm"));
        EXPECT_NEAR(run.Image()->GetZAmplitude().GetValue(""), 0.0, 1e-9);
    }
}

TEST_F(ImageProcessTest, QuickDerivativeFitsFourPointsThenTakesDifferencesAndRepeatsTheLast)
{
    // A parabola along the row tells the four-point fits from the differences.
    auto pImage = MakeImage(3, 6, [](int, int c) { return 1.0 * c * c; });
    pImage->SetXAmplitude(CMeasure(5.0, "nm"));
    CGraphProcessDerivate process(CGraphProcessDerivate::QUICK);
    ProcessRun_t run = RunDirect(process, pImage.get());
    ASSERT_TRUE(run.Image());
    // x of point k is 5 - k; values v[k] = k^2. Fit of points 0..3: slope -(3), of 1..4: -(5).
    const double* pRow = run.Image()->m_mxData[1];
    EXPECT_NEAR(pRow[0], -3.0, 1e-9);
    EXPECT_NEAR(pRow[1], -5.0, 1e-9);
    // Points 2 .. 4: two-point differences (v[k + 1] - v[k]) / -1; point 5 repeats point 4.
    EXPECT_NEAR(pRow[2], -5.0, 1e-9);
    EXPECT_NEAR(pRow[3], -7.0, 1e-9);
    EXPECT_NEAR(pRow[4], -9.0, 1e-9);
    EXPECT_NEAR(pRow[5], -9.0, 1e-9);
}

TEST_F(ImageProcessTest, DerivativeRefusesSmallQuickImagesAndLeavesWideWindowRowsUnchanged)
{
    auto pSmall = Ramp(2, 5, 4.0);
    CGraphProcessDerivate quick(CGraphProcessDerivate::QUICK);
    ProcessRun_t refused = RunDirect(quick, pSmall.get());
    EXPECT_EQ(refused.iResult, GRAPH_PROCESS_RESULT_NO_INPUT);
    EXPECT_FALSE(refused.pOutput);

    auto pWide = Ramp(1, 5000, 5000.0);
    CGraphProcessDerivate window(7);
    ProcessRun_t wide = RunDirect(window, pWide.get());
    ASSERT_TRUE(wide.Image());
    EXPECT_EQ(wide.Image()->m_mxData[0][4999], pWide->m_mxData[0][4999]);
    EXPECT_EQ(wide.Image()->m_mxData[0][0], 0.0);
    EXPECT_EQ(wide.Image()->GetZAmplitude().GetUnit(), DivideUnits("pA", "nm"));
}

TEST_F(ImageProcessTest, CosineOfTiltsInTheZUnitOrPerPixel)
{
    struct Case_t
    {
        const char* pszName;
        double slope;
        const char* pszXUnit;
        double expected;
        const char* pszUnit;
    };
    // 8 columns over 4 nm: 2 pixels a nm, so a slope of 0.5 nm a pixel is a tilt of 1: 1 / 2.
    // The same amplitude in V does not convert: the tilt per pixel, 0.5, gives 1 / 1.25.
    const Case_t cases[] = {{"flat", 0.0, "nm", 1.0, "Adimensional"},
                            {"tilted", 0.5, "nm", 0.5, "Adimensional"},
                            {"in volts", 0.5, "V", 0.8, "a.u."}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        auto pImage = MakeImage(4, 8, [&](int, int c) { return test.slope * c; });
        pImage->SetXAmplitude(CMeasure(4.0, test.pszXUnit));
        pImage->SetYAmplitude(CMeasure(4.0, "nm"));
        CGraphProcessFilterCosine process;
        ProcessRun_t run = RunDirect(process, pImage.get());
        ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
        ASSERT_TRUE(run.Image());
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_DOUBLE_EQ(run.Image()->m_mxData[r][c], test.expected) << r << ", " << c;
        EXPECT_DOUBLE_EQ(run.Image()->GetMaximum(), test.expected);
        EXPECT_DOUBLE_EQ(run.Image()->GetMinimum(), test.expected);
        EXPECT_EQ(run.Image()->GetZAmplitude().GetUnit(), CString(test.pszUnit));
        EXPECT_EQ(run.Image()->GetZAmplitude().GetValue(""), 0.0);
    }
}

TEST_F(ImageProcessTest, CosineCopiesItsLastRowAndColumnAndIsOneForASingleRowOrColumn)
{
    // A step between the last two rows and columns: the copies must hide it.
    auto pImage = MakeImage(3, 3, [](int r, int c) { return r == 2 || c == 2 ? 1.0 : 0.0; });
    pImage->SetXAmplitude(CMeasure(3.0, "nm"));
    pImage->SetYAmplitude(CMeasure(3.0, "nm"));
    CGraphProcessFilterCosine process;
    ProcessRun_t run = RunDirect(process, pImage.get());
    ASSERT_TRUE(run.Image());
    const auto& out = run.Image()->m_mxData;
    EXPECT_DOUBLE_EQ(out[0][0], 1.0);
    EXPECT_DOUBLE_EQ(out[1][1], 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(out[0][2], out[0][1]);
    EXPECT_DOUBLE_EQ(out[2][1], out[1][1]);
    EXPECT_DOUBLE_EQ(run.Image()->GetMinimum(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(run.Image()->GetMaximum(), 1.0);

    const int sizes[][2] = {{1, 6}, {6, 1}};
    for (const auto& size : sizes)
    {
        auto pLine = MakeImage(size[0], size[1], [](int r, int c) { return 3.0 * r + 5.0 * c; });
        ProcessRun_t line = RunDirect(process, pLine.get());
        ASSERT_TRUE(line.Image());
        for (int r = 0; r < size[0]; ++r)
            for (int c = 0; c < size[1]; ++c)
                EXPECT_EQ(line.Image()->m_mxData[r][c], 1.0);
        EXPECT_EQ(line.Image()->GetZAmplitude().GetValue(""), 0.0);
    }
}

TEST_F(ImageProcessTest, DerivativeAndCosineRunThroughTheImageOperations)
{
    RegisterImageProcesses();
    auto pImage = Ramp(4, 6, 5.0);
    std::unique_ptr<CImageSTM> pDerivate(pImage->DerivateProcess(false));
    std::unique_ptr<CImageSTM> pCosine(pImage->Cosine(false));
    UnregisterImageProcesses();
    ASSERT_TRUE(pDerivate && pCosine);
    EXPECT_NEAR(pDerivate->m_mxData[1][1], -2.0, 1e-9);
    EXPECT_GE(pCosine->GetTitle().Find("cosine"), 0);
}
} // namespace
