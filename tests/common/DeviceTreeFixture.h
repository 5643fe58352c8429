#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TemporaryFolder.h"
#include "platform/win/DeviceTree.h"

// A sysfs tree of a test's own, the device tree's root while the object lives: nodes are folders
// below "devices", a listed node links "subsystem" to its class, and its files hold the texts.
class CDeviceTreeFixture
{
public:
    CDeviceTreeFixture()
    {
        std::filesystem::create_directories(Devices());
        SetDeviceTreeRoot(m_folder.Path().string().c_str());
    }
    ~CDeviceTreeFixture() { SetDeviceTreeRoot(""); }
    CDeviceTreeFixture(const CDeviceTreeFixture&) = delete;
    CDeviceTreeFixture& operator=(const CDeviceTreeFixture&) = delete;

    // A node at the path below "devices" (its folders above made as unlisted nodes); a class
    // lists it, a product gives its "product" file, a device name its uevent's DEVNAME.
    void AddNode(const std::string& path, const std::string& strClass, const std::string& strProduct = "",
                 const std::string& strDevName = "") const
    {
        const std::filesystem::path node = Devices() / path;
        std::filesystem::create_directories(node);
        if (!strClass.empty())
            std::filesystem::create_directory_symlink("../../../class/" + strClass, node / "subsystem");
        if (!strProduct.empty())
            std::ofstream(node / "product") << strProduct << "\n";
        if (!strDevName.empty())
            std::ofstream(node / "uevent") << "MAJOR=166\nMINOR=0\nDEVNAME=" << strDevName << "\n";
    }
    // A USB adapter with the product string and its terminal at the device name.
    void AddSerialAdapter(const std::string& path, const std::string& strProduct,
                          const std::string& strDevName) const
    {
        AddNode(path, "usb", strProduct);
        AddNode(path + "/" + "if0/tty/" + std::filesystem::path(strDevName).filename().string(), "tty", "",
                strDevName);
    }
    std::filesystem::path Devices() const { return m_folder.Path() / "devices"; }

private:
    CTemporaryFolder m_folder;
};
