#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "common/TestChild.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/win/LogSink.h"

namespace
{
// The child runs only when a test of this file starts it, with the case in this variable.
const char CHILD_VARIABLE[] = "ZOLT_TERMINATION_CHILD";
const char CHILD_TEST[] = "TerminationSignalsChild.Runs";
// The bound of the child that tests it.
constexpr DWORD SHORT_EXIT_TIMEOUT_MS = 50;

// The child's request tells the parent the signal's number, or 0 when it ran off the GUI thread.
bool g_bRequested = false;
void TellRequest(int iSignal)
{
    g_bRequested = true;
    const char byte = IsGuiThread() ? static_cast<char>(iSignal) : 0;
    EXPECT_EQ(::write(CHILD_WRITE_FD, &byte, 1), 1);
}

void LogToParent(const CString& line)
{
    const std::string text = std::string(line.GetString()) + "\n";
    EXPECT_EQ(::write(CHILD_WRITE_FD, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

using SignalHandler_t = void (*)(int);
SignalHandler_t HandlerOf(int iSignal)
{
    struct sigaction current = {};
    sigaction(iSignal, nullptr, &current);
    return current.sa_handler;
}

// Starts the child with the case, waits for it to be ready and sends it the signal.
struct SignalledChild_t
{
    SignalledChild_t(const char* pszCase, int iSignal) : child(CHILD_VARIABLE, CHILD_TEST, pszCase)
    {
        bReady = child.Started() && child.WaitForSign() && ::kill(child.Pid(), iSignal) == 0;
    }
    CTestChild child;
    bool bReady = false;
};
} // namespace

TEST(TerminationSignalsTest, EachSignalBecomesOneRequestOnTheGuiThreadOfTheProcess)
{
    for (const int iSignal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(iSignal);
        SignalledChild_t signalled("request", iSignal);
        ASSERT_TRUE(signalled.bReady);
        EXPECT_EQ(signalled.child.ReadToEnd(), std::string(1, static_cast<char>(iSignal)));
        const ChildEnd_t end = signalled.child.End();
        EXPECT_TRUE(end.bExited);
        EXPECT_EQ(end.iExitCode, 0);
    }
}

TEST(TerminationSignalsTest, AProcessStillThereAtTheBoundEndsByTheSignalWithALogLine)
{
    SignalledChild_t signalled("bound", SIGTERM);
    ASSERT_TRUE(signalled.bReady);
    const std::string text = signalled.child.ReadToEnd();
    EXPECT_NE(text.find(static_cast<char>(SIGTERM)), std::string::npos);
    EXPECT_NE(text.find("[TerminationSignals] Signal 15: the program is asked to close"), std::string::npos);
    EXPECT_NE(
        text.find("[TerminationSignals] The program did not end within 50 ms of signal 15: it ends now"),
        std::string::npos)
        << text;
    const ChildEnd_t end = signalled.child.End();
    ASSERT_TRUE(end.bEnded);
    EXPECT_EQ(end.iSignal, SIGTERM);
}

TEST(TerminationSignalsTest, ASecondSignalEndsTheProcessAtOnce)
{
    SignalledChild_t signalled("second", SIGTERM);
    ASSERT_TRUE(signalled.bReady);
    // The request has run: the close is under way, its bound far off.
    ASSERT_TRUE(signalled.child.WaitForSign());
    ASSERT_EQ(::kill(signalled.child.Pid(), SIGINT), 0);
    const ChildEnd_t end = signalled.child.End();
    ASSERT_TRUE(end.bEnded);
    EXPECT_EQ(end.iSignal, SIGINT);
}

TEST(TerminationSignalsTest, RemovalGivesTheSignalsTheirEarlierHandlingBack)
{
    CTestChild child(CHILD_VARIABLE, CHILD_TEST, "removed");
    ASSERT_TRUE(child.Started());
    const ChildEnd_t end = child.End();
    EXPECT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
}

class TerminationSignalsGuiTest : public GuiTest
{
};

TEST_F(TerminationSignalsGuiTest, IsNotInstalledFromAnotherThread)
{
    const DWORD dwInstalled = RunOnWorkerWithEvents(
        [] { return static_cast<DWORD>(InstallTerminationHandler([](int) {}, SHORT_EXIT_TIMEOUT_MS)); });
    EXPECT_EQ(dwInstalled, static_cast<DWORD>(FALSE));
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
}

// Started by the tests above in a process of its own.
TEST(TerminationSignalsChild, Runs)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by the TerminationSignalsTest tests";
    const std::string strCase = ChildArguments(CHILD_VARIABLE).at(0);
    ASSERT_TRUE(CGuiApplication::StartForTests());
    if (strCase == "removed")
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ASSERT_EQ(sigaction(SIGHUP, &ignore, nullptr), 0);
        ASSERT_TRUE(InstallTerminationHandler([](int) { ADD_FAILURE() << "a request after removal"; }));
        EXPECT_NE(HandlerOf(SIGHUP), SIG_IGN);
        RemoveTerminationHandler();
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
        EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
        // Ignored as before: the process goes on, and no request comes.
        ASSERT_EQ(raise(SIGHUP), 0);
        PumpPendingMessages();
        return;
    }
    if (strCase == "bound")
        SetLogSink(&LogToParent);
    const DWORD dwBound = strCase == "bound" ? SHORT_EXIT_TIMEOUT_MS : TERMINATION_EXIT_TIMEOUT_MS;
    ASSERT_TRUE(InstallTerminationHandler(&TellRequest, dwBound));
    ASSERT_TRUE(SignToParent());
    ASSERT_TRUE(PumpMessagesUntil([] { return g_bRequested; }, CHILD_TEST_BOUND_MS));
    if (strCase == "request")
    {
        RemoveTerminationHandler();
        return;
    }
    // The bound, or the parent's second signal, ends the process while it waits here.
    PumpMessagesUntil([] { return false; }, CHILD_TEST_BOUND_MS);
    ADD_FAILURE() << "the process was not ended";
}
