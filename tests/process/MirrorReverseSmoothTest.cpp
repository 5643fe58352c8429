#include <gtest/gtest.h>

#include <memory>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "process/GraphProcessMirrorImage.h"
#include "process/GraphProcessReverseImage.h"
#include "process/GraphProcessSmoothImage.h"
#include "process/ImageProcessFixture.h"
#include "process/ImageProcessRegistry.h"

namespace
{
double Distinct(int r, int c)
{
    return 10.0 * r + c;
}

TEST_F(ImageProcessTest, MirrorsFlipTheirAxisAndTwiceGiveTheInputBack)
{
    struct Case_t
    {
        bool bHorizontal;
        const char* pszName;
        int iSteps;
    };
    const Case_t cases[] = {{true, "Horizontal Mirror", 3}, {false, "Vertical Mirror", 4}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        auto pImage = MakeImage(3, 4, Distinct);
        CGraphProcessMirrorImage process(test.bHorizontal);
        EXPECT_EQ(process.GetName(), CString(test.pszName));
        ProcessRun_t once = RunDirect(process, pImage.get());
        ASSERT_EQ(once.iResult, GRAPH_PROCESS_RESULT_OK);
        ASSERT_TRUE(once.Image());
        EXPECT_EQ(once.iTotal, test.iSteps);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(once.Image()->m_mxData[r][c],
                          test.bHorizontal ? Distinct(r, 3 - c) : Distinct(2 - r, c));
        EXPECT_EQ(once.Image()->GetMaximum(), 23.0);
        EXPECT_EQ(once.Image()->GetMinimum(), 0.0);
        ProcessRun_t twice = RunDirect(process, once.Image());
        ASSERT_TRUE(twice.Image());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(twice.Image()->m_mxData[r][c], Distinct(r, c));
        std::unique_ptr<CGraphProcess> pClone(Clone(&process));
        ASSERT_TRUE(dynamic_cast<CGraphProcessMirrorImage*>(pClone.get()));
        EXPECT_EQ(pClone->GetName(), CString(test.pszName));
    }
}

TEST_F(ImageProcessTest, ReverseNegatesAndSwapsTheLimitsKeepingTheZAmplitude)
{
    auto pImage = MakeImage(2, 3, [](int r, int c) { return 1.0 + r + 2.0 * c; });
    ASSERT_EQ(pImage->GetMinimum(), 1.0);
    ASSERT_EQ(pImage->GetMaximum(), 6.0);
    CGraphProcessReverseImage process;
    ProcessRun_t run = RunDirect(process, pImage.get());
    ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
    ASSERT_TRUE(run.Image());
    EXPECT_EQ(run.Image()->m_mxData[1][2], -6.0);
    EXPECT_EQ(run.Image()->m_mxData[0][0], -1.0);
    EXPECT_EQ(run.Image()->GetMaximum(), -1.0);
    EXPECT_EQ(run.Image()->GetMinimum(), -6.0);
    EXPECT_EQ(run.Image()->GetZAmplitude().GetValue("nm"), 5.0);
}

TEST_F(ImageProcessTest, SmoothSpreadsASpikeAsOneNinthAndRepeatsTheBorders)
{
    auto pImage = MakeImage(6, 6, [](int r, int c) { return r == 2 && c == 3 ? 9.0 : 0.0; });
    CGraphProcessSmoothImage process;
    ProcessRun_t run = RunDirect(process, pImage.get());
    ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
    ASSERT_TRUE(run.Image());
    EXPECT_EQ(run.iTotal, 5);
    const CImageSTM& out = *run.Image();
    // Interior: one ninth of the spike (1.0) in its 3 x 3 neighbourhood, 0 elsewhere.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_DOUBLE_EQ(out.m_mxData[r][c], (r >= 1 && r <= 3 && c >= 2 && c <= 4) ? 1.0 : 0.0)
                << r << ", " << c;
    // Borders repeat their inner neighbours: row 0 is row 1, the last column the one before it.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(out.m_mxData[0][c], out.m_mxData[1][c]);
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ(out.m_mxData[r][0], out.m_mxData[r][1]);
        EXPECT_EQ(out.m_mxData[r][5], out.m_mxData[r][4]);
    }
    EXPECT_EQ(out.m_mxData[5][3], out.m_mxData[4][3]);
    EXPECT_DOUBLE_EQ(out.GetMaximum(), 1.0);
    EXPECT_EQ(out.GetMinimum(), 0.0);
    // The input is untouched.
    EXPECT_EQ(pImage->m_mxData[2][3], 9.0);
}

TEST_F(ImageProcessTest, SmoothKeepsAConstantAndLeavesImagesBelowTwoByTwoUnchanged)
{
    auto pConstant = MakeImage(5, 7, [](int, int) { return 0.3; });
    CGraphProcessSmoothImage process;
    ProcessRun_t constant = RunDirect(process, pConstant.get());
    ASSERT_TRUE(constant.Image());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_DOUBLE_EQ(constant.Image()->m_mxData[r][c], 0.3);
    EXPECT_DOUBLE_EQ(constant.Image()->GetMaximum(), 0.3);
    EXPECT_DOUBLE_EQ(constant.Image()->GetMinimum(), 0.3);

    const int sizes[][2] = {{1, 5}, {5, 1}, {1, 1}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        auto pSmall = MakeImage(size[0], size[1], Distinct);
        ProcessRun_t run = RunDirect(process, pSmall.get());
        ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
        ASSERT_TRUE(run.Image());
        ASSERT_EQ(run.Image()->GetRows(), size[0]);
        ASSERT_EQ(run.Image()->GetColumns(), size[1]);
        for (int r = 0; r < size[0]; ++r)
            for (int c = 0; c < size[1]; ++c)
                EXPECT_EQ(run.Image()->m_mxData[r][c], Distinct(r, c));
    }
}

TEST_F(ImageProcessTest, ImageProcessesRefuseCurvesAndMissingInput)
{
    CCurve curve("nm", "nm", 0);
    CGraphProcessMirrorImage mirror(true);
    CGraphProcessReverseImage reverse;
    CGraphProcessSmoothImage smooth;
    for (CGraphProcess* pProcess :
         {static_cast<CGraphProcess*>(&mirror), static_cast<CGraphProcess*>(&reverse),
          static_cast<CGraphProcess*>(&smooth)})
    {
        SCOPED_TRACE(pProcess->GetName().GetString());
        ProcessRun_t wrong = RunDirect(*pProcess, &curve);
        EXPECT_EQ(wrong.iResult, GRAPH_PROCESS_RESULT_WRONG_KIND);
        EXPECT_FALSE(wrong.pOutput);
        ProcessRun_t none = RunDirect(*pProcess, nullptr);
        EXPECT_EQ(none.iResult, GRAPH_PROCESS_RESULT_NO_INPUT);
        EXPECT_FALSE(none.pOutput);
    }
}

// The image's own operations reach these processes through the registered makers.
TEST_F(ImageProcessTest, ImageOperationsRunThroughTheRegisteredProcesses)
{
    RegisterImageProcesses();
    auto pImage = MakeImage(4, 4, Distinct);
    std::unique_ptr<CImageSTM> pMirror(pImage->MirrorHorizontal(false));
    std::unique_ptr<CImageSTM> pVertical(pImage->MirrorVertical(false));
    std::unique_ptr<CImageSTM> pReverse(pImage->Reverse(false));
    std::unique_ptr<CImageSTM> pSmooth(pImage->Smooth(false));
    UnregisterImageProcesses();
    ASSERT_TRUE(pMirror && pVertical && pReverse && pSmooth);
    EXPECT_EQ(pMirror->m_mxData[1][0], Distinct(1, 3));
    EXPECT_EQ(pVertical->m_mxData[0][1], Distinct(3, 1));
    EXPECT_EQ(pReverse->m_mxData[2][2], -Distinct(2, 2));
    EXPECT_DOUBLE_EQ(pSmooth->m_mxData[1][1], Distinct(1, 1));
    EXPECT_GE(pMirror->GetTitle().Find("Horizontal mirror"), 0);
}
} // namespace
