#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "devices/DummyElectronics.h"
#include "devices/DynamicBoard.h"
#include "devices/DynamicMessages.h"
#include "devices/SerialDevice.h"
#include "devices/TessarelBench.h"
#include "devices/Vaxi.h"
#include "dsp/DspFirmware.h"

namespace
{
// The board with the model's filter lists loaded as its set-up loads them.
class CTestBoard : public CDynamicBoard
{
public:
    using CCommonLockIn::LoadFilterLists;
    using CDynamicBoard::CDynamicBoard;
};

bool IsBoardLine(const std::string& line)
{
    return line.compare(0, 3, "tap") == 0 || line == "vco:ampl?" || line == "vco:fas?" || line == "vco:div?";
}

// The dynamic boards' part of the wire: their commands and the read-back questions.
std::vector<std::string> BoardLines(const std::vector<std::string>& arrWire)
{
    std::vector<std::string> arrLines;
    std::copy_if(arrWire.begin(), arrWire.end(), std::back_inserter(arrLines), IsBoardLine);
    return arrLines;
}

// A control unit on a 19200 link, on which commands go in pieces and written values are read
// back, with both dynamic boards present; the board of unit 0 or 1 on its line.
class DynamicBoardTest : public TessarelBench
{
protected:
    void TearDown() override
    {
        m_pBoard.reset();
        TessarelBench::TearDown();
    }
    CControlUnitSimulator& ConnectUnit(int iSerialNumber = 5)
    {
        m_pUnit = std::make_unique<CTessarel>();
        SetElectronics(m_pUnit.get());
        CControlUnitSimulator& simulator = AddWorkingUnit(2, 19200);
        simulator.SetReply("sys:ser?", std::to_string(iSerialNumber) + "\r");
        m_pUnit->CreateSerialDevice();
        m_pUnit->GetSerialDevice()->OpenControlUnit();
        EXPECT_TRUE(m_pUnit->GetSerialDevice()->IsOpen());
        EXPECT_FALSE(m_pUnit->GetSerialDevice()->IsDirectMode());
        m_pUnit->ReadSerialNumber();
        m_pUnit->SetLockInPresent(0, true);
        m_pUnit->SetLockInPresent(1, true);
        Settle(simulator, "sys:ser?");
        return simulator;
    }
    CTestBoard& MakeBoard(int iUnit, double lfCrystalMHz = 32.0)
    {
        m_pBoard = std::make_unique<CTestBoard>(iUnit, m_pUnit->GetSerialDevice());
        m_pBoard->LoadFilterLists();
        m_pBoard->SetCrystalFrequency(lfCrystalMHz);
        return *m_pBoard;
    }
    // The board lines once the last expected one has come.
    static std::vector<std::string> BoardWire(CControlUnitSimulator& simulator, const std::string& lastLine)
    {
        const std::vector<std::string> arrLines = BoardLines(WireUpTo(simulator, lastLine));
        simulator.ClearRecords();
        return arrLines;
    }
    static std::vector<WPARAM> LockInCodes()
    {
        std::vector<WPARAM> arrCodes;
        for (const Broadcast_t& broadcast : BroadcastsOf(WM_LOCKIN_CHANGED))
            arrCodes.push_back(broadcast.wParam);
        return arrCodes;
    }

    std::unique_ptr<CTestBoard> m_pBoard;
};

TEST_F(DynamicBoardTest, EachSettingIsOneCommandWithTheUnitPrefixAndWrittenValuesAreReadBack)
{
    CControlUnitSimulator& simulator = ConnectUnit();
    SetDPRam(nullptr);
    CTestBoard& board = MakeBoard(0);

    EXPECT_EQ(board.SetFilterOut(700, TRUE), 688);
    EXPECT_EQ(board.GetFilterOut(), 688);
    EXPECT_EQ(BoardWire(simulator, "tap1:filtro:fre 689"), Lines({"tap1:filtro:fre 689"}));

    EXPECT_FLOAT_EQ(board.SetPhase(-30.0f, TRUE, TRUE), 330.0f);
    EXPECT_EQ(BoardWire(simulator, "vco:fas?"), Lines({"tap1:vco:fas 330.00", "vco:fas?"}));

    EXPECT_TRUE(board.SetAmplitude(0.5f, TRUE, FALSE));
    EXPECT_EQ(board.m_lfDivision, 10.0);
    EXPECT_EQ(BoardWire(simulator, "vco:div?"),
              Lines({"tap1:vco:ampl 0.50", "vco:ampl?", "tap1:vco:div 10", "vco:div?"}));
    // Exactly 0.1 V is in the lowest range.
    EXPECT_TRUE(board.SetAmplitude(0.1f, TRUE, FALSE));
    EXPECT_EQ(board.m_lfDivision, 100.0);
    EXPECT_FLOAT_EQ(board.GetAmplitude(), 0.1f);
    EXPECT_EQ(BoardWire(simulator, "vco:div?"),
              Lines({"tap1:vco:ampl 1.00", "vco:ampl?", "tap1:vco:div 100", "vco:div?"}));
    // An oscillator following its input gets its control mode again after an amplitude.
    board.SetControlOutput();
    EXPECT_TRUE(board.SetAmplitude(2.0f, FALSE, FALSE));
    EXPECT_EQ(BoardWire(simulator, "tap1:vco:con out"),
              Lines({"tap1:vco:con out", "tap1:vco:ampl 0.20", "vco:ampl?", "tap1:vco:div 1", "vco:div?",
                     "tap1:vco:con out"}));

    board.SetLowPassFilter(true, 34.0);
    board.SetLowPassFilter(false, -1.0);
    EXPECT_FALSE(board.IsLowPassFilterOn());
    EXPECT_EQ(board.GetLowPassFilterFrequency(), 34.0);
    EXPECT_EQ(BoardWire(simulator, "tap1:previo:pb:4"), Lines({"tap1:previo:pb:2", "tap1:previo:pb:4"}));

    board.SetGainIn(30, TRUE);
    board.SetGainOutX(3, FALSE);
    board.SetGainOutY(4, FALSE);
    EXPECT_TRUE(board.SetFrequency(123456, 1));
    board.SetPidRange(1);
    board.SetPidI(10.0f);
    EXPECT_TRUE(board.SetSweepStep(1000.0f));
    EXPECT_TRUE(board.SetSweepRatio(1.5f));
    board.SweepIncrement();
    board.SweepMultiply();
    board.SetControlManual();
    EXPECT_EQ(BoardWire(simulator, "tap1:vco:con man"),
              Lines({"tap1:Previo:Gain 30", "tap1:Fil:gx 3", "tap1:Fil:gy 4", "tap1:vco:frei 123456",
                     "tap1:pid:div 3", "tap1:pid:ti 10.0", "tap1:vco:barr:sa 1000.000 Hz",
                     "tap1:vco:barr:sr 1.500 Hz", "tap1:vco:barr:i", "tap1:vco:barr:m", "tap1:vco:con man"}));
    EXPECT_EQ(board.m_iGainIn, 30);
    EXPECT_FALSE(board.IsFrequencyExternalMode());
}

TEST_F(DynamicBoardTest, TheHighPassCommandWaitsForTheFirstInputMode)
{
    CControlUnitSimulator& simulator = ConnectUnit();
    CTestBoard& board = MakeBoard(0);
    for (const int iMode : {1, 2})
    {
        board.SetInputMode(iMode);
        board.SetHighPassFilter(false, 161.0);
        EXPECT_FALSE(board.IsHighPassFilterOn());
        EXPECT_EQ(board.GetHighPassFilterFrequency(), 161.0);
    }
    board.SetInputMode(0);
    EXPECT_EQ(BoardWire(simulator, "tap1:previo:pa 2"),
              Lines({"tap1:previo:pa 4", "tap1:previo:pa 1", "tap1:previo:pa 2"}));
    EXPECT_TRUE(board.IsHighPassFilterOn());
    // Every filter change is announced, sent or not.
    const std::vector<WPARAM> arrCodes = LockInCodes();
    EXPECT_EQ(std::count(arrCodes.begin(), arrCodes.end(), CCommonLockIn::LOCKIN_CHANGED_HIGH_PASS), 3);
    EXPECT_EQ(std::count(arrCodes.begin(), arrCodes.end(), CCommonLockIn::LOCKIN_CHANGED_INPUT_MODE), 3);
}

TEST_F(DynamicBoardTest, TheSecondUnitHasItsOwnPrefixAndTwoFiltersButTheFirstUnitsPid)
{
    CControlUnitSimulator& simulator = ConnectUnit();
    CTestBoard& board = MakeBoard(1);
    EXPECT_EQ(board.GetFilterCount(), 2);
    board.SetLowPassFilter(true, 106.0);
    EXPECT_EQ(board.GetLowPassFilterFrequency(), 34.0);
    board.SetHighPassFilter(true, 468.0);
    EXPECT_EQ(board.GetHighPassFilterFrequency(), 161.0);
    board.SetOutputAttenuation(0.098f);
    board.SetPidP(20.0f);
    // 20 x 0.781 / 0.098 kHz/V.
    EXPECT_EQ(BoardWire(simulator, "tap1:pid:kp 159.4"),
              Lines({"tap2:previo:pb:2", "tap2:previo:pa 2", "tap2:vco:des 00", "tap1:pid:kp 159.4"}));

    double tlfGains[10] = {};
    EXPECT_EQ(board.GetInputGainValues(tlfGains, 10), 6);
    EXPECT_EQ(std::vector<double>(tlfGains, tlfGains + 7), (std::vector<double>{1, 2, 3, 10, 30, 100, 0}));
    EXPECT_EQ(board.GetInputGainValues(nullptr, 10), 0);
    EXPECT_EQ(board.GetInputGainValues(tlfGains, 2), 2);
}

TEST_F(DynamicBoardTest, OutputFiltersSnapToTheNearerEntryAndTiesGoUp)
{
    ConnectUnit();
    const CTestBoard& board = MakeBoard(0);
    struct Case_t
    {
        int iHz;
        int iSnapped;
    };
    for (const Case_t& c : {Case_t{0, 10}, Case_t{14, 10}, Case_t{15, 19}, Case_t{8000, 8079},
                            Case_t{1750, 2660}, Case_t{700, 688}, Case_t{1000000, 93613}, Case_t{-5, 10}})
        EXPECT_EQ(board.SnapFilterOut(c.iHz), c.iSnapped) << c.iHz;
}

TEST_F(DynamicBoardTest, TheSensitivityListFollowsTheCrystalAndTheUnitsSerialNumber)
{
    struct Case_t
    {
        int iSerialNumber;
        double lfFirst;
        double lfLast;
    };
    // a = 32000 / 1310720 kHz/V: from a on for the newer units, from 2a on for the older.
    for (const Case_t& c : {Case_t{7, 0.024, 3.125}, Case_t{6, 0.049, 6.25}})
    {
        m_pBoard.reset();
        m_pUnit.reset();
        CControlUnitSimulator& simulator = ConnectUnit(c.iSerialNumber);
        CTestBoard& board = MakeBoard(0);
        EXPECT_EQ(board.SetOutputAttenuation(0.0f), 1.0f);
        EXPECT_FLOAT_EQ(board.GetOutputAttenuation(), static_cast<float>(c.lfFirst)) << c.iSerialNumber;
        board.SetOutputAttenuation(1000.0f);
        EXPECT_FLOAT_EQ(board.GetOutputAttenuation(), static_cast<float>(c.lfLast)) << c.iSerialNumber;
        // The first entry is code 07, the last 06.
        EXPECT_EQ(BoardWire(simulator, "tap1:vco:des 06"), Lines({"tap1:vco:des 07", "tap1:vco:des 06"}));
    }
}

TEST_F(DynamicBoardTest, TheSetUpSendsTheDefaultsTwiceThenStartsThePhaseLock)
{
    m_pIni->SetNumber("Dynamic settings", "Dynamic crystal frequency(MHz)", 32.0);
    CControlUnitSimulator& simulator = ConnectUnit();
    SetDPRam(nullptr);
    m_pBoard = std::make_unique<CTestBoard>(0, m_pUnit->GetSerialDevice());
    m_pBoard->Initialize();
    // 100 Hz of a 32 MHz crystal.
    const std::vector<std::string> arrDefaults = {
        "tap1:vco:frei 13421", "tap1:Previo:Gain 2", "tap1:Fil:gx 2",   "tap1:Fil:gy 2",
        "tap1:vco:ampl 0.50",  "vco:ampl?",          "tap1:vco:div 10", "vco:div?",
        "tap1:vco:fas 270.00", "vco:fas?",           "tap1:vco:des 00", "tap1:filtro:fre 8080",
        "tap1:previo:pb:4",    "tap1:previo:pa 3"};
    std::vector<std::string> arrExpected = arrDefaults;
    Append(arrExpected, arrDefaults);
    Append(arrExpected,
           Lines({"tap1:vco:con man", "tap1:pid:kp 159.4", "tap1:pid:ti 10.0", "tap1:pid:div 1"}));
    EXPECT_EQ(BoardWire(simulator, "tap1:pid:div 1"), arrExpected);
    EXPECT_NEAR(m_pBoard->GetCrystalFrequency(), 32.0, 1e-12);
}

TEST_F(DynamicBoardTest, WithTheMailboxTheBoardRunsAtFullScaleAndTheDspDacSetsTheAmplitude)
{
    CControlUnitSimulator& simulator = ConnectUnit();
    CTestBoard& board = MakeBoard(1);
    board.m_lfDivision = 10.0;
    EXPECT_TRUE(board.SetAmplitude(0.5f, TRUE, TRUE));
    EXPECT_EQ(board.m_lfDivision, 1.0);
    EXPECT_EQ(BoardWire(simulator, "vco:div?"),
              Lines({"tap2:vco:ampl 1.00", "vco:ampl?", "tap2:vco:div 1", "vco:div?"}));
    // 0.5 V x 3276.8 truncated, on the second unit's DAC.
    EXPECT_EQ(board.GetAmplitudeForDSP(), 1638);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 2, 1638), 0);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 1, 10), 0);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_WORD_ACTION, DO_SET_DAC_VALUE), 0);
    // Out of range words are held to the DAC's.
    EXPECT_TRUE(board.SetAmplitude(20.0f, FALSE, FALSE));
    EXPECT_EQ(board.GetAmplitudeForDSP(), 32767);
    const std::vector<Broadcast_t> arrChanges = BroadcastsOf(WM_LOCKIN_CHANGED);
    ASSERT_FALSE(arrChanges.empty());
    EXPECT_EQ(arrChanges[0].wParam, static_cast<WPARAM>(CCommonLockIn::LOCKIN_CHANGED_AMPLITUDE));
    EXPECT_FALSE(arrChanges[0].bSend);
}

TEST_F(DynamicBoardTest, TheOutputLinesAreTheDigitalBitsOfEachUnitAndLowMeansOn)
{
    ConnectUnit();
    CTestBoard& first = MakeBoard(0);
    first.SetOutputEnabled(false);
    EXPECT_EQ(m_pio.GetDigitalSignals() & (3 << 24), 1 << 24);
    first.SetOutputEnabled(true);
    EXPECT_EQ(m_pio.GetDigitalSignals() & (3 << 24), 0);
    CTestBoard second(1, m_pUnit->GetSerialDevice());
    second.SetOutputEnabled(false);
    EXPECT_EQ(m_pio.GetDigitalSignals() & (3 << 24), 1 << 25);
}

TEST_F(DynamicBoardTest, AReadBackThatNeverMatchesFailsAfterItsAttemptsAndAClosedLineAtOnce)
{
    CControlUnitSimulator& simulator = ConnectUnit();
    SetDPRam(nullptr);
    CTestBoard& board = MakeBoard(0);
    ASSERT_TRUE(board.SetAmplitude(0.5f, TRUE, FALSE));
    simulator.SetWrongReadBack(true);
    simulator.ClearRecords();

    EXPECT_FALSE(board.SetAmplitude(2.0f, TRUE, FALSE));
    EXPECT_FLOAT_EQ(board.GetAmplitude(), 0.5f);
    EXPECT_EQ(CountLogLines("[CSerialPortManager::Envia] Timeout exceeded. Expected: 0.20\n"), 1);
    const std::vector<std::string> arrLines = BoardLines(simulator.GetLineTexts());
    EXPECT_EQ(std::count(arrLines.begin(), arrLines.end(), "vco:ampl?"), SERIAL_ENVIA_ATTEMPTS);
    EXPECT_EQ(std::count(arrLines.begin(), arrLines.end(), "tap1:vco:div 1"), 0);
    EXPECT_EQ(Bars().back().strTitle, "Dynamic communication");

    // A phase that the board does not confirm is kept but not announced.
    const std::size_t changes = BroadcastsOf(WM_LOCKIN_CHANGED).size();
    EXPECT_FLOAT_EQ(board.SetPhase(45.0f, TRUE, TRUE), 45.0f);
    EXPECT_EQ(BroadcastsOf(WM_LOCKIN_CHANGED).size(), changes);

    simulator.Disconnect();
    EXPECT_FALSE(board.SetAmplitude(3.0f, TRUE, FALSE));
    EXPECT_EQ(CountLogLines("[CSerialPortManager::Envia] Timeout exceeded. Expected: 0.30\n"), 0);
}

TEST_F(DynamicBoardTest, UnitsWithoutTheTextCommandLineSkipEveryCommand)
{
    // The serial high-voltage unit gives its boards no line and is not the text-command unit.
    CVaxi vaxi;
    SetElectronics(&vaxi);
    vaxi.SetLockInPresent(0, true);
    std::unique_ptr<CCommonLockIn> pBoard(vaxi.CreateLockIn(0));
    ASSERT_NE(pBoard, nullptr);
    EXPECT_TRUE(pBoard->IsTextCommandBoard());
    EXPECT_EQ(pBoard->SetFilterOut(700, TRUE), 0);
    EXPECT_EQ(pBoard->GetFilterOut(), 0);
    EXPECT_FALSE(pBoard->SetAmplitude(0.5f, TRUE, FALSE));
    EXPECT_FALSE(pBoard->SetDivision(10.0, TRUE));
    EXPECT_FALSE(pBoard->SetFrequency(1000, 1));
    EXPECT_EQ(pBoard->SetOutputAttenuation(0.098f), 0.0f);
    EXPECT_FALSE(pBoard->SetSweepStep(10.0f));
    pBoard->SetLowPassFilter(true, 34.0);
    EXPECT_FALSE(pBoard->IsLowPassFilterOn());
    pBoard.reset();
    SetElectronics(nullptr);

    // The simulated unit has no line either, but its boards take every value as confirmed.
    CDummyElectronics simulation;
    SetElectronics(&simulation);
    simulation.DetectLockIns();
    CDynamicBoard board(0, nullptr);
    EXPECT_TRUE(board.SetAmplitude(0.5f, TRUE, FALSE));
    EXPECT_FLOAT_EQ(board.GetAmplitude(), 0.5f);
    EXPECT_FLOAT_EQ(board.SetPhase(90.0f, TRUE, TRUE), 90.0f);
    const std::vector<WPARAM> arrCodes = LockInCodes();
    EXPECT_NE(std::find(arrCodes.begin(), arrCodes.end(), CCommonLockIn::LOCKIN_CHANGED_PHASE),
              arrCodes.end());
    SetElectronics(nullptr);
}
} // namespace
