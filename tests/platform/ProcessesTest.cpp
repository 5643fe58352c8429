#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "common/ChildProcess.h"
#include "common/TemporaryFolder.h"
#include "platform/win/LastError.h"
#include "platform/win/Processes.h"
#include "platform/win/Threads.h"

TEST(ProcessesTest, ProcessIsAliveUntilItHasEnded)
{
    EXPECT_TRUE(IsProcessAlive(GetCurrentProcessId()));
    EXPECT_FALSE(IsProcessAlive(0));
    // A child that ended and was waited for is gone; its id is not reused this soon.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForChild(child).bExited);
    EXPECT_FALSE(IsProcessAlive(static_cast<DWORD>(child)));
}

TEST(ProcessesTest, ArgumentsReachTheProgramWhole)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string fifo = (folder.Path() / "arguments").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    // The shell here is the test's own program; the arguments after it are only data to it.
    CArray<CString> arguments;
    arguments.Add("sh");
    arguments.Add("-c");
    arguments.Add("printf '%s|' \"$@\" > \"$0\"");
    arguments.Add(fifo.c_str());
    arguments.Add("two words");
    arguments.Add("$(touch injected); 'quoted'");
    arguments.Add("--attach");
    ASSERT_TRUE(StartDetachedProcess(arguments));

    std::string received;
    pollfd waiting{reader, POLLIN, 0};
    while (poll(&waiting, 1, 10000) > 0)
    {
        char buffer[256];
        const ssize_t count = read(reader, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    close(reader);
    EXPECT_EQ(received, "two words|$(touch injected); 'quoted'|--attach|");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "injected"));
}

TEST(ProcessesTest, MissingProgramIsReported)
{
    CArray<CString> arguments;
    arguments.Add("zolt-no-such-program-here");
    EXPECT_FALSE(StartDetachedProcess(arguments));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    EXPECT_FALSE(StartDetachedProcess(CArray<CString>()));
}
