#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Winsock over the system's BSD sockets: socket, connect, bind, listen, accept, select, recv,
// send, getsockopt, getaddrinfo, freeaddrinfo, htonl and htons keep their BSD forms; these add the
// Winsock names. WSAPoll waits on sockets as poll does (POLLRDHUP tells a peer that closed).
using SOCKET = int;
using u_long = unsigned long;
using u_short = unsigned short;

inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int WSABASEERR = 10000;
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTUNREACH = 10065;

struct WSADATA
{
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};
using LPWSADATA = WSADATA*;

constexpr WORD MAKEWORD(int low, int high)
{
    return static_cast<WORD>((low & 0xFF) | ((high & 0xFF) << 8));
}

// Fills the record and makes a write to a peer that has gone away fail with an error, as Winsock
// does, instead of ending the process (SIGPIPE is ignored from here on). Returns 0.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
// The Winsock code of the calling thread's last socket error (errno translated).
int WSAGetLastError();
// Only FIONBIO: a non-zero *argument makes the socket non-blocking.
int ioctlsocket(SOCKET socket, long command, u_long* argument);
int closesocket(SOCKET socket);

using WSAPOLLFD = pollfd;
int WSAPoll(WSAPOLLFD* fdArray, unsigned long fds, int timeout);

// The dotted-decimal IPv4 addresses of this host's network interfaces, loopback included, in the
// order the system lists them; empty when they cannot be listed.
std::vector<CString> GetHostIPv4Addresses();

// A wake-up for a thread that waits on sockets with WSAPoll: any thread may raise it, and the
// waiter puts GetPollHandle among its sockets (readable while raised) and clears it.
class CSocketWakeup
{
public:
    CSocketWakeup();
    ~CSocketWakeup();
    CSocketWakeup(const CSocketWakeup&) = delete;
    CSocketWakeup& operator=(const CSocketWakeup&) = delete;

    void Raise();
    void Clear();
    // -1 when the system gave no handle: the waiter then only waits out its time-outs.
    int GetPollHandle() const { return m_handle; }

private:
    int m_handle;
};
