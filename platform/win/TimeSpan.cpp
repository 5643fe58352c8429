#include "platform/win/TimeSpan.h"

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + 24 * static_cast<LONGLONG>(lDays))))
{
}

CString CTimeSpan::Format(const char* pszFormat) const
{
    CString text;
    if (!pszFormat)
        return text;
    for (const char* p = pszFormat; *p != '\0'; ++p)
    {
        if (*p != '%')
        {
            text += *p;
            continue;
        }
        const char code = *++p;
        if (code == '\0')
            break;
        switch (code)
        {
        case '%':
            text += '%';
            break;
        case 'D':
            text.AppendFormat("%lld", static_cast<long long>(GetDays()));
            break;
        case 'H':
            text.AppendFormat("%02ld", static_cast<long>(GetHours()));
            break;
        case 'M':
            text.AppendFormat("%02ld", static_cast<long>(GetMinutes()));
            break;
        case 'S':
            text.AppendFormat("%02ld", static_cast<long>(GetSeconds()));
            break;
        default:
            break;
        }
    }
    return text;
}
