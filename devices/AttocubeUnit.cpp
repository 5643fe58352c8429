#include "devices/AttocubeUnit.h"

#include <algorithm>
#include <memory>

#include "devices/SerialDeviceDetectionInfo.h"
#include "devices/SerialDeviceManager.h"
#include "foundation/Logger.h"

CAttocubeUnit::CAttocubeUnit() : CSerialDevice(DEVICE_NAME)
{
    const CSerialDeviceManager* pManager = GetSerialDeviceManager();
    const CSerialDeviceDetectionInfo* pInfo =
        pManager ? pManager->GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE) : nullptr;
    if (pInfo && pInfo->m_bDetected && !Connect(pInfo, m_strVersion))
        LogMessage("[CAttocubeUnit] The controller's port %s could not be opened",
                   pInfo->m_strPort.GetString());
}

BOOL CAttocubeUnit::Connect(const CSerialDeviceDetectionInfo* pInfo, CString& strVersion)
{
    if (!pInfo || !Open(pInfo->m_iSpeed, pInfo->m_strPort, FALSE))
        return FALSE;
    DWORD dwCount = 0;
    if (pInfo->m_iAttocubeModel == MODEL_ANC150)
        ReadBytes(&dwCount, REPLY_WAIT_MS);
    if (!SendCommand("ver"))
        LogMessage("[CAttocubeUnit::Connect] \"ver\" could not be sent");
    const std::unique_ptr<BYTE[]> pReply = ReadBytes(&dwCount, REPLY_WAIT_MS);
    if (pReply && dwCount > 0)
        strVersion = CString(reinterpret_cast<const char*>(pReply.get()),
                             static_cast<int>(std::min<DWORD>(dwCount, REPLY_BYTES)));
    strVersion.TrimRight("\r\n");
    return TRUE;
}

BOOL CAttocubeUnit::SendCommand(const CString& strCommand)
{
    return Send(strCommand, "", "", SERIAL_CARRIAGE_RETURN);
}

CAttocubeUnit* GetAttocubeUnit()
{
    const CSerialDeviceManager* pManager = GetSerialDeviceManager();
    return pManager ? dynamic_cast<CAttocubeUnit*>(pManager->GetDevice(SERIAL_DEVICE_ATTOCUBE)) : nullptr;
}
