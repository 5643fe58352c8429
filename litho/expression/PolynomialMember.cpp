#include "litho/expression/PolynomialMember.h"

#include <new>

#include "foundation/Logger.h"
#include "litho/instructions/LithoInstruction.h"

namespace
{
_PolynomialMember* NewMember(int iCode, int iType)
{
    _PolynomialMember* pNode = new (std::nothrow) _PolynomialMember;
    if (!pNode)
    {
        LogMessage("[_PolynomialMember] Out of memory for an expression node");
        return nullptr;
    }
    pNode->m_iCode = iCode;
    pNode->m_iType = iType;
    return pNode;
}
} // namespace

_PolynomialMember* NewFloatMember(double lfValue)
{
    _PolynomialMember* pNode = NewMember(POLY_NODE_FLOAT, POLY_TYPE_FLOAT);
    if (pNode)
        pNode->m_lfValue = lfValue;
    return pNode;
}

_PolynomialMember* NewFormattedFloatMember(double lfValue)
{
    _PolynomialMember* pNode = NewFloatMember(lfValue);
    if (pNode)
        pNode->m_strText.Format("%.2f", lfValue);
    return pNode;
}

_PolynomialMember* NewIntegerMember(int iValue)
{
    _PolynomialMember* pNode = NewMember(POLY_NODE_INTEGER, POLY_TYPE_INTEGER);
    if (pNode)
        pNode->m_iValue = iValue;
    return pNode;
}

_PolynomialMember* NewBooleanMember(bool bValue)
{
    _PolynomialMember* pNode = NewMember(POLY_NODE_BOOLEAN, POLY_TYPE_BOOLEAN);
    if (pNode)
        pNode->m_iValue = bValue ? 1 : 0;
    return pNode;
}

_PolynomialMember* NewHandleMember(int iHandle)
{
    _PolynomialMember* pNode = NewMember(POLY_NODE_HANDLE, POLY_TYPE_HANDLE);
    if (pNode)
        pNode->m_iValue = iHandle;
    return pNode;
}

_PolynomialMember* NewObjectMember(int iNumber, int iType)
{
    _PolynomialMember* pNode = NewMember(POLY_NODE_OBJECT, iType);
    if (pNode)
        pNode->m_iValue = iNumber;
    return pNode;
}

_PolynomialMember* NewVariableMember(int iSymbolIndex, const CString& strName)
{
    _PolynomialMember* pNode = NewMember(POLY_NODE_VARIABLE, 0);
    if (pNode)
    {
        pNode->m_iValue = iSymbolIndex;
        pNode->m_strText = strName;
    }
    return pNode;
}

_PolynomialMember* NewStringMember(const CString& strText)
{
    _PolynomialMember* pNode = NewMember(POLY_NODE_STRING, POLY_TYPE_STRING);
    if (pNode)
        pNode->m_strText = strText;
    return pNode;
}

_PolynomialMember* NewCallMember(int iCode, _PolynomialMember* const pChildren[POLY_MAX_ARGUMENTS])
{
    _PolynomialMember* pNode = NewMember(iCode, 0);
    if (pNode && pChildren)
        for (int i = 0; i < POLY_MAX_ARGUMENTS; ++i)
            pNode->m_pChildren[i] = pChildren[i];
    return pNode;
}

_PolynomialMember* NewValueFunctionMember(int iCode, CLithoInstruction* pInstruction)
{
    _PolynomialMember* pNode = NewMember(iCode, 0);
    if (pNode)
        pNode->m_pInstruction = pInstruction;
    return pNode;
}

_PolynomialMember* NewConstantMember(const CompilerValue_t* pValue)
{
    switch (ValueGetType(pValue))
    {
    case COMPILER_VALUE_INTEGER:
        return NewIntegerMember(pValue->m_iValue);
    case COMPILER_VALUE_BOOLEAN:
        return NewBooleanMember(pValue->m_iValue != 0);
    case COMPILER_VALUE_FLOAT:
        return NewFloatMember(pValue->m_lfValue);
    case COMPILER_VALUE_HANDLE:
        return NewHandleMember(pValue->m_iValue);
    default:
        return nullptr;
    }
}

void FreeTree(_PolynomialMember* pNode)
{
    if (!pNode)
        return;
    for (_PolynomialMember* pChild : pNode->m_pChildren)
        FreeTree(pChild);
    delete pNode->m_pInstruction;
    delete pNode;
}

_PolynomialMember* CopyTree(const _PolynomialMember* pNode)
{
    if (!pNode)
        return nullptr;
    _PolynomialMember* pCopy = NewMember(pNode->m_iCode, 0);
    if (!pCopy)
        return nullptr;
    pCopy->m_iValue = pNode->m_iValue;
    pCopy->m_lfValue = pNode->m_lfValue;
    pCopy->m_strText = pNode->m_strText;
    for (int i = 0; i < POLY_MAX_ARGUMENTS; ++i)
    {
        if (!pNode->m_pChildren[i])
            continue;
        pCopy->m_pChildren[i] = CopyTree(pNode->m_pChildren[i]);
        if (!pCopy->m_pChildren[i])
        {
            FreeTree(pCopy);
            return nullptr;
        }
    }
    if (pNode->m_pInstruction)
    {
        pCopy->m_pInstruction = pNode->m_pInstruction->CreateCopy();
        if (!pCopy->m_pInstruction)
        {
            FreeTree(pCopy);
            return nullptr;
        }
    }
    return pCopy;
}
