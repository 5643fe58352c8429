#include <memory>
#include <new>

#include "controls/ProgressInStatus.h"
#include "dsp/C6678.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspHost.h"
#include "dsp/HardwareChoices.h"
#include "dsp/IntelHexRecords.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ZoltStream.h"
#include "platform/win/Time.h"

namespace
{
constexpr int ACTION_POLL_MS = 5;
// The register that reads 0 while the board's back-up memory is the one written.
constexpr int EMIF_BACKUP_REGISTER = 0xA13;
constexpr int CHUNK_BYTES = 700000;
// A chunk is sent once it holds this much: the last 16-byte record still fits.
constexpr int CHUNK_CLOSE_BYTES = 699978;
constexpr int FIRMWARE_DATA_KIND = 2;
constexpr int PROGRESS_STEPS = 11;
constexpr DWORD ECHO_POLL_MS = 100;
constexpr int BOARD_FAILED = -1;

// Stops the DSP thread for the update and gives it its action back afterwards.
class CThreadHold
{
public:
    CThreadHold() : m_bStopped(GetDspHost().HoldThread(TRUE) != FALSE) {}
    ~CThreadHold()
    {
        if (m_bStopped)
            GetDspHost().ResumeThread();
    }
    CThreadHold(const CThreadHold&) = delete;
    CThreadHold& operator=(const CThreadHold&) = delete;

private:
    bool m_bStopped = false;
};

bool ReadFirmwareText(const CString& path, CString* pText)
{
    CZoltStream stream;
    if (!stream.Open(path))
        return false;
    CString line;
    while (stream.ReadString(line))
    {
        *pText += line;
        *pText += "\n";
    }
    return true;
}
} // namespace

void CC6678::WaitForSendDataBufferEcho()
{
    CDPRam* pDPRam = GetDPRam();
    const ULONGLONG ulStart = GetTickCount64();
    while (pDPRam && pDPRam->GetDPRamAction() == DO_SEND_DATA_BUFFER &&
           pDPRam->GetDPRamActionAck() != DO_SEND_DATA_BUFFER)
    {
        if (GetTickCount64() - ulStart >= GetResponseBound())
        {
            LogMessage("[CC6678::UpdateFirmware] The board did not take its firmware within %u ms\n",
                       static_cast<unsigned>(GetResponseBound()));
            return;
        }
        Sleep(ECHO_POLL_MS);
    }
}

bool CC6678::SendFirmwareChunk(const std::vector<BYTE>& arrChunk)
{
    CDPRam* pDPRam = GetDPRam();
    WaitForSendDataBufferEcho();
    if (!pDPRam || !pDPRam->SetActionAndWait(DO_NOTHING, ACTION_POLL_MS))
        return false;
    pDPRam->SetAction(DO_SEND_DATA_BUFFER);
    SendDataToDsp(arrChunk.data(), static_cast<int>(arrChunk.size()), FIRMWARE_DATA_KIND);
    int iAnswer = BOARD_FAILED;
    return ReadMailboxChecked(&iAnswer) && iAnswer != BOARD_FAILED;
}

void CC6678::UpdateFirmware()
{
    const CThreadHold hold;
    if (EmifRead16(EMIF_BACKUP_REGISTER) == 0)
    {
        const CHardwareChoices* pChoices = GetHardwareChoices();
        if (!pChoices || pChoices->m_bHarvinexFirmwareProtection)
        {
            ShowMessage(
                "Cannot write Harvinex memory. Please change S1.3 switch, press CPU_RESET and try again.");
            return;
        }
        if (ShowMessageBoxCaption(
                "You are going to overwrite Harvinex back-up memory. If you continue and the "
                "process fails,\nYOU WILL NOT BE ABLE TO BOOT IT AGAIN and only your Harvinex "
                "provider will be able to repair it.\nDo you want to cancel?",
                MB_YESNO | MB_ICONWARNING, "Warning") == IDYES)
            return;
    }
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pDPRam->SetActionAndWait(DO_NOTHING, ACTION_POLL_MS))
        return;
    const CString path = AppendPathName(GetDspFolder(), C6678_FIRMWARE_UPDATE_FILE);
    CString text;
    if (!ReadFirmwareText(path, &text))
    {
        ShowMessage("Cannot find Firmware file: " + path);
        return;
    }
    // The whole file is checked before the board's memory is touched.
    std::vector<std::vector<BYTE>> arrRecords;
    CString error;
    if (!ParseIntelHexRecords(text, &arrRecords, &error))
    {
        LogMessage("[CC6678::UpdateFirmware] %s is damaged, %s\n", static_cast<const char*>(path),
                   static_cast<const char*>(error));
        ShowMessageBox("The firmware file " + path + " is damaged (" + error +
                           ").\nNothing was sent to the board.",
                       MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<std::vector<BYTE>> arrChunks;
    try
    {
        arrChunks = ChunkIntelHexRecords(arrRecords, CHUNK_BYTES, CHUNK_CLOSE_BYTES);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CC6678::UpdateFirmware] Out of memory for the firmware\n");
        return;
    }
    bool bSuccess = true;
    {
        CProgressInStatus progress("Updating Firmware", PROGRESS_STEPS);
        for (const std::vector<BYTE>& arrChunk : arrChunks)
        {
            if (!SendFirmwareChunk(arrChunk))
            {
                ShowMessageBox("There was an error updating the Firmware. Please, restart and retry from the "
                               "back-up memory.",
                               MB_OK | MB_ICONERROR);
                bSuccess = false;
                break;
            }
            progress.StepIt();
        }
        WaitForSendDataBufferEcho();
        if (bSuccess && pDPRam->SetActionAndWait(DO_C6678_LOAD_FIRMWARE, ACTION_POLL_MS))
            ShowMessageBox(
                "Firmware updated successfully. Please, close Zolt, switch off your system and restart "
                "again.",
                MB_OK | MB_ICONINFORMATION);
    }
}
