#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/ProgressInterface.h"

namespace
{
constexpr int PARAMETER_WORD = DPRAM_FIRST_INT_PARAMETER;
constexpr int FLOAT_WORD = 403;
constexpr int PERCENT_WORD = PARAMETER_WORD + 5;

// What the ramps told their progress.
struct ProgressRecord_t
{
    CString strTitle;
    int iRange = -1;
    std::vector<int> arrPositions;
};
std::mutex s_progressMutex;
ProgressRecord_t s_progress;

class CRecordedProgress : public CProgressInterface
{
public:
    void StepIt(bool) override {}
    void SetPos(int iPosition, bool) override
    {
        const std::lock_guard<std::mutex> lock(s_progressMutex);
        s_progress.arrPositions.push_back(iPosition);
    }
    void SetRange(int, bool) override {}
    void PostText(const CString&) override {}
};

CProgressInterface* MakeRecordedProgress(const CString& title, int iUpperLimit)
{
    const std::lock_guard<std::mutex> lock(s_progressMutex);
    s_progress = {title, iUpperLimit, {}};
    return new CRecordedProgress;
}

int PercentWord(float fPercent)
{
    return std::bit_cast<int>(fPercent);
}

// A scanner of 100 nm/V (at size 0 too) whose voltage window starts 100 units off centre, the
// scan offsets, the drift correction and the output object, with a scripted board when asked.
// 1000 nm are 10 V, 2184 offset units (truncated from 2184.53).
class MicroOffsetsTest : public ZoltAppTest
{
protected:
    static constexpr int ORIGIN = 100;

    void SetUp() override
    {
        ZoltAppTest::SetUp();
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.m_iXYOffsetDAC = ORIGIN;
        m_piezo.m_lfXYOffsetSpeed = 1e6;
        m_piezo.SetName("Tube");
        m_topo.m_lfXYGain = 1.0;
        m_topo.SetSize(500.0);
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetScanOptions(&m_options);
        SetDriftCorrectionSettings(&m_drift);
        SetPio(&m_pio);
        m_pOffsets = std::make_unique<CScanningOffsets>();
        m_pOffsets->SetXYOffsetValues(0.0, 0.0);
        SetScanningOffsets(m_pOffsets.get());
        m_pMicro = std::make_unique<CMicro>();
        SetMicro(m_pMicro.get());
        SetProgressMaker(MakeRecordedProgress);
    }
    void TearDown() override
    {
        SetProgressMaker(nullptr);
        SetDPRam(nullptr);
        m_pDPRam.reset();
        SetDsp(nullptr);
        m_pBoard.reset();
        SetMicro(nullptr);
        m_pMicro.reset();
        SetScanningOffsets(nullptr);
        m_pOffsets.reset();
        SetJumpingSettings(nullptr);
        SetPio(nullptr);
        SetDriftCorrectionSettings(nullptr);
        SetScanOptions(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        ZoltAppTest::TearDown();
    }
    void InstallBoard(DWORD dwResponseTimeoutMs = 5000)
    {
        SetDPRam(nullptr);
        m_pDPRam.reset();
        SetDsp(nullptr);
        m_pBoard.reset();
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 10000.0;
        options.dwResponseTimeoutMs = dwResponseTimeoutMs;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        m_pDPRam = std::make_unique<CDPRam>();
        SetDPRam(m_pDPRam.get());
    }
    int SentParameter(int iParameter) const
    {
        int iValue = 0;
        m_pBoard->ReadDPRam(PARAMETER_WORD + iParameter, &iValue);
        return iValue;
    }
    float SentFloat(int iFloat) const
    {
        int iValue = 0;
        m_pBoard->ReadDPRam(FLOAT_WORD + iFloat, &iValue);
        return std::bit_cast<float>(iValue);
    }
    int Ramps() const { return m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_OFFSET); }
    static ProgressRecord_t Progress()
    {
        const std::lock_guard<std::mutex> lock(s_progressMutex);
        return s_progress;
    }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CScanOptions m_options;
    CDriftCorrectionSettings m_drift;
    CPio m_pio;
    std::unique_ptr<CScanningOffsets> m_pOffsets;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    std::unique_ptr<CDPRam> m_pDPRam;
};
} // namespace

TEST(OffsetTargetWord, XGoesHighAndYLowWithItsLowSixteenBitsOnly)
{
    struct
    {
        int x;
        int y;
        int iWord;
    } const cases[] = {
        {1, -1, 131071},
        {0, 0, 0},
        {-1, 0, static_cast<int>(0xFFFF0000u)},
        {2084, 2084, (2084 << 16) | 2084},
        {0, -32768, 0x8000},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PackDspOffsets(test.x, test.y), test.iWord) << test.x << ", " << test.y;
}

TEST_F(MicroOffsetsTest, TheFirstChangeIsSentEvenWhenUnchangedTheSameOffsetLaterIsNotAndForceSends)
{
    InstallBoard();
    EXPECT_EQ(m_pMicro->ChangeOffset(0.0, 0.0, true, false, false, false), CMicro::OFFSET_CHANGED);
    EXPECT_EQ(Ramps(), 1);
    EXPECT_EQ(SentParameter(1), PackDspOffsets(-ORIGIN, -ORIGIN));
    EXPECT_FALSE(m_pMicro->m_bFirstTimeChangeOffset);

    // 0.2 nm is less than one offset unit away.
    EXPECT_EQ(m_pMicro->ChangeOffset(0.2, 0.0, true, false, false, false), CMicro::OFFSET_UNCHANGED);
    EXPECT_EQ(Ramps(), 1);
    EXPECT_EQ(m_pMicro->ChangeOffset(0.0, 0.0, true, false, false, true), CMicro::OFFSET_CHANGED);
    EXPECT_EQ(Ramps(), 2);

    EXPECT_EQ(m_pMicro->ChangeOffset(1000.0, -1000.0, true, false, false, false), CMicro::OFFSET_CHANGED);
    EXPECT_EQ(Ramps(), 3);
    EXPECT_EQ(SentParameter(1), PackDspOffsets(2184 - ORIGIN, -2184 - ORIGIN));
    EXPECT_EQ(m_pOffsets->GetXOffset(), 1000.0);
    EXPECT_EQ(m_pOffsets->GetYOffset(), -1000.0);
    EXPECT_EQ(m_pMicro->m_iXOffsetActual, 2184 - ORIGIN);
    EXPECT_EQ(m_pMicro->m_iYOffsetActual, -2184 - ORIGIN);
    EXPECT_EQ(m_pMicro->m_iXOffsetDSP, 2184 - ORIGIN);
    EXPECT_EQ(m_pMicro->m_iYOffsetDSP, -2184 - ORIGIN);
    // The board is told to go on after the ramp.
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_NOTHING);
}

TEST_F(MicroOffsetsTest, TheRampsWordsCarryTheTargetTheModeAndTheRate)
{
    InstallBoard();
    m_options.m_bNonLinearCorrection = true;
    ASSERT_TRUE(m_pio.MoveOffset(10, 20, 300, -400, 250.0, false));
    EXPECT_EQ(SentParameter(1), PackDspOffsets(300, -400));
    EXPECT_EQ(SentParameter(3), 1);
    EXPECT_FLOAT_EQ(SentFloat(4), static_cast<float>(m_pMicro->XOffsetNanometersToDAC(250.0)));
    EXPECT_LT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP),
              m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_CHANGE_OFFSET));
    // The scan offsets hold the target in nm: 300 units and the origin at 100 nm/V.
    EXPECT_NEAR(m_pOffsets->GetXOffset(), 100.0 * 400 / CMicro::OFFSET_UNITS_PER_VOLT, 1e-9);
    EXPECT_NEAR(m_pOffsets->GetYOffset(), 100.0 * -300 / CMicro::OFFSET_UNITS_PER_VOLT, 1e-9);

    ASSERT_TRUE(m_pio.MoveOffset(300, -400, 0, 0, 250.0, true));
    EXPECT_EQ(SentParameter(3), 3);
    EXPECT_EQ(Progress().strTitle, "Moving offset");
    EXPECT_EQ(Progress().iRange, 100);
}

// A board that shows a percentage and then never ends the ramp: the ramp gives up in its bound,
// tells the board to leave it, and the scan offsets stay where a percentage the board could mean
// put them.
TEST_F(MicroOffsetsTest, ARampTheBoardNeverEndsStopsInItsBoundWithTheLastOffsetSeen)
{
    struct
    {
        const char* pszCase;
        float fPercent;
        int iExpectedX;
    } const cases[] = {
        {"half way", 50.0f, 1000 + 1000},
        {"beyond 100", 150.0f, 1000},
        {"below 0", -1.0f, 1000},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1000},
    };
    for (const auto& test : cases)
    {
        InstallBoard(300);
        m_pBoard->SetNoEcho(DO_CHANGE_OFFSET);
        m_pBoard->SetWordScript(DPRAM_WORD_ACTION, DO_CHANGE_OFFSET,
                                {{{}, 10, PERCENT_WORD, PercentWord(test.fPercent)}});
        m_pOffsets->SetXYOffsetValues(CMicro::OffsetUnitsToNanometers(1000, true), 0.0);
        EXPECT_FALSE(m_pio.MoveOffset(1000, 0, 3000, 0, 1e6, true)) << test.pszCase;
        EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_NOTHING) << test.pszCase;
        EXPECT_NEAR(m_pOffsets->GetXOffset(), CMicro::OffsetUnitsToNanometers(test.iExpectedX, true), 1e-9)
            << test.pszCase;
    }
    EXPECT_TRUE(LogContains("[CPio::MoveOffset] The board did not end the offset ramp"));
}

TEST_F(MicroOffsetsTest, AChangeWhoseRampFailsKeepsTheOffsetWhereTheBoardWasLastSeen)
{
    InstallBoard(300);
    m_pBoard->SetNoEcho(DO_CHANGE_OFFSET);
    m_pBoard->SetWordScript(DPRAM_WORD_ACTION, DO_CHANGE_OFFSET,
                            {{{}, 10, PERCENT_WORD, PercentWord(50.0f)}});
    EXPECT_EQ(m_pMicro->ChangeOffset(1000.0, 0.0, true, true, false, false), CMicro::OFFSET_RAMP_FAILED);
    // Half of the way from -100 to 2084 units.
    const int iHalf = -ORIGIN + (2184 / 2);
    EXPECT_EQ(m_pMicro->m_iXOffsetActual, iHalf);
    EXPECT_EQ(m_pMicro->m_iXOffsetDSP, iHalf);
    EXPECT_NEAR(m_pOffsets->GetXOffset(), CMicro::OffsetUnitsToNanometers(iHalf, true), 1e-9);
    EXPECT_TRUE(LogContains("[CMicro::ChangeOffset] The offset ramp did not end"));
}

TEST_F(MicroOffsetsTest, TheJumpingRampStepsByTheBoardsCountsAndGivesUpWithoutThem)
{
    CJumpingSettings jumping;
    jumping.SetJumpSample(12);
    jumping.SetControlCycles(3);
    SetJumpingSettings(&jumping);
    m_options.m_bJumpingMode = true;

    // 25 units in X and 7 in Y: 2 steps of the progress. The board answers DO_NOTHING once the
    // ramp is over, after its last count.
    InstallBoard(300);
    m_pBoard->SetResponse({DO_NOTHING, true, 200, {}});
    m_pBoard->QueueMailboxWords({1, 2, -1});
    ASSERT_TRUE(m_pio.MoveOffsetJumping(0, 0, 25, 7, true));
    EXPECT_EQ(Progress().iRange, 2);
    EXPECT_EQ(Progress().arrPositions, (std::vector<int>{1, 2}));
    EXPECT_EQ(SentParameter(21), 12);
    EXPECT_EQ(SentParameter(23), 3);
    EXPECT_EQ(SentParameter(1), PackDspOffsets(25, 7));
    EXPECT_FLOAT_EQ(SentFloat(4), 10.0f);
    EXPECT_GT(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_OFFSET_JUMPING), 0);
    EXPECT_NEAR(m_pOffsets->GetXOffset(), CMicro::OffsetUnitsToNanometers(25, true), 1e-9);
    EXPECT_NEAR(m_pOffsets->GetYOffset(), CMicro::OffsetUnitsToNanometers(7, false), 1e-9);

    // One count and then silence: the ramp ends in the board's bound at the step it saw.
    InstallBoard(300);
    m_pBoard->SetResponse({DO_NOTHING, false, 0, {}});
    m_pBoard->QueueMailboxWords({1});
    EXPECT_FALSE(m_pio.MoveOffsetJumping(0, 0, 40, 0, false));
    EXPECT_NEAR(m_pOffsets->GetXOffset(), CMicro::OffsetUnitsToNanometers(10, true), 1e-9);
    EXPECT_TRUE(LogContains("[CPio::MoveOffsetJumping] No step of the offset ramp came"));

    // ChangeOffset takes the jumping ramp in jumping mode.
    InstallBoard(300);
    m_pBoard->SetResponse({DO_NOTHING, true, 200, {}});
    m_pBoard->QueueMailboxWords({-1});
    EXPECT_EQ(m_pMicro->ChangeOffset(100.0, 0.0, true, false, false, false), CMicro::OFFSET_CHANGED);
    EXPECT_EQ(Ramps(), 0);
    EXPECT_GT(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_OFFSET_JUMPING), 0);
    EXPECT_EQ(m_pOffsets->GetXOffset(), 100.0);
}

TEST_F(MicroOffsetsTest, TheDriftCorrectionKeepsTheBoardsWindowInItsFineAndAutoModes)
{
    struct
    {
        const char* pszCase;
        bool bContinuous;
        int iType;
        bool bDSPFollows;
    } const cases[] = {
        {"off", false, 2, true},
        {"standard", true, 1, true},
        {"fine", true, 2, false},
        {"auto", true, 4, false},
    };
    for (const auto& test : cases)
    {
        m_drift.m_bContinuousXY = test.bContinuous;
        m_drift.m_iType = test.iType;
        m_pMicro->m_iXOffsetDSP = 7;
        m_pMicro->m_iYOffsetDSP = 8;
        m_drift.m_iXYCountdown = 0;
        m_drift.m_iZCountdown = 0;
        // No board: the scan offsets and the members only.
        ASSERT_EQ(m_pMicro->ChangeOffset(1000.0, 1000.0, true, false, false, true), CMicro::OFFSET_CHANGED)
            << test.pszCase;
        EXPECT_EQ(m_pMicro->m_iXOffsetActual, 2184 - ORIGIN) << test.pszCase;
        EXPECT_EQ(m_pMicro->m_iXOffsetDSP, test.bDSPFollows ? 2184 - ORIGIN : 7) << test.pszCase;
        EXPECT_EQ(m_pMicro->m_iYOffsetDSP, test.bDSPFollows ? 2184 - ORIGIN : 8) << test.pszCase;
        EXPECT_EQ(m_drift.m_iXYCountdown, 2) << test.pszCase;
        EXPECT_EQ(m_drift.m_iZCountdown, 2) << test.pszCase;
    }
    m_drift.m_iXYCountdown = 0;
    m_pMicro->ChangeOffset(0.0, 0.0, false, false, true, true);
    EXPECT_EQ(m_drift.m_iXYCountdown, 0);
    EXPECT_EQ(m_pOffsets->GetXOffset(), 0.0);
}

TEST_F(MicroOffsetsTest, TheBoardGetsTheScanLimitsOfTheWindowStillInForce)
{
    InstallBoard();
    m_pMicro->m_iXOffsetDSP = 300;
    m_pMicro->m_iYOffsetDSP = -200;
    const int arrLimits[] = {m_pMicro->GetScanXMaxDAC(), m_pMicro->GetScanXMinDAC(),
                             m_pMicro->GetScanYMaxDAC(), m_pMicro->GetScanYMinDAC()};
    ASSERT_EQ(m_pMicro->ChangeOffset(1000.0, 1000.0, true, false, false, false), CMicro::OFFSET_CHANGED);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SentParameter(114 + i), arrLimits[i]) << i;
}

TEST_F(MicroOffsetsTest, TheScanOffsetsMoveTheBoardThroughTheMicroscopeObject)
{
    InstallBoard();
    EXPECT_TRUE(m_pOffsets->ChangeXYOffset(1000.0, 0.0, false, 1));
    EXPECT_EQ(Ramps(), 1);
    EXPECT_EQ(m_pOffsets->GetXOffset(), 1000.0);
    // Less than a unit further: stored, not ramped.
    EXPECT_TRUE(m_pOffsets->ChangeXYOffset(1000.2, 0.0, false, 1));
    EXPECT_EQ(Ramps(), 1);
    EXPECT_EQ(m_pOffsets->GetXOffset(), 1000.2);
}
