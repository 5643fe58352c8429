#include "dsp/C6678.h"
#include "dsp/HardwareChoices.h"

#include <cstring>

#include "dsp/C6678DPRamThread.h"
#include "dsp/C6678DataThread.h"
#include "dsp/C6678DebugThread.h"
#include "dsp/C6678Network.h"
#include "dsp/C6678UARTThread.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/FirmwareServerHost.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MutexHold.h"
#include "foundation/SocketHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/win/Time.h"

namespace
{
const char* const SECTION = "C6678 Settings";
const char* const ADC_KEY = "ADC communication";
const char* const DAC_KEY = "DAC communication";
const char* const TRANSFER_NAMES[] = {"EMIF", "EMIF (EDMA)", "SRIO"};
// Socket mutex 0 exists but guards nothing.
constexpr int SOCKET_MUTEXES = 8;
constexpr int MAILBOX_MUTEX = 1;
constexpr int DPRAM_WRITE_MUTEX = 2;
constexpr int DATA_MUTEX = 4;
constexpr int UART_OUT_MUTEX = 6;
constexpr DWORD REBOOT_PAUSE_MS = 1000;
// The board's SRIO measurement above this is not to be trusted.
constexpr int MAX_SRIO_SPEED = 1699;

int ReadTransferMode(const char* pszKey, int iHighest)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || (!pIni->HasKey(SECTION, pszKey) && !pIni->HasDefault(SECTION, pszKey)))
        return C6678_TRANSFER_EMIF;
    const CString mode = pIni->GetString(SECTION, pszKey);
    for (int i = iHighest; i > C6678_TRANSFER_EMIF; --i)
        if (mode == TRANSFER_NAMES[i])
            return i;
    return C6678_TRANSFER_EMIF;
}
} // namespace

CC6678::CC6678()
    : m_socketMutexes("C6678 socket Mutex", SOCKET_MUTEXES),
      m_dwReceiveBound(GetC6678Network().dwReceiveBoundMs)
{
    m_arrSockets.fill(INVALID_SOCKET);
    m_ausInputLPFCoefficient.fill(1);
    m_ausOutputLPFCoefficient.fill(1);
    m_iADCTransferMode = ReadTransferMode(ADC_KEY, C6678_TRANSFER_SRIO);
    m_iDACTransferMode = ReadTransferMode(DAC_KEY, C6678_TRANSFER_EMIF_EDMA);
    m_pDPRamThread = std::make_unique<CC6678DPRamThread>(this);
    m_pDataThread = std::make_unique<CC6678DataThread>(this);
    m_pDebugThread = std::make_unique<CC6678DebugThread>(this);
    m_pUARTThread = std::make_unique<CC6678UARTThread>(this);
}

CC6678::~CC6678()
{
    CIniFile* pIni = GetIniFile();
    if (pIni)
    {
        pIni->SetString(SECTION, ADC_KEY, TRANSFER_NAMES[m_iADCTransferMode]);
        pIni->SetString(SECTION, DAC_KEY, TRANSFER_NAMES[m_iDACTransferMode]);
    }
    SaveLowPassSettings();
    StopThreads();
    for (SOCKET& socket : m_arrSockets)
        if (socket != INVALID_SOCKET)
        {
            closesocket(socket);
            socket = INVALID_SOCKET;
        }
    SaveCorrectionSettings();
    // The next board object boots the board again.
    StartFirmwareServer();
}

void CC6678::StopThreads()
{
    for (CCommonThread* pThread :
         {static_cast<CCommonThread*>(m_pDebugThread.get()), static_cast<CCommonThread*>(m_pDataThread.get()),
          static_cast<CCommonThread*>(m_pDPRamThread.get()),
          static_cast<CCommonThread*>(m_pUARTThread.get())})
    {
        if (!pThread)
            continue;
        pThread->AskToEnd();
        if (!pThread->Stop(TRUE))
            LogMessage("[CC6678::StopThreads] %s did not end", static_cast<const char*>(pThread->m_strName));
    }
    m_pDebugThread.reset();
    m_pDataThread.reset();
    m_pDPRamThread.reset();
    m_pUARTThread.reset();
}

double CC6678::GetSecondInterruptFrequency() const
{
    const int iPeriod = m_iSecondInterruptPeriod;
    return iPeriod > 0 ? 1000000.0 / iPeriod : 0.0;
}

void CC6678::UpdateSamplingFrequency()
{
    const int iPeriod = m_iMainInterruptPeriod;
    if (iPeriod > 0)
        m_lfSamplingFrequency = 1000000.0 / iPeriod;
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_SAMPLING_FREQUENCY_CHANGED, 0);
}

SOCKET CC6678::GetSocket(int iIndex) const
{
    return iIndex >= 0 && iIndex < C6678_SOCKETS ? m_arrSockets[static_cast<std::size_t>(iIndex)]
                                                 : INVALID_SOCKET;
}

BOOL CC6678::WaitSocketMutex(int i)
{
    return m_socketMutexes.LockMutex(i, "CC6678::WaitSocketMutex");
}

void CC6678::ReleaseSocketMutex(int i)
{
    m_socketMutexes.ReleaseMutex(i);
}

void CC6678::OnConnectionLost(int iSocket)
{
    if (!m_bLost.exchange(true))
        LogMessage("[CC6678] Connection %d to the board closed: the board is lost\n", iSocket);
}

bool CC6678::IsReadable(int iSocket, int iMilliseconds) const
{
    WSAPOLLFD entry{GetSocket(iSocket), POLLIN, 0};
    if (entry.fd == INVALID_SOCKET)
        return false;
    return WSAPoll(&entry, 1, iMilliseconds) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

int CC6678::Receive(int iSocket, void* pBuffer, int iLength)
{
    const SOCKET socket = GetSocket(iSocket);
    if (socket == INVALID_SOCKET || m_bLost || !pBuffer)
        return -1;
    const int iResult =
        ReceiveAllWithin(socket, static_cast<char*>(pBuffer), iLength, static_cast<int>(m_dwReceiveBound));
    if (iResult == iLength)
        return iLength;
    if (iResult != 0)
    {
        // Nothing within the bound, or the connection broke: a look without waiting tells.
        char cByte = 0;
        const int iPeek = static_cast<int>(recv(socket, &cByte, 1, MSG_PEEK | MSG_DONTWAIT));
        const int iError = WSAGetLastError();
        if (iPeek > 0 || (iPeek == SOCKET_ERROR && iError == WSAEWOULDBLOCK))
        {
            // Every receive waits for an answer the board owes, and part of a message leaves
            // the stream without its frame: a board silent for the whole bound is gone.
            if (!m_bLost.exchange(true))
                LogMessage("[CC6678] Nothing came on connection %d within %u ms: the board is lost\n",
                           iSocket, static_cast<unsigned>(m_dwReceiveBound));
            return -1;
        }
    }
    OnConnectionLost(iSocket);
    return 0;
}

bool CC6678::Send(int iSocket, const void* pBuffer, int iLength)
{
    const SOCKET socket = GetSocket(iSocket);
    if (socket == INVALID_SOCKET || m_bLost || !pBuffer)
        return false;
    const auto* pBytes = static_cast<const char*>(pBuffer);
    int iSent = 0;
    while (iSent < iLength)
    {
        const int iResult = static_cast<int>(send(socket, pBytes + iSent, iLength - iSent, MSG_NOSIGNAL));
        if (iResult == SOCKET_ERROR && WSAGetLastError() == WSAEINTR)
            continue;
        if (iResult <= 0)
        {
            LogMessage("[CC6678::Send] Connection %d took %d of %d bytes\n", iSocket, iSent, iLength);
            return false;
        }
        iSent += iResult;
    }
    return true;
}

void CC6678::WriteDPRamWord(int iIndex, int iValue)
{
    if (!WaitSocketMutex(DPRAM_WRITE_MUTEX))
        return;
    const int tiWrite[2] = {iIndex, iValue};
    int iAcknowledgement = 0;
    if (Send(C6678_SOCKET_DPRAM_WRITE, tiWrite, sizeof(tiWrite)))
        Receive(C6678_SOCKET_DPRAM_WRITE, &iAcknowledgement, sizeof(iAcknowledgement));
    ReleaseSocketMutex(DPRAM_WRITE_MUTEX);
}

int CC6678::SendDataToDsp(const void* pBuffer, int iBytes, int iKind)
{
    if (!pBuffer || iBytes <= 0)
        return -1;
    WriteMailbox(iBytes);
    WriteMailbox(iKind);
    SendRawData(pBuffer, iBytes);
    return 0;
}

void CC6678::SendRawData(const void* pData, int iBytes)
{
    if (!m_pDataThread || !pData || iBytes <= 0 || !WaitSocketMutex(DATA_MUTEX))
        return;
    Send(C6678_SOCKET_DATA, pData, iBytes);
    ReleaseSocketMutex(DATA_MUTEX);
}

BOOL CC6678::IsSRIOSpeedIncorrect()
{
    const int iSpeed = m_iSRIOSpeed;
    if (iSpeed == 0)
    {
        ShowMessage(
            "Harvinex communication is not working correctly. Please reboot your system.\nIf the problem "
            "persists, please contact your Harvinex provider.");
        return FALSE;
    }
    const CHardwareChoices* pChoices = GetHardwareChoices();
    const bool bProtection = pChoices ? pChoices->m_bHarvinexFirmwareProtection.load() : true;
    return bProtection && (iSpeed < 1 || iSpeed > MAX_SRIO_SPEED) ? TRUE : FALSE;
}

void CC6678::Reboot()
{
    SendResetCommand();
    Sleep(REBOOT_PAUSE_MS);
}

int CC6678::ToDspFixedPoint(float fValue) const
{
    return static_cast<int>(fValue * 256.0f);
}

float CC6678::FromDspFixedPoint(int iValue) const
{
    return static_cast<float>(iValue) / 256.0f;
}

CString CC6678::GetVersionText()
{
    const auto high = [](WORD w) { return static_cast<int>(w >> 8); };
    const auto low = [](WORD w) { return static_cast<int>(w & 0xFF); };
    CString version;
    version.Format("%d.%d", high(m_ausVersion[0]), low(m_ausVersion[0]));
    CString date;
    date.Format("%02d/%02d/%d %02d:%02d", low(m_ausVersion[2]), high(m_ausVersion[2]),
                static_cast<int>(m_ausVersion[3]), high(m_ausVersion[1]), low(m_ausVersion[1]));
    CString text;
    text.Format("%s (%s)", static_cast<const char*>(version), static_cast<const char*>(date));
    return text;
}

void CC6678::SetCapabilities(DWORD dwFlags)
{
    CDsp::SetCapabilities(dwFlags);
    const auto raise = [dwFlags](std::atomic<bool>& flag, DWORD dwBit)
    {
        if (dwFlags & dwBit)
            flag = true;
    };
    raise(m_bFreeDemodulatorIndex, C6678_CAPABILITY_FREE_DEMODULATOR_INDEX);
    raise(m_bFeedbackLoopsFlag, C6678_CAPABILITY_FEEDBACK_LOOPS);
    raise(m_bTiltSupport, C6678_CAPABILITY_TILT);
    raise(m_bExternalScanSupport, C6678_CAPABILITY_EXTERNAL_SCAN);
    raise(m_bAuxiliaryOffsetSupport, C6678_CAPABILITY_AUXILIARY_OFFSETS);
    raise(m_bGainCorrectionAllowed, C6678_CAPABILITY_GAIN_CORRECTION);
    raise(m_bLowPassFilters, C6678_CAPABILITY_LOW_PASS_FILTERS);
}

void CC6678::WriteMailboxWord(int iValue)
{
    if (!WaitSocketMutex(MAILBOX_MUTEX))
        return;
    const int tiMessage[2] = {iValue, 1};
    int iAcknowledgement = 0;
    if (Send(C6678_SOCKET_MAILBOX, tiMessage, sizeof(tiMessage)))
        Receive(C6678_SOCKET_MAILBOX, &iAcknowledgement, sizeof(iAcknowledgement));
    ReleaseSocketMutex(MAILBOX_MUTEX);
}

void CC6678::WriteMailboxWordNoAck(int iValue)
{
    if (!WaitSocketMutex(MAILBOX_MUTEX))
        return;
    const int tiMessage[2] = {iValue, 0};
    Send(C6678_SOCKET_MAILBOX, tiMessage, sizeof(tiMessage));
    ReleaseSocketMutex(MAILBOX_MUTEX);
}

bool CC6678::ReceiveMailboxWord(int* piValue)
{
    bool bRead = false;
    for (;;)
    {
        int tiMessage[2] = {};
        if (Receive(C6678_SOCKET_MAILBOX, tiMessage, sizeof(tiMessage)) != sizeof(tiMessage))
            return false;
        *piValue = tiMessage[0];
        bRead = true;
        if (tiMessage[1] == 1)
        {
            const int iAnswer = C6678_MAILBOX_ANSWER;
            return Send(C6678_SOCKET_MAILBOX, &iAnswer, sizeof(iAnswer));
        }
        if (!IsReadable(C6678_SOCKET_MAILBOX, 0))
            return bRead;
    }
}

int CC6678::ReadMailboxWord()
{
    int iValue = 0;
    ReadMailboxWordChecked(&iValue);
    return iValue;
}

bool CC6678::ReadMailboxWordChecked(int* piValue)
{
    int iValue = 0;
    bool bRead = false;
    if (WaitSocketMutex(MAILBOX_MUTEX))
    {
        bRead = ReceiveMailboxWord(&iValue);
        ReleaseSocketMutex(MAILBOX_MUTEX);
    }
    if (!bRead)
        LogMessage("[CC6678::ReadMailboxWord] No mailbox word came from the board\n");
    if (piValue)
        *piValue = bRead ? iValue : 0;
    return bRead;
}

BOOL CC6678::ReadMailboxChecked(int* piValue)
{
    CMutexHold hold(*this, DSP_MUTEX_MAILBOX, "CC6678::ReadMailboxChecked");
    return hold.IsHeld() && ReadMailboxWordChecked(piValue) ? TRUE : FALSE;
}

int CC6678::PollMailboxWord(int* piValue)
{
    if (!piValue || !WaitSocketMutex(MAILBOX_MUTEX))
        return 0;
    int iReady = 0;
    if (IsReadable(C6678_SOCKET_MAILBOX, 0))
    {
        iReady = 1;
        if (!ReceiveMailboxWord(piValue))
            *piValue = 0;
    }
    ReleaseSocketMutex(MAILBOX_MUTEX);
    return iReady;
}

void CC6678::SetDPRamShadowWord(int iIndex, int iValue)
{
    if (iIndex >= 0 && iIndex < DSP_DPRAM_WORDS)
        SetShadowWord(iIndex, iValue);
}

void CC6678::AssembleDataBlock(const int* piPart, int iCount)
{
    if (!piPart || iCount < DSP_BLOCK_HEADER_WORDS)
        return;
    CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CC6678::AssembleDataBlock");
    if (!hold.IsHeld())
        return;
    if (m_iAssembledWords == 0)
    {
        const int iN = piPart[DSP_HEADER_LENGTH];
        const int iP = piPart[DSP_HEADER_PARTS];
        const int iK = piPart[DSP_HEADER_PART_INDEX];
        if (iN < 1 || iP < 1 || iK < 0 || iK >= iP || static_cast<long long>(iP) * iN > C6678_MAX_BLOCK_WORDS)
        {
            LogMessage("[CC6678::AssembleDataBlock] Dropped part %d of %d with %d words\n", iK, iP, iN);
            return;
        }
        m_iPartWords = iN;
        m_iParts = iP;
        m_iPartIndex = iK;
        if (iK == 0 && !CreateBlockAssembly(iP * iN + DSP_BLOCK_HEADER_WORDS))
            return;
    }
    if (m_iPartIndex != 0 && !HasBlockAssembly())
    {
        // Its first part was lost.
        m_iAssembledWords = 0;
        return;
    }
    if (!CopyBlockPart(m_iAssembledWords, piPart, m_iPartIndex, m_iPartWords, iCount))
    {
        m_iAssembledWords = 0;
        return;
    }
    m_iAssembledWords += iCount;
    const bool bComplete = m_iAssembledWords == m_iPartWords + DSP_BLOCK_HEADER_WORDS;
    if (m_iPartIndex == m_iParts - 1)
    {
        if (!bComplete)
            return;
        DspDataBlock block = TakeBlockAssembly();
        if (!block.empty() && block[DSP_HEADER_COMPLETE] != 0)
            OnDataBlock(std::move(block));
    }
    if (bComplete)
        m_iAssembledWords = 0;
}

bool CC6678::UARTWrite(const void* pBytes, int iLength)
{
    if (!pBytes || iLength < 0 || !WaitSocketMutex(UART_OUT_MUTEX))
        return false;
    const int tiHeader[2] = {0, iLength};
    const bool bSent = Send(C6678_SOCKET_UART_OUT, tiHeader, sizeof(tiHeader)) &&
                       Send(C6678_SOCKET_UART_OUT, pBytes, iLength);
    ReleaseSocketMutex(UART_OUT_MUTEX);
    return bSent;
}

int CC6678::UARTRead(void* pBuffer, int iMaximum)
{
    return m_pUARTThread ? m_pUARTThread->TakeReceived(pBuffer, iMaximum) : 0;
}
