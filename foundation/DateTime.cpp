#include "foundation/DateTime.h"

#include <ctime>

#include "platform/win/CRuntime.h"

namespace
{
constexpr int FIRST_STORED_YEAR = 1971;

int InRange(int value, int lowest, int highest)
{
    return value < lowest || value > highest ? lowest : value;
}

// Floor division, so that a negative amount of milliseconds borrows from the seconds.
LONGLONG FloorDivide(LONGLONG value, LONGLONG divisor)
{
    const LONGLONG quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}
} // namespace

CDateTime::CDateTime()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    *this = CDateTime(now);
}

CDateTime::CDateTime(const SYSTEMTIME& time)
    : m_nMonth(time.wMonth), m_nDay(time.wDay), m_nHour(time.wHour), m_nMinute(time.wMinute),
      m_nSecond(time.wSecond), m_nMilliseconds(time.wMilliseconds)
{
    SetYear(time.wYear);
}

CDateTime::CDateTime(const CTime& time, int nMilliseconds) : m_nMilliseconds(nMilliseconds)
{
    std::tm local{};
    if (!time.GetLocalTm(&local))
    {
        m_nSecond = m_nMinute = m_nHour = -1;
        m_nDay = m_nMonth = 0;
        SetYear(FIRST_STORED_YEAR);
        return;
    }
    m_nSecond = local.tm_sec;
    m_nMinute = local.tm_min;
    m_nHour = local.tm_hour;
    m_nDay = local.tm_mday;
    m_nMonth = local.tm_mon + 1;
    SetYear(local.tm_year + 1900);
}

void CDateTime::SetYear(int nYear)
{
    m_nYear = nYear < FIRST_STORED_YEAR ? FIRST_STORED_YEAR : nYear;
}

CTime CDateTime::GetTime() const
{
    return CTime(m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond);
}

bool CDateTime::operator<(const CDateTime& other) const
{
    const int mine[] = {m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond, m_nMilliseconds};
    const int theirs[] = {other.m_nYear,   other.m_nMonth,  other.m_nDay,         other.m_nHour,
                          other.m_nMinute, other.m_nSecond, other.m_nMilliseconds};
    for (int i = 0; i < 7; ++i)
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i];
    return false;
}

bool CDateTime::operator==(const CDateTime& other) const
{
    return m_nYear == other.m_nYear && m_nMonth == other.m_nMonth && m_nDay == other.m_nDay &&
           m_nHour == other.m_nHour && m_nMinute == other.m_nMinute && m_nSecond == other.m_nSecond &&
           m_nMilliseconds == other.m_nMilliseconds;
}

CDateTime CDateTime::AddMilliseconds(LONGLONG llMilliseconds) const
{
    const LONGLONG total = m_nMilliseconds + llMilliseconds;
    const LONGLONG seconds = FloorDivide(total, 1000);
    return CDateTime(GetTime() + CTimeSpan(seconds), static_cast<int>(total - seconds * 1000));
}

CCustomTimeSpan CDateTime::operator-(const CDateTime& other) const
{
    return CCustomTimeSpan(GetTime() - other.GetTime(), m_nMilliseconds - other.m_nMilliseconds);
}

CDateTime CDateTime::operator+(const CCustomTimeSpan& span) const
{
    CCustomTimeSpan shifted(span);
    shifted.SetMilliseconds(span.GetMilliseconds() + m_nMilliseconds);
    return CDateTime(GetTime() + shifted, shifted.GetMilliseconds());
}

CString CDateTime::FormatDate(BOOL bDayFirst) const
{
    CString text;
    if (bDayFirst)
        text.Format("%02d/%02d/%04d", m_nDay, m_nMonth, m_nYear);
    else
        text.Format("%04d/%02d/%02d", m_nYear, m_nMonth, m_nDay);
    return text;
}

CString CDateTime::FormatTime() const
{
    CString text;
    text.Format("%02d:%02d:%02d.%03d", m_nHour, m_nMinute, m_nSecond, m_nMilliseconds);
    return text;
}

CString CDateTime::FormatDateTime(BOOL bDayFirst) const
{
    return FormatDate(bDayFirst) + ", " + FormatTime();
}

void CDateTime::FromString(const char* pszText)
{
    if (!pszText || *pszText == '\0')
    {
        *this = CDateTime(SYSTEMTIME{FIRST_STORED_YEAR, 1, 0, 1, 0, 0, 0, 0});
        return;
    }
    // The year counts as out of range unless it is read; fields behind the first unread one keep theirs.
    int day = m_nDay, month = m_nMonth, year = 0;
    int hour = m_nHour, minute = m_nMinute, second = m_nSecond, millisecond = m_nMilliseconds;
    SscanfC(pszText, "%d/%d/%d, %d:%d:%d.%d", &day, &month, &year, &hour, &minute, &second, &millisecond);
    m_nDay = InRange(day, 1, 31);
    m_nMonth = InRange(month, 1, 12);
    m_nHour = InRange(hour, 0, 23);
    m_nMinute = InRange(minute, 0, 59);
    m_nSecond = InRange(second, 0, 59);
    m_nMilliseconds = InRange(millisecond, 0, 999);
    SetYear(InRange(year, 1900, 3000));
}
