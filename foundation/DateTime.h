#pragma once

#include "foundation/CustomTimeSpan.h"
#include "platform/win/String.h"
#include "platform/win/Time.h"
#include "platform/win/Types.h"

// A local date and time to the millisecond. Years up to 1970 are stored as 1971: the local-time
// conversion does not reach before 1970. The text form "05/03/2010, 14:07:09.042" is the "Date time"
// value of the parameters files.
class CDateTime
{
public:
    // The current local time.
    CDateTime();
    // The day of the week is ignored.
    explicit CDateTime(const SYSTEMTIME& time);
    CDateTime(const CDateTime& other) = default;
    CDateTime& operator=(const CDateTime& other) = default;
    virtual ~CDateTime() = default;

    int GetYear() const { return m_nYear; }
    int GetMonth() const { return m_nMonth; }
    int GetDay() const { return m_nDay; }
    int GetHour() const { return m_nHour; }
    int GetMinute() const { return m_nMinute; }
    int GetSecond() const { return m_nSecond; }
    int GetMilliseconds() const { return m_nMilliseconds; }

    void SetYear(int nYear);
    void SetMonth(int nMonth) { m_nMonth = nMonth; }
    void SetDay(int nDay) { m_nDay = nDay; }
    void SetHour(int nHour) { m_nHour = nHour; }
    void SetMinute(int nMinute) { m_nMinute = nMinute; }
    void SetSecond(int nSecond) { m_nSecond = nSecond; }
    void SetMilliseconds(int nMilliseconds) { m_nMilliseconds = nMilliseconds; }

    bool operator<(const CDateTime& other) const;
    bool operator==(const CDateTime& other) const;
    bool operator!=(const CDateTime& other) const { return !(*this == other); }

    // When the local time cannot be formed, the result reads hour, minute and second -1, day and month 0
    // and the year 1971.
    CDateTime AddMilliseconds(LONGLONG llMilliseconds) const;
    // The span from other to this.
    CCustomTimeSpan operator-(const CDateTime& other) const;
    CDateTime operator+(const CCustomTimeSpan& span) const;

    // "dd/mm/yyyy" day first, otherwise "yyyy/mm/dd".
    CString FormatDate(BOOL bDayFirst) const;
    // "hh:mm:ss.mmm".
    CString FormatTime() const;
    CString FormatDateTime(BOOL bDayFirst) const;
    // Reads the day-first text of FormatDateTime. Fields out of range take their smallest value (1900 for
    // the year, so 1971 in the end); fields behind the first that does not read keep their values, except
    // the year. An empty text is 01/01/1971, 00:00:00.000.
    void FromString(const char* pszText);

private:
    CDateTime(const CTime& time, int nMilliseconds);

    CTime GetTime() const;

    int m_nYear = 1971;
    int m_nMonth = 1;
    int m_nDay = 1;
    int m_nHour = 0;
    int m_nMinute = 0;
    int m_nSecond = 0;
    int m_nMilliseconds = 0;
};
