#include "devices/CAL9500.h"

#include <cmath>

#include "devices/SerialDeviceDetectionInfo.h"
#include "devices/SerialDeviceManager.h"
#include "foundation/MutexHold.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr BYTE SLAVE_ADDRESS = 0x01;
constexpr BYTE READ_FUNCTION = 3;
constexpr WORD PROBE_REGISTER = 981;
constexpr WORD TEMPERATURE_REGISTER = 28;
constexpr WORD SET_POINT_REGISTER = 127;
constexpr DWORD REPLY_WAIT_MS = CAL9500_REPLY_WAIT_MS;
// A read reply comes after the controller's turn-around of about 20 ms.
constexpr DWORD READ_REPLY_WAIT_MS = 20 + REPLY_WAIT_MS;
constexpr DWORD PROBE_REPLY_LENGTH = 7;
constexpr int WRITE_ATTEMPTS = 10;
constexpr double DEGREES_PER_UNIT = 0.1;

struct WriteStep_t
{
    WORD wRegister;
    BYTE byFunction;
    // The set point's own step sends the value; the others send 1.
    bool bSetPoint;
};
constexpr WriteStep_t WRITE_SEQUENCE[] = {
    {0x0300, 5, false}, {0x1500, 0, false}, {SET_POINT_REGISTER, 6, true},
    {0x0300, 6, false}, {0x1600, 0, false},
};
} // namespace

CCAL9500::CCAL9500() : CTemperatureController("CAL9500"), CSerialDevice("CAL9500")
{
    const CSerialDeviceManager* pManager = GetSerialDeviceManager();
    const CSerialDeviceDetectionInfo* pInfo =
        pManager ? pManager->GetDetectionInfo(SERIAL_DEVICE_CAL9500) : nullptr;
    if (!pInfo || !pInfo->m_bDetected || !Connect(pInfo))
        return;
    ReadTemperature();
    ReadSetPoint();
}

CCAL9500::~CCAL9500()
{
    StopPolling();
}

WORD CCAL9500::ComputeCrc(const BYTE* pBytes, DWORD dwLength)
{
    WORD wCrc = 0xFFFF;
    for (DWORD i = 0; i < dwLength; ++i)
    {
        wCrc ^= pBytes[i];
        for (int iBit = 0; iBit < 8; ++iBit)
            wCrc = (wCrc & 1) ? static_cast<WORD>((wCrc >> 1) ^ 0xA001) : static_cast<WORD>(wCrc >> 1);
    }
    return wCrc;
}

CCAL9500::Request_t CCAL9500::BuildRequest(WORD wRegister, BYTE byFunction, WORD wValue)
{
    Request_t request = {SLAVE_ADDRESS,
                         byFunction,
                         static_cast<BYTE>(wRegister >> 8),
                         static_cast<BYTE>(wRegister & 0xFF),
                         static_cast<BYTE>(wValue >> 8),
                         static_cast<BYTE>(wValue & 0xFF),
                         0,
                         0};
    const WORD wCrc = ComputeCrc(request.data(), 6);
    request[6] = static_cast<BYTE>(wCrc & 0xFF);
    request[7] = static_cast<BYTE>(wCrc >> 8);
    return request;
}

std::unique_ptr<BYTE[]> CCAL9500::Exchange(const Request_t& request, DWORD dwWaitMs, DWORD* pdwCount)
{
    *pdwCount = 0;
    const CMutexHold hold(*this, 0, "CCAL9500::Exchange");
    if (!hold.IsHeld())
        return nullptr;
    // Bytes of an earlier reply that came late belong to no request of this one.
    ReadBytes(pdwCount, 0);
    *pdwCount = 0;
    if (!WriteBytes(request.data(), static_cast<DWORD>(request.size())))
        return nullptr;
    return ReadBytes(pdwCount, dwWaitMs);
}

CCAL9500::Request_t CCAL9500::BuildProbeRequest()
{
    return BuildRequest(PROBE_REGISTER, READ_FUNCTION, 1);
}

bool CCAL9500::IsProbeReply(const BYTE* pReply, DWORD dwCount)
{
    return pReply && dwCount == PROBE_REPLY_LENGTH && pReply[0] == SLAVE_ADDRESS && pReply[4] == 1;
}

BOOL CCAL9500::Connect(int iSpeed, const CString& strPort)
{
    m_bConnected = false;
    if (!Open(iSpeed, strPort, FALSE))
        return FALSE;
    DWORD dwCount = 0;
    const std::unique_ptr<BYTE[]> pReply = Exchange(BuildProbeRequest(), REPLY_WAIT_MS, &dwCount);
    m_bConnected = IsProbeReply(pReply.get(), dwCount);
    return m_bConnected ? TRUE : FALSE;
}

BOOL CCAL9500::Connect(const CSerialDeviceDetectionInfo* pInfo)
{
    return pInfo ? Connect(pInfo->m_iSpeed, pInfo->m_strPort) : FALSE;
}

PanelWindowSlot_t& CCAL9500::PanelWindow()
{
    static PanelWindowSlot_t slot;
    return slot;
}

std::optional<short> CCAL9500::ReadRegister(WORD wRegister)
{
    DWORD dwCount = 0;
    const std::unique_ptr<BYTE[]> pReply =
        Exchange(BuildRequest(wRegister, READ_FUNCTION, 1), READ_REPLY_WAIT_MS, &dwCount);
    // Slave, function, byte count, the value high byte first, the CRC low byte first.
    constexpr DWORD VALUE_END = 5;
    if (!pReply || dwCount < VALUE_END + 2)
    {
        LogMessage("[CCAL9500::ReadRegister] No reply for register %u (%lu bytes)",
                   static_cast<unsigned>(wRegister), static_cast<unsigned long>(dwCount));
        return std::nullopt;
    }
    const WORD wCrc = static_cast<WORD>(pReply[VALUE_END] | (pReply[VALUE_END + 1] << 8));
    if (wCrc != ComputeCrc(pReply.get(), VALUE_END))
    {
        LogMessage("[CCAL9500::ReadRegister] Damaged reply for register %u",
                   static_cast<unsigned>(wRegister));
        return std::nullopt;
    }
    return static_cast<short>((pReply[3] << 8) | pReply[4]);
}

double CCAL9500::ReadTemperature()
{
    if (const std::optional<short> value = ReadRegister(TEMPERATURE_REGISTER))
        m_lfTemperature[0].store(*value * DEGREES_PER_UNIT);
    return m_lfTemperature[0].load();
}

double CCAL9500::ReadSetPoint()
{
    if (const std::optional<short> value = ReadRegister(SET_POINT_REGISTER))
        m_lfSetPoint.store(*value * DEGREES_PER_UNIT);
    return m_lfSetPoint.load();
}

void CCAL9500::SetSetPoint(double lfDegrees)
{
    // Truncated toward zero; a negative value goes out as its 16-bit two's complement.
    const WORD wValue = static_cast<WORD>(static_cast<int>(std::trunc(lfDegrees * 10.0)) & 0xFFFF);
    for (int iAttempt = 0; iAttempt < WRITE_ATTEMPTS; ++iAttempt)
    {
        bool bAnswered = true;
        for (const WriteStep_t& step : WRITE_SEQUENCE)
        {
            DWORD dwCount = 0;
            const Request_t request =
                BuildRequest(step.wRegister, step.byFunction, step.bSetPoint ? wValue : 1);
            if (!Exchange(request, REPLY_WAIT_MS, &dwCount))
            {
                bAnswered = false;
                break;
            }
        }
        if (bAnswered)
            break;
    }
    m_lfSetPoint.store(lfDegrees);
}
