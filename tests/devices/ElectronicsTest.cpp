#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "ElectronicsTestFixture.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/DummyElectronics.h"
#include "devices/LockIn.h"
#include "dsp/DspFirmware.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "foundation/ZoltMessages.h"

namespace
{
// The simulated unit with its shared state open to the test, and a SECURE button the test
// presses: it reads as pressed for the next m_iPressedReads questions.
class CTestUnit : public CDummyElectronics
{
public:
    bool IsSecureButtonPressed() override
    {
        ++m_iSecureQuestions;
        return m_iPressedReads-- > 0;
    }
    void SetSerialNumber(int iSerial) { m_iSerialNumber = iSerial; }
    void SetMaxYGain(int iMaximum) { m_iMaxYGain = iMaximum; }

    int m_iPressedReads = 0;
    int m_iSecureQuestions = 0;
};

int Parameter(int i)
{
    return DPRAM_FIRST_INT_PARAMETER + i;
}

// The action codes the host wrote into the mailbox, in order.
std::vector<int> Actions(const CScriptedDsp& board)
{
    std::vector<int> arrActions;
    for (const auto& [iWord, iValue] : board.GetTransfers())
        if (iWord == DPRAM_WORD_ACTION)
            arrActions.push_back(iValue);
    return arrActions;
}

bool Contains(const std::vector<int>& arrValues, int iValue)
{
    return std::find(arrValues.begin(), arrValues.end(), iValue) != arrValues.end();
}

class UnitTest : public ElectronicsTest
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        SetElectronics(&m_unit);
    }

    CTestUnit m_unit;
};

TEST_F(UnitTest, GainIndicesStayWithinZeroAndTheAxisMaximum)
{
    struct Case_t
    {
        double lfMaxXYValue;
        int iIndex;
        int iKept;
    };
    const Case_t cases[] = {
        {15.0, 300, 255}, {15.0, -4, 0}, {15.0, 17, 17}, {7.5, 200, 127}, {7.5, 127, 127}};
    for (const Case_t& test : cases)
    {
        m_unit.SetMaxXYGainValue(test.lfMaxXYValue);
        EXPECT_EQ(m_unit.SetXGain(test.iIndex, true, false), test.iKept) << test.iIndex;
        EXPECT_EQ(m_unit.SetYGain(test.iIndex, false, false), test.iKept) << test.iIndex;
        EXPECT_EQ(m_unit.GetXGain(), test.iKept);
        EXPECT_EQ(m_unit.SetZGain(test.iIndex, false, false), std::max(0, std::min(test.iIndex, 255)));
    }
    EXPECT_DOUBLE_EQ(CElectronics::RoundGainValue(1.02, false), 1.0);
    EXPECT_DOUBLE_EQ(CElectronics::RoundGainValue(1.02, true), 18 * 15.0 / 255.0);
}

TEST_F(UnitTest, DigitalBitsWrapAndTheDetectorPowerIsBitZeroInverted)
{
    m_unit.SetDigitalSignalBit(33, true);
    EXPECT_EQ(m_unit.GetDigitalSignals(), 2);
    m_unit.SetPositionDetectorPower(false);
    EXPECT_EQ(m_unit.GetDigitalSignals(), 3);
    m_unit.SetPositionDetectorPower(true);
    EXPECT_EQ(m_unit.GetDigitalSignals(), 2);
}

TEST_F(UnitTest, HardwareZOffsetCannotBeSwitchedOffOnAPartialZRange)
{
    m_piezo.m_lfZRangeFactor = 0.5;
    EXPECT_TRUE(m_unit.SetHardwareZOffset(true));
    EXPECT_FALSE(m_unit.SetHardwareZOffset(false));
    EXPECT_TRUE(m_unit.IsHardwareZOffset());
    m_piezo.m_lfZRangeFactor = 1.0;
    EXPECT_TRUE(m_unit.SetHardwareZOffset(false));
    EXPECT_FALSE(m_unit.IsHardwareZOffset());
    EXPECT_FALSE(m_unit.SetHardwareZOffset(false));
}

TEST_F(UnitTest, SimulatedStartUpOnAHalfRangeScanner)
{
    m_piezo.m_lfXYRangeFactor = 0.5;
    m_unit.Initialize(ActiveScanner());
    EXPECT_EQ(m_unit.GetMaxXGain(), 127);
    EXPECT_EQ(m_unit.GetMaxYGain(), 127);
    EXPECT_EQ(m_unit.GetMaxZGain(), 255);
    EXPECT_EQ(m_unit.GetXGain(), 17);
    EXPECT_EQ(m_unit.GetYGain(), 17);
    EXPECT_EQ(m_unit.GetZGain(), 17);
    EXPECT_TRUE(m_unit.IsHardwareZOffset());
    // An AFM head without high-voltage bias leaves the switch off.
    EXPECT_FALSE(m_unit.GetBiasSwitch());
    EXPECT_EQ(m_unit.GetModelName(), "Tessarel (SIM)");
    EXPECT_EQ(m_unit.GetLockInCount(), 2);
    // Without the networked board both units are text-command boards, which the simulation
    // takes as present.
    ASSERT_NE(m_unit.GetLockIn(1), nullptr);
    EXPECT_TRUE(m_unit.GetLockIn(1)->IsTextCommandBoard());
    EXPECT_EQ(m_unit.GetSoftwareVersion(), "Simulation");
    EXPECT_EQ(m_unit.GetHardwareVersion(), "Simulation");
    EXPECT_TRUE(m_unit.IsSimulation());
    EXPECT_TRUE(Boxes().empty());
    // Without piezo settings the maxima stay.
    m_unit.Initialize(nullptr);
    EXPECT_EQ(m_unit.GetMaxXGain(), 127);
}

TEST_F(UnitTest, StartUpSwitchesTheBiasByTheHead)
{
    struct Case_t
    {
        const char* pszApproach;
        bool bAllowed;
        bool bAtStart;
        bool bLowVoltage;
        bool bSwitch;
    };
    const Case_t cases[] = {{"Multiple Motor", true, true, false, true},
                            {"Multiple Motor", true, false, false, false},
                            {"UNISOKU", false, false, false, true},
                            {"NC-AFM Interface", false, false, true, false},
                            {"Multiple Motor", false, true, false, false}};
    for (const Case_t& test : cases)
    {
        m_head.m_strApproach = test.pszApproach;
        m_head.m_bHighVoltageBiasAllowed = test.bAllowed;
        m_head.m_bHighVoltageBiasAtStart = test.bAtStart;
        m_head.m_bLowVoltageControlUnit = test.bLowVoltage;
        m_unit.Initialize(ActiveScanner());
        EXPECT_EQ(m_unit.GetBiasSwitch(), test.bSwitch) << test.pszApproach;
    }
    // The two interfaces never take the bias through the switch.
    EXPECT_FALSE(m_unit.IsHighVoltageBiasActive());
    SetHeadSettings(nullptr);
    m_unit.Initialize(ActiveScanner());
    EXPECT_FALSE(m_unit.GetBiasSwitch());
}

TEST_F(UnitTest, VersionReportNamesTheModelAndTheSerialNumberWhenKnown)
{
    EXPECT_EQ(m_unit.GetVersionReport(false),
              "Tessarel (SIM) hardware: Simulation\nTessarel (SIM) software: Simulation\n");
    m_unit.SetSerialNumber(12);
    EXPECT_EQ(m_unit.GetVersionReport(true), "\xB7 Tessarel (SIM) hardware: Simulation\n"
                                             "\xB7 Tessarel (SIM) software: Simulation\n"
                                             "\xB7 Serial number: 12\n");
}

TEST_F(UnitTest, RequiredFirmwareFollowsTheApproach)
{
    m_head.m_strApproach = "Multiple Piezomotor";
    EXPECT_DOUBLE_EQ(m_unit.GetRequiredFirmwareVersion(), 3.02011);
    EXPECT_EQ(m_unit.GetRequiredFirmwareText(), "3.2.1 27/03/12\r");
    m_head.m_strApproach = "Multiple Motor";
    EXPECT_DOUBLE_EQ(m_unit.GetRequiredFirmwareVersion(), 2.0007);
    EXPECT_EQ(m_unit.GetRequiredFirmwareText(), "2.0.7 06/07/11\r");
    SetHeadSettings(nullptr);
    EXPECT_DOUBLE_EQ(m_unit.GetRequiredFirmwareVersion(), 2.0007);
}

TEST_F(UnitTest, SecureWarningShowsOnlyWhilePressed)
{
    m_unit.WarnSecureButtonPressed("the tests", false, true);
    EXPECT_TRUE(Boxes().empty());

    // Repeated until released: pressed for two questions, released at the third.
    m_unit.m_iPressedReads = 2;
    m_unit.WarnSecureButtonPressed("the tests", false, true);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(
        Boxes()[0].strText,
        "WARNING. You probably have pressed the \"SECURE\" button in your control unit.\nIt is highly "
        "recommended to unpress it before the tests or your system can be damaged.\nPlease unpress it and "
        "press OK.");
    EXPECT_EQ(m_unit.m_iSecureQuestions, 4);

    // Once a run: a ticked "Do not show again" keeps later warnings away.
    m_bTickCheckBox = true;
    m_unit.m_iPressedReads = 1;
    m_unit.WarnSecureButtonPressed("approaching", true, false);
    EXPECT_EQ(Boxes().size(), 3u);
    m_unit.m_iPressedReads = 1;
    m_unit.WarnSecureButtonPressed("approaching", true, false);
    EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(UnitTest, LaserTellsThePanelsEveryTimeAndDrivesTheBoardLine)
{
    constexpr int LASER_WORD = 1 << 26;
    m_unit.SetLaser(true, false, false);
    m_unit.SetLaser(true, false, true);
    const std::vector<Broadcast_t> arrLaser = BroadcastsOf(WM_LASER_SWITCH_CHANGED);
    ASSERT_EQ(arrLaser.size(), 2u);
    EXPECT_EQ(arrLaser[0].wParam, 1u);
    EXPECT_TRUE(arrLaser[0].bSend);
    EXPECT_FALSE(arrLaser[1].bSend);
    EXPECT_TRUE(m_unit.IsLaserOn());
    EXPECT_EQ(m_pio.GetDigitalSignals(), LASER_WORD);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(Parameter(1), LASER_WORD), 1);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL), 2);

    // Deferred: the line is kept for the next write, the board is not touched.
    m_pScriptedBoard->ClearTransfers();
    m_unit.SetLaser(false, true, false);
    EXPECT_EQ(m_pio.GetDigitalSignals(), 0);
    EXPECT_TRUE(m_pScriptedBoard->GetTransfers().empty());

    m_unit.EnableLaserControl(false);
    const std::vector<Broadcast_t> arrEnable = BroadcastsOf(WM_LASER_CONTROL_ENABLE);
    ASSERT_EQ(arrEnable.size(), 1u);
    EXPECT_EQ(arrEnable[0].wParam, 0u);
    EXPECT_TRUE(arrEnable[0].bSend);
    EXPECT_FALSE(m_unit.IsLaserControlEnabled());
}

TEST_F(UnitTest, XYGainValueBecomesAClampedIndexOnBothAxes)
{
    m_unit.SetXGain(17, true, false);
    EXPECT_DOUBLE_EQ(m_unit.SetXYGainValue(1.0, false), 1.0);
    EXPECT_TRUE(BroadcastsOf(WM_XY_GAIN_CHANGED).empty());

    EXPECT_DOUBLE_EQ(m_unit.SetXYGainValue(2.0, false), 2.0);
    EXPECT_EQ(m_unit.GetXGain(), 34);
    EXPECT_EQ(m_unit.GetYGain(), 34);
    EXPECT_EQ(BroadcastsOf(WM_XY_GAIN_CHANGED).size(), 1u);

    m_unit.SetMaxYGain(127);
    EXPECT_DOUBLE_EQ(m_unit.SetXYGainValue(20.0, true), 127 * 15.0 / 255.0);
    EXPECT_EQ(m_unit.GetXGain(), 127);
    EXPECT_EQ(m_unit.GetYGain(), 127);
}

TEST_F(UnitTest, ZGainValueThatKeepsTheIndexGivesTheGainInForce)
{
    m_unit.SetZGain(17, false, false);
    EXPECT_DOUBLE_EQ(m_unit.SetZGainValue(1.02, false), 1.0);
    // Above the maximum, clamped to the index in force.
    m_unit.SetMaxZGainValue(0.5);
    m_unit.SetZGain(8, false, false);
    EXPECT_DOUBLE_EQ(m_unit.SetZGainValue(3.0, false), 8 * 15.0 / 255.0);
    m_unit.SetMaxZGainValue(15.0);
    EXPECT_DOUBLE_EQ(m_unit.SetZGainValue(3.0, false), 3.0);
    EXPECT_EQ(m_unit.GetZGain(), 51);
    // Without keeping the tip the feedback is not touched.
    const std::vector<int> arrActions = Actions(*m_pScriptedBoard);
    EXPECT_FALSE(Contains(arrActions, DO_REMOVE_FEEDBACK));
    EXPECT_FALSE(Contains(arrActions, DO_PUT_FEEDBACK));
}

TEST_F(UnitTest, KeepingTheTipPausesTheFeedbackOnlyWhileItRuns)
{
    m_settings.m_bChangeZOffsetWithZGain = true;
    m_unit.SetZGain(17, false, false);
    m_unit.SetZGainValue(2.0, true);
    std::vector<int> arrActions = Actions(*m_pScriptedBoard);
    ASSERT_TRUE(Contains(arrActions, DO_REMOVE_FEEDBACK));
    ASSERT_TRUE(Contains(arrActions, DO_PUT_FEEDBACK));
    EXPECT_LT(std::find(arrActions.begin(), arrActions.end(), DO_REMOVE_FEEDBACK),
              std::find(arrActions.begin(), arrActions.end(), DO_PUT_FEEDBACK));
    EXPECT_TRUE(Contains(arrActions, DO_CHANGE_Z_OFFSET));
    // 15 / Z gain for the board: 7.5.
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_FIRST_FLOAT_PARAMETER + 39, std::bit_cast<int>(7.5f)),
              1);

    // A loop that is off is neither taken out nor put back.
    m_pScriptedBoard->ClearTransfers();
    m_feedback.m_iFeedback = 0;
    m_unit.SetZGainValue(3.0, true);
    arrActions = Actions(*m_pScriptedBoard);
    EXPECT_FALSE(Contains(arrActions, DO_REMOVE_FEEDBACK));
    EXPECT_FALSE(Contains(arrActions, DO_PUT_FEEDBACK));
    EXPECT_EQ(m_unit.GetZGain(), 51);
}

TEST_F(UnitTest, ZOffsetGoesToTheBoardOnlyWhenItChanges)
{
    m_piezo.m_iZOffsetDAC = 100;
    m_unit.SetZOffset(1.0, false, false, false, false);
    m_unit.SetZOffset(1.0, false, false, false, false);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(Parameter(37), 3276 + 100), 1);
    EXPECT_DOUBLE_EQ(m_offsets.GetZOffset(), 1.0);
    EXPECT_TRUE(Actions(*m_pScriptedBoard).empty());

    // Applied now: paused, then the change with its two parameters.
    m_unit.SetZOffset(-1.0, true, false, true, false);
    EXPECT_EQ(Actions(*m_pScriptedBoard), (std::vector<int>{DO_PAUSE_DSP, DO_CHANGE_Z_OFFSET}));
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(Parameter(1), -3276 + 100), 1);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(Parameter(2), 1), 1);

    // Clamped to the offset room: 140 V x 218.45333 units.
    m_unit.SetZOffset(1000.0, false, true, false, false);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(Parameter(37), 30583 + 100), 1);
}

TEST_F(UnitTest, ZOffsetRoomFollowsTheScannerRange)
{
    struct Case_t
    {
        double lfRangeFactor;
        int iAuxMode;
        bool bLowVoltage;
        double lfGain;
        double lfVolts;
    };
    const Case_t cases[] = {{0.5, 0, false, 3.0, 45.0},
                            {0.5, 2, false, 3.0, 75.0},
                            {1.0, 0, false, 3.0, 140.0},
                            {1.0, 0, true, 3.0, 150.0}};
    for (const Case_t& test : cases)
    {
        m_piezo.m_lfZRangeFactor = test.lfRangeFactor;
        m_piezo.m_iAuxZScannerMode = test.iAuxMode;
        m_head.m_bLowVoltageControlUnit = test.bLowVoltage;
        EXPECT_DOUBLE_EQ(m_unit.GetMaxZOffsetVolts(test.lfGain), test.lfVolts);
    }
    // A negative gain stands for the current one.
    m_piezo.m_lfZRangeFactor = 0.5;
    m_piezo.m_iAuxZScannerMode = 0;
    m_unit.SetZGain(51, false, false);
    EXPECT_DOUBLE_EQ(m_unit.GetMaxZOffsetVolts(-1.0), 45.0);
    EXPECT_EQ(m_unit.GetMaxZOffsetDAC(), static_cast<int>(45.0 * 218.45333));
}

TEST_F(UnitTest, ApproachSignalIsLowWhileApproachingAndOnTwoHeads)
{
    constexpr int APPROACH_LINE = 1 << 17;
    struct Case_t
    {
        const char* pszApproach;
        bool bApproaching;
        int iWord;
        int iWrites;
    };
    const Case_t cases[] = {{"Multiple Motor", false, APPROACH_LINE, 1},
                            {"Multiple Motor", true, 0, 1},
                            {"Omicron NC-AFM", false, 0, 1},
                            {"Low temperature ZQK", false, 0, 1},
                            {"Veeco", false, 0, 0}};
    for (const Case_t& test : cases)
    {
        m_pio.SetDigitalSignal(17, false, false, false, false);
        m_pScriptedBoard->ClearTransfers();
        m_head.m_strApproach = test.pszApproach;
        CElectronics::SetApproachSignal(test.bApproaching);
        EXPECT_EQ(m_pio.GetDigitalSignals(), test.iWord) << test.pszApproach;
        EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL), test.iWrites)
            << test.pszApproach;
    }
}

TEST_F(UnitTest, DumpListsBothLockInSlots)
{
    m_unit.AddLockIn(1, std::make_unique<CLockIn>(1));
    CDumpFile file;
    CDump dump;
    dump.SetDumpFile(&file);
    m_unit.WriteDump(&dump, "unit");
    dump.SetDumpFile(nullptr);
    const CArray<CString>& arrLines = file.GetTreeLines();
    ASSERT_EQ(arrLines.GetSize(), 3);
    EXPECT_GE(arrLines[0].Find("id:'id_unit_1'"), 0);
    EXPECT_GE(arrLines[0].Find("m_tpLockIns [ size: 2 ]"), 0);
    EXPECT_GE(arrLines[1].Find("node_unit_1.insert({text:'m_tpLockIns[0] (CCommonLockIn): NULL'"), 0);
    EXPECT_GE(arrLines[1].Find("#0046ff"), 0);
    EXPECT_GE(arrLines[2].Find("m_tpLockIns[1] (CCommonLockIn): 0x"), 0);
    EXPECT_GE(arrLines[2].Find("#000000"), 0);
}

} // namespace
