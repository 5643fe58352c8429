#include "litho/instructions/LithoExpressions.h"

#include <new>

#include "litho/run/LithoProgram.h"

#include "litho/expression/PolynomialTree.h"
#include "litho/run/LithoImageWords.h"

CString LithoIndent(int iDepth)
{
    return iDepth > 0 ? CString(' ', 4 * iDepth) : CString();
}

CString LithoBooleanText(const _PolynomialMember* pExpression)
{
    BOOL bOk = FALSE;
    const BOOL bValue = EvaluateBoolean(pExpression, nullptr, &bOk);
    return bOk && bValue ? "true" : "false";
}

void LithoReplaceExpression(_PolynomialMember** ppSlot, _PolynomialMember* pExpression)
{
    if (!ppSlot || *ppSlot == pExpression)
        return;
    FreeTree(*ppSlot);
    *ppSlot = pExpression;
}

_PolynomialMember* LithoNumberConstant(double lfValue)
{
    _PolynomialMember* pNode = NewFloatMember(lfValue);
    if (pNode)
        pNode->m_strText.Format("%.15g", lfValue);
    return pNode;
}

int LithoCountExpressions(_PolynomialMember* const* ppList)
{
    int count = 0;
    while (ppList && ppList[count])
        ++count;
    return count;
}

_PolynomialMember** LithoCopyExpressions(_PolynomialMember* const* ppList)
{
    if (!ppList)
        return nullptr;
    const int count = LithoCountExpressions(ppList);
    auto** ppCopy = new (std::nothrow) _PolynomialMember*[static_cast<std::size_t>(count) + 1]();
    if (!ppCopy)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (!(ppCopy[i] = CopyTree(ppList[i])))
        {
            LithoFreeExpressions(ppCopy);
            return nullptr;
        }
    return ppCopy;
}

void LithoFreeExpressions(_PolynomialMember** ppList)
{
    for (int i = 0; ppList && ppList[i]; ++i)
        FreeTree(ppList[i]);
    delete[] ppList;
}

int SerializeChild(BYTE* pBuffer, const _PolynomialMember* pExpression, bool bCountOnly, int* pEstimate)
{
    const int bytes = SerializeBool(pBuffer, pExpression != nullptr, bCountOnly);
    return bytes + SerializeTree(LithoImageAt(pBuffer, bytes), pExpression, bCountOnly, pEstimate);
}

BYTE* LithoImageAt(BYTE* pBuffer, int iOffset)
{
    return pBuffer ? pBuffer + iOffset : nullptr;
}

namespace
{
constexpr int SCAN_RANGE_MIN = -32768;
constexpr int SCAN_RANGE_MAX = 32767;

// The call of a function of two arguments; the arguments stay the caller's on failure.
_PolynomialMember* NewBinaryCall(int iCode, _PolynomialMember* pFirst, _PolynomialMember* pSecond)
{
    _PolynomialMember* pChildren[POLY_MAX_ARGUMENTS] = {pFirst, pSecond};
    _PolynomialMember* pCall = pSecond ? NewCallMember(iCode, pChildren) : nullptr;
    if (pCall)
        pCall->m_iType = POLY_TYPE_FLOAT;
    return pCall;
}
} // namespace

BOOL LithoKeepInScanRange(_PolynomialMember** ppSlot, CStringArray* pReport)
{
    if (!ppSlot || !*ppSlot)
        return TRUE;
    if (IsConstant(*ppSlot))
    {
        double lfValue = 0.0;
        if (LithoEvaluateNumber(*ppSlot, nullptr, &lfValue) &&
            (lfValue < SCAN_RANGE_MIN || lfValue > SCAN_RANGE_MAX))
        {
            if (pReport)
            {
                CString text;
                text.Format("Position outside the scan range: %s\n", GetText(*ppSlot).GetString());
                pReport->Add(text);
            }
            return FALSE;
        }
        return TRUE;
    }
    const CString text = GetText(*ppSlot);
    _PolynomialMember* pUpper = NewFloatMember(SCAN_RANGE_MAX);
    _PolynomialMember* pMin = NewBinaryCall(POLY_CODE_MIN, *ppSlot, pUpper);
    if (!pMin)
    {
        FreeTree(pUpper);
        return FALSE;
    }
    _PolynomialMember* pLower = NewFloatMember(SCAN_RANGE_MIN);
    _PolynomialMember* pMax = NewBinaryCall(POLY_CODE_MAX, pLower, pMin);
    if (!pMax)
    {
        FreeTree(pLower);
        // The slot's expression stays in its place.
        pMin->m_pChildren[0] = nullptr;
        FreeTree(pMin);
        return FALSE;
    }
    SetText(pMax, text);
    *ppSlot = pMax;
    return TRUE;
}

BOOL LithoEvaluateNumber(const _PolynomialMember* pExpression, LithoProgram_t* pProgram, double* plfValue)
{
    CompilerValue_t value;
    if (!pExpression || Evaluate(pExpression, pProgram ? pProgram->m_pVariables : nullptr, &value, nullptr,
                                 pProgram) != POLY_EVAL_OK)
        return FALSE;
    int error = 0;
    const double lfValue = ValueGetFloat(&value, &error);
    if (error)
        return FALSE;
    if (plfValue)
        *plfValue = lfValue;
    return TRUE;
}

BOOL LithoEvaluateInteger(const _PolynomialMember* pExpression, LithoProgram_t* pProgram, int* piValue)
{
    CompilerValue_t value;
    if (!pExpression || Evaluate(pExpression, pProgram ? pProgram->m_pVariables : nullptr, &value, nullptr,
                                 pProgram) != POLY_EVAL_OK)
        return FALSE;
    int error = 0;
    // A Float is truncated, as an Integer variable takes it.
    const int iValue =
        value.m_iType == COMPILER_VALUE_FLOAT ? value.m_iValue : ValueGetInteger(&value, &error);
    if (error)
        return FALSE;
    if (piValue)
        *piValue = iValue;
    return TRUE;
}

BOOL LithoFoldExpression(_PolynomialMember** ppSlot, LithoProgram_t* pProgram, CStringArray* pReport)
{
    if (!ppSlot || !*ppSlot)
        return TRUE;
    // The instructions inside an expression report their refusals; the fold itself never fails.
    const int before = pReport ? pReport->GetSize() : 0;
    FoldConstants(ppSlot, pProgram, pReport);
    return !pReport || pReport->GetSize() == before;
}

BOOL LithoScalePosition(_PolynomialMember** ppSlot, LithoProgram_t* pProgram, double lfFactor,
                        CStringArray* pReport)
{
    if (!ppSlot || !*ppSlot)
        return TRUE;
    const CString text = GetText(*ppSlot);
    if (!MultiplyByConstant(ppSlot, pProgram, lfFactor))
        return FALSE;
    SetText(*ppSlot, text);
    return LithoKeepInScanRange(ppSlot, pReport);
}
