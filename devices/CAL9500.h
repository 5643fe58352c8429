#pragma once

#include <array>
#include <atomic>
#include <optional>

#include "devices/SerialDevice.h"
#include "devices/TemperatureController.h"

// A process temperature controller on a serial line, spoken to in Modbus RTU: the measured
// temperature and the set point are registers in tenths of a degree Celsius, signed 16-bit. Its
// polling thread reads the temperature; a set point written from the GUI thread and a poll hold the
// device's mutex per exchange, so they never mix on the line.
class CCAL9500 : public CTemperatureController, public CSerialDevice
{
public:
    using Request_t = std::array<BYTE, 8>;

    CCAL9500();
    // Stops the polling first.
    ~CCAL9500() override;

    // Opens the port at the speed (8N1, no flow control) and probes it: TRUE only when the reply
    // is 7 bytes from slave 1 with a count of 1.
    BOOL Connect(int iSpeed, const CString& strPort);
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

    // The 8 bytes of a request to slave 1, its CRC low byte first.
    static Request_t BuildRequest(WORD wRegister, BYTE byFunction, WORD wValue);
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
