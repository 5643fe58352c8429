#include "devices/Minichiller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CompanionPeer.h"
#include "devices/MinichillerFrames.h"
#include "devices/MinichillerRegulator.h"
#include "devices/MinichillerSimulator.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialTestBench.h"
#include "devices/SlotsManager.h"
#include "devices/ZoltSolutionsTM.h"

namespace
{
using Frames = std::vector<std::string>;

std::string Encoded(char cCommand, const char* pszData)
{
    BYTE buffer[MINICHILLER_FRAME_CAPACITY];
    const DWORD dwCount = EncodeMinichillerFrame(cCommand, pszData, buffer, sizeof(buffer));
    return std::string(reinterpret_cast<const char*>(buffer), dwCount);
}

std::string SetPointFrame(double lfDegrees)
{
    return Encoded('G', (CString("**") + FormatMinichillerTemperature(lfDegrees)).GetString());
}

bool ParsesAsIdentification(const std::string& bytes, CString* pstrModel = nullptr)
{
    return ParseIdentificationReply(reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size()), pstrModel);
}

// The chiller on COM4, found there by the registered manager, the main settings file the bench's.
class MinichillerTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_FALSE(m_chiller.GetSlavePath().empty());
        MapPort(4, m_chiller.GetSlavePath());
        m_pPorts = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pPorts.get());
        SetSerialDeviceManager(&m_manager);
    }
    void TearDown() override
    {
        m_manager.DeleteDevice(SERIAL_DEVICE_MINICHILLER);
        SetSerialDeviceManager(nullptr);
        SerialTestBench::TearDown();
    }
    CMinichiller* MakeChiller()
    {
        m_manager.DetectMinichiller();
        m_manager.CreateDevice(SERIAL_DEVICE_MINICHILLER);
        m_chiller.ClearFrames();
        return GetMinichiller();
    }

    CMinichillerSimulator m_chiller;
    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_manager;
};
} // namespace

TEST(MinichillerFrames, HostFramesCarryTheirLengthChecksumAndTemperatureFields)
{
    // The identification frame sent as it stands is the one the encoder makes.
    EXPECT_EQ(Encoded('V', ""), MINICHILLER_IDENTIFICATION_FRAME);
    EXPECT_EQ(SetPointFrame(25.0), "[M01G0D**09C4F8\r");
    struct Case_t
    {
        double lfDegrees;
        const char* pszField;
    } cases[] = {{25.0, "09C4"}, {-5.0, "FE0C"}, {20.004, "07D0"}, {-0.009, "0000"}, {-327.68, "8000"}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.lfDegrees);
        EXPECT_EQ(FormatMinichillerTemperature(test.lfDegrees), test.pszField);
        EXPECT_DOUBLE_EQ(*ParseMinichillerTemperature(test.pszField, 0),
                         static_cast<int>(test.lfDegrees * 100) * 0.01);
    }
    EXPECT_FALSE(ParseMinichillerTemperature("****", 0).has_value());
    EXPECT_FALSE(ParseMinichillerTemperature("09C", 0).has_value());

    // Too much data for a frame, or a buffer without room for the trailer, gives nothing.
    BYTE buffer[MINICHILLER_FRAME_CAPACITY];
    EXPECT_EQ(EncodeMinichillerFrame('G', CString('x', 51), buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(EncodeMinichillerFrame('V', "", buffer, 9), 0u);
    EXPECT_EQ(EncodeMinichillerFrame('V', "", buffer, 10), 10u);
}

TEST(MinichillerFrames, OnlyAWholeUnitIdentificationWithItsChecksumIsAccepted)
{
    const std::string good = CMinichillerSimulator::UnitFrame('V', "MC-250");
    CString strModel;
    ASSERT_TRUE(ParsesAsIdentification(good, &strModel));
    EXPECT_EQ(strModel, "MC-250");
    // A model without characters is still an answer.
    EXPECT_TRUE(ParsesAsIdentification(CMinichillerSimulator::UnitFrame('V', "")));

    std::string host = good;
    host[1] = 'M';
    std::string unterminated = good;
    unterminated.back() = '\n';
    std::string badLength = good;
    badLength[5] = 'x';
    const std::string rejected[] = {
        CMinichillerSimulator::UnitFrame('V', "MC-250", true),
        CMinichillerSimulator::UnitFrame('V', "MC-250", false, true),
        CMinichillerSimulator::UnitFrame('G', "MC-250"),
        CMinichillerSimulator::UnitFrame('V', std::string(51, 'x')),
        host,
        unterminated,
        badLength,
        good.substr(0, 9),
    };
    for (const std::string& reply : rejected)
    {
        SCOPED_TRACE(reply);
        strModel = "kept";
        EXPECT_FALSE(ParsesAsIdentification(reply, &strModel));
        EXPECT_EQ(strModel, "kept");
    }
    EXPECT_FALSE(ParseIdentificationReply(nullptr, 0));
}

TEST_F(MinichillerTest, TheChillerIsFoundByItsIdentificationOnTheFirstPortThatGivesIt)
{
    // COM3 answers, but with a damaged checksum.
    CMinichillerSimulator damaged;
    damaged.SpoilChecksum(true);
    MapPort(3, damaged.GetSlavePath());
    m_pPorts = std::make_unique<CSerialPortManager>();
    SetSerialPortManager(m_pPorts.get());
    m_manager.DetectMinichiller();
    ASSERT_TRUE(m_manager.IsDetected(SERIAL_DEVICE_MINICHILLER));
    EXPECT_EQ(m_manager.GetDetectionInfo(SERIAL_DEVICE_MINICHILLER)->m_strPort, "COM4");
    EXPECT_EQ(m_manager.GetDetectionInfo(SERIAL_DEVICE_MINICHILLER)->m_iSpeed, 9600);
    EXPECT_EQ(damaged.GetFrames(), Frames{MINICHILLER_IDENTIFICATION_FRAME});
    EXPECT_EQ(m_chiller.GetFrames(), Frames{MINICHILLER_IDENTIFICATION_FRAME});
    EXPECT_EQ(GetMinichiller(), nullptr);
}

TEST_F(MinichillerTest, AnIdentifiedChillerReadsItsValuesAndRangeAndStartsAtTheStoredSetPoint)
{
    m_chiller.SetModel("MC-250");
    m_chiller.SetBath(2200);
    m_chiller.SetLimits(-1000, 4000);
    m_manager.DetectMinichiller();
    m_chiller.ClearFrames();
    m_manager.CreateDevice(SERIAL_DEVICE_MINICHILLER);
    CMinichiller* pChiller = GetMinichiller();
    ASSERT_NE(pChiller, nullptr);
    EXPECT_TRUE(pChiller->IsConnected());
    EXPECT_EQ(pChiller->GetModelName(), "MC-250");
    EXPECT_DOUBLE_EQ(pChiller->GetStoredTemperature(), 22.0);
    double lfLower = 0.0;
    double lfUpper = 0.0;
    ASSERT_TRUE(pChiller->GetSetPointRange(&lfLower, &lfUpper));
    EXPECT_DOUBLE_EQ(lfLower, -10.0);
    EXPECT_DOUBLE_EQ(lfUpper, 40.0);
    // No stored set point: 25 degrees; no stored source: the chiller itself; the loop is on.
    EXPECT_EQ(m_chiller.GetFrames(), (Frames{MINICHILLER_IDENTIFICATION_FRAME, Encoded('G', "I*****"),
                                             Encoded('L', "********"), SetPointFrame(25.0)}));
    EXPECT_EQ(m_chiller.GetSetPoint(), 2500);
    EXPECT_DOUBLE_EQ(pChiller->GetStoredSetPoint(), 25.0);
    EXPECT_EQ(pChiller->GetSampleSourceName(), "Minichiller");
    EXPECT_EQ(pChiller->GetSampleSource(), pChiller);
    EXPECT_TRUE(pChiller->IsFeedbackOn());

    // The polling thread's read asks without a set point.
    m_chiller.ClearFrames();
    m_chiller.SetBath(-550);
    EXPECT_DOUBLE_EQ(pChiller->GetTemperature(), -5.5);
    m_chiller.SetSetPoint(1850);
    EXPECT_DOUBLE_EQ(pChiller->GetSetPoint(), 18.5);
    EXPECT_EQ(m_chiller.GetFrames(), (Frames{Encoded('G', "******"), Encoded('G', "******")}));
}

TEST_F(MinichillerTest, TheSettingsAreReadAtStartAndWrittenBackWithTheHostsGoodbye)
{
    m_pIni->SetString("Minichiller", "Feedback Input", "CAL 9500");
    m_pIni->SetNumber("Minichiller", "SetPoint", 18.5);
    m_pIni->SetNumber("Minichiller", "Desired sample temperature", 21.0);
    m_pIni->SetNumber("Minichiller", "Feedback P", 0.25);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    EXPECT_EQ(m_chiller.GetSetPoint(), 1850);
    // No CAL 9500 is there: the chiller is its own source.
    EXPECT_EQ(pChiller->GetSampleSourceName(), "Minichiller");
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetDesiredTemperature(), 21.0);
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetP(), 0.25);
    // Keys that are missing keep the loop's starting gains.
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetI(), 0.0);

    pChiller->SetSampleSource("Nothing known");
    EXPECT_EQ(pChiller->GetSampleSourceName(), "Minichiller");
    pChiller->GetRegulator()->SetD(0.5);
    pChiller->SetSetPoint(12.0);
    m_chiller.ClearFrames();
    m_manager.DeleteDevice(SERIAL_DEVICE_MINICHILLER);
    EXPECT_EQ(m_chiller.GetFrames(), Frames{Encoded('G', "O*****")});
    EXPECT_EQ(m_pIni->GetString("Minichiller", "Feedback Input"), "Minichiller");
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Minichiller", "SetPoint"), 12.0);
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Minichiller", "Feedback P"), 0.25);
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Minichiller", "Feedback D"), 0.5);
}

TEST_F(MinichillerTest, AChillerThatDoesNotIdentifyItselfLeavesTheSettingsAlone)
{
    m_manager.DetectMinichiller();
    m_pIni->SetNumber("Minichiller", "SetPoint", 18.5);
    m_chiller.ClearFrames();
    m_chiller.LeaveUnanswered(1);
    m_manager.CreateDevice(SERIAL_DEVICE_MINICHILLER);
    CMinichiller* pChiller = GetMinichiller();
    ASSERT_NE(pChiller, nullptr);
    EXPECT_FALSE(pChiller->IsConnected());
    EXPECT_FALSE(pChiller->IsFeedbackOn());
    EXPECT_EQ(pChiller->GetSampleSource(), nullptr);
    double lfLower = 0.0;
    double lfUpper = 0.0;
    EXPECT_FALSE(pChiller->GetSetPointRange(&lfLower, &lfUpper));
    // Its loop never moves the set point.
    pChiller->SetFeedbackOn(true);
    pChiller->RunSampleFeedback();
    m_manager.DeleteDevice(SERIAL_DEVICE_MINICHILLER);
    EXPECT_EQ(m_chiller.GetFrames(), (Frames{MINICHILLER_IDENTIFICATION_FRAME, Encoded('G', "O*****")}));
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Minichiller", "SetPoint"), 18.5);
    EXPECT_FALSE(m_pIni->HasKey("Minichiller", "Feedback Input"));
}

TEST_F(MinichillerTest, AMissingOrDamagedReplyChangesNoValue)
{
    m_chiller.SetBath(2200);
    m_chiller.SetSetPoint(2500);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    m_chiller.SetBath(3000);
    m_chiller.SetSetPoint(3000);
    struct Fault_t
    {
        const char* pszName;
        void (*pfnApply)(CMinichillerSimulator&, bool);
    } faults[] = {
        {"silent", [](CMinichillerSimulator& sim, bool bOn) { sim.LeaveUnanswered(bOn ? 2 : 0); }},
        {"checksum off by one", [](CMinichillerSimulator& sim, bool bOn) { sim.SpoilChecksum(bOn); }},
        {"length beyond the bytes", [](CMinichillerSimulator& sim, bool bOn) { sim.OverstateLength(bOn); }},
    };
    for (const Fault_t& fault : faults)
    {
        SCOPED_TRACE(fault.pszName);
        fault.pfnApply(m_chiller, true);
        EXPECT_DOUBLE_EQ(pChiller->GetTemperature(), 22.0);
        EXPECT_DOUBLE_EQ(pChiller->GetSetPoint(), 25.0);
        fault.pfnApply(m_chiller, false);
    }
    EXPECT_DOUBLE_EQ(pChiller->GetTemperature(), 30.0);
    EXPECT_DOUBLE_EQ(pChiller->GetSetPoint(), 30.0);
}

TEST_F(MinichillerTest, TheLoopMovesTheSetPointByItsCorrectionWithinTheRange)
{
    m_chiller.SetBath(2200);
    m_chiller.SetLimits(-1000, 2560);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    CMinichillerRegulator* pLoop = pChiller->GetRegulator();
    ASSERT_TRUE(pLoop->IsEnabled());
    EXPECT_DOUBLE_EQ(pLoop->GetOutput(), 25.0);
    // P = 0.1, I = D = 0 and an error of +2 degrees: 0.2 degrees up per step, up to the top.
    pLoop->SetDesiredTemperature(24.0);
    for (const double lfExpected : {25.2, 25.4, 25.6, 25.6})
    {
        pChiller->RunSampleFeedback();
        EXPECT_NEAR(pChiller->GetStoredSetPoint(), lfExpected, 1e-9);
    }
    EXPECT_EQ(m_chiller.GetSetPoint(), 2560);

    // The first step after switching on has one error more in its window, so a derivative term.
    pLoop->SetP(0.5);
    pLoop->SetI(3.0);
    pLoop->SetD(0.001);
    pChiller->SetFeedbackOn(false);
    pChiller->RunSampleFeedback();
    EXPECT_NEAR(pChiller->GetStoredSetPoint(), 25.6, 1e-9);
    pChiller->SetSetPoint(20.0);
    pChiller->SetFeedbackOn(true);
    m_chiller.SetBath(2300);
    pChiller->GetTemperature();
    pChiller->RunSampleFeedback();
    // Errors 2, 2, 2, 2, 1: slope -0.2 over x = 0..4; integral 1 x 0.002 after the restart.
    const double lfSlope = -0.2;
    const double lfU = 3.0 * 0.002 + 0.5 * 1.0 + 0.001 * lfSlope / 0.002;
    EXPECT_NEAR(pLoop->GetIntegral(), 0.002, 1e-12);
    EXPECT_NEAR(pChiller->GetStoredSetPoint(), 20.0 + lfU, 1e-9);
}

TEST_F(MinichillerTest, AFirstStepHasNoDerivativeAndWithoutARangeTheOutputIsNotPinned)
{
    m_chiller.SetBath(2000);
    m_chiller.RefuseLimits(true);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    double lfLower = 0.0;
    double lfUpper = 0.0;
    EXPECT_FALSE(pChiller->GetSetPointRange(&lfLower, &lfUpper));
    CMinichillerRegulator* pLoop = pChiller->GetRegulator();
    pLoop->SetDesiredTemperature(21.0);
    pLoop->SetP(1.0);
    pLoop->SetD(5.0);
    pChiller->RunSampleFeedback();
    // One stored error: slope 0, so the large D adds nothing; no range, so no bounds of 0 and 0.
    EXPECT_NEAR(pChiller->GetStoredSetPoint(), 26.0, 1e-9);
    EXPECT_EQ(m_chiller.GetSetPoint(), 2600);
}

TEST_F(MinichillerTest, TheCompanionMonitorIsTheSampleSourceOnlyFromTheSettingsAndOnlyWhileItExists)
{
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    constexpr char MONITOR[] = "Zolt solutions temperature monitor";
    pChiller->SetSampleSource(MONITOR);
    EXPECT_EQ(pChiller->GetSampleSourceName(), "Minichiller");

    CSlotsManager slots(SLOT_ZOLT);
    ASSERT_TRUE(slots.CreateServerSlot(SLOT_ZOLT));
    SetSlotsManager(&slots);
    CCompanionPeer peer;
    CZoltSolutionsTM monitor;
    ASSERT_TRUE(monitor.IsConnected());
    SetZoltSolutionsTM(&monitor);
    pChiller->SetSampleSource(MONITOR);
    EXPECT_EQ(pChiller->GetSampleSourceName(), MONITOR);
    EXPECT_EQ(pChiller->GetSampleSource(), &monitor);
    EXPECT_EQ(pChiller->GetOfferedSampleSources().GetSize(), 1);
    SetZoltSolutionsTM(nullptr);
    // Gone, it is never read.
    EXPECT_EQ(pChiller->GetSampleSource(), nullptr);
    SetSlotsManager(nullptr);
}
