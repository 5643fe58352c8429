#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/ChildProcess.h"

// Descriptors of a test child's pipes: it writes to the first, reads from the second.
inline constexpr int CHILD_WRITE_FD = 3;
inline constexpr int CHILD_READ_FD = 4;
// How long a parent waits for its child's sign, its words or its end.
inline constexpr int CHILD_TEST_BOUND_MS = 20000;

// Starts this test program again with one of its tests, the variable set to the value, and two
// pipes at CHILD_WRITE_FD and CHILD_READ_FD. fork is followed at once by exec, so that the child
// inherits nothing of the threads of this process. The child test runs only when it finds the
// variable set.
class CTestChild
{
public:
    CTestChild(const char* pszVariable, const char* pszTest, const std::string& value)
    {
        int toParent[2] = {-1, -1};
        int toChild[2] = {-1, -1};
        if (::pipe2(toParent, O_CLOEXEC) != 0 || ::pipe2(toChild, O_CLOEXEC) != 0)
            return;
        char executable[4096] = {};
        const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
        if (length <= 0)
            return;
        const std::string filter = std::string("--gtest_filter=") + pszTest;
        std::vector<std::string> environment = ChildTestEnvironment(pszVariable, value);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {executable, const_cast<char*>(filter.c_str()), nullptr};
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(toParent[1], CHILD_WRITE_FD);
            ::dup2(toChild[0], CHILD_READ_FD);
            ::execve(executable, argv, envp.data());
            _exit(127);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        m_iFromChild = toParent[0];
        m_iToChild = toChild[1];
    }
    ~CTestChild()
    {
        Release();
        if (m_iFromChild >= 0)
            ::close(m_iFromChild);
        if (m_pid > 0)
            WaitForChild(m_pid, 1000);
    }
    CTestChild(const CTestChild&) = delete;
    CTestChild& operator=(const CTestChild&) = delete;

    bool Started() const { return m_pid > 0; }
    // Waits for the child's sign, within the bound; false when it ended or the bound ran out.
    bool WaitForSign(int boundMs = CHILD_TEST_BOUND_MS)
    {
        char sign = 0;
        return WaitReadable(boundMs) && ::read(m_iFromChild, &sign, 1) == 1;
    }
    // Everything the child writes until its end closes the pipe, or until the bound runs out.
    std::string ReadToEnd(int boundMs = CHILD_TEST_BOUND_MS)
    {
        std::string text;
        char buffer[4096];
        ssize_t count = 0;
        while (WaitReadable(boundMs) && (count = ::read(m_iFromChild, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }
    // The child's pipe from this process ends: its sign to go on.
    void Release()
    {
        if (m_iToChild >= 0)
            ::close(m_iToChild);
        m_iToChild = -1;
    }
    ChildEnd_t End(int boundMs = CHILD_TEST_BOUND_MS)
    {
        Release();
        const ChildEnd_t end = WaitForChild(m_pid, boundMs);
        m_pid = -1;
        return end;
    }
    pid_t Pid() const { return m_pid; }

private:
    bool WaitReadable(int boundMs)
    {
        pollfd entry{m_iFromChild, POLLIN, 0};
        int ready = 0;
        do
            ready = ::poll(&entry, 1, boundMs);
        while (ready < 0 && errno == EINTR);
        return ready > 0;
    }

    pid_t m_pid = -1;
    int m_iFromChild = -1;
    int m_iToChild = -1;
};

// Parts of the value a child was given in the variable, separated by "|".
inline std::vector<std::string> ChildArguments(const char* pszVariable)
{
    std::vector<std::string> parts;
    const char* pszValue = std::getenv(pszVariable);
    std::string value = pszValue ? pszValue : "";
    std::size_t start = 0;
    for (std::size_t bar = value.find('|'); bar != std::string::npos; bar = value.find('|', start))
    {
        parts.push_back(value.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(value.substr(start));
    return parts;
}

// In the child: one byte to the parent.
inline bool SignToParent()
{
    const char sign = 1;
    return ::write(CHILD_WRITE_FD, &sign, 1) == 1;
}
