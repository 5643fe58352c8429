#include "litho/expression/PolynomialTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/Graph.h"
#include "foundation/Rounding.h"
#include "litho/LithoCodeManager.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"

namespace
{
// The host memory of an expression node, which the DSP lays out alike.
constexpr int NODE_MEMORY = 56;
// The C library's random numbers as the design knows them: 0 to 32767.
constexpr int RAND_RANGE = 0x7FFF;

// 32-bit integer arithmetic that wraps instead of overflowing.
int Wrap(std::uint32_t value)
{
    return static_cast<int>(value);
}

int WrapAdd(int a, int b)
{
    return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int WrapSubtract(int a, int b)
{
    return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

int WrapMultiply(int a, int b)
{
    return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

int WrapNegate(int a)
{
    return Wrap(0u - static_cast<std::uint32_t>(a));
}

// The base multiplied by itself exponent times (1 for an exponent of 0 or less), by squaring.
int WrapPower(int base, int exponent)
{
    std::uint32_t result = 1;
    std::uint32_t factor = static_cast<std::uint32_t>(base);
    for (std::uint32_t remaining = exponent > 0 ? static_cast<std::uint32_t>(exponent) : 0; remaining;
         remaining >>= 1)
    {
        if (remaining & 1)
            result *= factor;
        factor *= factor;
    }
    return Wrap(result);
}

// The C remainder; the one quotient that overflows, INT_MIN / -1, leaves none.
int Remainder(int a, int b)
{
    return b == -1 ? 0 : a % b;
}

// Of floor and ceil the nearer, ceil on a tie.
double RoundHalfUp(double x)
{
    const double lower = std::floor(x);
    const double upper = std::ceil(x);
    return x - lower < upper - x ? lower : upper;
}

bool IsInteger(const CompilerValue_t& value)
{
    return value.m_iType == COMPILER_VALUE_INTEGER;
}

bool IsBoolean(const CompilerValue_t& value)
{
    return value.m_iType == COMPILER_VALUE_BOOLEAN;
}

// The children the node evaluates only when it needs them.
bool IsEvaluatedLazily(int code, int child)
{
    switch (code)
    {
    case POLY_CODE_SUM:
    case POLY_CODE_PROD:
        return child == 0 || child == 4;
    case POLY_CODE_IF:
        return child == 1 || child == 2;
    case POLY_CODE_OR:
    case POLY_CODE_AND:
        return child == 1;
    default:
        return false;
    }
}

PolynomialGeneratorFunction g_pfnGeneratorFunction = nullptr;
thread_local const std::atomic<BOOL>* g_pStopFlag = nullptr;

struct Evaluation_t
{
    const CompilerSymbolTable_t* pSymbols;
    char* pszMessage;
    LithoProgram_t* pContext;
};

int EvaluateNode(const _PolynomialMember* pNode, const Evaluation_t& evaluation, CompilerValue_t* pResult);

// sum and prod: the loop variable (child 0) runs from start to end by step, and the expression
// (child 4) is added or multiplied in; prod leaves as soon as the total is 0.
int SumOrProduct(const _PolynomialMember* pNode, const CompilerValue_t* operands,
                 const Evaluation_t& evaluation, CompilerValue_t* pResult)
{
    const bool bSum = pNode->m_iCode == POLY_CODE_SUM;
    int error = POLY_EVAL_OK;
    const double start = ValueGetFloat(&operands[1], &error);
    const double end = ValueGetFloat(&operands[2], &error);
    const double step = ValueGetFloat(&operands[3], &error);
    if ((start > end && step > 0.0) || (start < end && step < 0.0) || step == 0.0 || std::isnan(step))
        return bSum ? POLY_EVAL_SUM_STEP : POLY_EVAL_PROD_STEP;
    const _PolynomialMember* pVariable = pNode->m_pChildren[0];
    CompilerSymbol_t* pSymbol =
        pVariable ? SymbolTableGetSymbol(evaluation.pSymbols, pVariable->m_iValue) : nullptr;
    if (!pSymbol)
    {
        ValueSetFloat(pResult, 0.0);
        return bSum ? POLY_EVAL_OK : POLY_EVAL_NO_VARIABLE;
    }
    double total = bSum ? 0.0 : 1.0;
    CompilerValue_t variable;
    ValueSetFloat(&variable, total);
    SymbolSetValue(pSymbol, &variable);
    for (double x = start; step > 0.0 ? x <= end : x >= end; x += step)
    {
        if (g_pStopFlag && g_pStopFlag->load())
            return POLY_EVAL_STOPPED;
        ValueSetFloat(&variable, x);
        SymbolSetValue(pSymbol, &variable);
        CompilerValue_t term;
        if (const int termError = EvaluateNode(pNode->m_pChildren[4], evaluation, &term))
        {
            ValueSetFloat(pResult, 0.0);
            return termError;
        }
        const double value = ValueGetFloat(&term, &error);
        total = bSum ? total + value : total * value;
        if (!bSum && total == 0.0)
            break;
    }
    ValueSetFloat(pResult, total);
    return error;
}

double RealFunction(int code, double x)
{
    switch (code)
    {
    case POLY_CODE_COS:
        return std::cos(x);
    case POLY_CODE_ATAN:
        return std::atan(x);
    case POLY_CODE_COSH:
        return std::cosh(x);
    case POLY_CODE_EXP:
        return std::exp(x);
    case POLY_CODE_SIN:
        return std::sin(x);
    case POLY_CODE_SINH:
        return std::sinh(x);
    case POLY_CODE_TAN:
        return std::tan(x);
    default:
        return std::tanh(x);
    }
}

// One comparison for both kinds: integers compare exactly, reals as IEEE doubles (NaN is unequal).
template <typename T> bool Compare(int code, T a, T b)
{
    switch (code)
    {
    case POLY_CODE_EQUAL:
        return a == b;
    case POLY_CODE_NOT_EQUAL:
        return a != b;
    case POLY_CODE_LESS:
        return a < b;
    case POLY_CODE_GREATER:
        return a > b;
    case POLY_CODE_LESS_EQUAL:
        return a <= b;
    default:
        return a >= b;
    }
}

int ArithmeticOfIntegers(int code, int a, int b)
{
    switch (code)
    {
    case POLY_CODE_PLUS:
        return WrapAdd(a, b);
    case POLY_CODE_MINUS:
        return WrapSubtract(a, b);
    case POLY_CODE_TIMES:
        return WrapMultiply(a, b);
    case POLY_CODE_MIN:
        return a < b ? a : b;
    case POLY_CODE_MAX:
        return a > b ? a : b;
    case POLY_CODE_MODULO:
        return Remainder(a, b);
    default:
        return WrapPower(a, b);
    }
}

double ArithmeticOfReals(int code, double a, double b)
{
    switch (code)
    {
    case POLY_CODE_PLUS:
        return a + b;
    case POLY_CODE_MINUS:
        return a - b;
    case POLY_CODE_TIMES:
        return a * b;
    case POLY_CODE_MIN:
        return b < a ? b : a;
    case POLY_CODE_MAX:
        return b > a ? b : a;
    case POLY_CODE_MODULO:
        return std::fmod(a, b);
    case POLY_CODE_DIVIDE:
        return a / b;
    default:
        return std::pow(a, b);
    }
}

// The node's own value from its operands; the error code.
int Compute(const _PolynomialMember* pNode, const CompilerValue_t* operands, const Evaluation_t& evaluation,
            CompilerValue_t* pResult)
{
    int error = POLY_EVAL_OK;
    const int code = pNode->m_iCode;
    const CompilerValue_t& a = operands[0];
    const CompilerValue_t& b = operands[1];
    const bool bIntegers = IsInteger(a) && IsInteger(b);
    switch (code)
    {
    case POLY_CODE_ABS:
    case POLY_NODE_NEGATION:
    {
        if (a.m_iType == COMPILER_VALUE_FLOAT)
            ValueSetFloat(pResult, code == POLY_CODE_ABS ? std::fabs(a.m_lfValue) : -a.m_lfValue);
        else if (IsInteger(a))
            ValueSetInteger(pResult, code == POLY_NODE_NEGATION || a.m_iValue < 0 ? WrapNegate(a.m_iValue)
                                                                                  : a.m_iValue);
        else
            return POLY_EVAL_WRONG_TYPE;
        return POLY_EVAL_OK;
    }
    case POLY_CODE_COS:
    case POLY_CODE_ATAN:
    case POLY_CODE_COSH:
    case POLY_CODE_EXP:
    case POLY_CODE_SIN:
    case POLY_CODE_SINH:
    case POLY_CODE_TAN:
    case POLY_CODE_TANH:
        ValueSetFloat(pResult, RealFunction(code, ValueGetFloat(&a, &error)));
        return error;
    case POLY_CODE_ACOS:
    case POLY_CODE_ASIN:
    {
        const double x = ValueGetFloat(&a, &error);
        if (std::fabs(x) > 1.0)
            return POLY_EVAL_ARC_RANGE;
        ValueSetFloat(pResult, code == POLY_CODE_ACOS ? std::acos(x) : std::asin(x));
        return error;
    }
    case POLY_CODE_CEIL:
    case POLY_CODE_FLOOR:
    case POLY_CODE_ROUND:
    {
        const double x = ValueGetFloat(&a, &error);
        const double rounded = code == POLY_CODE_CEIL    ? std::ceil(x)
                               : code == POLY_CODE_FLOOR ? std::floor(x)
                                                         : RoundHalfUp(x);
        ValueSetInteger(pResult, SaturateToInt(rounded));
        return error;
    }
    case POLY_CODE_LN:
    case POLY_CODE_LOG:
    {
        const double x = ValueGetFloat(&a, &error);
        if (!(x > 0.0))
            return POLY_EVAL_LOGARITHM;
        ValueSetFloat(pResult, code == POLY_CODE_LN ? std::log(x) : std::log10(x));
        return error;
    }
    case POLY_CODE_H:
        ValueSetInteger(pResult, ValueGetFloat(&a, &error) > 0.0 ? 1 : 0);
        return error;
    case POLY_CODE_NOT:
        ValueSetBoolean(pResult, !ValueGetBoolean(&a, &error));
        return error;
    case POLY_CODE_SQRT:
    {
        const double x = ValueGetFloat(&a, &error);
        if (x < 0.0)
            return POLY_EVAL_NEGATIVE_ROOT;
        ValueSetFloat(pResult, std::sqrt(x));
        return error;
    }
    case POLY_CODE_ATAN2:
    {
        const double y = ValueGetFloat(&a, &error);
        ValueSetFloat(pResult, std::atan2(y, ValueGetFloat(&b, &error)));
        return error;
    }
    case POLY_CODE_MODULO:
    case POLY_CODE_DIVIDE:
        if (bIntegers ? b.m_iValue == 0 : ValueGetFloat(&b, &error) == 0.0)
            return POLY_EVAL_DIVISION_BY_ZERO;
        [[fallthrough]];
    case POLY_CODE_MIN:
    case POLY_CODE_MAX:
    case POLY_CODE_PLUS:
    case POLY_CODE_MINUS:
    case POLY_CODE_TIMES:
    case POLY_CODE_POWER:
        if (bIntegers && code != POLY_CODE_DIVIDE)
        {
            ValueSetInteger(pResult, ArithmeticOfIntegers(code, a.m_iValue, b.m_iValue));
            return POLY_EVAL_OK;
        }
        {
            const double x = ValueGetFloat(&a, &error);
            ValueSetFloat(pResult, ArithmeticOfReals(code, x, ValueGetFloat(&b, &error)));
        }
        return error;
    case POLY_CODE_OR:
    case POLY_CODE_AND:
    {
        const bool bFirst = ValueGetBoolean(&a, &error);
        if (bFirst == (code == POLY_CODE_OR))
        {
            ValueSetBoolean(pResult, bFirst);
            return error;
        }
        CompilerValue_t second;
        const int secondError = EvaluateNode(pNode->m_pChildren[1], evaluation, &second);
        if (secondError)
            return secondError;
        ValueSetBoolean(pResult, ValueGetBoolean(&second, &error));
        return error;
    }
    case POLY_CODE_XOR:
    {
        const bool bFirst = ValueGetBoolean(&a, &error);
        ValueSetBoolean(pResult, bFirst != ValueGetBoolean(&b, &error));
        return error;
    }
    case POLY_CODE_EQUAL:
    case POLY_CODE_NOT_EQUAL:
    case POLY_CODE_LESS:
    case POLY_CODE_GREATER:
    case POLY_CODE_LESS_EQUAL:
    case POLY_CODE_GREATER_EQUAL:
        if (bIntegers)
            ValueSetBoolean(pResult, Compare(code, a.m_iValue, b.m_iValue));
        else if (code <= POLY_CODE_NOT_EQUAL && IsBoolean(a) && IsBoolean(b))
            ValueSetBoolean(pResult, Compare<int>(code, a.m_iValue != 0, b.m_iValue != 0));
        else
        {
            const double x = ValueGetFloat(&a, &error);
            ValueSetBoolean(pResult, Compare(code, x, ValueGetFloat(&b, &error)));
        }
        return error;
    case POLY_CODE_IF:
    {
        const bool bCondition = ValueGetBoolean(&a, &error);
        CompilerValue_t branch;
        const int branchError = EvaluateNode(pNode->m_pChildren[bCondition ? 1 : 2], evaluation, &branch);
        if (branchError)
            return branchError;
        if (IsInteger(branch))
            ValueSetInteger(pResult, branch.m_iValue);
        else
            ValueSetFloat(pResult, ValueGetFloat(&branch, &error));
        return error;
    }
    case POLY_CODE_READ_DIGITAL_BYTE:
    case POLY_CODE_READ_DIGITAL_BIT:
    case POLY_CODE_GET_VALUE:
        if (!pNode->m_pInstruction || !pNode->m_pInstruction->GetReturnValue(evaluation.pContext, pResult))
            return POLY_EVAL_NO_VALUE;
        return POLY_EVAL_OK;
    case POLY_CODE_RAND:
        ValueSetFloat(pResult, (std::rand() & RAND_RANGE) / static_cast<double>(RAND_RANGE));
        return POLY_EVAL_OK;
    case POLY_CODE_SUM:
    case POLY_CODE_PROD:
        return SumOrProduct(pNode, operands, evaluation, pResult);
    default:
        if (code >= POLY_CODE_FIRST_GENERATOR && code <= POLY_CODE_LAST_GENERATOR && g_pfnGeneratorFunction)
            return g_pfnGeneratorFunction(code, operands, pResult, evaluation.pszMessage);
        return POLY_EVAL_UNKNOWN_CODE;
    }
}

// The value of a constant, a variable or an object reference, which have no children.
int EvaluateOperand(const _PolynomialMember* pNode, const Evaluation_t& evaluation, CompilerValue_t* pResult)
{
    switch (pNode->m_iCode)
    {
    case POLY_NODE_FLOAT:
        ValueSetFloat(pResult, pNode->m_lfValue);
        return POLY_EVAL_OK;
    case POLY_NODE_INTEGER:
        ValueSetInteger(pResult, pNode->m_iValue);
        return POLY_EVAL_OK;
    case POLY_NODE_BOOLEAN:
        ValueSetBoolean(pResult, pNode->m_iValue != 0);
        return POLY_EVAL_OK;
    case POLY_NODE_HANDLE:
        ValueSetHandle(pResult, pNode->m_iValue);
        return POLY_EVAL_OK;
    case POLY_NODE_VARIABLE:
        return SymbolTableGetValue(evaluation.pSymbols, pNode->m_iValue, pResult) ? POLY_EVAL_OK
                                                                                  : POLY_EVAL_NO_VARIABLE;
    case POLY_NODE_STRING:
    {
        ValueSetEmpty(pResult);
        ValueSetType(pResult, COMPILER_VALUE_STRING);
        // The value holds 19 characters and the terminator.
        const int length = std::min(pNode->m_strText.GetLength(), COMPILER_VALUE_TEXT_LENGTH - 1);
        std::memcpy(pResult->m_szText, pNode->m_strText.GetString(), static_cast<std::size_t>(length));
        pResult->m_szText[length] = '\0';
        return POLY_EVAL_OK;
    }
    case POLY_NODE_OBJECT:
        if (const CGraph* pGraph = pNode->m_pObject)
        {
            // A movie is an image too: it is told apart first.
            if (pGraph->IsCurve())
                ValueSetObject(pResult, pNode->m_pObject, COMPILER_VALUE_CURVE);
            else if (pGraph->IsMovie())
                ValueSetObject(pResult, pNode->m_pObject, COMPILER_VALUE_MOVIE);
            else if (pGraph->IsImage())
                ValueSetObject(pResult, pNode->m_pObject, COMPILER_VALUE_IMAGE);
        }
        return POLY_EVAL_OK;
    default:
        return POLY_EVAL_UNKNOWN_CODE;
    }
}

bool IsOperand(int code)
{
    return code >= POLY_NODE_FLOAT && code <= POLY_NODE_HANDLE;
}

// The operands of a call; slots without a child read as the empty value.
int EvaluateCall(const _PolynomialMember* pNode, CompilerValue_t* operands, int count,
                 const Evaluation_t& evaluation, CompilerValue_t* pResult)
{
    for (int i = 0; i < count; ++i)
    {
        const _PolynomialMember* pChild = pNode->m_pChildren[i];
        if (!pChild || IsEvaluatedLazily(pNode->m_iCode, i))
            continue;
        // Leaves are half of every tree: they skip a level of the recursion.
        const int error = IsOperand(pChild->m_iCode) ? EvaluateOperand(pChild, evaluation, &operands[i])
                                                     : EvaluateNode(pChild, evaluation, &operands[i]);
        if (error)
            return error;
    }
    return Compute(pNode, operands, evaluation, pResult);
}

int EvaluateNode(const _PolynomialMember* pNode, const Evaluation_t& evaluation, CompilerValue_t* pResult)
{
    if (!pNode)
        return POLY_EVAL_NULL_NODE;
    if (IsOperand(pNode->m_iCode))
        return EvaluateOperand(pNode, evaluation, pResult);
    // Clearing five values at every node would cost more than the arithmetic, and most calls take
    // one or two arguments.
    if (!pNode->m_pChildren[2] && !pNode->m_pChildren[3] && !pNode->m_pChildren[4])
    {
        CompilerValue_t operands[2];
        return EvaluateCall(pNode, operands, 2, evaluation, pResult);
    }
    CompilerValue_t operands[POLY_MAX_ARGUMENTS];
    return EvaluateCall(pNode, operands, POLY_MAX_ARGUMENTS, evaluation, pResult);
}

bool ContainsCode(const _PolynomialMember* pNode, bool (*pTest)(int))
{
    if (!pNode)
        return false;
    if (pTest(pNode->m_iCode))
        return true;
    for (const _PolynomialMember* pChild : pNode->m_pChildren)
        if (ContainsCode(pChild, pTest))
            return true;
    return false;
}

bool IsVariableCode(int code)
{
    return code == POLY_CODE_IF || (code >= POLY_CODE_SUM && code <= POLY_CODE_RAND) ||
           code == POLY_NODE_VARIABLE;
}

bool IsConstantNode(int code)
{
    return code == POLY_NODE_FLOAT || code == POLY_NODE_INTEGER || code == POLY_NODE_BOOLEAN;
}

void Replace(_PolynomialMember** ppNode, _PolynomialMember* pReplacement)
{
    FreeTree(*ppNode);
    *ppNode = pReplacement;
}

// The common part of MultiplyByConstant and AddConstant.
BOOL Combine(_PolynomialMember** ppNode, LithoProgram_t* pContext, int code, double lfOperand)
{
    if (!ppNode || !*ppNode)
        return FALSE;
    if (IsConstant(*ppNode))
    {
        CompilerValue_t value;
        if (Evaluate(*ppNode, nullptr, &value, nullptr, pContext) != POLY_EVAL_OK)
            return TRUE;
        if (value.m_iType != COMPILER_VALUE_INTEGER && value.m_iType != COMPILER_VALUE_FLOAT)
            return FALSE;
        const double x = ValueGetFloat(&value);
        _PolynomialMember* pConstant =
            NewFloatMember(code == POLY_CODE_TIMES ? x * lfOperand : x + lfOperand);
        if (!pConstant)
            return FALSE;
        Replace(ppNode, pConstant);
        return TRUE;
    }
    _PolynomialMember* pChildren[POLY_MAX_ARGUMENTS] = {*ppNode, NewFloatMember(lfOperand)};
    if (!pChildren[1])
        return FALSE;
    _PolynomialMember* pCall = NewCallMember(code, pChildren);
    if (!pCall)
    {
        FreeTree(pChildren[1]);
        return FALSE;
    }
    pCall->m_iType = POLY_TYPE_FLOAT;
    *ppNode = pCall;
    return TRUE;
}

BYTE* At(BYTE* pBuffer, int offset)
{
    return pBuffer ? pBuffer + offset : nullptr;
}
} // namespace

void SetPolynomialGeneratorFunction(PolynomialGeneratorFunction pFunction)
{
    g_pfnGeneratorFunction = pFunction;
}

void SetEvaluationStopFlag(const std::atomic<BOOL>* pStop)
{
    g_pStopFlag = pStop;
}

int Evaluate(const _PolynomialMember* pNode, const CompilerSymbolTable_t* pSymbols, CompilerValue_t* pResult,
             char* pszMessage, LithoProgram_t* pContext)
{
    if (!pSymbols)
        if (CLithoCodeManager* pManager = GetLithoCodeManager())
            pSymbols = pManager->GetSymbolTable();
    CompilerValue_t scratch;
    return EvaluateNode(pNode, {pSymbols, pszMessage, pContext}, pResult ? pResult : &scratch);
}

BOOL EvaluateBoolean(const _PolynomialMember* pNode, LithoProgram_t* pContext, BOOL* pbOk)
{
    if (!pNode)
        return FALSE;
    CompilerValue_t value;
    const bool bEvaluated = Evaluate(pNode, nullptr, &value, nullptr, pContext) == POLY_EVAL_OK;
    if (pbOk)
        *pbOk = bEvaluated ? TRUE : FALSE;
    return bEvaluated && value.m_iType == COMPILER_VALUE_BOOLEAN && value.m_iValue != 0;
}

BOOL IsConstant(const _PolynomialMember* pNode)
{
    return ContainsCode(pNode, IsVariableCode) ? FALSE : TRUE;
}

BOOL FoldConstants(_PolynomialMember** ppNode, LithoProgram_t* pProgram, CStringArray* pMessages)
{
    if (!ppNode || !*ppNode)
        return FALSE;
    _PolynomialMember* pNode = *ppNode;
    for (_PolynomialMember*& pChild : pNode->m_pChildren)
        if (pChild)
            FoldConstants(&pChild, pProgram, pMessages);
    BOOL bFolded = TRUE;
    if (IsConstant(pNode) && !IsConstantNode(pNode->m_iCode))
    {
        CompilerValue_t value;
        if (Evaluate(pNode, pProgram ? pProgram->m_pVariables : nullptr, &value, nullptr, pProgram) ==
            POLY_EVAL_OK)
        {
            if (_PolynomialMember* pConstant = NewConstantMember(&value))
            {
                pConstant->m_strText = pNode->m_strText;
                Replace(ppNode, pConstant);
                return TRUE;
            }
            // A String or an object has no constant node: the tree stays whole.
            bFolded = FALSE;
        }
    }
    if (pNode->m_pInstruction)
    {
        _PolynomialMember* pReplacement = nullptr;
        if (pNode->m_pInstruction->FoldConstants(pProgram, pMessages, &pReplacement) && pReplacement)
            Replace(ppNode, pReplacement);
    }
    return bFolded;
}

BOOL MultiplyByConstant(_PolynomialMember** ppNode, LithoProgram_t* pContext, double lfFactor)
{
    return Combine(ppNode, pContext, POLY_CODE_TIMES, lfFactor);
}

BOOL AddConstant(_PolynomialMember** ppNode, LithoProgram_t* pContext, double lfAddend)
{
    return Combine(ppNode, pContext, POLY_CODE_PLUS, lfAddend);
}

void SetText(_PolynomialMember* pNode, const CString& text)
{
    if (pNode)
        pNode->m_strText = text;
}

CString GetText(const _PolynomialMember* pNode)
{
    return pNode ? pNode->m_strText : CString();
}

int SerializeTree(BYTE* pBuffer, const _PolynomialMember* pNode, bool bCountOnly, int* pSize)
{
    if (!pNode)
        return 0;
    if (pSize)
        *pSize += NODE_MEMORY;
    int bytes = SerializeInt(pBuffer, pNode->m_iCode, bCountOnly);
    bytes += SerializeFloat(At(pBuffer, bytes), pNode->m_lfValue, bCountOnly);
    bytes += SerializeInt(At(pBuffer, bytes), pNode->m_iValue, bCountOnly);
    for (const _PolynomialMember* pChild : pNode->m_pChildren)
    {
        bytes += SerializeBool(At(pBuffer, bytes), pChild != nullptr, bCountOnly);
        bytes += SerializeTree(At(pBuffer, bytes), pChild, bCountOnly, pSize);
    }
    const LithoNode_t* pInstructionNode = pNode->m_pInstruction ? pNode->m_pInstruction->GetNode() : nullptr;
    return bytes + LithoSerializeOptionalNode(At(pBuffer, bytes), pInstructionNode, bCountOnly, pSize);
}
