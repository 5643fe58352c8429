#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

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

TEST_F(MatrixConvolutionTest, AnyKernelIsItsSumOverTheWholePaddedImage)
{
    // Odd, tall and even kernels over an uneven image, against the padded image built whole: sides
    // extrapolated in each data row, then top and bottom over the whole width, all clamped to the
    // input's range.
    auto pImage =
        MakeFilterImage(7, 9, [](int r, int c) { return std::sin(1.3 * r + 0.7 * c) + 0.1 * r * c; });
    const struct
    {
        int kw, kh;
    } kernels[] = {{5, 5}, {3, 5}, {4, 2}};
    for (const auto& [kw, kh] : kernels)
    {
        SCOPED_TRACE(testing::Message() << kw << " x " << kh);
        CMx<double> kernel(kw, kh);
        for (int u = 0; u < kh; ++u)
            for (int v = 0; v < kw; ++v)
                kernel[u][v] = 0.3 * u - 0.2 * v + 0.05 * u * v;
        const int R = 7;
        const int C = 9;
        const int hw = kw / 2;
        const int hh = kh / 2;
        double maximum = -DBL_MAX;
        double minimum = DBL_MAX;
        std::vector<std::vector<double>> P(R + 2 * hh, std::vector<double>(C + 2 * hw, 0.0));
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c)
            {
                P[r + hh][c + hw] = pImage->m_mxData[r][c];
                maximum = std::max(maximum, pImage->m_mxData[r][c]);
                minimum = std::min(minimum, pImage->m_mxData[r][c]);
            }
        const auto clamp = [&](double v) { return std::clamp(v, minimum, maximum); };
        for (int i = hh; i < hh + R; ++i)
        {
            for (int l = hw - 1; l >= 0; --l)
                P[i][l] = clamp(2 * P[i][l + 1] - P[i][l + 2]);
            for (int l = C + hw; l < C + 2 * hw; ++l)
                P[i][l] = clamp(2 * P[i][l - 1] - P[i][l - 2]);
        }
        for (int k = 0; k < C + 2 * hw; ++k)
        {
            for (int l = hh - 1; l >= 0; --l)
                P[l][k] = clamp(2 * P[l + 1][k] - P[l + 2][k]);
            for (int l = R + hh; l < R + 2 * hh; ++l)
                P[l][k] = clamp(2 * P[l - 1][k] - P[l - 2][k]);
        }
        auto pOutput = Convolve(pImage.get(), kernel);
        ASSERT_TRUE(pOutput);
        double outMaximum = -DBL_MAX;
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c)
            {
                double expected = 0.0;
                for (int u = 0; u < kh; ++u)
                    for (int v = 0; v < kw; ++v)
                        expected += kernel[u][v] * P[r + u][c + v];
                EXPECT_NEAR(pOutput->m_mxData[r][c], expected, 1e-12) << r << ", " << c;
                outMaximum = std::max(outMaximum, expected);
            }
        EXPECT_NEAR(pOutput->GetMaximum(), outMaximum, 1e-12);
    }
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
