#include "litho/expression/PolynomialCompilerInfo.h"

#include <new>
#include <utility>

#include "foundation/Logger.h"

namespace
{
template <class Info> Info* FindByCode(const CArray<Info*>& entries, int iCode)
{
    for (Info* pInfo : entries)
        if (pInfo->m_iCode == iCode)
            return pInfo;
    return nullptr;
}

template <class Info>
Info* FindByText(const CArray<Info*>& entries, CString Info::*pText, const CString& text)
{
    for (Info* pInfo : entries)
        if ((pInfo->*pText).CompareNoCase(text) == 0)
            return pInfo;
    return nullptr;
}

// Appends the new entry; FALSE, logged, without memory.
template <class Info, class... Arguments>
BOOL Append(CArray<Info*>& entries, const char* pszWhat, Arguments&&... arguments)
{
    Info* pInfo = new (std::nothrow) Info(std::forward<Arguments>(arguments)...);
    if (!pInfo)
    {
        LogMessage("[CPolynomialCompilerInfo] Out of memory for a %s", pszWhat);
        return FALSE;
    }
    try
    {
        entries.Add(pInfo);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CPolynomialCompilerInfo] Out of memory for a %s", pszWhat);
        delete pInfo;
        return FALSE;
    }
    return TRUE;
}

template <class Info> void DeleteAll(CArray<Info*>& entries)
{
    for (Info* pInfo : entries)
        delete pInfo;
    entries.RemoveAll();
}
} // namespace

CPolynomialCompilerInfo::~CPolynomialCompilerInfo()
{
    DeleteAll(m_arrFunctions);
    DeleteAll(m_arrOperators);
    DeleteAll(m_arrDataTypes);
}

BOOL CPolynomialCompilerInfo::AddDataType(int iCode, const CString& strName)
{
    if (FindDataType(iCode))
        return FALSE;
    return Append(m_arrDataTypes, "data type", iCode, strName);
}

BOOL CPolynomialCompilerInfo::AddFunction(int iCode, const CString& strName,
                                          const _PolynomialCompilerPrototype_t* pPrototypes, int iCount,
                                          BYTE bFlag1, BYTE bFlag2)
{
    if (iCount > POLY_MAX_PROTOTYPES || iCode < 0 || IsCodeUsed(iCode) || strName.IsEmpty())
        return FALSE;
    return Append(m_arrFunctions, "function", iCode, strName, pPrototypes, iCount, bFlag1, bFlag2);
}

BOOL CPolynomialCompilerInfo::AddOperator(int iCode, const CString& strSymbol,
                                          const _PolynomialCompilerPrototype_t* pPrototypes, int iCount,
                                          int iPriority)
{
    if (iCode < 0 || IsCodeUsed(iCode) || strSymbol.IsEmpty() || iPriority < 0 || iPriority > 9)
        return FALSE;
    return Append(m_arrOperators, "operator", iCode, strSymbol, pPrototypes, iCount, iPriority);
}

CPolynomialCompilerFunctionInfo* CPolynomialCompilerInfo::FindFunction(int iCode) const
{
    return FindByCode(m_arrFunctions, iCode);
}

CPolynomialCompilerOperatorInfo* CPolynomialCompilerInfo::FindOperator(int iCode) const
{
    return FindByCode(m_arrOperators, iCode);
}

CPolynomialCompilerDataTypeInfo* CPolynomialCompilerInfo::FindDataType(int iCode) const
{
    return FindByCode(m_arrDataTypes, iCode);
}

BOOL CPolynomialCompilerInfo::IsCodeUsed(int iCode) const
{
    return FindFunction(iCode) || FindOperator(iCode);
}

CPolynomialCompilerFunctionInfo* CPolynomialCompilerInfo::FindFunctionByName(const CString& strName) const
{
    return FindByText(m_arrFunctions, &CPolynomialCompilerFunctionInfo::m_strName, strName);
}

CPolynomialCompilerOperatorInfo* CPolynomialCompilerInfo::FindOperatorByName(const CString& strSymbol) const
{
    return FindByText(m_arrOperators, &CPolynomialCompilerOperatorInfo::m_strSymbol, strSymbol);
}

CPolynomialCompilerDataTypeInfo* CPolynomialCompilerInfo::FindDataTypeByName(const CString& strName) const
{
    return FindByText(m_arrDataTypes, &CPolynomialCompilerDataTypeInfo::m_strName, strName);
}

void CPolynomialCompilerInfo::GetFunctionNames(CStringArray& names) const
{
    for (const CPolynomialCompilerFunctionInfo* pInfo : m_arrFunctions)
        names.Add(pInfo->m_strName);
}
