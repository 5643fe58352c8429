#pragma once

#include <atomic>
#include <memory>

#include "foundation/ObjectWithMutex.h"
#include "platform/ui/Object.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

inline constexpr char SERIAL_DEVICE_MUTEX_PREFIX[] = "Zolt Serial ";
inline constexpr char SERIAL_CARRIAGE_RETURN = 13;
// Retries of the control unit's questions, and of "*ver?" while the unit is being switched off.
inline constexpr int SERIAL_QUESTION_RETRIES = 100;
inline constexpr int SERIAL_SWITCH_OFF_RETRIES = 10;
// The control unit's working speed, and the one it is asked to take on a slower link.
inline constexpr int CONTROL_UNIT_FAST_BAUD_RATE = 57600;
inline constexpr int CONTROL_UNIT_SLOW_BAUD_RATE = 19200;
// The largest firmware file that the update reads.
inline constexpr DWORD FIRMWARE_FILE_MAX_BYTES = 16u * 1024u * 1024u;

// A device driven over a serial line with a text protocol: its port and a mutex named after the
// device that serialises every exchange on the link. Also finds, sets up and updates the control
// unit's link. A device that is not open fails every operation quietly.
class CSerialDevice : public CObject, public CObjectWithMutex
{
public:
    explicit CSerialDevice(const CString& strDeviceName = "");
    // Closes the port when open.
    ~CSerialDevice() override;
    CSerialDevice(const CSerialDevice&) = delete;
    CSerialDevice& operator=(const CSerialDevice&) = delete;

    const char* GetRuntimeClassName() const override { return "CSerialDevice"; }

    // Opens the port ("COMn") into the device, closing an earlier one first.
    BOOL Open(int iBaudRate, const CString& strPort, BOOL bCtsFlowControl);
    BOOL IsOpen() const { return m_hPort.load() != nullptr; }
    // Whole commands without piece-by-piece sending: in any simulated set-up (simulated control
    // unit, or an acquisition document without a real DSP board), else as the connection found.
    BOOL IsDirectMode() const;
    BOOL Send(const CString& strCommand, const CString& strPoll = "", const CString& strExpected = "",
              char cTerminator = SERIAL_CARRIAGE_RETURN);
    CString Read(DWORD dwWaitMs);
    // What has arrived after the wait, with a zero behind; null when nothing came. Takes no lock.
    std::unique_ptr<BYTE[]> ReadBytes(DWORD* pdwCount, DWORD dwWaitMs);
    BOOL WriteBytes(const BYTE* pBytes, DWORD dwLength);
    // Sends the command and reads the first non-empty reply, as it came, re-sending up to iRetries
    // times (only reading again in whole-command mode). TRUE when a reply came; a time-out is logged.
    BOOL Pregunta(const CString& strCommand, CString& strReply, int iRetries);

    // Replaces the control unit's firmware with the file, leading the user through switching the
    // unit off and on. The device is open at 57600 in whole-command mode; it stays open.
    void UploadFirmware(const CString& strMessage, const CString& strPath);

    // Connection of the control unit. ConnectFast: the unit answers on COM iPort at 57600.
    BOOL ConnectFast(int iPort);
    // Through a device whose name is one of the unit's, with its COM number.
    BOOL ConnectByDeviceName();
    // By name, else by a speed scan of COM2 and COM1: the speed found, 0 when none.
    int ConnectControlUnit();
    // Finds the unit, checks and updates its firmware, and brings the link to its working speed.
    void OpenControlUnit();

    // The COM number the connection found; 0 before one.
    int GetComPort() const { return m_iPort.load(); }
    HANDLE GetPortHandle() const { return m_hPort.load(); }

private:
    void ClosePort();
    // The reply of a port at one speed of the scan.
    int TryScanSpeed(int iPort, int iBaudRate);
    // The firmware version check and update of a link found at 57600.
    void CheckFirmware();

    std::atomic<HANDLE> m_hPort{nullptr};
    std::atomic<int> m_iPort{0};
    std::atomic<bool> m_bDirect{false};
};
