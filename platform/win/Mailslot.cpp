#include "platform/win/Mailslot.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/LastError.h"
#include "platform/win/SharedObjectName.h"

namespace
{
// Messages taken from the socket and not yet read; more stay in the system's queue.
constexpr std::size_t QUEUED_MESSAGES = 256;
// What the system adds to a message in a socket's send buffer, and more.
constexpr DWORD SEND_SLACK = 4096;
// How long a write waits, at most, for the memory its message needs.
constexpr int NO_BUFFER_TRIES = 200;
constexpr auto NO_BUFFER_PAUSE = std::chrono::milliseconds(5);

struct Message_t
{
    DWORD dwSize = 0;
    std::vector<char> bytes;
    bool bKept = true;
};

class CMailslotObject : public CKernelObject
{
public:
    CMailslotObject(int fd, bool bReadSide) : m_fd(fd), m_bReadSide(bReadSide) {}
    ~CMailslotObject() override { ::close(m_fd); }

    DWORD Wait(DWORD) override { return WAIT_FAILED; }

    int m_fd;
    const bool m_bReadSide;
    std::mutex m_mutex;
    std::deque<Message_t> m_queue;

    // Moves what the socket holds into the queue. Caller holds the mutex.
    void Pump()
    {
        while (m_queue.size() < QUEUED_MESSAGES)
        {
            char probe = 0;
            const ssize_t length = ::recv(m_fd, &probe, 0, MSG_PEEK | MSG_DONTWAIT | MSG_TRUNC);
            if (length < 0)
                return;
            Message_t message;
            message.dwSize = static_cast<DWORD>(length);
            if (message.dwSize > MAILSLOT_KEPT_BYTES)
            {
                message.bKept = false;
                ::recv(m_fd, &probe, 1, MSG_DONTWAIT);
            }
            else
            {
                message.bytes.resize(message.dwSize + 1);
                if (::recv(m_fd, message.bytes.data(), message.bytes.size(), MSG_DONTWAIT) < 0)
                    return;
                message.bytes.resize(message.dwSize);
            }
            m_queue.push_back(std::move(message));
        }
    }
};

// The abstract socket address of the name: a leading NUL, then the shared name, whose hash (its last
// 17 characters) is kept when it must be cut.
socklen_t MakeAddress(LPCSTR name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::string text = SharedObjectName("mailslot", name ? name : "");
    constexpr std::size_t LIMIT = sizeof(address.sun_path) - 1;
    constexpr std::size_t HASH = 17;
    if (text.size() > LIMIT)
        text = text.substr(0, LIMIT - HASH) + text.substr(text.size() - HASH);
    std::memcpy(address.sun_path + 1, text.data(), text.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

HANDLE OpenSlot(LPCSTR name, bool bReadSide)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        SetLastError(static_cast<DWORD>(errno));
        return INVALID_HANDLE_VALUE;
    }
    sockaddr_un address;
    const socklen_t length = MakeAddress(name, address);
    const sockaddr* pAddress = reinterpret_cast<const sockaddr*>(&address);
    if ((bReadSide ? ::bind(fd, pAddress, length) : ::connect(fd, pAddress, length)) != 0)
    {
        SetLastError(static_cast<DWORD>(errno));
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = OpenKernelHandle(std::make_shared<CMailslotObject>(fd, bReadSide));
    return handle ? handle : INVALID_HANDLE_VALUE;
}

std::shared_ptr<CMailslotObject> ReadSide(HANDLE hSlot)
{
    auto pSlot = GetKernelObjectAs<CMailslotObject>(hSlot);
    return pSlot && pSlot->m_bReadSide ? pSlot : nullptr;
}
} // namespace

HANDLE CreateMailslotA(LPCSTR name, DWORD, DWORD, LPSECURITY_ATTRIBUTES)
{
    return OpenSlot(name, true);
}

HANDLE OpenMailslotForWriting(LPCSTR name)
{
    return OpenSlot(name, false);
}

BOOL GetMailslotInfo(HANDLE hSlot, DWORD* pMaxMessageSize, DWORD* pNextSize, DWORD* pMessageCount,
                     DWORD* pReadTimeout)
{
    const auto pSlot = ReadSide(hSlot);
    if (!pSlot)
        return FALSE;
    const std::lock_guard<std::mutex> lock(pSlot->m_mutex);
    pSlot->Pump();
    if (pMaxMessageSize)
        *pMaxMessageSize = 0;
    if (pNextSize)
        *pNextSize = pSlot->m_queue.empty() ? MAILSLOT_NO_MESSAGE : pSlot->m_queue.front().dwSize;
    if (pMessageCount)
        *pMessageCount = static_cast<DWORD>(pSlot->m_queue.size());
    if (pReadTimeout)
        *pReadTimeout = 0;
    return TRUE;
}

namespace
{
// The next message into the buffer, or away unread with bDiscard.
BOOL TakeMessage(HANDLE hSlot, LPVOID pBuffer, DWORD dwSize, DWORD* pdwRead, bool bDiscard)
{
    const auto pSlot = ReadSide(hSlot);
    if (!pSlot)
        return FALSE;
    const std::lock_guard<std::mutex> lock(pSlot->m_mutex);
    pSlot->Pump();
    if (pSlot->m_queue.empty())
        return FALSE;
    const Message_t& message = pSlot->m_queue.front();
    if (!bDiscard && message.bKept)
    {
        if (message.dwSize > dwSize || (message.dwSize && !pBuffer))
            return FALSE;
        if (message.dwSize)
            std::memcpy(pBuffer, message.bytes.data(), message.dwSize);
        if (pdwRead)
            *pdwRead = message.dwSize;
    }
    const bool bTaken = bDiscard || message.bKept;
    pSlot->m_queue.pop_front();
    return bTaken ? TRUE : FALSE;
}
} // namespace

BOOL ReadMailslot(HANDLE hSlot, LPVOID pBuffer, DWORD dwSize, DWORD* pdwRead)
{
    return TakeMessage(hSlot, pBuffer, dwSize, pdwRead, false);
}

BOOL DiscardMailslotMessage(HANDLE hSlot)
{
    return TakeMessage(hSlot, nullptr, 0, nullptr, true);
}

BOOL WriteMailslot(HANDLE hSlot, LPCVOID pBytes, DWORD dwSize, DWORD* pdwWritten)
{
    const auto pSlot = GetKernelObjectAs<CMailslotObject>(hSlot);
    if (!pSlot || pSlot->m_bReadSide || (dwSize && !pBytes))
        return FALSE;
    // A message travels whole: the socket's buffer grows to hold it (as far as the system allows).
    int iBuffer = 0;
    socklen_t length = sizeof(iBuffer);
    if (::getsockopt(pSlot->m_fd, SOL_SOCKET, SO_SNDBUF, &iBuffer, &length) == 0 && dwSize < 0x7FFF0000 &&
        static_cast<DWORD>(iBuffer) < dwSize + SEND_SLACK)
    {
        const int iWanted = static_cast<int>(dwSize + SEND_SLACK);
        ::setsockopt(pSlot->m_fd, SOL_SOCKET, SO_SNDBUF, &iWanted, sizeof(iWanted));
    }
    // A large message may find the system short of memory for a moment: it is tried again for a
    // while rather than lost.
    ssize_t sent = ::send(pSlot->m_fd, pBytes, dwSize, MSG_DONTWAIT | MSG_NOSIGNAL);
    for (int iTry = 0; sent < 0 && errno == ENOBUFS && iTry < NO_BUFFER_TRIES; ++iTry)
    {
        std::this_thread::sleep_for(NO_BUFFER_PAUSE);
        sent = ::send(pSlot->m_fd, pBytes, dwSize, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    if (sent < 0)
    {
        SetLastError(static_cast<DWORD>(errno));
        return FALSE;
    }
    if (pdwWritten)
        *pdwWritten = static_cast<DWORD>(sent);
    return static_cast<DWORD>(sent) == dwSize;
}
