#include <array>
#include <cstring>

#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspHost.h"
#include "dsp/M6x.h"
#include "dsp/M6xFirmware.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
constexpr DWORD WORD2_POLL_MS = 1;
// DPRAM word 2 in the bus-master test: the host starts (1), the board is ready (2), the host
// asks for a slot (3), the slot is in the window (4).
constexpr int BUSMASTER_START = 1;
constexpr int BUSMASTER_READY = 2;
constexpr int BUSMASTER_NEXT = 3;
constexpr int BUSMASTER_SLOT = 4;
constexpr int BUSMASTER_READS = 3;
// DPRAM word 2 in a raw transfer: the board takes bytes (-1), the bytes are in the window (-2).
constexpr int RAW_DATA_READY = -1;
constexpr int RAW_DATA_SENT = -2;
} // namespace

bool CM6x::CopyToWindow(const void* pData, int iBytes)
{
    DWORD* pdwWindow = GetWindow((static_cast<long long>(iBytes) + 3) / 4);
    if (!pData || iBytes < 0 || !pdwWindow)
    {
        LogMessage("[CM6x] %d bytes do not fit the board's memory window: not sent", iBytes);
        return false;
    }
    std::memcpy(pdwWindow, pData, static_cast<std::size_t>(iBytes));
    return true;
}

bool CM6x::WaitForWord2(int iValue, const char* pszCaller)
{
    const DWORD dwBound = GetResponseBound();
    const ULONGLONG ulStart = GetTickCount64();
    int iWord = 0;
    for (ReadDPRam(DPRAM_WORD_TRANSFER, &iWord); iWord != iValue; ReadDPRam(DPRAM_WORD_TRANSFER, &iWord))
    {
        if (GetTickCount64() - ulStart >= dwBound)
        {
            LogMessage("[%s] DPRAM word 2 did not become %d within %u ms", pszCaller, iValue,
                       static_cast<unsigned>(dwBound));
            return false;
        }
        Sleep(WORD2_POLL_MS);
    }
    return true;
}

int CM6x::SendDataToDsp(const void* pBuffer, int iBytes, int iKind)
{
    if (!pBuffer || iBytes < 0 || !GetWindow((static_cast<long long>(iBytes) + 3) / 4))
    {
        LogMessage("[CM6x::SendDataToDsp] %d bytes do not fit the board's memory window: not sent", iBytes);
        return -1;
    }
    WriteDPRam(DPRAM_WORD_TRANSFER, iBytes, TRUE);
    WriteDPRam(DPRAM_WORD_GENERAL, iKind, TRUE);
    CopyToWindow(pBuffer, iBytes);
    return 0;
}

void CM6x::SendRawData(const void* pData, int iBytes)
{
    if (!WaitForWord2(RAW_DATA_READY, "CM6x::SendRawData") || !CopyToWindow(pData, iBytes))
        return;
    WriteDPRam(DPRAM_WORD_TRANSFER, RAW_DATA_SENT, TRUE);
}

void CM6x::TestBusmaster()
{
    CDspHost& host = GetDspHost();
    CDPRam* pDPRam = GetDPRam();
    const DWORD* pdwWindow = GetWindow(static_cast<long long>(M6X_BUSMASTER_ROUNDS) * M6X_SLOT_WORDS);
    if (!host.HasMicroscope() || !pDPRam || !pdwWindow)
    {
        LogMessage("[CM6x::TestBusmaster] No mailbox or memory window: no test");
        return;
    }
    const BOOL bStopped = host.HoldThread(TRUE);
    host.DoAction(DO_NOTHING);
    ClearNewData();
    if (host.LockActions("CM6x::TestBusmaster"))
    {
        pDPRam->SetAction(DO_TEST_BUSMASTER);
        pDPRam->SetDPRamWord2(BUSMASTER_START);
        bool bGoing = WaitForWord2(BUSMASTER_READY, "CM6x::TestBusmaster");
        pDPRam->SetDPRamWord2(BUSMASTER_NEXT);
        std::array<DWORD, M6X_SLOT_WORDS> adwSlot{};
        for (int iRound = 0; bGoing && iRound < M6X_BUSMASTER_ROUNDS; ++iRound)
            for (int iRead = 0; bGoing && iRead < BUSMASTER_READS; ++iRead)
            {
                bGoing = WaitForWord2(BUSMASTER_SLOT, "CM6x::TestBusmaster");
                if (!bGoing)
                    break;
                const DWORD* pdwSlot = pdwWindow + static_cast<std::ptrdiff_t>(iRound) * M6X_SLOT_WORDS;
                std::memcpy(adwSlot.data(), pdwSlot, sizeof(adwSlot));
                pDPRam->SetDPRamWord2(BUSMASTER_NEXT);
            }
        host.UnlockActions();
    }
    if (bStopped)
        host.ResumeThread();
}
