#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "common/TestChannels.h"
#include "devices/DummyElectronics.h"
#include "devices/LockIn.h"
#include "devices/SerialDevice.h"
#include "devices/Tessarel.h"
#include "devices/TessarelBench.h"
#include "dsp/DspFirmware.h"
#include "foundation/ZoltMessages.h"

namespace
{
class TessarelTest : public TessarelBench
{
protected:
    void ExpectVersionsToldAtStartUp(bool bComputedInDsp)
    {
        m_pIni->SetString("BNC Selection", "BNC D", "3");
        m_pUnit = std::make_unique<CTessarel>();
        SetElectronics(m_pUnit.get());
        InstallDocument();
        CControlUnitSimulator& simulator = AddWorkingUnit();
        simulator.SetReply("SYS:T1?", "1\r");
        simulator.SetReply("sys:vers?", "1.5\r");
        simulator.SetReply("HV:SEC?", "ON\r");
        m_pUnit->Initialize(ActiveScanner());
        ASSERT_EQ(m_pUnit->GetLockInCount(), 1);
        ASSERT_NE(m_pUnit->GetLockIn(0), nullptr);
        EXPECT_EQ(m_pUnit->GetLockIn(0)->IsComputedInDsp(), bComputedInDsp);
        EXPECT_EQ(m_pUnit->GetLockIn(0)->IsTextCommandBoard(), !bComputedInDsp);
        EXPECT_EQ(m_pUnit->GetHardwareVersion(), "1.5\r");
        EXPECT_EQ(m_pUnit->GetSerialNumber(), 5);
        // A command the start-up does not send marks its end on the wire.
        m_pUnit->SetXYFilter(3, true);
        const std::vector<std::string> arrWire = WireUpTo(simulator, "HV:YFIL 3");
        const auto first = std::find(arrWire.begin(), arrWire.end(), "SYS:T1?");
        ASSERT_LE(first + 5, arrWire.end());
        EXPECT_EQ(std::vector<std::string>(first, first + 5),
                  Lines({"SYS:T1?", "SYS:T2?", "*ver?", "sys:vers?", "sys:ser?"}));
        EXPECT_EQ(std::count(arrWire.begin(), arrWire.end(), "sys:vers?"), 1);
        EXPECT_NE(std::find(arrWire.begin(), arrWire.end(), "BNCD 3"), arrWire.end());
        EXPECT_EQ(std::find(arrWire.begin(), arrWire.end(), "BNCD 5"), arrWire.end());
        Settle(simulator, "HV:YFIL 3");
        EXPECT_TRUE(m_pUnit->IsSecureButtonPressed());
        EXPECT_EQ(Wire(simulator, 1), Lines({"HV:SEC?"}));
    }
};

TEST_F(TessarelTest, XGainRampsIndexByIndexBetweenItsDisplayRows)
{
    CControlUnitSimulator& simulator = Connect();
    m_pUnit->SetXGain(17, true, false);
    Settle(simulator, Row(9, ""));

    EXPECT_EQ(m_pUnit->SetXGain(20, false, false), 20);
    EXPECT_EQ(Wire(simulator, 6), GainChange("X", Lines({"HV:GX 18", "HV:GX 19", "HV:GX 20"}), 1, "1.18"));

    Settle(simulator, Row(9, ""));
    m_pUnit->SetXGain(17, false, false);
    m_pUnit->SetYGain(20, true, false);
    std::vector<std::string> arrExpected =
        GainChange("X", Lines({"HV:GX 19", "HV:GX 18", "HV:GX 17"}), 1, "1.00");
    Append(arrExpected, GainChange("Y", Lines({"HV:GY 20"}), 3, "1.18"));
    EXPECT_EQ(Wire(simulator, arrExpected.size()), arrExpected);
}

TEST_F(TessarelTest, ARampStopsAtItsFirstFailedCommandAndTheGainStaysWhereTheUnitIs)
{
    CControlUnitSimulator& simulator = Connect();
    m_pUnit->SetXGain(17, true, false);
    m_pUnit->SetZGain(5, false, false);
    Settle(simulator, Row(9, ""));
    // The unit goes away: every write fails.
    simulator.Disconnect();
    for (int i = 0; i < 200 && simulator.IsReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(simulator.IsReady());
    const struct
    {
        const char* pszAxis;
        std::function<int()> fnRamp;
        std::function<int()> fnGain;
        int iKept;
        const char* pszFailed;
    } cases[] = {
        {"X", [this] { return m_pUnit->SetXGain(30, false, false); }, [this] { return m_pUnit->GetXGain(); },
         17, "\"HV:GX 18\" failed: the gain stays at index 17"},
        {"Z", [this] { return m_pUnit->SetZGain(17, false, false); }, [this] { return m_pUnit->GetZGain(); },
         5, "\"HV:GZ 6\" failed: the gain stays at index 5"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszAxis);
        const int iFailures = CountLogLines("[CTessarel::RampGain]");
        EXPECT_EQ(test.fnRamp(), test.iKept);
        EXPECT_EQ(test.fnGain(), test.iKept);
        EXPECT_TRUE(LogContains(test.pszFailed));
        EXPECT_EQ(CountLogLines("[CTessarel::RampGain]"), iFailures + 1);
    }
}

TEST_F(TessarelTest, GainsClampAndAnUnchangedIndexSendsNothing)
{
    CControlUnitSimulator& simulator = Connect();
    m_pUnit->SetMaxXYGainValue(1.0);
    EXPECT_EQ(m_pUnit->SetXGain(40, true, false), 17);
    EXPECT_EQ(m_pUnit->SetXGain(40, true, false), 17);
    // Forced at the same index: no gain command, only the rows.
    m_pUnit->SetZGain(17, false, false);
    m_pUnit->SendMotorCommand("MARK", 0);
    Settle(simulator, "MOT MARK");
    m_pUnit->SetZGain(17, false, true);
    // The marker shows the end of what went out.
    m_pUnit->SetZPolarity(1);
    std::vector<std::string> arrExpected = GainChange("Z", {}, 5, "1.00");
    arrExpected.push_back("HV:SEC 0");
    EXPECT_EQ(Wire(simulator, arrExpected.size()), arrExpected);

    // A low-voltage unit shows index 255 as 1.
    m_head.m_bLowVoltageControlUnit = true;
    Settle(simulator, "HV:SEC 0");
    m_pUnit->SetZGain(255, false, false);
    m_pUnit->SetZPolarity(-1);
    const std::vector<std::string> arrWire = Wire(simulator, 242);
    EXPECT_EQ(arrWire.size(), 242u);
    ASSERT_GE(arrWire.size(), 3u);
    EXPECT_EQ(arrWire[arrWire.size() - 3], Row(5, "Z Gain  1.00"));
    EXPECT_EQ(arrWire.back(), "HV:SEC 1");
}

TEST_F(TessarelTest, CommandsOfTheSwitchesOutputsAndInputs)
{
    CControlUnitSimulator& simulator = Connect();
    m_piezo.m_lfZRangeFactor = 0.5;
    // Off is refused on a partial Z range: the offset goes on.
    EXPECT_TRUE(m_pUnit->SetHardwareZOffset(false));
    EXPECT_FALSE(m_pUnit->SetHardwareZOffset(false));
    m_pUnit->SetBiasSwitch(true);
    m_pUnit->SetBiasSwitch(false);
    m_pUnit->SetDigitalSignalBit(33, true);
    // Before the document exists the rear outputs are only kept.
    m_pUnit->SetBNCC(4, true);
    m_pUnit->SetXYFilter(1, true);
    InstallDocument();
    m_pUnit->ApplyRearBNC();
    m_pUnit->SetXYFilter(2, true);
    m_pUnit->SetZFilter(1, true);
    m_pUnit->SetInputGainCode(2, 52);
    m_pUnit->SetInputOffset(2, 1.5);
    m_pUnit->SetHighVoltageOn(true);
    m_pUnit->SendMotorCommand("STOP", 0);
    m_pUnit->ShowShutdownText();
    m_pUnit->ShowStartupText();
    const std::vector<std::string> arrExpected = []
    {
        std::vector<std::string> arrLines{
            "HV:OFF 1",   "HV:BS 0",   "HV:BS 1",   ":DO 2",
            "BNCA 0",     "BNCB 0",    "BNCC 4",    "BNCD 0",
            "HV:XFIL 2",  "HV:YFIL 2", "HV:ZFIL 1", "CH3:G 52",
            "CH3:O 2355", "HV:ON 1",   "MOT STOP",  Row(9, "Zolt shutdown received")};
        for (int i = 0; i < 16; ++i)
            arrLines.push_back(Row(i, ""));
        arrLines.push_back(Row(13, "Powered by Zolt solutions"));
        // 26 characters go out whole.
        arrLines.push_back("IR 15,0\rTX Tessarel High Voltage Unit");
        return arrLines;
    }();
    EXPECT_EQ(Wire(simulator, arrExpected.size()), arrExpected);
    EXPECT_EQ(m_pUnit->GetBNC(2), 4);
    EXPECT_EQ(m_pUnit->GetXYFilter(), 2);
    EXPECT_DOUBLE_EQ(m_pUnit->GetInputGain(2), 2.0);
    EXPECT_DOUBLE_EQ(m_pUnit->GetInputOffset(2), (2355 - 2048) * 10.0 / 2048.0);
}

TEST_F(TessarelTest, OutOfRangeInputsAndCodesAreRefused)
{
    CControlUnitSimulator& simulator = Connect();
    struct Case_t
    {
        int iInput;
        int iGainCode;
        int iOffsetCode;
    };
    const Case_t cases[] = {{0, 16, -1}, {0, 256, 4096}, {8, 26, 2048}, {-1, 26, 2048}};
    for (const Case_t& test : cases)
    {
        m_pUnit->SetInputGainCode(test.iInput, test.iGainCode);
        m_pUnit->SetInputOffsetCode(test.iInput, test.iOffsetCode);
    }
    // Unclamped factors that reach an invalid code are refused too.
    m_pUnit->SetInputGain(1, 0.1);
    m_pUnit->SetInputOffset(1, 12.0);
    m_pUnit->SetZPolarity(0);
    EXPECT_EQ(Wire(simulator, 1), Lines({"HV:SEC 1"}));
    EXPECT_EQ(CountLogLines("[CTessarel::SetInputGainCode]"), 5);
    EXPECT_EQ(CountLogLines("[CTessarel::SetInputOffsetCode]"), 5);
    EXPECT_EQ(m_pUnit->GetInputGainCode(1), 26);
    EXPECT_EQ(m_pUnit->GetInputOffsetCode(1), 2048);
    EXPECT_EQ(m_pUnit->GetInputOffsetCode(8), 2048);
    EXPECT_DOUBLE_EQ(m_pUnit->GetInputGain(8), 1.0);
    EXPECT_DOUBLE_EQ(m_pUnit->GetInputOffset(-1), 0.0);
    EXPECT_DOUBLE_EQ(CTessarel::RoundInputGain(0.1), 17.0 / 26.0);
    EXPECT_DOUBLE_EQ(CTessarel::RoundInputOffset(12.0), (4095 - 2048) * 10.0 / 2048.0);
    EXPECT_DOUBLE_EQ(CTessarel::RoundInputOffset(-12.0), -10.0);
}

TEST_F(TessarelTest, QuestionsOfBoardsVersionsAndTheSecureButton)
{
    CControlUnitSimulator& simulator = Connect();
    simulator.SetReply("SYS:T1?", "1\r");
    simulator.SetReply("SYS:T2?", "0\r");
    m_pUnit->DetectLockIns();
    EXPECT_TRUE(m_pUnit->IsLockInPresent(0));
    EXPECT_FALSE(m_pUnit->IsLockInPresent(1));

    simulator.SetReply("sys:vers?", "0.0\r");
    simulator.SetReply("sys:ser?", "4\r");
    m_pUnit->ReadVersion();
    EXPECT_EQ(m_pUnit->GetSoftwareVersion(), "2.0.7 06/07/11\r");
    EXPECT_EQ(m_pUnit->GetHardwareVersion(), "Unknown");
    EXPECT_EQ(m_pUnit->GetSerialNumber(), 4);
    Settle(simulator, "sys:ser?");
    // Serial number 4: the button is never asked.
    EXPECT_FALSE(m_pUnit->IsSecureButtonPressed());
    m_pUnit->SetZPolarity(1);
    EXPECT_EQ(Wire(simulator, 1), Lines({"HV:SEC 0"}));

    simulator.SetReply("sys:ser?", "5\r");
    simulator.SetReply("sys:vers?", "1.5\r");
    m_pUnit->ReadVersion();
    EXPECT_EQ(m_pUnit->GetHardwareVersion(), "1.5\r");
    for (const auto& [pszReply, bPressed] : {std::pair{"on\r", true}, std::pair{"OFF\r", false}})
    {
        simulator.SetReply("HV:SEC?", pszReply);
        EXPECT_EQ(m_pUnit->IsSecureButtonPressed(), bPressed) << pszReply;
    }
    CString strReply;
    simulator.SetReply("MOT POS?", "12\r");
    EXPECT_TRUE(m_pUnit->QueryMotor("POS?", strReply));
    EXPECT_EQ(strReply, "12\r");
}

TEST_F(TessarelTest, FeedbackInputGainNeedsTheFirstLockIn)
{
    CControlUnitSimulator& simulator = Connect();
    CTestInputChannel input("Channel 3", 3, 3);
    m_feedback.m_pChannel = &input;
    m_pUnit->SetFeedbackInputGain(2.0);
    m_pUnit->AddLockIn(0, std::make_unique<CLockIn>(0));
    m_pUnit->SetFeedbackInputGain(2.0);
    // Unchanged: nothing more.
    m_pUnit->SetFeedbackInputGain(2.0);
    m_pUnit->SetZPolarity(1);
    EXPECT_EQ(Wire(simulator, 2), Lines({"CH3:G 52", "HV:SEC 0"}));
    const std::vector<Broadcast_t> arrBroadcasts = BroadcastsOf(WM_INPUT_GAIN_CHANGED);
    ASSERT_EQ(arrBroadcasts.size(), 1u);
    EXPECT_TRUE(arrBroadcasts[0].bSend);
}

TEST_F(TessarelTest, StartUpBringsTheUnitIntoItsKnownState)
{
    m_pIni->SetString("BNC Selection", "BNC A", "1");
    m_pIni->SetString("BNC Selection", "BNC B", "2");
    m_pIni->SetString("BNC Selection", "BNC C", "4");
    m_pIni->SetString("BNC Selection", "BNC D", "3");
    m_pIni->SetString("Tessarel Inputs", "Input 3 gain", "2");
    m_pIni->SetString("Tessarel Inputs", "Input 3 offset", "1.5");
    m_pUnit = std::make_unique<CTessarel>();
    SetElectronics(m_pUnit.get());
    InstallDocument();
    CControlUnitSimulator& simulator = AddWorkingUnit();
    m_pUnit->Initialize(ActiveScanner());
    ASSERT_TRUE(m_pUnit->GetSerialDevice()->IsOpen());

    std::vector<std::string> arrExpected{"SYS:T1?", "SYS:T2?"};
    for (int i = 0; i < 16; ++i)
        arrExpected.push_back(Row(i, ""));
    arrExpected.push_back(Row(13, "Powered by Zolt solutions"));
    arrExpected.push_back("IR 15,0\rTX Tessarel High Voltage Unit");
    Append(arrExpected, GainChange("X", Lines({"HV:GX 17"}), 1, "1.00"));
    Append(arrExpected, GainChange("Y", Lines({"HV:GY 17"}), 3, "1.00"));
    std::vector<std::string> arrRamp;
    for (int i = 1; i <= 17; ++i)
        arrRamp.push_back("HV:GZ " + std::to_string(i));
    Append(arrExpected, GainChange("Z", arrRamp, 5, "1.00"));
    Append(arrExpected, Lines({"HV:XFIL 0", "HV:YFIL 0", "HV:ZFIL 0", "BNCA 1", "BNCB 2", "BNCC 4", "BNCD 3",
                               "HV:OFF 1", "HV:BS 1"}));
    for (int i = 1; i <= 8; ++i)
        Append(arrExpected,
               Lines({"CH" + std::to_string(i) + ":O 2048", "CH" + std::to_string(i) + ":G 17"}));
    for (int i = 1; i <= 8; ++i)
    {
        const std::string strInput = "CH" + std::to_string(i);
        Append(arrExpected, Lines({strInput + ":G 26", strInput + ":O 2048"}));
        if (i == 3)
            Append(arrExpected, Lines({"CH3:G 52", "CH3:O 2355"}));
    }
    // Without a lock-in board the hardware version is never read.
    arrExpected.push_back("BNCD 5");

    const std::vector<std::string> arrWire = WireUpTo(simulator, "BNCD 5");
    const auto first = std::find(arrWire.begin(), arrWire.end(), "SYS:T1?");
    ASSERT_NE(first, arrWire.end());
    EXPECT_EQ(std::vector<std::string>(first, arrWire.end()), arrExpected);
    EXPECT_TRUE(Boxes().empty());

    // The destructor stores the inputs and the outputs, and sends nothing.
    Settle(simulator, "BNCD 5");
    SetElectronics(nullptr);
    m_pUnit.reset();
    EXPECT_EQ(m_pIni->GetString("Tessarel Inputs", "Input 3 gain"), "2");
    EXPECT_EQ(m_pIni->GetString("Tessarel Inputs", "Input 3 offset"), "1.49902");
    EXPECT_EQ(m_pIni->GetString("Tessarel Inputs", "Input 1 gain"), "1");
    EXPECT_EQ(m_pIni->GetString("BNC Selection", "BNC D"), "5");
    EXPECT_TRUE(simulator.GetLineTexts().empty());
}

TEST_F(TessarelTest, DetectionCountsTheBoardsAndLeavesEverythingOff)
{
    BOOL bAtLeastOne = TRUE;
    BOOL bTwo = TRUE;
    // Nothing on the ports.
    EXPECT_FALSE(CTessarel::Detect(&bAtLeastOne, &bTwo));
    EXPECT_FALSE(bAtLeastOne);
    EXPECT_FALSE(bTwo);

    CControlUnitSimulator& simulator = AddWorkingUnit(1);
    simulator.SetReply("SYS:T1?", "1\r");
    EXPECT_TRUE(CTessarel::Detect(&bAtLeastOne, &bTwo));
    EXPECT_TRUE(bAtLeastOne);
    EXPECT_FALSE(bTwo);
    const std::vector<std::string> arrWire = WireUpTo(simulator, "HV:BS 1");
    ASSERT_GE(arrWire.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(arrWire.end() - 5, arrWire.end()),
              Lines({"HV:GX 0", "HV:GY 0", "HV:GZ 0", "HV:ON 0", "HV:BS 1"}));
    EXPECT_TRUE(CTessarel::Detect(nullptr, nullptr));
}

TEST_F(TessarelTest, UnitsThatFailEndStartUpWithoutALink)
{
    const CControlUnitSimulator::Mode modes[] = {CControlUnitSimulator::Mode::Silent,
                                                 CControlUnitSimulator::Mode::Garbage,
                                                 CControlUnitSimulator::Mode::Disconnect};
    for (const CControlUnitSimulator::Mode mode : modes)
    {
        m_units.clear();
        CControlUnitSimulator& simulator = AddWorkingUnit();
        simulator.SetMode(mode);
        EXPECT_FALSE(CTessarel::Detect(nullptr, nullptr)) << static_cast<int>(mode);

        m_pUnit = std::make_unique<CTessarel>();
        SetElectronics(m_pUnit.get());
        m_pUnit->Initialize(ActiveScanner());
        EXPECT_FALSE(m_pUnit->GetSerialDevice()->IsOpen()) << static_cast<int>(mode);
        // The start-up still set the members; no update was offered.
        EXPECT_EQ(m_pUnit->GetXGain(), 17);
        EXPECT_EQ(m_pUnit->GetLockInCount(), 0);
        EXPECT_TRUE(Boxes().empty());
        m_pUnit->Close();
        EXPECT_EQ(m_pUnit->GetSerialDevice(), nullptr);
    }
}
} // namespace

TEST_F(TessarelTest, TheFirstLockInSwitchesTheHighVoltageOffWithoutAskingTheVersionsAgain)
{
    CControlUnitSimulator& simulator = Connect();
    m_pUnit->AddLockIn(0, std::make_unique<CLockIn>(0));
    m_pUnit->GetLockIn(0)->Initialize();
    ASSERT_TRUE(simulator.WaitForLine("HV:ON 0", 1, WIRE_BOUND_MS));
    const std::vector<std::string> arrWire = simulator.GetLineTexts();
    EXPECT_EQ(std::find(arrWire.begin(), arrWire.end(), "sys:vers?"), arrWire.end());
}

// Before the lock-in boards, whether or not they have objects of their own: the unit tells its
// versions and serial number, keeps rear output D and is asked for its SECURE button.
TEST_F(TessarelTest, AUnitWithALockInBoardTellsItsVersionsAtStartUpWithTheNetworkedBoard)
{
    InstallNetworkedBoard();
    ExpectVersionsToldAtStartUp(true);
}

TEST_F(TessarelTest, AUnitWithALockInBoardTellsItsVersionsAtStartUpWithItsDynamicBoard)
{
    ExpectVersionsToldAtStartUp(false);
}
