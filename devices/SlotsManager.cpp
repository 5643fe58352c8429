#include "devices/SlotsManager.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/win/LogSink.h"
#include "platform/win/Mailslot.h"

namespace
{
constexpr const char* SLOT_NAMES[SLOTS] = {"\\\\.\\mailslot\\Zolt\\Zolt",
                                           "\\\\.\\mailslot\\Zoltsolutions\\TemperatureMonitor",
                                           "\\\\.\\mailslot\\Zoltsolutions\\PowerSourceController"};
constexpr const char* CONTROL_WORDS[] = {"Open", "Close"};

std::atomic<CSlotsManager*> g_pSlotsManager{nullptr};

bool IsSlot(long lSlot)
{
    return lSlot >= 0 && lSlot < SLOTS;
}
} // namespace

CSlotsManager* GetSlotsManager()
{
    return g_pSlotsManager.load();
}

void SetSlotsManager(CSlotsManager* pManager)
{
    g_pSlotsManager.store(pManager);
}

CSlotsManager::CSlotsManager(int iOwnSlot) : m_hServerSlot(INVALID_HANDLE_VALUE), m_iOwnSlot(iOwnSlot)
{
    for (HANDLE& hSlot : m_hClientSlot)
        hSlot = INVALID_HANDLE_VALUE;
}

CSlotsManager::~CSlotsManager()
{
    for (int i = 0; i < SLOTS; ++i)
        if (m_hClientSlot[i] != INVALID_HANDLE_VALUE)
        {
            SendControl(i, SLOT_CONTROL_CLOSE, m_iOwnSlot);
            CloseClientSlot(i);
        }
    if (m_hServerSlot != INVALID_HANDLE_VALUE)
        CloseHandle(m_hServerSlot);
}

CString CSlotsManager::GetSlotName(int iSlot)
{
    return IsSlot(iSlot) ? CString(SLOT_NAMES[iSlot]) : CString();
}

bool CSlotsManager::CreateServerSlot(int iSlot)
{
    if (m_hServerSlot != INVALID_HANDLE_VALUE)
        return true;
    if (!IsSlot(iSlot))
        return false;
    m_hServerSlot = CreateMailslotA(SLOT_NAMES[iSlot], 0, MAILSLOT_WAIT_FOREVER, nullptr);
    return m_hServerSlot != INVALID_HANDLE_VALUE;
}

bool CSlotsManager::OpenClientSlot(int iSlot)
{
    if (!IsSlot(iSlot))
        return false;
    CloseClientSlot(iSlot);
    m_hClientSlot[iSlot] = OpenMailslotForWriting(SLOT_NAMES[iSlot]);
    return m_hClientSlot[iSlot] != INVALID_HANDLE_VALUE;
}

void CSlotsManager::CloseClientSlot(int iSlot)
{
    if (!IsSlot(iSlot) || m_hClientSlot[iSlot] == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(m_hClientSlot[iSlot]);
    m_hClientSlot[iSlot] = INVALID_HANDLE_VALUE;
}

bool CSlotsManager::IsClientSlotOpen(int iSlot) const
{
    return IsSlot(iSlot) && m_hClientSlot[iSlot] != INVALID_HANDLE_VALUE;
}

bool CSlotsManager::SendText(int iSlot, const CString& strText)
{
    if (!IsClientSlotOpen(iSlot))
        return false;
    DWORD dwWritten = 0;
    const DWORD dwSize = static_cast<DWORD>(strText.GetLength()) + 1;
    return WriteMailslot(m_hClientSlot[iSlot], strText.GetString(), dwSize, &dwWritten) &&
           dwWritten == dwSize;
}

bool CSlotsManager::SendControl(int iSlot, int iKind, int iAboutSlot)
{
    if (iKind != SLOT_CONTROL_OPEN && iKind != SLOT_CONTROL_CLOSE)
        return false;
    CString strText;
    strText.Format("%s\r%i", CONTROL_WORDS[iKind - 1], iAboutSlot);
    return SendText(iSlot, strText);
}

int CSlotsManager::GetWaitingMessageCount() const
{
    DWORD dwCount = 0;
    if (m_hServerSlot == INVALID_HANDLE_VALUE ||
        !GetMailslotInfo(m_hServerSlot, nullptr, nullptr, &dwCount, nullptr))
        return -1;
    return static_cast<int>(dwCount);
}

bool CSlotsManager::HandleControlMessage(const CString& strText)
{
    const int iReturn = strText.Find('\r');
    const CString strWord = iReturn < 0 ? strText : strText.Left(iReturn);
    const bool bOpen = strWord == CONTROL_WORDS[0];
    if (!bOpen && strWord != CONTROL_WORDS[1])
        return false;
    // Nothing after the word means slot 0; a number that does not fit changes nothing.
    long lSlot = 0;
    if (iReturn >= 0)
    {
        const char* pszNumber = strText.GetString() + iReturn + 1;
        errno = 0;
        lSlot = std::strtol(pszNumber, nullptr, 10);
        if (errno == ERANGE)
            lSlot = LONG_MAX;
    }
    if (!IsSlot(lSlot))
        return true;
    if (bOpen)
        OpenClientSlot(static_cast<int>(lSlot));
    else
        CloseClientSlot(static_cast<int>(lSlot));
    return true;
}

CString CSlotsManager::ReadMessage()
{
    if (m_hServerSlot == INVALID_HANDLE_VALUE)
        return CString();
    DWORD dwNextSize = MAILSLOT_NO_MESSAGE;
    DWORD dwWaiting = 0;
    if (!GetMailslotInfo(m_hServerSlot, nullptr, &dwNextSize, &dwWaiting, nullptr))
        return CString();
    for (DWORD dwLeft = dwWaiting; dwLeft > 0 && dwNextSize != MAILSLOT_NO_MESSAGE; --dwLeft)
    {
        CString strText;
        if (dwNextSize > SLOT_MESSAGE_LIMIT)
        {
            LogMessage("[CSlotsManager::ReadMessage] A message of %lu bytes is dropped",
                       static_cast<unsigned long>(dwNextSize));
            DiscardMailslotMessage(m_hServerSlot);
        }
        else
        {
            std::unique_ptr<char[]> pBuffer(new (std::nothrow) char[dwNextSize + 1]());
            DWORD dwRead = 0;
            if (!pBuffer || !ReadMailslot(m_hServerSlot, pBuffer.get(), dwNextSize, &dwRead))
                return CString();
            strText = pBuffer.get();
            if (HandleControlMessage(strText))
                strText.Empty();
        }
        if (!strText.IsEmpty())
            return strText;
        if (!GetMailslotInfo(m_hServerSlot, nullptr, &dwNextSize, nullptr, nullptr))
            return CString();
    }
    return CString();
}
