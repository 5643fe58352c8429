#include "devices/AttocubeUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devices/PositionerControllerSimulator.h"
#include "devices/PumpUntil.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialTestBench.h"

namespace
{
// A silent controller on COM3 and an answering one on COM4, the manager registered.
class AttocubeUnitTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_FALSE(m_silent.GetSlavePath().empty());
        ASSERT_FALSE(m_controller.GetSlavePath().empty());
        m_silent.SetSilent(true);
        MapPort(3, m_silent.GetSlavePath());
        MapPort(4, m_controller.GetSlavePath());
        m_pPorts = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pPorts.get());
        SetSerialDeviceManager(&m_manager);
    }
    void TearDown() override
    {
        m_manager.DeleteDevice(SERIAL_DEVICE_ATTOCUBE);
        SetSerialDeviceManager(nullptr);
        SerialTestBench::TearDown();
    }

    CPositionerControllerSimulator m_silent;
    CPositionerControllerSimulator m_controller;
    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_manager;
};
} // namespace

TEST_F(AttocubeUnitTest, AnAttocubeHeadFindsTheControllerThatAnswersVerAndItsVersionNamesIt)
{
    // Another head looks for the chiller and the CAL 9500 only.
    m_manager.Detect(false, 0);
    EXPECT_FALSE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    const std::vector<std::string> arrHeard = m_controller.GetTexts();
    EXPECT_EQ(std::count(arrHeard.begin(), arrHeard.end(), "ver"), 0) << "not asked for its version";

    m_manager.Detect(true, 0);
    ASSERT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    const CSerialDeviceDetectionInfo* pInfo = m_manager.GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE);
    EXPECT_EQ(pInfo->m_strPort, "COM4");
    EXPECT_EQ(pInfo->m_iSpeed, ATTOCUBE_BAUD_RATE);
    EXPECT_EQ(pInfo->m_iAttocubeModel, 0);
    EXPECT_FALSE(m_manager.IsDetected(SERIAL_DEVICE_CAL9500));
    ASSERT_FALSE(m_silent.GetTexts().empty());
    EXPECT_EQ(m_silent.GetTexts().back(), "ver") << "asked first, silent";
    EXPECT_EQ(GetAttocubeUnit(), nullptr) << "found, not yet made";

    m_controller.ClearCommands();
    m_manager.CreateDevice(SERIAL_DEVICE_ATTOCUBE);
    CAttocubeUnit* pUnit = GetAttocubeUnit();
    ASSERT_NE(pUnit, nullptr);
    EXPECT_EQ(pUnit->GetVersion(), "attocube ANC300 1.2");
    // Commands go out whole with their carriage return; nothing is read for them.
    EXPECT_TRUE(pUnit->SendCommand("setv 3 30"));
    ASSERT_TRUE(PumpUntil([&] { return m_controller.GetTexts().size() == 2; }));
    EXPECT_EQ(m_controller.GetTexts(), (std::vector<std::string>{"ver", "setv 3 30"}));
}

TEST_F(AttocubeUnitTest, AnAnc150IsFoundAtItsOwnSpeedAndWhatItSentUnaskedIsNotItsVersion)
{
    m_controller.QueueUnasked("power on\r\n");
    m_manager.Detect(true, CAttocubeUnit::MODEL_ANC150);
    ASSERT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    const CSerialDeviceDetectionInfo* pInfo = m_manager.GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE);
    EXPECT_EQ(pInfo->m_iSpeed, ATTOCUBE_ANC150_BAUD_RATE);
    EXPECT_EQ(pInfo->m_iAttocubeModel, CAttocubeUnit::MODEL_ANC150);
    m_controller.QueueUnasked("ready\r\n");
    m_manager.CreateDevice(SERIAL_DEVICE_ATTOCUBE);
    ASSERT_NE(GetAttocubeUnit(), nullptr);
    EXPECT_EQ(GetAttocubeUnit()->GetVersion(), "attocube ANC300 1.2");
}

TEST_F(AttocubeUnitTest, WithoutAnAnsweringControllerNoUnitIsMadeAndAMadeOneWithoutVersionStaysUnnamed)
{
    m_controller.SetSilent(true);
    m_manager.Detect(true, 0);
    EXPECT_FALSE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    m_manager.CreateDevice(SERIAL_DEVICE_ATTOCUBE);
    EXPECT_EQ(GetAttocubeUnit(), nullptr);
    // A unit with no record touches no port.
    CAttocubeUnit unit;
    EXPECT_FALSE(unit.IsOpen());
    EXPECT_TRUE(unit.GetVersion().IsEmpty());
    CString strVersion;
    EXPECT_FALSE(unit.Connect(nullptr, strVersion));
}
