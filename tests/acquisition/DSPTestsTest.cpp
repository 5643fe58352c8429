#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "acquisition/DSPTests.h"
#include "acquisition/Feedback.h"
#include "acquisition/Topo.h"
#include "data/Curve.h"
#include "dsp/DspTestFixture.h"
#include "foundation/ActionNames.h"
#include "foundation/DateTime.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/MessageBox.h"

namespace
{
std::unique_ptr<CCurve> MakeCurve(const std::vector<double>& arrX, const std::vector<double>& arrY,
                                  const char* pszXUnit = "Hz")
{
    auto pCurve = std::make_unique<CCurve>(pszXUnit, "%", 0);
    pCurve->SetSize(1, static_cast<int>(arrX.size()), true);
    for (std::size_t i = 0; i < arrX.size(); ++i)
    {
        pCurve->GetXLine(0)[i] = arrX[i];
        pCurve->GetYLine(0)[i] = arrY[i];
    }
    pCurve->UpdateLimits(false);
    return pCurve;
}

// A board whose analog paths are a scripted loop-back, and the files a test leaves in the folder.
class DSPTestsTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        m_folder = m_engine.GetTestFolder().GetString();
        m_bFolderExisted = std::filesystem::exists(m_folder);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        for (const std::filesystem::path& file : m_arrFiles)
            std::filesystem::remove(file);
        std::error_code error;
        if (!m_bFolderExisted)
            std::filesystem::remove(m_folder, error);
        DspTest::TearDown();
    }
    CScriptedDsp& Board(DWORD dwResponseTimeoutMs = 5000)
    {
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = dwResponseTimeoutMs;
        CScriptedDsp& board = InstallScriptedBoard(options);
        InstallMailbox();
        return board;
    }
    static void Answer(CScriptedDsp& board, int iAction, const std::vector<int>& arrPayload)
    {
        board.SetResponse(
            {iAction, true, 0, {{CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, arrPayload), 5, 1}}});
    }
    std::filesystem::path Expect(const char* pszName)
    {
        m_arrFiles.push_back(m_folder / pszName);
        return m_arrFiles.back();
    }
    // The recorded input of a ramp from -32767 to 32767 over a path of this gain and offset (DAC
    // units) that saturates at the given fraction of the range.
    static std::vector<int> SaturatingRamp(double lfGain, int iOffset, double lfSaturation)
    {
        std::vector<int> arrValues(CDSPTests::RAMP_POINTS);
        const double lfLimit = lfSaturation * 32767.0;
        for (int i = 0; i < CDSPTests::RAMP_POINTS; ++i)
        {
            const double lfOut = -32767.0 + i * 65534.0 / (CDSPTests::RAMP_POINTS - 1);
            arrValues[i] =
                static_cast<int>(std::lround(std::clamp(lfGain * lfOut, -lfLimit, lfLimit) + iOffset));
        }
        return arrValues;
    }
    // A first-order low-pass of this cut-off answering a step from +A to -A, sampled at the
    // given frequency.
    static std::vector<int> LowPassStep(double lfCutOff, double lfSampling)
    {
        std::vector<int> arrValues(CDSPTests::STEP_POINTS);
        const double lfTau = 1.0 / (2.0 * M_PI * lfCutOff);
        for (int i = 0; i < CDSPTests::STEP_POINTS; ++i)
            arrValues[i] =
                static_cast<int>(std::lround(20000.0 * (-1.0 + 2.0 * std::exp(-i / lfSampling / lfTau))));
        return arrValues;
    }

    CDSPTests m_engine;
    std::filesystem::path m_folder;
    bool m_bFolderExisted = false;
    std::vector<std::filesystem::path> m_arrFiles;
};

TEST(DSPTestsAlgorithms, CutOffIsInterpolatedAtTheThreshold)
{
    const struct
    {
        std::vector<double> arrY;
        double lfThreshold;
        double lfExpected;
    } CASES[] = {
        // Between X 20 (Y 80) and X 30 (Y 60): 70.7 lies 46.5 % of the way.
        {{100, 90, 80, 60, 40}, 70.7, 20.0 + (70.7 - 80.0) * 10.0 / (60.0 - 80.0)},
        // A point exactly on the threshold is its own X.
        {{100, 90, 70.7, 60, 40}, 70.7, 20.0},
        // Already below at the first point.
        {{50, 40, 30, 20, 10}, 70.7, 0.0},
        // Never falls to it: the last point's X.
        {{100, 99, 98, 97, 96}, 70.7, 40.0},
        // Only the last point is below: the search ends on it and interpolates to it.
        {{100, 99, 98, 97, 10}, 70.7, 30.0 + (70.7 - 97.0) * 10.0 / (10.0 - 97.0)},
    };
    for (const auto& test : CASES)
    {
        const std::unique_ptr<CCurve> pCurve = MakeCurve({0, 10, 20, 30, 40}, test.arrY);
        const CMeasure cutOff = CDSPTests::FindCutOff(pCurve.get(), test.lfThreshold);
        EXPECT_NEAR(cutOff.GetValue(""), test.lfExpected, 1e-9) << test.arrY[2];
        EXPECT_EQ(cutOff.GetUnit(), "Hz");
    }
}

TEST(DSPTestsAlgorithms, TrimmingKeepsTheRampBetweenItsSaturatedEnds)
{
    // 10 saturated points at the start of 50 and 9 at the end.
    std::vector<double> arrX, arrY;
    for (int i = 0; i < 50; ++i)
    {
        arrX.push_back(i);
        arrY.push_back(std::clamp(-5.0 + 0.25 * (i - 5), -4.0, 4.0));
    }
    const std::unique_ptr<CCurve> pRamp = MakeCurve(arrX, arrY, "V");
    const std::unique_ptr<CCurve> pTrimmed = CDSPTests::TrimSaturation(pRamp.get(), 0.01);
    ASSERT_NE(pTrimmed, nullptr);
    const int iPoints = pTrimmed->GetNumberOfPoints(0);
    // The first point that differs from -4 by more than 1 %, the last that differs so from +4.
    ASSERT_GT(iPoints, 2);
    EXPECT_GT(pTrimmed->GetY(0, 0), -4.0);
    EXPECT_LT(pTrimmed->GetY(0, iPoints - 1), 4.0);
    EXPECT_EQ(pTrimmed->GetX(0, 0), 10.0);
    EXPECT_EQ(pTrimmed->GetX(0, iPoints - 1), 40.0);

    // A flat curve has no middle: all of it stays.
    const std::unique_ptr<CCurve> pFlat = MakeCurve({0, 1, 2}, {3, 3, 3}, "V");
    EXPECT_EQ(CDSPTests::TrimSaturation(pFlat.get(), 0.01)->GetNumberOfPoints(0), 3);
}

TEST(DSPTestsAlgorithms, AFlatStepHasNoResponse)
{
    const std::unique_ptr<CCurve> pFlat = MakeCurve({0, 1, 2, 3}, {5, 5, 5, 5}, "s");
    EXPECT_EQ(CDSPTests::StepToFrequencyResponse(pFlat.get()), nullptr);
    EXPECT_EQ(CDSPTests::StepToFrequencyResponse(nullptr), nullptr);
}

TEST(DSPTestsAlgorithms, AnIdealStepPassesEveryFrequency)
{
    std::vector<double> arrX, arrY;
    for (int i = 0; i < 64; ++i)
    {
        arrX.push_back(i * 0.001);
        arrY.push_back(i == 0 ? 1.0 : -1.0);
    }
    const std::unique_ptr<CCurve> pStep = MakeCurve(arrX, arrY, "ms");
    const std::unique_ptr<CCurve> pResponse = CDSPTests::StepToFrequencyResponse(pStep.get());
    ASSERT_NE(pResponse, nullptr);
    EXPECT_EQ(pResponse->GetXUnit(), "KHz");
    EXPECT_EQ(pResponse->GetYUnit(), "%");
    EXPECT_EQ(pResponse->GetY(0, 0), 100.0);
    // df = 1 / (2 x 0.063).
    EXPECT_NEAR(pResponse->GetX(0, 1), 1.0 / 0.126, 1e-9);
    // A step already at its end after one sample is the square wave itself but shifted by one
    // sample: every odd harmonic keeps its amplitude.
    for (int k = 1; k < 64; k += 2)
        EXPECT_NEAR(pResponse->GetY(0, k), 100.0, 1e-6) << k;
}

TEST_F(DSPTestsTest, StepOfAFirstOrderLowPassGivesItsCutOff)
{
    CScriptedDsp& board = Board();
    // 8192 samples of the scripted board's 100 kHz loop at a decimation of 1 (20 kHz asked for).
    Answer(board, DO_ANALOG_STEP_AT_HIGH_FREQUENCY, LowPassStep(1000.0, board.GetMaxLoopFrequency()));
    const CMeasure cutOff = m_engine.RunStepTest(4, 3, 70.7, 20000.0, false, "");
    EXPECT_EQ(cutOff.GetUnit(), "KHz");
    EXPECT_NEAR(cutOff.GetValue("KHz"), 1.0, 0.03);
    const std::vector<std::pair<int, int>> arrExpected = {{115, 4}, {116, 3}, {117, 8192}, {118, 1}};
    for (const auto& [iWord, iValue] : arrExpected)
        EXPECT_EQ(board.CountTransfers(iWord, iValue), 1) << iWord;
    EXPECT_LT(board.FindTransfer(118, 1),
              board.FindTransfer(DPRAM_WORD_ACTION, DO_ANALOG_STEP_AT_HIGH_FREQUENCY));
    EXPECT_TRUE(std::filesystem::exists(Expect("StepAmplReduction-FreqICH04OCH03.cur")));
    EXPECT_TRUE(std::filesystem::exists(Expect("StepICH04OCH03.cur")));

    // A lower asked frequency decimates: 8192 x 10 / 5 samples a second of 100 kHz keeps 1 in 6.
    Answer(board, DO_ANALOG_STEP_AT_HIGH_FREQUENCY, LowPassStep(100.0, board.GetMaxLoopFrequency() / 6.0));
    const CMeasure slow = m_engine.RunStepTest(4, 3, 70.7, 10.0, false, "Step-Board A");
    EXPECT_EQ(board.CountTransfers(118, 6), 1);
    EXPECT_EQ(slow.GetUnit(), "Hz");
    EXPECT_NEAR(slow.GetValue("Hz"), 100.0, 3.0);
    EXPECT_TRUE(std::filesystem::exists(Expect("Step-Board A-StepAmplReduction-Freq.cur")));
    EXPECT_TRUE(std::filesystem::exists(Expect("Step-Board A-Step.cur")));
}

TEST_F(DSPTestsTest, TestsWithoutTheirObjectsOrDataGiveTheirNeutralValues)
{
    double lfGain = 7.0;
    double lfOffset = 7.0;
    EXPECT_EQ(m_engine.RunRampTest(1, 0, &lfGain, &lfOffset, "Ramp", false, -100, 100), 0.0);
    const CMeasure none = m_engine.RunStepTest(1, 0, 70.7, 20000.0, false, "");
    EXPECT_EQ(none.GetValue(""), 0.0);
    EXPECT_EQ(none.GetUnit(), "a.u.");
    EXPECT_FALSE(m_engine.RunDigitalSignalsTest("Digital", false));

    // A board that records nothing: no curve, no file, the step's cut-off in Hz.
    Board(200);
    EXPECT_EQ(m_engine.RunRampTest(1, 0, &lfGain, &lfOffset, "Ramp", false, -100, 100), 0.0);
    EXPECT_EQ(lfGain, 7.0);
    EXPECT_EQ(lfOffset, 7.0);
    const CMeasure silent = m_engine.RunStepTest(1, 0, 70.7, 20000.0, false, "");
    EXPECT_EQ(silent.GetValue(""), 0.0);
    EXPECT_EQ(silent.GetUnit(), "Hz");
    EXPECT_FALSE(m_engine.RunDigitalSignalsTest("Digital", false));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Ramp.cur"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "StepICH01OCH00.cur"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Digital.cur"));
}

TEST_F(DSPTestsTest, RampFitIgnoresTheSaturatedEnds)
{
    CScriptedDsp& board = Board();
    // Gain 1 and 50 DAC units of offset (15.26 mV), flat over the first and last 10 %.
    Answer(board, DO_ANALOG_TEST_RAMP, SaturatingRamp(1.0, 50, 0.8));
    double lfGain = 0.0;
    double lfOffset = 0.0;
    const double lfNoise =
        m_engine.RunRampTest(6, 5, &lfGain, &lfOffset, "RampICH05OCH05", false, -32767, 32767);
    EXPECT_NEAR(lfGain, 1.0, 1e-4);
    EXPECT_NEAR(lfOffset, 50.0 * 10.0 / 32768.0 * 1000.0, 0.05);
    // Only the rounding of the samples is left: well under a millivolt.
    EXPECT_LT(lfNoise, 0.3);
    const std::vector<std::pair<int, int>> arrExpected = {
        {120, 6}, {115, 5}, {116, -32767}, {117, 32767}, {119, 16384}};
    for (const auto& [iWord, iValue] : arrExpected)
        EXPECT_EQ(board.CountTransfers(iWord, iValue), 1) << iWord;
    ASSERT_NE(m_engine.GetRampCurve(), nullptr);
    EXPECT_EQ(m_engine.GetRampCurve()->GetXUnit(), "V");
    EXPECT_EQ(m_engine.GetRampCurve()->GetYUnit(), "V");
    EXPECT_NEAR(m_engine.GetRampCurve()->GetX(0, 0), -32767.0 * 10.0 / 32768.0, 1e-9);
    ASSERT_NE(m_engine.GetFitCurve(), nullptr);
    EXPECT_EQ(m_engine.GetFitCurve()->GetTitle(), "Curve for test a channel");
    // The fit spans the kept points only.
    EXPECT_GT(m_engine.GetFitCurve()->GetX(0, 0), -8.0);
    EXPECT_LT(m_engine.GetFitCurve()->GetNumberOfPoints(0), CDSPTests::RAMP_POINTS * 9 / 10);
    EXPECT_TRUE(std::filesystem::exists(Expect("RampICH05OCH05.cur")));

    // A noisy path: one sample 100 DAC units off the line is 30.5 mV of noise.
    std::vector<int> arrNoisy = SaturatingRamp(1.0, 0, 0.8);
    arrNoisy[8000] += 100;
    Answer(board, DO_ANALOG_TEST_RAMP, arrNoisy);
    EXPECT_NEAR(m_engine.RunRampTest(6, 5, &lfGain, &lfOffset, "RampICH05OCH05", false, -32767, 32767),
                100.0 * 10.0 / 32768.0 * 1000.0, 0.5);
}

TEST_F(DSPTestsTest, TheZOutputAsksForTheFeedbackAndTakesTheNormalPolarity)
{
    CScriptedDsp& board = Board();
    CFeedback feedback;
    ASSERT_TRUE(feedback.IsOn());
    SetFeedback(&feedback);
    CTopo topo;
    topo.m_iZPolarity = -1;
    SetTopo(&topo);
    int iAsked = 0;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t&)
        {
            ++iAsked;
            return IDNO;
        });
    double lfGain = 0.0;
    double lfOffset = 0.0;
    EXPECT_EQ(m_engine.RunRampTest(3, 2, &lfGain, &lfOffset, "RampZ", false, -32767, 32767),
              CDSPTests::RAMP_REFUSED);
    EXPECT_EQ(iAsked, 1);
    EXPECT_TRUE(feedback.IsOn());
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_ANALOG_TEST_RAMP), -1);

    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t&)
        {
            ++iAsked;
            return IDYES;
        });
    Answer(board, DO_ANALOG_TEST_RAMP, SaturatingRamp(-1.0, 0, 0.9));
    m_engine.RunRampTest(3, 2, &lfGain, &lfOffset, "RampZ", false, -32767, 32767);
    Expect("RampZ.cur");
    EXPECT_EQ(iAsked, 2);
    EXPECT_FALSE(feedback.IsOn());
    EXPECT_NEAR(lfGain, -1.0, 1e-4);
    // Polarity 1 for the ramp, its own -1 after it.
    const int iRemove = board.FindTransfer(DPRAM_WORD_ACTION, DO_REMOVE_FEEDBACK);
    const int iNormal = board.FindTransfer(179, 1);
    const int iRamp = board.FindTransfer(DPRAM_WORD_ACTION, DO_ANALOG_TEST_RAMP);
    const int iBack = board.FindTransfer(179, -1);
    EXPECT_GE(iRemove, 0);
    EXPECT_LT(iRemove, iNormal);
    EXPECT_LT(iNormal, iRamp);
    EXPECT_LT(iRamp, iBack);
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_ZPOLARITY), 2);
    SetTopo(nullptr);
    SetFeedback(nullptr);
}

TEST_F(DSPTestsTest, DigitalLoopBackPassesOnlyWhenEveryPointReadsItsIndex)
{
    CScriptedDsp& board = Board();
    std::vector<int> arrValues(CDSPTests::DIGITAL_POINTS);
    for (int i = 0; i < CDSPTests::DIGITAL_POINTS; ++i)
        arrValues[i] = i;
    Answer(board, DO_TEST_USER_DIGITAL_SIGNALS, arrValues);
    EXPECT_TRUE(m_engine.RunDigitalSignalsTest("Digital", false));
    EXPECT_TRUE(std::filesystem::exists(Expect("Digital.cur")));
    arrValues[77] = 76;
    Answer(board, DO_TEST_USER_DIGITAL_SIGNALS, arrValues);
    EXPECT_FALSE(m_engine.RunDigitalSignalsTest("Digital", false));
}

TEST_F(DSPTestsTest, FolderIsDatedAndOneRunSharesATimedFolder)
{
    CDateTime now;
    now.SetYear(2026);
    now.SetMonth(12);
    now.SetDay(4);
    now.SetHour(9);
    now.SetMinute(5);
    EXPECT_EQ(m_engine.GetTestFolder(now), AppendPathName(TempFolder(), "2026-12-04"));
    m_engine.SetSameFolder(true);
    const CString run = m_engine.GetTestFolder(now);
    EXPECT_EQ(run, AppendPathName(TempFolder(), "2026-12-04 09h 05min"));
    now.SetMinute(6);
    EXPECT_EQ(m_engine.GetTestFolder(now), run);
    m_engine.SetSameFolder(true);
    EXPECT_EQ(m_engine.GetTestFolder(now), AppendPathName(TempFolder(), "2026-12-04 09h 06min"));

    // A name from outside never leaves the folder.
    m_engine.SetSameFolder(false);
    const std::unique_ptr<CCurve> pCurve = MakeCurve({0, 1}, {0, 1});
    EXPECT_FALSE(m_engine.SaveCurve(pCurve.get(), "../escape.cur"));
    EXPECT_TRUE(m_engine.SaveCurve(pCurve.get(), "Plain.cur"));
    EXPECT_TRUE(std::filesystem::exists(Expect("Plain.cur")));
}
} // namespace
