#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "devices/DummyElectronics.h"
#include "devices/EnvironmentData.h"
#include "devices/EnvironmentDataPiezomotor.h"
#include "devices/EnvironmentDataQvrn.h"
#include "devices/Minichiller.h"
#include "devices/PumpUntil.h"
#include "devices/TessarelBench.h"

namespace
{
class EnvironmentDataTest : public TessarelBench
{
};
} // namespace

TEST_F(EnvironmentDataTest, ThePiezoMotorBoxsAnswerGivesBothValuesAndADropoutIsKeptOutOnce)
{
    CEnvironmentDataPiezomotor sensors;
    struct
    {
        const char* pszReply;
        bool bTaken;
        double lfTemperature;
        double lfHumidity;
        bool bSuspect;
    } const arrCases[] = {
        // The first reading is taken as it comes, and 0 after 0 is no jump.
        {"T0H0", true, 0.0, 0.0, false},
        {"T23,5H45,2", true, 23.5, 45.2, false},
        {"T 21.0 H 40.0\r", true, 21.0, 40.0, false},
        {"T22H45", true, 22.0, 45.0, false},
        {"T0H45", true, 22.0, 45.0, true},
        // After a suspect reading the next is taken; judged against 22 it is still suspect.
        {"T0H45", true, 0.0, 45.0, true},
        {"T22H45", true, 22.0, 45.0, false},
        {"T0.001H45", true, 22.0, 45.0, true},
        {"T22H46", true, 22.0, 46.0, false},
        {"H45T22", false, 22.0, 46.0, false},
        {"T22", false, 22.0, 46.0, false},
        {"", false, 22.0, 46.0, false},
    };
    for (const auto& test : arrCases)
    {
        EXPECT_EQ(sensors.ApplyReply(test.pszReply), test.bTaken) << test.pszReply;
        EXPECT_DOUBLE_EQ(sensors.GetStoredTemperature(), test.lfTemperature) << test.pszReply;
        EXPECT_DOUBLE_EQ(sensors.GetStoredHumidity(), test.lfHumidity) << test.pszReply;
        // The environment bar shows the humidity as the source's second value.
        EXPECT_DOUBLE_EQ(sensors.GetStoredSecondValue(), test.lfHumidity) << test.pszReply;
        EXPECT_EQ(sensors.IsLastReadingSuspect(), test.bSuspect) << test.pszReply;
    }
}

TEST_F(EnvironmentDataTest, BothVariantsAskTheControlUnitOnItsLine)
{
    CControlUnitSimulator& simulator = Connect();
    simulator.SetReply("MOT TH?", "T24,5H38\r");
    simulator.SetReply("Ambiente:Temperatura?", "19.25\r");
    simulator.SetReply("Ambiente:Humedad?", "51.5\r");
    CEnvironmentDataPiezomotor piezomotor;
    double lfTemperature = 0.0;
    double lfHumidity = 0.0;
    ASSERT_TRUE(piezomotor.GetValues(&lfTemperature, &lfHumidity));
    EXPECT_DOUBLE_EQ(lfTemperature, 24.5);
    EXPECT_DOUBLE_EQ(lfHumidity, 38.0);
    CEnvironmentDataQvrn qvrn;
    ASSERT_TRUE(qvrn.GetValues(&lfTemperature, &lfHumidity));
    EXPECT_DOUBLE_EQ(lfTemperature, 19.25);
    EXPECT_DOUBLE_EQ(lfHumidity, 51.5);
    EXPECT_DOUBLE_EQ(qvrn.GetStoredHumidity(), 51.5);
    simulator.SetReply("Ambiente:Temperatura?", "ERR\r");
    EXPECT_DOUBLE_EQ(qvrn.GetTemperature(), 0.0);
    // Without a unit of the maker's, nothing is asked and both read 0.
    SetElectronics(nullptr);
    EXPECT_DOUBLE_EQ(qvrn.GetTemperature(), 0.0);
    EXPECT_DOUBLE_EQ(qvrn.GetHumidity(), 0.0);
}

TEST_F(
    EnvironmentDataTest,
    TheSimulatedUnitMakesTheSensorsOfItsHeadsMotorHardwareReadingASteadyRoomWhichTheChillerOffersAsTheHeadChassis)
{
    // The chiller found on no port still keeps the source it regulates on.
    CMinichiller chiller;
    CHeadSettings head;
    SetHeadSettings(&head);
    struct
    {
        const char* pszApproach;
        const char* pszSource;
    } const arrCases[] = {
        {"Multiple Piezomotor", "Environment Data Piezomotor"},
        {"Multiple Motor", "Environment Data Qvrn"},
        {"Multiple DC Motor", nullptr},
        {"Inertial", nullptr},
    };
    for (const auto& test : arrCases)
    {
        head.m_strApproach = test.pszApproach;
        auto pUnit = std::make_unique<CDummyElectronics>();
        SetElectronics(pUnit.get());
        pUnit->Initialize(nullptr);
        CEnvironmentData* pSensors = GetEnvironmentData();
        EXPECT_EQ(pSensors, pUnit->GetEnvironmentData()) << test.pszApproach;
        // Polling reads either variant at once, its questions answered with the simulated room.
        if (pSensors)
        {
            ASSERT_TRUE(pSensors->StartPolling()) << test.pszApproach;
            EXPECT_TRUE(PumpUntil(
                [&]
                {
                    return pSensors->GetStoredTemperature() == CDummyElectronics::SIMULATED_TEMPERATURE &&
                           pSensors->GetStoredHumidity() == CDummyElectronics::SIMULATED_HUMIDITY;
                }))
                << test.pszApproach;
            pSensors->StopPolling();
        }
        const CString strName = pSensors ? pSensors->GetThreadName() : CString();
        EXPECT_EQ(strName,
                  test.pszSource ? CString("Temperature Controller (") + test.pszSource + ")" : CString())
            << test.pszApproach;
        // "Head Chassis" is offered and chosen only while the head has its sensors.
        const CStringsArray arrOffered = chiller.GetOfferedSampleSources();
        EXPECT_EQ(arrOffered.GetSize(), pSensors ? 2 : 1) << test.pszApproach;
        EXPECT_EQ(arrOffered[arrOffered.GetSize() - 1], pSensors ? "Head Chassis" : "Minichiller")
            << test.pszApproach;
        chiller.SetSampleSource("Head Chassis");
        EXPECT_EQ(chiller.GetSampleSourceName(), pSensors ? "Head Chassis" : "Minichiller")
            << test.pszApproach;
        EXPECT_EQ(chiller.GetSampleSource(), pSensors ? static_cast<CTemperatureController*>(pSensors)
                                                      : static_cast<CTemperatureController*>(&chiller))
            << test.pszApproach;
        SetElectronics(nullptr);
    }
    SetHeadSettings(nullptr);
}
