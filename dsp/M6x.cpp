#include "dsp/M6x.h"

#include <cmath>

#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspHost.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/M6xFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "platform/win/Time.h"

namespace
{
const char* const SECTION = "M6701 Settings";
const char* const MODULE_KEY = "Quell16 Module";

constexpr int ERROR_NOT_FOUND = 2;
constexpr int ERROR_NO_APPLICATION = 3;
constexpr int ERROR_NO_TALKER = 4;
constexpr int ERROR_COFF_LOAD = 5;
constexpr int ERROR_NO_COMMUNICATION = 6;
constexpr int ERROR_NO_LIBRARY = 7;

constexpr int HANDSHAKE_POLLS = 200;
constexpr DWORD HANDSHAKE_POLL_MS = 100;
// A firmware that asks for more boots than this in a row does not come up.
constexpr int MAX_RELOAD_REQUESTS = 3;
constexpr DWORD DPRAM_WRITE_PAUSE_MS = 5;
constexpr int FIRMWARE_WITH_FAST_INTERRUPT = 12;
constexpr int FIRST_CHECKED_FIRMWARE = 30;
constexpr int START_WORD_MODE = 0;
constexpr int START_WORD_RATE = 15000;
// The 17-bit fixed point of the firmware, 16 bits of them fraction.
constexpr double FIXED_POINT_ONE = 65536.0;
constexpr int FIXED_POINT_MASK = 0x1FFFF;

int ReadModuleSetting()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || (!pIni->HasKey(SECTION, MODULE_KEY) && !pIni->HasDefault(SECTION, MODULE_KEY)))
        return 0;
    const double lfMode = pIni->GetNumber(SECTION, MODULE_KEY);
    // Truncated; anything but 0 or 1 counts as 0.
    return lfMode >= 1.0 && lfMode < 2.0 ? 1 : 0;
}
} // namespace

CM6x::~CM6x()
{
    if (m_bInterruptsInstalled)
    {
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5);
        SendInterruptWord(M6X_STOP);
        M62_host_interrupt_disable(m_iTarget);
        M62_host_interrupt_deinstall(m_iTarget);
        m_bInterruptsInstalled = false;
    }
    ClearNewData();
    SaveCorrectionSettings();
}

double CM6x::GetSecondInterruptFrequency() const
{
    return m_iAnalogFirmwareVersion == FIRMWARE_WITH_FAST_INTERRUPT ? 40000.0 : 33333.0;
}

void CM6x::UpdateSamplingFrequency()
{
    const bool bFast = GetDspHost().IsFastAcquisitionActive();
    const bool bFastInterrupt = m_iAnalogFirmwareVersion == FIRMWARE_WITH_FAST_INTERRUPT;
    m_lfSamplingFrequency =
        bFast ? (bFastInterrupt ? 40000.0 : 33333.0) : (bFastInterrupt ? 15000.0 : 16666.6666666667);
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_SAMPLING_FREQUENCY_CHANGED, 0);
}

BOOL CM6x::CheckFirmwareVersion(CString* pMessage)
{
    if (m_iAnalogFirmwareVersion >= FIRST_CHECKED_FIRMWARE)
        return TRUE;
    if (pMessage)
        *pMessage =
            "Wrong analog firmware version.\nPlease update your DSP firmware to version 30 or higher.";
    return FALSE;
}

int CM6x::Open()
{
    CDsp::Open();
    const int iResult = OpenWithModuleSetting(AppendPathName(GetDspFolder(), M6X_PROGRAM_FILE), false);
    if (iResult == 0)
        SendDefaultStartWords();
    UpdateSamplingFrequency();
    return iResult;
}

int CM6x::OpenWithModuleSetting(const CString& path, bool bBurner)
{
    int iMode = ReadModuleSetting();
    const auto boot = [&] { return bBurner ? OpenAndBootBurner(path, iMode) : OpenAndBoot(path, iMode, 0); };
    int iResult = boot();
    if (iResult == ERROR_NO_APPLICATION)
    {
        iMode = 1 - iMode;
        iResult = boot();
    }
    if (iResult != 0)
        return iResult;
    if (CIniFile* pIni = GetIniFile())
        pIni->SetInt(SECTION, MODULE_KEY, iMode);
    M62_host_interrupt_install(m_iTarget, &CM6x::OnHostInterrupt, m_iTarget);
    M62_host_interrupt_enable(m_iTarget);
    const M62CardInfo_t* pInfo = m_pCardInfo;
    WriteMailbox(static_cast<int>(pInfo->dwWindowAddress));
    if (!bBurner)
        WriteMailbox(M6X_HOST_SETUP_END_WORD);
    m_bInterruptsInstalled = true;
    return 0;
}

int CM6x::OpenBoardLibrary()
{
    const int iOpened = M62_open(m_iTarget);
    if (iOpened == M62_LIBRARY_MISSING)
    {
        LogMessage("[CM6x::Open] The board's driver library is not installed");
        return ERROR_NO_LIBRARY;
    }
    return iOpened == 0 ? ERROR_NOT_FOUND : 0;
}

int CM6x::OpenAndBoot(const CString& path, int iMode, int iReloads)
{
    int iError = OpenBoardLibrary();
    if (iError != 0)
        return iError;
    m_pCardInfo = M62_cardinfo(m_iTarget);
    if (!m_pCardInfo.load())
    {
        LogMessage("[CM6x::Open] The library gave no record of the open board");
        return ERROR_NO_COMMUNICATION;
    }
    iError = Boot(path, true, true);
    if (iError != 0)
        return iError;
    if (PollForWord(M6X_DSP_READY_WORD, 0) == 0)
        return ERROR_NO_COMMUNICATION;
    WriteMailbox(iMode);
    SendHeadConfiguration();
    const int iAnswer = PollForWord(M6X_DSP_CONFIGURED_WORD, M6X_DSP_RELOAD_WORD);
    if (iAnswer == M6X_DSP_RELOAD_WORD)
    {
        if (iReloads >= MAX_RELOAD_REQUESTS)
        {
            LogMessage("[CM6x::Open] The firmware asked to be booted again after %d boots: given up",
                       iReloads + 1);
            return ERROR_NO_APPLICATION;
        }
        iError = Boot(path, true, false);
        return iError != 0 ? iError : OpenAndBoot(path, iMode, iReloads + 1);
    }
    if (iAnswer == 0)
        return ERROR_NO_APPLICATION;
    int tiWords[4] = {};
    for (int& iWord : tiWords)
        if (!ReadMailboxChecked(&iWord))
            return ERROR_NO_COMMUNICATION;
    m_bBigEndian = tiWords[0] == 1;
    m_iAnalogFirmwareVersion = tiWords[3];
    GetDspHost().SetVariableGainPreampDetected(tiWords[2] != 0 ? TRUE : FALSE);
    return 0;
}

int CM6x::OpenAndBootBurner(const CString& path, int iMode)
{
    int iError = OpenBoardLibrary();
    if (iError != 0)
        return iError;
    m_pCardInfo = M62_cardinfo(m_iTarget);
    if (!m_pCardInfo.load())
    {
        LogMessage("[CM6x::BurnAnalogFirmware] The library gave no record of the open board");
        return ERROR_NO_COMMUNICATION;
    }
    iError = Boot(path, true, true);
    if (iError != 0)
        return iError;
    // The burner may not announce itself; it is given its mode all the same.
    PollForWord(M6X_DSP_READY_WORD, 0);
    WriteMailbox(iMode);
    if (PollForWord(M6X_DSP_CONFIGURED_WORD, 0) == 0)
        return ERROR_NO_APPLICATION;
    int iVersion = 0;
    if (!ReadMailboxChecked(&iVersion))
        return ERROR_NO_COMMUNICATION;
    m_iAnalogFirmwareVersion = iVersion;
    return 0;
}

int CM6x::Boot(const CString& path, bool bRetry, bool bLoad)
{
    M62_reset(m_iTarget);
    {
        CMutexHold hold(*this, DSP_MUTEX_MAILBOX, "CM6x::Boot");
        if (hold.IsHeld())
            M62_clear_mailboxes(m_iTarget);
    }
    M62_run(m_iTarget);
    if (M62_start_talker(m_iTarget) == 0)
        return bRetry ? Boot(path, false, true) : ERROR_NO_TALKER;
    if (bLoad && M62_iicoffld(path.GetString(), m_iTarget, 0) != 0)
    {
        LogMessage("[CM6x::Open] Loading %s failed", path.GetString());
        return ERROR_COFF_LOAD;
    }
    M62_start_app(m_iTarget);
    return 0;
}

int CM6x::PollForWord(int iWanted, int iAlso)
{
    for (int iPoll = 0; iPoll < HANDSHAKE_POLLS; ++iPoll)
    {
        int iWord = 0;
        if (PollMailbox(&iWord) > 0 && (iWord == iWanted || (iAlso != 0 && iWord == iAlso)))
            return iWord;
        Sleep(HANDSHAKE_POLL_MS);
    }
    LogMessage("[CM6x::Open] The firmware's word 0x%08X did not come within %d polls",
               static_cast<unsigned>(iWanted), HANDSHAKE_POLLS);
    return 0;
}

void CM6x::SendDefaultStartWords()
{
    SendInterruptWord(M6X_START);
    if (m_iAnalogFirmwareVersion == FIRMWARE_WITH_FAST_INTERRUPT)
    {
        WriteMailbox(START_WORD_MODE);
        WriteMailbox(START_WORD_RATE);
    }
}

void CM6x::SendInterruptWord(DWORD dwWord)
{
    M62_mailbox_interrupt(m_iTarget, dwWord);
}

void CM6x::WriteDPRamWord(int iIndex, int iValue)
{
    CMutexHold hold(*this, DSP_MUTEX_MAILBOX, "CM6x::WriteDPRamWord");
    if (!hold.IsHeld())
        return;
    if (iValue >= -32768 && iValue <= 32767 && iIndex >= 0 && iIndex < M6X_SHORT_WRITE_INDICES)
        SendInterruptWord(M6X_SHORT_DPRAM_WRITE | static_cast<DWORD>(iIndex) << 16 |
                          (static_cast<DWORD>(iValue) & 0xFFFFu));
    else
    {
        SendInterruptWord(M6X_LONG_DPRAM_WRITE | static_cast<DWORD>(iIndex));
        Sleep(DPRAM_WRITE_PAUSE_MS);
        SendInterruptWord(static_cast<DWORD>(iValue));
    }
    Sleep(DPRAM_WRITE_PAUSE_MS);
}

void CM6x::ClearNewData()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !CDPRam::IsDspBoardPresent())
        return;
    CDsp::ClearNewData();
    // A word the firmware left in the mailbox belongs to what was cleared.
    int iDropped = 0;
    PollMailbox(&iDropped);
    pDPRam->SetDPRamParameter(0, DSP_PARAMETER_HOST_BUSY);
}

int CM6x::ToDspFixedPoint(float fValue) const
{
    const double lfScaled = std::trunc(static_cast<double>(fValue) * FIXED_POINT_ONE);
    // Only the low 17 bits reach the board; a value beyond any integer keeps none.
    if (!std::isfinite(lfScaled) || std::fabs(lfScaled) >= 9.0e18)
        return 0;
    return static_cast<int>(static_cast<long long>(lfScaled) & FIXED_POINT_MASK);
}

float CM6x::FromDspFixedPoint(int iValue) const
{
    return static_cast<float>((iValue & FIXED_POINT_MASK) / FIXED_POINT_ONE);
}

CString CM6x::GetVersionText()
{
    CString text;
    text.Format("%d", m_iAnalogFirmwareVersion.load());
    return text;
}

void CM6x::WriteMailboxWord(int iValue)
{
    if (!M62_write_mailbox(m_iTarget, 0, static_cast<DWORD>(iValue), GetResponseBound()))
        LogMessage("[CM6x::WriteMailboxWord] The board did not take %d within %u ms", iValue,
                   static_cast<unsigned>(GetResponseBound()));
}

int CM6x::ReadMailboxWord()
{
    int iValue = 0;
    ReadMailboxWordChecked(&iValue);
    return iValue;
}

bool CM6x::ReadMailboxWordChecked(int* piValue)
{
    DWORD dwValue = 0;
    if (!M62_read_mailbox(m_iTarget, 0, &dwValue, GetResponseBound()))
    {
        LogMessage("[CM6x::ReadMailboxWord] No word came within %u ms",
                   static_cast<unsigned>(GetResponseBound()));
        *piValue = 0;
        return false;
    }
    *piValue = static_cast<int>(dwValue);
    return true;
}

bool CM6x::ReadMailboxChecked(int* piValue)
{
    CMutexHold hold(*this, DSP_MUTEX_MAILBOX, "CM6x::ReadMailboxChecked");
    *piValue = 0;
    return hold.IsHeld() && ReadMailboxWordChecked(piValue);
}

void CM6x::WriteMailboxWordNoAck(int iValue)
{
    M62_write_mb_terminate(m_iTarget, 0, static_cast<DWORD>(iValue), 1);
}

int CM6x::PollMailboxWord(int* piValue)
{
    DWORD dwValue = 0;
    const int iRead = piValue ? M62_read_mb_terminate(m_iTarget, 0, &dwValue, 1) : 0;
    if (iRead > 0)
        *piValue = static_cast<int>(dwValue);
    return iRead;
}

DWORD* CM6x::GetWindow(long long llWords) const
{
    const M62CardInfo_t* pInfo = m_pCardInfo;
    return pInfo && pInfo->pdwWindow && llWords >= 0 && llWords <= pInfo->dwWindowWords ? pInfo->pdwWindow
                                                                                        : nullptr;
}
