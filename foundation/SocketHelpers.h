#pragma once

#include "platform/win/Sockets.h"

// How long ReceiveAll waits for the next bytes of a peer before it gives up.
inline constexpr int RECEIVE_ALL_TIMEOUT_MS = 30000;

// Opens a TCP connection to an IPv4 address in dotted form ("a.b.c.d"; no names are resolved, and
// anything else stands for 0.0.0.0, which is never a peer). With a time-out (whole seconds) the
// connection must complete within it; 0 connects blocking. 0 when connected: *pSocket is then the
// caller's, in blocking mode. -1 on any failure, *pSocket then INVALID_SOCKET (untouched for null
// arguments).
int ConnectSocket(SOCKET* pSocket, int port, const char* address, int timeoutSeconds);
// Reads exactly length bytes: length when all arrived; otherwise the first recv result that is 0
// (peer closed) or negative, or SOCKET_ERROR when nothing came for RECEIVE_ALL_TIMEOUT_MS; the
// bytes received so far stay in the buffer. 0 when length <= 0.
int ReceiveAll(SOCKET socket, char* buffer, int length);
// ReceiveAll with a bound of its own for the next bytes (milliseconds).
int ReceiveAllWithin(SOCKET socket, char* buffer, int length, int timeoutMs);
