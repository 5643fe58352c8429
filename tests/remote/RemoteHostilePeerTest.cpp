#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "platform/win/Time.h"
#include "remote/RemoteServerTest.h"

namespace
{
constexpr char VERSION_ANSWER[] = "[ack] Ok. \"Zolt 5.0 Develop 9.1 January 2018\"";
// How soon the next client is served once a hostile one is gone.
constexpr DWORD NEXT_CLIENT_BOUND_MS = 1000;

long long ResidentBytes()
{
    long long llPages = 0;
    long long llResident = 0;
    std::ifstream("/proc/self/statm") >> llPages >> llResident;
    return llResident * sysconf(_SC_PAGESIZE);
}
} // namespace

// The address sanitizer holds freed blocks back (256 MB by default) before their memory serves
// again, so how much of it the memory bounds below counted depended on the cases run before them in
// the same process: a small quarantine leaves the program's own memory to be measured.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8";
}

class RemoteHostilePeerTest : public RemoteServerTest
{
protected:
    // A new client asks for the version and is answered within the bound.
    void ExpectNextClientServed()
    {
        CLoopbackClient next;
        ASSERT_TRUE(next.Connect(m_pSettings->GetCommandsPort()));
        ASSERT_TRUE(next.Send("zolt_get_version$"));
        EXPECT_EQ(m_notifications.ReadText(NEXT_CLIENT_BOUND_MS), VERSION_ANSWER);
    }
};

TEST_F(RemoteHostilePeerTest, GarbageWithoutADollarLeavesNothingBehindOnceItsClientIsGone)
{
    std::mt19937 random(7);
    std::string strGarbage(64 * 1024, '\0');
    for (char& c : strGarbage)
    {
        c = static_cast<char>(random() & 0xFF);
        if (c == '$')
            c = '#';
    }
    ASSERT_TRUE(m_commands.Send(strGarbage));
    m_commands.Close();
    ExpectNextClientServed();
}

TEST_F(RemoteHostilePeerTest, AHundredMegabytesWithoutADollarDropTheClientAndMemoryStaysSmall)
{
    const long long llBefore = ResidentBytes();
    const std::string strChunk(64 * 1024, 'x');
    long long llSent = 0;
    while (llSent < 100LL * 1024 * 1024 && m_commands.Send(strChunk))
        llSent += static_cast<long long>(strChunk.size());
    EXPECT_LT(llSent, 100LL * 1024 * 1024) << "the program stopped taking bytes";
    EXPECT_TRUE(m_commands.WaitForClose());
    EXPECT_TRUE(LogContains("bytes without \"$\": the line is dropped and the client disconnected"));
    EXPECT_LT(ResidentBytes() - llBefore, 10LL * 1024 * 1024);
    m_commands.Close();
    ExpectNextClientServed();
}

TEST_F(RemoteHostilePeerTest, LongLinesToAClientThatNeverReadsDropItAtTheByteBoundAndMemoryStaysSmall)
{
    // Each line's tag comes back in its answer: nearly a megabyte a line, none of it read.
    const long long llBefore = ResidentBytes();
    ASSERT_TRUE(m_commands.SetSendBound(5000));
    const std::string strLine = "{" + std::string(REMOTE_MAX_LINE_BYTES - 64, 't') + "} zolt_get_version$";
    long long llSent = 0;
    while (llSent < 600LL * 1024 * 1024 && m_commands.Send(strLine))
        llSent += static_cast<long long>(strLine.size());
    EXPECT_TRUE(m_commands.WaitForClose());
    EXPECT_TRUE(
        LogContains("bytes of commands wait: the unfinished line is dropped and the client disconnected"));
    // The two queues hold at most their bound each; the copies of the lines and answers on their
    // way and the sanitizer's small quarantine come on top. Unbounded queues grow past 270 MB.
    EXPECT_LT(ResidentBytes() - llBefore, 13 * REMOTE_MAX_QUEUED_BYTES);
}

TEST_F(RemoteHostilePeerTest, ASilentClientKeepsTheNextWaitingUntilItLeaves)
{
    CLoopbackClient next;
    ASSERT_TRUE(next.Connect(m_pSettings->GetCommandsPort()));
    ASSERT_TRUE(next.Send("zolt_get_version$"));
    EXPECT_EQ(m_notifications.ReadTexts(1, 300).size(), 0u) << "one client at a time";
    m_commands.Close();
    EXPECT_EQ(m_notifications.ReadText(NEXT_CLIENT_BOUND_MS), VERSION_ANSWER);
}

TEST_F(RemoteHostilePeerTest, AHalfClosedClientGetsItsCommandRunAndIsLetGo)
{
    ASSERT_TRUE(m_commands.Send("{1} zolt_get_version$"));
    m_commands.ShutDownSending();
    EXPECT_EQ(m_notifications.ReadText(), "[ack] {1} Ok. \"Zolt 5.0 Develop 9.1 January 2018\"");
    EXPECT_TRUE(m_commands.WaitForClose());
    ExpectNextClientServed();
}

TEST_F(RemoteHostilePeerTest, AClientLeavingMidLineLeavesNoTextToTheNext)
{
    ASSERT_TRUE(m_commands.Send("zolt_get_ver"));
    m_commands.Close();
    CLoopbackClient next;
    ASSERT_TRUE(next.Connect(m_pSettings->GetCommandsPort()));
    ASSERT_TRUE(next.Send("sion$"));
    EXPECT_EQ(m_notifications.ReadText(NEXT_CLIENT_BOUND_MS), "[ack] Unknown command.");
}

TEST_F(RemoteHostilePeerTest, AClientLeavingMidCommandHasItAnsweredBeforeTheNextClientsCommand)
{
    ASSERT_TRUE(m_commands.Send("{1} wait 300$"));
    m_commands.Close();
    CLoopbackClient next;
    ASSERT_TRUE(next.Connect(m_pSettings->GetCommandsPort()));
    ASSERT_TRUE(next.Send("{2} zolt_get_version$"));
    EXPECT_EQ(
        m_notifications.ReadTexts(2, NEXT_CLIENT_BOUND_MS),
        (std::vector<std::string>{"[ack] {1} Ok.", "[ack] {2} Ok. \"Zolt 5.0 Develop 9.1 January 2018\""}));
}

TEST_F(RemoteHostilePeerTest, ManyLinesAtOnceAreAllAnsweredInOrderWhileTheClientReads)
{
    std::string strLines;
    for (int i = 0; i < 2000; ++i)
        strLines += "{" + std::to_string(i) + "} wait 0$";
    ASSERT_TRUE(m_commands.Send(strLines));
    const std::vector<std::string> texts = m_notifications.ReadTexts(2000);
    ASSERT_EQ(texts.size(), 2000u);
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(texts[static_cast<std::size_t>(i)], "[ack] {" + std::to_string(i) + "} Ok.");
}

TEST_F(RemoteHostilePeerTest, AResetClosesTheClientAndItsUnfinishedText)
{
    ASSERT_TRUE(m_commands.Send("zolt_get_"));
    ASSERT_TRUE(CameTrue([this] { return CommandsServer()->IsConnected(); }));
    CommandsServer()->ResetConnection();
    EXPECT_TRUE(m_commands.WaitForClose());
    m_commands.Close();
    CLoopbackClient next;
    ASSERT_TRUE(next.Connect(m_pSettings->GetCommandsPort()));
    ASSERT_TRUE(next.Send("version$"));
    EXPECT_EQ(m_notifications.ReadText(NEXT_CLIENT_BOUND_MS), "[ack] Unknown command.");
}
