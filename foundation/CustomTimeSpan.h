#pragma once

#include "platform/win/String.h"
#include "platform/win/TimeSpan.h"
#include "platform/win/Types.h"

// A time span to the millisecond: whole seconds in the base (they may be negative) and a millisecond part
// that always lies in 0-999, so -0.3 s is -1 s and 700 ms.
class CCustomTimeSpan : public CTimeSpan
{
public:
    CCustomTimeSpan() = default;
    CCustomTimeSpan(LONG lDays, int nHours, int nMins, int nSecs, int nMilliseconds);
    CCustomTimeSpan(const CTimeSpan& span, int nMilliseconds);
    CCustomTimeSpan(const CCustomTimeSpan& other) = default;
    CCustomTimeSpan& operator=(const CCustomTimeSpan& other) = default;
    virtual ~CCustomTimeSpan() = default;

    int GetMilliseconds() const { return m_nMilliseconds; }
    LONGLONG GetTotalMilliseconds() const { return GetTimeSpan() * 1000 + m_nMilliseconds; }
    // Replaces the millisecond part; whole seconds of nMilliseconds carry into the seconds.
    void SetMilliseconds(int nMilliseconds);

    // The time-span codes (%D, %H, %M, %S, %%), and %MS for the millisecond part without padding.
    CString Format(const char* pszFormat) const;

private:
    int m_nMilliseconds = 0;
};
