#pragma once

#include "litho/expression/PolynomialCompilerPrototype.h"
#include "platform/win/String.h"

inline constexpr int POLY_OPERATOR_SYMBOL_LENGTH = 4;

// An operator registered with an expression compiler: its code, symbol, priority (higher binds
// tighter) and one to four prototypes.
class CPolynomialCompilerOperatorInfo
{
public:
    // A longer symbol keeps its first four characters; a count outside 1 to 4 keeps one prototype.
    CPolynomialCompilerOperatorInfo(int iCode, const CString& strSymbol,
                                    const _PolynomialCompilerPrototype_t* pPrototypes, int iCount,
                                    int iPriority);
    virtual ~CPolynomialCompilerOperatorInfo() = default;

    int m_iCode;
    CString m_strSymbol;
    int m_iPriority;
    int m_iPrototypeCount;
    _PolynomialCompilerPrototype_t m_pPrototypes[POLY_MAX_PROTOTYPES] = {};
};
