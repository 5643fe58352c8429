#include "platform/win/Sockets.h"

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
