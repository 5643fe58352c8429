#include "devices/SerialDevice.h"

#include "devices/AcquisitionAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/DeviceManager.h"
#include "devices/Electronics.h"
#include "devices/SerialPortManager.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/HardwareChoices.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MutexHold.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgressInterface.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LogSink.h"
#include "platform/win/Time.h"

CSerialDevice::CSerialDevice(const CString& strDeviceName)
    : CObjectWithMutex(CString(SERIAL_DEVICE_MUTEX_PREFIX) + strDeviceName, 1)
{
}

CSerialDevice::~CSerialDevice()
{
    ClosePort();
}

void CSerialDevice::ClosePort()
{
    if (HANDLE hPort = m_hPort.exchange(nullptr))
        CloseHandle(hPort);
}

BOOL CSerialDevice::Open(int iBaudRate, const CString& strPort, BOOL bCtsFlowControl)
{
    ClosePort();
    CSerialPortManager* pManager = GetSerialPortManager();
    if (!pManager)
        return FALSE;
    m_hPort.store(pManager->OpenPort(iBaudRate, strPort, bCtsFlowControl));
    return IsOpen();
}

BOOL CSerialDevice::IsDirectMode() const
{
    // The frame's hardware choices stand while the acquisition frame lives.
    if (GetHardwareChoices())
    {
        const CElectronics* pElectronics = GetElectronics();
        if (pElectronics && pElectronics->IsSimulatedUnit())
            return TRUE;
    }
    if (HasAcquisitionDocument() && GetDPRam() && !CDPRam::IsDspBoardPresent())
        return TRUE;
    return m_bDirect.load() ? TRUE : FALSE;
}

BOOL CSerialDevice::Send(const CString& strCommand, const CString& strPoll, const CString& strExpected,
                         char cTerminator)
{
    CSerialPortManager* pManager = GetSerialPortManager();
    return pManager && pManager->Envia(m_hPort.load(), GetMutexHandle(0), IsDirectMode(), strCommand, strPoll,
                                       strExpected, cTerminator);
}

CString CSerialDevice::Read(DWORD dwWaitMs)
{
    CSerialPortManager* pManager = GetSerialPortManager();
    return pManager ? pManager->ReadReply(m_hPort.load(), GetMutexHandle(0), dwWaitMs) : CString();
}

std::unique_ptr<BYTE[]> CSerialDevice::ReadBytes(DWORD* pdwCount, DWORD dwWaitMs)
{
    if (pdwCount)
        *pdwCount = 0;
    CSerialPortManager* pManager = GetSerialPortManager();
    return pManager ? pManager->ReadAvailable(m_hPort.load(), pdwCount, dwWaitMs) : nullptr;
}

BOOL CSerialDevice::WriteBytes(const BYTE* pBytes, DWORD dwLength)
{
    CSerialPortManager* pManager = GetSerialPortManager();
    return pManager && pManager->Write(m_hPort.load(), pBytes, dwLength);
}

BOOL CSerialDevice::Pregunta(const CString& strCommand, CString& strReply, int iRetries)
{
    const CMutexHold hold(*this, 0, "CSerialDevice::Pregunta");
    CString reply;
    if (hold.IsHeld())
    {
        Send(strCommand);
        reply = Read(SERIAL_REPLY_WAIT_MS);
        for (int iRetry = 0; reply.IsEmpty() && iRetry < iRetries; ++iRetry)
        {
            if (!IsDirectMode())
                Send(strCommand);
            reply = Read(SERIAL_REPLY_WAIT_MS);
        }
    }
    if (reply.IsEmpty())
        LogMessage("[CSerialDevice::Pregunta] Timeout exceeded. Command: %s\n", strCommand.GetString());
    strReply = reply;
    return reply.IsEmpty() ? FALSE : TRUE;
}

namespace
{
// Display names of the control unit's adapters, searched in this order.
constexpr const char* CONTROL_UNIT_DEVICE_NAMES[] = {"Tessarel High Voltage Unit",
                                                     "Korvane Tessarel Control Unit"};
// The scan's speeds, slowest first; 38400 is not among them.
constexpr int SCAN_BAUD_RATES[] = {1200, 2400, 4800, 9600, 19200, 57600};
// COM2 first, then COM1.
constexpr int SCAN_PORTS[] = {2, 1};
constexpr DWORD FAST_REPLY_WAIT_MS = 100;
constexpr DWORD EXIT_REPLY_WAIT_MS = 150;
constexpr DWORD CONTROL_UNIT_PAUSE_MS = 500;
constexpr DWORD CONTROL_UNIT_RESTART_PAUSE_MS = 2000;
constexpr int PROMPT_REPLY_LENGTH = 17;
constexpr int PROMPT_MARK_INDEX = 15;
constexpr char CONTROL_UNIT_IDENTITY[] = "STM/AFM KORVANE\r";
constexpr char FIRMWARE_FILE_NAME[] = "Tessarel.hex";

bool IsStatusReply(const CString& reply)
{
    return !reply.IsEmpty() && reply[0] == 1;
}

bool IsPromptReply(const CString& reply)
{
    return reply.GetLength() == PROMPT_REPLY_LENGTH && reply[PROMPT_MARK_INDEX] == '>';
}

// The COM number behind a searched name in a device's display name: "COM" after the first
// character of the rest, then the first digits that follow; 0 when there are none.
int ComNumberAfter(const CString& rest)
{
    const int iCom = rest.Find("COM");
    if (iCom <= 0)
        return 0;
    int i = iCom + 3;
    while (i < rest.GetLength() && (rest[i] < '0' || rest[i] > '9'))
        ++i;
    int iPort = 0;
    for (; i < rest.GetLength() && rest[i] >= '0' && rest[i] <= '9'; ++i)
    {
        iPort = iPort * 10 + (rest[i] - '0');
        if (iPort > SERIAL_HIGHEST_PORT_NUMBER)
            return 0;
    }
    return iPort;
}
} // namespace

BOOL CSerialDevice::ConnectFast(int iPort)
{
    ClosePort();
    CSerialPortManager* pManager = GetSerialPortManager();
    if (!pManager)
        return FALSE;
    m_hPort.store(pManager->OpenPortNumber(CONTROL_UNIT_FAST_BAUD_RATE, iPort, FALSE));
    if (!IsOpen())
        return FALSE;
    Send("*");
    Read(SERIAL_REPLY_WAIT_MS);
    Send("*OPC");
    const CString reply = Read(SERIAL_REPLY_WAIT_MS);
    if (IsStatusReply(reply) || IsPromptReply(reply))
    {
        m_bDirect.store(true);
        return TRUE;
    }
    ClosePort();
    return FALSE;
}

BOOL CSerialDevice::ConnectByDeviceName()
{
    if (GetWindowsVersion() <= WINDOWS_VERSION_NT4)
        return FALSE;
    const CDeviceManager devices;
    for (const char* pszName : CONTROL_UNIT_DEVICE_NAMES)
    {
        CStringsArray arrFound;
        devices.FindDevicesByPrefix(pszName, &arrFound, true);
        for (int i = 0; i < arrFound.GetSize(); ++i)
        {
            const int iPort = ComNumberAfter(arrFound[i].Mid(CString(pszName).GetLength()));
            if (iPort > 0 && ConnectFast(iPort))
            {
                m_iPort.store(iPort);
                return TRUE;
            }
        }
    }
    return FALSE;
}

int CSerialDevice::TryScanSpeed(int iPort, int iBaudRate)
{
    CSerialPortManager* pManager = GetSerialPortManager();
    m_hPort.store(pManager ? pManager->OpenPortNumber(iBaudRate, iPort, FALSE) : nullptr);
    if (!IsOpen())
        return -1;
    Send("*OPC");
    const CString reply =
        Read(iBaudRate == CONTROL_UNIT_FAST_BAUD_RATE ? FAST_REPLY_WAIT_MS : SERIAL_REPLY_WAIT_MS);
    if (IsStatusReply(reply))
    {
        if (iBaudRate == CONTROL_UNIT_FAST_BAUD_RATE)
            m_bDirect.store(true);
        else
            Send("*cls");
        return iBaudRate;
    }
    if (IsPromptReply(reply))
    {
        m_bDirect.store(true);
        return iBaudRate;
    }
    ClosePort();
    return 0;
}

int CSerialDevice::ConnectControlUnit()
{
    if (ConnectByDeviceName())
        return CONTROL_UNIT_FAST_BAUD_RATE;
    ClosePort();
    for (const int iPort : SCAN_PORTS)
    {
        m_iPort.store(iPort);
        for (const int iBaudRate : SCAN_BAUD_RATES)
        {
            const int iFound = TryScanSpeed(iPort, iBaudRate);
            if (iFound < 0)
                break;
            if (iFound > 0)
                return iFound;
        }
    }
    return 0;
}

void CSerialDevice::CheckFirmware()
{
    const CElectronics* pElectronics = GetElectronics();
    if (!pElectronics)
    {
        LogMessage("[CSerialDevice::OpenControlUnit] No control unit to tell the firmware it needs");
        return;
    }
    const double lfNeeded = pElectronics->GetRequiredFirmwareVersion();
    CString reply;
    if (!Pregunta("*ver?", reply, SERIAL_QUESTION_RETRIES))
        return;
    int iMajor = 0;
    int iMinor = 0;
    int iPatch = 0;
    // Only a whole line with a readable major number tells a version worth replacing.
    if (reply.Find('\r') < 0 || std::sscanf(reply.GetString(), "%i.%i.%i", &iMajor, &iMinor, &iPatch) < 1)
    {
        LogMessage("[CSerialDevice::OpenControlUnit] Unreadable firmware version \"%s\"; no update",
                   reply.SpanExcluding("\r").GetString());
        return;
    }
    const double lfUnit = iMajor + iMinor / 100.0 + iPatch / 10000.0 + 0.00001;
    if (lfNeeded <= lfUnit)
        return;
    CString message;
    message.Format("%s\n%s\nCurrent version: %sNeeded version: %s",
                   "The software version of your Tessarel Control Unit needs to be updated",
                   "Please, switch off your control unit and press OK to continue", reply.GetString(),
                   pElectronics->GetRequiredFirmwareText().GetString());
    UploadFirmware(message, AppendPathName(GetDspFolder(), FIRMWARE_FILE_NAME));
}

void CSerialDevice::OpenControlUnit()
{
    const int iSpeed = ConnectControlUnit();
    if (!IsOpen() || iSpeed == CONTROL_UNIT_SLOW_BAUD_RATE)
        return;
    if (iSpeed == CONTROL_UNIT_FAST_BAUD_RATE)
    {
        Send("x\r");
        Read(EXIT_REPLY_WAIT_MS);
        CheckFirmware();
        Send("\r");
        Sleep(CONTROL_UNIT_PAUSE_MS);
        Send("x\r");
        Sleep(CONTROL_UNIT_RESTART_PAUSE_MS);
        ClosePort();
        CSerialPortManager* pManager = GetSerialPortManager();
        m_hPort.store(pManager ? pManager->OpenPortNumber(CONTROL_UNIT_FAST_BAUD_RATE, m_iPort.load(), TRUE)
                               : nullptr);
        const BOOL bSent = Send("*idn?");
        Sleep(CONTROL_UNIT_PAUSE_MS);
        if (!bSent)
        {
            ClosePort();
            return;
        }
        const CString reply = Read(SERIAL_REPLY_WAIT_MS);
        Sleep(CONTROL_UNIT_PAUSE_MS);
        Send("bd\n");
        if (reply == CONTROL_UNIT_IDENTITY)
        {
            m_bDirect.store(true);
            return;
        }
    }
    if (IsDirectMode())
        return;
    const BOOL bSent = Send("sys:speed 19200");
    ClosePort();
    if (bSent)
        ConnectControlUnit();
}

namespace
{
constexpr int SWITCH_OFF_WAIT_STEPS = 100;
constexpr DWORD SWITCH_OFF_STEP_MS = 100;
constexpr DWORD SWITCH_ON_PAUSE_MS = 1000;
constexpr DWORD ERASE_PAUSE_MS = 3000;
constexpr int ERASE_REPLY_MAX = 7;
constexpr int LOAD_REPLY_MAX = 3;
constexpr int FIRMWARE_BYTES_PER_STEP = 100;
constexpr char FIRMWARE_UPLOAD_ERROR[] = "Error uploading Tessarel software:";

// The whole file, or false when it cannot be read, is empty or is larger than the update takes.
bool ReadFirmwareFile(const CString& strPath, CString& bytes)
{
    return ReadFileToString(strPath, &bytes, FIRMWARE_FILE_MAX_BYTES) && !bytes.IsEmpty();
}

void StepBar(const std::unique_ptr<CProgressInterface>& pProgress)
{
    if (pProgress)
        pProgress->StepIt(!IsGuiThread());
}
} // namespace

void CSerialDevice::UploadFirmware(const CString& strMessage, const CString& strPath)
{
    // The file is read before the user touches the unit, so that a missing file costs nothing.
    CString bytes;
    if (!ReadFirmwareFile(strPath, bytes))
    {
        ShowMessage("Cannot open " + strPath + ", update cancelled");
        return;
    }
    CString reply;
    do
    {
        if (ShowMessageBox(strMessage, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            return;
    } while (Pregunta("*ver?", reply, SERIAL_SWITCH_OFF_RETRIES));

    std::unique_ptr<CProgressInterface> pProgress = MakeProgress("In Progress", SWITCH_OFF_WAIT_STEPS);
    for (int iStep = 0; iStep < SWITCH_OFF_WAIT_STEPS; ++iStep)
    {
        StepBar(pProgress);
        Sleep(SWITCH_OFF_STEP_MS);
    }
    ShowMessage("Please, switch it on again and press OK to continue.");
    Sleep(SWITCH_ON_PAUSE_MS);

    Send("\r");
    Sleep(CONTROL_UNIT_PAUSE_MS);
    Read(SERIAL_REPLY_WAIT_MS);

    Send("e");
    Sleep(ERASE_PAUSE_MS);
    reply = Read(SERIAL_REPLY_WAIT_MS);
    if (reply.IsEmpty() || reply.GetLength() > ERASE_REPLY_MAX)
    {
        ShowMessage("Error erasing Tessarel software:" + reply);
        return;
    }
    Send("l");
    reply = Read(SERIAL_REPLY_WAIT_MS);
    if (reply.IsEmpty() || reply.GetLength() > LOAD_REPLY_MAX)
    {
        ShowMessage(FIRMWARE_UPLOAD_ERROR + reply);
        return;
    }

    pProgress = MakeProgress("Updating Tessarel", bytes.GetLength() / FIRMWARE_BYTES_PER_STEP);
    for (int i = 0; i < bytes.GetLength(); ++i)
    {
        if (!Send(CString(bytes[i], 1), "", "", 0))
        {
            ShowMessage(FIRMWARE_UPLOAD_ERROR);
            return;
        }
        if ((i + 1) % FIRMWARE_BYTES_PER_STEP == 0)
            StepBar(pProgress);
    }
    reply = Read(SERIAL_REPLY_WAIT_MS);
    reply.MakeUpper();
    if (reply.Find('E') >= 0)
        ShowMessage(FIRMWARE_UPLOAD_ERROR + reply);
}
