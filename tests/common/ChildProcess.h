#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

// The end of a child process: its exit code, or the signal that ended it.
struct ChildEnd_t
{
    bool bEnded = false;
    bool bExited = false;
    int iExitCode = -1;
    int iSignal = 0;
};

// Waits for the child's end within the bound (milliseconds); a child still running then is killed.
inline ChildEnd_t WaitForChild(pid_t pid, int boundMs = 60000)
{
    ChildEnd_t end;
    bool bTimedOut = false;
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd >= 0)
    {
        pollfd waiting{pidFd, POLLIN, 0};
        int ready = 0;
        do
            ready = poll(&waiting, 1, boundMs);
        while (ready < 0 && errno == EINTR);
        close(pidFd);
        bTimedOut = ready <= 0;
        if (bTimedOut)
            kill(pid, SIGKILL);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || bTimedOut)
        return end;
    end.bEnded = true;
    end.bExited = WIFEXITED(status);
    end.iExitCode = end.bExited ? WEXITSTATUS(status) : -1;
    end.iSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// Runs the work in a forked child, which leaves with _exit(work()) unless a signal ends it
// first; the child writes no core file.
inline ChildEnd_t RunInChildProcess(const std::function<int()>& work, int boundMs = 60000)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        _exit(work());
    }
    if (pid < 0)
        return ChildEnd_t{};
    return WaitForChild(pid, boundMs);
}

// The environment of this test program started again to run one of its own cases: this one's, but
// for the variable set to the value and without GoogleTest's sharding, which would otherwise leave
// the one case asked for out of the child's shard.
inline std::vector<std::string> ChildTestEnvironment(const std::string& variable, const std::string& value)
{
    std::vector<std::string> environment;
    for (char** ppEntry = environ; *ppEntry; ++ppEntry)
    {
        const std::string entry(*ppEntry);
        const std::string name = entry.substr(0, entry.find('='));
        if (name != variable && name != "GTEST_TOTAL_SHARDS" && name != "GTEST_SHARD_INDEX")
            environment.push_back(entry);
    }
    environment.push_back(variable + "=" + value);
    return environment;
}
