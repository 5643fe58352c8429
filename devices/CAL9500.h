#pragma once

#include <array>
#include <atomic>
#include <optional>

#include "devices/SerialDevice.h"
#include "devices/TemperatureController.h"

class CSerialDeviceDetectionInfo;

// How long the controller is given to answer a request.
inline constexpr DWORD CAL9500_REPLY_WAIT_MS = 60;

// A process temperature controller on a serial line, spoken to in Modbus RTU: the measured
// temperature and the set point are registers in tenths of a degree Celsius, signed 16-bit. Its
// polling thread reads the temperature; a set point written from the GUI thread and a poll hold the
// device's mutex per exchange, so they never mix on the line.
class CCAL9500 : public CTemperatureController, public CSerialDevice
{
public:
    using Request_t = std::array<BYTE, 8>;

    // Connects to the port of the serial-device manager's detection record when that says the
    // controller was found, and then reads the temperature and the set point once.
    CCAL9500();
    // Stops the polling first.
    ~CCAL9500() override;

    // Opens the port at the speed (8N1, no flow control) and probes it: TRUE only when the reply
    // is 7 bytes from slave 1 with a count of 1.
    BOOL Connect(int iSpeed, const CString& strPort);
    // At the record's port and speed; FALSE without a record.
    BOOL Connect(const CSerialDeviceDetectionInfo* pInfo);
    // The measured temperature and the set point read afresh and stored; a failed read keeps
    // the stored value and returns it.
    double ReadTemperature();
    double ReadSetPoint();
    // The write sequence, tried at most 10 times until every step is answered; the value is
    // stored in either case.
    void SetSetPoint(double lfDegrees) override;
    double GetTemperature() override { return ReadTemperature(); }
    double GetSetPoint() override { return ReadSetPoint(); }
    bool IsConnected() const override { return m_bConnected; }
    // The acquisition frame's bar of the controller, which registers its window here.
    HWND GetPanelWindow() override { return PanelWindow().hWnd; }
    static PanelWindowSlot_t& PanelWindow();

    // The 8 bytes of a request to slave 1, its CRC low byte first.
    static Request_t BuildRequest(WORD wRegister, BYTE byFunction, WORD wValue);
    // The connection probe, and whether bytes are its answer: 7 of them, from slave 1, value 1.
    static Request_t BuildProbeRequest();
    static bool IsProbeReply(const BYTE* pReply, DWORD dwCount);
    // Modbus CRC-16 (start 0xFFFF, reflected polynomial 0xA001).
    static WORD ComputeCrc(const BYTE* pBytes, DWORD dwLength);

private:
    // One request and the bytes that came within the reply wait, under the device's mutex so that
    // a poll and a write never mix on the line; null when nothing came.
    std::unique_ptr<BYTE[]> Exchange(const Request_t& request, DWORD dwWaitMs, DWORD* pdwCount);
    // The register's value from a read reply whose CRC holds; nothing for a missing, short or
    // damaged reply (logged).
    std::optional<short> ReadRegister(WORD wRegister);

    std::atomic<bool> m_bConnected{false};
};
