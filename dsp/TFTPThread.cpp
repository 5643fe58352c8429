#include "dsp/TFTPThread.h"

#include <array>
#include <cstring>
#include <new>

#include "dsp/C6678Network.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "platform/win/File.h"
#include "platform/win/Time.h"

namespace
{
constexpr int RECEIVE_BUFFER_BYTES = 65468;
constexpr int BLOCK_BYTES = 512;
constexpr int PACKET_HEADER_BYTES = 4;
constexpr int PACKET_BYTES = PACKET_HEADER_BYTES + BLOCK_BYTES;
// Block numbers are 16 bits and never wrap: a file that needs more blocks is refused.
constexpr ULONGLONG MAX_FILE_BYTES = 65535ULL * BLOCK_BYTES - 1;
constexpr ULONGLONG TRANSFER_TIMEOUT_MS = 3000;
constexpr int MAX_NAME_CHARACTERS = 255;
// Three repeats of a block are sent; a fourth time-out drops the transfer.
constexpr int MAX_REPEATS = 3;
constexpr BYTE CLOSED_TRANSFER = 255;
constexpr DWORD POLL_MS = 1000;
constexpr DWORD SOCKET_RETRY_MS = 500;
// The boot loader counts as waiting for its program this long after its last request.
constexpr ULONGLONG RECENT_REQUEST_MS = 10000;
constexpr ULONGLONG BOOT_REQUEST_SETTLE_MS = 1001;

constexpr WORD OPCODE_RRQ = 1;
constexpr WORD OPCODE_DATA = 3;
constexpr WORD OPCODE_ACK = 4;

WORD ReadWord(const char* pBytes)
{
    return static_cast<WORD>((static_cast<BYTE>(pBytes[0]) << 8) | static_cast<BYTE>(pBytes[1]));
}

void WriteWord(BYTE* pBytes, WORD wValue)
{
    pBytes[0] = static_cast<BYTE>(wValue >> 8);
    pBytes[1] = static_cast<BYTE>(wValue & 0xFF);
}

CString ClientKey(const sockaddr_in& sender)
{
    char szAddress[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender.sin_addr, szAddress, sizeof(szAddress));
    CString key;
    key.Format("ip=%s;port=%u", szAddress, static_cast<unsigned>(ntohs(sender.sin_port)));
    return key;
}

bool IsAddress(const sockaddr_in& sender, const CString& address)
{
    in_addr expected{};
    return inet_pton(AF_INET, address, &expected) == 1 && expected.s_addr == sender.sin_addr.s_addr;
}
} // namespace

struct TFTPTransfer_t
{
    struct Packet_t
    {
        std::array<BYTE, PACKET_BYTES> tbyBytes{};
        int iDataBytes = 0;
        bool bHoldsBlock = false;
        WORD GetBlock() const { return ReadWord(reinterpret_cast<const char*>(tbyBytes.data()) + 2); }
    };

    CString strKey;
    sockaddr_in client{};
    WORD wOpcode = 0;
    ULONGLONG ulDeadline = 0;
    WORD wExpectedBlock = 0;
    BYTE byRetries = 0;
    CFile file;
    std::array<Packet_t, 2> packets;
    std::array<BYTE, PACKET_HEADER_BYTES> tbyLastHeader{};
    CString strPath;
};

CTFTPThread::CTFTPThread() : CCommonThread("C6678 TFTP"), m_ulStartClock(GetTickCount64())
{
    m_pReceiveBuffer.reset(new (std::nothrow) char[RECEIVE_BUFFER_BYTES]);
    if (!m_pReceiveBuffer)
        LogMessage("[CTFTPThread::CTFTPThread] Out of memory for the receive buffer");
    SetFunction(&CTFTPThread::Run, nullptr);
}

CTFTPThread::~CTFTPThread()
{
    CloseSocket();
    m_mapDeadlines.clear();
    m_mapTransfers.clear();
}

void CTFTPThread::AskToEnd()
{
    CCommonThread::AskToEnd();
    m_wakeup.Raise();
}

bool CTFTPThread::WaitForBootRequest(int* piError)
{
    const ULONGLONG ulRunning = GetTickCount64() - m_ulStartClock;
    if (ulRunning < BOOT_REQUEST_SETTLE_MS)
        Sleep(static_cast<DWORD>(BOOT_REQUEST_SETTLE_MS - ulRunning));
    const long long llLast = m_llLastRequestClock;
    if (llLast >= 0 && GetTickCount64() - static_cast<ULONGLONG>(llLast) < RECENT_REQUEST_MS)
        return true;
    if (piError)
        *piError = m_iLastSocketError;
    return false;
}

int CTFTPThread::GetMsSinceLastRequest() const
{
    const long long llLast = m_llLastRequestClock;
    return llLast < 0 ? -1 : static_cast<int>(GetTickCount64() - static_cast<ULONGLONG>(llLast));
}

bool CTFTPThread::OpenSocket()
{
    const C6678Network_t network = GetC6678Network();
    m_socket = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_socket == INVALID_SOCKET)
    {
        m_iLastSocketError = WSAGetLastError();
        return false;
    }
    const int iReuse = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &iReuse, sizeof(iReuse));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(network.iTFTPPort));
    const bool bAddress = inet_pton(AF_INET, network.strHostAddress, &local.sin_addr) == 1;
    if (!bAddress || bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
    {
        m_iLastSocketError = bAddress ? WSAGetLastError() : WSAEADDRNOTAVAIL;
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
        return false;
    }
    socklen_t iLength = sizeof(local);
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &iLength) == 0)
        m_iBoundPort = ntohs(local.sin_port);
    m_iLastSocketError = 0;
    return true;
}

void CTFTPThread::CloseSocket()
{
    if (m_socket == INVALID_SOCKET)
        return;
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    m_iBoundPort = 0;
}

UINT CTFTPThread::Run(CCommonThread* pThread)
{
    auto* pServer = static_cast<CTFTPThread*>(pThread);
    // A stop of an earlier run is over; one asked for since shows in the stop flag.
    pServer->m_wakeup.Clear();
    const auto waitForStop = [pServer](DWORD dwMilliseconds)
    {
        WSAPOLLFD entry{pServer->m_wakeup.GetPollHandle(), POLLIN, 0};
        if (entry.fd >= 0)
            WSAPoll(&entry, 1, static_cast<int>(dwMilliseconds));
        else
            Sleep(dwMilliseconds);
    };
    while (!pServer->m_bStopThread)
    {
        pServer->KeepAlive();
        if (pServer->m_socket != INVALID_SOCKET && !pServer->m_bEnabled)
            pServer->CloseSocket();
        if (pServer->m_socket == INVALID_SOCKET &&
            (!pServer->m_bEnabled || !pServer->m_pReceiveBuffer || !pServer->OpenSocket()))
        {
            waitForStop(SOCKET_RETRY_MS);
            continue;
        }
        WSAPOLLFD entries[2] = {{pServer->m_socket, POLLIN, 0},
                                {pServer->m_wakeup.GetPollHandle(), POLLIN, 0}};
        const int iReady = WSAPoll(entries, entries[1].fd >= 0 ? 2 : 1, static_cast<int>(POLL_MS));
        if (pServer->m_bStopThread)
            break;
        if (iReady > 0 && (entries[0].revents & POLLIN))
        {
            sockaddr_in sender{};
            socklen_t iSenderLength = sizeof(sender);
            const int iBytes = static_cast<int>(
                recvfrom(pServer->m_socket, pServer->m_pReceiveBuffer.get(), RECEIVE_BUFFER_BYTES, 0,
                         reinterpret_cast<sockaddr*>(&sender), &iSenderLength));
            if (iBytes < PACKET_HEADER_BYTES)
                continue;
            pServer->OnDatagram(iBytes, sender);
        }
        else if (iReady < 0)
            waitForStop(1);
        pServer->ScanTimeouts();
    }
    pServer->CloseSocket();
    return 0;
}

void CTFTPThread::OnDatagram(int iBytes, const sockaddr_in& sender)
{
    const char* pDatagram = m_pReceiveBuffer.get();
    const WORD wOpcode = ReadWord(pDatagram);
    const CString key = ClientKey(sender);
    const auto found = m_mapTransfers.find(key);
    if (found != m_mapTransfers.end())
    {
        TFTPTransfer_t& transfer = *found->second;
        if (wOpcode == OPCODE_ACK && transfer.wOpcode == OPCODE_RRQ)
        {
            if (transfer.byRetries <= MAX_REPEATS && ReadWord(pDatagram + 2) == transfer.wExpectedBlock)
            {
                ++transfer.wExpectedBlock;
                transfer.byRetries = 0;
                SendNextBlock(transfer);
            }
        }
        else if (iBytes > PACKET_BYTES)
            CloseTransfer(transfer);
        else if (wOpcode == OPCODE_RRQ)
        {
            CloseTransfer(transfer);
            StartReadRequest(transfer, iBytes, sender);
        }
        else
            CloseTransfer(transfer);
        return;
    }
    if (wOpcode != OPCODE_RRQ || iBytes > PACKET_BYTES)
        return;
    std::unique_ptr<TFTPTransfer_t> pTransfer(new (std::nothrow) TFTPTransfer_t);
    if (!pTransfer)
    {
        LogMessage("[CTFTPThread::OnDatagram] Out of memory for a transfer");
        return;
    }
    pTransfer->strKey = key;
    if (StartReadRequest(*pTransfer, iBytes, sender) != 0)
        return;
    const ULONGLONG ulDeadline = pTransfer->ulDeadline;
    m_mapTransfers.emplace(key, std::move(pTransfer));
    m_mapDeadlines.emplace(ulDeadline, key);
}

int CTFTPThread::StartReadRequest(TFTPTransfer_t& transfer, int iBytes, const sockaddr_in& sender)
{
    const C6678Network_t network = GetC6678Network();
    if (!IsAddress(sender, network.strBoardAddress))
        return -1;
    transfer.client = sender;
    transfer.wExpectedBlock = 0;
    transfer.byRetries = 0;
    transfer.ulDeadline = GetTickCount64() + TRANSFER_TIMEOUT_MS;
    transfer.wOpcode = ReadWord(m_pReceiveBuffer.get());
    for (TFTPTransfer_t::Packet_t& packet : transfer.packets)
        packet = TFTPTransfer_t::Packet_t();

    char* pDatagram = m_pReceiveBuffer.get();
    pDatagram[iBytes - 1] = 0;
    const char* pszName = pDatagram + 2;
    const std::size_t nName = strnlen(pszName, static_cast<std::size_t>(iBytes - 2));
    if (nName < 1 || nName > MAX_NAME_CHARACTERS || std::strcmp(pszName, C6678_PROGRAM_FILE) != 0)
    {
        CloseTransfer(transfer);
        return -1;
    }
    m_llLastRequestClock = static_cast<long long>(GetTickCount64());
    if (!m_bServing)
    {
        CloseTransfer(transfer);
        return -1;
    }
    transfer.strPath = AppendPathName(GetDspFolder(), C6678_PROGRAM_FILE);
    if (!transfer.file.Open(transfer.strPath, CFile::modeRead | CFile::typeBinary))
    {
        LogMessage("[CTFTPThread::StartReadRequest] Cannot open %s",
                   static_cast<const char*>(transfer.strPath));
        CloseTransfer(transfer);
        return -1;
    }
    if (transfer.file.GetLength() > MAX_FILE_BYTES)
    {
        LogMessage("[CTFTPThread::StartReadRequest] %s has more than 65535 blocks: not served",
                   static_cast<const char*>(transfer.strPath));
        CloseTransfer(transfer);
        return -1;
    }
    if (transfer.file.GetPosition() != 0)
        transfer.file.SeekToBegin();
    if (FillBlock(transfer, 0, 1))
        FillBlock(transfer, 1, 2);
    transfer.wExpectedBlock = 1;
    SendNextBlock(transfer);
    return 0;
}

bool CTFTPThread::FillBlock(TFTPTransfer_t& transfer, int iBuffer, WORD wBlock)
{
    TFTPTransfer_t::Packet_t& packet = transfer.packets[static_cast<std::size_t>(iBuffer)];
    WriteWord(packet.tbyBytes.data(), OPCODE_DATA);
    WriteWord(packet.tbyBytes.data() + 2, wBlock);
    packet.iDataBytes =
        static_cast<int>(transfer.file.Read(packet.tbyBytes.data() + PACKET_HEADER_BYTES, BLOCK_BYTES));
    packet.bHoldsBlock = true;
    if (packet.iDataBytes == BLOCK_BYTES)
        return true;
    transfer.file.Close();
    return false;
}

void CTFTPThread::SendNextBlock(TFTPTransfer_t& transfer)
{
    transfer.ulDeadline = GetTickCount64() + TRANSFER_TIMEOUT_MS;
    int iBuffer = -1;
    for (int i = 0; i < 2; ++i)
    {
        const TFTPTransfer_t::Packet_t& packet = transfer.packets[static_cast<std::size_t>(i)];
        if (packet.bHoldsBlock && packet.GetBlock() == transfer.wExpectedBlock)
            iBuffer = i;
    }
    if (iBuffer < 0)
    {
        m_bTransferDone = true;
        CloseTransfer(transfer);
        return;
    }
    const TFTPTransfer_t::Packet_t& packet = transfer.packets[static_cast<std::size_t>(iBuffer)];
    const int iSent = static_cast<int>(sendto(
        m_socket, packet.tbyBytes.data(), static_cast<std::size_t>(PACKET_HEADER_BYTES + packet.iDataBytes),
        0, reinterpret_cast<const sockaddr*>(&transfer.client), sizeof(transfer.client)));
    if (iSent == SOCKET_ERROR)
    {
        CloseTransfer(transfer);
        return;
    }
    std::memcpy(transfer.tbyLastHeader.data(), packet.tbyBytes.data(), PACKET_HEADER_BYTES);
    const int iOther = 1 - iBuffer;
    const TFTPTransfer_t::Packet_t& other = transfer.packets[static_cast<std::size_t>(iOther)];
    if (transfer.file.IsOpen() && other.bHoldsBlock &&
        other.GetBlock() == static_cast<WORD>(transfer.wExpectedBlock - 1))
        FillBlock(transfer, iOther, static_cast<WORD>(transfer.wExpectedBlock + 1));
}

void CTFTPThread::CloseTransfer(TFTPTransfer_t& transfer)
{
    transfer.file.Close();
    for (TFTPTransfer_t::Packet_t& packet : transfer.packets)
        packet.bHoldsBlock = false;
    transfer.byRetries = CLOSED_TRANSFER;
}

void CTFTPThread::ScanTimeouts()
{
    const ULONGLONG ulNow = GetTickCount64();
    while (!m_mapDeadlines.empty() && m_mapDeadlines.begin()->first <= ulNow)
    {
        const CString key = m_mapDeadlines.begin()->second;
        m_mapDeadlines.erase(m_mapDeadlines.begin());
        const auto found = m_mapTransfers.find(key);
        if (found == m_mapTransfers.end())
            continue;
        TFTPTransfer_t& transfer = *found->second;
        if (transfer.ulDeadline > ulNow)
        {
            m_mapDeadlines.emplace(transfer.ulDeadline, key);
            continue;
        }
        if (transfer.byRetries >= MAX_REPEATS)
        {
            m_mapTransfers.erase(found);
            continue;
        }
        SendNextBlock(transfer);
        if (transfer.byRetries != CLOSED_TRANSFER)
        {
            ++transfer.byRetries;
            transfer.ulDeadline = ulNow + TRANSFER_TIMEOUT_MS;
        }
        m_mapDeadlines.emplace(transfer.ulDeadline, key);
    }
}
