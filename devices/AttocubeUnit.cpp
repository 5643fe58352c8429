#include "devices/AttocubeUnit.h"

#include "devices/SerialDeviceDetectionInfo.h"
#include "devices/SerialDeviceManager.h"

CAttocubeUnit::CAttocubeUnit() : CSerialDevice("Attocube")
{
    const CSerialDeviceManager* pManager = GetSerialDeviceManager();
    const CSerialDeviceDetectionInfo* pInfo =
        pManager ? pManager->GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE) : nullptr;
    if (!pInfo || !pInfo->m_bDetected)
        return;
    m_iAttocubeModel = pInfo->m_iAttocubeModel;
    Open(pInfo->m_iSpeed, pInfo->m_strPort, FALSE);
}
