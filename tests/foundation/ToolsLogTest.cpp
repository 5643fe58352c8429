#include "foundation/ToolsLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/TestChild.h"
#include "foundation/Logger.h"
#include "platform/win/Files.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"

namespace fs = std::filesystem;

namespace
{
// A child writes lines as one run of the program, in the temporary folder of the runtime folder
// it is given: "runtime|file|line|line...".
const char CHILD_VARIABLE[] = "ZOLT_TOOLS_LOG_CHILD";
const char CHILD_TEST[] = "ToolsLogChild.WritesOneRun";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path TempFolder()
{
    char szTemp[MAX_SYSTEM_PATH] = {};
    GetTempPathA(sizeof szTemp, szTemp);
    return fs::path(szTemp);
}

// One run of the program writing the lines to the file, in a process of its own.
bool RunWriting(const fs::path& runtime, const std::string& file, const std::vector<std::string>& lines)
{
    std::string value = runtime.string() + "|" + file;
    for (const std::string& line : lines)
        value += "|" + line;
    CTestChild child(CHILD_VARIABLE, CHILD_TEST, value);
    if (!child.Started())
        return false;
    const ChildEnd_t end = child.End();
    return end.bExited && end.iExitCode == 0;
}

TEST(ToolsLogTest, EachRunStartsItsFilesAfresh)
{
    // Both runs meet in one private runtime folder, as two runs of a user's session do.
    CTemporaryFolder runtime;
    ASSERT_TRUE(runtime.IsValid());
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    const fs::path log = runtime.Path() / "zolt" / "mailbox.log";
    ASSERT_TRUE(RunWriting(runtime.Path(), "mailbox.log", {"first", "second"}));
    EXPECT_EQ(ReadBytes(log), "first\r\nsecond\r\n");
    ASSERT_TRUE(RunWriting(runtime.Path(), "mailbox.log", {"third"}));
    EXPECT_EQ(ReadBytes(log), "third\r\n");
}

TEST(ToolsLogTest, LinesWithSecondsCountFromTheRunsFirstLine)
{
    const fs::path log = TempFolder() / "seconds.log";
    WriteToolsLog("seconds.log", "started", true);
    WriteToolsLog("seconds.log", "plain", false);
    const std::string text = ReadBytes(log);
    // The run's first line was written before; whole seconds since then, never negative.
    EXPECT_TRUE(std::regex_match(text, std::regex("started: [0-9]+ s\r\nplain\r\n"))) << text;
    fs::remove(log);
}

TEST(ToolsLogTest, NamesThatLeaveTheTemporaryFolderAreRefused)
{
    CLogger logger;
    const fs::path outside = TempFolder().parent_path().parent_path() / "escaped.log";
    for (const char* name : {"../escaped.log", "a/b.log", "/tmp/absolute.log", "..", ""})
    {
        WriteToolsLog(name, "line", false);
        EXPECT_TRUE(LogContains(CString("[WriteToolsLog] Refused the log name \"") + name + "\"")) << name;
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists("/tmp/absolute.log"));
}

TEST(ToolsLogTest, WritersOfSeveralThreadsTakeTurns)
{
    CreateToolsLogMutex();
    const fs::path log = TempFolder() / "threads.log";
    constexpr int LINES = 200;
    const auto write = [](const char* text)
    {
        return [text]() -> DWORD
        {
            for (int i = 0; i < LINES; ++i)
                WriteToolsLog("threads.log", text, false);
            return 0;
        };
    };
    // The first line of the run makes the file; the threads race for everything after it.
    WriteToolsLog("threads.log", "begin", false);
    HANDLE hThreads[2] = {};
    struct Work
    {
        std::function<DWORD()> body;
    };
    Work works[2] = {{write("aaaaaaaaaaaaaaaa")}, {write("bbbbbbbbbbbbbbbb")}};
    const auto trampoline = [](LPVOID parameter) -> DWORD { return static_cast<Work*>(parameter)->body(); };
    for (int i = 0; i < 2; ++i)
        hThreads[i] = CreateThread(nullptr, 0, trampoline, &works[i], 0, nullptr);
    for (HANDLE hThread : hThreads)
    {
        ASSERT_NE(hThread, nullptr);
        EXPECT_EQ(WaitForSingleObject(hThread, 20000), WAIT_OBJECT_0);
        CloseHandle(hThread);
    }
    DeleteToolsLogMutex();
    std::istringstream lines(ReadBytes(log));
    int a = 0;
    int b = 0;
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "begin\r");
    while (std::getline(lines, line))
    {
        a += line == "aaaaaaaaaaaaaaaa\r";
        b += line == "bbbbbbbbbbbbbbbb\r";
    }
    EXPECT_EQ(a, LINES);
    EXPECT_EQ(b, LINES);
    fs::remove(log);
}

// Started by the tests above in a process of its own.
TEST(ToolsLogChild, WritesOneRun)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by the ToolsLogTest tests";
    const std::vector<std::string> arguments = ChildArguments(CHILD_VARIABLE);
    ASSERT_GE(arguments.size(), 2u);
    // Before the first look at the temporary folder, which the process keeps afterwards.
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", arguments[0].c_str(), 1), 0);
    CreateToolsLogMutex();
    for (std::size_t i = 2; i < arguments.size(); ++i)
        WriteToolsLog(arguments[1].c_str(), arguments[i].c_str(), false);
    DeleteToolsLogMutex();
}
} // namespace
