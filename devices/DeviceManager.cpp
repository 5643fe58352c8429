#include "devices/DeviceManager.h"

#include "devices/SerialPortManager.h"
#include "platform/win/CommPorts.h"

CDeviceManager::CDeviceManager()
{
    for (const SerialDeviceName_t& device : ListSerialDevicesById())
    {
        CString name = device.strProduct.IsEmpty() ? CString("Unknown Device") : device.strProduct;
        const CString resolved = ResolveDevicePath(device.strPath);
        for (int iPort = 1; iPort <= SERIAL_HIGHEST_PORT_NUMBER; ++iPort)
        {
            const CString path = CSerialPortManager::GetPortDevicePath(iPort);
            if (!path.IsEmpty() && ResolveDevicePath(path) == resolved)
            {
                name.AppendFormat(" (COM%i)", iPort);
                break;
            }
        }
        m_arrNames.Add(name);
    }
}

int CDeviceManager::FindDevices(const CString& strText, CStringsArray& arrNames, BOOL bExactCase) const
{
    arrNames.RemoveAll();
    CString text = strText;
    if (!bExactCase)
        text.MakeUpper();
    for (int i = 0; i < m_arrNames.GetSize(); ++i)
    {
        CString name = m_arrNames[i];
        if (!bExactCase)
            name.MakeUpper();
        if (name.Left(text.GetLength()) == text)
            arrNames.Add(m_arrNames[i]);
    }
    return static_cast<int>(arrNames.GetSize());
}
