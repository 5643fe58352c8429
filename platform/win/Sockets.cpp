#include "platform/win/Sockets.h"

#include <ifaddrs.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace
{
struct ErrnoToWinsock
{
    int errnoValue;
    int winsockError;
};

constexpr ErrnoToWinsock ERRNO_TO_WINSOCK[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAEBADF},
    {EACCES, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {EWOULDBLOCK, WSAEWOULDBLOCK},
    // A non-blocking connect under way: Winsock says "would block".
    {EINPROGRESS, WSAEWOULDBLOCK},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EMSGSIZE, WSAEMSGSIZE},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETUNREACH, WSAENETUNREACH},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};
} // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    std::signal(SIGPIPE, SIG_IGN);
    if (data)
    {
        std::memset(data, 0, sizeof *data);
        data->wVersion = versionRequested;
        data->wHighVersion = MAKEWORD(2, 2);
        std::strcpy(data->szDescription, "BSD sockets");
        std::strcpy(data->szSystemStatus, "Running");
    }
    return 0;
}

int WSACleanup()
{
    return 0;
}

int WSAGetLastError()
{
    const int error = errno;
    if (error == 0)
        return 0;
    for (const ErrnoToWinsock& entry : ERRNO_TO_WINSOCK)
        if (entry.errnoValue == error)
            return entry.winsockError;
    return WSABASEERR + error;
}

int ioctlsocket(SOCKET socket, long command, u_long* argument)
{
    if (command != static_cast<long>(FIONBIO) || !argument)
    {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    int nonBlocking = *argument != 0 ? 1 : 0;
    return ioctl(socket, FIONBIO, &nonBlocking) == 0 ? 0 : SOCKET_ERROR;
}

int closesocket(SOCKET socket)
{
    return close(socket) == 0 ? 0 : SOCKET_ERROR;
}

int WSAPoll(WSAPOLLFD* fdArray, unsigned long fds, int timeout)
{
    return poll(fdArray, static_cast<nfds_t>(fds), timeout);
}

std::vector<CString> GetHostIPv4Addresses()
{
    std::vector<CString> addresses;
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0)
        return addresses;
    for (const ifaddrs* pEntry = pList; pEntry; pEntry = pEntry->ifa_next)
    {
        if (!pEntry->ifa_addr || pEntry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* pAddress = reinterpret_cast<const sockaddr_in*>(pEntry->ifa_addr);
        if (inet_ntop(AF_INET, &pAddress->sin_addr, text, sizeof text))
            addresses.emplace_back(text);
    }
    freeifaddrs(pList);
    return addresses;
}

CSocketWakeup::CSocketWakeup() : m_handle(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CSocketWakeup::~CSocketWakeup()
{
    if (m_handle >= 0)
        close(m_handle);
}

void CSocketWakeup::Raise()
{
    const eventfd_t one = 1;
    if (m_handle >= 0)
        (void)!write(m_handle, &one, sizeof one);
}

void CSocketWakeup::Clear()
{
    eventfd_t value = 0;
    if (m_handle >= 0)
        (void)!read(m_handle, &value, sizeof value);
}
