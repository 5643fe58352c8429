#include <gtest/gtest.h>

#include "platform/win/Time.h"
#include "platform/win/TimeSpan.h"

TEST(CTimeSpanTest, PartsAndFormat)
{
    const CTimeSpan span(2, 3, 4, 5);
    EXPECT_EQ(span.GetTotalSeconds(), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 3);
    EXPECT_EQ(span.GetTotalHours(), 51);
    EXPECT_EQ(span.GetMinutes(), 4);
    EXPECT_EQ(span.GetSeconds(), 5);

    const struct
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%D %H:%M:%S", "2 03:04:05"}, {"100%%", "100%"}, {"%Q|", "|"}, {"end%", "end"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(span.Format(c.format), c.expected) << c.format;

    // The parts of a negative span are negative, as the framework gives them.
    const CTimeSpan negative(-61);
    EXPECT_EQ(negative.GetMinutes(), -1);
    EXPECT_EQ(negative.GetSeconds(), -1);
    EXPECT_STREQ(negative.Format("%M:%S"), "-1:-1");
}

TEST(CTimeTest, LocalFieldsRoundTrip)
{
    const CTime time(2010, 3, 5, 14, 7, 9);
    std::tm local{};
    ASSERT_TRUE(time.GetLocalTm(&local));
    EXPECT_EQ(local.tm_year, 110);
    EXPECT_EQ(local.tm_mon, 2);
    EXPECT_EQ(local.tm_mday, 5);
    EXPECT_EQ(local.tm_hour, 14);
    EXPECT_EQ(local.tm_min, 7);
    EXPECT_EQ(local.tm_sec, 9);

    // Fields past their range carry, as the C library normalises them.
    std::tm carried{};
    ASSERT_TRUE(CTime(2010, 12, 31, 23, 59, 60).GetLocalTm(&carried));
    EXPECT_EQ(carried.tm_year, 111);
    EXPECT_EQ(carried.tm_mon, 0);
    EXPECT_EQ(carried.tm_mday, 1);

    EXPECT_EQ((CTime(2010, 3, 6, 14, 7, 9) - time).GetTotalSeconds(), 86400);
    EXPECT_EQ((time + CTimeSpan(60)).GetTime(), time.GetTime() + 60);
    EXPECT_FALSE(CTime(-1).GetLocalTm(&local));
    EXPECT_FALSE(time.GetLocalTm(nullptr));
}
