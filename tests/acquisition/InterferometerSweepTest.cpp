#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/InterferometerSweep.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspTestFixture.h"
#include "foundation/CommonThread.h"

namespace
{
// Channel 1 of the forward pass is a fringe: the sine of the point, 10000 counts high.
short Fringe(int iChannel, int, int iPoint, int iPoints, bool bForward)
{
    if (iChannel != CInterferometerSweep::SIGNAL_CHANNEL)
        return static_cast<short>(iChannel);
    const double lfSine = std::sin(2.0 * 3.141592653589793 * iPoint / iPoints);
    return static_cast<short>(std::lround((bForward ? 10000.0 : -5.0) * lfSine));
}

class InterferometerSweepTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 100000.0;
        m_pScripted = &InstallScriptedBoard(options);
        InstallMailbox();
    }

    CScriptedDsp* m_pScripted = nullptr;
};
} // namespace

TEST(InterferometerSweepBlock, TheBlockCarriesTheRampThePointsAndTheRate)
{
    const CurveRampBlock_t block = CInterferometerSweep::MakeBlock(-100, 300, 100000.9);
    const int tExpected[CURVE_RAMP_BLOCK_WORDS] = {
        0, -1, -1, 3, -100, 300, 1,  512, 97, 0, 1, 0, 0, 0,  0, -1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0,  0,  1, 0,    0,   -1, 0,   0,  0, 0, 0, 0, -1, 0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < CURVE_RAMP_BLOCK_WORDS; ++i)
        EXPECT_EQ(block.m_iWords[i], tExpected[i]) << i;
    // Before the board's rate is known, and for a rate below one a point, the word is 1.
    for (const double lfRate : {0.0, 1000.0, -5.0, std::nan("")})
        EXPECT_EQ(CInterferometerSweep::MakeBlock(0, 0, lfRate).m_iWords[8], 1) << lfRate;
}

TEST(InterferometerSweepResults, TheSetPointIsMidFringeAndAFlatPlotHasNoCalibration)
{
    const InterferometerResults_t results = ComputeInterferometerResults(-1.0, 3.0, 780.0);
    EXPECT_DOUBLE_EQ(results.lfSetPoint, 1.0);
    EXPECT_DOUBLE_EQ(results.lfCalibration, 2.0 * 780.0 / (4.0 * 12.566370964050293));
    const InterferometerResults_t flat = ComputeInterferometerResults(0.5, 0.5, 780.0);
    EXPECT_DOUBLE_EQ(flat.lfSetPoint, 0.5);
    EXPECT_TRUE(std::isnan(flat.lfCalibration));
}

TEST_F(InterferometerSweepTest, ASweepReadsTheForwardChannelsOfTheBoardsCurveRun)
{
    CScriptedDsp::CurveRunScript_t script;
    script.iCurves = 1;
    script.iPoints = CInterferometerSweep::POINTS;
    m_pScripted->ScriptCurveRun(script, Fringe);
    CInterferometerSweep sweep;
    ASSERT_TRUE(sweep.Run(CInterferometerSweep::MakeBlock(-10, 10, 100000.0), nullptr));
    EXPECT_EQ(sweep.GetSample(1, 128), 10000);
    EXPECT_EQ(sweep.GetSample(1, 384), -10000);
    EXPECT_EQ(sweep.GetSample(0, 7), 0);
    EXPECT_EQ(sweep.GetSample(23, 7), 23);
    int iStart = 0;
    m_pScripted->ReadDPRam(DPRAM_FIRST_TABLE_WORD + 4, &iStart);
    EXPECT_EQ(iStart, -10);
    // Again: each sweep is a run of its own.
    ASSERT_TRUE(sweep.Run(CInterferometerSweep::MakeBlock(-10, 10, 100000.0), nullptr));
    EXPECT_EQ(sweep.GetSample(1, 128), 10000);
}

TEST_F(InterferometerSweepTest, AMissingBlockOrADeafBoardEndsTheSweep)
{
    CScriptedDsp::CurveRunScript_t script;
    script.iCurves = 1;
    script.iPoints = CInterferometerSweep::POINTS;
    script.iShortCurve = 0;
    m_pScripted->ScriptCurveRun(script, Fringe);
    CInterferometerSweep sweep;
    EXPECT_FALSE(sweep.Run(CInterferometerSweep::MakeBlock(0, 0, 100000.0), nullptr));
    // A worker told to stop leaves the wait for the echo at once.
    script.bEcho = false;
    m_pScripted->ScriptCurveRun(script, Fringe);
    CCommonThread thread("Interferometer Calibration");
    thread.AskToEnd();
    EXPECT_FALSE(sweep.Run(CInterferometerSweep::MakeBlock(0, 0, 100000.0), &thread));
}
