#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ui/GuiThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Sockets.h"
#include "platform/win/Time.h"

// How long a test waits for the program's answer at most.
inline constexpr DWORD REMOTE_ANSWER_BOUND_MS = 10000;

// A free TCP port of the loopback address at the time of asking.
inline int FindFreeLoopbackPort()
{
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    closesocket(probe);
    return port;
}

// Whether the condition came true within the bound, looked at every millisecond while the GUI
// thread's messages are delivered.
template <class TCondition> bool CameTrue(TCondition condition, DWORD dwBound = REMOTE_ANSWER_BOUND_MS)
{
    const ULONGLONG ulEnd = GetTickCount64() + dwBound;
    for (;;)
    {
        if (IsGuiThread())
            PumpPendingMessages();
        if (condition())
            return true;
        if (GetTickCount64() >= ulEnd)
            return false;
        poll(nullptr, 0, 1);
    }
}

// A client of one of the program's ports on 127.0.0.1, speaking its bytes as they are. While it
// waits for bytes it lets the GUI thread deliver its messages, which the program's windows need to
// answer commands.
class CLoopbackClient
{
public:
    CLoopbackClient() = default;
    explicit CLoopbackClient(int port) { Connect(port); }
    ~CLoopbackClient() { Close(); }
    CLoopbackClient(const CLoopbackClient&) = delete;
    CLoopbackClient& operator=(const CLoopbackClient&) = delete;

    bool Connect(int port)
    {
        Close();
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(port));
        return m_socket >= 0 && connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    void Close()
    {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
        m_received.clear();
    }
    void ShutDownSending() { shutdown(m_socket, SHUT_WR); }
    // A send that the program does not take within the bound fails rather than waits on.
    bool SetSendBound(DWORD dwBound)
    {
        const timeval bound{static_cast<time_t>(dwBound / 1000),
                            static_cast<suseconds_t>(dwBound % 1000 * 1000)};
        return setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound) == 0;
    }
    bool IsOpen() const { return m_socket >= 0; }

    // False when the program no longer takes bytes.
    bool Send(const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size())
        {
            const ssize_t count = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            sent += static_cast<std::size_t>(count);
        }
        return true;
    }

    // The next texts ended by "$" (without it), as many as come within the bound, at most count.
    std::vector<std::string> ReadTexts(std::size_t count, DWORD dwBound = REMOTE_ANSWER_BOUND_MS)
    {
        std::vector<std::string> texts;
        const ULONGLONG ulEnd = GetTickCount64() + dwBound;
        for (;;)
        {
            std::size_t start = 0;
            for (std::size_t end = m_received.find('$'); end != std::string::npos && texts.size() < count;
                 end = m_received.find('$', start))
            {
                texts.push_back(m_received.substr(start, end - start));
                start = end + 1;
            }
            m_received.erase(0, start);
            if (texts.size() >= count || !WaitForBytes(ulEnd))
                return texts;
        }
    }
    std::string ReadText(DWORD dwBound = REMOTE_ANSWER_BOUND_MS)
    {
        const std::vector<std::string> texts = ReadTexts(1, dwBound);
        return texts.empty() ? std::string("<nothing>") : texts.front();
    }
    // True when the program closed the connection within the bound; what came before is dropped.
    bool WaitForClose(DWORD dwBound = REMOTE_ANSWER_BOUND_MS)
    {
        const ULONGLONG ulEnd = GetTickCount64() + dwBound;
        while (WaitForBytes(ulEnd))
            m_received.clear();
        return m_bClosedByPeer;
    }
    // Bytes received and not yet read as texts.
    const std::string& Unread() const { return m_received; }

private:
    // Waits for bytes, delivering the GUI thread's messages meanwhile; false at the bound or when
    // the peer closed.
    bool WaitForBytes(ULONGLONG ulEnd)
    {
        for (;;)
        {
            if (IsGuiThread())
                PumpPendingMessages();
            const ULONGLONG ulNow = GetTickCount64();
            if (ulNow >= ulEnd || m_socket < 0)
                return false;
            pollfd entry{m_socket, POLLIN, 0};
            // Short waits, so that the GUI thread's messages are delivered in between.
            if (poll(&entry, 1, static_cast<int>(std::min<ULONGLONG>(ulEnd - ulNow, 5))) != 1)
                continue;
            char buffer[65536];
            const ssize_t count = recv(m_socket, buffer, sizeof buffer, 0);
            if (count <= 0)
            {
                m_bClosedByPeer = true;
                return false;
            }
            m_received.append(buffer, static_cast<std::size_t>(count));
            return true;
        }
    }

    int m_socket = -1;
    std::string m_received;
    bool m_bClosedByPeer = false;
};
