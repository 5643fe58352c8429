#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TemporaryFolder.h"
#include "platform/win/PciDevices.h"

namespace
{
namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& strText)
{
    std::ofstream(path) << strText;
}

// A device folder as the system lists it, with the two id files when given.
void AddDevice(const fs::path& root, const char* pszSlot, const char* pszVendor, const char* pszDevice)
{
    const fs::path folder = root / pszSlot;
    fs::create_directories(folder);
    if (pszVendor)
        WriteFile(folder / "vendor", pszVendor);
    if (pszDevice)
        WriteFile(folder / "device", pszDevice);
    WriteFile(folder / "class", "0x118000\n");
}
} // namespace

TEST(PciDevicesTest, DevicesComeInSlotOrderAndUnreadableOnesAreLeftOut)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const fs::path root = folder.Path() / "devices";
    AddDevice(root, "0000:03:00.0", "0x104c\n", "0xa001\n");
    AddDevice(root, "0000:00:02.0", "0x8086\n", "0x3e92\n");
    AddDevice(root, "0000:00:1f.0", "0x8086\n", nullptr);
    AddDevice(root, "0000:00:1f.3", "garbage\n", "0x1234\n");
    AddDevice(root, "0000:00:1f.4", "0x123456\n", "0x1234\n");
    AddDevice(root, "0000:00:1f.5", "0x10de 0x01\n", "0x1234\n");

    const std::vector<PciDevice_t> arrDevices = EnumeratePciDevices(root.string().c_str());
    ASSERT_EQ(arrDevices.size(), 2u);
    EXPECT_EQ(arrDevices[0].strSlot, "0000:00:02.0");
    EXPECT_EQ(arrDevices[0].wVendorId, 0x8086);
    EXPECT_EQ(arrDevices[0].wDeviceId, 0x3e92);
    EXPECT_EQ(arrDevices[1].strSlot, "0000:03:00.0");
    EXPECT_EQ(arrDevices[1].wVendorId, 0x104C);
    EXPECT_EQ(arrDevices[1].wDeviceId, 0xA001);

    EXPECT_TRUE(EnumeratePciDevices((folder.Path() / "missing").string().c_str()).empty());
    EXPECT_TRUE(EnumeratePciDevices("").empty());
}
