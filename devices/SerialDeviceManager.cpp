#include "devices/SerialDeviceManager.h"

#include <atomic>
#include <new>

#include "devices/AttocubeUnit.h"
#include "devices/CAL9500.h"
#include "devices/Minichiller.h"
#include "devices/MinichillerFrames.h"
#include "devices/SerialPortManager.h"
#include "foundation/Logger.h"
#include "platform/win/KernelObject.h"

namespace
{
std::atomic<CSerialDeviceManager*> s_pManager{nullptr};

// Both accessories are given the same pause to answer a probe.
constexpr DWORD PROBE_REPLY_WAIT_MS = 60;
static_assert(PROBE_REPLY_WAIT_MS == CAL9500_REPLY_WAIT_MS &&
              PROBE_REPLY_WAIT_MS == MINICHILLER_REPLY_WAIT_MS);

bool IsIndex(int iIndex)
{
    return iIndex >= 0 && iIndex < SERIAL_DEVICES;
}

bool AcceptsIdentification(const BYTE* pReply, DWORD dwCount)
{
    return ParseIdentificationReply(pReply, dwCount);
}

CSerialDevice* MakeMinichiller()
{
    return new (std::nothrow) CMinichiller;
}

CSerialDevice* MakeCAL9500()
{
    return new (std::nothrow) CCAL9500;
}

CSerialDevice* MakeAttocube()
{
    return new (std::nothrow) CAttocubeUnit;
}

bool AcceptsAnyReply(const BYTE* /*pReply*/, DWORD dwCount)
{
    return dwCount > 0;
}

// The device object of each index; null where this program drives none.
using DeviceMaker = CSerialDevice* (*)();
constexpr DeviceMaker DEVICE_MAKERS[SERIAL_DEVICES] = {&MakeMinichiller, &MakeCAL9500, &MakeAttocube};
} // namespace

CSerialDeviceManager::CSerialDeviceManager() = default;

CSerialDeviceManager::~CSerialDeviceManager() = default;

void CSerialDeviceManager::Detect(bool bAttocubeHead, int iAttocubeModel)
{
    if (bAttocubeHead)
    {
        DetectAttocube(iAttocubeModel);
        return;
    }
    DetectMinichiller();
    DetectCAL9500();
}

void CSerialDeviceManager::DetectAttocube(int iModel)
{
    constexpr BYTE VERSION_REQUEST[] = {'v', 'e', 'r'};
    const bool bAnc150 = iModel == CAttocubeUnit::MODEL_ANC150;
    Probe(SERIAL_DEVICE_ATTOCUBE, bAnc150 ? ATTOCUBE_ANC150_BAUD_RATE : ATTOCUBE_BAUD_RATE, VERSION_REQUEST,
          sizeof(VERSION_REQUEST), &AcceptsAnyReply, bAnc150);
    if (m_tpDetectionInfo[SERIAL_DEVICE_ATTOCUBE].m_bDetected)
        m_tpDetectionInfo[SERIAL_DEVICE_ATTOCUBE].m_iAttocubeModel = iModel;
}

void CSerialDeviceManager::DetectMinichiller()
{
    Probe(SERIAL_DEVICE_MINICHILLER, MINICHILLER_BAUD_RATE,
          reinterpret_cast<const BYTE*>(MINICHILLER_IDENTIFICATION_FRAME), MINICHILLER_IDENTIFICATION_LENGTH,
          &AcceptsIdentification);
}

void CSerialDeviceManager::DetectCAL9500()
{
    const CCAL9500::Request_t probe = CCAL9500::BuildProbeRequest();
    Probe(SERIAL_DEVICE_CAL9500, CAL9500_BAUD_RATE, probe.data(), static_cast<DWORD>(probe.size()),
          &CCAL9500::IsProbeReply);
}

void CSerialDeviceManager::Probe(int iIndex, int iSpeed, const BYTE* pRequest, DWORD dwLength,
                                 bool (*pfnAccept)(const BYTE*, DWORD), bool bDropQueued)
{
    CSerialPortManager* pPorts = GetSerialPortManager();
    if (!pPorts)
        return;
    const CStringsArray arrPorts = pPorts->GetPorts();
    for (int i = 0; i < arrPorts.GetSize(); ++i)
    {
        const HANDLE hPort = pPorts->OpenPort(iSpeed, arrPorts[i], FALSE);
        if (!hPort)
            continue;
        DWORD dwCount = 0;
        if (bDropQueued)
            pPorts->ReadAvailable(hPort, &dwCount, PROBE_REPLY_WAIT_MS);
        dwCount = 0;
        std::unique_ptr<BYTE[]> pReply;
        if (pPorts->Write(hPort, pRequest, dwLength))
            pReply = pPorts->ReadAvailable(hPort, &dwCount, PROBE_REPLY_WAIT_MS);
        CloseHandle(hPort);
        if (pfnAccept(pReply.get(), dwCount))
        {
            CSerialDeviceDetectionInfo& info = m_tpDetectionInfo[iIndex];
            info.m_bDetected = true;
            info.m_iSpeed = iSpeed;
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
    const DeviceMaker pfnMake = DEVICE_MAKERS[iIndex];
    if (!pfnMake)
    {
        LogMessage("[CSerialDeviceManager::CreateDevice] No device of index %d is driven here", iIndex);
        return;
    }
    m_tpDevices[iIndex].reset(pfnMake());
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

CMinichiller* GetMinichiller()
{
    const CSerialDeviceManager* pManager = GetSerialDeviceManager();
    return pManager ? dynamic_cast<CMinichiller*>(pManager->GetDevice(SERIAL_DEVICE_MINICHILLER)) : nullptr;
}
