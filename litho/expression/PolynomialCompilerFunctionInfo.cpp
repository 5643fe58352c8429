#include "litho/expression/PolynomialCompilerFunctionInfo.h"

#include <algorithm>

CPolynomialCompilerFunctionInfo::CPolynomialCompilerFunctionInfo(
    int iCode, const CString& strName, const _PolynomialCompilerPrototype_t* pPrototypes, int iCount,
    BYTE bFlag1, BYTE bFlag2)
    : m_iPrototypeCount(pPrototypes ? std::clamp(iCount, 0, POLY_MAX_PROTOTYPES) : 0), m_iCode(iCode),
      m_strName(strName), m_bFlag1(bFlag1), m_bValueFunction(bFlag2)
{
    std::copy(pPrototypes, pPrototypes + m_iPrototypeCount, m_pPrototypes);
}
