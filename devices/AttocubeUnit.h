#pragma once

#include "devices/SerialDevice.h"
#include "platform/win/String.h"

class CSerialDeviceDetectionInfo;

// The positioner controller of "Attocube" heads on a serial line: it is found and identified
// here ("ver"); the approach panel composes the axis commands and sends them with SendCommand,
// which reads no reply. The device's mutex serialises the GUI thread's commands and the
// acquisition thread's, during a fine approach.
class CAttocubeUnit : public CSerialDevice
{
public:
    static constexpr const char* DEVICE_NAME = "Atocube";
    // The most the version reply and the queued bytes of an ANC 150 are read at once.
    static constexpr DWORD REPLY_BYTES = 60;
    static constexpr DWORD REPLY_WAIT_MS = 60;
    // The ANC 150 model of the detection record, which queues bytes of its own before "ver".
    static constexpr int MODEL_ANC150 = 1;

    // Connects at the serial-device manager's record of the controller when it was detected.
    CAttocubeUnit();
    const char* GetRuntimeClassName() const override { return "CAttocubeUnit"; }

    // Opens the record's port at its speed and asks "ver": TRUE once the port is open; the reply,
    // when one came, becomes the version. FALSE without a record.
    BOOL Connect(const CSerialDeviceDetectionInfo* pInfo, CString& strVersion);
    // Empty when the controller did not identify itself.
    CString GetVersion() const { return m_strVersion; }
    // One command, carriage return behind, no reply read; FALSE when the line did not take it.
    BOOL SendCommand(const CString& strCommand);

private:
    CString m_strVersion;
};

// The serial-device manager's positioner controller; null when it was not detected or not made.
CAttocubeUnit* GetAttocubeUnit();
