#pragma once

#include <memory>

#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The protocol's timings: command pieces, the wait before each reply read, the attempts of the
// send-and-expect engine and the pause between them (about 26 s in all before it gives up).
inline constexpr int SERIAL_PIECE_LENGTH = 15;
inline constexpr DWORD SERIAL_PIECE_PAUSE_MS = 25;
inline constexpr DWORD SERIAL_REPLY_WAIT_MS = 60;
inline constexpr int SERIAL_ENVIA_ATTEMPTS = 100;
inline constexpr DWORD SERIAL_ENVIA_ATTEMPT_PAUSE_MS = 200;
// Bound of a wait for a device's mutex, above the engine's longest exchange.
inline constexpr DWORD SERIAL_MUTEX_WAIT_MS = 30000;
// COM numbers that the settings may map to devices.
inline constexpr int SERIAL_HIGHEST_PORT_NUMBER = 256;
// The section of the main settings file that maps "COMn" to a device path.
inline constexpr char SERIAL_PORTS_SECTION[] = "Serial Ports";

// The program's one service for COM ports: the port list, opening with the program's line
// settings, writes, reads of what has arrived and the send-and-expect engine of the text protocols.
// Handles it opens belong to the caller, who closes them with CloseHandle. A null handle makes
// every operation fail without touching a port.
class CSerialPortManager
{
public:
    // Builds the list of COM ports whose devices exist.
    CSerialPortManager();
    virtual ~CSerialPortManager() = default;
    CSerialPortManager(const CSerialPortManager&) = delete;
    CSerialPortManager& operator=(const CSerialPortManager&) = delete;

    // "COMn" for each number whose device exists, by number.
    CStringsArray GetPorts() const { return m_arrPorts; }
    // Opens "COMn" or "\\.\COMn" at the baud rate, 8N1, with CTS output flow control when asked;
    // null when the name maps to no device or the port cannot be opened or configured.
    HANDLE OpenPort(int iBaudRate, const CString& strPort, BOOL bCtsFlowControl);
    HANDLE OpenPortNumber(int iBaudRate, int iPort, BOOL bCtsFlowControl);
    // TRUE when every byte went out.
    BOOL Write(HANDLE hPort, const BYTE* pBytes, DWORD dwLength);
    // The text, and the terminator when it is not 0, in one write.
    BOOL WriteCommand(HANDLE hPort, const CString& strCommand, char cTerminator);
    // After the wait, every byte that has arrived, with a zero behind them; null when none came.
    std::unique_ptr<BYTE[]> ReadAvailable(HANDLE hPort, DWORD* pdwCount, DWORD dwWaitMs);
    // ReadAvailable under the caller's mutex, as text ending at the first zero byte; empty when
    // nothing came or the mutex could not be taken.
    CString ReadReply(HANDLE hPort, HANDLE hMutex, DWORD dwWaitMs);
    // Sends the command whole or in timed pieces; with an expected text, polls until the reply is
    // exactly that text and the terminator. TRUE on success.
    BOOL Envia(HANDLE hPort, HANDLE hMutex, BOOL bWholeCommand, const CString& strCommand,
               const CString& strPoll, const CString& strExpected, char cTerminator);

    // The device path of COM iPort: the "COMn" key of section "Serial Ports" of the main settings
    // file, "/dev/ttyS(n-1)" when the key is missing; empty when the number is disabled (an empty
    // value) or out of range.
    static CString GetPortDevicePath(int iPort);
    // The COM number of a port name ("COM3", "\\.\COM3"); 0 for any other name.
    static int ParsePortNumber(const CString& strPort);

private:
    CStringsArray m_arrPorts;
};

// The application's manager, registered at start-up (null before and after).
CSerialPortManager* GetSerialPortManager();
void SetSerialPortManager(CSerialPortManager* pManager);
