#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CPolynomialCompilerSink;

inline constexpr const char* POLY_WARNING_FLOAT_TO_INTEGER =
    "Conversion from Float to Integer. Possible loss of data.\n";

// A data type registered with an expression compiler.
class CPolynomialCompilerDataTypeInfo
{
public:
    CPolynomialCompilerDataTypeInfo(int iCode, const CString& strName) : m_iCode(iCode), m_strName(strName) {}
    virtual ~CPolynomialCompilerDataTypeInfo() = default;

    // Whether a value of this type may be passed where the target type is expected. Float to
    // Integer may, with *pbWarning set and, given a sink, the warning added to its messages.
    BOOL CanConvertTo(int iTargetType, BOOL* pbWarning, CPolynomialCompilerSink* pSink) const;

    int m_iCode;
    CString m_strName;
};
