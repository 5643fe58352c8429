#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "litho/expression/FunctionGeneration.h"
#include "litho/expression/FunctionGeneratorCompiler.h"
#include "platform/win/Types.h"

namespace
{
class FunctionGenerationTest : public ::testing::Test
{
protected:
    void SetUp() override { m_compiler.InitInfo(); }
    FunctionGeneratorResult_t Curve(const char* pszText, double lfMin, double lfMax, int iPoints)
    {
        FunctionGeneratorRun_t run;
        run.strExpression = pszText;
        run.iMode = FUNCTION_GENERATOR_FX;
        run.lfMinX = lfMin;
        run.lfMaxX = lfMax;
        run.iXPoints = iPoints;
        return GenerateFunction(run, m_compiler, nullptr, {});
    }
    FunctionGeneratorResult_t Image(const char* pszText, int iMode, double lfMin, double lfMax, int iPoints)
    {
        FunctionGeneratorRun_t run;
        run.strExpression = pszText;
        run.iMode = iMode;
        run.lfMinX = run.lfMinY = lfMin;
        run.lfMaxX = run.lfMaxY = lfMax;
        run.iXPoints = run.iYPoints = iPoints;
        return GenerateFunction(run, m_compiler, nullptr, {});
    }
    static const CCurve* AsCurve(const FunctionGeneratorResult_t& result)
    {
        return dynamic_cast<const CCurve*>(result.pGraph.get());
    }
    static const CImageSTM* AsImage(const FunctionGeneratorResult_t& result)
    {
        return dynamic_cast<const CImageSTM*>(result.pGraph.get());
    }

    CFunctionGeneratorCompiler m_compiler;
};
} // namespace

TEST_F(FunctionGenerationTest, ACurveRunsFromMinXToExactlyMaxX)
{
    // One point lies at Min X.
    FunctionGeneratorResult_t result = Curve("x * 10", 0.5, 2.0, 1);
    ASSERT_NE(AsCurve(result), nullptr) << result.strResults.GetString();
    ASSERT_EQ(AsCurve(result)->GetNumberOfPoints(0), 1);
    EXPECT_DOUBLE_EQ(AsCurve(result)->GetX(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(AsCurve(result)->GetY(0, 0), 5.0);
    EXPECT_EQ(result.strResults, "Expression compilation was done succesfully.\n");
    // Three points over [0, 2]: 0, 1 and 2.
    result = Curve("x", 0.0, 2.0, 3);
    ASSERT_NE(AsCurve(result), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(AsCurve(result)->GetX(0, i), i) << i;
    // The dialog's constants, and a Boolean value that reads as 0.
    result = Curve("xmax + xpoints", 0.0, 2.0, 3);
    EXPECT_DOUBLE_EQ(AsCurve(result)->GetY(0, 1), 5.0);
    result = Curve("x > 0.5", 0.0, 2.0, 3);
    ASSERT_NE(AsCurve(result), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(AsCurve(result)->GetY(0, i), 0.0) << i;
}

TEST_F(FunctionGenerationTest, AnImageHoldsMaxXInItsFirstColumnAndPolarAnglesFromZero)
{
    FunctionGeneratorResult_t result = Image("x", FUNCTION_GENERATOR_FXY, 0.0, 2.0, 3);
    const CImageSTM* pImage = AsImage(result);
    ASSERT_NE(pImage, nullptr) << result.strResults.GetString();
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 2.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[2][2], 0.0);
    EXPECT_FALSE(pImage->IsRelativeZ());
    EXPECT_EQ(pImage->GetXAmplitude().GetValue(""), 2.0);
    result = Image("y", FUNCTION_GENERATOR_FXY, 0.0, 2.0, 3);
    EXPECT_DOUBLE_EQ(AsImage(result)->m_mxData[2][1], 2.0);
    // theta at (x > 0, y = 0) and (x = 0, y > 0), the grid [-1, 1] of three points.
    result = Image("theta", FUNCTION_GENERATOR_FRA, -1.0, 1.0, 3);
    pImage = AsImage(result);
    ASSERT_NE(pImage, nullptr) << result.strResults.GetString();
    EXPECT_NEAR(pImage->m_mxData[1][0], 0.0, 1e-6);
    EXPECT_NEAR(pImage->m_mxData[2][1], M_PI / 2.0, 1e-6);
    // A Boolean value makes no image.
    result = Image("x > 0", FUNCTION_GENERATOR_FXY, 0.0, 2.0, 3);
    EXPECT_EQ(result.pGraph, nullptr);
    EXPECT_TRUE(result.strBox.IsEmpty());
}

TEST_F(FunctionGenerationTest, RefusedGridsAndEvaluationErrorsGiveTheirTexts)
{
    const struct
    {
        const char* pszText;
        double lfMin, lfMax;
        int iPoints;
        const char* pszResults;
        const char* pszBox;
    } rows[] = {
        {"1/x", -1.0, 1.0, 5, "Expression compilation was done succesfully.\n", "Division by zero.\n"},
        {"ln(x)", 0.0, 1.0, 5, "Expression compilation was done succesfully.\n",
         "Logarithm of zero or a negative number.\n"},
        {"x", 1.0, 1.0, 5, "Error: Min values can't be >= Max values", ""},
        {"x", 0.0, 1.0, 0, "Error: Number of points can not be 0", ""},
        {"x", 0.0, 1.0, 8193, "Maximum allowed size is 8192 x 8192", ""},
        {"x +", 0.0, 1.0, 5, "Error. Expression constructed incorrectly.", ""},
    };
    for (const auto& row : rows)
    {
        const FunctionGeneratorResult_t result = Curve(row.pszText, row.lfMin, row.lfMax, row.iPoints);
        EXPECT_EQ(result.pGraph, nullptr) << row.pszText;
        EXPECT_EQ(result.strResults, row.pszResults) << row.pszText;
        EXPECT_EQ(result.strBox, row.pszBox) << row.pszText;
    }
    // A grid too large for an image is refused before anything is made.
    FunctionGeneratorRun_t run;
    run.strExpression = "x";
    run.iXPoints = 8192;
    run.iYPoints = 8193;
    EXPECT_EQ(GenerateFunction(run, m_compiler, nullptr, {}).strResults,
              "Maximum allowed size is 8192 x 8192");
    // The compiler's error token is marked in the expression.
    const FunctionGeneratorResult_t result = Curve("sin(x) + foo", 0.0, 1.0, 3);
    EXPECT_EQ(result.pGraph, nullptr);
    EXPECT_TRUE(result.bResultsError);
}

TEST_F(FunctionGenerationTest, AStopEndsTheRunWithoutAResultOrABox)
{
    std::atomic<BOOL> bStop{TRUE};
    FunctionGeneratorRun_t run;
    run.strExpression = "sum(i, 1, 1e9, 1, i)";
    run.iMode = FUNCTION_GENERATOR_FX;
    run.iXPoints = 4;
    const FunctionGeneratorResult_t result = GenerateFunction(run, m_compiler, &bStop, {});
    EXPECT_TRUE(result.bStopped);
    EXPECT_EQ(result.pGraph, nullptr);
    EXPECT_TRUE(result.strBox.IsEmpty());
}
