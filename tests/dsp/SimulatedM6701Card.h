#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dsp/M6xFirmware.h"
#include "platform/kits/M62Library.h"

// The M6701 card as its maker's library presents it, installed as the library while it lives: a
// memory window holding the data ring, mailbox 0 both ways, and the library's interrupt thread
// that calls the host's handler once for each interrupt word the test raises. Its firmware
// answers each boot from a script: the ready word, the capability word after the head
// configuration, then the configured word with the four words of its set-up, or the reload word,
// or nothing. The burner answers with the configured word, its version and its progress words.
class CSimulatedM6701Card
{
public:
    struct Boot_t
    {
        bool bReady = true;
        // M6X_DSP_CONFIGURED_WORD, M6X_DSP_RELOAD_WORD, or 0 for silence after the capability word.
        int iAnswer = M6X_DSP_CONFIGURED_WORD;
        int iCapabilities = 0;
        int iBigEndian = 1;
        int iVariableGain = 0;
        int iVersion = 30;
    };
    struct Options_t
    {
        bool bPresent = true;
        // Starts of the loader that fail before one succeeds.
        int iTalkerFailures = 0;
        // One per boot of the firmware, the last one repeated.
        std::vector<Boot_t> arrBoots = {Boot_t{}};
        // What the burner sends after its version: progress words, -2, the count of errors.
        std::vector<int> arrBurnerWords = {0, 2, -1, 0, 2, M6X_BURN_END_WORD, 0};
        int iBurnerVersion = 30;
        DWORD dwWindowWords = M6X_RING_WORDS;
        DWORD dwWindowAddress = 0x1F400000;
        // The longest a mailbox read of the host waits, whatever its bound.
        DWORD dwMailboxWaitMs = 2000;
        // The firmware answers the bus-master test's DPRAM word 2: 1 with 2, and 3 with 4, each
        // after writing a slot.
        bool bAnswerBusmaster = false;
    };

    explicit CSimulatedM6701Card(const Options_t& options);
    ~CSimulatedM6701Card();
    CSimulatedM6701Card(const CSimulatedM6701Card&) = delete;
    CSimulatedM6701Card& operator=(const CSimulatedM6701Card&) = delete;

    // What the host sent: mailbox words, interrupt words, the files it loaded.
    std::vector<int> GetHostMailboxWords() const;
    std::vector<DWORD> GetHostInterruptWords() const;
    void ClearHostInterruptWords();
    std::vector<std::string> GetLoadedFiles() const;
    // The values the host wrote into DPRAM word 2 with the short form.
    std::vector<int> GetHostWord2Writes() const;
    int GetBoots() const;
    bool IsInterruptInstalled() const;

    // A board interrupt for the handler; true once the handler returned from iCount of them.
    void RaiseInterrupt(DWORD dwWord);
    bool WaitForServedInterrupts(int iCount, int iBoundMs = 10000) const;
    // Words the board writes into mailbox 0 for the host.
    void QueueMailboxWords(const std::vector<int>& arrWords);
    int GetQueuedMailboxWords() const;

    DWORD* GetWindow() { return m_arrWindow.data(); }
    // A part of a block in the ring: its header at the slot of iOffset, its payload in the slots
    // after it. The ring position after the part, wrapping from iPosition's count.
    int WritePart(int iPosition, int iKind, int iParts, int iIndex, bool bDeliver,
                  const std::vector<int>& arrPayload, int iHeaderMark = 0);

private:
    static CSimulatedM6701Card* Card();
    void StartFirmware();
    // Under the card's lock: the three words of a DPRAM push, raised as interrupts.
    void RaisePush(int iIndex, int iValue);
    void RunInterrupts();

    static int Open(int iBoard);
    static const M62CardInfo_t* CardInfo(int iBoard);
    static void Reset(int iBoard);
    static void Run(int iBoard);
    static void StartApp(int iBoard);
    static void ClearMailboxes(int iBoard);
    static int StartTalker(int iBoard);
    static int CoffLoad(const char* pszPath, int iBoard, int iFlags);
    static BOOL WriteMailbox(int iBoard, int iMailbox, DWORD dwValue, DWORD dwBoundMs);
    static BOOL ReadMailbox(int iBoard, int iMailbox, DWORD* pdwValue, DWORD dwBoundMs);
    static int WriteMailboxTerminate(int iBoard, int iMailbox, DWORD dwValue, int iCount);
    static int ReadMailboxTerminate(int iBoard, int iMailbox, DWORD* pdwValue, int iCount);
    static void MailboxInterrupt(int iBoard, DWORD dwWord);
    static DWORD MailboxInterruptAck(int iBoard);
    static void HostInterruptInstall(int iBoard, M62InterruptHandler pfnHandler, int iUser);
    static void HostInterruptEnable(int iBoard);
    static void HostInterruptDisable(int iBoard);
    static void HostInterruptDeinstall(int iBoard);

    Options_t m_options;
    M62Library_t m_library{};
    M62CardInfo_t m_info{};
    std::vector<DWORD> m_arrWindow;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<int> m_arrBoardWords;
    std::vector<int> m_arrHostWords;
    std::vector<DWORD> m_arrHostInterrupts;
    std::vector<std::string> m_arrLoaded;
    std::string m_strProgram;
    int m_iBoots = 0;
    int m_iTalkerFailures = 0;
    std::deque<DWORD> m_arrRaised;
    DWORD m_dwServing = 0;
    int m_iServed = 0;
    M62InterruptHandler m_pfnHandler = nullptr;
    int m_iUser = 0;
    bool m_bEnabled = false;
    bool m_bStopInterrupts = false;
    std::thread m_interruptThread;
};
