#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"

namespace
{
constexpr int PARAMETER_WORD = DPRAM_FIRST_INT_PARAMETER;
constexpr int FLOAT_WORD = 403;

// The scan, the scanner and the microscope object on a scripted board of a chosen sampling
// frequency, with its mailbox.
class MicroMovesTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_topo.m_lfXYGain = 1.0;
        m_topo.m_lfZGain = 1.0;
        m_topo.SetSize(500.0);
        m_topo.m_iPoints = 128;
        m_topo.m_lfFrequency = 2.0;
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetScanOptions(&m_options);
        SetPlaneScan(&m_plane);
        m_pMicro = std::make_unique<CMicro>();
        SetMicro(m_pMicro.get());
    }
    void TearDown() override
    {
        SetDPRam(nullptr);
        m_pDPRam.reset();
        SetDsp(nullptr);
        m_pBoard.reset();
        SetMicro(nullptr);
        m_pMicro.reset();
        SetPlaneScan(nullptr);
        SetScanOptions(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        ZoltAppTest::TearDown();
    }
    void InstallBoard(double lfSamplingFrequency, DWORD dwResponseTimeoutMs = 5000)
    {
        SetDPRam(nullptr);
        m_pDPRam.reset();
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = lfSamplingFrequency;
        options.dwResponseTimeoutMs = dwResponseTimeoutMs;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        m_pBoard->m_iNumPoints = 128;
        SetDsp(m_pBoard.get());
        m_pDPRam = std::make_unique<CDPRam>();
        SetDPRam(m_pDPRam.get());
    }
    // The board's word as the host left it (the board takes only words that change).
    int Word(int iWord) const
    {
        int iValue = 0;
        m_pBoard->ReadDPRam(iWord, &iValue);
        return iValue;
    }
    float SentFloat(int iFloat) const { return std::bit_cast<float>(Word(FLOAT_WORD + iFloat)); }
    int SentParameter(int iParameter) const { return Word(PARAMETER_WORD + iParameter); }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CScanOptions m_options;
    CPlaneScan m_plane;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    std::unique_ptr<CDPRam> m_pDPRam;
};
} // namespace

TEST_F(MicroMovesTest, TheStepFollowsTheSpeedTheScanOrItsFloor)
{
    struct
    {
        const char* pszCase;
        double lfSize;
        double lfSpeed;
        double lfSamplingFrequency;
        bool bJumping;
        int iBoardPoints;
        double lfStep;
    } const cases[] = {
        // 500 nm at 100 nm/V is 5 V, 16384 DAC units: forward and back at 2 Hz over 10 kHz.
        {"scan speed", 500.0, 0.0, 10000.0, false, 128, 16384.0 / 10000.0 * 2.0 * 2.0},
        // Above the floor of 131072 / (5 x 1 MHz).
        {"a fast board", 500.0, 0.0, 1e6, false, 128, 16384.0 / 1e6 * 2.0 * 2.0},
        {"null amplitude", 0.0, 0.0, 100000.0, false, 128, 10.0},
        {"null amplitude raised to the floor", 0.0, 0.0, 1000.0, false, 128, 131072.0 / 5000.0},
        // 250 nm/s is 2.5 V/s, 8192 DAC units a second.
        {"a speed of its own", 500.0, 250.0, 8192.0, false, 128, 1.0},
        // Jumping: the amplitude over the points per line, in integer division.
        {"jumping", 500.0, 0.0, 100.0, true, 128, static_cast<double>(16384 / 128)},
        {"jumping without points", 500.0, 0.0, 100.0, true, 0, 131072.0 / 500.0},
    };
    for (const auto& test : cases)
    {
        InstallBoard(test.lfSamplingFrequency);
        m_pBoard->m_iNumPoints = test.iBoardPoints;
        m_topo.SetSize(test.lfSize);
        m_options.m_bJumpingMode = test.bJumping;
        const double lfExpected =
            test.lfSpeed == 0.0 && test.lfStep < 131072.0 / (5.0 * test.lfSamplingFrequency)
                ? 131072.0 / (5.0 * test.lfSamplingFrequency)
                : test.lfStep;
        EXPECT_NEAR(m_pMicro->ComputeMoveStep(test.lfSpeed), lfExpected, 1e-9) << test.pszCase;
        ASSERT_TRUE(m_pMicro->ComputeMoveXYParameters(test.lfSpeed)) << test.pszCase;
        EXPECT_FLOAT_EQ(SentFloat(68), static_cast<float>(lfExpected)) << test.pszCase;
        EXPECT_EQ(SentParameter(238), test.bJumping ? 1 : 0) << test.pszCase;
    }
}

TEST_F(MicroMovesTest, TheMoveWordsOfAChosenScan)
{
    InstallBoard(20000.0);
    m_piezo.m_iFastSlowRatio = 150;
    m_plane.m_bActive = true;
    ASSERT_TRUE(m_pMicro->SetMoveXYParameters(-300, 700, 5, 0.0, -1));
    // The fast amplitude of 500 nm, the slow one times the ratio 1.5, the Y increment over the
    // scan's 128 lines.
    EXPECT_EQ(SentParameter(60), 16384);
    EXPECT_EQ(SentParameter(58), 24576);
    EXPECT_FLOAT_EQ(SentFloat(8), 16384.0f / 128.0f);
    EXPECT_FLOAT_EQ(SentFloat(68), static_cast<float>(16384.0 / 20000.0 * 2.0 * 2.0));
    EXPECT_EQ(SentParameter(238), 0);
    for (int i = 239; i <= 244; ++i)
        EXPECT_EQ(SentParameter(i), 0) << i;
    // The plane alone drives Z without the retrace's second pass.
    EXPECT_EQ(SentParameter(14), 2);
    EXPECT_EQ(SentParameter(234), -300);
    EXPECT_EQ(SentParameter(235), 700);
    EXPECT_EQ(SentParameter(237), 5);
    EXPECT_EQ(SentParameter(248), -1);

    m_options.m_bRetraceMode = true;
    ASSERT_TRUE(m_pMicro->PrepareMoveXY(0.0));
    EXPECT_EQ(SentParameter(14), 0);

    // The jumping settings' words go with every move.
    CJumpingSettings jumping;
    jumping.SetJumpSample(12);
    jumping.SetNonContactDelay(4);
    jumping.SetControlCycles(9);
    jumping.m_bBiasAlwaysOn = true;
    jumping.m_lfJumpOff = 20.0;
    SetJumpingSettings(&jumping);
    ASSERT_TRUE(m_pMicro->PrepareMoveXY(0.0));
    // A jumping move at a speed of its own advances once a point: (4 + 2 x 12) samples of the
    // second interrupt (1 Hz on this board) and 9 of 20 kHz; 100 nm/V over 20 V is 65536 units.
    m_options.m_bJumpingMode = true;
    EXPECT_NEAR(m_pMicro->ComputeMoveStep(250.0), 250.0 * (28.0 + 9.0 / 20000.0) / 2000.0 * 65536.0, 1e-6);
    m_options.m_bJumpingMode = false;
    SetJumpingSettings(nullptr);
    EXPECT_EQ(SentParameter(239), 12);
    EXPECT_EQ(SentParameter(240), static_cast<int>(m_pMicro->ZNanometersToDAC(-20.0, true, true)));
    EXPECT_EQ(SentParameter(241), jumping.GetNonContactIndex());
    EXPECT_EQ(SentParameter(242), 1);
    EXPECT_EQ(SentParameter(243), 4);
    EXPECT_EQ(SentParameter(244), 9);
}

TEST_F(MicroMovesTest, WithoutASamplingFrequencyNoMoveIsPrepared)
{
    for (const double lfFrequency : {0.0, -5.0})
    {
        InstallBoard(lfFrequency);
        EXPECT_DOUBLE_EQ(m_pMicro->ComputeMoveStep(0.0), 0.0);
        EXPECT_FALSE(m_pMicro->ComputeMoveXYParameters(100.0)) << lfFrequency;
        EXPECT_FALSE(m_pMicro->MoveXYToColumnRow(1, 2, FALSE)) << lfFrequency;
        EXPECT_TRUE(m_pBoard->GetTransfers().empty()) << lfFrequency;
    }
}

TEST_F(MicroMovesTest, MovesOfANullScanAreSkippedWhereAsked)
{
    InstallBoard(10000.0);
    m_topo.SetSize(0.0);
    EXPECT_TRUE(m_pMicro->MoveXYToImageCenter(0.0));
    EXPECT_TRUE(m_pMicro->MoveXYToLineCenter());
    EXPECT_TRUE(m_pMicro->MoveXYToLineLeft());
    EXPECT_TRUE(m_pBoard->GetTransfers().empty());

    // The column and row move goes unless asked to skip.
    EXPECT_TRUE(m_pMicro->MoveXYToColumnRow(3, 4, FALSE));
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_COLUMN_ROW), 1);
    EXPECT_EQ(SentParameter(234), 3);

    m_topo.SetSize(500.0);
    EXPECT_TRUE(m_pMicro->MoveXYToImageCenter(0.0));
    EXPECT_EQ(SentParameter(234), 64);
    EXPECT_EQ(SentParameter(235), 64);
}

TEST_F(MicroMovesTest, AMoveThatReadsGivesHalfItsCountFromTheNextBlockOrNull)
{
    struct
    {
        const char* pszCase;
        int iCount;
        std::vector<int> arrBlock;    // empty: no block comes
        std::vector<int> arrExpected; // empty: null
    } const cases[] = {
        {"half of the count", 4, {7, 8, 9}, {7, 8, 0, 0}},
        {"no more than the block holds", 6, {5}, {5, 0, 0, 0, 0, 0}},
        {"no block in the bound", 4, {}, {}},
    };
    for (const auto& test : cases)
    {
        InstallBoard(10000.0, 300);
        if (!test.arrBlock.empty())
            m_pBoard->SetResponse({DO_MOVE_XY, true, 0, {{CScriptedDsp::MakeBlock(1, test.arrBlock)}}});
        const std::unique_ptr<int[]> piData =
            m_pMicro->MoveXYToDACPointAndReadChannelData(-40, 90, 0.0, test.iCount, 3);
        EXPECT_EQ(SentParameter(234), -40) << test.pszCase;
        EXPECT_EQ(SentParameter(235), 90) << test.pszCase;
        EXPECT_EQ(SentParameter(248), 3) << test.pszCase;
        EXPECT_GE(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_MOVE_XY), 0) << test.pszCase;
        if (test.arrExpected.empty())
        {
            EXPECT_EQ(piData, nullptr) << test.pszCase;
            EXPECT_TRUE(LogContains("[MoveXYToDACPointAndReadChannelData] No Data")) << test.pszCase;
            // The board is told to leave the move.
            EXPECT_EQ(m_pBoard->GetTransfers().back(),
                      std::make_pair(DPRAM_WORD_ACTION, static_cast<int>(DO_NOTHING)))
                << test.pszCase;
            continue;
        }
        ASSERT_NE(piData, nullptr) << test.pszCase;
        EXPECT_EQ(std::vector<int>(piData.get(), piData.get() + test.iCount), test.arrExpected)
            << test.pszCase;
    }

    // Nothing to read: nothing is sent.
    for (const int iCount : {0, -1})
    {
        InstallBoard(10000.0, 300);
        EXPECT_EQ(m_pMicro->MoveXYToDACPointAndReadChannelData(1, 2, 0.0, iCount, 0), nullptr) << iCount;
        EXPECT_TRUE(m_pBoard->GetTransfers().empty()) << iCount;
    }
}

TEST_F(MicroMovesTest, AMoveToAPointBecomesTheCurrentPointOnlyWhileTheScanIsHeld)
{
    // The scan runs: the move is posted without waiting, and the point is the scan's.
    InstallBoard(10000.0, 300);
    m_pBoard->SetNoEcho(DO_MOVE_XY);
    m_pMicro->SetCurrentPoint(3, 4);
    ASSERT_TRUE(m_pMicro->MoveXYToPoint({-250, 400, 0.0, false, 1}));
    EXPECT_EQ(SentParameter(234), -250);
    EXPECT_EQ(SentParameter(235), 400);
    EXPECT_EQ(SentParameter(236), 1);
    EXPECT_EQ(SentParameter(248), -1);
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_MOVE_XY);
    EXPECT_EQ(m_pMicro->GetCurrentPoint().x, 3);

    // Waiting on a board that never takes it: refused in the board's bound.
    EXPECT_FALSE(m_pMicro->MoveXYToPoint({10, 20, 0.0, true, 0}));
    EXPECT_TRUE(LogContains("[CMicro::MoveXYToPoint] The board did not take the move to (10, 20)"));

    // The scan held: the board's Z is read there, the board keeps the move, and the tip is there.
    InstallBoard(10000.0, 300);
    m_pMicro->m_bAcquisitionStopped = true;
    m_pMicro->SetCurrentPoint(3, 4);
    ASSERT_TRUE(m_pMicro->MoveXYToPoint({-250, 400, 0.0, true, 0}));
    const int iMove = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_MOVE_XY);
    ASSERT_GE(iMove, 0);
    EXPECT_GT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_Z_FROM_DSP), iMove);
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_MOVE_XY);
    EXPECT_EQ(m_pMicro->GetCurrentPoint().x, -250);
    EXPECT_EQ(m_pMicro->GetCurrentPoint().y, 400);
    EXPECT_EQ(m_pMicro->GetLastPoint().x, 3);
    EXPECT_EQ(m_pMicro->GetLastPoint().y, 4);
}
