#include "devices/SerialPortManager.h"

#include <atomic>
#include <cstring>
#include <new>

#include "foundation/IniFile.h"
#include "foundation/ProgressInterface.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/CommPorts.h"
#include "platform/win/LogSink.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"

namespace
{
std::atomic<CSerialPortManager*> s_pManager{nullptr};

// Takes the caller's mutex within its bound and releases it at the end of the scope.
class CPortMutexHold
{
public:
    CPortMutexHold(HANDLE hMutex, const char* pszCaller) : m_hMutex(hMutex)
    {
        const DWORD result = WaitForSingleObject(hMutex, SERIAL_MUTEX_WAIT_MS);
        m_bHeld = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
        if (!m_bHeld)
            LogMessage("[%s] The device's mutex was not taken within %u ms", pszCaller,
                       static_cast<unsigned>(SERIAL_MUTEX_WAIT_MS));
    }
    ~CPortMutexHold()
    {
        if (m_bHeld)
            ReleaseMutex(m_hMutex);
    }
    CPortMutexHold(const CPortMutexHold&) = delete;
    CPortMutexHold& operator=(const CPortMutexHold&) = delete;
    bool IsHeld() const { return m_bHeld; }

private:
    HANDLE m_hMutex;
    bool m_bHeld = false;
};
} // namespace

CSerialPortManager::CSerialPortManager()
{
    for (int iPort = 1; iPort <= SERIAL_HIGHEST_PORT_NUMBER; ++iPort)
    {
        const CString path = GetPortDevicePath(iPort);
        if (!path.IsEmpty() && IsCharacterDevicePath(path))
        {
            CString name;
            name.Format("COM%i", iPort);
            m_arrPorts.Add(name);
        }
    }
}

CString CSerialPortManager::GetPortDevicePath(int iPort)
{
    if (iPort < 1 || iPort > SERIAL_HIGHEST_PORT_NUMBER)
        return CString();
    CString key;
    key.Format("COM%i", iPort);
    // Not the typed read: a missing key must keep its default, not be stored empty.
    if (CIniFile* pIni = GetIniFile())
    {
        if (pIni->HasKey(SERIAL_PORTS_SECTION, key))
            return pIni->CParametersFile::GetString(SERIAL_PORTS_SECTION, key).Trim();
        if (pIni->HasDefault(SERIAL_PORTS_SECTION, key))
            return pIni->GetDefaultValue(SERIAL_PORTS_SECTION, key, "String", false, false).Trim();
    }
    CString path;
    path.Format("/dev/ttyS%i", iPort - 1);
    return path;
}

int CSerialPortManager::ParsePortNumber(const CString& strPort)
{
    CString name = strPort;
    if (name.Left(4) == "\\\\.\\")
        name = name.Mid(4);
    if (name.GetLength() < 4 || name.GetLength() > 6 || name.Left(3) != "COM")
        return 0;
    int iPort = 0;
    for (int i = 3; i < name.GetLength(); ++i)
    {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        iPort = iPort * 10 + (name[i] - '0');
    }
    return iPort <= SERIAL_HIGHEST_PORT_NUMBER ? iPort : 0;
}

HANDLE CSerialPortManager::OpenPort(int iBaudRate, const CString& strPort, BOOL bCtsFlowControl)
{
    const int iPort = ParsePortNumber(strPort);
    const CString path = GetPortDevicePath(iPort);
    if (path.IsEmpty())
        return nullptr;
    if (!IsCharacterDevicePath(path))
    {
        LogMessage("[CSerialPortManager::OpenPort] COM%i is mapped to %s, which is no character device",
                   iPort, path.GetString());
        return nullptr;
    }
    HANDLE hPort = OpenCommPort(path);
    if (!hPort)
        return nullptr;
    DCB dcb;
    BOOL bConfigured = GetCommState(hPort, &dcb);
    if (bConfigured)
    {
        dcb.BaudRate = static_cast<DWORD>(iBaudRate);
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fOutxCtsFlow = bCtsFlowControl ? TRUE : FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        bConfigured = SetCommState(hPort, &dcb) && GetCommState(hPort, &dcb);
    }
    if (!bConfigured)
    {
        CloseHandle(hPort);
        return nullptr;
    }
    return hPort;
}

HANDLE CSerialPortManager::OpenPortNumber(int iBaudRate, int iPort, BOOL bCtsFlowControl)
{
    CString name;
    name.Format("\\\\.\\COM%i", iPort);
    return OpenPort(iBaudRate, name, bCtsFlowControl);
}

BOOL CSerialPortManager::Write(HANDLE hPort, const BYTE* pBytes, DWORD dwLength)
{
    if (!hPort)
        return FALSE;
    DWORD written = 0;
    return WriteCommPort(hPort, pBytes, dwLength, &written) && written == dwLength;
}

BOOL CSerialPortManager::WriteCommand(HANDLE hPort, const CString& strCommand, char cTerminator)
{
    CString text = strCommand;
    if (cTerminator != 0)
        text += cTerminator;
    return Write(hPort, reinterpret_cast<const BYTE*>(text.GetString()),
                 static_cast<DWORD>(text.GetLength()));
}

std::unique_ptr<BYTE[]> CSerialPortManager::ReadAvailable(HANDLE hPort, DWORD* pdwCount, DWORD dwWaitMs)
{
    if (pdwCount)
        *pdwCount = 0;
    // A port that hung up answers at once.
    if (!hPort || IsCommPortLost(hPort))
        return nullptr;
    Sleep(dwWaitMs);
    DWORD errors = 0;
    COMSTAT stat;
    if (!ClearCommError(hPort, &errors, &stat) || stat.cbInQue == 0)
        return nullptr;
    std::unique_ptr<BYTE[]> pBuffer(new (std::nothrow) BYTE[stat.cbInQue + 1]);
    if (!pBuffer)
        return nullptr;
    DWORD read = 0;
    if (!ReadCommPort(hPort, pBuffer.get(), stat.cbInQue, &read) || read == 0)
        return nullptr;
    pBuffer[read] = 0;
    if (pdwCount)
        *pdwCount = read;
    return pBuffer;
}

CString CSerialPortManager::ReadReply(HANDLE hPort, HANDLE hMutex, DWORD dwWaitMs)
{
    std::unique_ptr<BYTE[]> pBuffer;
    {
        const CPortMutexHold hold(hMutex, "CSerialPortManager::ReadReply");
        if (!hold.IsHeld())
            return CString();
        DWORD count = 0;
        pBuffer = ReadAvailable(hPort, &count, dwWaitMs);
    }
    return pBuffer ? CString(reinterpret_cast<const char*>(pBuffer.get())) : CString();
}

BOOL CSerialPortManager::Envia(HANDLE hPort, HANDLE hMutex, BOOL bWholeCommand, const CString& strCommand,
                               const CString& strPoll, const CString& strExpected, char cTerminator)
{
    const CPortMutexHold hold(hMutex, "CSerialPortManager::Envia");
    if (!hold.IsHeld())
        return FALSE;
    if (bWholeCommand)
        return WriteCommand(hPort, strCommand, cTerminator);

    CString rest = strCommand;
    while (!rest.IsEmpty())
    {
        const CString piece = rest.Left(SERIAL_PIECE_LENGTH);
        rest = rest.Mid(piece.GetLength());
        if (!WriteCommand(hPort, piece, 0))
            return FALSE;
        if (!rest.IsEmpty())
            Sleep(SERIAL_PIECE_PAUSE_MS);
    }
    if (cTerminator != 0 && !WriteCommand(hPort, CString(), cTerminator))
        return FALSE;
    if (strExpected.IsEmpty())
        return TRUE;

    CString expected = strExpected;
    if (cTerminator != 0)
        expected += cTerminator;
    std::unique_ptr<CProgressInterface> pProgress;
    bool bMismatched = false;
    for (int iAttempt = 0; iAttempt < SERIAL_ENVIA_ATTEMPTS; ++iAttempt)
    {
        WriteCommand(hPort, strPoll, cTerminator);
        const bool bMatch = ReadReply(hPort, hMutex, SERIAL_REPLY_WAIT_MS) == expected;
        if (!bMatch)
        {
            if (!bMismatched)
                pProgress = MakeProgress("Dynamic communication", SERIAL_ENVIA_ATTEMPTS);
            else if (pProgress)
                pProgress->StepIt(!IsGuiThread());
            bMismatched = true;
            // The command is used up by now: only its terminator goes out again.
            if (!WriteCommand(hPort, rest, cTerminator))
                return FALSE;
        }
        if (iAttempt > 0)
            Sleep(SERIAL_ENVIA_ATTEMPT_PAUSE_MS);
        if (bMatch)
            return TRUE;
    }
    LogMessage("[CSerialPortManager::Envia] Timeout exceeded. Expected: %s\n", strExpected.GetString());
    return FALSE;
}

CSerialPortManager* GetSerialPortManager()
{
    return s_pManager.load(std::memory_order_acquire);
}

void SetSerialPortManager(CSerialPortManager* pManager)
{
    s_pManager.store(pManager, std::memory_order_release);
}
