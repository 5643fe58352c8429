#include "devices/SerialDeviceManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/LogLines.h"
#include "devices/CAL9500.h"
#include "devices/ModbusControllerSimulator.h"
#include "devices/SerialTestBench.h"

namespace
{
// Two controllers on COM3 and COM4, the port list made once both are mapped, and the manager
// registered where the controller finds its record.
class SerialDeviceManagerTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_FALSE(m_silent.GetSlavePath().empty());
        ASSERT_FALSE(m_controller.GetSlavePath().empty());
        MapPort(3, m_silent.GetSlavePath());
        MapPort(4, m_controller.GetSlavePath());
        m_pPorts = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pPorts.get());
        SetSerialDeviceManager(&m_manager);
        m_silent.LeaveUnanswered(1000);
    }
    void TearDown() override
    {
        m_manager.DeleteDevice(SERIAL_DEVICE_CAL9500);
        SetSerialDeviceManager(nullptr);
        SerialTestBench::TearDown();
    }

    CModbusControllerSimulator m_silent;
    CModbusControllerSimulator m_controller;
    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_manager;
};
} // namespace

TEST_F(SerialDeviceManagerTest, TheControllerIsFoundOnThePortThatAnswersAndConnectsAsItIsMade)
{
    m_controller.SetRegister(28, 235);
    m_controller.SetRegister(127, 200);
    m_manager.Detect();
    ASSERT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_CAL9500));
    const CSerialDeviceDetectionInfo* pInfo = m_manager.GetDetectionInfo(SERIAL_DEVICE_CAL9500);
    EXPECT_EQ(pInfo->m_strPort, "COM4");
    EXPECT_EQ(pInfo->m_iSpeed, 9600);
    // Both ports heard the probe, the silent one first; nothing else was asked.
    EXPECT_EQ(m_silent.GetRequests(), std::vector<CCAL9500::Request_t>{CCAL9500::BuildProbeRequest()});
    EXPECT_EQ(m_controller.GetRequests(), std::vector<CCAL9500::Request_t>{CCAL9500::BuildProbeRequest()});
    EXPECT_EQ(GetCAL9500(), nullptr);

    m_controller.ClearRequests();
    m_manager.CreateDevice(SERIAL_DEVICE_CAL9500);
    CCAL9500* pController = GetCAL9500();
    ASSERT_NE(pController, nullptr);
    EXPECT_TRUE(pController->IsConnected());
    EXPECT_DOUBLE_EQ(pController->GetStoredTemperature(), 23.5);
    EXPECT_DOUBLE_EQ(pController->GetStoredSetPoint(), 20.0);
    EXPECT_EQ(m_controller.GetRequests(), (std::vector<CCAL9500::Request_t>{
                                              CCAL9500::BuildProbeRequest(), CCAL9500::BuildRequest(28, 3, 1),
                                              CCAL9500::BuildRequest(127, 3, 1)}));
    // A second creation keeps the device made.
    m_manager.CreateDevice(SERIAL_DEVICE_CAL9500);
    EXPECT_EQ(GetCAL9500(), pController);

    // Found once, found for the run, even when the controller stops answering.
    m_manager.DeleteDevice(SERIAL_DEVICE_CAL9500);
    EXPECT_EQ(GetCAL9500(), nullptr);
    m_controller.LeaveUnanswered(1000);
    m_manager.Detect();
    EXPECT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_CAL9500));
}

TEST_F(SerialDeviceManagerTest, WithoutAnAnsweringControllerNothingIsMade)
{
    // The probe's register holds 2: a reply, but not the controller's.
    m_controller.SetRegister(981, 2);
    m_manager.Detect();
    EXPECT_FALSE(m_manager.IsDetected(SERIAL_DEVICE_CAL9500));
    m_manager.CreateDevice(SERIAL_DEVICE_CAL9500);
    EXPECT_FALSE(m_manager.HasDevice(SERIAL_DEVICE_CAL9500));
    EXPECT_EQ(GetCAL9500(), nullptr);
    // Indices beyond the three accessories are nobody's.
    for (const int iIndex : {-1, SERIAL_DEVICES})
    {
        EXPECT_FALSE(m_manager.IsDetected(iIndex));
        EXPECT_EQ(m_manager.GetDetectionInfo(iIndex), nullptr);
        EXPECT_EQ(m_manager.GetDevice(iIndex), nullptr);
        m_manager.DeleteDevice(iIndex);
    }
    // A controller made with no record found does not touch a port.
    m_controller.ClearRequests();
    CCAL9500 controller;
    EXPECT_FALSE(controller.IsConnected());
    EXPECT_TRUE(m_controller.GetRequests().empty());
}
