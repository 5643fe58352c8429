#include "litho/expression/FunctionGeneration.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/FormattedString.h"
#include "foundation/Measure.h"
#include "foundation/SymbolTable.h"
#include "foundation/Token.h"
#include "litho/expression/FunctionGeneratorCompiler.h"
#include "litho/expression/PolynomialTree.h"

namespace
{
// The single-precision value of pi the generator's "PI" and polar angle use.
constexpr double GENERATOR_PI = 3.1415927410125732;

struct ErrorText_t
{
    int iCode;
    const char* pszText;
};

constexpr ErrorText_t ERROR_TEXTS[] = {
    {POLY_EVAL_OK, "Expression compilation was done succesfully.\n"},
    {POLY_EVAL_NO_CURVE, "The curve specified is not valid.\n"},
    {POLY_EVAL_NO_IMAGE, "The image specified is not valid.\n"},
    {POLY_EVAL_DIVISION_BY_ZERO, "Division by zero.\n"},
    {POLY_EVAL_NEGATIVE_ROOT, "Square root of a negative number.\n"},
    {POLY_EVAL_LOGARITHM, "Logarithm of zero or a negative number.\n"},
    {POLY_EVAL_ARC_RANGE, "Inverse trigonometric function only allowed in [-1, 1]\n"},
    {POLY_EVAL_SUM_STEP, "Bad limits in function \"Sum\".\n"},
    {POLY_EVAL_PROD_STEP, "Bad limits in function \"Prod\".\n"},
    {POLY_EVAL_NO_VARIABLE, "Undefined variable.\n"},
    {POLY_EVAL_NO_MOVIE, "The movie specified is not valid.\n"},
};

// The run's grid limits and stop flag for the sampling functions and the loops, while it lasts.
class CRunScope
{
public:
    CRunScope(const FunctionGeneratorLimits_t* pLimits, const std::atomic<BOOL>* pStop)
    {
        CFunctionGeneratorCompiler::SetRunLimits(pLimits);
        SetEvaluationStopFlag(pStop);
    }
    ~CRunScope()
    {
        CFunctionGeneratorCompiler::SetRunLimits(nullptr);
        SetEvaluationStopFlag(nullptr);
    }
    CRunScope(const CRunScope&) = delete;
    CRunScope& operator=(const CRunScope&) = delete;
};

// The dialog's variables and constants, the coordinates first.
class CGeneratorSymbols
{
public:
    explicit CGeneratorSymbols(const FunctionGeneratorRun_t& run)
    {
        SymbolTableInit(&m_table);
        CompilerValue_t value;
        ValueSetFloat(&value, GENERATOR_PI);
        SymbolTableAdd(&m_table, "PI", &value, 1, 0);
        const bool bImage = run.iMode != FUNCTION_GENERATOR_FX;
        ValueSetFloat(&value, 0.0);
        m_iFirst = SymbolTableAdd(&m_table, run.iMode == FUNCTION_GENERATOR_FRA ? "r" : "x", &value, 0, 0);
        if (bImage)
            m_iSecond =
                SymbolTableAdd(&m_table, run.iMode == FUNCTION_GENERATOR_FRA ? "theta" : "y", &value, 0, 0);
        AddFloat("xmin", run.lfMinX);
        AddFloat("xmax", run.lfMaxX);
        ValueSetInteger(&value, run.iXPoints);
        SymbolTableAdd(&m_table, "xpoints", &value, 1, 0);
        if (bImage)
        {
            AddFloat("ymin", run.lfMinY);
            AddFloat("ymax", run.lfMaxY);
            ValueSetInteger(&value, run.iYPoints);
            SymbolTableAdd(&m_table, "ypoints", &value, 1, 0);
        }
    }
    ~CGeneratorSymbols() { SymbolTableDestroy(&m_table); }
    CGeneratorSymbols(const CGeneratorSymbols&) = delete;
    CGeneratorSymbols& operator=(const CGeneratorSymbols&) = delete;

    void Set(double lfFirst, double lfSecond = 0.0)
    {
        CompilerValue_t value;
        ValueSetFloat(&value, lfFirst);
        SymbolTableSetValue(&m_table, m_iFirst, &value);
        if (m_iSecond >= 0)
        {
            ValueSetFloat(&value, lfSecond);
            SymbolTableSetValue(&m_table, m_iSecond, &value);
        }
    }
    CompilerSymbolTable_t* GetTable() { return &m_table; }

private:
    void AddFloat(const char* pszName, double lfValue)
    {
        CompilerValue_t value;
        ValueSetFloat(&value, lfValue);
        SymbolTableAdd(&m_table, pszName, &value, 1, 0);
    }

    CompilerSymbolTable_t m_table{};
    int m_iFirst = -1;
    int m_iSecond = -1;
};

// The grid's step along an axis: one point has none.
double Step(double lfMin, double lfMax, int iPoints)
{
    return iPoints > 1 ? std::fabs(lfMax - lfMin) / (iPoints - 1) : 0.0;
}

double Finite(double lfValue)
{
    return std::isfinite(lfValue) ? lfValue : 0.0;
}

bool IsStopped(const std::atomic<BOOL>* pStop)
{
    return pStop && pStop->load();
}

// The value of the tree at the point: false with the box text of an error (16 counts as a value).
bool EvaluateAt(const _PolynomialMember* pTree, CGeneratorSymbols& symbols, CompilerValue_t* pValue,
                FunctionGeneratorResult_t& result)
{
    char szMessage[POLY_EVAL_MESSAGE_LENGTH] = {};
    const int iCode = Evaluate(pTree, symbols.GetTable(), pValue, szMessage, nullptr);
    if (iCode == POLY_EVAL_OK || iCode == POLY_EVAL_WRONG_TYPE)
        return true;
    if (iCode == POLY_EVAL_STOPPED)
        result.bStopped = true;
    else
        result.strBox = GetEvaluationErrorText(iCode, szMessage);
    return false;
}

std::unique_ptr<CGraph> GenerateCurve(const FunctionGeneratorRun_t& run, const _PolynomialMember* pTree,
                                      CGeneratorSymbols& symbols, const std::atomic<BOOL>* pStop,
                                      const std::function<void()>& fnStep, FunctionGeneratorResult_t& result)
{
    auto pCurve = std::unique_ptr<CCurve>(new (std::nothrow) CCurve(run.strXUnit, run.strZUnit, 0));
    if (!pCurve || !pCurve->SetSize(1, run.iXPoints, true))
        return nullptr;
    const double lfStep = Step(run.lfMinX, run.lfMaxX, run.iXPoints);
    for (int j = 0; j < run.iXPoints; ++j)
    {
        const double x = j > 0 && j == run.iXPoints - 1 ? run.lfMaxX : run.lfMinX + j * lfStep;
        symbols.Set(x);
        CompilerValue_t value;
        if (!EvaluateAt(pTree, symbols, &value, result))
            return nullptr;
        const bool bNumber = value.m_iType == COMPILER_VALUE_FLOAT || value.m_iType == COMPILER_VALUE_INTEGER;
        pCurve->SetPoint(0, j, x, bNumber ? Finite(ValueGetFloat(&value)) : 0.0);
        if (IsStopped(pStop))
        {
            result.bStopped = true;
            return nullptr;
        }
        if (fnStep)
            fnStep();
    }
    pCurve->SetVersion("3.0 (July 2004)");
    CString strComments;
    strComments.Format("Curve generated by \"Function Generator\".\nExpression: f(x) = %s.",
                       run.strExpression.GetString());
    pCurve->SetComments(strComments);
    pCurve->SetXAxisText(CFormattedString("X[#x]", false));
    pCurve->SetYAxisText(CFormattedString(run.strYAxisText, false));
    pCurve->UpdateLimits(false);
    return pCurve;
}

std::unique_ptr<CGraph> GenerateImage(const FunctionGeneratorRun_t& run, const _PolynomialMember* pTree,
                                      CGeneratorSymbols& symbols, const std::atomic<BOOL>* pStop,
                                      const std::function<void()>& fnStep, FunctionGeneratorResult_t& result)
{
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(run.iYPoints, run.iXPoints);
    if (pImage->GetRows() != run.iYPoints || pImage->GetColumns() != run.iXPoints)
        return nullptr;
    pImage->SetRelativeZValue(false);
    const double lfStepX = Step(run.lfMinX, run.lfMaxX, run.iXPoints);
    const double lfStepY = Step(run.lfMinY, run.lfMaxY, run.iYPoints);
    const bool bPolar = run.iMode == FUNCTION_GENERATOR_FRA;
    for (int i = 0; i < run.iXPoints; ++i)
    {
        const double x = run.lfMinX + i * lfStepX;
        for (int p = 0; p < run.iYPoints; ++p)
        {
            const double y = run.lfMinY + p * lfStepY;
            if (bPolar)
                symbols.Set(std::sqrt(x * x + y * y), std::atan2(-y, -x) + GENERATOR_PI);
            else
                symbols.Set(x, y);
            CompilerValue_t value;
            if (!EvaluateAt(pTree, symbols, &value, result))
                return nullptr;
            // A value that is no number (a Boolean) makes no image.
            if (value.m_iType != COMPILER_VALUE_FLOAT && value.m_iType != COMPILER_VALUE_INTEGER)
                return nullptr;
            pImage->m_mxData[p][run.iXPoints - 1 - i] = Finite(ValueGetFloat(&value));
            if (IsStopped(pStop))
            {
                result.bStopped = true;
                return nullptr;
            }
        }
        if (fnStep)
            fnStep();
    }
    pImage->UpdateLimits();
    const double lfWidth = std::fabs(run.lfMaxX - run.lfMinX);
    const double lfHeight = std::fabs(run.lfMaxY - run.lfMinY);
    pImage->SetXAmplitude(CMeasure(lfWidth, run.strXUnit));
    pImage->SetYAmplitude(CMeasure(lfHeight, run.strYUnit));
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), run.strZUnit));
    pImage->SetXOffset(CMeasure(run.lfMinX, run.strXUnit));
    pImage->SetYOffset(CMeasure(run.lfMinY, run.strYUnit));
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZGain(1.0);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetHeadType("AFM");
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    // The title gives the size as a microscopist reads it: 2000 nm wide is "2.0µm".
    const CMeasure width = pImage->GetXAmplitude().GetNormalized();
    const CMeasure height = pImage->GetYAmplitude().GetNormalized();
    CString strTitle;
    strTitle.Format("Image generated %s (%.1lf%s x %.1lf%s)", pImage->GetTitle().GetString(),
                    width.GetValue(""), width.GetUnit().GetString(), height.GetValue(""),
                    height.GetUnit().GetString());
    pImage->SetTitle(strTitle);
    pImage->SetComments(
        "Image generated by \"Function Generator\".\r\nExpression: f(x, y) = " + run.strExpression + ".");
    pImage->LoadDefaultPalette();
    return pImage;
}
} // namespace

CString GetEvaluationErrorText(int iCode, const char* pszDetail)
{
    const CString strDetail = pszDetail ? pszDetail : "";
    if (iCode == POLY_EVAL_CURVE_LINE)
        return "Line " + strDetail + " is not valid.\n";
    if (iCode == POLY_EVAL_MOVIE_FRAME)
        return "Frame number " + strDetail + " is not valid.\n";
    for (const ErrorText_t& row : ERROR_TEXTS)
        if (row.iCode == iCode)
            return row.pszText;
    return "Invalid arguments while calculating " + strDetail;
}

FunctionGeneratorResult_t GenerateFunction(const FunctionGeneratorRun_t& run,
                                           CFunctionGeneratorCompiler& compiler,
                                           const std::atomic<BOOL>* pStop,
                                           const std::function<void()>& fnStep)
{
    FunctionGeneratorResult_t result;
    const bool bImage = run.iMode != FUNCTION_GENERATOR_FX;
    result.bResultsError = true;
    if (run.iXPoints <= 0 || (bImage && run.iYPoints <= 0))
    {
        result.strResults = "Error: Number of points can not be 0";
        return result;
    }
    if (run.iXPoints > FUNCTION_GENERATOR_MAX_POINTS ||
        (bImage && run.iYPoints > FUNCTION_GENERATOR_MAX_POINTS))
    {
        result.strResults.Format("Maximum allowed size is %d x %d", FUNCTION_GENERATOR_MAX_POINTS,
                                 FUNCTION_GENERATOR_MAX_POINTS);
        return result;
    }
    if (!(run.lfMaxX > run.lfMinX) || (bImage && !(run.lfMaxY > run.lfMinY)))
    {
        result.strResults = "Error: Min values can't be >= Max values";
        return result;
    }
    result.bResultsError = false;
    if (run.strExpression.IsEmpty())
        return result;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    CGeneratorSymbols symbols(run);
    if (IsStopped(pStop))
    {
        result.bStopped = true;
        return result;
    }
    compiler.SetDefaultObject(run.iDefaultObject);
    CString strError;
    CToken errorToken;
    _PolynomialMember* pTree =
        compiler.Compile(run.strExpression, symbols.GetTable(), &strError, nullptr, &errorToken, 1, 0);
    if (!pTree)
    {
        result.strResults = strError;
        result.bResultsError = true;
        if (!errorToken.GetText().IsEmpty())
        {
            result.iErrorFirst = errorToken.GetPosition();
            result.iErrorLast = errorToken.GetEndPosition();
        }
        return result;
    }
    result.strResults = GetEvaluationErrorText(POLY_EVAL_OK, "");
    {
        const FunctionGeneratorLimits_t limits{run.lfMinX, run.lfMaxX, run.lfMinY, run.lfMaxY};
        const CRunScope scope(&limits, pStop);
        result.pGraph = bImage ? GenerateImage(run, pTree, symbols, pStop, fnStep, result)
                               : GenerateCurve(run, pTree, symbols, pStop, fnStep, result);
    }
    FreeTree(pTree);
    return result;
}
