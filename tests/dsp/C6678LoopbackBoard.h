#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dsp/C6678Firmware.h"
#include "dsp/C6678Network.h"
#include "platform/win/Sockets.h"

// The networked board on 127.0.0.1, as the host meets it on the wire: its control service
// (boot-state and reset requests), its eight connections with the boot dialogue, the DPRAM writes
// it acknowledges (an action word is echoed by a push), the data the host sends after announcing
// its length and kind in the mailbox, and its boot loader, a TFTP client of the firmware server. It listens
// on ports of the system's choice and installs them, with a short receive bound, as the network of the
// process while it lives. After the dialogue the test plays the board's side of the connections itself.
class CC6678LoopbackBoard
{
public:
    struct Options_t
    {
        // What the control service answers while the program runs (2) or after a fault (3 to 5);
        // 0 and 1 leave its requests unanswered, as a board without its program does.
        int iBootState = C6678_BOOT_RUNNING;
        // The control service answers its boot-state requests with bytes that mean nothing.
        bool bGarbledControl = false;
        // The state a reset request leads to; 1 starts the boot loader.
        int iStateAfterReset = C6678_BOOT_LOADER;
        // The firmware server's port; the boot loader asks it while the state is 1.
        int iTFTPPort = 0;
        // False: the boot loader takes the first block and never acknowledges it.
        bool bAcknowledgeBlocks = true;
        // False: the connections are taken, but the board says nothing.
        bool bGreets = true;
        // True: the board greets, takes the host's answer and then stays connected and silent.
        bool bSilentAfterGreeting = false;
        int iGreeting = C6678_GREETING_WORD;
        DWORD dwCapabilities = 0;
        int iVariableGain = 0;
        std::array<int, 4> aiVersion = {0x0203, 0x0E1E, 0x0C10, 2026};
        int iSRIOSpeed = 1500;
        // The board's mailbox answer to each data transfer; -1 is its failure.
        int iTransferAnswer = 0;
        DWORD dwReceiveBoundMs = 1000;
        // DO_ACQUIRE_STREAMER answered by a record of 8192 samples (4096 words) of a sine of
        // 10000 counts in this bin of the record; -1 leaves it unanswered, as without the option.
        int iStreamerSineBin = -1;
    };

    explicit CC6678LoopbackBoard(const Options_t& options);
    ~CC6678LoopbackBoard();
    CC6678LoopbackBoard(const CC6678LoopbackBoard&) = delete;
    CC6678LoopbackBoard& operator=(const CC6678LoopbackBoard&) = delete;

    // True once the host went through the whole boot dialogue within the bound.
    bool WaitForDialogue(int iBoundMs) const;
    // The host's mailbox words in order, those of the dialogue first.
    std::vector<int> GetHostWords() const;
    // The digest text of the last boot-state request.
    std::string GetQueriedDigest() const;
    int GetResets() const { return m_iResets; }
    int GetBootState() const { return m_iBootState; }
    // Blocks the boot loader received.
    int GetServedBlocks() const { return m_iServedBlocks; }
    // The DPRAM writes the board took: index, value.
    std::vector<std::pair<int, int>> GetDPRamWrites() const;
    // The data the host sent after the dialogue: the kind it announced in the mailbox, or the
    // action DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER for a data block; the bytes.
    std::vector<std::pair<int, std::string>> GetTransfers() const;

    // The records the board sent.
    int GetStreamerRecords() const { return m_iStreamerRecords; }
    // A DPRAM push on connection 2; the host's answer, or -1 when none came within the bound.
    int Push(int iIndex, int iValue);
    // Raw bytes on the board's end of a connection.
    bool Send(int iSocket, const void* pBytes, int iLength);
    bool SendWords(int iSocket, const std::vector<int>& arrWords);
    // Exactly iLength bytes within the bound.
    bool Receive(int iSocket, void* pBuffer, int iLength, int iBoundMs = 5000);
    // The board closes its end of a connection.
    void Disconnect(int iSocket);

private:
    void RunControlService();
    void ServeControlRequest(SOCKET client);
    void RunBootLoader();
    void RunConnections();
    bool RunDialogue();
    void ServeAfterDialogue();
    // A record of the streamer: one block of general data.
    void SendStreamerRecord();
    bool ServeDPRamWrite();
    bool ServeTransfer();
    bool BoardWord(int iValue);
    bool HostWord(int* piValue);

    Options_t m_options;
    C6678Network_t m_savedNetwork;
    std::array<SOCKET, C6678_SOCKETS> m_aListeners{};
    std::array<std::atomic<SOCKET>, C6678_SOCKETS> m_aConnections{};
    SOCKET m_controlListener = INVALID_SOCKET;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bDialogueDone{false};
    std::atomic<int> m_iBootState;
    std::atomic<int> m_iResets{0};
    std::atomic<int> m_iServedBlocks{0};
    std::atomic<int> m_iStreamerRecords{0};
    std::atomic<bool> m_bBootLoaderRuns{false};
    mutable std::mutex m_mutex;
    std::vector<int> m_arrHostWords;
    std::string m_strDigest;
    std::vector<std::pair<int, int>> m_arrDPRamWrites;
    std::vector<std::pair<int, std::string>> m_arrTransfers;
    // Pushes of the test and the action echoes share connection 2.
    std::mutex m_pushMutex;
    std::thread m_controlThread;
    std::thread m_connectionThread;
    std::thread m_bootLoaderThread;
};
