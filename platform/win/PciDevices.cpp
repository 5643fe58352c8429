#include "platform/win/PciDevices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/win/SystemPath.h"

namespace
{
// An id file holds one hexadecimal number of at most 16 bits and nothing else but white space.
bool ReadId(const std::filesystem::path& file, WORD* pwId)
{
    std::ifstream stream(file);
    std::string strText;
    std::string strRest;
    if (!stream || !(stream >> strText) || strText.size() > 16 || (stream >> strRest))
        return false;
    char* pEnd = nullptr;
    const unsigned long ulValue = std::strtoul(strText.c_str(), &pEnd, 16);
    if (pEnd == strText.c_str() || *pEnd != '\0' || ulValue > 0xFFFF)
        return false;
    *pwId = static_cast<WORD>(ulValue);
    return true;
}
} // namespace

std::vector<PciDevice_t> EnumeratePciDevices(const CString& strRoot)
{
    std::vector<PciDevice_t> arrDevices;
    std::error_code error;
    std::filesystem::directory_iterator entries(SystemPath(strRoot), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        PciDevice_t device{};
        const std::filesystem::path folder = entries->path();
        if (!ReadId(folder / "vendor", &device.wVendorId) || !ReadId(folder / "device", &device.wDeviceId) ||
            !ProgramPath(folder.filename().string(), &device.strSlot))
            continue;
        arrDevices.push_back(device);
    }
    std::sort(arrDevices.begin(), arrDevices.end(),
              [](const PciDevice_t& a, const PciDevice_t& b) { return a.strSlot < b.strSlot; });
    return arrDevices;
}
