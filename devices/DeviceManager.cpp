#include "devices/DeviceManager.h"

#include <algorithm>
#include <vector>

#include "devices/SerialPortManager.h"
#include "platform/win/CommPorts.h"
#include "platform/win/DeviceTree.h"

namespace
{
constexpr char UNKNOWN_DEVICE_NAME[] = "Unknown Device";

// The device file each COM number of the settings leads to, by number (index 0 unused): resolved
// once per snapshot, as every terminal of the tree is looked up in it.
std::vector<CString> ResolvedComPaths()
{
    std::vector<CString> paths(SERIAL_HIGHEST_PORT_NUMBER + 1);
    for (int iPort = 1; iPort <= SERIAL_HIGHEST_PORT_NUMBER; ++iPort)
    {
        const CString path = CSerialPortManager::GetPortDevicePath(iPort);
        if (!path.IsEmpty())
            paths[static_cast<size_t>(iPort)] = ResolveDevicePath(path);
    }
    return paths;
}

// The COM number whose path leads to the device file, or 0.
int ComNumberOf(const CString& strDevName, const std::vector<CString>& arrComPaths)
{
    const CString resolved = ResolveDevicePath("/dev/" + strDevName);
    for (size_t iPort = 1; iPort < arrComPaths.size(); ++iPort)
        if (arrComPaths[iPort] == resolved)
            return static_cast<int>(iPort);
    return 0;
}

CString DisplayNameOf(const DeviceNode_t& node, const std::vector<CString>& arrComPaths)
{
    if (node.strClass == "tty" && !node.strDevName.IsEmpty())
        if (const int iPort = ComNumberOf(node.strDevName, arrComPaths))
        {
            CString name =
                node.strParentProduct.IsEmpty() ? CString(UNKNOWN_DEVICE_NAME) : node.strParentProduct;
            name.AppendFormat(" (COM%i)", iPort);
            return name;
        }
    return node.strProduct.IsEmpty() ? CString(UNKNOWN_DEVICE_NAME) : node.strProduct;
}
} // namespace

CDeviceManager::CDeviceManager()
{
    const std::vector<DeviceNode_t> nodes = EnumerateDeviceTree();
    const bool bHasTerminals = std::any_of(nodes.begin(), nodes.end(),
                                           [](const DeviceNode_t& node) { return node.strClass == "tty"; });
    const std::vector<CString> arrComPaths = bHasTerminals ? ResolvedComPaths() : std::vector<CString>();
    for (const DeviceNode_t& node : nodes)
        m_arrDeviceNames.Add(DisplayNameOf(node, arrComPaths));
}

int CDeviceManager::FindDevice(const CString& strName) const
{
    for (int i = 0; i < m_arrDeviceNames.GetSize(); ++i)
        if (m_arrDeviceNames[i] == strName)
            return i;
    return -1;
}

bool CDeviceManager::HasDevice(const CString& strName) const
{
    return FindDevice(strName) != -1;
}

int CDeviceManager::FindDevicesByPrefix(const CString& strPrefix, CStringsArray* pNames,
                                        bool bCaseSensitive) const
{
    if (!pNames)
        return 0;
    pNames->RemoveAll();
    CString prefix = strPrefix;
    if (!bCaseSensitive)
        prefix.MakeUpper();
    for (int i = 0; i < m_arrDeviceNames.GetSize(); ++i)
    {
        CString name = m_arrDeviceNames[i];
        if (!bCaseSensitive)
            name.MakeUpper();
        if (name.Left(prefix.GetLength()) == prefix)
            pNames->Add(m_arrDeviceNames[i]);
    }
    return static_cast<int>(pNames->GetSize());
}
