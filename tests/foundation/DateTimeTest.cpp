#include <gtest/gtest.h>

#include "foundation/CustomTimeSpan.h"
#include "foundation/DateTime.h"
#include "platform/win/Time.h"

namespace
{
CDateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    time.wMilliseconds = static_cast<WORD>(millisecond);
    return CDateTime(time);
}

void FixedLocalTime(SYSTEMTIME* time)
{
    *time = SYSTEMTIME{1965, 7, 4, 14, 8, 30, 15, 250};
}

void ExpectFields(const CDateTime& dateTime, int year, int month, int day, int hour, int minute, int second,
                  int millisecond)
{
    EXPECT_EQ(dateTime.GetYear(), year);
    EXPECT_EQ(dateTime.GetMonth(), month);
    EXPECT_EQ(dateTime.GetDay(), day);
    EXPECT_EQ(dateTime.GetHour(), hour);
    EXPECT_EQ(dateTime.GetMinute(), minute);
    EXPECT_EQ(dateTime.GetSecond(), second);
    EXPECT_EQ(dateTime.GetMilliseconds(), millisecond);
}
} // namespace

TEST(CDateTimeTest, YearsUpTo1970AreStoredAs1971)
{
    CDateTime dateTime = MakeDateTime(2010, 3, 5, 14, 7, 9, 42);
    const struct
    {
        int year;
        int stored;
    } cases[] = {{1970, 1971}, {1971, 1971}, {1900, 1971}, {-5, 1971}, {1972, 1972}, {2024, 2024}};
    for (const auto& c : cases)
    {
        dateTime.SetYear(c.year);
        EXPECT_EQ(dateTime.GetYear(), c.stored) << c.year;
    }
    EXPECT_EQ(MakeDateTime(1969, 1, 1, 0, 0, 0, 0).GetYear(), 1971);
}

TEST(CDateTimeTest, NowIsTheLocalTime)
{
    SetLocalTimeHook(FixedLocalTime);
    const CDateTime now;
    SetLocalTimeHook(nullptr);
    ExpectFields(now, 1971, 7, 14, 8, 30, 15, 250);
}

TEST(CDateTimeTest, ComparesFieldByField)
{
    const CDateTime base = MakeDateTime(2010, 3, 5, 14, 7, 9, 42);
    EXPECT_TRUE(base == MakeDateTime(2010, 3, 5, 14, 7, 9, 42));
    EXPECT_FALSE(base < base);
    const CDateTime later[] = {
        MakeDateTime(2011, 1, 1, 0, 0, 0, 0),   MakeDateTime(2010, 4, 1, 0, 0, 0, 0),
        MakeDateTime(2010, 3, 6, 0, 0, 0, 0),   MakeDateTime(2010, 3, 5, 15, 0, 0, 0),
        MakeDateTime(2010, 3, 5, 14, 8, 0, 0),  MakeDateTime(2010, 3, 5, 14, 7, 10, 0),
        MakeDateTime(2010, 3, 5, 14, 7, 9, 43),
    };
    for (const CDateTime& other : later)
    {
        EXPECT_TRUE(base < other) << other.FormatDateTime(TRUE).GetString();
        EXPECT_FALSE(other < base) << other.FormatDateTime(TRUE).GetString();
        EXPECT_TRUE(base != other);
    }
}

TEST(CDateTimeTest, TextForms)
{
    const CDateTime dateTime = MakeDateTime(2010, 3, 5, 14, 7, 9, 42);
    EXPECT_STREQ(dateTime.FormatDate(TRUE), "05/03/2010");
    EXPECT_STREQ(dateTime.FormatDate(FALSE), "2010/03/05");
    EXPECT_STREQ(dateTime.FormatTime(), "14:07:09.042");
    EXPECT_STREQ(dateTime.FormatDateTime(TRUE), "05/03/2010, 14:07:09.042");
    EXPECT_STREQ(dateTime.FormatDateTime(FALSE), "2010/03/05, 14:07:09.042");
}

TEST(CDateTimeTest, ReadsItsOwnTextBack)
{
    const CDateTime cases[] = {
        MakeDateTime(2010, 3, 5, 14, 7, 9, 500),
        MakeDateTime(1999, 12, 31, 23, 59, 59, 999),
        MakeDateTime(1971, 1, 1, 0, 0, 0, 0),
        MakeDateTime(2008, 8, 9, 8, 9, 8, 8),
    };
    for (const CDateTime& original : cases)
    {
        CDateTime read = MakeDateTime(2000, 6, 6, 6, 6, 6, 6);
        read.FromString(original.FormatDateTime(TRUE));
        EXPECT_TRUE(read == original) << original.FormatDateTime(TRUE).GetString() << " read as "
                                      << read.FormatDateTime(TRUE).GetString();
    }
}

TEST(CDateTimeTest, FromStringReplacesWhatDoesNotRead)
{
    const struct
    {
        const char* text;
        int year, month, day, hour, minute, second, millisecond;
    } cases[] = {
        {"", 1971, 1, 1, 0, 0, 0, 0},
        // Leading zeros are decimal, not octal.
        {"08/09/2010, 08:09:07.008", 2010, 9, 8, 8, 9, 7, 8},
        {"05/13/2010, 14:07:09.042", 2010, 1, 5, 14, 7, 9, 42},
        {"32/00/3001, 24:60:60.1000", 1971, 1, 1, 0, 0, 0, 0},
        {"05/03/1965, 14:07:09.042", 1971, 3, 5, 14, 7, 9, 42},
        // Fields behind the first that does not read keep the values held before, the year excepted.
        {"05/03", 1971, 3, 5, 11, 22, 33, 444},
        {"05/03/2010", 2010, 3, 5, 11, 22, 33, 444},
        {"05/03/2010, 14:07", 2010, 3, 5, 14, 7, 33, 444},
        {"garbage", 1971, 6, 7, 11, 22, 33, 444},
        {"5/3/2010,14:7:9.5", 2010, 3, 5, 14, 7, 9, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CDateTime dateTime = MakeDateTime(2000, 6, 7, 11, 22, 33, 444);
        dateTime.FromString(c.text);
        ExpectFields(dateTime, c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    }
}

TEST(CDateTimeTest, AddsMilliseconds)
{
    const struct
    {
        CDateTime start;
        LONGLONG milliseconds;
        CDateTime expected;
    } cases[] = {
        {MakeDateTime(2010, 3, 5, 12, 0, 59, 800), 1500, MakeDateTime(2010, 3, 5, 12, 1, 1, 300)},
        {MakeDateTime(2010, 3, 5, 12, 0, 0, 0), 0, MakeDateTime(2010, 3, 5, 12, 0, 0, 0)},
        {MakeDateTime(2010, 12, 31, 23, 59, 59, 999), 1, MakeDateTime(2011, 1, 1, 0, 0, 0, 0)},
        {MakeDateTime(2012, 2, 28, 12, 0, 0, 0), 86400000, MakeDateTime(2012, 2, 29, 12, 0, 0, 0)},
        {MakeDateTime(2010, 3, 5, 12, 0, 0, 200), -300, MakeDateTime(2010, 3, 5, 11, 59, 59, 900)},
    };
    for (const auto& c : cases)
    {
        const CDateTime result = c.start.AddMilliseconds(c.milliseconds);
        EXPECT_TRUE(result == c.expected)
            << c.start.FormatDateTime(TRUE).GetString() << " + " << c.milliseconds << " gave "
            << result.FormatDateTime(TRUE).GetString();
    }
}

TEST(CDateTimeTest, DifferencesAndShiftsBySpans)
{
    const CDateTime later = MakeDateTime(2010, 3, 5, 10, 0, 0, 200);
    const CDateTime earlier = MakeDateTime(2010, 3, 5, 9, 59, 59, 900);
    const CCustomTimeSpan forward = later - earlier;
    EXPECT_EQ(forward.GetTotalSeconds(), 0);
    EXPECT_EQ(forward.GetMilliseconds(), 300);
    const CCustomTimeSpan backward = earlier - later;
    EXPECT_EQ(backward.GetTotalSeconds(), -1);
    EXPECT_EQ(backward.GetMilliseconds(), 700);
    EXPECT_EQ(backward.GetTotalMilliseconds(), -300);

    EXPECT_TRUE(earlier + forward == later);
    EXPECT_TRUE(later + backward == earlier);
    const CDateTime nextYear = MakeDateTime(2010, 12, 31, 23, 59, 59, 600) + CCustomTimeSpan(0, 0, 0, 0, 500);
    EXPECT_TRUE(nextYear == MakeDateTime(2011, 1, 1, 0, 0, 0, 100))
        << nextYear.FormatDateTime(TRUE).GetString();
    const CCustomTimeSpan days =
        MakeDateTime(2010, 1, 20, 0, 0, 0, 0) - MakeDateTime(2010, 1, 10, 0, 0, 0, 0);
    EXPECT_EQ(days.GetDays(), 10);
}

TEST(CDateTimeTest, ShiftBeforeTheEpochGivesTheFailureFields)
{
    const CDateTime result = MakeDateTime(1971, 1, 1, 0, 0, 0, 0) + CCustomTimeSpan(-800, 0, 0, 0, 0);
    ExpectFields(result, 1971, 0, 0, -1, -1, -1, 0);
}

TEST(CCustomTimeSpanTest, NormalisesMilliseconds)
{
    const struct
    {
        int milliseconds;
        LONGLONG seconds;
        int part;
    } cases[] = {
        {-250, -1, 750}, {1500, 1, 500},   {-1000, -1, 0}, {999, 0, 999},
        {0, 0, 0},       {-1001, -2, 999}, {2000, 2, 0},
    };
    for (const auto& c : cases)
    {
        CCustomTimeSpan span(CTimeSpan(10), 300);
        span.SetMilliseconds(c.milliseconds);
        EXPECT_EQ(span.GetTotalSeconds(), 10 + c.seconds) << c.milliseconds;
        EXPECT_EQ(span.GetMilliseconds(), c.part) << c.milliseconds;
        EXPECT_EQ(span.GetTotalMilliseconds(), 10000 + c.milliseconds) << c.milliseconds;
    }
    const CCustomTimeSpan parts(1, 2, 3, 4, 5005);
    EXPECT_EQ(parts.GetTotalSeconds(), 86400 + 7200 + 180 + 9);
    EXPECT_EQ(parts.GetMilliseconds(), 5);
    EXPECT_EQ(CCustomTimeSpan().GetTotalMilliseconds(), 0);
}

TEST(CCustomTimeSpanTest, FormatsWithMilliseconds)
{
    const CCustomTimeSpan span(CTimeSpan(61), 42);
    EXPECT_STREQ(span.Format("%M:%S.%MS"), "01:01.42");
    EXPECT_STREQ(span.Format("%MS ms, %MS"), "42 ms, 42");
    EXPECT_STREQ(CCustomTimeSpan(1, 2, 3, 4, 0).Format("%D %H:%M:%S"), "1 02:03:04");
}
