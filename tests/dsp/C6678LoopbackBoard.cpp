#include "C6678LoopbackBoard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TftpTestClient.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "platform/win/MonotonicClock.h"

namespace
{
constexpr int PASS_MS = 50;
constexpr int REQUEST_BOUND_MS = 2000;

SOCKET Listen()
{
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    const int iReuse = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &iReuse, sizeof(iReuse));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
    listen(listener, 4);
    return listener;
}

int PortOf(SOCKET listener)
{
    sockaddr_in local{};
    socklen_t iLength = sizeof(local);
    getsockname(listener, reinterpret_cast<sockaddr*>(&local), &iLength);
    return ntohs(local.sin_port);
}

bool SendAll(SOCKET peer, const void* pBytes, int iLength)
{
    const auto* pNext = static_cast<const char*>(pBytes);
    while (iLength > 0)
    {
        const auto iSent = send(peer, pNext, static_cast<std::size_t>(iLength), MSG_NOSIGNAL);
        if (iSent <= 0)
            return false;
        pNext += iSent;
        iLength -= static_cast<int>(iSent);
    }
    return true;
}

bool ReceiveAll(SOCKET peer, void* pBuffer, int iLength, int iBoundMs)
{
    auto* pNext = static_cast<char*>(pBuffer);
    const std::int64_t llEnd = MonotonicMilliseconds() + iBoundMs;
    while (iLength > 0)
    {
        const std::int64_t llLeft = llEnd - MonotonicMilliseconds();
        WSAPOLLFD entry{peer, POLLIN, 0};
        if (peer == INVALID_SOCKET || llLeft <= 0 || WSAPoll(&entry, 1, static_cast<int>(llLeft)) != 1)
            return false;
        const auto iCame = recv(peer, pNext, static_cast<std::size_t>(iLength), 0);
        if (iCame <= 0)
            return false;
        pNext += iCame;
        iLength -= static_cast<int>(iCame);
    }
    return true;
}
} // namespace

CC6678LoopbackBoard::CC6678LoopbackBoard(const Options_t& options)
    : m_options(options), m_savedNetwork(GetC6678Network()), m_iBootState(options.iBootState)
{
    C6678Network_t network = m_savedNetwork;
    network.strBoardAddress = "127.0.0.1";
    network.dwReceiveBoundMs = options.dwReceiveBoundMs;
    for (int i = 0; i < C6678_SOCKETS; ++i)
    {
        m_aListeners[static_cast<std::size_t>(i)] = Listen();
        m_aConnections[static_cast<std::size_t>(i)] = INVALID_SOCKET;
        network.tiBoardPorts[i] = PortOf(m_aListeners[static_cast<std::size_t>(i)]);
    }
    m_controlListener = Listen();
    network.iControlPort = PortOf(m_controlListener);
    SetC6678NetworkForTests(&network);
    if (m_iBootState == C6678_BOOT_LOADER)
    {
        m_bBootLoaderRuns = true;
        m_bootLoaderThread = std::thread(&CC6678LoopbackBoard::RunBootLoader, this);
    }
    m_controlThread = std::thread(&CC6678LoopbackBoard::RunControlService, this);
    m_connectionThread = std::thread(&CC6678LoopbackBoard::RunConnections, this);
}

CC6678LoopbackBoard::~CC6678LoopbackBoard()
{
    m_bStop = true;
    m_controlThread.join();
    m_connectionThread.join();
    if (m_bootLoaderThread.joinable())
        m_bootLoaderThread.join();
    for (std::size_t i = 0; i < C6678_SOCKETS; ++i)
    {
        closesocket(m_aListeners[i]);
        if (m_aConnections[i] != INVALID_SOCKET)
            closesocket(m_aConnections[i]);
    }
    closesocket(m_controlListener);
    SetC6678NetworkForTests(&m_savedNetwork);
}

bool CC6678LoopbackBoard::WaitForDialogue(int iBoundMs) const
{
    const std::int64_t llEnd = MonotonicMilliseconds() + iBoundMs;
    while (!m_bDialogueDone && MonotonicMilliseconds() < llEnd)
        std::this_thread::yield();
    return m_bDialogueDone;
}

std::vector<int> CC6678LoopbackBoard::GetHostWords() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrHostWords;
}

std::string CC6678LoopbackBoard::GetQueriedDigest() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_strDigest;
}

std::vector<std::pair<int, int>> CC6678LoopbackBoard::GetDPRamWrites() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrDPRamWrites;
}

std::vector<std::pair<int, std::string>> CC6678LoopbackBoard::GetTransfers() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrTransfers;
}

void CC6678LoopbackBoard::RunControlService()
{
    while (!m_bStop)
    {
        WSAPOLLFD entry{m_controlListener, POLLIN, 0};
        if (WSAPoll(&entry, 1, PASS_MS) != 1)
            continue;
        const SOCKET client = accept(m_controlListener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        ServeControlRequest(client);
        closesocket(client);
    }
}

void CC6678LoopbackBoard::ServeControlRequest(SOCKET client)
{
    DWORD tdwRequest[2] = {};
    if (!ReceiveAll(client, tdwRequest, sizeof(tdwRequest), REQUEST_BOUND_MS) ||
        tdwRequest[0] != C6678_GUARD_WORD)
        return;
    if (tdwRequest[1] == C6678_RESET_WORD)
    {
        ++m_iResets;
        m_iBootState = m_options.iStateAfterReset;
        if (m_iBootState == C6678_BOOT_LOADER && !m_bBootLoaderRuns.exchange(true))
            m_bootLoaderThread = std::thread(&CC6678LoopbackBoard::RunBootLoader, this);
        return;
    }
    char tcDigest[C6678_DIGEST_CHARACTERS];
    if (tdwRequest[1] != static_cast<DWORD>(C6678_BOOT_STATE_COMMAND) ||
        !ReceiveAll(client, tcDigest, sizeof(tcDigest), REQUEST_BOUND_MS))
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_strDigest.assign(tcDigest, sizeof(tcDigest));
    }
    if (m_options.bGarbledControl)
    {
        const char tcGarbage[] = "\x13\x37garbage";
        SendAll(client, tcGarbage, sizeof(tcGarbage));
    }
    else if (m_iBootState >= C6678_BOOT_RUNNING)
    {
        const DWORD tdwReply[2] = {C6678_REPLY_TAG, static_cast<DWORD>(m_iBootState.load())};
        SendAll(client, tdwReply, sizeof(tdwReply));
    }
}

void CC6678LoopbackBoard::RunBootLoader()
{
    CTftpTestClient client;
    client.SetServerPort(m_options.iTFTPPort);
    while (!m_bStop && m_iBootState == C6678_BOOT_LOADER)
    {
        client.SendReadRequest(C6678_PROGRAM_FILE);
        int iBlock = 0;
        std::string data;
        if (!client.ReceiveData(&iBlock, &data, PASS_MS))
            continue;
        ++m_iServedBlocks;
        if (!m_options.bAcknowledgeBlocks)
        {
            // Repeats of the block go unanswered until the board is switched off.
            while (!m_bStop)
                client.ReceiveData(nullptr, nullptr, PASS_MS);
            return;
        }
        for (;;)
        {
            client.SendAck(iBlock);
            if (data.size() < 512)
            {
                m_iBootState = C6678_BOOT_RUNNING;
                return;
            }
            if (m_bStop || !client.ReceiveData(&iBlock, &data, REQUEST_BOUND_MS))
                break;
            ++m_iServedBlocks;
        }
    }
}

void CC6678LoopbackBoard::RunConnections()
{
    int iConnected = 0;
    while (!m_bStop && iConnected < C6678_SOCKETS)
    {
        std::array<WSAPOLLFD, C6678_SOCKETS> entries{};
        for (std::size_t i = 0; i < C6678_SOCKETS; ++i)
            entries[i] = {m_aConnections[i] == INVALID_SOCKET ? m_aListeners[i] : INVALID_SOCKET, POLLIN, 0};
        if (WSAPoll(entries.data(), C6678_SOCKETS, PASS_MS) <= 0)
            continue;
        for (std::size_t i = 0; i < C6678_SOCKETS; ++i)
            if (entries[i].fd != INVALID_SOCKET && (entries[i].revents & POLLIN))
            {
                m_aConnections[i] = accept(m_aListeners[i], nullptr, nullptr);
                iConnected += m_aConnections[i] != INVALID_SOCKET ? 1 : 0;
            }
    }
    if (m_bStop || !m_options.bGreets)
        return;
    m_bDialogueDone = RunDialogue();
    ServeAfterDialogue();
}

bool CC6678LoopbackBoard::BoardWord(int iValue)
{
    const int tiMessage[2] = {iValue, 1};
    int iAnswer = 0;
    const SOCKET mailbox = m_aConnections[C6678_SOCKET_MAILBOX];
    return SendAll(mailbox, tiMessage, sizeof(tiMessage)) &&
           ReceiveAll(mailbox, &iAnswer, sizeof(iAnswer), REQUEST_BOUND_MS) &&
           iAnswer == C6678_MAILBOX_ANSWER;
}

bool CC6678LoopbackBoard::HostWord(int* piValue)
{
    int tiMessage[2] = {};
    const SOCKET mailbox = m_aConnections[C6678_SOCKET_MAILBOX];
    if (!ReceiveAll(mailbox, tiMessage, sizeof(tiMessage), REQUEST_BOUND_MS))
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_arrHostWords.push_back(tiMessage[0]);
    }
    *piValue = tiMessage[0];
    const int iAcknowledgement = 1;
    return tiMessage[1] != 1 || SendAll(mailbox, &iAcknowledgement, sizeof(iAcknowledgement));
}

bool CC6678LoopbackBoard::RunDialogue()
{
    // The Molecular Imaging approach codes add a word to the head's configuration.
    constexpr int MOLECULAR_IMAGING[] = {13, 29};
    int iWord = 0;
    if (!BoardWord(m_options.iGreeting))
        return false;
    if (m_options.bSilentAfterGreeting)
    {
        while (!m_bStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(PASS_MS));
        return false;
    }
    for (int i = 0; i < 4; ++i)
        if (!HostWord(&iWord))
            return false;
    if ((iWord == MOLECULAR_IMAGING[0] || iWord == MOLECULAR_IMAGING[1]) && !HostWord(&iWord))
        return false;
    if (!BoardWord(static_cast<int>(m_options.dwCapabilities)) || !BoardWord(0) || !BoardWord(0) ||
        !BoardWord(m_options.iVariableGain) || !BoardWord(0))
        return false;
    for (const int iVersion : m_options.aiVersion)
        if (!BoardWord(iVersion))
            return false;
    for (int i = 0; i < 3; ++i)
        if (!HostWord(&iWord))
            return false;
    if (!BoardWord(m_options.iSRIOSpeed))
        return false;
    for (int i = 0; i < C6678_DIGEST_CHARACTERS / 4; ++i)
        if (!HostWord(&iWord))
            return false;
    return BoardWord(0);
}

void CC6678LoopbackBoard::ServeAfterDialogue()
{
    bool bOpen = true;
    while (!m_bStop && bOpen)
    {
        std::array<WSAPOLLFD, 2> entries{{{m_aConnections[C6678_SOCKET_DPRAM_WRITE], POLLIN, 0},
                                          {m_aConnections[C6678_SOCKET_MAILBOX], POLLIN, 0}}};
        if (WSAPoll(entries.data(), entries.size(), PASS_MS) <= 0)
            continue;
        if (entries[0].revents)
            bOpen = ServeDPRamWrite();
        if (bOpen && entries[1].revents)
            bOpen = ServeTransfer();
    }
}

bool CC6678LoopbackBoard::ServeDPRamWrite()
{
    const SOCKET writes = m_aConnections[C6678_SOCKET_DPRAM_WRITE];
    int tiWrite[2] = {};
    if (!ReceiveAll(writes, tiWrite, sizeof(tiWrite), REQUEST_BOUND_MS))
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_arrDPRamWrites.emplace_back(tiWrite[0], tiWrite[1]);
    }
    const int iAcknowledgement = 1;
    SendAll(writes, &iAcknowledgement, sizeof(iAcknowledgement));
    if (tiWrite[0] != DPRAM_WORD_ACTION)
        return true;
    // A data block for the board: the count its parameter 1 gave, on the data connection, taken
    // before the action is echoed.
    if (tiWrite[1] == DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER)
    {
        int iBytes = 0;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto& write : m_arrDPRamWrites)
                if (write.first == DPRAM_FIRST_INT_PARAMETER + 1)
                    iBytes = write.second;
        }
        std::string bytes(static_cast<std::size_t>(std::max(iBytes, 0)), '\0');
        if (!ReceiveAll(m_aConnections[C6678_SOCKET_DATA], bytes.data(), static_cast<int>(bytes.size()),
                        REQUEST_BOUND_MS))
            return false;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_arrTransfers.emplace_back(DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER, std::move(bytes));
    }
    Push(DPRAM_WORD_ACTION_ACK, tiWrite[1]);
    if (tiWrite[1] == DO_ACQUIRE_STREAMER && m_options.iStreamerSineBin >= 0)
        SendStreamerRecord();
    return true;
}

void CC6678LoopbackBoard::SendStreamerRecord()
{
    constexpr int SAMPLES = 8192;
    std::vector<int> arrBlock(DSP_BLOCK_HEADER_WORDS, 0);
    arrBlock[DSP_HEADER_KIND] = DSP_BLOCK_GENERAL_DATA;
    arrBlock[DSP_HEADER_LENGTH] = SAMPLES / 2;
    arrBlock[DSP_HEADER_COMPLETE] = 1;
    arrBlock[DSP_HEADER_PARTS] = 1;
    const auto sample = [this](int i)
    {
        const double lfPhase = 2.0 * 3.141592653589793 * m_options.iStreamerSineBin * i / SAMPLES;
        return static_cast<int>(std::lround(10000.0 * std::sin(lfPhase))) & 0xFFFF;
    };
    for (int i = 0; i < SAMPLES; i += 2)
        arrBlock.push_back(sample(i) | (sample(i + 1) << 16));
    if (SendWords(C6678_SOCKET_DATA, arrBlock))
        ++m_iStreamerRecords;
}

// The host's byte count and kind, then the bytes on the data connection; the board answers once
// it has them all.
bool CC6678LoopbackBoard::ServeTransfer()
{
    int iBytes = 0;
    int iKind = 0;
    if (!HostWord(&iBytes) || !HostWord(&iKind) || iBytes < 0)
        return false;
    std::string bytes(static_cast<std::size_t>(iBytes), '\0');
    if (!ReceiveAll(m_aConnections[C6678_SOCKET_DATA], bytes.data(), iBytes, REQUEST_BOUND_MS))
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_arrTransfers.emplace_back(iKind, std::move(bytes));
    }
    return BoardWord(m_options.iTransferAnswer);
}

int CC6678LoopbackBoard::Push(int iIndex, int iValue)
{
    const std::lock_guard<std::mutex> lock(m_pushMutex);
    const SOCKET pushes = m_aConnections[C6678_SOCKET_DPRAM_PUSH];
    const int tiPush[2] = {iIndex, iValue};
    int iAnswer = -1;
    if (!SendAll(pushes, tiPush, sizeof(tiPush)) ||
        !ReceiveAll(pushes, &iAnswer, sizeof(iAnswer), REQUEST_BOUND_MS))
        return -1;
    return iAnswer;
}

bool CC6678LoopbackBoard::Send(int iSocket, const void* pBytes, int iLength)
{
    return SendAll(m_aConnections[static_cast<std::size_t>(iSocket)], pBytes, iLength);
}

bool CC6678LoopbackBoard::SendWords(int iSocket, const std::vector<int>& arrWords)
{
    return Send(iSocket, arrWords.data(), static_cast<int>(arrWords.size() * sizeof(int)));
}

bool CC6678LoopbackBoard::Receive(int iSocket, void* pBuffer, int iLength, int iBoundMs)
{
    return ReceiveAll(m_aConnections[static_cast<std::size_t>(iSocket)], pBuffer, iLength, iBoundMs);
}

void CC6678LoopbackBoard::Disconnect(int iSocket)
{
    // Shut down, not closed: the number stays the board's until it is destroyed.
    shutdown(m_aConnections[static_cast<std::size_t>(iSocket)], SHUT_RDWR);
}
