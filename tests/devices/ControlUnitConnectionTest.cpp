#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "devices/SerialDevice.h"
#include "devices/SerialTestBench.h"
#include "devices/TestElectronics.h"
#include "foundation/ProgramFolders.h"
#include "platform/ui/MessageBox.h"

namespace
{
using Lines = std::vector<std::string>;

class ControlUnitConnectionTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        m_head.m_strApproach = "Multiple Piezomotor";
        SetHeadSettings(&m_head);
        SetElectronics(&m_electronics);
        SetDspFolder(m_folder.Path().string().c_str());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText.GetString());
                return IDCANCEL;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDspFolder("");
        SetElectronics(nullptr);
        SetHeadSettings(nullptr);
        SerialTestBench::TearDown();
    }
    // The lines after the scan found the unit: from its "*OPC" at its own speed on.
    static Lines LinesFromFind(const CControlUnitSimulator& unit)
    {
        Lines lines;
        bool bFound = false;
        for (const CControlUnitSimulator::Line_t& line : unit.GetLines())
        {
            bFound = bFound || (line.text == "*OPC" && line.iBaudRate == unit.GetBaudRate());
            if (bFound)
                lines.push_back(line.text);
        }
        return lines;
    }

    CHeadSettings m_head;
    CTestElectronics m_electronics;
    std::vector<std::string> m_arrBoxes;
};
} // namespace

TEST_F(ControlUnitConnectionTest, ADeviceNamedWithItsComNumberIsProbedThere)
{
    CControlUnitSimulator& unit = AddUnit(12);
    m_deviceTree.AddSerialAdapter("usb1/1-1", "Tessarel High Voltage Unit", unit.GetSlavePath().substr(5));
    CSerialDevice device;
    EXPECT_EQ(device.ConnectControlUnit(), 57600);
    EXPECT_EQ(device.GetComPort(), 12);
    EXPECT_TRUE(device.IsDirectMode());
    EXPECT_EQ(unit.GetLineTexts(), (Lines{"*", "*OPC"}));
}

TEST_F(ControlUnitConnectionTest, DeviceNamesWithoutAUsableComNumberAreSkipped)
{
    CControlUnitSimulator& unit = AddUnit(5);
    struct Case_t
    {
        const char* pszProduct;
        bool bProbed;
    } cases[] = {
        {"Tessarel High Voltage Unit (COM5)", true},
        {"Korvane Tessarel Control Unit on COM 5", true},
        {"Tessarel High Voltage Unit", false},
        {"Tessarel High Voltage UnitCOM5", false},
        {"Tessarel High Voltage Unit (COMx)", false},
        {"tessarel high voltage unit (COM5)", false},
        {"USB Serial (COM5)", false},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszProduct);
        unit.ClearRecords();
        // A device that no COM number maps to, so the name is the product alone.
        std::filesystem::remove_all(m_deviceTree.Devices() / "usb1");
        m_deviceTree.AddNode("usb1/1-1", "usb", test.pszProduct);
        CSerialDevice device;
        EXPECT_EQ(device.ConnectByDeviceName(), test.bProbed ? TRUE : FALSE);
        EXPECT_EQ(!unit.GetLineTexts().empty(), test.bProbed);
    }
}

TEST_F(ControlUnitConnectionTest, TheScanLeavesASlowUnitAtItsSpeedInPieceMode)
{
    // COM2 cannot be opened: the scan goes on with COM1 at 1200.
    CControlUnitSimulator& unit = AddUnit(1, 9600);
    CSerialDevice device;
    EXPECT_EQ(device.ConnectControlUnit(), 9600);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_FALSE(device.IsDirectMode());
    EXPECT_EQ(device.GetComPort(), 1);
    ASSERT_TRUE(unit.WaitForLine("*cls", 1, 2000));
    std::vector<int> speeds;
    for (const CControlUnitSimulator::Line_t& line : unit.GetLines())
        speeds.push_back(line.iBaudRate);
    EXPECT_EQ(speeds, (std::vector<int>{1200, 2400, 4800, 9600, 9600}));
    EXPECT_EQ(unit.GetLineTexts().back(), "*cls");
}

TEST_F(ControlUnitConnectionTest, ASlowUnitIsAskedForNineteenThousandTwoHundred)
{
    CControlUnitSimulator& unit = AddUnit(1, 9600);
    CSerialDevice device;
    device.OpenControlUnit();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_FALSE(device.IsDirectMode());
    EXPECT_EQ(unit.GetBaudRate(), 19200);
    EXPECT_EQ(unit.GetLineBaudRate(), 19200);
    ASSERT_TRUE(unit.WaitForLine("*cls", 2, 2000));
    // The second scan found the unit at its new speed, which took it for a slow link again.
    const Lines lines = unit.GetLineTexts();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "*cls");
    EXPECT_EQ(unit.GetLines().back().iBaudRate, 19200);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sys:speed 19200"), 1);
}

TEST_F(ControlUnitConnectionTest, AFastUnitWithTheNeededFirmwareIsNotUpdated)
{
    CControlUnitSimulator& unit = AddUnit(2);
    CSerialDevice device;
    device.OpenControlUnit();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.IsDirectMode());
    EXPECT_TRUE(unit.IsLineCtsFlowOn());
    EXPECT_EQ(unit.GetLineBaudRate(), 57600);
    ASSERT_TRUE(unit.WaitForLine("bd\n", 1, 2000));
    EXPECT_EQ(LinesFromFind(unit), (Lines{"*OPC", "x", "", "*ver?", "", "", "x", "", "*idn?", "bd\n"}));
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(ControlUnitConnectionTest, APromptReplySetsWholeCommandsAtTheScansSpeed)
{
    CControlUnitSimulator& unit = AddUnit(2, 4800);
    unit.SetOpcReply(CControlUnitSimulator::OpcReply::Prompt);
    CSerialDevice device;
    EXPECT_EQ(device.ConnectControlUnit(), 4800);
    EXPECT_TRUE(device.IsDirectMode());
}

TEST_F(ControlUnitConnectionTest, AnOlderFirmwareIsOfferedAnUpdate)
{
    m_folder.WriteFile("Tessarel.hex", ":00000001FF\n");
    struct Case_t
    {
        const char* pszVersion;
        bool bOffered;
    } cases[] = {
        {"3.2.1 27/03/12\r", false}, {"3.2.0 27/03/12\r", true}, {"3.3\r", false},
        {"2.9.9\r", true},           {"3.2.0", false},           {"garbage\r", false},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszVersion);
        m_arrBoxes.clear();
        CControlUnitSimulator unit;
        unit.SetReply("*ver?", test.pszVersion);
        MapPort(2, unit.GetSlavePath());
        CSerialDevice device;
        device.OpenControlUnit();
        EXPECT_TRUE(device.IsOpen());
        ASSERT_EQ(m_arrBoxes.size(), test.bOffered ? 1u : 0u);
        if (test.bOffered)
        {
            EXPECT_EQ(m_arrBoxes[0],
                      "The software version of your Tessarel Control Unit needs to be updated\n"
                      "Please, switch off your control unit and press OK to continue\n"
                      "Current version: " +
                          std::string(test.pszVersion) + "Needed version: 3.2.1 27/03/12\r");
        }
        // Cancelled before the erase: the connection goes on as without an update.
        EXPECT_TRUE(unit.WaitForLine("bd\n", 1, 2000));
        const Lines lines = LinesFromFind(unit);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "e"), 0);
        EXPECT_EQ(lines.back(), "bd\n");
    }
    EXPECT_TRUE(LogContains("Unreadable firmware version \"garbage\"; no update"));
}

TEST_F(ControlUnitConnectionTest, OtherHeadsNeedTheOlderFirmware)
{
    m_head.m_strApproach = "Beetle";
    EXPECT_DOUBLE_EQ(m_electronics.GetRequiredFirmwareVersion(), 2.0007);
    EXPECT_EQ(m_electronics.GetRequiredFirmwareText(), "2.0.7 06/07/11\r");
    m_head.m_strApproach = "Multiple Piezomotor";
    EXPECT_DOUBLE_EQ(m_electronics.GetRequiredFirmwareVersion(), 3.02011);
    SetHeadSettings(nullptr);
    EXPECT_DOUBLE_EQ(m_electronics.GetRequiredFirmwareVersion(), 2.0007);
}

TEST_F(ControlUnitConnectionTest, AnUnansweredVersionOffersNoUpdate)
{
    m_folder.WriteFile("Tessarel.hex", ":00000001FF\n");
    CControlUnitSimulator& unit = AddUnit(2);
    unit.SetReply("*ver?", "");
    CSerialDevice device;
    device.OpenControlUnit();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(ControlUnitConnectionTest, BadUnitsEndTheConnectionWithinBoundsWithoutALink)
{
    m_folder.WriteFile("Tessarel.hex", ":00000001FF\n");
    for (const CControlUnitSimulator::Mode mode :
         {CControlUnitSimulator::Mode::Silent, CControlUnitSimulator::Mode::Garbage,
          CControlUnitSimulator::Mode::Disconnect})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        CControlUnitSimulator unit;
        unit.SetMode(mode);
        MapPort(2, unit.GetSlavePath());
        CSerialDevice device;
        device.OpenControlUnit();
        EXPECT_FALSE(device.IsOpen());
        EXPECT_TRUE(m_arrBoxes.empty());
    }
    // No unit anywhere.
    MapPort(2, "");
    CSerialDevice device;
    EXPECT_EQ(device.ConnectControlUnit(), 0);
    device.OpenControlUnit();
    EXPECT_FALSE(device.IsOpen());
}
