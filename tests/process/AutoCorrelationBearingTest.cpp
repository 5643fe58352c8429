#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "common/ProcessLogTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "foundation/ImageHeader.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/GraphProcessBearingPlot.h"
#include "process/ImageProcessRegistry.h"
#include "process/TestProcess.h"

namespace
{
class AutoCorrelationBearingTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        RegisterImageProcesses();
    }
    void TearDown() override
    {
        UnregisterImageProcesses();
        ProcessLogTest::TearDown();
    }
};

std::unique_ptr<CImageSTM> RandomImage(int rows, int columns, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    return MakeTestImageOf(rows, columns, [&](int, int) { return value(random); });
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

// The circular correlation of the n x n square the process fills, by its definition.
double CircularCorrelation(const std::vector<std::vector<double>>& square, int dRow, int dColumn)
{
    const int n = static_cast<int>(square.size());
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
            sum += square[k][l] * square[((k + dRow) % n + n) % n][((l + dColumn) % n + n) % n];
    return sum;
}
} // namespace

TEST_F(AutoCorrelationBearingTest, TheTransformSideFollowsTheLargerSide)
{
    struct Case_t
    {
        int rows, columns;
        bool bDuplicate;
        int n;
    };
    const Case_t cases[] = {{256, 256, false, 256}, {256, 256, true, 512}, {200, 300, false, 512},
                            {200, 300, true, 1024}, {1, 1, false, 1},      {3, 1, false, 4}};
    for (const Case_t& test : cases)
        EXPECT_EQ(CGraphProcessAutoCorrelation::GetTransformSide(test.rows, test.columns, test.bDuplicate),
                  test.n)
            << test.rows << " x " << test.columns << (test.bDuplicate ? " duplicated" : "");
}

TEST_F(AutoCorrelationBearingTest, ZeroLagIsTheLargestValueAtTheCentre)
{
    struct Case_t
    {
        int rows, columns;
        int zeroRow, zeroColumn;
    };
    for (const Case_t& test : {Case_t{256, 256, 127, 127}, Case_t{200, 300, 99, 149}})
    {
        SCOPED_TRACE(test.rows);
        auto pImage = RandomImage(test.rows, test.columns, 7);
        std::unique_ptr<CImageSTM> pCorrelation(pImage->AutoCorrelation(false, true, false));
        ASSERT_TRUE(pCorrelation);
        ASSERT_EQ(pCorrelation->GetRows(), test.rows);
        ASSERT_EQ(pCorrelation->GetColumns(), test.columns);
        double sumOfSquares = 0.0;
        for (int r = 0; r < test.rows; ++r)
            for (int c = 0; c < test.columns; ++c)
                sumOfSquares += pImage->m_mxData[r][c] * pImage->m_mxData[r][c];
        EXPECT_NEAR(pCorrelation->m_mxData[test.zeroRow][test.zeroColumn], sumOfSquares, 1e-8 * sumOfSquares);
        EXPECT_DOUBLE_EQ(pCorrelation->GetMaximum(), pCorrelation->m_mxData[test.zeroRow][test.zeroColumn]);
        EXPECT_EQ(pCorrelation->GetZAmplitude().GetUnit(), "a.u.");
        EXPECT_TRUE(pCorrelation->GetHeader()->GetBool("General Info", "Correlation image"));
    }
}

TEST_F(AutoCorrelationBearingTest, EveryLagIsTheCorrelationOfThePaddedSquare)
{
    // Wide, tall and single-pixel images in their squares: repeated or zero-filled up to the larger
    // side, zeros beyond.
    struct Case_t
    {
        const char* pszName;
        int rows, columns;
        bool bDuplicate, bZeroPadding, bNormalize;
    };
    const Case_t cases[] = {{"repeated", 3, 5, false, false, false},
                            {"zero padded", 3, 5, false, true, false},
                            {"duplicated and normalised", 3, 5, true, true, true},
                            {"tall, repeated", 6, 3, false, false, false},
                            {"tall, duplicated", 6, 3, true, true, false},
                            {"one pixel", 1, 1, false, false, false}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        const int rows = test.rows;
        const int columns = test.columns;
        auto pImage = RandomImage(rows, columns, 11);
        const int side = std::max(rows, columns);
        const int n = CGraphProcessAutoCorrelation::GetTransformSide(rows, columns, test.bDuplicate);
        std::vector<std::vector<double>> square(n, std::vector<double>(n, 0.0));
        for (int k = 0; k < side; ++k)
            for (int l = 0; l < side; ++l)
                if (!test.bZeroPadding)
                    square[k][l] = pImage->m_mxData[k % rows][l % columns];
                else if (k < rows && l < columns)
                    square[k][l] = pImage->m_mxData[k][l];
        CGraphProcessAutoCorrelation process(test.bDuplicate, test.bZeroPadding, test.bNormalize);
        auto pCorrelation = RunProcess<CImageSTM>(process, pImage.get());
        ASSERT_TRUE(pCorrelation);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                double expected = CircularCorrelation(square, r - (rows / 2 - 1), c - (columns / 2 - 1));
                if (test.bNormalize)
                    expected /= (rows - std::abs(r - rows / 2)) *
                                static_cast<double>(columns - std::abs(c - columns / 2));
                EXPECT_NEAR(pCorrelation->m_mxData[r][c], expected, 1e-9) << r << ", " << c;
            }
    }
}

TEST_F(AutoCorrelationBearingTest, TheBearingAreaReachesAllOnlyBelowTheMaximum)
{
    // Heights 0 .. 99 nm, one pixel each.
    auto pImage = MakeTestImageOf(10, 10, [](int r, int c) { return 10.0 * r + c; });
    pImage->SetRelativeZValue(false);
    struct Case_t
    {
        double maxHeight;
        double last;
    };
    // 99 lies below 100 but on the maximum 99 it is left out of the bins.
    for (const Case_t& test : {Case_t{100.0, 100.0}, Case_t{99.0, 99.0}})
    {
        SCOPED_TRACE(test.maxHeight);
        CGraphProcessBearingPlot process("nm", CMeasure(10.0, "nm"), CMeasure(10.0, "nm"),
                                         CMeasure(0.0, "nm"), CMeasure(test.maxHeight, "nm"), 11, "nm^2",
                                         "nm^3", true, CGraphProcessBearingPlot::MODE_SURFACE);
        auto pCurve = RunProcess<CCurve>(process, pImage.get());
        ASSERT_TRUE(pCurve);
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), 11);
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, 10), test.last);
        EXPECT_LT(pCurve->GetY(0, 9), 100.0);
        // The area never shrinks as the level rises.
        for (int j = 1; j < 11; ++j)
            EXPECT_GE(pCurve->GetY(0, j), pCurve->GetY(0, j - 1));
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, 0), 0.0);
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, 1), test.maxHeight / 11);
        EXPECT_EQ(pCurve->GetYUnit(), "%");
    }

    // Volumes: the flooded volume at the top is the whole flooded volume.
    CGraphProcessBearingPlot flooded("nm", CMeasure(10.0, "nm"), CMeasure(10.0, "nm"), CMeasure(0.0, "nm"),
                                     CMeasure(100.0, "nm"), 10, "nm^2", "nm^3", false,
                                     CGraphProcessBearingPlot::MODE_FLOODED_VOLUME);
    auto pVolume = RunProcess<CCurve>(flooded, pImage.get());
    ASSERT_TRUE(pVolume);
    // (100 - z) over every pixel of area 1: 100 x 100 - 4950.
    EXPECT_NEAR(pVolume->GetY(0, 9), 5050.0, 1e-9);
    EXPECT_EQ(pVolume->GetYUnit(), "nm^3");
}

TEST_F(AutoCorrelationBearingTest, WrongInputsAndArgumentsMakeNothing)
{
    auto pImage = MakeTestImageOf(4, 4, [](int r, int c) { return r + c; });
    struct Case_t
    {
        const char* pszName;
        double minHeight, maxHeight;
        int points;
        bool bCurve;
        int result;
    };
    const Case_t cases[] = {
        {"a curve", 0.0, 10.0, 10, true, GRAPH_PROCESS_RESULT_WRONG_KIND},
        {"maximum equal to the minimum", 5.0, 5.0, 10, false, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS},
        {"maximum below the minimum", 5.0, 1.0, 10, false, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS},
        {"one point", 0.0, 10.0, 1, false, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS}};
    CCurve curve("nm", "nm", 0);
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CGraphProcessBearingPlot process("nm", CMeasure(4.0, "nm"), CMeasure(4.0, "nm"),
                                         CMeasure(test.minHeight, "nm"), CMeasure(test.maxHeight, "nm"),
                                         test.points, "nm^2", "nm^3", false, 0);
        CGraph* pInput = test.bCurve ? static_cast<CGraph*>(&curve) : pImage.get();
        ASSERT_TRUE(process.RunThread(pInput, nullptr));
        ASSERT_TRUE(WaitForRunEnd(&process));
        ASSERT_TRUE(process.GetContext());
        EXPECT_EQ(process.GetContext()->GetResult(), test.result);
        EXPECT_FALSE(process.GetContext()->IsFinished());
    }
    CGraphProcessAutoCorrelation correlation(false, false, false);
    CGraph* pOutput = nullptr;
    EXPECT_EQ(correlation.Run(&curve, &pOutput, false), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(pOutput, nullptr);
}
