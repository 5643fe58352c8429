#include "foundation/CustomTimeSpan.h"

#include <cmath>

CCustomTimeSpan::CCustomTimeSpan(LONG lDays, int nHours, int nMins, int nSecs, int nMilliseconds)
    : CTimeSpan(lDays, nHours, nMins, nSecs)
{
    SetMilliseconds(nMilliseconds);
}

CCustomTimeSpan::CCustomTimeSpan(const CTimeSpan& span, int nMilliseconds) : CTimeSpan(span)
{
    SetMilliseconds(nMilliseconds);
}

void CCustomTimeSpan::SetMilliseconds(int nMilliseconds)
{
    const LONGLONG carried = static_cast<LONGLONG>(std::floor(nMilliseconds / 1000.0));
    CTimeSpan::operator+=(CTimeSpan(carried));
    m_nMilliseconds = static_cast<int>(nMilliseconds - carried * 1000);
}

CString CCustomTimeSpan::Format(const char* pszFormat) const
{
    CString format(pszFormat ? pszFormat : "");
    CString milliseconds;
    milliseconds.Format("%d", m_nMilliseconds);
    format.Replace("%MS", milliseconds);
    return CTimeSpan::Format(format);
}
