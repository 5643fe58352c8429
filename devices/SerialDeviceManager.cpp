#include "devices/SerialDeviceManager.h"

#include <atomic>
#include <new>

#include "devices/CAL9500.h"
#include "devices/SerialPortManager.h"
#include "foundation/Logger.h"
#include "platform/win/KernelObject.h"

namespace
{
std::atomic<CSerialDeviceManager*> s_pManager{nullptr};

bool IsIndex(int iIndex)
{
    return iIndex >= 0 && iIndex < SERIAL_DEVICES;
}
} // namespace

CSerialDeviceManager::CSerialDeviceManager() = default;

CSerialDeviceManager::~CSerialDeviceManager() = default;

void CSerialDeviceManager::Detect()
{
    DetectCAL9500();
}

void CSerialDeviceManager::DetectCAL9500()
{
    CSerialPortManager* pPorts = GetSerialPortManager();
    if (!pPorts)
        return;
    const CCAL9500::Request_t probe = CCAL9500::BuildProbeRequest();
    const CStringsArray arrPorts = pPorts->GetPorts();
    for (int i = 0; i < arrPorts.GetSize(); ++i)
    {
        const HANDLE hPort = pPorts->OpenPort(CAL9500_BAUD_RATE, arrPorts[i], FALSE);
        if (!hPort)
            continue;
        DWORD dwCount = 0;
        std::unique_ptr<BYTE[]> pReply;
        if (pPorts->Write(hPort, probe.data(), static_cast<DWORD>(probe.size())))
            pReply = pPorts->ReadAvailable(hPort, &dwCount, CAL9500_REPLY_WAIT_MS);
        CloseHandle(hPort);
        if (CCAL9500::IsProbeReply(pReply.get(), dwCount))
        {
            CSerialDeviceDetectionInfo& info = m_tpDetectionInfo[SERIAL_DEVICE_CAL9500];
            info.m_bDetected = true;
            info.m_iSpeed = CAL9500_BAUD_RATE;
            info.m_strPort = arrPorts[i];
            return;
        }
    }
}

bool CSerialDeviceManager::IsDetected(int iIndex) const
{
    return IsIndex(iIndex) && m_tpDetectionInfo[iIndex].m_bDetected;
}

bool CSerialDeviceManager::HasDevice(int iIndex) const
{
    return GetDevice(iIndex) != nullptr;
}

void CSerialDeviceManager::CreateDevice(int iIndex)
{
    if (!IsDetected(iIndex) || HasDevice(iIndex))
        return;
    if (iIndex != SERIAL_DEVICE_CAL9500)
    {
        LogMessage("[CSerialDeviceManager::CreateDevice] No device of index %d is driven here", iIndex);
        return;
    }
    m_tpDevices[iIndex].reset(new (std::nothrow) CCAL9500);
}

void CSerialDeviceManager::DeleteDevice(int iIndex)
{
    if (IsIndex(iIndex))
        m_tpDevices[iIndex].reset();
}

CSerialDevice* CSerialDeviceManager::GetDevice(int iIndex) const
{
    return IsIndex(iIndex) ? m_tpDevices[iIndex].get() : nullptr;
}

const CSerialDeviceDetectionInfo* CSerialDeviceManager::GetDetectionInfo(int iIndex) const
{
    return IsIndex(iIndex) ? &m_tpDetectionInfo[iIndex] : nullptr;
}

CSerialDeviceManager* GetSerialDeviceManager()
{
    return s_pManager.load(std::memory_order_acquire);
}

void SetSerialDeviceManager(CSerialDeviceManager* pManager)
{
    s_pManager.store(pManager, std::memory_order_release);
}

CCAL9500* GetCAL9500()
{
    const CSerialDeviceManager* pManager = GetSerialDeviceManager();
    return pManager ? dynamic_cast<CCAL9500*>(pManager->GetDevice(SERIAL_DEVICE_CAL9500)) : nullptr;
}
