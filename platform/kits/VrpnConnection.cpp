#include "platform/kits/VrpnConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/kits/HostLookup.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "platform/win/LogSink.h"
#include "platform/win/Time.h"

namespace
{
// This side's cookie: the version text, padded with NULs to 24 bytes.
constexpr char COOKIE[VRPN_COOKIE_SIZE] = "vrpn: ver. 07.35  0";
// What a peer's cookie must begin with.
constexpr char COOKIE_PREFIX[] = "vrpn: ver. 07.";
// The system message types of the wire.
constexpr int SENDER_DESCRIPTION = -1;
constexpr int TYPE_DESCRIPTION = -2;
constexpr int UDP_DESCRIPTION = -3;
constexpr int LOG_DESCRIPTION = -4;
constexpr int DISCONNECT_MESSAGE = -5;
// A remote id whose name this side does not know.
constexpr int FOREIGN_ID = -2;
// The most bytes read from the client in one turn, so that a flood cannot hold the worker.
constexpr std::size_t MAX_READ_PER_TURN = 1024 * 1024;

int PaddedLength(int iLength)
{
    return (iLength + 7) / 8 * 8;
}

void SetNonBlocking(int socket)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

std::int32_t BigEndian32(const char* p)
{
    CVrpnReader reader(p, 4);
    return reader.Int32();
}
} // namespace

CVrpnConnection::CVrpnConnection(int iPort)
{
    m_iGotFirst = RegisterMessageType(VRPN_GOT_FIRST_CONNECTION);
    m_iGot = RegisterMessageType(VRPN_GOT_CONNECTION);
    m_iDropped = RegisterMessageType(VRPN_DROPPED_CONNECTION);
    m_iDroppedLast = RegisterMessageType(VRPN_DROPPED_LAST_CONNECTION);

    m_socketListen = socket(AF_INET, SOCK_STREAM, 0);
    if (m_socketListen < 0)
    {
        LogMessage("[CVrpnConnection::CVrpnConnection] No socket: %s", std::strerror(errno));
        return;
    }
    const int one = 1;
    setsockopt(m_socketListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(iPort));
    socklen_t size = sizeof address;
    if (bind(m_socketListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_socketListen, 4) != 0 ||
        getsockname(m_socketListen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        LogMessage("[CVrpnConnection::CVrpnConnection] Port %d cannot listen: %s", iPort,
                   std::strerror(errno));
        close(m_socketListen);
        m_socketListen = -1;
        return;
    }
    SetNonBlocking(m_socketListen);
    m_iPort = ntohs(address.sin_port);

    // The requests to connect back come to the UDP port of the same number; without it clients can
    // still connect to the TCP port.
    m_socketUdp = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_socketUdp >= 0)
    {
        setsockopt(m_socketUdp, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(m_socketUdp, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            LogMessage("[CVrpnConnection::CVrpnConnection] UDP port %d not bound: %s", m_iPort,
                       std::strerror(errno));
            close(m_socketUdp);
            m_socketUdp = -1;
        }
        else
            SetNonBlocking(m_socketUdp);
    }
}

CVrpnConnection::~CVrpnConnection()
{
    // The users' handlers are gone or going: the drop is not announced.
    m_handlers.clear();
    if (m_socketClient >= 0)
        close(m_socketClient);
    if (m_socketUdp >= 0)
        close(m_socketUdp);
    if (m_socketListen >= 0)
        close(m_socketListen);
}

int CVrpnConnection::RegisterName(std::vector<std::string>& names, bool bSender, const char* pName)
{
    const std::string strName = pName ? pName : "";
    const auto found = std::find(names.begin(), names.end(), strName);
    if (found != names.end())
        return static_cast<int>(found - names.begin());
    names.push_back(strName);
    m_names.push_back({bSender, strName});
    return static_cast<int>(names.size()) - 1;
}

int CVrpnConnection::RegisterSender(const char* pName)
{
    return RegisterName(m_senders, true, pName);
}

int CVrpnConnection::RegisterMessageType(const char* pName)
{
    return RegisterName(m_types, false, pName);
}

int CVrpnConnection::RegisterHandler(int iType, VrpnHandler pHandler, void* pUserData, int iSender)
{
    if (!pHandler)
        return -1;
    m_handlers.push_back({m_iNextHandler, iType, iSender, pHandler, pUserData});
    return m_iNextHandler++;
}

void CVrpnConnection::UnregisterHandler(int iHandler)
{
    for (Handler_t& handler : m_handlers)
        if (handler.iId == iHandler)
            handler.pHandler = nullptr;
    if (m_iDispatching == 0)
        std::erase_if(m_handlers, [](const Handler_t& handler) { return !handler.pHandler; });
}

void CVrpnConnection::GetTime(std::int32_t* piSeconds, std::int32_t* piMicroseconds)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    *piSeconds = static_cast<std::int32_t>(now.tv_sec);
    *piMicroseconds = static_cast<std::int32_t>(now.tv_usec);
}

int CVrpnConnection::PackMessage(int iLength, std::int32_t iSeconds, std::int32_t iMicroseconds, int iType,
                                 int iSender, const char* pBuffer)
{
    if (m_eState != STATE_CONNECTED || iLength < 0 || iLength > VRPN_MAX_MESSAGE_LENGTH - VRPN_HEADER_SIZE ||
        (iLength > 0 && !pBuffer))
        return -1;
    Queue(iLength, iSeconds, iMicroseconds, iType, iSender, pBuffer);
    Flush();
    return m_eState == STATE_CONNECTED ? 0 : -1;
}

void CVrpnConnection::Queue(int iLength, std::int32_t iSeconds, std::int32_t iMicroseconds, int iType,
                            int iSender, const char* pBuffer)
{
    CVrpnWriter header;
    header.Int32(VRPN_HEADER_SIZE + iLength);
    header.Int32(iSeconds);
    header.Int32(iMicroseconds);
    header.Int32(iSender);
    header.Int32(iType);
    header.Int32(0);
    m_output += header.GetBytes();
    if (iLength > 0)
        m_output.append(pBuffer, static_cast<std::size_t>(iLength));
    m_output.append(static_cast<std::size_t>(PaddedLength(iLength) - iLength), '\0');
}

void CVrpnConnection::Flush()
{
    while (m_socketClient >= 0 && m_iOutputSent < m_output.size())
    {
        const ssize_t count = send(m_socketClient, m_output.data() + m_iOutputSent,
                                   m_output.size() - m_iOutputSent, MSG_NOSIGNAL);
        if (count > 0)
        {
            m_iOutputSent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        DropClient("the send failed");
        return;
    }
    if (m_iOutputSent == m_output.size())
    {
        m_output.clear();
        m_iOutputSent = 0;
    }
    else if (m_output.size() - m_iOutputSent > VRPN_MAX_PENDING_BYTES)
        DropClient("the client does not read");
}

void CVrpnConnection::Mainloop()
{
    if (m_socketListen < 0)
        return;
    AcceptClients();
    ReadRequests();
    if (m_socketClient >= 0)
    {
        Flush();
        ReadClient();
        Flush();
    }
}

void CVrpnConnection::AcceptClients()
{
    for (;;)
    {
        const int socket = accept(m_socketListen, nullptr, nullptr);
        if (socket < 0)
            return;
        if (m_socketClient >= 0)
        {
            // One client at a time.
            LogMessage("[CVrpnConnection::Mainloop] A second client refused");
            close(socket);
            continue;
        }
        TakeClient(socket);
    }
}

void CVrpnConnection::ReadRequests()
{
    if (m_socketUdp < 0)
        return;
    char datagram[512];
    for (;;)
    {
        sockaddr_in sender{};
        socklen_t senderSize = sizeof sender;
        const ssize_t count = recvfrom(m_socketUdp, datagram, sizeof datagram, 0,
                                       reinterpret_cast<sockaddr*>(&sender), &senderSize);
        if (count <= 0)
            return;
        const char* pEnd =
            static_cast<const char*>(std::memchr(datagram, '\0', static_cast<std::size_t>(count)));
        char host[256] = {};
        int iPort = 0;
        if (!pEnd || std::sscanf(datagram, "%255s %d", host, &iPort) != 2 || iPort <= 0 || iPort > 65535)
        {
            LogMessage("[CVrpnConnection::Mainloop] A UDP datagram that is no request ignored");
            continue;
        }
        if (m_socketClient >= 0)
        {
            LogMessage(
                "[CVrpnConnection::Mainloop] A request to connect to %s %d while serving a client ignored",
                host, iPort);
            continue;
        }
        // A call back may take its whole bound: one a turn keeps a burst of requests from holding
        // the thread (and its stop) for as many bounds; the rest wait for the next turns.
        ConnectTo(host, iPort, sender);
        return;
    }
}

void CVrpnConnection::ConnectTo(const std::string& strHost, int iPort, const sockaddr_in& sender)
{
    // A client asks to be called back at its own address; a datagram naming another host would
    // have the server open connections wherever its sender likes, so only the sender is called.
    char senderText[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender.sin_addr, senderText, sizeof senderText);
    // The name is looked up within a bound: the worker that does it must still answer its stop.
    std::vector<std::uint32_t> addresses;
    if (!CHostLookup::Find(strHost, VRPN_LOOKUP_BOUND_MS, addresses))
    {
        LogMessage("[CVrpnConnection::ConnectTo] Host %s not found", strHost.c_str());
        return;
    }
    const bool bSender =
        std::find(addresses.begin(), addresses.end(), sender.sin_addr.s_addr) != addresses.end();
    if (!bSender)
    {
        LogMessage("[CVrpnConnection::ConnectTo] A request from %s to connect to %s %d refused: "
                   "it names another host",
                   senderText, strHost.c_str(), iPort);
        return;
    }
    sockaddr_in target = sender;
    target.sin_port = htons(static_cast<std::uint16_t>(iPort));
    const int socketOut = socket(AF_INET, SOCK_STREAM, 0);
    bool bConnected = false;
    if (socketOut >= 0)
    {
        SetNonBlocking(socketOut);
        if (connect(socketOut, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
            bConnected = true;
        else if (errno == EINPROGRESS)
        {
            pollfd entry{socketOut, POLLOUT, 0};
            int iError = 0;
            socklen_t size = sizeof iError;
            bConnected = poll(&entry, 1, static_cast<int>(VRPN_CONNECT_BOUND_MS)) == 1 &&
                         getsockopt(socketOut, SOL_SOCKET, SO_ERROR, &iError, &size) == 0 && iError == 0;
        }
    }
    if (!bConnected)
    {
        LogMessage("[CVrpnConnection::ConnectTo] No connection to %s %d", senderText, iPort);
        if (socketOut >= 0)
            close(socketOut);
        return;
    }
    TakeClient(socketOut);
}

void CVrpnConnection::TakeClient(int socket)
{
    SetNonBlocking(socket);
    const int one = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_socketClient = socket;
    m_eState = STATE_COOKIE;
    m_input.clear();
    m_output.assign(COOKIE, VRPN_COOKIE_SIZE);
    m_iOutputSent = 0;
    m_remoteSenders.clear();
    m_remoteTypes.clear();
    m_ulBegun = GetTickCount64();
    Flush();
}

void CVrpnConnection::DropClient(const char* pReason)
{
    if (m_socketClient < 0)
        return;
    LogMessage("[CVrpnConnection::DropClient] The client is dropped: %s", pReason);
    close(m_socketClient);
    m_socketClient = -1;
    const bool bWasConnected = m_eState == STATE_CONNECTED;
    m_eState = STATE_NONE;
    m_input.clear();
    m_output.clear();
    m_iOutputSent = 0;
    m_ulBegun = 0;
    if (bWasConnected)
    {
        DispatchEvent(m_iDropped);
        DispatchEvent(m_iDroppedLast);
    }
}

void CVrpnConnection::ReadClient()
{
    char buffer[65536];
    std::size_t iRead = 0;
    while (m_socketClient >= 0 && iRead < MAX_READ_PER_TURN)
    {
        const ssize_t count = recv(m_socketClient, buffer, sizeof buffer, 0);
        if (count == 0)
        {
            DropClient("the client closed");
            return;
        }
        if (count < 0)
        {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                break;
            DropClient("the read failed");
            return;
        }
        m_input.append(buffer, static_cast<std::size_t>(count));
        iRead += static_cast<std::size_t>(count);
        if (!ProcessInput())
            return;
    }
    if (m_socketClient >= 0 && m_ulBegun != 0 && GetTickCount64() - m_ulBegun > m_dwMessageBound)
        DropClient(m_eState == STATE_COOKIE ? "no cookie within the bound"
                                            : "a message not whole within the bound");
}

bool CVrpnConnection::ProcessInput()
{
    std::size_t iTaken = 0;
    if (m_eState == STATE_COOKIE)
    {
        if (m_input.size() < VRPN_COOKIE_SIZE)
            return true;
        if (m_input.compare(0, sizeof COOKIE_PREFIX - 1, COOKIE_PREFIX) != 0)
        {
            DropClient("its cookie is not VRPN's");
            return false;
        }
        iTaken = VRPN_COOKIE_SIZE;
        m_eState = STATE_CONNECTED;
        m_remoteSenders.assign(VRPN_MAX_REMOTE_IDS, -1);
        m_remoteTypes.assign(VRPN_MAX_REMOTE_IDS, -1);
        std::int32_t iSeconds = 0;
        std::int32_t iMicroseconds = 0;
        GetTime(&iSeconds, &iMicroseconds);
        // Every name this side knows, in its order, the described id in the sender field.
        std::vector<int> ids(2, 0);
        for (const Name_t& name : m_names)
        {
            const int iId = name.bSender ? ids[0]++ : ids[1]++;
            CVrpnWriter payload;
            payload.Int32(static_cast<std::int32_t>(name.strName.size() + 1));
            payload.Bytes(name.strName.c_str(), name.strName.size() + 1);
            Queue(payload.GetLength(), iSeconds, iMicroseconds,
                  name.bSender ? SENDER_DESCRIPTION : TYPE_DESCRIPTION, iId, payload.GetBytes().data());
        }
        m_input.erase(0, iTaken);
        iTaken = 0;
        m_ulBegun = 0;
        Flush();
        DispatchEvent(m_iGotFirst);
        DispatchEvent(m_iGot);
        if (m_eState != STATE_CONNECTED)
            return false;
    }
    while (m_input.size() - iTaken >= VRPN_HEADER_SIZE)
    {
        const char* pHeader = m_input.data() + iTaken;
        const std::int32_t iLength = BigEndian32(pHeader);
        if (iLength < VRPN_HEADER_SIZE || iLength > VRPN_MAX_MESSAGE_LENGTH)
        {
            DropClient("a message length out of bounds");
            return false;
        }
        const int iPayload = iLength - VRPN_HEADER_SIZE;
        const std::size_t iWhole = VRPN_HEADER_SIZE + static_cast<std::size_t>(PaddedLength(iPayload));
        if (m_input.size() - iTaken < iWhole)
            break;
        const std::int32_t iSeconds = BigEndian32(pHeader + 4);
        const std::int32_t iMicroseconds = BigEndian32(pHeader + 8);
        const std::int32_t iSender = BigEndian32(pHeader + 12);
        const std::int32_t iType = BigEndian32(pHeader + 16);
        // The payload is copied: a handler may send, and nothing it does may move what it reads.
        const std::string payload(pHeader + VRPN_HEADER_SIZE, static_cast<std::size_t>(iPayload));
        iTaken += iWhole;
        m_ulBegun = 0;
        if (!HandleMessage(iType, iSender, iSeconds, iMicroseconds, payload.data(), iPayload))
            return false;
    }
    m_input.erase(0, iTaken);
    if (m_input.empty())
        m_ulBegun = 0;
    else if (m_ulBegun == 0)
        m_ulBegun = GetTickCount64();
    return true;
}

bool CVrpnConnection::HandleMessage(int iType, int iSender, std::int32_t iSeconds, std::int32_t iMicroseconds,
                                    const char* pPayload, int iLength)
{
    switch (iType)
    {
    case SENDER_DESCRIPTION:
        return HandleDescription(true, iSender, pPayload, iLength);
    case TYPE_DESCRIPTION:
        return HandleDescription(false, iSender, pPayload, iLength);
    case UDP_DESCRIPTION:
    case LOG_DESCRIPTION:
        return true;
    case DISCONNECT_MESSAGE:
        DropClient("the client said goodbye");
        return false;
    default:
        break;
    }
    if (iType < 0)
        return true;
    const int iLocalType = iType < VRPN_MAX_REMOTE_IDS ? m_remoteTypes[static_cast<std::size_t>(iType)] : -1;
    const int iLocalSender = iSender >= 0 && iSender < VRPN_MAX_REMOTE_IDS
                                 ? m_remoteSenders[static_cast<std::size_t>(iSender)]
                                 : -1;
    if (iLocalType == -1 || iLocalSender == -1)
    {
        LogMessage("[CVrpnConnection::HandleMessage] A message of undescribed type %d or sender %d dropped",
                   iType, iSender);
        return true;
    }
    // A type this side does not know has no handler.
    if (iLocalType == FOREIGN_ID)
        return true;
    Dispatch({iLocalType, iLocalSender, iSeconds, iMicroseconds, iLength, pPayload});
    return m_eState == STATE_CONNECTED;
}

bool CVrpnConnection::HandleDescription(bool bSender, int iRemoteId, const char* pPayload, int iLength)
{
    CVrpnReader reader(pPayload, iLength);
    const std::int32_t iNameLength = reader.Int32();
    if (reader.IsOk() && (iNameLength < 1 || iNameLength > VRPN_MAX_NAME_LENGTH + 1))
    {
        DropClient("a described name out of bounds");
        return false;
    }
    const std::string strName = reader.FixedText(iNameLength);
    if (!reader.IsOk() || iRemoteId < 0 || iRemoteId >= VRPN_MAX_REMOTE_IDS)
    {
        LogMessage("[CVrpnConnection::HandleDescription] A description that does not hold dropped");
        return true;
    }
    const std::vector<std::string>& names = bSender ? m_senders : m_types;
    const auto found = std::find(names.begin(), names.end(), strName);
    const int iLocal = found == names.end() ? FOREIGN_ID : static_cast<int>(found - names.begin());
    (bSender ? m_remoteSenders : m_remoteTypes)[static_cast<std::size_t>(iRemoteId)] = iLocal;
    return true;
}

void CVrpnConnection::Dispatch(const VrpnMessage_t& message)
{
    ++m_iDispatching;
    // The handlers of every type first, then those of the message's type; a handler may add others,
    // which hear the next message.
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        const std::size_t iCount = m_handlers.size();
        for (std::size_t i = 0; i < iCount; ++i)
        {
            const Handler_t handler = m_handlers[i];
            const bool bType = iPass == 0 ? handler.iType == VRPN_ANY_TYPE : handler.iType == message.iType;
            const bool bSender = handler.iSender == VRPN_ANY_SENDER || handler.iSender == message.iSender;
            if (handler.pHandler && bType && bSender)
                handler.pHandler(handler.pUserData, message);
        }
    }
    if (--m_iDispatching == 0)
        std::erase_if(m_handlers, [](const Handler_t& handler) { return !handler.pHandler; });
}

void CVrpnConnection::DispatchEvent(int iType)
{
    std::int32_t iSeconds = 0;
    std::int32_t iMicroseconds = 0;
    GetTime(&iSeconds, &iMicroseconds);
    Dispatch({iType, VRPN_SYSTEM_SENDER, iSeconds, iMicroseconds, 0, nullptr});
}
