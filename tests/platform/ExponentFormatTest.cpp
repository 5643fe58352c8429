#include <gtest/gtest.h>

#include "platform/win/CRuntime.h"
#include "platform/win/String.h"

// Headers and settings files write numbers with "%.6g"; files written by earlier releases and by
// this one agree only while exponents have at least two digits, as C99 runtimes write them.
TEST(ExponentFormat, ExponentsHaveAtLeastTwoDigits)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {{1e-5, "1e-05"},         {1.5e7, "1.5e+07"},
                          {-2.5e-9, "-2.5e-09"},   {1e100, "1e+100"},
                          {1e-300, "1e-300"},      {1234567.0, "1.23457e+06"},
                          {0.0001, "0.0001"},      {123456.0, "123456"},
                          {3.14159265, "3.14159"}, {-0.000012345678, "-1.23457e-05"}};
    for (const Case& c : cases)
    {
        CString text;
        text.Format("%.6g", c.value);
        EXPECT_EQ(text, c.text) << c.text;
        char buffer[32];
        SnprintfC(buffer, sizeof buffer, "%.6g", c.value);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(AtofC(text), AtofC(c.text));
    }
}
