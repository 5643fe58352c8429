#include "SimulatedM6701Card.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>

#include "dsp/DspFirmware.h"

namespace
{
std::atomic<CSimulatedM6701Card*> s_pCard{nullptr};

void AdvanceSlot(int* piOffset, int* piWrap)
{
    *piOffset += M6X_SLOT_WORDS;
    if (*piOffset >= M6X_RING_WORDS)
    {
        *piOffset -= M6X_RING_WORDS;
        *piWrap = (*piWrap + 1) & static_cast<int>(M6X_POSITION_WRAP_MASK);
    }
}
} // namespace

CSimulatedM6701Card::CSimulatedM6701Card(const Options_t& options)
    : m_options(options), m_arrWindow(options.dwWindowWords, 0), m_iTalkerFailures(options.iTalkerFailures)
{
    m_info.pdwWindow = m_arrWindow.data();
    m_info.dwWindowWords = options.dwWindowWords;
    m_info.dwWindowAddress = options.dwWindowAddress;
    m_library = {&Open,
                 &CardInfo,
                 &Reset,
                 &Run,
                 &StartApp,
                 &ClearMailboxes,
                 &StartTalker,
                 &CoffLoad,
                 &WriteMailbox,
                 &ReadMailbox,
                 &WriteMailboxTerminate,
                 &ReadMailboxTerminate,
                 &MailboxInterrupt,
                 &MailboxInterruptAck,
                 &HostInterruptInstall,
                 &HostInterruptEnable,
                 &HostInterruptDisable,
                 &HostInterruptDeinstall};
    s_pCard = this;
    SetM62Library(&m_library);
}

CSimulatedM6701Card::~CSimulatedM6701Card()
{
    HostInterruptDeinstall(0);
    SetM62Library(nullptr);
    s_pCard = nullptr;
}

CSimulatedM6701Card* CSimulatedM6701Card::Card()
{
    return s_pCard.load();
}

std::vector<int> CSimulatedM6701Card::GetHostMailboxWords() const
{
    std::lock_guard lock(m_mutex);
    return m_arrHostWords;
}

std::vector<DWORD> CSimulatedM6701Card::GetHostInterruptWords() const
{
    std::lock_guard lock(m_mutex);
    return m_arrHostInterrupts;
}

std::vector<int> CSimulatedM6701Card::GetHostWord2Writes() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> arrValues;
    for (const DWORD dwWord : m_arrHostInterrupts)
        if ((dwWord & 0xFFFF0000u) == (M6X_SHORT_DPRAM_WRITE | static_cast<DWORD>(DPRAM_WORD_TRANSFER) << 16))
            arrValues.push_back(static_cast<short>(dwWord & 0xFFFFu));
    return arrValues;
}

void CSimulatedM6701Card::RaisePush(int iIndex, int iValue)
{
    const DWORD dwValue = static_cast<DWORD>(iValue);
    m_arrRaised.insert(m_arrRaised.end(), {0x80000000u | static_cast<DWORD>(iIndex),
                                           0xC0000000u | (dwValue & 0xFFFFu), 0xD0000000u | dwValue >> 16});
    m_changed.notify_all();
}

void CSimulatedM6701Card::ClearHostInterruptWords()
{
    std::lock_guard lock(m_mutex);
    m_arrHostInterrupts.clear();
}

std::vector<std::string> CSimulatedM6701Card::GetLoadedFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_arrLoaded;
}

int CSimulatedM6701Card::GetBoots() const
{
    std::lock_guard lock(m_mutex);
    return m_iBoots;
}

bool CSimulatedM6701Card::IsInterruptInstalled() const
{
    std::lock_guard lock(m_mutex);
    return m_interruptThread.joinable();
}

void CSimulatedM6701Card::RaiseInterrupt(DWORD dwWord)
{
    std::lock_guard lock(m_mutex);
    m_arrRaised.push_back(dwWord);
    m_changed.notify_all();
}

bool CSimulatedM6701Card::WaitForServedInterrupts(int iCount, int iBoundMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(iBoundMs), [&] { return m_iServed >= iCount; });
}

void CSimulatedM6701Card::QueueMailboxWords(const std::vector<int>& arrWords)
{
    std::lock_guard lock(m_mutex);
    m_arrBoardWords.insert(m_arrBoardWords.end(), arrWords.begin(), arrWords.end());
    m_changed.notify_all();
}

int CSimulatedM6701Card::GetQueuedMailboxWords() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_arrBoardWords.size());
}

int CSimulatedM6701Card::WritePart(int iPosition, int iKind, int iParts, int iIndex, bool bDeliver,
                                   const std::vector<int>& arrPayload, int iHeaderMark)
{
    int iOffset = static_cast<int>(static_cast<DWORD>(iPosition) & M6X_POSITION_OFFSET_MASK);
    int iWrap =
        static_cast<int>(static_cast<DWORD>(iPosition) >> M6X_POSITION_WRAP_SHIFT & M6X_POSITION_WRAP_MASK);
    const int iSize = static_cast<int>(arrPayload.size());
    std::lock_guard lock(m_mutex);
    DWORD* pdwHeader = m_arrWindow.data() + iOffset;
    std::fill(pdwHeader, pdwHeader + M6X_SLOT_WORDS, 0u);
    pdwHeader[M6X_HEADER_MARKER_WORD] = M6X_BLOCK_MARKER;
    pdwHeader[DSP_HEADER_KIND] = static_cast<DWORD>(iKind);
    pdwHeader[DSP_HEADER_LENGTH] = static_cast<DWORD>(iSize);
    pdwHeader[10] = static_cast<DWORD>(iHeaderMark);
    pdwHeader[DSP_HEADER_COMPLETE] = bDeliver ? 1 : 0;
    pdwHeader[DSP_HEADER_PARTS] = static_cast<DWORD>(iParts);
    pdwHeader[DSP_HEADER_PART_INDEX] = static_cast<DWORD>(iIndex);
    AdvanceSlot(&iOffset, &iWrap);
    for (int iCopied = 0, iSlot = 0; iSlot <= iSize / M6X_SLOT_WORDS; ++iSlot)
    {
        const int iCount = std::min(iSize - iCopied, M6X_SLOT_WORDS);
        std::fill(m_arrWindow.begin() + iOffset, m_arrWindow.begin() + iOffset + M6X_SLOT_WORDS, 0u);
        for (int i = 0; i < iCount; ++i)
            m_arrWindow[static_cast<std::size_t>(iOffset + i)] = static_cast<DWORD>(arrPayload[iCopied + i]);
        iCopied += iCount;
        AdvanceSlot(&iOffset, &iWrap);
    }
    return iWrap << M6X_POSITION_WRAP_SHIFT | iOffset;
}

void CSimulatedM6701Card::StartFirmware()
{
    ++m_iBoots;
    m_arrBoardWords.clear();
    if (std::filesystem::path(m_strProgram).filename() == M6X_BURNER_FILE)
    {
        m_arrBoardWords = {M6X_DSP_READY_WORD, M6X_DSP_CONFIGURED_WORD, m_options.iBurnerVersion};
        m_arrBoardWords.insert(m_arrBoardWords.end(), m_options.arrBurnerWords.begin(),
                               m_options.arrBurnerWords.end());
    }
    else if (!m_options.arrBoots.empty())
    {
        const Boot_t& boot = m_options.arrBoots[std::min<std::size_t>(static_cast<std::size_t>(m_iBoots - 1),
                                                                      m_options.arrBoots.size() - 1)];
        if (boot.bReady)
            m_arrBoardWords = {M6X_DSP_READY_WORD, boot.iCapabilities};
        if (boot.bReady && boot.iAnswer != 0)
            m_arrBoardWords.push_back(boot.iAnswer);
        if (boot.bReady && boot.iAnswer == M6X_DSP_CONFIGURED_WORD)
            m_arrBoardWords.insert(m_arrBoardWords.end(),
                                   {boot.iBigEndian, 0, boot.iVariableGain, boot.iVersion});
    }
    m_changed.notify_all();
}

void CSimulatedM6701Card::RunInterrupts()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [&] { return m_bStopInterrupts || (m_bEnabled && !m_arrRaised.empty()); });
        if (m_bStopInterrupts)
            return;
        m_dwServing = m_arrRaised.front();
        m_arrRaised.pop_front();
        const M62InterruptHandler pfnHandler = m_pfnHandler;
        const int iUser = m_iUser;
        lock.unlock();
        pfnHandler(iUser);
        lock.lock();
        ++m_iServed;
        m_changed.notify_all();
    }
}

int CSimulatedM6701Card::Open(int /*iBoard*/)
{
    return Card()->m_options.bPresent ? 1 : 0;
}

const M62CardInfo_t* CSimulatedM6701Card::CardInfo(int /*iBoard*/)
{
    return &Card()->m_info;
}

void CSimulatedM6701Card::Reset(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->m_arrBoardWords.clear();
}

void CSimulatedM6701Card::Run(int /*iBoard*/) {}

void CSimulatedM6701Card::StartApp(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->StartFirmware();
}

void CSimulatedM6701Card::ClearMailboxes(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->m_arrBoardWords.clear();
}

int CSimulatedM6701Card::StartTalker(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    if (pCard->m_iTalkerFailures <= 0)
        return 1;
    --pCard->m_iTalkerFailures;
    return 0;
}

int CSimulatedM6701Card::CoffLoad(const char* pszPath, int /*iBoard*/, int /*iFlags*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    std::error_code error;
    if (!std::filesystem::is_regular_file(pszPath, error))
        return 1;
    pCard->m_strProgram = pszPath;
    pCard->m_arrLoaded.push_back(pszPath);
    return 0;
}

BOOL CSimulatedM6701Card::WriteMailbox(int /*iBoard*/, int /*iMailbox*/, DWORD dwValue, DWORD /*dwBoundMs*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->m_arrHostWords.push_back(static_cast<int>(dwValue));
    return TRUE;
}

BOOL CSimulatedM6701Card::ReadMailbox(int /*iBoard*/, int /*iMailbox*/, DWORD* pdwValue, DWORD dwBoundMs)
{
    CSimulatedM6701Card* pCard = Card();
    std::unique_lock lock(pCard->m_mutex);
    const DWORD dwWait = std::min(dwBoundMs, pCard->m_options.dwMailboxWaitMs);
    if (!pCard->m_changed.wait_for(lock, std::chrono::milliseconds(dwWait),
                                   [&] { return !pCard->m_arrBoardWords.empty(); }))
        return FALSE;
    *pdwValue = static_cast<DWORD>(pCard->m_arrBoardWords.front());
    pCard->m_arrBoardWords.pop_front();
    return TRUE;
}

int CSimulatedM6701Card::WriteMailboxTerminate(int iBoard, int iMailbox, DWORD dwValue, int /*iCount*/)
{
    return WriteMailbox(iBoard, iMailbox, dwValue, 0) ? 1 : 0;
}

int CSimulatedM6701Card::ReadMailboxTerminate(int /*iBoard*/, int /*iMailbox*/, DWORD* pdwValue,
                                              int /*iCount*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    if (pCard->m_arrBoardWords.empty())
        return 0;
    *pdwValue = static_cast<DWORD>(pCard->m_arrBoardWords.front());
    pCard->m_arrBoardWords.pop_front();
    return 1;
}

void CSimulatedM6701Card::MailboxInterrupt(int /*iBoard*/, DWORD dwWord)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->m_arrHostInterrupts.push_back(dwWord);
    if (!pCard->m_options.bAnswerBusmaster)
        return;
    if (dwWord == (M6X_SHORT_DPRAM_WRITE | static_cast<DWORD>(DPRAM_WORD_TRANSFER) << 16 | 1))
        pCard->RaisePush(DPRAM_WORD_TRANSFER, 2);
    else if (dwWord == (M6X_SHORT_DPRAM_WRITE | static_cast<DWORD>(DPRAM_WORD_TRANSFER) << 16 | 3))
        pCard->RaisePush(DPRAM_WORD_TRANSFER, 4);
}

DWORD CSimulatedM6701Card::MailboxInterruptAck(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    return pCard->m_dwServing;
}

void CSimulatedM6701Card::HostInterruptInstall(int /*iBoard*/, M62InterruptHandler pfnHandler, int iUser)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->m_pfnHandler = pfnHandler;
    pCard->m_iUser = iUser;
    pCard->m_bStopInterrupts = false;
    if (!pCard->m_interruptThread.joinable() && pfnHandler)
        pCard->m_interruptThread = std::thread(&CSimulatedM6701Card::RunInterrupts, pCard);
}

void CSimulatedM6701Card::HostInterruptEnable(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->m_bEnabled = true;
    pCard->m_changed.notify_all();
}

void CSimulatedM6701Card::HostInterruptDisable(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    std::lock_guard lock(pCard->m_mutex);
    pCard->m_bEnabled = false;
}

void CSimulatedM6701Card::HostInterruptDeinstall(int /*iBoard*/)
{
    CSimulatedM6701Card* pCard = Card();
    if (!pCard)
        return;
    std::thread thread;
    {
        std::lock_guard lock(pCard->m_mutex);
        pCard->m_bStopInterrupts = true;
        pCard->m_changed.notify_all();
        thread.swap(pCard->m_interruptThread);
        pCard->m_pfnHandler = nullptr;
    }
    if (thread.joinable())
        thread.join();
}
