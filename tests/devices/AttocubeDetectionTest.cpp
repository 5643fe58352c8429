#include <gtest/gtest.h>

#include <memory>

#include "devices/AttocubeSimulator.h"
#include "devices/AttocubeUnit.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialTestBench.h"

namespace
{
// The attocube controllers on COM3 and COM4, probed in that order.
class AttocubeDetectionTest : public SerialTestBench
{
protected:
    void Map(CAttocubeSimulator& first, CAttocubeSimulator& second)
    {
        ASSERT_FALSE(first.GetSlavePath().empty());
        ASSERT_FALSE(second.GetSlavePath().empty());
        MapPort(3, first.GetSlavePath());
        MapPort(4, second.GetSlavePath());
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

    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_manager;
};
} // namespace

TEST_F(AttocubeDetectionTest, TheANC150IsFoundAt38400AfterItsBannerIsDroppedAndItsRecordStays)
{
    // COM3 only greets: its banner is not taken for an answer.
    CAttocubeSimulator silent(B38400, true, false);
    CAttocubeSimulator anc150(B38400, true);
    Map(silent, anc150);
    m_manager.Detect(true, ATTOCUBE_MODEL_ANC150);
    ASSERT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    const CSerialDeviceDetectionInfo* pInfo = m_manager.GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE);
    EXPECT_EQ(pInfo->m_strPort, "COM4");
    EXPECT_EQ(pInfo->m_iSpeed, 38400);
    EXPECT_EQ(pInfo->m_iAttocubeModel, ATTOCUBE_MODEL_ANC150);
    EXPECT_EQ(silent.GetReceived(), "ver");
    EXPECT_EQ(anc150.GetReceived(), "ver");
    // With an attocube head nothing else is probed.
    EXPECT_FALSE(m_manager.IsDetected(SERIAL_DEVICE_MINICHILLER));
    EXPECT_FALSE(m_manager.IsDetected(SERIAL_DEVICE_CAL9500));

    m_manager.CreateDevice(SERIAL_DEVICE_ATTOCUBE);
    auto* pUnit = dynamic_cast<CAttocubeUnit*>(m_manager.GetDevice(SERIAL_DEVICE_ATTOCUBE));
    ASSERT_NE(pUnit, nullptr);
    EXPECT_TRUE(pUnit->IsOpen());
    EXPECT_EQ(pUnit->GetAttocubeModel(), ATTOCUBE_MODEL_ANC150);
    m_manager.CreateDevice(SERIAL_DEVICE_ATTOCUBE);
    EXPECT_EQ(m_manager.GetDevice(SERIAL_DEVICE_ATTOCUBE), pUnit);
    m_manager.DeleteDevice(SERIAL_DEVICE_ATTOCUBE);
    // A detected unit stays detected when a later start finds nothing.
    anc150.SetAnswering(false);
    m_manager.Detect(true, ATTOCUBE_MODEL_ANC150);
    EXPECT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    EXPECT_EQ(pInfo->m_strPort, "COM4");
    EXPECT_EQ(pInfo->m_iAttocubeModel, ATTOCUBE_MODEL_ANC150);
}

TEST_F(AttocubeDetectionTest, OtherModelsAnswerAt9600AndNoAttocubeHeadProbesNone)
{
    CAttocubeSimulator fast(B38400, false);
    CAttocubeSimulator slow(B9600, false);
    Map(fast, slow);
    m_manager.Detect();
    EXPECT_FALSE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    EXPECT_EQ(fast.GetReceived().find("ver"), std::string::npos);
    m_manager.Detect(true, 0);
    ASSERT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_ATTOCUBE));
    EXPECT_EQ(m_manager.GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE)->m_strPort, "COM4");
    EXPECT_EQ(m_manager.GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE)->m_iSpeed, 9600);
    EXPECT_EQ(m_manager.GetDetectionInfo(SERIAL_DEVICE_ATTOCUBE)->m_iAttocubeModel, 0);
}
