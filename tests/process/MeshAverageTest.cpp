#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/ProcessLogTest.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/GraphProcessMeshAverage.h"
#include "process/TestProcess.h"

namespace
{
using MeshAverageTest = ProcessLogTest;

// A pattern repeated every 10 pixels on both axes, counted along the x index (from the last column).
double Pattern(int xIndex, int row)
{
    return (xIndex % 10) + 10.0 * (row % 10);
}

// 40 x 40 pixels of 1 nm holding the pattern; the cell of x index 0 .. 9 and rows 0 .. 9 spoiled.
std::unique_ptr<CImageSTM> LatticeImage(double spoil)
{
    auto pImage = MakeTestImageOf(40, 40,
                                  [spoil](int r, int c)
                                  {
                                      const int xIndex = 39 - c;
                                      return Pattern(xIndex, r) + (xIndex < 10 && r < 10 ? spoil : 0.0);
                                  });
    return pImage;
}

CArray<CPoint> Cells(std::initializer_list<CPoint> cells)
{
    CArray<CPoint> list;
    for (const CPoint& cell : cells)
        list.Add(cell);
    return list;
}

std::unique_ptr<CImageSTM> RunMesh(CGraphProcessMeshAverage& process, CImageSTM* pInput,
                                   int expectedResult = 0)
{
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(pInput, &pOutput, false), expectedResult ? GRAPH_PROCESS_RESULT_NOT_FINISHED : 0);
    if (expectedResult)
    {
        EXPECT_TRUE(process.RunThread(pInput, nullptr));
        EXPECT_TRUE(WaitForRunEnd(&process));
        EXPECT_EQ(process.GetContext()->GetResult(), expectedResult);
    }
    return std::unique_ptr<CImageSTM>(dynamic_cast<CImageSTM*>(pOutput));
}
} // namespace

TEST_F(MeshAverageTest, ACellAlignedWithThePixelsAveragesToThePattern)
{
    const CRealPoint p0(0.0, 0.0);
    const CRealPoint p1(10.0, 0.0);
    const CRealPoint p2(0.0, 10.0);
    struct Case_t
    {
        const char* pszName;
        bool bAverageAll;
        double spoil;
        bool bPatternExpected;
    };
    const Case_t cases[] = {{"clean", true, 0.0, true},
                            {"spoiled cell excluded", false, 1000.0, true},
                            {"spoiled cell averaged", true, 1000.0, false}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        auto pImage = LatticeImage(test.spoil);
        CGraphProcessMeshAverage process(false, test.bAverageAll, p0, p1, p2, Cells({CPoint(0, 0)}), 0, 0);
        auto pCell = RunMesh(process, pImage.get());
        ASSERT_TRUE(pCell);
        ASSERT_EQ(pCell->GetRows(), 10);
        ASSERT_EQ(pCell->GetColumns(), 10);
        // One cell of 10 pixels of 1 nm.
        EXPECT_DOUBLE_EQ(pCell->GetXAmplitude().GetValue("nm"), 10.0);
        EXPECT_DOUBLE_EQ(pCell->GetYAmplitude().GetValue("nm"), 10.0);
        for (int j = 0; j < 10; j += 3)
            for (int i = 0; i < 10; i += 4)
                if (test.bPatternExpected)
                    EXPECT_NEAR(pCell->m_mxData[j][9 - i], Pattern(i, j), 1e-9) << i << ", " << j;
                else
                    EXPECT_GT(pCell->m_mxData[j][9 - i], Pattern(i, j) + 1.0) << i << ", " << j;
    }
}

TEST_F(MeshAverageTest, PeriodicModeRepeatsOneAveragedCellOverTheImage)
{
    auto pImage = LatticeImage(40.0);
    CGraphProcessMeshAverage process(true, true, CRealPoint(0.0, 0.0), CRealPoint(10.0, 0.0),
                                     CRealPoint(0.0, 10.0), CArray<CPoint>(), 0, 0);
    auto pAverage = RunMesh(process, pImage.get());
    ASSERT_TRUE(pAverage);
    ASSERT_EQ(pAverage->GetRows(), 40);
    ASSERT_EQ(pAverage->GetColumns(), 40);
    // 16 cells, one spoiled by 40: every cell holds the pattern plus 40 / 16.
    for (int r = 0; r < 40; r += 7)
        for (int c = 0; c < 40; c += 9)
            EXPECT_NEAR(pAverage->m_mxData[r][c], Pattern(39 - c, r) + 2.5, 1e-9) << c << ", " << r;
    EXPECT_DOUBLE_EQ(pAverage->GetXAmplitude().GetValue("nm"), 40.0);

    // With repeat counts the output spans nx x ny cell boxes.
    CGraphProcessMeshAverage repeated(true, true, CRealPoint(0.0, 0.0), CRealPoint(10.0, 0.0),
                                      CRealPoint(0.0, 10.0), CArray<CPoint>(), 2, 3);
    auto pRepeated = RunMesh(repeated, pImage.get());
    ASSERT_TRUE(pRepeated);
    EXPECT_EQ(pRepeated->GetColumns(), 20);
    EXPECT_EQ(pRepeated->GetRows(), 30);
}

TEST_F(MeshAverageTest, ASlantedCellLeavesItsBoxOutsideTheParallelogramAtZero)
{
    // 200 x 200 pixels over 100 nm: a cell of 20 x 20 pixels is 10 nm wide.
    auto pImage = MakeTestImageOf(200, 200, [](int r, int c) { return 1.0 + ((199 - c) % 20) + (r % 20); });
    pImage->SetXAmplitude(CMeasure(100.0, "nm"));
    pImage->SetYAmplitude(CMeasure(100.0, "nm"));
    CGraphProcessMeshAverage square(false, true, CRealPoint(0.0, 0.0), CRealPoint(10.0, 0.0),
                                    CRealPoint(0.0, 10.0), CArray<CPoint>(), 0, 0);
    auto pSquare = RunMesh(square, pImage.get());
    ASSERT_TRUE(pSquare);
    EXPECT_EQ(pSquare->GetColumns(), 20);
    EXPECT_DOUBLE_EQ(pSquare->GetXAmplitude().GetValue("nm"), 10.0);

    // A sheared cell: its bounding box is twice as wide, and the corners outside stay 0.
    CGraphProcessMeshAverage sheared(false, true, CRealPoint(0.0, 0.0), CRealPoint(10.0, 0.0),
                                     CRealPoint(10.0, 10.0), CArray<CPoint>(), 0, 0);
    auto pSheared = RunMesh(sheared, pImage.get());
    ASSERT_TRUE(pSheared);
    ASSERT_EQ(pSheared->GetColumns(), 40);
    ASSERT_EQ(pSheared->GetRows(), 20);
    // x index 39, row 0 lies beyond the cell's right edge at the bottom.
    EXPECT_EQ(pSheared->m_mxData[0][0], 0.0);
    EXPECT_GT(pSheared->m_mxData[0][39], 0.0);
}

TEST_F(MeshAverageTest, LatticesWithoutAreaAreRefused)
{
    auto pImage = LatticeImage(0.0);
    struct Case_t
    {
        const char* pszName;
        CRealPoint p1, p2;
    };
    const Case_t cases[] = {{"collinear", CRealPoint(10.0, 0.0), CRealPoint(20.0, 0.0)},
                            {"coincident", CRealPoint(0.0, 0.0), CRealPoint(0.0, 10.0)},
                            {"not a number", CRealPoint(std::nan(""), 0.0), CRealPoint(0.0, 10.0)}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CGraphProcessMeshAverage process(false, true, CRealPoint(0.0, 0.0), test.p1, test.p2,
                                         CArray<CPoint>(), 0, 0);
        EXPECT_FALSE(RunMesh(process, pImage.get(), GRAPH_PROCESS_RESULT_NO_INPUT));
    }
    // A flat image has no lattice to find.
    auto pFlat = MakeTestImageOf(32, 32, [](int, int) { return 1.0; });
    CGraphProcessMeshAverage detect(false, true, 16, 16);
    EXPECT_FALSE(RunMesh(detect, pFlat.get(), GRAPH_PROCESS_RESULT_NO_INPUT));
}

TEST_F(MeshAverageTest, TheLatticeIsFoundInTheAutoCorrelation)
{
    // Separate bumps every 16 pixels on both axes.
    auto pImage = MakeTestImageOf(64, 64,
                                  [](int r, int c)
                                  {
                                      const double dc = (c % 16) - 8.0;
                                      const double dr = (r % 16) - 8.0;
                                      return std::exp(-(dc * dc + dr * dr) / 8.0);
                                  });
    int anColumns[3];
    int anRows[3];
    std::unique_ptr<CImageSTM> pCorrelation;
    CGraphProcessAutoCorrelation correlation(false, false, false);
    CGraph* pGraph = nullptr;
    ASSERT_EQ(correlation.Run(pImage.get(), &pGraph, false), 0);
    pCorrelation.reset(static_cast<CImageSTM*>(pGraph));
    ASSERT_TRUE(CGraphProcessMeshAverage::FindLatticeCenters(pCorrelation.get(), anColumns, anRows));
    // The image repeats exactly in its square, so every peak is as high as zero lag: any may come
    // first, the other two are its neighbours 16 pixels away, at right angles.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(std::abs(anColumns[i] - anColumns[0]) + std::abs(anRows[i] - anRows[0]), 16) << i;
    EXPECT_EQ(std::abs(anColumns[1] - anColumns[0]) * std::abs(anColumns[2] - anColumns[0]) +
                  std::abs(anRows[1] - anRows[0]) * std::abs(anRows[2] - anRows[0]),
              0);

    CGraphProcessMeshAverage detect(false, true, 32, 32);
    auto pCell = RunMesh(detect, pImage.get());
    ASSERT_TRUE(pCell);
    EXPECT_NEAR(pCell->GetColumns(), 16, 1);
    EXPECT_NEAR(pCell->GetRows(), 16, 1);
}

TEST_F(MeshAverageTest, APeakOnTheLastRowAndColumnIsReadInsideTheImage)
{
    // Single-pixel peaks at the top-right corner (the last row and column) and along both edges
    // from it: their centroids map one past the image unless they are kept inside it.
    auto pImage = MakeTestImageOf(10, 10,
                                  [](int r, int c)
                                  {
                                      if (r == 9 && c == 9)
                                          return 3.0;
                                      if (r == 9 && c == 4)
                                          return 2.9;
                                      return r == 4 && c == 9 ? 2.8 : 0.0;
                                  });
    int anColumns[3];
    int anRows[3];
    ASSERT_TRUE(CGraphProcessMeshAverage::FindLatticeCenters(pImage.get(), anColumns, anRows));
    EXPECT_EQ(anColumns[0], 9);
    EXPECT_EQ(anRows[0], 9);
    EXPECT_EQ(anColumns[1], 4);
    EXPECT_EQ(anRows[1], 9);
    EXPECT_EQ(anColumns[2], 9);
    EXPECT_EQ(anRows[2], 4);
}
