#include "platform/win/Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/MonotonicClock.h"

extern char** environ;

namespace
{
bool IsExecutableFile(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Empty when not found.
std::string FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const char* search = std::getenv("PATH");
    const std::string folders = search && *search ? search : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty())
        {
            const std::string candidate = folder + "/" + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// Only calls that are safe between fork and exec in a process with threads.
[[noreturn]] void RunProgram(const char* path, char* const* argv, int reportFd)
{
    const int input = open("/dev/null", O_RDONLY);
    if (input >= 0)
    {
        dup2(input, STDIN_FILENO);
        if (input != STDIN_FILENO)
            close(input);
    }
    execve(path, argv, environ);
    const int error = errno;
    if (write(reportFd, &error, sizeof error) < 0)
        _exit(127);
    _exit(127);
}

bool WaitForExit(pid_t pid, std::int64_t deadline)
{
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        if (MonotonicMilliseconds() >= deadline)
            return false;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}
} // namespace

BOOL IsProcessAlive(DWORD dwProcessId)
{
    if (dwProcessId == 0 || dwProcessId > static_cast<DWORD>(INT32_MAX))
        return FALSE;
    return kill(static_cast<pid_t>(dwProcessId), 0) == 0 || errno == EPERM;
}

BOOL StartDetachedProcess(const CArray<CString>& arguments)
{
    if (arguments.IsEmpty() || arguments[0].IsEmpty())
    {
        errno = EINVAL;
        return FALSE;
    }
    std::vector<std::string> texts;
    std::vector<char*> argv;
    std::string path;
    try
    {
        for (const CString& argument : arguments)
            texts.push_back(AnsiToUtf8(argument));
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        path = FindProgram(texts[0]);
    }
    catch (const std::bad_alloc&)
    {
        errno = ENOMEM;
        return FALSE;
    }
    if (path.empty())
    {
        errno = ENOENT;
        return FALSE;
    }

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return FALSE;
    const pid_t pid = fork();
    if (pid < 0)
    {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        errno = error;
        return FALSE;
    }
    if (pid == 0)
    {
        // The intermediate process ends at once, so the program is nobody's child to wait for.
        setsid();
        const pid_t program = fork();
        if (program == 0)
            RunProgram(path.c_str(), argv.data(), report[1]);
        _exit(program < 0 ? 1 : 0);
    }
    close(report[1]);
    const std::int64_t deadline = MonotonicMilliseconds() + DETACHED_START_TIMEOUT_MS;
    bool bStarted = WaitForExit(pid, deadline);
    int error = bStarted ? 0 : ECHILD;
    if (bStarted)
    {
        // The report pipe closes without a word when the program's image replaced the process.
        pollfd waiting{report[0], POLLIN, 0};
        const std::int64_t remaining = deadline - MonotonicMilliseconds();
        int execError = 0;
        if (poll(&waiting, 1, remaining > 0 ? static_cast<int>(remaining) : 0) <= 0)
            error = ETIMEDOUT;
        else if (read(report[0], &execError, sizeof execError) == static_cast<ssize_t>(sizeof execError))
            error = execError;
        bStarted = error == 0;
    }
    close(report[0]);
    if (!bStarted)
        errno = error;
    return bStarted ? TRUE : FALSE;
}
