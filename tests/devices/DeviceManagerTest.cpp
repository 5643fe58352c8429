#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "devices/DeviceManager.h"
#include "devices/SerialTestBench.h"

namespace
{
using Names = std::vector<std::string>;

Names Found(const CDeviceManager& devices, const char* pszPrefix, bool bCaseSensitive)
{
    CStringsArray arrNames;
    arrNames.Add("left over");
    const int iCount = devices.FindDevicesByPrefix(pszPrefix, &arrNames, bCaseSensitive);
    Names names;
    for (int i = 0; i < arrNames.GetSize(); ++i)
        names.push_back(arrNames[i].GetString());
    EXPECT_EQ(iCount, static_cast<int>(names.size()));
    return names;
}

class DeviceManagerTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        // A bus without a class of its own: left out, its devices still listed below it.
        m_deviceTree.AddNode("pci0000:00", "");
        m_deviceTree.AddNode("pci0000:00/0000:00:02.0", "pci");
        m_deviceTree.AddNode("pci0000:00/0000:00:14.0", "pci", "M6x DSP Board");
        m_deviceTree.AddNode("pci0000:00/0000:00:14.0/usb1", "usb", "com port hub");
        m_deviceTree.AddNode("pci0000:00/0000:00:14.0/usb1/1-1", "usb", "COM Adapter");
        m_deviceTree.AddNode("pci0000:00/0000:00:14.0/usb1/1-2", "usb", "M6x DSP Board");
        m_deviceTree.AddNode("platform", "");
        m_deviceTree.AddNode("platform/serial8250", "platform", "Com bridge");
    }
    static Names NamesOf(const CDeviceManager& devices) { return Found(devices, "", true); }
};
} // namespace

TEST_F(DeviceManagerTest, TheTreeIsListedDepthFirstByDisplayName)
{
    const CDeviceManager devices;
    EXPECT_EQ(NamesOf(devices), (Names{"Unknown Device", "M6x DSP Board", "com port hub", "COM Adapter",
                                       "M6x DSP Board", "Com bridge"}));
    EXPECT_EQ(devices.FindDevice("M6x DSP Board"), 1);
    EXPECT_TRUE(devices.HasDevice("M6x DSP Board"));
    EXPECT_EQ(devices.FindDevice("m6x dsp board"), -1);
    EXPECT_FALSE(devices.HasDevice("M6x DSP"));
    EXPECT_FALSE(devices.HasDevice("pci0000:00"));
}

TEST_F(DeviceManagerTest, PrefixesMatchWithOrWithoutCase)
{
    const CDeviceManager devices;
    struct Case_t
    {
        const char* pszPrefix;
        bool bCaseSensitive;
        Names expected;
    } cases[] = {
        {"COM", false, {"com port hub", "COM Adapter", "Com bridge"}},
        {"COM", true, {"COM Adapter"}},
        {"com port hub and more", false, {}},
        {"M6x", true, {"M6x DSP Board", "M6x DSP Board"}},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszPrefix);
        EXPECT_EQ(Found(devices, test.pszPrefix, test.bCaseSensitive), test.expected);
    }
}

TEST_F(DeviceManagerTest, TerminalsAreNamedByTheirAdapterAndComNumber)
{
    const CTemporaryFolder links;
    ASSERT_TRUE(links.IsValid());
    const std::filesystem::path link = links.Path() / "usb-Tessarel-if00";
    std::filesystem::create_symlink("/dev/null", link);
    // The number's path may be a link to the device file.
    MapPort(3, link.string());
    m_deviceTree.AddSerialAdapter("usb2/2-1", "Tessarel High Voltage Unit", "null");
    // No product string above it.
    MapPort(7, "/dev/ttyZOLT7");
    m_deviceTree.AddNode("virtual/tty/ttyZOLT7", "tty", "", "ttyZOLT7");
    // No COM number leads to it.
    m_deviceTree.AddSerialAdapter("usb2/2-2", "Korvane Tessarel Control Unit", "ttyZOLT9");

    const CDeviceManager devices;
    EXPECT_EQ(Found(devices, "Tessarel", true),
              (Names{"Tessarel High Voltage Unit", "Tessarel High Voltage Unit (COM3)"}));
    EXPECT_EQ(Found(devices, "Korvane", true), (Names{"Korvane Tessarel Control Unit"}));
    EXPECT_TRUE(devices.HasDevice("Unknown Device (COM7)"));
}

TEST_F(DeviceManagerTest, AnUnreadableTreeListsNothing)
{
    std::filesystem::remove_all(m_deviceTree.Devices());
    const CDeviceManager devices;
    EXPECT_TRUE(NamesOf(devices).empty());
    EXPECT_FALSE(devices.HasDevice("M6x DSP Board"));
    EXPECT_TRUE(LogContains("Cannot read the device tree"));
}
