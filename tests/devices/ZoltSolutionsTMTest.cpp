#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/CompanionPeer.h"
#include "common/ProcessLogTest.h"
#include "data/EnvironmentReadings.h"
#include "devices/DeviceEnvironmentReadings.h"
#include "devices/SlotsManager.h"
#include "devices/ZoltSolutionsTM.h"

namespace
{
class ZoltSolutionsTMTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        m_pSlots = std::make_unique<CSlotsManager>(SLOT_ZOLT);
        ASSERT_TRUE(m_pSlots->CreateServerSlot(SLOT_ZOLT));
        SetSlotsManager(m_pSlots.get());
    }
    void TearDown() override
    {
        SetSlotsManager(nullptr);
        m_pSlots.reset();
        ProcessLogTest::TearDown();
    }

    std::unique_ptr<CSlotsManager> m_pSlots;
};

constexpr double NOT_REPORTED = -1.0;
} // namespace

TEST_F(ZoltSolutionsTMTest, EachReadingTakesTheTemperaturesAndPowerValuesReceivedSinceThePrevious)
{
    CCompanionPeer peer;
    CZoltSolutionsTM monitor;
    ASSERT_TRUE(monitor.IsConnected());
    EXPECT_EQ(peer.Received(0), std::vector<std::string>{std::string("Open\r0", 7)});
    EXPECT_EQ(peer.Received(1), std::vector<std::string>{std::string("Open\r0", 7)});
    EXPECT_DOUBLE_EQ(monitor.GetPowerSourceVoltage().GetValue("V"), -1.0);
    EXPECT_DOUBLE_EQ(monitor.GetPowerSourceCurrent().GetValue("mA"), -1.0);
    struct
    {
        std::vector<const char*> arrMessages;
        std::array<double, 4> alfTemperatures;
        double lfCurrent;
        double lfVoltage;
    } const arrCases[] = {
        {{"TM\r 0:293.15K  2:77.40K"}, {293.15, NOT_REPORTED, 77.4, NOT_REPORTED}, -1.0, -1.0},
        // The last message decides; what it leaves out is not reported.
        {{"TM\r 0:1K  1:2K  2:3K  3:4K", "TM\r 1:20K"},
         {NOT_REPORTED, 20.0, NOT_REPORTED, NOT_REPORTED},
         -1.0,
         -1.0},
        {{}, {NOT_REPORTED, NOT_REPORTED, NOT_REPORTED, NOT_REPORTED}, -1.0, -1.0},
        {{"PSC\rC:12.5mA"}, {NOT_REPORTED, NOT_REPORTED, NOT_REPORTED, NOT_REPORTED}, 12.5, -1.0},
        {{"PSC\rV:3.3V", "PSC\rX:1"}, {NOT_REPORTED, NOT_REPORTED, NOT_REPORTED, NOT_REPORTED}, 12.5, 3.3},
        // Index 7 ends its message; the entries before stay.
        {{"TM\r 0:5K  7:6K  1:8K"}, {5.0, NOT_REPORTED, NOT_REPORTED, NOT_REPORTED}, 12.5, 3.3},
        // Cut short after the separator: no channel.
        {{"TM\r "}, {NOT_REPORTED, NOT_REPORTED, NOT_REPORTED, NOT_REPORTED}, 12.5, 3.3},
        {{"TM\r 3:4.5K."}, {NOT_REPORTED, NOT_REPORTED, NOT_REPORTED, 4.5}, 12.5, 3.3},
        {{"XY\r 0:1K", "TM"}, {NOT_REPORTED, NOT_REPORTED, NOT_REPORTED, NOT_REPORTED}, 12.5, 3.3},
    };
    for (const auto& test : arrCases)
    {
        const std::string strFirst = test.arrMessages.empty() ? "(none)" : test.arrMessages[0];
        for (const char* pszMessage : test.arrMessages)
            ASSERT_TRUE(CCompanionPeer::Post(pszMessage));
        EXPECT_DOUBLE_EQ(monitor.GetTemperature(), test.alfTemperatures[0]) << strFirst;
        for (int i = 0; i < TEMPERATURE_CHANNELS; ++i)
        {
            EXPECT_DOUBLE_EQ(monitor.GetStoredTemperature(i), test.alfTemperatures[i])
                << strFirst << " " << i;
            EXPECT_EQ(monitor.IsTemperatureValid(i), test.alfTemperatures[i] != NOT_REPORTED)
                << strFirst << " " << i;
        }
        EXPECT_DOUBLE_EQ(monitor.GetStoredCurrent(), test.lfCurrent) << strFirst;
        EXPECT_DOUBLE_EQ(monitor.GetStoredVoltage(), test.lfVoltage) << strFirst;
    }
}

TEST_F(ZoltSolutionsTMTest, OneCompanionIsEnoughAndNoneLeavesTheMonitorUnconnected)
{
    {
        CZoltSolutionsTM monitor;
        EXPECT_FALSE(monitor.IsConnected());
    }
    CCompanionPeer onlyPowerSource(false, true);
    CZoltSolutionsTM monitor;
    EXPECT_TRUE(monitor.IsConnected());
    EXPECT_FALSE(m_pSlots->IsClientSlotOpen(SLOT_TEMPERATURE_MONITOR));
    EXPECT_TRUE(m_pSlots->IsClientSlotOpen(SLOT_POWER_SOURCE_CONTROLLER));
}

TEST_F(ZoltSolutionsTMTest, AcquiredImagesRecordTheReportedChannelsAndThePowerSourceOnceKnown)
{
    CCompanionPeer peer;
    CZoltSolutionsTM monitor;
    ASSERT_TRUE(monitor.IsConnected());
    SetZoltSolutionsTM(&monitor);
    SetEnvironmentReadingsSource(&AddDeviceEnvironmentReadings);
    const auto texts = []
    {
        std::vector<std::string> arrTexts;
        for (const EnvironmentReading_t& reading : CollectEnvironmentReadings())
        {
            CString strText;
            strText.Format("%s/%s=%g %s", reading.strSection.GetString(), reading.strKey.GetString(),
                           reading.measure.GetValue(""), reading.measure.GetUnit().GetString());
            arrTexts.push_back(strText.GetString());
        }
        return arrTexts;
    };
    EXPECT_TRUE(texts().empty());
    ASSERT_TRUE(CCompanionPeer::Post("TM\r 1:77.5K  3:4.25K"));
    ASSERT_TRUE(CCompanionPeer::Post("PSC\rV:3.3V"));
    monitor.GetTemperature();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Temperature monitor/Temperature 2=77.5 K",
                                                 "Temperature monitor/Temperature 4=4.25 K",
                                                 "Power Source Controller/Voltage=3.3 V"}));
    SetEnvironmentReadingsSource(nullptr);
    EXPECT_TRUE(texts().empty());
    SetZoltSolutionsTM(nullptr);
}
