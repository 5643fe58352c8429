#include "litho/expression/FunctionGeneratorCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Interpolation.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/expression/PolynomialTree.h"

namespace
{
constexpr int I = POLY_TYPE_INTEGER;
constexpr int F = POLY_TYPE_FLOAT;
constexpr int LOOP = POLY_TYPE_LOOPVAR;
constexpr int IMAGE = POLY_TYPE_IMAGE;
constexpr int CURVE = POLY_TYPE_CURVE;
constexpr int MOVIE = POLY_TYPE_MOVIE;

struct GeneratorFunctionRow_t
{
    const char* pszName;
    int iCode;
    int iCount;
    _PolynomialCompilerPrototype_t prototypes[3];
};

// In the order of registration; the first prototype of each is the one with every argument.
constexpr GeneratorFunctionRow_t FUNCTIONS[] = {
    {"2dSPMMin", POLY_CODE_2DSPM_MIN, 2, {MakePrototype(F, IMAGE), MakePrototype(F)}},
    {"2dSPMMax", POLY_CODE_2DSPM_MAX, 2, {MakePrototype(F, IMAGE), MakePrototype(F)}},
    {"1dSPMMin",
     POLY_CODE_1DSPM_MIN,
     3,
     {MakePrototype(F, CURVE, I), MakePrototype(F, CURVE), MakePrototype(F)}},
    {"1dSPMMax",
     POLY_CODE_1DSPM_MAX,
     3,
     {MakePrototype(F, CURVE, I), MakePrototype(F, CURVE), MakePrototype(F)}},
    {"1dSPM",
     POLY_CODE_1DSPM,
     3,
     {MakePrototype(F, F, CURVE, I), MakePrototype(F, F, CURVE), MakePrototype(F, F)}},
    {"2dSPM", POLY_CODE_2DSPM, 2, {MakePrototype(F, F, F, IMAGE), MakePrototype(F, F, F)}},
    {"3dSPM",
     POLY_CODE_3DSPM,
     3,
     {MakePrototype(F, F, F, I, MOVIE), MakePrototype(F, F, F, I), MakePrototype(F, F, F)}},
    {"sum", POLY_CODE_SUM, 1, {MakePrototype(F, LOOP, F, F, F, F)}},
    {"prod", POLY_CODE_PROD, 1, {MakePrototype(F, LOOP, F, F, F, F)}},
    {"1dSPMXByIndex",
     POLY_CODE_1DSPM_X_BY_INDEX,
     3,
     {MakePrototype(F, I, CURVE, I), MakePrototype(F, I, CURVE), MakePrototype(F, I)}},
    {"1dSPMYByIndex",
     POLY_CODE_1DSPM_Y_BY_INDEX,
     3,
     {MakePrototype(F, I, CURVE, I), MakePrototype(F, I, CURVE), MakePrototype(F, I)}},
};

// The argument (from 0) that holds the object of a sampling function, its type and the word the
// message names it by.
struct ObjectArgument_t
{
    int iIndex;
    int iType;
    const char* pszWord;
};

ObjectArgument_t GetObjectArgument(int iCode)
{
    switch (iCode)
    {
    case POLY_CODE_2DSPM_MIN:
    case POLY_CODE_2DSPM_MAX:
        return {0, IMAGE, "image"};
    case POLY_CODE_1DSPM_MIN:
    case POLY_CODE_1DSPM_MAX:
        return {0, CURVE, "curve"};
    case POLY_CODE_2DSPM:
        return {2, IMAGE, "image"};
    case POLY_CODE_3DSPM:
        return {3, MOVIE, "movie"};
    default:
        return {1, CURVE, "curve"};
    }
}

bool IsImageOrMovieFunction(int iCode)
{
    return iCode == POLY_CODE_2DSPM_MIN || iCode == POLY_CODE_2DSPM_MAX || iCode == POLY_CODE_2DSPM ||
           iCode == POLY_CODE_3DSPM;
}

thread_local const FunctionGeneratorLimits_t* g_pLimits = nullptr;

void WriteIndex(char* pszMessage, int iIndex)
{
    if (pszMessage)
        std::snprintf(pszMessage, POLY_EVAL_MESSAGE_LENGTH, "%d", iIndex);
}

template <class T> T* ObjectOf(const CompilerValue_t& value, int iType)
{
    if (ValueGetType(&value) != iType)
        return nullptr;
    return dynamic_cast<T*>(static_cast<CGraph*>(ValueGetObject(&value)));
}

// The position of x in [lo, hi] along n points, 0 for a single point or an empty range.
double Position(double x, double lo, double hi, int n)
{
    return hi != lo && n > 1 ? (x - lo) * (n - 1) / (hi - lo) : 0.0;
}

bool IsOutside(double x, double lo, double hi)
{
    return x < lo || x > hi;
}

// The line of a curve call: -1 (the whole curve) only where allowed; false with the message.
bool CheckLine(const CCurve& curve, int iLine, bool bWholeAllowed, char* pszMessage)
{
    if ((bWholeAllowed && iLine == -1) || (iLine >= 0 && iLine < curve.GetNumberOfLines()))
        return true;
    WriteIndex(pszMessage, iLine);
    return false;
}

// The curve an argument names and the line another gives: 0, or the code of what is wrong (the
// line's number then in the message). A Float line sets *pError.
int TakeCurveLine(const CompilerValue_t& curve, const CompilerValue_t& line, bool bWholeAllowed,
                  const CCurve** ppCurve, int* piLine, int* pError, char* pszMessage)
{
    *ppCurve = ObjectOf<const CCurve>(curve, CURVE);
    if (!*ppCurve)
        return POLY_EVAL_NO_CURVE;
    *piLine = ValueGetInteger(&line, pError);
    return CheckLine(**ppCurve, *piLine, bWholeAllowed, pszMessage) ? POLY_EVAL_OK : POLY_EVAL_CURVE_LINE;
}

// Where a point of the grid lies in a matrix of rows x columns: the first row at Min Y, the first
// column at Max X, clamped to the matrix.
void GridPosition(const FunctionGeneratorLimits_t& limits, double x, double y, int iRows, int iColumns,
                  double* plfRow, double* plfColumn)
{
    *plfRow = std::clamp(Position(y, limits.lfMinY, limits.lfMaxY, iRows), 0.0, std::max(iRows - 1, 0) * 1.0);
    *plfColumn = std::clamp((iColumns - 1) - Position(x, limits.lfMinX, limits.lfMaxX, iColumns), 0.0,
                            std::max(iColumns - 1, 0) * 1.0);
}

int CurveExtreme(int iCode, const CompilerValue_t* pArguments, CompilerValue_t* pResult, char* pszMessage)
{
    const CCurve* pCurve = nullptr;
    int iLine = 0;
    int error = POLY_EVAL_OK;
    if (const int iCheck =
            TakeCurveLine(pArguments[0], pArguments[1], true, &pCurve, &iLine, &error, pszMessage))
        return iCheck;
    const bool bMinimum = iCode == POLY_CODE_1DSPM_MIN;
    if (iLine == -1)
    {
        ValueSetFloat(pResult, bMinimum ? pCurve->GetMinY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR)
                                        : pCurve->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR));
        return error;
    }
    const int iPoints = pCurve->GetNumberOfPoints(-1);
    double lfValue = iPoints > 0 ? pCurve->GetY(iLine, 0) : 0.0;
    for (int i = 1; i < iPoints; ++i)
        lfValue =
            bMinimum ? std::min(lfValue, pCurve->GetY(iLine, i)) : std::max(lfValue, pCurve->GetY(iLine, i));
    ValueSetFloat(pResult, lfValue);
    return error;
}
} // namespace

CFunctionGeneratorCompiler::~CFunctionGeneratorCompiler()
{
    SetPolynomialGeneratorFunction(nullptr);
}

void CFunctionGeneratorCompiler::InitInfo()
{
    CPolynomialCompiler::InitInfo();
    CPolynomialCompilerInfo* pInfo = GetInfo();
    pInfo->AddDataType(POLY_TYPE_LOOPVAR, "LoopVar");
    pInfo->AddDataType(POLY_TYPE_IMAGE, "Image");
    pInfo->AddDataType(POLY_TYPE_CURVE, "Curve");
    pInfo->AddDataType(POLY_TYPE_MOVIE, "Movie");
    for (const GeneratorFunctionRow_t& row : FUNCTIONS)
        pInfo->AddFunction(row.iCode, row.pszName, row.prototypes, row.iCount, 0, 0);
    SetPolynomialGeneratorFunction(&CFunctionGeneratorCompiler::EvaluateFunction);
}

_PolynomialMember* CFunctionGeneratorCompiler::DefaultArgument(int iCode, int iPosition,
                                                               CString* pError) const
{
    const auto object = [this, pError](int iType, const char* pszWord) -> _PolynomialMember*
    {
        if (m_iDefaultObject >= 0)
            return NewObjectMember(m_iDefaultObject, iType);
        if (pError)
            pError->Format("Error. There is not a default %s.", pszWord);
        return nullptr;
    };
    switch (iCode)
    {
    case POLY_CODE_2DSPM_MIN:
    case POLY_CODE_2DSPM_MAX:
        return iPosition == 1 ? object(IMAGE, "image") : nullptr;
    case POLY_CODE_2DSPM:
        return iPosition == 3 ? object(IMAGE, "image") : nullptr;
    case POLY_CODE_1DSPM_MIN:
    case POLY_CODE_1DSPM_MAX:
        if (iPosition == 1)
            return object(CURVE, "curve");
        return iPosition == 2 ? NewIntegerMember(-1) : nullptr;
    case POLY_CODE_1DSPM:
    case POLY_CODE_1DSPM_X_BY_INDEX:
    case POLY_CODE_1DSPM_Y_BY_INDEX:
        if (iPosition == 2)
            return object(CURVE, "curve");
        return iPosition == 3 ? NewIntegerMember(0) : nullptr;
    case POLY_CODE_3DSPM:
        if (iPosition == 3)
            return NewIntegerMember(0);
        return iPosition == 4 ? object(MOVIE, "movie") : nullptr;
    default:
        return nullptr;
    }
}

bool CFunctionGeneratorCompiler::CheckCall(_PolynomialMember* pCall, const CompilerSymbolTable_t* pSymbols,
                                           CString* pError) const
{
    const int iCode = pCall ? pCall->m_iCode : -1;
    if (iCode < POLY_CODE_FIRST_GENERATOR || iCode > POLY_CODE_LAST_GENERATOR)
        return true;
    if (IsImageOrMovieFunction(iCode) && SymbolTableFind(pSymbols, "theta") >= 0)
    {
        *pError = "Error. You cannot use a SPM instruction in polars coords.";
        return false;
    }
    const ObjectArgument_t argument = GetObjectArgument(iCode);
    _PolynomialMember* pObject = pCall->m_pChildren[argument.iIndex];
    CGraph* pGraph =
        pObject && pObject->m_iCode == POLY_NODE_OBJECT ? FindOpenGraph(pObject->m_iValue) : nullptr;
    const bool bFits = pGraph && (argument.iType == IMAGE   ? pGraph->IsImageSTM()
                                  : argument.iType == CURVE ? pGraph->IsCurve()
                                                            : pGraph->IsMovie());
    if (!bFits)
    {
        pError->Format("Error. Could not find the specified %s.", argument.pszWord);
        return false;
    }
    pObject->m_pObject = pGraph;
    if (argument.iType == MOVIE && !IsMovieUsable(dynamic_cast<const CImageMovie*>(pGraph)))
    {
        pError->Format("Error. Movie %d cannot be used unless it is saved, and opened without any filters.",
                       pObject->m_iValue);
        return false;
    }
    return true;
}

int CFunctionGeneratorCompiler::ClassifyWord(const CString& word, const CToken* pPreviousToken) const
{
    const int iKind = CPolynomialCompiler::ClassifyWord(word, pPreviousToken);
    switch (iKind)
    {
    case LITHO_TOKEN_ARGUMENT:
    case LITHO_TOKEN_STATEMENT:
    case LITHO_TOKEN_DECLARATION:
    case LITHO_TOKEN_BEGIN:
    case LITHO_TOKEN_END:
        return LITHO_TOKEN_IDENTIFIER;
    default:
        return iKind;
    }
}

int CFunctionGeneratorCompiler::ParseObjectReference(const CString& strText, int* piNumber) const
{
    const struct
    {
        const char* pszPlaceholder;
        const char* pszPrefix;
        int iType;
    } kinds[] = {{"|spm|", "spm_", IMAGE}, {"|curve|", "crv_", CURVE}, {"|mov|", "mov_", MOVIE}};
    for (const auto& kind : kinds)
    {
        if (strText == kind.pszPlaceholder)
        {
            *piNumber = m_iDefaultObject;
            return kind.iType;
        }
        if (strText.Left(4) == kind.pszPrefix)
        {
            int iNumber = 0;
            for (int i = 4; i < strText.GetLength() && strText[i] >= '0' && strText[i] <= '9'; ++i)
                iNumber = iNumber * 10 + (strText[i] - '0');
            *piNumber = iNumber;
            return kind.iType;
        }
    }
    return -1;
}

bool CFunctionGeneratorCompiler::IsMovieUsable(const CImageMovie* pMovie)
{
    if (!pMovie || !pMovie->GetHeader())
        return false;
    const bool bDoubles = pMovie->GetHeader()->GetString("General Info", "Image Data Type") == "double";
    return pMovie->GetFilters().GetSize() == (bDoubles ? 0 : 1);
}

CGraph* CFunctionGeneratorCompiler::FindOpenGraph(int iSerial)
{
    std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs());
    if (!pGraphs)
        return nullptr;
    for (int i = 0; i < pGraphs->GetSize(); ++i)
        if ((*pGraphs)[i] && (*pGraphs)[i]->GetSerial() == iSerial)
            return (*pGraphs)[i];
    return nullptr;
}

void CFunctionGeneratorCompiler::SetRunLimits(const FunctionGeneratorLimits_t* pLimits)
{
    g_pLimits = pLimits;
}

int CFunctionGeneratorCompiler::EvaluateFunction(int iCode, const CompilerValue_t* pArguments,
                                                 CompilerValue_t* pResult, char* pszMessage)
{
    const FunctionGeneratorLimits_t* pLimits = g_pLimits;
    int error = POLY_EVAL_OK;
    switch (iCode)
    {
    case POLY_CODE_2DSPM_MIN:
    case POLY_CODE_2DSPM_MAX:
    {
        const auto* pImage = ObjectOf<const CImageSTM>(pArguments[0], IMAGE);
        if (!pImage)
            return POLY_EVAL_NO_IMAGE;
        const double lfMinimum = pImage->IsRelativeZ() ? pImage->GetMinimum() : 0.0;
        ValueSetFloat(pResult, iCode == POLY_CODE_2DSPM_MIN
                                   ? (pImage->IsRelativeZ() ? 0.0 : pImage->GetMinimum())
                                   : pImage->GetMaximum() - lfMinimum);
        return POLY_EVAL_OK;
    }
    case POLY_CODE_1DSPM_MIN:
    case POLY_CODE_1DSPM_MAX:
        return CurveExtreme(iCode, pArguments, pResult, pszMessage);
    case POLY_CODE_1DSPM:
    {
        const CCurve* pCurve = nullptr;
        int iLine = 0;
        if (const int iCheck =
                TakeCurveLine(pArguments[1], pArguments[2], false, &pCurve, &iLine, &error, pszMessage))
            return iCheck;
        const double x = ValueGetFloat(&pArguments[0], &error);
        if (pLimits && IsOutside(x, pLimits->lfMinX, pLimits->lfMaxX))
        {
            ValueSetFloat(pResult, 0.0);
            return error;
        }
        int iIndex = pCurve->GetNumberOfPoints(iLine) / 2;
        ValueSetFloat(pResult, pCurve->InterpolateAtX(iLine, iIndex, x).y);
        return error;
    }
    case POLY_CODE_2DSPM:
    {
        const auto* pImage = ObjectOf<const CImageSTM>(pArguments[2], IMAGE);
        if (!pImage)
            return POLY_EVAL_NO_IMAGE;
        if (!pLimits)
            return POLY_EVAL_NO_VALUE;
        const double x = ValueGetFloat(&pArguments[0], &error);
        const double y = ValueGetFloat(&pArguments[1], &error);
        if (IsOutside(x, pLimits->lfMinX, pLimits->lfMaxX) || IsOutside(y, pLimits->lfMinY, pLimits->lfMaxY))
        {
            ValueSetFloat(pResult, 0.0);
            return error;
        }
        double lfRow = 0.0;
        double lfColumn = 0.0;
        GridPosition(*pLimits, x, y, pImage->GetRows(), pImage->GetColumns(), &lfRow, &lfColumn);
        const double lfValue = BilinearInterpolate(pImage->m_mxData, lfRow, lfColumn);
        ValueSetFloat(pResult, lfValue - (pImage->IsRelativeZ() ? pImage->GetMinimum() : 0.0));
        return error;
    }
    case POLY_CODE_3DSPM:
    {
        if (!pLimits)
            return POLY_EVAL_NO_VALUE;
        auto* pMovie = ObjectOf<CImageMovie>(pArguments[3], MOVIE);
        if (!pMovie)
            return POLY_EVAL_NO_MOVIE;
        const int iFrame = ValueGetInteger(&pArguments[2], &error);
        if (iFrame < 0 || iFrame >= pMovie->GetNumberOfFrames(false))
        {
            WriteIndex(pszMessage, iFrame);
            return POLY_EVAL_MOVIE_FRAME;
        }
        const double x = ValueGetFloat(&pArguments[0], &error);
        const double y = ValueGetFloat(&pArguments[1], &error);
        if (IsOutside(x, pLimits->lfMinX, pLimits->lfMaxX) || IsOutside(y, pLimits->lfMinY, pLimits->lfMaxY))
        {
            ValueSetFloat(pResult, 0.0);
            return error;
        }
        if (!pMovie->LoadFrame(pMovie->GetFrameOfPosition(iFrame)))
            return POLY_EVAL_NO_MOVIE;
        const int iRows = pMovie->GetFrameRows();
        const int iColumns = pMovie->GetFrameColumns();
        double lfRow = 0.0;
        double lfColumn = 0.0;
        GridPosition(*pLimits, x, y, iRows, iColumns, &lfRow, &lfColumn);
        const int iRow = static_cast<int>(lfRow);
        const int iColumn = static_cast<int>(lfColumn);
        ValueSetFloat(pResult, iRows > 0 && iColumns > 0 ? pMovie->GetFrameValue(iColumn, iRow) : 0.0);
        return error;
    }
    case POLY_CODE_1DSPM_X_BY_INDEX:
    case POLY_CODE_1DSPM_Y_BY_INDEX:
    {
        const CCurve* pCurve = nullptr;
        int iLine = 0;
        if (const int iCheck =
                TakeCurveLine(pArguments[1], pArguments[2], false, &pCurve, &iLine, &error, pszMessage))
            return iCheck;
        const int iIndex = ValueGetInteger(&pArguments[0], &error);
        const bool bInside = iIndex >= 0 && iIndex < pCurve->GetNumberOfPoints(-1);
        ValueSetFloat(pResult, !bInside                              ? 0.0
                               : iCode == POLY_CODE_1DSPM_X_BY_INDEX ? pCurve->GetX(iLine, iIndex)
                                                                     : pCurve->GetY(iLine, iIndex));
        return error;
    }
    default:
        return POLY_EVAL_UNKNOWN_CODE;
    }
}
