#include "litho/expression/PolynomialCompilerDataTypeInfo.h"

#include "litho/expression/PolynomialCompilerPrototype.h"
#include "litho/expression/PolynomialCompilerSink.h"

BOOL CPolynomialCompilerDataTypeInfo::CanConvertTo(int iTargetType, BOOL* pbWarning,
                                                   CPolynomialCompilerSink* pSink) const
{
    const int cost = GetConversionCost(m_iCode, iTargetType);
    if (cost < 0)
        return FALSE;
    if (m_iCode == POLY_TYPE_FLOAT && iTargetType == POLY_TYPE_INTEGER)
    {
        if (pbWarning)
            *pbWarning = TRUE;
        if (pSink)
        {
            CString warning;
            warning.Format("Line %ld: %s", pSink->GetCurrentLine(), POLY_WARNING_FLOAT_TO_INTEGER);
            pSink->AddWarning(warning);
        }
    }
    return TRUE;
}
