#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "common/TemporaryFolder.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/SymbolTable.h"
#include "litho/expression/FunctionGeneratorCompiler.h"
#include "litho/expression/PolynomialTree.h"

namespace
{
// The open graphs the compiler binds references to.
class CGraphListOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CArray<CGraph*>* GetOpenGraphs() override
    {
        auto* pGraphs = new CArray<CGraph*>;
        for (CGraph* pGraph : m_arrGraphs)
            pGraphs->Add(pGraph);
        return pGraphs;
    }

    std::vector<CGraph*> m_arrGraphs;
};

struct Outcome_t
{
    bool bCompiled = false;
    CString strError;
    int iCode = 0;
    double lfValue = 0.0;
    std::string strMessage;
};

// A generator compiler over a curve of three lines, an image and a movie that are open, with the
// dialog's limits [0, 2] x [0, 4] and the variables x, y (or r, theta) of the dialog.
class FunctionGeneratorCompilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_compiler.InitInfo();
        // Three lines of four points: line k holds y = k * 10 + x at x = 0, 1, 2, 3.
        ASSERT_TRUE(m_curve.SetSize(3, 4, true));
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                m_curve.SetPoint(k, i, i, k * 10.0 + i);
        m_curve.UpdateLimits(false);
        // 3 rows x 5 columns, value = 100 * row + column; heights absolute.
        m_image.SetSize(3, 5);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                m_image.m_mxData[r][c] = 100.0 * r + c;
        m_image.SetRelativeZValue(false);
        m_image.UpdateLimits();
        ASSERT_TRUE(m_folder.IsValid());
        MovieFile_t movie;
        movie.iRows = 2;
        movie.iColumns = 2;
        movie.frames = {std::vector<double>(4, 0.0), std::vector<double>(4, 10.0),
                        std::vector<double>(4, 20.0)};
        const std::string strPath = m_folder.WriteFile("frames.mov", MovieBytes(movie));
        m_pMovie = ReadMovieFile(strPath);
        ASSERT_NE(m_pMovie, nullptr);
        m_opener.m_arrGraphs = {&m_curve, &m_image, m_pMovie.get()};
        SetGraphDocumentOpener(&m_opener);
        CFunctionGeneratorCompiler::SetRunLimits(&m_limits);
    }
    void TearDown() override
    {
        CFunctionGeneratorCompiler::SetRunLimits(nullptr);
        SetGraphDocumentOpener(nullptr);
    }
    // The expression compiled over the dialog's variables and evaluated at (x, y).
    Outcome_t Run(const char* pszText, double x = 1.0, double y = 2.0, bool bPolar = false)
    {
        CompilerSymbolTable_t symbols;
        SymbolTableInit(&symbols);
        CompilerValue_t value;
        ValueSetFloat(&value, x);
        SymbolTableAdd(&symbols, bPolar ? "r" : "x", &value, 0, 0);
        ValueSetFloat(&value, y);
        SymbolTableAdd(&symbols, bPolar ? "theta" : "y", &value, 0, 0);
        Outcome_t outcome;
        _PolynomialMember* pTree =
            m_compiler.Compile(pszText, &symbols, &outcome.strError, nullptr, nullptr, 1, 0);
        outcome.bCompiled = pTree != nullptr;
        if (pTree)
        {
            char szMessage[POLY_EVAL_MESSAGE_LENGTH] = {};
            CompilerValue_t result;
            outcome.iCode = Evaluate(pTree, &symbols, &result, szMessage, nullptr);
            outcome.lfValue = ValueGetFloat(&result);
            outcome.strMessage = szMessage;
            FreeTree(pTree);
        }
        SymbolTableDestroy(&symbols);
        return outcome;
    }
    CString Ref(const char* pszPrefix, const CGraph& graph) const
    {
        CString strRef;
        strRef.Format("%s%d", pszPrefix, graph.GetSerial());
        return strRef;
    }

    CFunctionGeneratorCompiler m_compiler;
    CCurve m_curve{"nm", "nm", 0};
    CImageSTM m_image;
    CTemporaryFolder m_folder;
    std::unique_ptr<CImageMovie> m_pMovie;
    CGraphListOpener m_opener;
    FunctionGeneratorLimits_t m_limits{0.0, 2.0, 0.0, 4.0};
};
} // namespace

TEST_F(FunctionGeneratorCompilerTest, SumsAndProductsLoopOverTheirVariable)
{
    const struct
    {
        const char* pszText;
        int iCode;
        double lfValue;
    } rows[] = {
        {"sum(i, 1, 10, 1, i)", POLY_EVAL_OK, 55.0},
        {"sum(i, 10, 1, -1, i)", POLY_EVAL_OK, 55.0},
        {"sum(i, 1, 10, -1, i)", POLY_EVAL_SUM_STEP, 0.0},
        {"sum(i, 1, 2, 0, i)", POLY_EVAL_SUM_STEP, 0.0},
        {"sum(i, 1, 1, 1, i)", POLY_EVAL_OK, 1.0},
        {"prod(k, 1, 5, 1, k)", POLY_EVAL_OK, 120.0},
        {"prod(k, 5, 1, 1, k)", POLY_EVAL_PROD_STEP, 0.0},
        // The loop stops at k = 0, before k = 1 would divide by zero.
        {"prod(k, 0, 2, 1, k/(k - 1))", POLY_EVAL_OK, 0.0},
        {"sum(i, 1, 3, 1, sum(j, 1, i, 1, j))", POLY_EVAL_OK, 10.0},
        {"sum(i, 1, 3, 1, x * i)", POLY_EVAL_OK, 6.0},
    };
    for (const auto& row : rows)
    {
        const Outcome_t outcome = Run(row.pszText);
        ASSERT_TRUE(outcome.bCompiled) << row.pszText << ": " << outcome.strError.GetString();
        EXPECT_EQ(outcome.iCode, row.iCode) << row.pszText;
        if (row.iCode == POLY_EVAL_OK)
        {
            EXPECT_DOUBLE_EQ(outcome.lfValue, row.lfValue) << row.pszText;
        }
    }
    // A loop variable must be new.
    for (const char* pszText : {"sum(x, 1, 2, 1, x)", "sum(i, 1, 2, 1, sum(i, 1, 2, 1, i))"})
    {
        const Outcome_t outcome = Run(pszText);
        EXPECT_FALSE(outcome.bCompiled) << pszText;
        EXPECT_EQ(outcome.strError.Left(15), "Error. Variable") << pszText;
        EXPECT_GE(outcome.strError.Find("is already declared."), 0) << outcome.strError.GetString();
    }
    EXPECT_EQ(Run("sum(x, 1, 2, 1, x)").strError, "Error. Variable: x is already declared.");
}

TEST_F(FunctionGeneratorCompilerTest, AStopFlagEndsALongSumAtItsNextRound)
{
    std::atomic<BOOL> bStop{TRUE};
    SetEvaluationStopFlag(&bStop);
    const Outcome_t outcome = Run("sum(i, 1, 1e9, 1, i)");
    SetEvaluationStopFlag(nullptr);
    EXPECT_EQ(outcome.iCode, POLY_EVAL_STOPPED);
}

TEST_F(FunctionGeneratorCompilerTest, OmittedObjectsAreTheDefaultOneOrAnError)
{
    // Without a source graph.
    EXPECT_EQ(Run("2dSPMMin()").strError, "Error. There is not a default image.");
    EXPECT_EQ(Run("2dSPMMin(|spm|)").strError, "Error. There is not a default image.");
    EXPECT_EQ(Run("1dSPM(x)").strError, "Error. There is not a default curve.");
    EXPECT_EQ(Run("3dSPM(x, y)").strError, "Error. There is not a default movie.");
    // The image is the source.
    m_compiler.SetDefaultObject(m_image.GetSerial());
    for (const char* pszText : {"2dSPMMin()", "2dSPMMin(|spm|)"})
    {
        const Outcome_t outcome = Run(pszText);
        ASSERT_TRUE(outcome.bCompiled) << outcome.strError.GetString();
        EXPECT_DOUBLE_EQ(outcome.lfValue, 0.0);
    }
    EXPECT_DOUBLE_EQ(Run("2dSPMMax()").lfValue, 204.0);
    // A curve source is no image.
    m_compiler.SetDefaultObject(m_curve.GetSerial());
    EXPECT_EQ(Run("2dSPMMin()").strError, "Error. Could not find the specified image.");
    EXPECT_DOUBLE_EQ(Run("1dSPMMax()").lfValue, 23.0);
    // No graph of that number.
    EXPECT_EQ(Run("1dSPMMin(crv_999999)").strError, "Error. Could not find the specified curve.");
    // A placeholder number has no default.
    EXPECT_EQ(Run("sin(|#|)").strError, "Error. Expression constructed incorrectly.");
}

TEST_F(FunctionGeneratorCompilerTest, TheSamplingFunctionsReadTheirObjectsWithinTheLimits)
{
    const CString strCurve = Ref("crv_", m_curve);
    const CString strImage = Ref("spm_", m_image);
    const CString strMovie = Ref("mov_", *m_pMovie);
    const struct
    {
        CString strText;
        double x, y;
        int iCode;
        double lfValue;
        const char* pszMessage;
    } rows[] = {
        // The whole curve, one line, a line that is not there.
        {"1dSPMMin(" + strCurve + ")", 1, 2, POLY_EVAL_OK, 0.0, ""},
        {"1dSPMMin(" + strCurve + ", -1)", 1, 2, POLY_EVAL_OK, 0.0, ""},
        {"1dSPMMin(" + strCurve + ", 2)", 1, 2, POLY_EVAL_OK, 20.0, ""},
        {"1dSPMMax(" + strCurve + ", 1)", 1, 2, POLY_EVAL_OK, 13.0, ""},
        {"1dSPMMin(" + strCurve + ", 3)", 1, 2, POLY_EVAL_CURVE_LINE, 0.0, "3"},
        // The curve at x on its line, and 0 outside the dialog's X limits.
        {"1dSPM(x, " + strCurve + ", 1)", 1.5, 2, POLY_EVAL_OK, 11.5, ""},
        {"1dSPM(x, " + strCurve + ")", 2.5, 2, POLY_EVAL_OK, 0.0, ""},
        {"1dSPMXByIndex(2, " + strCurve + ", 1)", 1, 2, POLY_EVAL_OK, 2.0, ""},
        {"1dSPMYByIndex(2, " + strCurve + ", 1)", 1, 2, POLY_EVAL_OK, 12.0, ""},
        {"1dSPMYByIndex(9, " + strCurve + ", 1)", 1, 2, POLY_EVAL_OK, 0.0, ""},
        // The image's first column holds Max X, its first row Min Y.
        {"2dSPM(x, y, " + strImage + ")", 2, 0, POLY_EVAL_OK, 0.0, ""},
        {"2dSPM(x, y, " + strImage + ")", 0, 4, POLY_EVAL_OK, 204.0, ""},
        {"2dSPM(x, y, " + strImage + ")", 1, 2, POLY_EVAL_OK, 102.0, ""},
        {"2dSPM(x, y, " + strImage + ")", 3, 2, POLY_EVAL_OK, 0.0, ""},
        // Frame 2 of the movie; a Float frame is truncated and flagged.
        {"3dSPM(x, y, 2, " + strMovie + ")", 1, 2, POLY_EVAL_OK, 20.0, ""},
        {"3dSPM(x, y, 2.7, " + strMovie + ")", 1, 2, POLY_EVAL_WRONG_TYPE, 20.0, ""},
        {"3dSPM(x, y, 3, " + strMovie + ")", 1, 2, POLY_EVAL_MOVIE_FRAME, 0.0, "3"},
    };
    for (const auto& row : rows)
    {
        const Outcome_t outcome = Run(row.strText, row.x, row.y);
        ASSERT_TRUE(outcome.bCompiled) << row.strText.GetString() << ": " << outcome.strError.GetString();
        EXPECT_EQ(outcome.iCode, row.iCode) << row.strText.GetString();
        if (row.iCode == POLY_EVAL_OK || row.iCode == POLY_EVAL_WRONG_TYPE)
        {
            EXPECT_NEAR(outcome.lfValue, row.lfValue, 1e-9) << row.strText.GetString();
        }
        EXPECT_EQ(outcome.strMessage, row.pszMessage) << row.strText.GetString();
    }
    // Without the dialog's limits a movie cannot be sampled.
    CFunctionGeneratorCompiler::SetRunLimits(nullptr);
    EXPECT_EQ(Run("3dSPM(x, y, 0, " + strMovie + ")").iCode, POLY_EVAL_NO_VALUE);
}

TEST_F(FunctionGeneratorCompilerTest, PolarCoordinatesRefuseTheImageAndMovieFunctions)
{
    const CString strCurve = Ref("crv_", m_curve);
    for (const CString& strText :
         {"2dSPM(r, theta, " + Ref("spm_", m_image) + ")", Ref("2dSPMMin(spm_", m_image) + ")",
          "3dSPM(r, theta, 0, " + Ref("mov_", *m_pMovie) + ")"})
        EXPECT_EQ(Run(strText, 1, 0, true).strError,
                  "Error. You cannot use a SPM instruction in polars coords.")
            << strText.GetString();
    const Outcome_t outcome = Run("1dSPM(r, " + strCurve + ", 0)", 1, 0, true);
    ASSERT_TRUE(outcome.bCompiled) << outcome.strError.GetString();
    EXPECT_DOUBLE_EQ(outcome.lfValue, 1.0);
}

TEST_F(FunctionGeneratorCompilerTest, ObjectReferencesAndMoviesThatCanBeSampled)
{
    int iNumber = 0;
    EXPECT_EQ(m_compiler.ParseObjectReference("spm_34x", &iNumber), POLY_TYPE_IMAGE);
    EXPECT_EQ(iNumber, 34);
    EXPECT_EQ(m_compiler.ParseObjectReference("crv_5", &iNumber), POLY_TYPE_CURVE);
    EXPECT_EQ(iNumber, 5);
    m_compiler.SetDefaultObject(7);
    EXPECT_EQ(m_compiler.ParseObjectReference("|mov|", &iNumber), POLY_TYPE_MOVIE);
    EXPECT_EQ(iNumber, 7);
    EXPECT_EQ(m_compiler.ParseObjectReference("Spm_3", &iNumber), -1);
    EXPECT_TRUE(CFunctionGeneratorCompiler::IsMovieUsable(m_pMovie.get()));
    EXPECT_FALSE(CFunctionGeneratorCompiler::IsMovieUsable(nullptr));
}
