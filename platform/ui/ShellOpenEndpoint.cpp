#include "platform/ui/ShellOpenEndpoint.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/ui/GuiThread.h"
#include "platform/win/Files.h"
#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"

namespace
{
// A request is the magic, the command's length (4 bytes, little-endian) and the command; the
// answer is one byte.
constexpr char REQUEST_MAGIC[4] = {'Z', 'S', 'O', '1'};
constexpr std::size_t REQUEST_HEADER_SIZE = 8;
constexpr char ANSWER_ACCEPTED = 'A';
constexpr char ANSWER_REFUSED = 'R';
constexpr int LISTEN_BACKLOG = 8;
// How often a connection is tried again while the listening instance is still setting up.
constexpr int CONNECT_RETRY_MS = 50;
// The listening thread looks at its stop flag at least this often.
constexpr int STOP_CHECK_MS = 1000;

using Clock = std::chrono::steady_clock;

class CFileDescriptor
{
public:
    CFileDescriptor() = default;
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor() { Reset(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

bool IsPrivateFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un* pAddress)
{
    std::memset(pAddress, 0, sizeof *pAddress);
    pAddress->sun_family = AF_UNIX;
    if (path.size() >= sizeof pAddress->sun_path)
        return false;
    std::memcpy(pAddress->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool IsPeerOfThisUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof credentials && credentials.uid == ::geteuid();
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the socket to become ready until the deadline, giving up early when stop is set.
// 1 ready, 0 out of time or stopped, -1 error or hang-up without data.
int WaitReady(int fd, short events, Clock::time_point deadline, const std::atomic<bool>* pStop)
{
    for (;;)
    {
        if (pStop && *pStop)
            return 0;
        const int iLeft = MillisecondsLeft(deadline);
        if (iLeft == 0)
            return 0;
        pollfd entry{fd, events, 0};
        const int iResult = ::poll(&entry, 1, pStop && iLeft > STOP_CHECK_MS ? STOP_CHECK_MS : iLeft);
        if (iResult < 0 && errno == EINTR)
            continue;
        if (iResult < 0)
            return -1;
        if (iResult == 0)
            continue;
        if (entry.revents & events)
            return 1;
        return -1;
    }
}

// TRUE when all the bytes moved before the deadline.
bool Transfer(int fd, char* pBytes, std::size_t size, bool bSend, Clock::time_point deadline,
              const std::atomic<bool>* pStop)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t moved = bSend ? ::send(fd, pBytes + done, size - done, MSG_NOSIGNAL)
                                    : ::recv(fd, pBytes + done, size - done, 0);
        if (moved > 0)
        {
            done += static_cast<std::size_t>(moved);
            continue;
        }
        if (moved == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (WaitReady(fd, bSend ? POLLOUT : POLLIN, deadline, pStop) != 1)
            return false;
    }
    return true;
}

bool HasDdeShape(const CString& command)
{
    const int iLength = command.GetLength();
    if (iLength < 3)
        return false;
    const char first = command[0];
    const char last = command[iLength - 1];
    if (first == '[')
        return last == ']';
    const bool bLetter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    return bLetter && last == ')' && command.Find('(') > 0;
}

bool TakeLock(const std::string& path, CFileDescriptor* pLock)
{
    pLock->Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!pLock->IsValid())
        return false;
    if (::flock(pLock->Get(), LOCK_EX | LOCK_NB) == 0)
        return true;
    const int iError = errno;
    pLock->Reset();
    errno = iError;
    return false;
}
} // namespace

struct CShellOpenEndpoint::State
{
    std::mutex mutex;
    CFileDescriptor lock;
    CFileDescriptor listener;
    CFileDescriptor wakeRead;
    CFileDescriptor wakeWrite;
    std::thread thread;
    std::atomic<bool> bStop{false};
    // Read and written on the GUI thread only, where the commands are delivered.
    bool bDelivering = false;
    ShellOpenCallback callback;
    std::string socketPath;
};

namespace
{
using State = CShellOpenEndpoint::State;

void Deliver(const std::shared_ptr<State>& pState, const CString& command)
{
    const bool bPosted = PostToGuiThread(
        [pState, command]
        {
            if (pState->bDelivering && pState->callback)
                pState->callback(command);
        });
    if (!bPosted)
        LogMessage("[CShellOpenEndpoint::Serve] No GUI thread to give the command to");
}

// One connection: the peer's request read within the bound, checked and answered.
void Serve(const std::shared_ptr<State>& pState, int fd)
{
    if (!IsPeerOfThisUser(fd))
    {
        LogMessage("[CShellOpenEndpoint::Serve] Connection of another user refused");
        return;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(SHELL_OPEN_IO_TIMEOUT_MS);
    char answer = ANSWER_REFUSED;
    char header[REQUEST_HEADER_SIZE];
    if (!Transfer(fd, header, sizeof header, false, deadline, &pState->bStop))
    {
        LogMessage("[CShellOpenEndpoint::Serve] Request not received within %u ms", SHELL_OPEN_IO_TIMEOUT_MS);
        return;
    }
    if (std::memcmp(header, REQUEST_MAGIC, sizeof REQUEST_MAGIC) != 0)
    {
        LogMessage("[CShellOpenEndpoint::Serve] Malformed request refused");
        Transfer(fd, &answer, 1, true, deadline, &pState->bStop);
        return;
    }
    const auto* pLength = reinterpret_cast<const unsigned char*>(header + sizeof REQUEST_MAGIC);
    const DWORD dwLength = static_cast<DWORD>(pLength[0]) | static_cast<DWORD>(pLength[1]) << 8 |
                           static_cast<DWORD>(pLength[2]) << 16 | static_cast<DWORD>(pLength[3]) << 24;
    if (dwLength == 0 || dwLength > static_cast<DWORD>(SHELL_OPEN_MAX_COMMAND_LENGTH))
    {
        LogMessage("[CShellOpenEndpoint::Serve] Command of %u bytes refused (at most %d)", dwLength,
                   SHELL_OPEN_MAX_COMMAND_LENGTH);
        Transfer(fd, &answer, 1, true, deadline, &pState->bStop);
        return;
    }
    CString command;
    char* pBuffer = command.GetBufferSetLength(static_cast<int>(dwLength));
    const bool bRead = Transfer(fd, pBuffer, dwLength, false, deadline, &pState->bStop);
    command.ReleaseBuffer(static_cast<int>(dwLength));
    if (!bRead)
    {
        LogMessage("[CShellOpenEndpoint::Serve] Command cut short or not received within %u ms",
                   SHELL_OPEN_IO_TIMEOUT_MS);
        return;
    }
    if (!IsValidShellCommand(command))
    {
        LogMessage("[CShellOpenEndpoint::Serve] Malformed command refused");
        Transfer(fd, &answer, 1, true, deadline, &pState->bStop);
        return;
    }
    answer = ANSWER_ACCEPTED;
    Transfer(fd, &answer, 1, true, deadline, &pState->bStop);
    Deliver(pState, command);
}

void ListenLoop(std::shared_ptr<State> pState)
{
    while (!pState->bStop)
    {
        pollfd entries[2] = {{pState->listener.Get(), POLLIN, 0}, {pState->wakeRead.Get(), POLLIN, 0}};
        const int iResult = ::poll(entries, 2, STOP_CHECK_MS);
        if (iResult < 0 && errno != EINTR)
        {
            LogMessage("[CShellOpenEndpoint::Listen] Waiting for connections failed: %s",
                       std::strerror(errno));
            return;
        }
        if (iResult <= 0 || !(entries[0].revents & POLLIN))
            continue;
        CFileDescriptor connection(
            ::accept4(pState->listener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!connection.IsValid())
            continue;
        try
        {
            Serve(pState, connection.Get());
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CShellOpenEndpoint::Serve] Out of memory: command dropped");
        }
    }
}
} // namespace

CShellOpenEndpoint::CShellOpenEndpoint(const CString& strFolder, const CString& strName)
    : m_strFolder(strFolder), m_strName(strName), m_pState(std::make_shared<State>())
{
    while (m_strFolder.GetLength() > 1 && m_strFolder[m_strFolder.GetLength() - 1] == '/')
        m_strFolder.Delete(m_strFolder.GetLength() - 1);
}

CShellOpenEndpoint::~CShellOpenEndpoint()
{
    Close();
}

CString CShellOpenEndpoint::GetSocketPath() const
{
    return m_strFolder + "/" + m_strName + ".socket";
}

int CShellOpenEndpoint::Listen(ShellOpenCallback callback)
{
    if (IsListening())
        return SHELL_OPEN_LISTENING;
    if (m_strFolder.IsEmpty() || !IsPrivateFolder(SystemPath(m_strFolder)))
    {
        LogMessage("[CShellOpenEndpoint::Listen] '%s' is not a folder private to this user",
                   m_strFolder.GetString());
        return SHELL_OPEN_UNAVAILABLE;
    }
    const std::string socketPath = SystemPath(GetSocketPath());
    sockaddr_un address;
    if (!FillAddress(socketPath, &address))
    {
        LogMessage("[CShellOpenEndpoint::Listen] Socket path too long: %s", GetSocketPath().GetString());
        return SHELL_OPEN_UNAVAILABLE;
    }
    State& state = *m_pState;
    const std::lock_guard<std::mutex> guard(state.mutex);
    // The lock is held for as long as this instance listens, and the system drops it when the
    // process ends however it ends: whoever takes it knows that a socket file there is stale.
    if (!TakeLock(SystemPath(m_strFolder + "/" + m_strName + ".lock"), &state.lock))
    {
        if (errno == EWOULDBLOCK)
            return SHELL_OPEN_OTHER_INSTANCE;
        LogMessage("[CShellOpenEndpoint::Listen] Cannot lock the endpoint: %s", std::strerror(errno));
        return SHELL_OPEN_UNAVAILABLE;
    }
    struct stat info;
    if (::lstat(socketPath.c_str(), &info) == 0)
    {
        if (!S_ISSOCK(info.st_mode) || ::unlink(socketPath.c_str()) != 0)
        {
            LogMessage("[CShellOpenEndpoint::Listen] Cannot replace %s", socketPath.c_str());
            state.lock.Reset();
            return SHELL_OPEN_UNAVAILABLE;
        }
        LogMessage("[CShellOpenEndpoint::Listen] Stale socket of an ended instance removed");
    }
    int wake[2];
    state.listener.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!state.listener.IsValid() ||
        ::bind(state.listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state.listener.Get(), LISTEN_BACKLOG) != 0 || ::pipe2(wake, O_CLOEXEC) != 0)
    {
        LogMessage("[CShellOpenEndpoint::Listen] Cannot listen on %s: %s", socketPath.c_str(),
                   std::strerror(errno));
        if (state.listener.IsValid())
            ::unlink(socketPath.c_str());
        state.listener.Reset();
        state.lock.Reset();
        return SHELL_OPEN_UNAVAILABLE;
    }
    state.wakeRead.Reset(wake[0]);
    state.wakeWrite.Reset(wake[1]);
    state.socketPath = socketPath;
    state.callback = std::move(callback);
    state.bDelivering = true;
    state.bStop = false;
    try
    {
        state.thread = std::thread(ListenLoop, m_pState);
    }
    catch (const std::system_error&)
    {
        LogMessage("[CShellOpenEndpoint::Listen] No thread to listen with");
        state.bDelivering = false;
        ::unlink(socketPath.c_str());
        state.listener.Reset();
        state.wakeRead.Reset();
        state.wakeWrite.Reset();
        state.lock.Reset();
        return SHELL_OPEN_UNAVAILABLE;
    }
    return SHELL_OPEN_LISTENING;
}

void CShellOpenEndpoint::Close()
{
    State& state = *m_pState;
    const std::lock_guard<std::mutex> guard(state.mutex);
    state.bDelivering = false;
    if (!state.thread.joinable())
        return;
    // Every wait of the listening thread is sliced and looks at the flag, so the join is bounded.
    state.bStop = true;
    const char wake = 1;
    if (::write(state.wakeWrite.Get(), &wake, 1) < 0)
        LogMessage("[CShellOpenEndpoint::Close] Cannot wake the listening thread: %s", std::strerror(errno));
    state.thread.join();
    ::unlink(state.socketPath.c_str());
    state.listener.Reset();
    state.wakeRead.Reset();
    state.wakeWrite.Reset();
    state.lock.Reset();
    state.callback = nullptr;
}

BOOL CShellOpenEndpoint::IsListening() const
{
    const std::lock_guard<std::mutex> guard(m_pState->mutex);
    return m_pState->thread.joinable() ? TRUE : FALSE;
}

BOOL CShellOpenEndpoint::SendCommand(const CString& strCommand) const
{
    if (!IsValidShellCommand(strCommand))
    {
        LogMessage("[CShellOpenEndpoint::SendCommand] Malformed or over-long command not sent");
        return FALSE;
    }
    sockaddr_un address;
    if (m_strFolder.IsEmpty() || !IsPrivateFolder(SystemPath(m_strFolder)) ||
        !FillAddress(SystemPath(GetSocketPath()), &address))
    {
        LogMessage("[CShellOpenEndpoint::SendCommand] No private endpoint in '%s'", m_strFolder.GetString());
        return FALSE;
    }
    const auto IsLockFree = [this]
    {
        CFileDescriptor probe;
        return TakeLock(SystemPath(m_strFolder + "/" + m_strName + ".lock"), &probe);
    };
    const Clock::time_point connectDeadline =
        Clock::now() + std::chrono::milliseconds(SHELL_OPEN_CONNECT_TIMEOUT_MS);
    CFileDescriptor connection;
    for (;;)
    {
        connection.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!connection.IsValid())
            return FALSE;
        if (::connect(connection.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            break;
        const int iError = errno;
        if (iError == EINPROGRESS && WaitReady(connection.Get(), POLLOUT, connectDeadline, nullptr) == 1)
        {
            int iSocketError = 0;
            socklen_t length = sizeof iSocketError;
            if (::getsockopt(connection.Get(), SOL_SOCKET, SO_ERROR, &iSocketError, &length) == 0 &&
                iSocketError == 0)
                break;
        }
        // The listener may still be binding, or its queue may be full for a moment; a lock that
        // can be taken means that nobody listens at all.
        const bool bPassing = iError == ENOENT || iError == ECONNREFUSED || iError == EAGAIN;
        if (bPassing && IsLockFree())
        {
            LogMessage("[CShellOpenEndpoint::SendCommand] No instance listens in '%s'",
                       m_strFolder.GetString());
            return FALSE;
        }
        if (!bPassing || MillisecondsLeft(connectDeadline) == 0)
        {
            LogMessage("[CShellOpenEndpoint::SendCommand] No connection within %u ms: %s",
                       SHELL_OPEN_CONNECT_TIMEOUT_MS, std::strerror(iError));
            return FALSE;
        }
        ::poll(nullptr, 0, CONNECT_RETRY_MS);
    }
    if (!IsPeerOfThisUser(connection.Get()))
    {
        LogMessage("[CShellOpenEndpoint::SendCommand] The endpoint belongs to another user");
        return FALSE;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(SHELL_OPEN_IO_TIMEOUT_MS);
    const DWORD dwLength = static_cast<DWORD>(strCommand.GetLength());
    std::string request(REQUEST_MAGIC, sizeof REQUEST_MAGIC);
    for (int i = 0; i < 4; ++i)
        request += static_cast<char>((dwLength >> (8 * i)) & 0xFF);
    request += strCommand.StdString();
    char answer = 0;
    if (!Transfer(connection.Get(), request.data(), request.size(), true, deadline, nullptr) ||
        !Transfer(connection.Get(), &answer, 1, false, deadline, nullptr))
    {
        LogMessage("[CShellOpenEndpoint::SendCommand] No answer within %u ms", SHELL_OPEN_IO_TIMEOUT_MS);
        return FALSE;
    }
    if (answer != ANSWER_ACCEPTED)
    {
        LogMessage("[CShellOpenEndpoint::SendCommand] The running instance refused the command");
        return FALSE;
    }
    return TRUE;
}

CString GetShellOpenFolder()
{
    return CreatePrivateStableFolder();
}

CString MakeShellOpenCommand(const CString& strPath)
{
    return "[open(\"" + strPath + "\")]";
}

BOOL ParseShellOpenCommand(const CString& strCommand, CString* pPath)
{
    static constexpr char PREFIX[] = "[open(\"";
    static constexpr char SUFFIX[] = "\")]";
    const int iPrefix = static_cast<int>(sizeof PREFIX - 1);
    const int iSuffix = static_cast<int>(sizeof SUFFIX - 1);
    const int iLength = strCommand.GetLength();
    if (iLength < iPrefix + iSuffix || strCommand.Left(iPrefix).CompareNoCase(PREFIX) != 0 ||
        strCommand.Right(iSuffix) != SUFFIX)
        return FALSE;
    if (pPath)
        *pPath = strCommand.Mid(iPrefix, iLength - iPrefix - iSuffix);
    return TRUE;
}

BOOL IsValidShellCommand(const CString& strCommand)
{
    if (strCommand.IsEmpty() || strCommand.GetLength() > SHELL_OPEN_MAX_COMMAND_LENGTH)
        return FALSE;
    for (int i = 0; i < strCommand.GetLength(); ++i)
    {
        const auto byte = static_cast<unsigned char>(strCommand[i]);
        if (byte < 0x20 || byte == 0x7F)
            return FALSE;
    }
    return HasDdeShape(strCommand) ? TRUE : FALSE;
}
