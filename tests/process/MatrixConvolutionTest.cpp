#include <gtest/gtest.h>

#include <memory>

#include "common/ProcessLogTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "process/FilterTestImages.h"
#include "process/GraphProcessMatrixConvolution.h"
#include "process/ImageProcessRegistry.h"

namespace
{
CMx<double> Kernel(int width, int height, double value)
{
    CMx<double> kernel(width, height);
    kernel.Fill(value);
    return kernel;
}

class MatrixConvolutionTest : public ProcessLogTest
{
protected:
    // The process's output image, or null with the result code kept.
    std::unique_ptr<CImageSTM> Convolve(CGraph* pInput, const CMx<double>& kernel, bool bGaussian = false)
    {
        CGraphProcessMatrixConvolution process(bGaussian, &kernel);
        CGraph* pOutput = nullptr;
        m_iResult = process.Run(pInput, &pOutput, false);
        return std::unique_ptr<CImageSTM>(dynamic_cast<CImageSTM*>(pOutput));
    }
    int m_iResult = -1;
};
} // namespace

TEST_F(MatrixConvolutionTest, UnitKernelReturnsTheInputUnchanged)
{
    auto pImage = MakeFilterImage(4, 5, [](int r, int c) { return r * 7.0 - c * c; });
    auto pOutput = Convolve(pImage.get(), Kernel(1, 1, 1.0));
    ASSERT_TRUE(pOutput);
    ASSERT_EQ(pOutput->GetRows(), 4);
    ASSERT_EQ(pOutput->GetColumns(), 5);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(pOutput->m_mxData[r][c], pImage->m_mxData[r][c]) << r << "," << c;
    EXPECT_EQ(pOutput->GetMaximum(), pImage->GetMaximum());
    EXPECT_EQ(pOutput->GetMinimum(), pImage->GetMinimum());
}

TEST_F(MatrixConvolutionTest, OnesOnAConstantGiveNineTimesItEverywhereBordersIncluded)
{
    auto pImage = MakeFilterImage(6, 7, [](int, int) { return 2.5; });
    auto pOutput = Convolve(pImage.get(), Kernel(3, 3, 1.0));
    ASSERT_TRUE(pOutput);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_DOUBLE_EQ(pOutput->m_mxData[r][c], 22.5) << r << "," << c;
    EXPECT_DOUBLE_EQ(pOutput->GetMaximum(), 22.5);
    EXPECT_DOUBLE_EQ(pOutput->GetMinimum(), 22.5);
    EXPECT_DOUBLE_EQ(pOutput->GetZAmplitude().GetValue("nm"), 0.0);
}

// A kernel with a single 1 at (u, v) reads the padded cell (r + u, c + v): on a ramp along the
// columns the padding continues the ramp and stops at the ramp's own range, and the kernel is
// applied as stored, without flipping.
TEST_F(MatrixConvolutionTest, PaddingContinuesARampUntilItsRangeWhereItIsClamped)
{
    auto pImage = MakeFilterImage(3, 5, [](int, int c) { return 10.0 * c; });
    struct Case_t
    {
        int u;
        int v;
        double expected[5];
    };
    const Case_t cases[] = {
        {0, 0, {0, 0, 0, 10, 20}},    {2, 1, {0, 0, 10, 20, 30}},   {2, 2, {0, 10, 20, 30, 40}},
        {4, 3, {10, 20, 30, 40, 40}}, {1, 4, {20, 30, 40, 40, 40}},
    };
    for (const Case_t& test : cases)
    {
        CMx<double> kernel = Kernel(5, 5, 0.0);
        kernel[test.u][test.v] = 1.0;
        auto pOutput = Convolve(pImage.get(), kernel);
        ASSERT_TRUE(pOutput) << test.u << "," << test.v;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_DOUBLE_EQ(pOutput->m_mxData[r][c], test.expected[c])
                    << "kernel (" << test.u << ", " << test.v << "), pixel " << r << "," << c;
    }
}

TEST_F(MatrixConvolutionTest, RampAcrossRowsAndColumnsIsExtrapolatedAtTheCornersToo)
{
    // f = r + 100 c on 4 x 4, read one cell down and left: the left border falls below the minimum
    // and is clamped to it, the bottom border continues the ramp.
    auto pImage = MakeFilterImage(4, 4, [](int r, int c) { return r + 100.0 * c; });
    CMx<double> kernel = Kernel(3, 3, 0.0);
    kernel[0][0] = 1.0;
    auto pOutput = Convolve(pImage.get(), kernel);
    ASSERT_TRUE(pOutput);
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[0][0], 0.0);
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[1][1], 0.0);
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[3][3], 202.0);
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[3][0], 0.0);
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[0][3], 199.0);
    EXPECT_DOUBLE_EQ(pOutput->GetMaximum(), 202.0);
    EXPECT_DOUBLE_EQ(pOutput->GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(pOutput->GetZAmplitude().GetValue("nm"), 202.0);
}

TEST_F(MatrixConvolutionTest, RefusesWhatCannotBeFiltered)
{
    struct Case_t
    {
        int rows;
        int columns;
        int kw;
        int kh;
        int result;
    };
    // A border needs two cells inside it to extrapolate from; no border needs none.
    const Case_t cases[] = {
        {1, 5, 3, 3, 3}, {5, 1, 3, 3, 3}, {1, 5, 3, 1, 0}, {5, 1, 1, 3, 0},
        {1, 1, 1, 1, 0}, {2, 2, 5, 5, 0}, {4, 4, 0, 0, 3},
    };
    for (const Case_t& test : cases)
    {
        auto pImage = MakeFilterImage(test.rows, test.columns, [](int r, int c) { return r + c; });
        const CMx<double> kernel = Kernel(test.kw, test.kh, 1.0);
        CGraphProcessMatrixConvolution process(false, &kernel);
        EXPECT_EQ(RecordedResult(process, pImage.get()), test.result)
            << test.columns << "x" << test.rows << " by " << test.kw << "x" << test.kh;
        auto pOutput = Convolve(pImage.get(), kernel);
        EXPECT_EQ(pOutput != nullptr, test.result == 0);
    }
    CCurve curve("nm", "nm", 1);
    const CMx<double> kernel = Kernel(3, 3, 1.0);
    CGraphProcessMatrixConvolution process(false, &kernel);
    EXPECT_EQ(RecordedResult(process, &curve), 1);
}

TEST_F(MatrixConvolutionTest, NamesAndTheDataModelsConvolution)
{
    const CMx<double> kernel = Kernel(3, 3, 1.0);
    EXPECT_STREQ(CGraphProcessMatrixConvolution(false, &kernel).GetName(), "Matrix");
    EXPECT_STREQ(CGraphProcessMatrixConvolution(true, &kernel).GetName(), "Gaussian Smooth");
    const CGraphProcessMatrixConvolution gaussian(true, &kernel);
    std::unique_ptr<CGraphProcess> pClone(Clone(&gaussian));
    auto* pCopy = dynamic_cast<CGraphProcessMatrixConvolution*>(pClone.get());
    ASSERT_TRUE(pCopy);
    EXPECT_TRUE(pCopy->m_bGaussian);
    EXPECT_EQ(pCopy->GetKernel().GetWidth(), 3);

    auto pImage = MakeFilterImage(5, 5, [](int, int) { return 1.0; });
    RegisterImageProcesses();
    std::unique_ptr<CImageSTM> pOutput(pImage->ConvolveMatrix(kernel));
    UnregisterImageProcesses();
    ASSERT_TRUE(pOutput);
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[0][0], 9.0);
    EXPECT_DOUBLE_EQ(pOutput->m_mxData[2][2], 9.0);
}
