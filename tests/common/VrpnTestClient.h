#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/GuiThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Sockets.h"
#include "platform/win/Time.h"

// How long a test waits for the server at most.
inline constexpr DWORD VRPN_TEST_BOUND_MS = 10000;

// Big-endian fields written and read by the tests themselves, not by the program's helpers.
inline void PutBE32(std::string& bytes, std::uint32_t uValue)
{
    for (int iShift = 24; iShift >= 0; iShift -= 8)
        bytes.push_back(static_cast<char>((uValue >> iShift) & 0xFF));
}
inline void PutBEFloat(std::string& bytes, float fValue)
{
    std::uint32_t uBits = 0;
    std::memcpy(&uBits, &fValue, 4);
    PutBE32(bytes, uBits);
}
inline std::int32_t GetBE32(const std::string& bytes, std::size_t nAt)
{
    std::uint32_t uValue = 0;
    for (std::size_t i = 0; i < 4; ++i)
        uValue = (uValue << 8) | static_cast<unsigned char>(bytes.at(nAt + i));
    return static_cast<std::int32_t>(uValue);
}
inline float GetBEFloat(const std::string& bytes, std::size_t nAt)
{
    const std::uint32_t uBits = static_cast<std::uint32_t>(GetBE32(bytes, nAt));
    float fValue = 0;
    std::memcpy(&fValue, &uBits, 4);
    return fValue;
}

// A VRPN client written from the wire's description: it sends its cookie, describes its own
// senders and types, and records every message the server sends, with the name of its type and
// sender from the server's descriptions and its bytes as they came (frame and payload).
class CVrpnTestClient
{
public:
    struct Message_t
    {
        std::string strType;
        std::string strSender;
        std::int32_t iType = 0;
        std::int32_t iSender = 0;
        std::string strFrame;
        std::string strPayload;
    };

    CVrpnTestClient() = default;
    ~CVrpnTestClient() { Close(); }
    CVrpnTestClient(const CVrpnTestClient&) = delete;
    CVrpnTestClient& operator=(const CVrpnTestClient&) = delete;

    static std::string Cookie()
    {
        std::string strCookie = "vrpn: ver. 07.35  0";
        strCookie.resize(24, '\0');
        return strCookie;
    }

    bool Connect(int iPort)
    {
        Close();
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(iPort));
        if (m_socket < 0 || connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            Close();
            return false;
        }
        return true;
    }
    // Connects, exchanges cookies and describes the client's names; true when the server's cookie came.
    bool Open(int iPort, const std::vector<std::string>& arrTypes = {})
    {
        if (!Connect(iPort) || !SendRaw(Cookie()))
            return false;
        if (!ReadBytes(24, m_strServerCookie))
            return false;
        Describe(true, 0, "nmm_Microscope");
        for (const std::string& strType : arrTypes)
            DescribeType(strType);
        return true;
    }
    // Takes a socket the server connected itself (the UDP request), then as Open.
    void Adopt(int socketConnected) { m_socket = socketConnected; }
    bool Handshake()
    {
        return SendRaw(Cookie()) && ReadBytes(24, m_strServerCookie) && Describe(true, 0, "nmm_Microscope");
    }
    void Close()
    {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
        m_strInput.clear();
    }
    bool IsOpen() const { return m_socket >= 0; }
    const std::string& ServerCookie() const { return m_strServerCookie; }

    bool SendRaw(const std::string& bytes)
    {
        std::size_t nSent = 0;
        while (nSent < bytes.size())
        {
            const ssize_t n = send(m_socket, bytes.data() + nSent, bytes.size() - nSent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            nSent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // A frame as the wire carries it: header, payload, zero bytes to a multiple of 8.
    static std::string Frame(std::int32_t iType, std::int32_t iSender, const std::string& strPayload)
    {
        std::string bytes;
        PutBE32(bytes, static_cast<std::uint32_t>(24 + strPayload.size()));
        PutBE32(bytes, 1);
        PutBE32(bytes, 2);
        PutBE32(bytes, static_cast<std::uint32_t>(iSender));
        PutBE32(bytes, static_cast<std::uint32_t>(iType));
        PutBE32(bytes, 0);
        bytes += strPayload;
        bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
        return bytes;
    }
    bool Describe(bool bSender, std::int32_t iId, const std::string& strName)
    {
        std::string payload;
        PutBE32(payload, static_cast<std::uint32_t>(strName.size() + 1));
        payload += strName;
        payload.push_back('\0');
        return SendRaw(Frame(bSender ? -1 : -2, iId, payload));
    }
    // The client's id of the type, described to the server at its first use.
    std::int32_t DescribeType(const std::string& strName)
    {
        const auto found = m_mapOwnTypes.find(strName);
        if (found != m_mapOwnTypes.end())
            return found->second;
        const auto iId = static_cast<std::int32_t>(m_mapOwnTypes.size()) + 100;
        m_mapOwnTypes[strName] = iId;
        Describe(false, iId, strName);
        return iId;
    }
    bool SendMessage(const std::string& strType, const std::string& strPayload)
    {
        return SendRaw(Frame(DescribeType(strType), 0, strPayload));
    }
    bool SendFloats(const std::string& strType, const std::vector<float>& arrValues)
    {
        std::string payload;
        for (const float f : arrValues)
            PutBEFloat(payload, f);
        return SendMessage(strType, payload);
    }

    // Reads messages until nCount of the type have come since the last Forget (true), or the
    // bound or the server's close.
    bool WaitFor(const std::string& strType, DWORD dwBound = VRPN_TEST_BOUND_MS, std::size_t nCount = 1)
    {
        const ULONGLONG ulEnd = GetTickCount64() + dwBound;
        for (;;)
        {
            if (MessagesOf(strType).size() >= nCount)
                return true;
            if (!ReadOne(ulEnd))
                return false;
        }
    }
    // Reads whatever comes within the time (for checks that nothing more comes).
    void ReadFor(DWORD dwTime)
    {
        const ULONGLONG ulEnd = GetTickCount64() + dwTime;
        while (ReadOne(ulEnd))
        {
        }
    }
    // True when the server closed the connection within the bound.
    bool WaitForClose(DWORD dwBound = VRPN_TEST_BOUND_MS)
    {
        const ULONGLONG ulEnd = GetTickCount64() + dwBound;
        while (ReadOne(ulEnd))
        {
        }
        return m_bClosedByPeer;
    }

    const std::vector<Message_t>& Messages() const { return m_arrMessages; }
    std::vector<Message_t> MessagesOf(const std::string& strType) const
    {
        std::vector<Message_t> arrFound;
        for (const Message_t& message : m_arrMessages)
            if (message.strType == strType)
                arrFound.push_back(message);
        return arrFound;
    }
    // The report types in the order they came, descriptions and the mutex left out.
    std::vector<std::string> ReportOrder() const
    {
        std::vector<std::string> arrNames;
        for (const Message_t& message : m_arrMessages)
            if (message.iType >= 0)
                arrNames.push_back(message.strType);
        return arrNames;
    }
    // The names the server described, in the order they came.
    const std::vector<std::string>& DescribedNames() const { return m_arrDescribed; }
    void Forget() { m_arrMessages.clear(); }

private:
    bool Fill(std::size_t nBytes, ULONGLONG ulEnd)
    {
        while (m_strInput.size() < nBytes)
        {
            if (IsGuiThread())
                PumpPendingMessages();
            const ULONGLONG ulNow = GetTickCount64();
            if (ulNow >= ulEnd || m_socket < 0)
                return false;
            pollfd entry{m_socket, POLLIN, 0};
            if (poll(&entry, 1, static_cast<int>(std::min<ULONGLONG>(ulEnd - ulNow, 5))) != 1)
                continue;
            char buffer[65536];
            const ssize_t n = recv(m_socket, buffer, sizeof buffer, 0);
            if (n <= 0)
            {
                m_bClosedByPeer = true;
                return false;
            }
            m_strInput.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    bool ReadBytes(std::size_t nBytes, std::string& strOut)
    {
        if (!Fill(nBytes, GetTickCount64() + VRPN_TEST_BOUND_MS))
            return false;
        strOut = m_strInput.substr(0, nBytes);
        m_strInput.erase(0, nBytes);
        return true;
    }
    bool ReadOne(ULONGLONG ulEnd)
    {
        if (!Fill(24, ulEnd))
            return false;
        const auto nLength = static_cast<std::size_t>(GetBE32(m_strInput, 0));
        const std::size_t nFrame = (nLength + 7) / 8 * 8;
        if (nLength < 24 || !Fill(nFrame, ulEnd))
            return false;
        Message_t message;
        message.strFrame = m_strInput.substr(0, nFrame);
        message.strPayload = m_strInput.substr(24, nLength - 24);
        message.iSender = GetBE32(m_strInput, 12);
        message.iType = GetBE32(m_strInput, 16);
        m_strInput.erase(0, nFrame);
        if (message.iType == -1 || message.iType == -2)
        {
            const auto nName = static_cast<std::size_t>(GetBE32(message.strPayload, 0));
            const std::string strName = message.strPayload.substr(4, nName ? nName - 1 : 0);
            (message.iType == -1 ? m_mapSenders : m_mapTypes)[message.iSender] = strName;
            m_arrDescribed.push_back(strName);
            message.strType = message.iType == -1 ? "<sender description>" : "<type description>";
        }
        else
        {
            message.strType = m_mapTypes.count(message.iType) ? m_mapTypes[message.iType] : "<undescribed>";
            message.strSender = m_mapSenders.count(message.iSender) ? m_mapSenders[message.iSender] : "";
        }
        m_arrMessages.push_back(std::move(message));
        return true;
    }

    int m_socket = -1;
    bool m_bClosedByPeer = false;
    std::string m_strInput;
    std::string m_strServerCookie;
    std::map<std::int32_t, std::string> m_mapTypes;
    std::map<std::int32_t, std::string> m_mapSenders;
    std::map<std::string, std::int32_t> m_mapOwnTypes;
    std::vector<std::string> m_arrDescribed;
    std::vector<Message_t> m_arrMessages;
};
