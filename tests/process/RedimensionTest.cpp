#include <gtest/gtest.h>

#include <memory>

#include "common/ProcessLogTest.h"
#include "data/Curve.h"
#include "data/CurveRedimensionProcess.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "process/GraphProcessCurveRedimension.h"
#include "process/GraphProcessImageRedimension.h"
#include "process/ImageProcessRegistry.h"
#include "process/TestProcess.h"

namespace
{
class RedimensionTest : public ProcessLogTest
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

// The result a run recorded, the process waited for.
int RecordedResult(CGraphProcess& process, CGraph* pInput)
{
    if (!process.RunThread(pInput, nullptr) || !WaitForRunEnd(&process) || !process.GetContext())
        return -1;
    return process.GetContext()->GetResult();
}
} // namespace

TEST_F(RedimensionTest, AnImageIsSampledAtItsFractionalPositions)
{
    // A plane sampled at half steps: rows 0, 0.5, ..., 255.5, the last one extrapolated.
    auto pImage = MakeTestImageOf(256, 256, [](int r, int c) { return 2.0 * r + c; });
    pImage->SetXAmplitude(CMeasure(100.0, "nm"));
    std::unique_ptr<CImageSTM> pLarge(pImage->Redimension(512, 512, false));
    ASSERT_TRUE(pLarge);
    ASSERT_EQ(pLarge->GetRows(), 512);
    ASSERT_EQ(pLarge->GetColumns(), 512);
    for (int i : {0, 1, 2, 301, 510, 511})
        EXPECT_NEAR(pLarge->m_mxData[i][0], 2.0 * (i * 0.5), 1e-9) << "row " << i;
    EXPECT_NEAR(pLarge->m_mxData[511][511], 2.0 * 255.5 + 255.5, 1e-9);
    // Only the sampling changes: the physical size stays.
    EXPECT_EQ(pLarge->GetXAmplitude().GetValue("nm"), 100.0);
    EXPECT_NEAR(pLarge->GetMaximum(), 766.5, 1e-9);

    std::unique_ptr<CImageSTM> pSmall(pImage->Redimension(64, 128, false));
    ASSERT_TRUE(pSmall);
    EXPECT_NEAR(pSmall->m_mxData[3][5], 2.0 * 12 + 10, 1e-9);
}

TEST_F(RedimensionTest, SizesOutsideTheRangeAndThinImagesAreRefused)
{
    auto pImage = MakeTestImageOf(4, 4, [](int r, int c) { return r + c; });
    auto pRow = MakeTestImageOf(1, 4, [](int, int c) { return c; });
    struct Case_t
    {
        const char* pszName;
        CImageSTM* pInput;
        int rows, columns;
        int result;
    };
    const Case_t cases[] = {{"no rows", pImage.get(), 0, 4, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS},
                            {"too many columns", pImage.get(), 4, 8193, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS},
                            {"negative", pImage.get(), -2, 4, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS},
                            {"the largest", pImage.get(), 8192, 1, GRAPH_PROCESS_RESULT_OK},
                            {"one-row input", pRow.get(), 4, 4, GRAPH_PROCESS_RESULT_NO_INPUT}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CGraphProcessImageRedimension process(test.rows, test.columns);
        EXPECT_EQ(RecordedResult(process, test.pInput), test.result);
    }
}

TEST_F(RedimensionTest, ACurveLineIsResampledOverItsPointIndices)
{
    CCurve curve("nm", "nA", 0);
    ASSERT_TRUE(curve.SetSize(2, 11, true));
    for (int j = 0; j < 11; ++j)
    {
        curve.SetPoint(0, j, j, j * j);
        curve.SetPoint(1, j, 10.0 - j, -j);
    }
    curve.UpdateLimits(false);
    std::unique_ptr<CCurve> pResampled(RunCurveRedimensionProcess(&curve, 21));
    ASSERT_TRUE(pResampled);
    ASSERT_EQ(pResampled->GetNumberOfLines(), 2);
    ASSERT_EQ(pResampled->GetNumberOfPoints(0), 21);
    for (int j = 0; j < 21; ++j)
    {
        EXPECT_DOUBLE_EQ(pResampled->GetX(0, j), 0.5 * j);
        EXPECT_DOUBLE_EQ(pResampled->GetX(1, j), 10.0 - 0.5 * j);
        EXPECT_DOUBLE_EQ(pResampled->GetY(1, j), -0.5 * j);
    }
    // Between two points the value is on the chord: halfway from 1 to 4.
    EXPECT_DOUBLE_EQ(pResampled->GetY(0, 3), 2.5);
    EXPECT_EQ(pResampled->GetXUnit(), "nm");

    // One point, a line without two points, or an image give nothing.
    EXPECT_EQ(RunCurveRedimensionProcess(&curve, 1), nullptr);
    CGraphProcessCurveRedimension one(1);
    EXPECT_EQ(RecordedResult(one, &curve), GRAPH_PROCESS_RESULT_NO_INPUT);
    CCurve thin("nm", "nA", 0);
    ASSERT_TRUE(thin.SetSize(1, 1, true));
    CGraphProcessCurveRedimension some(5);
    EXPECT_EQ(RecordedResult(some, &thin), GRAPH_PROCESS_RESULT_NO_INPUT);
    auto pImage = MakeTestImageOf(2, 2, [](int, int) { return 0.0; });
    EXPECT_EQ(RecordedResult(some, pImage.get()), GRAPH_PROCESS_RESULT_WRONG_KIND);
}
