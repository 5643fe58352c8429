#include "litho/expression/PolynomialCompilerOperatorInfo.h"

#include <algorithm>

CPolynomialCompilerOperatorInfo::CPolynomialCompilerOperatorInfo(
    int iCode, const CString& strSymbol, const _PolynomialCompilerPrototype_t* pPrototypes, int iCount,
    int iPriority)
    : m_iCode(iCode), m_strSymbol(strSymbol.Left(POLY_OPERATOR_SYMBOL_LENGTH)), m_iPriority(iPriority),
      m_iPrototypeCount(iCount < 1 || iCount > POLY_MAX_PROTOTYPES ? 1 : iCount)
{
    // A count that was out of range leaves the stored prototype as constructed: it was not given.
    if (pPrototypes)
        std::copy(pPrototypes, pPrototypes + std::clamp(iCount, 0, POLY_MAX_PROTOTYPES), m_pPrototypes);
}
