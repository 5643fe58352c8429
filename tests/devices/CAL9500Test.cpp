#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/LogLines.h"
#include "devices/CAL9500.h"
#include "devices/ModbusControllerSimulator.h"
#include "devices/PumpUntil.h"
#include "devices/SerialTestBench.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
using Request = CCAL9500::Request_t;

class CAL9500Test : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_FALSE(m_controller.GetSlavePath().empty());
        MapPort(4, m_controller.GetSlavePath());
        ASSERT_TRUE(m_device.Connect(9600, "COM4"));
        m_controller.ClearRequests();
    }

    CModbusControllerSimulator m_controller;
    CCAL9500 m_device;
};
} // namespace

TEST(CAL9500Requests, RequestsCarryTheirRegisterValueAndCrcLowByteFirst)
{
    struct Case_t
    {
        WORD wRegister;
        BYTE byFunction;
        WORD wValue;
        Request expected;
    } cases[] = {
        {0, 3, 1, {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}},
        {28, 3, 1, {0x01, 0x03, 0x00, 0x1C, 0x00, 0x01, 0x45, 0xCC}},
        {127, 6, 0xFFCE, {0x01, 0x06, 0x00, 0x7F, 0xFF, 0xCE, 0x78, 0x76}},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.wRegister);
        EXPECT_EQ(CCAL9500::BuildRequest(test.wRegister, test.byFunction, test.wValue), test.expected);
    }
}

TEST_F(CAL9500Test, ReadingsAreSignedTenthsOfADegree)
{
    m_controller.SetRegister(28, 235);
    m_controller.SetRegister(127, 0xFFCE);
    EXPECT_DOUBLE_EQ(m_device.ReadTemperature(), 23.5);
    EXPECT_DOUBLE_EQ(m_device.ReadSetPoint(), -5.0);
    const std::vector<Request> requests = m_controller.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], CCAL9500::BuildRequest(28, 3, 1));
    EXPECT_EQ(requests[1], CCAL9500::BuildRequest(127, 3, 1));
}

TEST_F(CAL9500Test, AFailedReadNeverBecomesATemperature)
{
    m_controller.SetRegister(28, 212);
    ASSERT_DOUBLE_EQ(m_device.ReadTemperature(), 21.2);
    m_controller.SetRegister(28, 300);

    m_controller.SpoilCrc(true);
    EXPECT_DOUBLE_EQ(m_device.ReadTemperature(), 21.2);
    EXPECT_TRUE(LogContains("[CCAL9500::ReadRegister] Damaged reply for register 28"));

    m_controller.SpoilCrc(false);
    m_controller.LeaveUnanswered(1);
    EXPECT_DOUBLE_EQ(m_device.ReadTemperature(), 21.2);
    EXPECT_TRUE(LogContains("[CCAL9500::ReadRegister] No reply for register 28"));

    EXPECT_DOUBLE_EQ(m_device.ReadTemperature(), 30.0);
}

TEST_F(CAL9500Test, TheSetPointGoesOutTruncatedInTheWriteSequence)
{
    struct Case_t
    {
        double lfDegrees;
        WORD wSent;
    } cases[] = {{23.47, 234}, {-5.0, 0xFFCE}, {-0.05, 0}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.lfDegrees);
        m_controller.ClearRequests();
        m_device.SetSetPoint(test.lfDegrees);
        EXPECT_EQ(m_controller.GetRequests(), (std::vector<Request>{
                                                  CCAL9500::BuildRequest(0x0300, 5, 1),
                                                  CCAL9500::BuildRequest(0x1500, 0, 1),
                                                  CCAL9500::BuildRequest(127, 6, test.wSent),
                                                  CCAL9500::BuildRequest(0x0300, 6, 1),
                                                  CCAL9500::BuildRequest(0x1600, 0, 1),
                                              }));
        EXPECT_EQ(m_controller.GetRegister(127), test.wSent);
        EXPECT_DOUBLE_EQ(m_device.GetStoredSetPoint(), test.lfDegrees);
    }
    // Read back as the controller holds it.
    m_device.SetSetPoint(-5.0);
    EXPECT_DOUBLE_EQ(m_device.ReadSetPoint(), -5.0);
}

TEST_F(CAL9500Test, AnUnansweredStepStartsTheSequenceAgainAtMostTenTimes)
{
    // The first step of the first attempt goes unanswered: the second attempt is whole.
    m_controller.LeaveUnanswered(1);
    m_device.SetSetPoint(21.0);
    const std::vector<Request> requests = m_controller.GetRequests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0], CCAL9500::BuildRequest(0x0300, 5, 1));
    EXPECT_EQ(requests[1], CCAL9500::BuildRequest(0x0300, 5, 1));
    EXPECT_EQ(m_controller.GetRegister(127), 210);

    // A controller that never answers: ten first steps, and the value kept all the same.
    m_controller.ClearRequests();
    m_controller.LeaveUnanswered(1000);
    m_device.SetSetPoint(22.0);
    EXPECT_EQ(m_controller.GetRequests().size(), 10u);
    EXPECT_DOUBLE_EQ(m_device.GetStoredSetPoint(), 22.0);
}

TEST_F(CAL9500Test, ConnectNeedsTheProbesReply)
{
    MapPort(9, "");
    CCAL9500 device;
    EXPECT_FALSE(device.Connect(9600, "COM9"));
    m_controller.LeaveUnanswered(1);
    EXPECT_FALSE(m_device.Connect(9600, "COM4"));
    m_controller.SetRegister(981, 2);
    EXPECT_FALSE(m_device.Connect(9600, "COM4"));
    m_controller.SetRegister(981, 1);
    EXPECT_TRUE(m_device.Connect(9600, "COM4"));
    EXPECT_EQ(m_controller.GetRequests().back(), CCAL9500::BuildRequest(981, 3, 1));
}

namespace
{
// Counts the values-updated messages of the polling thread, as the controller's panel.
class CCountingPanel : public CWnd
{
public:
    std::atomic<int> m_iUpdates{0};

protected:
    LRESULT OnValuesUpdated(WPARAM, LPARAM)
    {
        ++m_iUpdates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingPanel, CWnd)
ON_MESSAGE(WM_TEMPERATURE_VALUES_UPDATED, &CCountingPanel::OnValuesUpdated)
END_MESSAGE_MAP()

class CPanelledCAL9500 : public CCAL9500
{
public:
    HWND m_hPanel = nullptr;
    HWND GetPanelWindow() override { return m_hPanel; }
};

// A controller with no device of the bench holding its port.
class CAL9500PollTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_FALSE(m_controller.GetSlavePath().empty());
        MapPort(5, m_controller.GetSlavePath());
    }

    CModbusControllerSimulator m_controller;
};
} // namespace

TEST_F(CAL9500PollTest, ThePollReadsOnItsThreadAndTellsThePanelByMessage)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CCountingPanel panel;
    ASSERT_TRUE(panel.Create(nullptr, "CAL9500", WS_OVERLAPPEDWINDOW, CRect(0, 0, 60, 40), nullptr, 0));
    CPanelledCAL9500 device;
    ASSERT_TRUE(device.Connect(9600, "COM5"));
    EXPECT_EQ(device.GetThreadName(), "Temperature Controller (CAL9500)");
    device.m_hPanel = panel.GetSafeHwnd();
    device.SetUpdatePeriod(0.001);
    m_controller.SetRegister(28, 235);
    ASSERT_TRUE(device.StartPolling());
    ASSERT_TRUE(PumpUntil([&] { return panel.m_iUpdates >= 2; }));
    EXPECT_DOUBLE_EQ(device.GetStoredTemperature(), 23.5);

    // A write sequence from the GUI thread while the poll goes on: every exchange is whole, so
    // no reply of one is taken for the other's.
    device.SetSetPoint(21.0);
    EXPECT_EQ(m_controller.GetRegister(127), 210);
    const int iUpdates = panel.m_iUpdates;
    ASSERT_TRUE(PumpUntil([&] { return panel.m_iUpdates >= iUpdates + 2; }));
    EXPECT_DOUBLE_EQ(device.GetStoredTemperature(), 23.5);
    device.StopPolling();
}
