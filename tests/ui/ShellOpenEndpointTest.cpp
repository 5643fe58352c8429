#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "foundation/Logger.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/ShellOpenEndpoint.h"
#include "platform/win/Array.h"

namespace
{
constexpr int WAIT_BOUND_MS = 10000;

// The commands that reached the GUI thread, and a wait for the next one.
struct Received
{
    std::vector<CString> commands;
    bool bAllOnGuiThread = true;
    QEventLoop* pLoop = nullptr;

    ShellOpenCallback Callback()
    {
        return [this](const CString& command)
        {
            commands.push_back(command);
            bAllOnGuiThread = bAllOnGuiThread && IsGuiThread();
            if (pLoop)
                pLoop->quit();
        };
    }

    // Delivers the GUI's events until count commands have come or the bound runs out.
    bool WaitFor(std::size_t count)
    {
        if (commands.size() >= count)
            return true;
        QEventLoop loop;
        pLoop = &loop;
        QTimer::singleShot(WAIT_BOUND_MS, &loop, &QEventLoop::quit);
        while (commands.size() < count)
        {
            const std::size_t before = commands.size();
            loop.exec();
            if (commands.size() == before)
                break;
        }
        pLoop = nullptr;
        return commands.size() >= count;
    }
};

// Speaks to an endpoint byte by byte, as a damaged or hostile peer would; the answer byte, or 0
// when the endpoint closed the connection without one.
char SendRaw(const std::string& socketPath, const std::string& bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    char answer = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()))
    {
        ::shutdown(fd, SHUT_WR);
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, WAIT_BOUND_MS) == 1 && ::recv(fd, &answer, 1, 0) != 1)
            answer = 0;
    }
    ::close(fd);
    return answer;
}

std::string Request(const std::string& command, std::uint32_t length)
{
    std::string bytes = "ZSO1";
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes + command;
}

std::string Request(const std::string& command)
{
    return Request(command, static_cast<std::uint32_t>(command.size()));
}

class ShellOpenEndpointTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
        ASSERT_TRUE(m_folder.IsValid());
        std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all);
        m_strFolder = CString(m_folder.Path().string().c_str());
    }
    void TearDown() override
    {
        m_pApp.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<CZoltApp> m_pApp;
    CTemporaryFolder m_folder;
    CString m_strFolder;
};
} // namespace

TEST_F(ShellOpenEndpointTest, ASecondStartHandsItsFileToTheFirst)
{
    Received received;
    CShellOpenEndpoint first(m_strFolder);
    ASSERT_EQ(first.Listen(received.Callback()), SHELL_OPEN_LISTENING);
    EXPECT_TRUE(first.IsListening());

    CShellOpenEndpoint second(m_strFolder);
    EXPECT_EQ(second.Listen(received.Callback()), SHELL_OPEN_OTHER_INSTANCE);
    EXPECT_FALSE(second.IsListening());
    const CString command = MakeShellOpenCommand("/data/scan \xB5m (2).stp");
    EXPECT_TRUE(second.SendCommand(command));
    // A worker may hand a command too.
    EXPECT_EQ(
        RunOnWorkerWithEvents([&second] { return static_cast<DWORD>(second.SendCommand("Open(/b.stp*2)")); }),
        DWORD(TRUE));

    ASSERT_TRUE(received.WaitFor(2));
    EXPECT_EQ(received.commands[0], command);
    EXPECT_EQ(received.commands[1], CString("Open(/b.stp*2)"));
    EXPECT_TRUE(received.bAllOnGuiThread);
    CString path;
    EXPECT_TRUE(ParseShellOpenCommand(received.commands[0], &path));
    EXPECT_EQ(path, CString("/data/scan \xB5m (2).stp"));

    // Once the first has ended, the next start listens in its place.
    first.Close();
    EXPECT_FALSE(std::filesystem::exists(first.GetSocketPath().GetString()));
    EXPECT_FALSE(second.SendCommand(command));
    EXPECT_TRUE(LogContains("[CShellOpenEndpoint::SendCommand] No instance listens"));
    EXPECT_EQ(second.Listen(received.Callback()), SHELL_OPEN_LISTENING);
    EXPECT_TRUE(first.SendCommand(command));
    EXPECT_TRUE(received.WaitFor(3));
}

TEST_F(ShellOpenEndpointTest, ASocketLeftByACrashedInstanceIsReplaced)
{
    CShellOpenEndpoint endpoint(m_strFolder);
    const std::string socketPath = endpoint.GetSocketPath().GetString();
    // Bound and closed without removal, as an instance that crashed leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::is_socket(socketPath));

    Received received;
    CShellOpenEndpoint other(m_strFolder);
    EXPECT_FALSE(other.SendCommand("Open(/a.stp)"));
    ASSERT_EQ(endpoint.Listen(received.Callback()), SHELL_OPEN_LISTENING);
    EXPECT_TRUE(LogContains("[CShellOpenEndpoint::Listen] Stale socket of an ended instance removed"));
    EXPECT_TRUE(other.SendCommand("Open(/a.stp)"));
    ASSERT_TRUE(received.WaitFor(1));
    EXPECT_EQ(received.commands[0], CString("Open(/a.stp)"));
}

TEST_F(ShellOpenEndpointTest, MalformedRequestsAreRefusedAndTheEndpointGoesOn)
{
    Received received;
    CShellOpenEndpoint endpoint(m_strFolder);
    ASSERT_EQ(endpoint.Listen(received.Callback()), SHELL_OPEN_LISTENING);
    const std::string socketPath = endpoint.GetSocketPath().GetString();

    struct Case
    {
        const char* name;
        std::string bytes;
        char expected;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"wrong magic", std::string("HELO\x06\0\0\0Open()", 14), 'R',
         "[CShellOpenEndpoint::Serve] Malformed request refused"},
        {"over-long", Request(std::string(SHELL_OPEN_MAX_COMMAND_LENGTH + 1, 'a')), 'R',
         "[CShellOpenEndpoint::Serve] Command of 4097 bytes refused (at most 4096)"},
        {"empty", Request(""), 'R', "[CShellOpenEndpoint::Serve] Command of 0 bytes refused"},
        {"absurd length", Request("Open(/a)", 0xFFFFFFFFu), 'R', "Command of 4294967295 bytes refused"},
        {"cut short", Request("Open(/a)", 100), 0, "[CShellOpenEndpoint::Serve] Command cut short"},
        {"header cut short", std::string("ZSO1\x02", 5), 0,
         "[CShellOpenEndpoint::Serve] Request not received"},
        {"line break", Request("Open(/a\nrm)"), 'R', "[CShellOpenEndpoint::Serve] Malformed command refused"},
        {"zero byte", Request(std::string("Open(/a\0b)", 10)), 'R', "Malformed command refused"},
        {"not a command", Request("/data/a.stp"), 'R', "Malformed command refused"},
        {"unclosed bracket", Request("[open(\"/a\")"), 'R', "Malformed command refused"},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(SendRaw(socketPath, test.bytes), test.expected) << test.name;
        EXPECT_TRUE(LogContains(test.logged)) << test.name;
    }
    EXPECT_EQ(SendRaw(socketPath, Request("Open(/good.stp)")), 'A');
    ASSERT_TRUE(received.WaitFor(1));
    // Nothing refused was delivered, even later.
    QCoreApplication::processEvents();
    ASSERT_EQ(received.commands.size(), 1u);
    EXPECT_EQ(received.commands[0], CString("Open(/good.stp)"));
}

TEST_F(ShellOpenEndpointTest, CommandsAreCheckedBeforeTheyAreSent)
{
    EXPECT_TRUE(IsValidShellCommand(MakeShellOpenCommand("/a.stp")));
    EXPECT_TRUE(IsValidShellCommand("Open(C:\\data\\a.stp*2)"));
    EXPECT_FALSE(IsValidShellCommand(""));
    EXPECT_FALSE(IsValidShellCommand("Open(/a\tb)"));
    EXPECT_FALSE(IsValidShellCommand("(/a)"));
    EXPECT_TRUE(IsValidShellCommand(MakeShellOpenCommand(CString('a', SHELL_OPEN_MAX_COMMAND_LENGTH - 10))));
    const CString longCommand = MakeShellOpenCommand(CString('a', SHELL_OPEN_MAX_COMMAND_LENGTH - 9));
    EXPECT_FALSE(IsValidShellCommand(longCommand));

    Received received;
    CShellOpenEndpoint endpoint(m_strFolder);
    ASSERT_EQ(endpoint.Listen(received.Callback()), SHELL_OPEN_LISTENING);
    EXPECT_FALSE(endpoint.SendCommand(longCommand));
    EXPECT_TRUE(LogContains("[CShellOpenEndpoint::SendCommand] Malformed or over-long command not sent"));

    CString path;
    EXPECT_FALSE(ParseShellOpenCommand("Open(/a.stp)", &path));
    EXPECT_FALSE(ParseShellOpenCommand("[open(\")]", &path));
    EXPECT_TRUE(ParseShellOpenCommand("[OPEN(\"/a \"b\".stp\")]", &path));
    EXPECT_EQ(path, CString("/a \"b\".stp"));
}

TEST_F(ShellOpenEndpointTest, OnlyAPrivateFolderOfTheUserHoldsAnEndpoint)
{
    std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::group_exec);
    Received received;
    CShellOpenEndpoint endpoint(m_strFolder);
    EXPECT_EQ(endpoint.Listen(received.Callback()), SHELL_OPEN_UNAVAILABLE);
    EXPECT_FALSE(endpoint.SendCommand("Open(/a)"));
    EXPECT_TRUE(LogContains("is not a folder private to this user"));

    std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all);
    m_folder.WriteFile("shell-open.socket", "not a socket");
    EXPECT_EQ(endpoint.Listen(received.Callback()), SHELL_OPEN_UNAVAILABLE);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_folder.Path() / "shell-open.socket"));

    const CString folder = GetShellOpenFolder();
    ASSERT_FALSE(folder.IsEmpty());
    struct stat info;
    ASSERT_EQ(::lstat(folder.GetString(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(GetShellOpenFolder(), folder);
}

TEST_F(ShellOpenEndpointTest, APeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to start a peer under another user id";
    Received received;
    CShellOpenEndpoint endpoint(m_strFolder);
    ASSERT_EQ(endpoint.Listen(received.Callback()), SHELL_OPEN_LISTENING);
    // Open the way for the other user, so that only the endpoint's own check stands.
    const std::string socketPath = endpoint.GetSocketPath().GetString();
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(socketPath.c_str(), 0777), 0);

    const std::string request = Request("Open(/etc/shadow)");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Only calls that are safe after fork in a threaded process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            ::_exit(0);
        pollfd entry{fd, POLLIN, 0};
        char answer = 0;
        const bool bAnswered = ::poll(&entry, 1, WAIT_BOUND_MS) == 1 && ::recv(fd, &answer, 1, 0) == 1;
        ::_exit(bAnswered ? 4 : 0);
    }
    int iStatus = 0;
    ASSERT_EQ(RunOnWorkerWithEvents([child, &iStatus]
                                    { return static_cast<DWORD>(::waitpid(child, &iStatus, 0)); }),
              static_cast<DWORD>(child));
    ASSERT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(WEXITSTATUS(iStatus), 0);
    EXPECT_TRUE(LogContains("[CShellOpenEndpoint::Serve] Connection of another user refused"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.commands.empty());
}
