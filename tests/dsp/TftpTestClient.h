#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "dsp/C6678Network.h"
#include "platform/win/Sockets.h"

// Another server's UDP socket on a loopback port of the system's choice, installed as the
// firmware server's port while it lives.
class CHeldFirmwareServerPort
{
public:
    CHeldFirmwareServerPort() : m_saved(GetC6678Network())
    {
        m_held = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
        socklen_t iLength = sizeof(local);
        if (bind(m_held, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0 &&
            getsockname(m_held, reinterpret_cast<sockaddr*>(&local), &iLength) == 0)
            m_iPort = ntohs(local.sin_port);
        C6678Network_t network = m_saved;
        network.iTFTPPort = m_iPort;
        SetC6678NetworkForTests(&network);
    }
    ~CHeldFirmwareServerPort()
    {
        SetC6678NetworkForTests(&m_saved);
        closesocket(m_held);
    }
    CHeldFirmwareServerPort(const CHeldFirmwareServerPort&) = delete;
    CHeldFirmwareServerPort& operator=(const CHeldFirmwareServerPort&) = delete;

    // 0 when no port could be held.
    int GetPort() const { return m_iPort; }

private:
    const C6678Network_t m_saved;
    SOCKET m_held = INVALID_SOCKET;
    int m_iPort = 0;
};

// The networked board's boot loader as the firmware server sees it: a TFTP client on a UDP
// socket of its own, bound to a loopback address of the test's choice.
class CTftpTestClient
{
public:
    explicit CTftpTestClient(const char* pszAddress = "127.0.0.1")
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, pszAddress, &local.sin_addr);
        bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
    }
    ~CTftpTestClient() { closesocket(m_socket); }
    CTftpTestClient(const CTftpTestClient&) = delete;
    CTftpTestClient& operator=(const CTftpTestClient&) = delete;

    void SetServerPort(int iPort) { m_iServerPort = iPort; }

    void SendBytes(const std::string& bytes) const
    {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<u_short>(m_iServerPort));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&server),
               sizeof(server));
    }
    void SendReadRequest(const std::string& name) const
    {
        SendBytes(std::string("\0\1", 2) + name + std::string("\0octet\0", 7));
    }
    void SendAck(int iBlock) const
    {
        const char tcAck[4] = {0, 4, static_cast<char>(iBlock >> 8), static_cast<char>(iBlock & 0xFF)};
        SendBytes(std::string(tcAck, 4));
    }

    // One datagram within the bound: its block number and data; false when none came.
    bool ReceiveData(int* piBlock, std::string* pData, int iBoundMs = 5000) const
    {
        WSAPOLLFD entry{m_socket, POLLIN, 0};
        if (WSAPoll(&entry, 1, iBoundMs) != 1)
            return false;
        char tcDatagram[1024];
        const int iBytes = static_cast<int>(recv(m_socket, tcDatagram, sizeof(tcDatagram), 0));
        if (iBytes < 4 || tcDatagram[1] != 3)
            return false;
        if (piBlock)
            *piBlock =
                (static_cast<unsigned char>(tcDatagram[2]) << 8) | static_cast<unsigned char>(tcDatagram[3]);
        if (pData)
            pData->assign(tcDatagram + 4, static_cast<std::size_t>(iBytes - 4));
        return true;
    }
    // Nothing waits on the socket now.
    bool HasNothing() const
    {
        WSAPOLLFD entry{m_socket, POLLIN, 0};
        return WSAPoll(&entry, 1, 0) == 0;
    }

    // Fetches the whole file as the boot loader does, acknowledging every block; the blocks'
    // lengths in order. Stops at the first missing block.
    std::vector<int> Fetch(const std::string& name, std::string* pFile = nullptr) const
    {
        std::vector<int> arrLengths;
        SendReadRequest(name);
        int iBlock = 0;
        std::string data;
        while (ReceiveData(&iBlock, &data))
        {
            arrLengths.push_back(static_cast<int>(data.size()));
            if (pFile)
                *pFile += data;
            SendAck(iBlock);
            if (data.size() < 512)
                break;
        }
        return arrLengths;
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
    int m_iServerPort = 0;
};
