#pragma once

#include "foundation/StringsArray.h"
#include "litho/expression/PolynomialCompilerDataTypeInfo.h"
#include "litho/expression/PolynomialCompilerFunctionInfo.h"
#include "litho/expression/PolynomialCompilerOperatorInfo.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The registry of an expression compiler: its data types, functions and operators in the order
// of registration. Functions and operators share one code space. Names and symbols are matched
// without regard to case; a lookup gives the first entry registered.
class CPolynomialCompilerInfo
{
public:
    CPolynomialCompilerInfo() = default;
    CPolynomialCompilerInfo(const CPolynomialCompilerInfo&) = delete;
    CPolynomialCompilerInfo& operator=(const CPolynomialCompilerInfo&) = delete;
    virtual ~CPolynomialCompilerInfo();

    // FALSE for a code that is already a data type.
    BOOL AddDataType(int iCode, const CString& strName);
    // FALSE for more than four prototypes, a negative or used code, or an empty name.
    BOOL AddFunction(int iCode, const CString& strName, const _PolynomialCompilerPrototype_t* pPrototypes,
                     int iCount, BYTE bFlag1, BYTE bFlag2);
    // FALSE for a negative or used code, an empty symbol or a priority outside 0 to 9.
    BOOL AddOperator(int iCode, const CString& strSymbol, const _PolynomialCompilerPrototype_t* pPrototypes,
                     int iCount, int iPriority);

    CPolynomialCompilerFunctionInfo* FindFunction(int iCode) const;
    CPolynomialCompilerOperatorInfo* FindOperator(int iCode) const;
    CPolynomialCompilerDataTypeInfo* FindDataType(int iCode) const;
    BOOL IsCodeUsed(int iCode) const;
    CPolynomialCompilerFunctionInfo* FindFunctionByName(const CString& strName) const;
    CPolynomialCompilerOperatorInfo* FindOperatorByName(const CString& strSymbol) const;
    CPolynomialCompilerDataTypeInfo* FindDataTypeByName(const CString& strName) const;
    // Appends the function names in the order of registration.
    void GetFunctionNames(CStringArray& names) const;

    CArray<CPolynomialCompilerFunctionInfo*> m_arrFunctions;
    CArray<CPolynomialCompilerOperatorInfo*> m_arrOperators;
    CArray<CPolynomialCompilerDataTypeInfo*> m_arrDataTypes;
};
