#include "devices/Vaxi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/VaxiBench.h"

namespace
{
using VaxiTest = VaxiBench;
} // namespace

TEST_F(VaxiTest, ConnectionSetsThePinsThenTheMonitorsChosen)
{
    m_pIni->SetInt("Ampliq settings", "Monitor A", 2);
    m_pIni->SetInt("Ampliq settings", "Monitor D", 5);
    ConnectUnit(false);
    EXPECT_EQ(m_pUnit->GetSerialNumber(), 4711);
    EXPECT_EQ(m_pUnit->GetSoftwareVersion(), "1.4.2");
    // identify, 17 outputs, 8 inputs, the SECURE pin, 17 levels, serial, shared, 3 fans, and both
    // monitor ports once per monitor.
    const std::vector<std::string> arrCommands = NextCommands(57);
    ASSERT_EQ(arrCommands.size(), 57u);
    EXPECT_EQ(arrCommands[0], "identify");
    EXPECT_EQ(arrCommands[1], "pinMode 4 OUTPUT");
    EXPECT_EQ(arrCommands[17], "pinMode 53 OUTPUT");
    EXPECT_EQ(arrCommands[18], "pinMode 6 INPUT_PULLUP");
    // The frame says the SECURE button is connected.
    EXPECT_EQ(arrCommands[26], "pinMode 47 INPUT_PULLUP");
    EXPECT_EQ(arrCommands[27], "digitalWrite 25 LOW");
    // The Z polarity of the scanner's settings is positive.
    EXPECT_EQ(arrCommands[33], "digitalWrite 28 HIGH");
    EXPECT_EQ(arrCommands[43], "digitalWrite 53 HIGH");
    EXPECT_EQ(arrCommands[44], "serialBegin 2 57600 CR CR");
    EXPECT_EQ(arrCommands[45], "sharedWrite 0 1000");
    EXPECT_EQ(arrCommands[46], "analogWrite 2 4095");
    EXPECT_EQ(arrCommands[49], "writePort 23 1 2");
    EXPECT_EQ(arrCommands[56], "writePort 24 1 80");

    // Signal 15 on monitor B beside signal 2 on monitor A.
    m_pUnit->SetMonitor(1, 15);
    EXPECT_EQ(NextCommands(2), (std::vector<std::string>{"writePort 23 1 242", "writePort 24 1 80"}));
    EXPECT_EQ(m_pUnit->GetMonitor(1), 15);
    EXPECT_EQ(m_pUnit->GetMonitor(4), -1);
    m_pUnit.reset();
    EXPECT_EQ(m_pIni->GetNumber("Ampliq settings", "Monitor B"), 15.0);
}

TEST_F(VaxiTest, ConverterValuesAreClampedBeforeTheyGo)
{
    // Quiet: identify and the monitors only.
    ConnectUnit(true);
    EXPECT_EQ(NextCommands(9).back(), "writePort 24 1 0");
    struct Case_t
    {
        int iChannel;
        double lfVolts;
        const char* pszCommand;
    };
    const Case_t cases[] = {{0, -10.0, "analogWrite DAC0 0"},   {1, 10.0, "analogWrite DAC1 4095"},
                            {0, 12.0, "analogWrite DAC0 4095"}, {0, -12.0, "analogWrite DAC0 0"},
                            {0, 0.0, "analogWrite DAC0 2048"},  {3, 0.0025, "analogWrite DAC1 2049"}};
    for (const Case_t& test : cases)
    {
        m_pUnit->SetDACOutput(test.iChannel, test.lfVolts);
        EXPECT_EQ(NextCommands(1), std::vector<std::string>{test.pszCommand}) << test.lfVolts;
    }
    m_pUnit->SetFanSpeed(5000);
    EXPECT_EQ(m_pUnit->GetFanSpeed(), 4095);
    EXPECT_EQ(NextCommands(3),
              (std::vector<std::string>{"analogWrite 2 4095", "analogWrite 3 4095", "analogWrite 5 4095"}));
    m_pUnit->SetFanSpeed(-3);
    EXPECT_EQ(NextCommands(3).front(), "analogWrite 2 0");
    // A gain index beyond the axis' maximum reaches the amplifier as the maximum.
    m_pUnit->SetMaxXYGainValue(15.0 * 100 / 255);
    EXPECT_EQ(m_pUnit->SetXGain(300, true, false), 100);
    EXPECT_EQ(NextCommands(2), (std::vector<std::string>{"digitalWrite 22 LOW", "writePort 26 0 100"}));
    // Unchanged and not forced: nothing goes.
    EXPECT_EQ(m_pUnit->SetXGain(100, true, false), 100);
    m_pUnit->SetYGain(7, true, false);
    EXPECT_EQ(NextCommands(2), (std::vector<std::string>{"digitalWrite 22 HIGH", "writePort 26 0 7"}));
}

TEST_F(VaxiTest, OnlyFourSensorValuesMakeANotification)
{
    CVaxi unit;
    unit.OnNotification("ADCs: 4096, 2048 0, 1024");
    EXPECT_DOUBLE_EQ(unit.GetTemperatureVoltage(0), 3.33);
    EXPECT_DOUBLE_EQ(unit.GetTemperatureVoltage(1), 3.33 / 2);
    EXPECT_DOUBLE_EQ(unit.GetTemperatureVoltage(2), 0.0);
    EXPECT_DOUBLE_EQ(unit.GetTemperatureVoltage(3), 3.33 / 4);
    for (const char* pszPayload :
         {"ADCs: 1, 2, 3", "ADCs: 1, 2, 3, 4, 5", "adcs: 1, 2, 3, 4", "T: 1, 2, 3, 4"})
    {
        unit.OnNotification(pszPayload);
        EXPECT_DOUBLE_EQ(unit.GetTemperatureVoltage(0), 3.33) << pszPayload;
    }
    EXPECT_EQ(unit.GetTemperatureVoltage(4), 0.0);
    EXPECT_EQ(unit.GetTemperatureVoltage(-1), 0.0);
}

TEST_F(VaxiTest, InternalSignalCodesFollowTheTable)
{
    CVaxi unit;
    EXPECT_EQ(unit.GetInternalSignalCode(0), 0x74000848u);
    unit.SetInternalSignalSource(0, 3);
    unit.SetInternalSignalLockIn(0, 2);
    EXPECT_EQ(unit.GetInternalSignalCode(0), 0x74000848u + 0xA + 2 * 384);
    // A row outside the table is refused.
    unit.SetInternalSignalSource(1, 8);
    EXPECT_EQ(unit.GetInternalSignalCode(1), 0x74000848u);
    EXPECT_EQ(unit.GetInternalSignalCode(2), 0u);
}

TEST_F(VaxiTest, ShutdownStopsTheWatchAndResetsTheBoard)
{
    ConnectUnit(true);
    NextCommands(9);
    CElectronics* pUnit = m_pUnit.get();
    pUnit->EnableConnectionWatch();
    EXPECT_TRUE(m_pUnit->IsWatchingConnection());
    pUnit->Shutdown();
    EXPECT_FALSE(m_pUnit->IsWatchingConnection());
    EXPECT_EQ(NextCommands(1), std::vector<std::string>{"reset"});
}
