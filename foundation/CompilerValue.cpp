#include "foundation/CompilerValue.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/Rounding.h"

namespace
{
void SetNumbers(CompilerValue_t* pValue, int iValue, double lfValue, int iType)
{
    pValue->m_iValue = iValue;
    pValue->m_lfValue = lfValue;
    pValue->m_iType = iType;
}

void Fail(int* pError)
{
    if (pError)
        *pError = COMPILER_ERROR_WRONG_TYPE;
}
} // namespace

void ValueSetInteger(CompilerValue_t* pValue, int iValue)
{
    if (pValue)
        SetNumbers(pValue, iValue, iValue, COMPILER_VALUE_INTEGER);
}

void ValueSetFloat(CompilerValue_t* pValue, double lfValue)
{
    if (pValue)
        SetNumbers(pValue, SaturateToInt(lfValue), lfValue, COMPILER_VALUE_FLOAT);
}

void ValueSetBoolean(CompilerValue_t* pValue, bool bValue)
{
    if (pValue)
        SetNumbers(pValue, bValue ? 1 : 0, bValue ? 1.0 : 0.0, COMPILER_VALUE_BOOLEAN);
}

void ValueSetHandle(CompilerValue_t* pValue, int iHandle)
{
    if (pValue)
        SetNumbers(pValue, iHandle, iHandle, COMPILER_VALUE_HANDLE);
}

void ValueSetObject(CompilerValue_t* pValue, void* pObject, int iType)
{
    if (!pValue)
        return;
    SetNumbers(pValue, 0, 0.0, iType);
    pValue->m_pObject = pObject;
}

void ValueSetEmpty(CompilerValue_t* pValue)
{
    if (pValue)
        SetNumbers(pValue, 0, 0.0, COMPILER_VALUE_EMPTY);
}

int ValueGetInteger(const CompilerValue_t* pValue, int* pError)
{
    if (!pValue)
    {
        Fail(pError);
        return 0;
    }
    if (pValue->m_iType == COMPILER_VALUE_INTEGER)
        return pValue->m_iValue;
    Fail(pError);
    return SaturateToInt(pValue->m_lfValue);
}

double ValueGetFloat(const CompilerValue_t* pValue, int* pError)
{
    if (pValue && pValue->m_iType == COMPILER_VALUE_FLOAT)
        return pValue->m_lfValue;
    if (pValue && pValue->m_iType == COMPILER_VALUE_INTEGER)
        return pValue->m_iValue;
    Fail(pError);
    return 0.0;
}

bool ValueGetBoolean(const CompilerValue_t* pValue, int* pError)
{
    if (pValue && pValue->m_iType == COMPILER_VALUE_BOOLEAN)
        return pValue->m_iValue != 0;
    Fail(pError);
    return false;
}

void* ValueGetObject(const CompilerValue_t* pValue, int* pError)
{
    if (pValue && (pValue->m_iType == COMPILER_VALUE_MOVIE || pValue->m_iType == COMPILER_VALUE_IMAGE ||
                   pValue->m_iType == COMPILER_VALUE_CURVE))
        return pValue->m_pObject;
    Fail(pError);
    return nullptr;
}

int ValueGetHandle(const CompilerValue_t* pValue, int* pError)
{
    if (!pValue)
    {
        Fail(pError);
        return 0;
    }
    if (pValue->m_iType != COMPILER_VALUE_HANDLE)
        Fail(pError);
    return pValue->m_iValue;
}

int ValueGetType(const CompilerValue_t* pValue)
{
    return pValue ? pValue->m_iType : COMPILER_VALUE_EMPTY;
}

void ValueSetType(CompilerValue_t* pValue, int iType)
{
    if (pValue)
        pValue->m_iType = iType;
}

void ValueCopy(CompilerValue_t* pDestination, const CompilerValue_t* pSource)
{
    if (!pDestination || !pSource || pDestination == pSource)
        return;
    pDestination->m_iValue = pSource->m_iValue;
    pDestination->m_lfValue = pSource->m_lfValue;
    std::memcpy(pDestination->m_szText, pSource->m_szText, COMPILER_VALUE_TEXT_LENGTH);
    pDestination->m_pObject = pSource->m_pObject;
    pDestination->m_iType = pSource->m_iType;
}
