#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <set>

#include "common/ProcessLogTest.h"
#include "foundation/Logger.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"

namespace
{
void FixedLocalTime(SYSTEMTIME* pTime)
{
    *pTime = SYSTEMTIME{2024, 3, 2, 12, 9, 5, 3, 12};
}

int LineNumber(const CString& line)
{
    const int start = line.Find('[') + 1;
    CString number = line.Mid(start, line.Find("&nbsp;(") - start);
    number.Replace("&nbsp;", "");
    return std::atoi(number);
}

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLocalTimeHook(FixedLocalTime); }
    void TearDown() override { SetLocalTimeHook(nullptr); }

    CArray<CString> Lines()
    {
        CArray<CString> lines;
        m_logger.CopyLines(&lines);
        return lines;
    }

    CLogger m_logger;
};
} // namespace

TEST_F(LoggerTest, LineCarriesPaddedNumberAndTimeAsHtml)
{
    for (int i = 0; i < 7; ++i)
        m_logger.AddLine("hello");
    const CArray<CString> lines = Lines();
    ASSERT_EQ(lines.GetSize(), 7);
    EXPECT_EQ(lines[0], "<li>[&nbsp;&nbsp;&nbsp;&nbsp;1&nbsp;(&nbsp;&nbsp;09:05:03.012)]&nbsp;hello</li>\n");
    EXPECT_EQ(lines[6], "<li>[&nbsp;&nbsp;&nbsp;&nbsp;7&nbsp;(&nbsp;&nbsp;09:05:03.012)]&nbsp;hello</li>\n");
}

TEST_F(LoggerTest, OnlyWizardColonTextsAreRedAndTextsStayUnescaped)
{
    const struct
    {
        const char* text;
        const char* start;
        const char* end;
    } cases[] = {
        {"WIZARD: step 2", "<li style=\"color:#c00\">[", "]&nbsp;WIZARD: step 2</li>\n"},
        {"[WIZARD] SaveAllData", "<li>[", "]&nbsp;[WIZARD] SaveAllData</li>\n"},
        {"wizard: step", "<li>[", "]&nbsp;wizard: step</li>\n"},
        {"<b>a & b</b>", "<li>[", "]&nbsp;<b>a & b</b></li>\n"},
        {"[C6678] Sending RESET\n", "<li>[", "]&nbsp;[C6678] Sending RESET\n</li>\n"},
    };
    for (const auto& c : cases)
        m_logger.AddLine(c.text);
    const CArray<CString> lines = Lines();
    ASSERT_EQ(lines.GetSize(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < lines.GetSize(); ++i)
    {
        SCOPED_TRACE(cases[i].text);
        const CString start(cases[i].start);
        const CString end(cases[i].end);
        EXPECT_EQ(lines[i].Left(start.GetLength()), start);
        EXPECT_EQ(lines[i].Right(end.GetLength()), end);
    }
}

TEST_F(LoggerTest, KeepsTheLast500LinesAndNeverReusesANumber)
{
    for (int i = 0; i < 501; ++i)
        m_logger.AddLine("x");
    const CArray<CString> lines = Lines();
    ASSERT_EQ(lines.GetSize(), CLogger::LOG_MAX_LINES);
    EXPECT_EQ(LineNumber(lines[0]), 2);
    EXPECT_EQ(LineNumber(lines[499]), 501);
    // Copying for a dump leaves the log as it was.
    EXPECT_EQ(Lines().GetSize(), CLogger::LOG_MAX_LINES);
}

TEST_F(LoggerTest, NumbersOfFiveDigitsAndMoreGetNoLeadingBlank)
{
    for (int i = 0; i < 100000; ++i)
        m_logger.AddLine("x");
    const CArray<CString> lines = Lines();
    EXPECT_EQ(lines[499], "<li>[100000&nbsp;(&nbsp;&nbsp;09:05:03.012)]&nbsp;x</li>\n");
    EXPECT_EQ(lines[498].Left(12), "<li>[99999&n");
}

TEST_F(LoggerTest, LinesFromManyThreadsGetDistinctNumbers)
{
    const auto addLines = [](LPVOID parameter) -> DWORD
    {
        for (int i = 0; i < 300; ++i)
            static_cast<CLogger*>(parameter)->AddLine("worker");
        return 0;
    };
    HANDLE hThreads[4];
    for (HANDLE& hThread : hThreads)
        hThread = CreateThread(nullptr, 0, addLines, &m_logger, 0, nullptr);
    addLines(&m_logger);
    for (HANDLE hThread : hThreads)
    {
        EXPECT_EQ(WaitForSingleObject(hThread, 30000), WAIT_OBJECT_0);
        CloseHandle(hThread);
    }
    std::set<int> numbers;
    for (const CString& line : Lines())
        numbers.insert(LineNumber(line));
    EXPECT_EQ(numbers.size(), 500u);
    EXPECT_EQ(*numbers.rbegin(), 1500);
}

class LogMessageTest : public ProcessLogTest
{
};

TEST(LogMessageWithoutLoggerTest, DoesNothing)
{
    ASSERT_EQ(GetLogger(), nullptr);
    LogMessage("[CTest::Early] %d", 1);
    CLogger logger;
    CArray<CString> lines;
    logger.CopyLines(&lines);
    EXPECT_EQ(lines.GetSize(), 0);
}

TEST_F(LogMessageTest, OnlyTheFirstLoggerMadeReceivesTheLinesWhileItLives)
{
    {
        CLogger second;
        EXPECT_EQ(GetLogger(), m_pLogger.get());
        LogMessage("[CTest::Both] %d", 2);
        CArray<CString> lines;
        second.CopyLines(&lines);
        EXPECT_EQ(lines.GetSize(), 0);
    }
    EXPECT_TRUE(LogContains("[CTest::Both] 2"));
    m_pLogger.reset();
    EXPECT_EQ(GetLogger(), nullptr);
    LogMessage("[CTest::After] %d", 3);
}

TEST_F(LogMessageTest, FormatsInTheCLocaleIntoTheApplicationLog)
{
    LogMessage("[CTest::Value] %g %s", 1.5, "mm");
    const CArray<CString> lines = LogLines();
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(LineNumber(lines[0]), 1);
    EXPECT_GE(lines[0].Find("]&nbsp;[CTest::Value] 1.5 mm</li>\n"), 0);
}
