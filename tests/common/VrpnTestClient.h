#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"

// How long the client waits for the server at most.
inline constexpr DWORD VRPN_CLIENT_BOUND_MS = 10000;

// One message the client received, with the name the server described its type by.
struct VrpnReceived_t
{
    std::string strType;
    std::int32_t iType;
    std::int32_t iSender;
    std::string payload;
    // Header, payload and padding as they came.
    std::string raw;
};

// A manipulation client written from the wire protocol: cookie, framed big-endian messages, and
// descriptions that map ids to names both ways. While it waits it runs the idle work (the GUI
// thread's messages by default, or a server's main loop in the same thread).
class CVrpnTestClient
{
public:
    CVrpnTestClient() = default;
    ~CVrpnTestClient() { Close(); }
    CVrpnTestClient(const CVrpnTestClient&) = delete;
    CVrpnTestClient& operator=(const CVrpnTestClient&) = delete;

    static std::string Cookie()
    {
        std::string cookie = "vrpn: ver. 07.35  0";
        cookie.resize(24, '\0');
        return cookie;
    }
    void SetIdle(std::function<void()> idle) { m_idle = std::move(idle); }

    // Connected to the port of 127.0.0.1, the cookie sent unless told otherwise.
    bool Connect(int iPort, bool bSendCookie = true)
    {
        Close();
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(iPort);
        if (m_socket < 0 || connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return false;
        const int one = 1;
        setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return !bSendCookie || SendRaw(Cookie());
    }
    // Asks by a UDP datagram, naming itself by strHost, to be connected to a port of its own on
    // 127.0.0.1, and takes that connection.
    bool ConnectByRequest(int iServerPort, const std::string& strHost = "127.0.0.1")
    {
        Close();
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 1) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return false;
        SendRequest(iServerPort, strHost + " " + std::to_string(ntohs(address.sin_port)));
        const ULONGLONG ulEnd = GetTickCount64() + VRPN_CLIENT_BOUND_MS;
        while (GetTickCount64() < ulEnd)
        {
            Idle();
            pollfd entry{listener, POLLIN, 0};
            if (poll(&entry, 1, 2) == 1)
            {
                m_socket = accept(listener, nullptr, nullptr);
                break;
            }
        }
        close(listener);
        return m_socket >= 0 && SendRaw(Cookie());
    }
    // The UDP datagram of a request, its NUL added, from 127.0.0.1.
    static void SendRequest(int iServerPort, std::string request)
    {
        request.push_back('\0');
        const int udp = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in server = Loopback(iServerPort);
        sendto(udp, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&server), sizeof server);
        close(udp);
    }
    void Close()
    {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
        m_input.clear();
        m_serverCookie.clear();
        m_received.clear();
        m_serverTypes.clear();
        m_serverSenders.clear();
        m_myTypes.clear();
        m_mySenders.clear();
        m_describedNames.clear();
        m_bClosedByPeer = false;
    }
    bool IsOpen() const { return m_socket >= 0; }

    bool SendRaw(const std::string& bytes)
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
    // A frame as the wire carries it.
    static std::string Frame(std::int32_t iType, std::int32_t iSender, const std::string& payload,
                             std::int32_t iLength = -1)
    {
        CVrpnWriter header;
        header.Int32(iLength >= 0 ? iLength : static_cast<std::int32_t>(24 + payload.size()));
        header.Int32(1);
        header.Int32(2);
        header.Int32(iSender);
        header.Int32(iType);
        header.Int32(0);
        std::string frame = header.GetBytes() + payload;
        frame.resize(24 + (payload.size() + 7) / 8 * 8, '\0');
        return frame;
    }
    static std::string Description(const std::string& strName)
    {
        CVrpnWriter payload;
        payload.Int32(static_cast<std::int32_t>(strName.size() + 1));
        payload.Bytes(strName.c_str(), strName.size() + 1);
        return payload.GetBytes();
    }
    // A message of the named type from the named sender; both described first when new.
    bool Send(const std::string& strType, const std::string& payload,
              const std::string& strSender = "nmm_Microscope")
    {
        return SendRaw(Frame(TypeId(strType), SenderId(strSender), payload));
    }
    std::int32_t TypeId(const std::string& strType) { return Describe(m_myTypes, -2, strType); }
    std::int32_t SenderId(const std::string& strSender) { return Describe(m_mySenders, -1, strSender); }

    // Reads until the condition holds over what came, the server closed, or the bound passed.
    bool WaitUntil(const std::function<bool()>& condition, DWORD dwBound = VRPN_CLIENT_BOUND_MS)
    {
        const ULONGLONG ulEnd = GetTickCount64() + dwBound;
        for (;;)
        {
            if (condition())
                return true;
            if (GetTickCount64() >= ulEnd || !ReadSome())
                return condition();
        }
    }
    bool WaitForType(const std::string& strType, std::size_t iCount = 1, DWORD dwBound = VRPN_CLIENT_BOUND_MS)
    {
        return WaitUntil([&] { return Of(strType).size() >= iCount; }, dwBound);
    }
    // Reads for the whole time: what came meanwhile is kept.
    void ReadFor(DWORD dwTime)
    {
        const ULONGLONG ulEnd = GetTickCount64() + dwTime;
        while (GetTickCount64() < ulEnd && ReadSome())
        {
        }
    }
    bool WaitForClose(DWORD dwBound = VRPN_CLIENT_BOUND_MS)
    {
        WaitUntil([this] { return m_bClosedByPeer; }, dwBound);
        return m_bClosedByPeer;
    }

    std::vector<VrpnReceived_t> Of(const std::string& strType) const
    {
        std::vector<VrpnReceived_t> found;
        std::copy_if(m_received.begin(), m_received.end(), std::back_inserter(found),
                     [&](const VrpnReceived_t& message) { return message.strType == strType; });
        return found;
    }
    const std::vector<VrpnReceived_t>& Received() const { return m_received; }
    void ClearReceived() { m_received.clear(); }
    const std::string& ServerCookie() const { return m_serverCookie; }
    // The names the server described, in their order.
    const std::vector<std::string>& DescribedNames() const { return m_describedNames; }

private:
    static sockaddr_in Loopback(int iPort)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(iPort));
        return address;
    }
    void Idle()
    {
        if (m_idle)
            m_idle();
        else if (IsGuiThread())
            PumpPendingMessages();
    }
    std::int32_t Describe(std::map<std::string, std::int32_t>& ids, std::int32_t iKind,
                          const std::string& strName)
    {
        const auto found = ids.find(strName);
        if (found != ids.end())
            return found->second;
        const auto iId = static_cast<std::int32_t>(ids.size());
        ids[strName] = iId;
        SendRaw(Frame(iKind, iId, Description(strName)));
        return iId;
    }
    // One short wait for bytes, which are parsed; false when the server closed.
    bool ReadSome()
    {
        Idle();
        if (m_socket < 0)
            return false;
        pollfd entry{m_socket, POLLIN, 0};
        if (poll(&entry, 1, 2) != 1)
            return true;
        char buffer[65536];
        const ssize_t count = recv(m_socket, buffer, sizeof buffer, 0);
        if (count <= 0)
        {
            m_bClosedByPeer = true;
            return false;
        }
        m_input.append(buffer, static_cast<std::size_t>(count));
        Parse();
        return true;
    }
    void Parse()
    {
        if (m_serverCookie.empty())
        {
            if (m_input.size() < 24)
                return;
            m_serverCookie = m_input.substr(0, 24);
            m_input.erase(0, 24);
        }
        while (m_input.size() >= 24)
        {
            CVrpnReader header(m_input.data(), 24);
            const std::int32_t iLength = header.Int32();
            header.Int32();
            header.Int32();
            const std::int32_t iSender = header.Int32();
            const std::int32_t iType = header.Int32();
            const std::size_t iWhole = 24 + (static_cast<std::size_t>(iLength) - 24 + 7) / 8 * 8;
            if (m_input.size() < iWhole)
                return;
            VrpnReceived_t message{"", iType, iSender,
                                   m_input.substr(24, static_cast<std::size_t>(iLength) - 24),
                                   m_input.substr(0, iWhole)};
            m_input.erase(0, iWhole);
            if (iType == -1 || iType == -2)
            {
                CVrpnReader reader(message.payload.data(), static_cast<int>(message.payload.size()));
                const std::int32_t iNameLength = reader.Int32();
                const std::string strName = reader.FixedText(iNameLength);
                (iType == -1 ? m_serverSenders : m_serverTypes)[iSender] = strName;
                m_describedNames.push_back(strName);
                continue;
            }
            const auto found = m_serverTypes.find(iType);
            message.strType = found == m_serverTypes.end() ? "<undescribed>" : found->second;
            m_received.push_back(std::move(message));
        }
    }

    int m_socket = -1;
    std::function<void()> m_idle;
    std::string m_input;
    std::string m_serverCookie;
    std::vector<VrpnReceived_t> m_received;
    std::vector<std::string> m_describedNames;
    std::map<std::int32_t, std::string> m_serverTypes;
    std::map<std::int32_t, std::string> m_serverSenders;
    std::map<std::string, std::int32_t> m_myTypes;
    std::map<std::string, std::int32_t> m_mySenders;
    bool m_bClosedByPeer = false;
};
