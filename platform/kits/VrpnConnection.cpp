#include "platform/kits/VrpnConnection.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kits/VrpnBuffer.h"
#include "platform/win/LogSink.h"
#include "platform/win/Sockets.h"
#include "platform/win/Time.h"

namespace
{
// A send that the client does not take within this drops it rather than blocking the server.
constexpr int SEND_BOUND_MS = 2000;

std::size_t Padded(std::size_t nLength)
{
    return (nLength + 7) / 8 * 8;
}

int OpenSocket(int iType, int iPort)
{
    const int handle = socket(AF_INET, iType | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0)
        return -1;
    const int iOne = 1;
    setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &iOne, sizeof iOne);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<unsigned short>(iPort));
    if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (iType == SOCK_STREAM && listen(handle, 1) != 0))
    {
        close(handle);
        return -1;
    }
    return handle;
}

// A TCP connection to the numeric address and port within the bound; -1 when it cannot be made.
int ConnectWithin(const char* pszHost, int iPort, int iBoundMs)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(iPort));
    if (std::strcmp(pszHost, "localhost") == 0)
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    else if (inet_pton(AF_INET, pszHost, &address.sin_addr) != 1)
        return -1;
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0)
        return -1;
    if (connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return handle;
    pollfd entry{handle, POLLOUT, 0};
    int iError = 0;
    socklen_t size = sizeof iError;
    if (errno == EINPROGRESS && poll(&entry, 1, iBoundMs) == 1 &&
        getsockopt(handle, SOL_SOCKET, SO_ERROR, &iError, &size) == 0 && iError == 0)
        return handle;
    close(handle);
    return -1;
}
} // namespace

CVrpnConnection::CVrpnConnection(int iPort)
{
    m_socketListen = OpenSocket(SOCK_STREAM, iPort);
    if (m_socketListen < 0)
    {
        LogMessage("[CVrpnConnection] Cannot listen on port %d: error %d", iPort, errno);
        return;
    }
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    if (getsockname(m_socketListen, reinterpret_cast<sockaddr*>(&bound), &size) == 0)
        m_iListeningPort = ntohs(bound.sin_port);
    // The UDP request shares the TCP port; without it clients can still connect directly.
    m_socketUdp = OpenSocket(SOCK_DGRAM, m_iListeningPort);
    if (m_socketUdp < 0)
        LogMessage("[CVrpnConnection] No UDP requests on port %d: error %d", m_iListeningPort, errno);
}

CVrpnConnection::~CVrpnConnection()
{
    for (const int handle : {m_socketClient, m_socketListen, m_socketUdp})
        if (handle >= 0)
            close(handle);
}

std::int32_t CVrpnConnection::Register(bool bSender, const char* pszName)
{
    if (!pszName)
        return -1;
    for (const Name_t& name : m_arrNames)
        if (name.bSender == bSender && name.strName == pszName)
            return name.iId;
    Name_t name{bSender, bSender ? m_iNextSender++ : m_iNextType++, pszName};
    m_arrNames.push_back(name);
    if (Connected())
        SendDescription(name);
    return name.iId;
}

std::int32_t CVrpnConnection::RegisterSender(const char* pszName)
{
    return Register(true, pszName);
}

std::int32_t CVrpnConnection::RegisterMessageType(const char* pszName)
{
    return Register(false, pszName);
}

std::int32_t CVrpnConnection::FindMessageType(const char* pszName) const
{
    for (const Name_t& name : m_arrNames)
        if (!name.bSender && name.strName == pszName)
            return name.iId;
    return -1;
}

int CVrpnConnection::RegisterHandler(std::int32_t iType, VrpnHandler handler, std::int32_t iSender)
{
    m_arrHandlers.push_back({m_iNextHandler, iType, false, iSender, std::move(handler)});
    return m_iNextHandler++;
}

int CVrpnConnection::RegisterAnyTypeHandler(VrpnHandler handler)
{
    m_arrHandlers.push_back({m_iNextHandler, -1, true, VRPN_ANY_SENDER, std::move(handler)});
    return m_iNextHandler++;
}

void CVrpnConnection::UnregisterHandler(int iHandler)
{
    std::erase_if(m_arrHandlers, [iHandler](const Handler_t& entry) { return entry.iId == iHandler; });
}

bool CVrpnConnection::SendBytes(const char* pBytes, std::size_t nBytes)
{
    const ULONGLONG ulEnd = GetTickCount64() + SEND_BOUND_MS;
    std::size_t nSent = 0;
    while (nSent < nBytes && m_socketClient >= 0)
    {
        const ssize_t nCount =
            send(m_socketClient, pBytes + nSent, nBytes - nSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (nCount > 0)
        {
            nSent += static_cast<std::size_t>(nCount);
            continue;
        }
        const ULONGLONG ulNow = GetTickCount64();
        if (nCount < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ulNow < ulEnd)
        {
            pollfd entry{m_socketClient, POLLOUT, 0};
            poll(&entry, 1, static_cast<int>(ulEnd - ulNow));
            continue;
        }
        return false;
    }
    return nSent == nBytes;
}

int CVrpnConnection::PackMessage(std::int32_t iLength, std::int32_t iSeconds, std::int32_t iMicroseconds,
                                 std::int32_t iType, std::int32_t iSender, const char* pBuffer)
{
    if (!Connected() || iLength < 0 || (iLength > 0 && !pBuffer) ||
        iLength > VRPN_MAX_MESSAGE_LENGTH - static_cast<std::int32_t>(VRPN_HEADER_SIZE))
        return -1;
    std::vector<char> frame;
    frame.reserve(Padded(VRPN_HEADER_SIZE + static_cast<std::size_t>(iLength)));
    VrpnPutInt32(frame, static_cast<std::int32_t>(VRPN_HEADER_SIZE) + iLength);
    VrpnPutInt32(frame, iSeconds);
    VrpnPutInt32(frame, iMicroseconds);
    VrpnPutInt32(frame, iSender);
    VrpnPutInt32(frame, iType);
    VrpnPutInt32(frame, 0);
    VrpnPutBytes(frame, pBuffer, static_cast<std::size_t>(iLength));
    frame.resize(Padded(frame.size()), '\0');
    if (SendBytes(frame.data(), frame.size()))
        return 0;
    CloseClient("the client takes no more bytes");
    return -1;
}

int CVrpnConnection::PackMessageNow(std::int32_t iLength, std::int32_t iType, std::int32_t iSender,
                                    const char* pBuffer)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return PackMessage(iLength, static_cast<std::int32_t>(now.tv_sec), static_cast<std::int32_t>(now.tv_usec),
                       iType, iSender, pBuffer);
}

bool CVrpnConnection::SendDescription(const Name_t& name)
{
    std::vector<char> payload;
    VrpnPutInt32(payload, static_cast<std::int32_t>(name.strName.size() + 1));
    VrpnPutBytes(payload, name.strName.c_str(), name.strName.size() + 1);
    return PackMessageNow(static_cast<std::int32_t>(payload.size()),
                          name.bSender ? VRPN_SENDER_DESCRIPTION : VRPN_TYPE_DESCRIPTION, name.iId,
                          payload.data()) == 0;
}

void CVrpnConnection::Mainloop()
{
    AcceptClients();
    ServeUdpRequest();
    if (m_socketClient >= 0)
        ReadClient();
}

void CVrpnConnection::AcceptClients()
{
    if (m_socketListen < 0)
        return;
    for (;;)
    {
        const int socketNew = accept4(m_socketListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socketNew < 0)
            return;
        if (m_socketClient >= 0)
        {
            LogMessage("[CVrpnConnection] A second client is refused");
            close(socketNew);
            continue;
        }
        TakeClient(socketNew);
    }
}

void CVrpnConnection::ServeUdpRequest()
{
    if (m_socketUdp < 0)
        return;
    char request[256];
    for (;;)
    {
        const ssize_t nCount = recv(m_socketUdp, request, sizeof request - 1, MSG_DONTWAIT);
        if (nCount < 0)
            return;
        request[nCount] = '\0';
        char host[128] = "";
        int iPort = 0;
        if (m_socketClient >= 0 || std::sscanf(request, "%127s %d", host, &iPort) != 2 || iPort <= 0 ||
            iPort > 65535)
        {
            LogMessage("[CVrpnConnection] A UDP request is ignored");
            continue;
        }
        const int socketNew = ConnectWithin(host, iPort, VRPN_CALLBACK_CONNECT_BOUND_MS);
        if (socketNew < 0)
        {
            LogMessage("[CVrpnConnection] The client at %s port %d cannot be reached", host, iPort);
            continue;
        }
        TakeClient(socketNew);
    }
}

void CVrpnConnection::TakeClient(int socketClient)
{
    m_socketClient = socketClient;
    m_bCookieReceived = false;
    m_input.clear();
    m_arrPeerSenders.clear();
    m_arrPeerTypes.clear();
    m_ulPendingSince = GetTickCount64();
    char cookie[VRPN_COOKIE_SIZE] = {};
    std::memcpy(cookie, VRPN_COOKIE, sizeof VRPN_COOKIE - 1);
    if (!SendBytes(cookie, sizeof cookie))
        CloseClient("the cookie cannot be sent");
}

void CVrpnConnection::ReadClient()
{
    char chunk[16384];
    for (;;)
    {
        const ssize_t nCount = recv(m_socketClient, chunk, sizeof chunk, MSG_DONTWAIT);
        if (nCount == 0)
        {
            CloseClient(nullptr);
            return;
        }
        if (nCount < 0)
        {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
            {
                CloseClient("a read failed");
                return;
            }
            break;
        }
        if (m_input.empty())
            m_ulPendingSince = GetTickCount64();
        m_input.insert(m_input.end(), chunk, chunk + nCount);
        // Never more than one message and a chunk wait: the header's bound caps a message.
        if (m_input.size() >= static_cast<std::size_t>(VRPN_MAX_MESSAGE_LENGTH) + 8)
            break;
    }
    std::size_t nUsed = 0;
    if (!m_bCookieReceived)
    {
        if (m_input.size() < VRPN_COOKIE_SIZE)
        {
            if (GetTickCount64() - m_ulPendingSince > VRPN_MESSAGE_BOUND_MS)
                CloseClient("no cookie came in time");
            return;
        }
        if (std::memcmp(m_input.data(), VRPN_COOKIE_PREFIX, sizeof VRPN_COOKIE_PREFIX - 1) != 0)
        {
            CloseClient("the client's cookie is not one of this version");
            return;
        }
        nUsed = VRPN_COOKIE_SIZE;
        m_bCookieReceived = true;
        for (const Name_t& name : m_arrNames)
            if (!SendDescription(name))
                return;
        if (!m_bEverConnected)
            DispatchLocal(VRPN_GOT_FIRST_CONNECTION);
        m_bEverConnected = true;
        DispatchLocal(VRPN_GOT_CONNECTION);
        if (m_socketClient < 0)
            return;
    }
    while (m_socketClient >= 0 && m_input.size() - nUsed >= VRPN_HEADER_SIZE)
    {
        CVrpnReader header(m_input.data() + nUsed, VRPN_HEADER_SIZE);
        std::int32_t iLength = 0, iSeconds = 0, iMicroseconds = 0, iSender = 0, iType = 0;
        header.ReadInt32(iLength);
        header.ReadInt32(iSeconds);
        header.ReadInt32(iMicroseconds);
        header.ReadInt32(iSender);
        header.ReadInt32(iType);
        if (iLength < static_cast<std::int32_t>(VRPN_HEADER_SIZE) || iLength > VRPN_MAX_MESSAGE_LENGTH)
        {
            CloseClient("a message header announces an impossible length");
            return;
        }
        const std::size_t nFrame = Padded(static_cast<std::size_t>(iLength));
        if (m_input.size() - nUsed < nFrame)
            break;
        const char* pPayload = m_input.data() + nUsed + VRPN_HEADER_SIZE;
        nUsed += nFrame;
        m_ulPendingSince = GetTickCount64();
        if (!HandleMessage(iType, iSender, iSeconds, iMicroseconds, pPayload,
                           iLength - static_cast<std::int32_t>(VRPN_HEADER_SIZE)))
            return;
    }
    if (m_socketClient < 0)
        return;
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(nUsed));
    if (!m_input.empty() && GetTickCount64() - m_ulPendingSince > VRPN_MESSAGE_BOUND_MS)
        CloseClient("a message did not come whole in time");
}

BOOL CVrpnConnection::HandleMessage(std::int32_t iType, std::int32_t iSender, std::int32_t iSeconds,
                                    std::int32_t iMicroseconds, const char* pPayload, std::int32_t iLength)
{
    if (iType == VRPN_SENDER_DESCRIPTION || iType == VRPN_TYPE_DESCRIPTION)
    {
        CVrpnReader reader(pPayload, static_cast<std::size_t>(iLength));
        std::int32_t iNameLength = 0;
        if (!reader.ReadInt32(iNameLength) || iNameLength < 1 ||
            static_cast<std::size_t>(iNameLength) > VRPN_MAX_NAME_LENGTH + 1 ||
            reader.Remaining() < static_cast<std::size_t>(iNameLength))
        {
            CloseClient("a description is too long or cut short");
            return FALSE;
        }
        const std::string strName(pPayload + 4, strnlen(pPayload + 4, static_cast<std::size_t>(iNameLength)));
        const bool bSender = iType == VRPN_SENDER_DESCRIPTION;
        std::int32_t iLocal = -1;
        for (const Name_t& name : m_arrNames)
            if (name.bSender == bSender && name.strName == strName)
                iLocal = name.iId;
        auto& arrMap = bSender ? m_arrPeerSenders : m_arrPeerTypes;
        std::erase_if(arrMap, [iSender](const auto& entry) { return entry.first == iSender; });
        arrMap.emplace_back(iSender, iLocal);
        return TRUE;
    }
    if (iType == VRPN_DISCONNECT_MESSAGE)
    {
        CloseClient(nullptr);
        return FALSE;
    }
    if (iType < 0)
        return TRUE;
    const auto find = [](const auto& arrMap, std::int32_t iPeer, std::int32_t& iLocal)
    {
        for (const auto& entry : arrMap)
            if (entry.first == iPeer)
            {
                iLocal = entry.second;
                return true;
            }
        return false;
    };
    std::int32_t iLocalType = -1;
    std::int32_t iLocalSender = -1;
    if (!find(m_arrPeerTypes, iType, iLocalType) || !find(m_arrPeerSenders, iSender, iLocalSender))
    {
        LogMessage("[CVrpnConnection] A message of an undescribed type %d or sender %d is dropped", iType,
                   iSender);
        return TRUE;
    }
    if (iLocalType < 0)
        return TRUE;
    Dispatch({iLocalType, iLocalSender, iSeconds, iMicroseconds, iLength, pPayload});
    return m_socketClient >= 0;
}

void CVrpnConnection::Dispatch(const VrpnMessage_t& message)
{
    // A handler may register or unregister others: work on a copy of the list.
    const std::vector<Handler_t> arrHandlers = m_arrHandlers;
    for (const Handler_t& entry : arrHandlers)
        if ((entry.bAnyType || entry.iType == message.iType) &&
            (entry.iSender == VRPN_ANY_SENDER || entry.iSender == message.iSender))
            entry.handler(message);
}

void CVrpnConnection::DispatchLocal(const char* pszName)
{
    const std::int32_t iType = FindMessageType(pszName);
    if (iType < 0)
        return;
    timeval now{};
    gettimeofday(&now, nullptr);
    Dispatch({iType, -1, static_cast<std::int32_t>(now.tv_sec), static_cast<std::int32_t>(now.tv_usec), 0,
              nullptr});
}

void CVrpnConnection::CloseClient(const char* pszReason)
{
    if (m_socketClient < 0)
        return;
    if (pszReason)
        LogMessage("[CVrpnConnection] The client is closed: %s", pszReason);
    // The handlers of the loss run before the peer sees the close, and find no client to send to.
    const int socketClient = m_socketClient;
    m_socketClient = -1;
    m_input.clear();
    const bool bWasConnected = m_bCookieReceived;
    m_bCookieReceived = false;
    if (bWasConnected)
    {
        DispatchLocal(VRPN_DROPPED_CONNECTION);
        DispatchLocal(VRPN_DROPPED_LAST_CONNECTION);
    }
    close(socketClient);
}

void CVrpnConnection::DropConnection()
{
    CloseClient("the server drops it");
}
