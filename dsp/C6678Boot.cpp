#include <algorithm>
#include <cstring>

#include "dsp/C6678.h"
#include "dsp/C6678DPRamThread.h"
#include "dsp/C6678DataThread.h"
#include "dsp/C6678DebugThread.h"
#include "dsp/C6678Network.h"
#include "dsp/C6678Presence.h"
#include "dsp/C6678UARTThread.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspHost.h"
#include "dsp/FirmwareServerHost.h"
#include "dsp/HardwareChoices.h"
#include "dsp/TFTPThread.h"
#include "foundation/Logger.h"
#include "foundation/SocketHelpers.h"
#include "platform/win/Time.h"

namespace
{
constexpr int ERROR_PROGRAM_NOT_SENT = 14;
constexpr int ERROR_NO_FIRMWARE_SERVER = 15;
constexpr int ERROR_NOT_RESPONDING = 17;
constexpr int ERROR_ADDRESS_IN_USE = 18;
constexpr int ERROR_NOT_RESET = 19;
constexpr int ERROR_NOT_CONNECTED = 20;
constexpr DWORD TRANSFER_POLL_MS = 100;
// The high-voltage unit's link: through the board, or by USB.
constexpr int AMPLIQ_LINK_INTERNAL = 1;
constexpr int AMPLIQ_LINK_USB = 2;

int BootStateError(int iError)
{
    return iError == WSAEADDRINUSE ? ERROR_ADDRESS_IN_USE : ERROR_NOT_CONNECTED;
}
} // namespace

int CC6678::ConnectSockets()
{
    const C6678Network_t network = GetC6678Network();
    const timeval sendBound{static_cast<time_t>(m_dwReceiveBound / 1000),
                            static_cast<suseconds_t>((m_dwReceiveBound % 1000) * 1000)};
    for (int i = 0; i < C6678_SOCKETS; ++i)
    {
        SOCKET& socket = m_arrSockets[static_cast<std::size_t>(i)];
        if (ConnectSocket(&socket, network.tiBoardPorts[i], network.strBoardAddress,
                          network.iConnectTimeoutSeconds) != 0)
            return -1;
        const int iKeepAlive = 1;
        setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &iKeepAlive, sizeof(iKeepAlive));
        // A board that stops reading must not hold a sender for ever.
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &sendBound, sizeof(sendBound));
    }
    return 0;
}

bool CC6678::SendResetCommand()
{
    return SendC6678ResetCommand();
}

bool CC6678::QueryBootState(int* piState, const CString& digest)
{
    return QueryC6678BootState(piState, digest);
}

int CC6678::Open()
{
    CDsp::Open();
    const C6678Network_t network = GetC6678Network();
    CTFTPThread* pServer = GetFirmwareServer();
    if (!pServer)
        return ERROR_NO_FIRMWARE_SERVER;
    int iState = C6678_BOOT_NONE;
    int iError = GetC6678BootState(&iState);
    if (iError != 0)
        return BootStateError(iError);
    if (iState > C6678_BOOT_RUNNING)
    {
        SendResetCommand();
        Sleep(network.dwResetPauseMs);
        iState = C6678_BOOT_NONE;
        if (GetC6678BootState(&iState) != 0 || iState != C6678_BOOT_LOADER)
            return ERROR_NOT_RESET;
    }
    if (iState == C6678_BOOT_LOADER)
    {
        pServer->SetTransferDone(false);
        pServer->SetServing(true);
        const ULONGLONG ulStart = GetTickCount64();
        // Whole seconds of the bound, as the board's boot loader counts them.
        const ULONGLONG ulBoundSeconds = network.dwProgramTransferMs / 1000;
        while (!pServer->IsTransferDone() &&
               (GetTickCount64() - ulStart) / 1000 < std::max<ULONGLONG>(ulBoundSeconds, 1))
            Sleep(TRANSFER_POLL_MS);
        if (!pServer->IsTransferDone())
        {
            LogMessage("[CC6678::Open] The board did not fetch its program within %u ms\n",
                       static_cast<unsigned>(network.dwProgramTransferMs));
            return ERROR_PROGRAM_NOT_SENT;
        }
    }
    StopFirmwareServer();
    Sleep(network.dwSettlePauseMs);
    if (ConnectSockets() != 0)
        return ERROR_NOT_CONNECTED;
    for (CCommonThread* pThread :
         {static_cast<CCommonThread*>(m_pDebugThread.get()),
          static_cast<CCommonThread*>(m_pDPRamThread.get()), static_cast<CCommonThread*>(m_pDataThread.get()),
          static_cast<CCommonThread*>(m_pUARTThread.get())})
        if (!pThread->Start())
            LogMessage("[CC6678::Open] %s cannot start\n", static_cast<const char*>(pThread->m_strName));
    return RunBootDialogue();
}

int CC6678::RunBootDialogue()
{
    int iGreeting = 0;
    if (!ReadMailboxChecked(&iGreeting) || iGreeting != C6678_GREETING_WORD)
    {
        LogMessage("[CC6678::Open] The board did not greet: %d\n", iGreeting);
        return ERROR_NOT_RESPONDING;
    }
    SendHeadConfiguration();
    // A read that failed is never a value: the first one ends the dialogue, and a board that
    // went away during it has told nothing to rely on.
    int iByteOrder = 0;
    int iDiscarded = 0;
    int iVariableGainPreamp = 0;
    const bool bAnswered = !IsLost() && ReadMailboxChecked(&iByteOrder) && ReadMailboxChecked(&iDiscarded) &&
                           ReadMailboxChecked(&iVariableGainPreamp) && ExchangeVersionAndModes() &&
                           WriteFirmwareDigest(GetFirmwareDigest()) && ReadMailboxChecked(&iDiscarded) &&
                           !IsLost();
    if (!bAnswered)
    {
        LogMessage("[CC6678::Open] The board stopped answering during its boot dialogue\n");
        return ERROR_NOT_RESPONDING;
    }
    m_bBigEndian = iByteOrder == 1;
    GetDspHost().SetVariableGainPreampDetected(iVariableGainPreamp != 0 ? TRUE : FALSE);
    UpdateSamplingFrequency();
    LoadLowPassSettings();
    return 0;
}

bool CC6678::ExchangeVersionAndModes()
{
    int iWord = 0;
    if (!ReadMailboxChecked(&iWord))
        return false;
    for (WORD& wVersion : m_ausVersion)
    {
        if (!ReadMailboxChecked(&iWord))
            return false;
        wVersion = static_cast<WORD>(iWord & 0xFFFF);
    }
    const CHardwareChoices* pChoices = GetHardwareChoices();
    const bool bInternal = !pChoices || pChoices->m_bAmpliqCommInternal;
    WriteMailbox(bInternal ? AMPLIQ_LINK_INTERNAL : AMPLIQ_LINK_USB);
    WriteMailbox(m_iADCTransferMode);
    WriteMailbox(m_iDACTransferMode);
    int iSpeed = 0;
    if (IsLost() || !ReadMailboxChecked(&iSpeed))
        return false;
    m_iSRIOSpeed = iSpeed;
    return true;
}

bool CC6678::WriteFirmwareDigest(const CString& digest)
{
    char tcDigest[C6678_DIGEST_CHARACTERS];
    std::memset(tcDigest, '0', sizeof(tcDigest));
    if (digest.GetLength() == C6678_DIGEST_CHARACTERS)
        std::memcpy(tcDigest, static_cast<const char*>(digest), sizeof(tcDigest));
    for (int i = 0; i < C6678_DIGEST_CHARACTERS; i += 4)
    {
        int iWord = 0;
        std::memcpy(&iWord, tcDigest + i, sizeof(iWord));
        WriteMailbox(iWord);
    }
    return !IsLost();
}
