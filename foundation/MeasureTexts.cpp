#include "foundation/MeasureTexts.h"

#include <cmath>
#include <new>

#include "foundation/CustomTimeSpan.h"
#include "foundation/Logger.h"

namespace
{
// Far beyond any time the program shows, and well inside the span's range.
constexpr double LARGEST_MILLISECONDS = 1e15;

bool IsTimeUnit(const CString& strUnit)
{
    return strUnit == "min" || strUnit == "s" || strUnit == "ms";
}

LONGLONG WholeMilliseconds(double lfMilliseconds)
{
    if (std::isnan(lfMilliseconds))
        return 0;
    if (lfMilliseconds > LARGEST_MILLISECONDS)
        return static_cast<LONGLONG>(LARGEST_MILLISECONDS);
    if (lfMilliseconds < -LARGEST_MILLISECONDS)
        return -static_cast<LONGLONG>(LARGEST_MILLISECONDS);
    return static_cast<LONGLONG>(lfMilliseconds);
}

CString FormatTime(LONGLONG llMilliseconds, BOOL bClock)
{
    CString text;
    if (llMilliseconds < 0)
    {
        text = "-";
        llMilliseconds = -llMilliseconds;
    }
    // Rounding to tenths here carries 59.96 s over to 1 min instead of showing the tenths as "10".
    if (!bClock)
        llMilliseconds = (llMilliseconds + 50) / 100 * 100;
    const CCustomTimeSpan span(CTimeSpan(llMilliseconds / 1000), static_cast<int>(llMilliseconds % 1000));
    // Whole hours, days included: a day must not vanish from the text.
    const LONGLONG hours = span.GetTotalHours();
    if (bClock)
    {
        text.AppendFormat("%02lld:", static_cast<long long>(hours));
        return text + span.Format("%M:%S");
    }
    if (hours >= 1)
        text.AppendFormat("%02lld h ", static_cast<long long>(hours));
    if (span.GetMinutes() > 0 || hours >= 1)
        text += span.Format("%M min ");
    const int tenths = span.GetMilliseconds() / 100;
    if (tenths == 0)
        text += span.Format("%S s ");
    else
    {
        CString format;
        format.Format("%%S.%d s ", tenths);
        text += span.Format(format);
    }
    return text;
}
} // namespace

CString FormatMeasureAsTime(const CMeasure& measure, BOOL bClock)
{
    try
    {
        if (IsTimeUnit(measure.GetUnit()))
            return FormatTime(WholeMilliseconds(measure.GetValue("ms")), bClock);
        const CMeasure normalized = measure.GetNormalized();
        CString text;
        text.Format("%lf %s", normalized.GetValue(""), normalized.GetUnit().GetString());
        return text;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[FormatMeasureAsTime] Out of memory");
        return CString();
    }
}
