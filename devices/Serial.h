#pragma once

#include "devices/LowLevelTransmitter.h"
#include "platform/win/String.h"

// The COM-port transport of an Arduino link: a serial device opened exclusively, 8N1.
class CSerial : public CLowLevelTransmitter
{
public:
    CSerial() = default;
    ~CSerial() override;

    // The device path ("/dev/ttyACM0") at the speed, then a pause of iSettleMs when positive;
    // false, the port closed, when it cannot be opened or set.
    bool Open(const CString& port, int iBaudRate, int iSettleMs);
    bool IsOpen() const { return m_hPort != nullptr; }
    bool Write(const BYTE* pBytes, int iCount) override;
    int Read(BYTE* pBuffer, int iMaximum) override;
    void Close() override;

private:
    HANDLE m_hPort = nullptr;
};
