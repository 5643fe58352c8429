#include "foundation/SocketHelpers.h"

#include "foundation/Logger.h"
#include "platform/win/CRuntime.h"

namespace
{
int CloseAndFail(SOCKET* pSocket)
{
    closesocket(*pSocket);
    *pSocket = INVALID_SOCKET;
    return -1;
}

// A failed connection also makes the socket writable here; its pending error tells them apart.
bool HasConnected(SOCKET socket)
{
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// FALSE when no byte arrived within the bound.
bool WaitForData(SOCKET socket, int timeoutMs)
{
    for (;;)
    {
        fd_set readSet;
        FD_ZERO(&readSet);
        FD_SET(socket, &readSet);
        timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        const int ready = select(socket + 1, &readSet, nullptr, nullptr, &timeout);
        if (ready != SOCKET_ERROR || WSAGetLastError() != WSAEINTR)
            return ready > 0;
    }
}
} // namespace

int ConnectSocket(SOCKET* pSocket, int port, const char* address, int timeoutSeconds)
{
    if (!pSocket || !address)
        return -1;
    *pSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (*pSocket == INVALID_SOCKET)
        return -1;

    const u_short wPort = static_cast<u_short>(port);
    unsigned int a = 0, b = 0, c = 0, d = 0;
    DWORD dwHost = 0;
    if (SscanfC(address, "%u.%u.%u.%u", &a, &b, &c, &d) == 4)
        dwHost = ((a * 256 + b) * 256 + c) * 256 + d;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(dwHost);
    peer.sin_port = htons(wPort);
    const sockaddr* pPeer = reinterpret_cast<const sockaddr*>(&peer);
    // This system would take 0.0.0.0 for the local host; it fails at once, as a peer address should.
    const bool bNoPeer = dwHost == 0;

    if (timeoutSeconds == 0)
    {
        if (!bNoPeer && connect(*pSocket, pPeer, sizeof peer) == 0)
            return 0;
        LogMessage("[ConnectSocket] Cannot connect (1) to %s:%d\n", address, wPort);
        return CloseAndFail(pSocket);
    }

    u_long nonBlocking = 1;
    if (ioctlsocket(*pSocket, FIONBIO, &nonBlocking) != 0)
    {
        LogMessage("[ConnectSocket] First ioctlsocket error to %s:%d\n", address, wPort);
        return CloseAndFail(pSocket);
    }
    if (bNoPeer || (connect(*pSocket, pPeer, sizeof peer) != 0 && WSAGetLastError() != WSAEWOULDBLOCK))
    {
        LogMessage("[ConnectSocket] Cannot connect (2) to %s:%d\n", address, wPort);
        return CloseAndFail(pSocket);
    }
    u_long blocking = 0;
    if (ioctlsocket(*pSocket, FIONBIO, &blocking) != 0)
    {
        LogMessage("[ConnectSocket] Second ioctlsocket error to %s:%d\n", address, wPort);
        return CloseAndFail(pSocket);
    }
    if (*pSocket >= FD_SETSIZE)
        return CloseAndFail(pSocket);
    fd_set writeSet;
    fd_set exceptSet;
    FD_ZERO(&writeSet);
    FD_ZERO(&exceptSet);
    FD_SET(*pSocket, &writeSet);
    FD_SET(*pSocket, &exceptSet);
    timeval timeout{timeoutSeconds, 0};
    if (select(*pSocket + 1, nullptr, &writeSet, &exceptSet, &timeout) > 0 && FD_ISSET(*pSocket, &writeSet) &&
        HasConnected(*pSocket))
        return 0;
    return CloseAndFail(pSocket);
}

int ReceiveAll(SOCKET socket, char* buffer, int length)
{
    return ReceiveAllWithin(socket, buffer, length, RECEIVE_ALL_TIMEOUT_MS);
}

int ReceiveAllWithin(SOCKET socket, char* buffer, int length, int timeoutMs)
{
    int received = 0;
    while (received < length)
    {
        if (socket >= FD_SETSIZE)
        {
            LogMessage("[ReceiveAll] Socket %d cannot be waited for", socket);
            return SOCKET_ERROR;
        }
        // A closed or invalid socket lets recv report its own error.
        if (socket >= 0 && !WaitForData(socket, timeoutMs))
        {
            LogMessage("[ReceiveAll] No data within %d ms", timeoutMs);
            return SOCKET_ERROR;
        }
        const int result = static_cast<int>(recv(socket, buffer + received, length - received, 0));
        if (result == SOCKET_ERROR && WSAGetLastError() == WSAEINTR)
            continue;
        if (result <= 0)
            return result;
        received += result;
    }
    return length > 0 ? length : 0;
}
