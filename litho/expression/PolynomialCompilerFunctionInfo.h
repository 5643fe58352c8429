#pragma once

#include "litho/expression/PolynomialCompilerPrototype.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// A function registered with an expression compiler: its code, name and up to four prototypes.
class CPolynomialCompilerFunctionInfo
{
public:
    // A count above four keeps the first four prototypes.
    CPolynomialCompilerFunctionInfo(int iCode, const CString& strName,
                                    const _PolynomialCompilerPrototype_t* pPrototypes, int iCount,
                                    BYTE bFlag1, BYTE bFlag2);
    virtual ~CPolynomialCompilerFunctionInfo() = default;

    _PolynomialCompilerPrototype_t m_pPrototypes[POLY_MAX_PROTOTYPES] = {};
    int m_iPrototypeCount = 0;
    int m_iCode;
    CString m_strName;
    BYTE m_bFlag1;
    // The function is computed by a lithography instruction and yields a value.
    BYTE m_bValueFunction;
};
