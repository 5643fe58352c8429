#include "files/MatrixParameters.h"

#include <cmath>

namespace
{
constexpr int DIRECTIONS = 4;

CString DirectionTitle(const char* const (&formats)[DIRECTIONS], int iDirection, const CString& strChannel,
                       const CString& strFileName)
{
    CString strTitle;
    if (iDirection >= 0 && iDirection < DIRECTIONS)
        strTitle.Format(formats[iDirection], strChannel.GetString(), strFileName.GetString());
    return strTitle;
}
} // namespace

CString CMatrixParameters::GetMatrixChannel(const CString& strFileName)
{
    CString strA;
    if (const int iUnderscore = strFileName.ReverseFind('_'); iUnderscore >= 0)
    {
        strA = strFileName.Mid(iUnderscore + 1);
        if (const int iDot = strA.Find('.'); iDot >= 0)
            strA = strA.Left(iDot);
    }
    if (strA != "mtrx")
        return strA;
    CString strB;
    if (const int iDot = strFileName.ReverseFind('.'); iDot >= 0)
    {
        strB = strFileName.Mid(iDot + 1);
        if (const int iUnderscore = strB.Find('_'); iUnderscore >= 0)
            strB = strB.Left(iUnderscore);
    }
    return strB;
}

CString CMatrixParameters::MatrixImageTitle(int iDirection, const CString& strChannel,
                                            const CString& strFileName)
{
    static const char* const FORMATS[DIRECTIONS] = {"%s TraceUp - %s", "%s RetraceUp - %s",
                                                    "%s TraceDown - %s", "%s RetraceDown - %s"};
    return DirectionTitle(FORMATS, iDirection, strChannel, strFileName);
}

CString CMatrixParameters::MatrixGridTitle(int iDirection, const CString& strChannel,
                                           const CString& strFileName)
{
    static const char* const FORMATS[DIRECTIONS] = {
        "%s CITS Forward TraceUp - %s", "%s CITS Backward TraceUp - %s", "%s CITS Forward TraceDown - %s",
        "%s CITS Backward RetraceDown - %s"};
    return DirectionTitle(FORMATS, iDirection, strChannel, strFileName);
}

LONGLONG CMatrixParameters::IntegerSquareRoot(LONGLONG llValue)
{
    if (llValue <= 0)
        return 0;
    auto llRoot = static_cast<LONGLONG>(std::sqrt(static_cast<double>(llValue)));
    while (llRoot * llRoot > llValue)
        --llRoot;
    while ((llRoot + 1) * (llRoot + 1) <= llValue)
        ++llRoot;
    return llRoot;
}
