#pragma once

#include <memory>

#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CArduinoLogger;
class CCommunicationsThread;
class CLowLevelTransmitter;
class CNotificationManager;

// The link's speed on a COM port.
inline constexpr int ARDUINO_BAUD_RATE = 115200;
// The wait for the reply of a command that has one.
inline constexpr DWORD ARDUINO_REPLY_WAIT_MS = 200;
// The boards reset when their port opens, and take this long to listen.
inline constexpr DWORD ARDUINO_OPEN_SETTLE_MS = 2000;
// Bits of the board's converters (full scale 4095).
inline constexpr int ARDUINO_ANALOG_RESOLUTION = 12;
// The settings key of the ports probed for a board, patterns separated by ";", in section
// "Serial Ports"; no other serial device is ever probed.
inline constexpr char ARDUINO_PORTS_KEY[] = "Arduino ports";
inline constexpr char ARDUINO_DEFAULT_PORTS[] = "/dev/ttyACM*";

// The command client of an Arduino-type board running the program's firmware: short text commands
// framed as "->{command}", replies and notifications framed as "{R...}" and "{N...}". Replies
// that came too late for their command are dropped before the next command that waits for one.
class CArduino
{
public:
    CArduino();
    virtual ~CArduino();
    CArduino(const CArduino&) = delete;
    CArduino& operator=(const CArduino&) = delete;

    void SetLogger(CArduinoLogger* pLogger);
    void SetNotificationManager(CNotificationManager* pManager);
    // The device paths matching the configured port patterns, in pattern and name order.
    void EnumerateSerialPorts();
    const CStringsArray& GetPorts() const { return m_arrPorts; }
    // Opens every probed port, then identifies on each in turn until a board meets the expectations
    // (an empty one is not tested). False without ports, without sleeping.
    bool AutoConnect(const CString& expectedModel, const CString& expectedBehavior,
                     const CString& minimumVersion);
    // The transport given (a null one keeps the present one) identified without expectations.
    bool Connect(std::unique_ptr<CLowLevelTransmitter> pTransmitter);
    void Disconnect();

    bool IsConnected() const { return m_bConnected; }
    CString GetModel() const { return m_strModel; }
    CString GetBehavior() const { return m_strBehavior; }
    CString GetVersion() const { return m_strVersion; }
    int GetSerialNumber() const { return m_iSerialNumber; }
    CString GetPort() const { return m_strPort; }
    static int GetAnalogResolution() { return ARDUINO_ANALOG_RESOLUTION; }

    // Each destination optional. False, nothing changed, without three non-empty fields.
    bool Identify(CString* pModel, CString* pBehavior, CString* pVersion, int* piSerialNumber);
    // 0 when no reply came.
    int DigitalRead(int iPin);
    void PinMode(int iPin, const CString& mode);
    void DigitalWrite(int iPin, const CString& level);
    // Each value is taken as a byte.
    void WritePort(int iValue0, int iValue1, int iValue2);
    void AnalogWrite(int iPin, int iValue);
    void AnalogWrite(const CString& pinName, int iValue);
    void SharedWrite(int iIndex, unsigned long ulValue);
    void SerialBegin(int iPort, int iBaudRate, const CString& endOfLine0, const CString& endOfLine1);
    void SerialWrite(int iPort, const CString& text);
    // The length of the text read, at most iSize characters copied with a zero behind them
    // (pBuffer holds iSize + 1); 0 when no reply came.
    int SerialRead(int iPort, char* pBuffer, int iSize, bool* pbTimedOut = nullptr);
    void Reset();

    // Frames and queues the command; false for a frame longer than 64 characters (logged).
    bool SendCommand(const CString& command);
    // The flag is only ever set.
    bool WaitForReply(CString& reply, DWORD dwTimeoutMs, bool* pbTimedOut = nullptr);
    // "major.minor.patch" both; the majors equal and the actual minor greater, or equal with a
    // patch not lower.
    static bool IsVersionCompatible(const CString& required, const CString& actual);

private:
    // Drops stale replies, sends the command and waits for its reply.
    bool Ask(const CString& command, CString* pReply, bool* pbTimedOut);
    void ClearIdentity();

    std::unique_ptr<CCommunicationsThread> m_pComm;
    CStringsArray m_arrPorts;
    CString m_strModel;
    CString m_strBehavior;
    CString m_strVersion;
    int m_iSerialNumber = 0;
    CString m_strPort;
    bool m_bConnected = false;
};
