#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <utility>

#include "ThreadDSPFixture.h"
#include "acquisition/AcquisitionPoints.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "foundation/ZoltMessages.h"

namespace
{
constexpr int PARAMETER_STATE = DPRAM_FIRST_INT_PARAMETER;
constexpr int PARAMETER_POINTS = DPRAM_FIRST_INT_PARAMETER + 12;
// Stands for the force-clamp frame's window: the test poster takes every post before it is used.
const HWND FRAME_WINDOW = reinterpret_cast<HWND>(0x10);

float AsFloat(int iWord)
{
    return std::bit_cast<float>(iWord);
}

// One record word: the normal force in the first 16 bits of memory, Z in the second.
int Record(short sForce, short sZ)
{
    short arrPair[2] = {sForce, sZ};
    int iWord = 0;
    std::memcpy(&iWord, arrPair, sizeof(iWord));
    return iWord;
}

// A DSP thread over a scripted board at 50 kHz, a feedback on a channel in volts and force-clamp
// settings registered where the thread finds them.
class ForceClampTest : public ThreadDSPTest
{
protected:
    void SetUp() override
    {
        ThreadDSPTest::SetUp();
        m_channel.SetUnit("V", 1.0, 0.0, -1);
        m_feedback.m_pChannel = &m_channel;
        m_feedback.m_lfP = 1.0;
        m_feedback.m_lfI = 0.0;
        SetFeedback(&m_feedback);
        m_pSettings = std::make_unique<CForceClampSettings>();
        m_pSettings->m_lfFeedbackP = 3.0;
        m_pSettings->m_lfFeedbackI = 1.0;
        SetForceClampSettings(m_pSettings.get());
        SetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, FRAME_WINDOW);
        // A scan of some size: the moves of a null scan are skipped.
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        SetActivePiezoSettings(&m_piezo);
        m_topo.SetSize(500.0);
        SetTopo(&m_topo);
    }
    void TearDown() override
    {
        FinishThread();
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        SetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, nullptr);
        SetForceClampSettings(nullptr);
        SetFeedback(nullptr);
        ThreadDSPTest::TearDown();
    }
    CScriptedDsp& StartBoard(DWORD dwResponseTimeoutMs = 5000)
    {
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 50000.0;
        options.dwResponseTimeoutMs = dwResponseTimeoutMs;
        CScriptedDsp& board = InstallScriptedBoard(options);
        InstallMailbox();
        m_pScripted = &board;
        StartThread();
        return board;
    }
    // The thread runs the clamp and the board took the table and echoed DO_FORCE_CLAMP.
    void StartClamp()
    {
        m_pThread->SetAction(THREAD_DO_FORCE_CLAMP);
        ASSERT_TRUE(m_pScripted->WaitUntil([&] { return m_pDPRam->GetDPRamActionAck() == DO_FORCE_CLAMP; },
                                           TEST_BOUND_MS));
    }
    bool WaitForNotify(WPARAM wParam)
    {
        return m_pScripted->WaitUntil(
            [&]
            {
                for (const PostedMessage_t& post : PostsOf(WM_FORCE_CLAMP_NOTIFY))
                    if (post.wParam == wParam)
                        return true;
                return false;
            },
            TEST_BOUND_MS);
    }
    // The board announces a curve of iPoints records and sends its blocks.
    void SendCurve(int iPoints, const std::vector<std::vector<int>>& arrBlocks)
    {
        m_pScripted->SendWord(PARAMETER_POINTS, iPoints);
        for (const std::vector<int>& arrPayload : arrBlocks)
            m_pScripted->SendBlock(CScriptedDsp::MakeBlock(1, arrPayload));
        m_pScripted->SendWord(PARAMETER_STATE, 1);
    }
    std::vector<int> SentTable() const
    {
        const std::vector<BYTE> arrBytes = m_pScripted->GetRawData();
        std::vector<int> arrWords(arrBytes.size() / sizeof(int));
        std::memcpy(arrWords.data(), arrBytes.data(), arrWords.size() * sizeof(int));
        return arrWords;
    }
    // The second controller word of every download, in order.
    std::vector<float> ControllerDownloads() const
    {
        std::vector<float> arrWords;
        for (const auto& [iIndex, iValue] : m_pScripted->GetTransfers())
            if (iIndex == DPRAM_WORD_FIRST_CONTROLLER + 1)
                arrWords.push_back(AsFloat(iValue));
        return arrWords;
    }

    CChannelInput m_channel;
    CFeedback m_feedback;
    CTopo m_topo;
    CPiezoSettings m_piezo;
    std::unique_ptr<CForceClampSettings> m_pSettings;
};

TEST_F(ForceClampTest, TheTableHoldsTheStageTheSetPointAndEveryIntervalInDACUnits)
{
    m_pSettings->m_iInitialTime = 20;
    m_pSettings->m_iNumberOfCurves = 4;
    m_pSettings->m_lfInitialSetPoint = 0.5;
    m_pSettings->m_iSamplesPerStep = 10;
    CForceClampInterval ramp(0.5, 20);
    ramp.m_bConstant = 0;
    ramp.m_lfFinalSetPoint = 1.0;
    m_pSettings->InsertInterval(0, CForceClampInterval(0.5, 10));
    m_pSettings->InsertInterval(2, ramp);
    // The default interval (0 V for 100 ms) is now the second.

    const std::vector<int> arrTable = CThreadDSP::BuildForceClampTable(*m_pSettings, m_channel, 50000.0);
    ASSERT_EQ(arrTable.size(), 15u) << "6 + 3 x 3 words";
    EXPECT_EQ(arrTable[0], 1000);
    EXPECT_EQ(arrTable[1], 4);
    EXPECT_EQ(arrTable[2], m_channel.PhysicalToDAC(0.5, "V"));
    EXPECT_EQ(arrTable[3], 0);
    EXPECT_EQ(arrTable[4], 3);
    EXPECT_EQ(arrTable[5], 10);
    const float fHalf = static_cast<float>(m_channel.PhysicalToDAC(0.5, "V"));
    const float fOne = static_cast<float>(m_channel.PhysicalToDAC(1.0, "V"));
    EXPECT_EQ(AsFloat(arrTable[6]), fHalf);
    EXPECT_EQ(AsFloat(arrTable[7]), 0.0f);
    EXPECT_EQ(arrTable[8], 50);
    EXPECT_EQ(AsFloat(arrTable[9]), 0.0f);
    EXPECT_EQ(arrTable[11], 500);
    EXPECT_EQ(AsFloat(arrTable[12]), fHalf);
    EXPECT_FLOAT_EQ(AsFloat(arrTable[13]), (fOne - fHalf) / 100.0f);
    EXPECT_EQ(arrTable[14], 100);

    // Only a hundred intervals reach the board, and a step of no samples divides nothing.
    for (int i = 0; i < 100; ++i)
        m_pSettings->InsertInterval(0, CForceClampInterval(0.0, 0));
    m_pSettings->m_iSamplesPerStep = 0;
    const std::vector<int> arrLong = CThreadDSP::BuildForceClampTable(*m_pSettings, m_channel, 50000.0);
    ASSERT_EQ(arrLong.size(), 306u);
    EXPECT_EQ(arrLong[4], 100);
    EXPECT_EQ(arrLong[5], 1);
    EXPECT_EQ(arrLong[8], 0);
    EXPECT_EQ(AsFloat(arrLong[7]), 0.0f);
}

TEST_F(ForceClampTest, ARunSendsItsTableFillsItsCurvesAndRestoresTheController)
{
    CScriptedDsp& board = StartBoard();
    m_pSettings->InsertInterval(1, CForceClampInterval(0.2, 4));
    m_pSettings->InsertInterval(2, CForceClampInterval(0.3, 4));
    StartClamp();
    const std::vector<int> arrTable = SentTable();
    EXPECT_EQ(arrTable.size(), 15u);
    EXPECT_EQ(arrTable, CThreadDSP::BuildForceClampTable(*m_pSettings, m_channel, 50000.0));
    EXPECT_GE(board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + 1, 60), 0) << "the table's 60 bytes announced";
    // In place: the tip went to the centre of its line first.
    EXPECT_GE(board.FindTransfer(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_LINE_CENTER), 0);

    // Five records in two blocks: the normal force i, Z -i.
    SendCurve(5, {{Record(0, 0), Record(1, -1), Record(2, -2)}, {Record(3, -3), Record(4, -4)}});
    ASSERT_TRUE(WaitForNotify(1));
    ASSERT_EQ(m_pSettings->GetNumberOfCurveGroups(), 1);
    CCurveForceClamp* pZ = m_pSettings->GetCurve(0, 0);
    CCurveForceClamp* pForce = m_pSettings->GetCurve(0, 1);
    ASSERT_NE(pZ, nullptr);
    ASSERT_NE(pForce, nullptr);
    EXPECT_EQ(pZ->GetStoredSampleCount(), 5);
    EXPECT_EQ(pForce->GetStoredSampleCount(), 5);
    EXPECT_DOUBLE_EQ(pForce->GetScale(), CDsp::GetVoltsPerDACUnit());
    EXPECT_DOUBLE_EQ(pZ->GetSampleRate(), 50000.0);
    const std::unique_ptr<CCurve> pFullForce(pForce->CreateFullCurve(5));
    const std::unique_ptr<CCurve> pFullZ(pZ->CreateFullCurve(5));
    ASSERT_NE(pFullForce, nullptr);
    ASSERT_NE(pFullZ, nullptr);
    EXPECT_DOUBLE_EQ(pFullForce->GetPoint(0, 4).y, 4 * CDsp::GetVoltsPerDACUnit());
    EXPECT_DOUBLE_EQ(pFullZ->GetPoint(0, 4).y, -4.0 * pZ->GetScale());
    // The curve is acknowledged, and the board's end ends the run.
    ASSERT_TRUE(board.WaitUntil([&] { return m_pDPRam->GetDPRamParameter(0) == 0; }, TEST_BOUND_MS));
    board.SendWord(PARAMETER_STATE, 2);
    ASSERT_TRUE(WaitForNotify(2));
    EXPECT_TRUE(PostsOf(WM_PROGRESS_IN_STATUS).empty()) << "no initial stage";
    EXPECT_TRUE(PostsOf(WM_ACQUISITION_POINT_MEASURED).empty());

    // The clamp's controller (k (3 + 1)), then the feedback's own (k (1 + 0)).
    const std::vector<float> arrControllers = ControllerDownloads();
    ASSERT_GE(arrControllers.size(), 2u);
    EXPECT_FLOAT_EQ(arrControllers[arrControllers.size() - 2], 4.0f * arrControllers.back());
    m_pThread->SetAction(THREAD_DO_NOTHING);
    EXPECT_TRUE(WaitForAck(THREAD_DO_NOTHING));
}

TEST_F(ForceClampTest, AtTheAcquisitionPointsEachCurveMarksItsPoint)
{
    CAcquisitionPoints points;
    ASSERT_TRUE(points.AddPoint(CRealPoint(10.0, 20.0)));
    ASSERT_TRUE(points.AddPoint(CRealPoint(-10.0, 5.0)));
    SetMainChannelViewerAcquisitionPoints(&points);
    m_pSettings->m_bUseAcquisitionPoints = true;
    CScriptedDsp& board = StartBoard();
    StartClamp();
    // The points went first; the table of one interval is the last 9 words.
    const std::vector<int> arrSent = SentTable();
    ASSERT_GT(arrSent.size(), 9u);
    const std::vector<int> arrTable(arrSent.end() - 9, arrSent.end());
    EXPECT_EQ(arrTable[1], 2) << "a curve a point";
    EXPECT_EQ(arrTable[3], 1);
    EXPECT_GE(board.FindTransfer(DPRAM_WORD_ACTION, DO_READ_ACQUISITION_POINTS), 0);
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_LINE_CENTER), -1) << "the tip stays";
    for (int k = 0; k < 2; ++k)
    {
        SendCurve(1, {{Record(static_cast<short>(k), 0)}});
        ASSERT_TRUE(board.WaitUntil(
            [&] { return PostsOf(WM_ACQUISITION_POINT_MEASURED).size() > std::size_t(k); }, TEST_BOUND_MS));
        ASSERT_TRUE(board.WaitUntil([&] { return m_pDPRam->GetDPRamParameter(0) == 0; }, TEST_BOUND_MS));
    }
    board.SendWord(PARAMETER_STATE, 2);
    ASSERT_TRUE(WaitForNotify(2));
    SetMainChannelViewerAcquisitionPoints(nullptr);
    const std::vector<PostedMessage_t> arrMarks = PostsOf(WM_ACQUISITION_POINT_MEASURED);
    ASSERT_EQ(arrMarks.size(), 3u);
    EXPECT_EQ(arrMarks[0].wParam, 0u);
    EXPECT_EQ(arrMarks[1].wParam, 1u);
    EXPECT_EQ(arrMarks[2].wParam, static_cast<WPARAM>(-1));
    EXPECT_EQ(arrMarks[2].iWindow, DSP_WINDOW_MAIN_CHANNEL_VIEWER);
    EXPECT_EQ(m_pSettings->GetNumberOfCurveGroups(), 2);
}

TEST_F(ForceClampTest, CountsFromTheBoardAreCheckedAgainstTheCurveBuffers)
{
    CScriptedDsp& board = StartBoard();
    StartClamp();
    // No points, then more than a curve holds: both answered and skipped.
    for (const int iPoints : {0, CCurveForceClamp::GetMaxSamples() + 1})
    {
        SCOPED_TRACE(iPoints);
        SendCurve(iPoints, {});
        ASSERT_TRUE(
            board.WaitUntil([&] { return board.CountTransfers(PARAMETER_STATE, 0) > 0; }, TEST_BOUND_MS));
        board.ClearTransfers();
    }
    EXPECT_EQ(m_pSettings->GetNumberOfCurveGroups(), 0);
    EXPECT_EQ(CountLogLines("does not fit the"), 2);

    // A block with more records than announced fills the curve and no further.
    SendCurve(2, {{Record(1, 1), Record(2, 2), Record(3, 3)}});
    ASSERT_TRUE(WaitForNotify(1));
    ASSERT_EQ(m_pSettings->GetNumberOfCurveGroups(), 1);
    EXPECT_EQ(m_pSettings->GetCurve(0, 1)->GetStoredSampleCount(), 2);
    EXPECT_EQ(CountLogLines("beyond the 2 announced"), 1);
    EXPECT_EQ(m_pSettings->GetCurve(1, 0), nullptr);
    EXPECT_EQ(m_pSettings->GetCurve(0, 2), nullptr);
}

TEST_F(ForceClampTest, TheControllersStopEndsTheRunAndItsCountdown)
{
    // 2000 ms is no initial stage to count down.
    CScriptedDsp& board = StartBoard();
    m_pSettings->m_iInitialTime = 2000;
    StartClamp();
    m_pThread->SetAction(THREAD_DO_NOTHING);
    ASSERT_TRUE(WaitForNotify(2));
    EXPECT_TRUE(PostsOf(WM_PROGRESS_IN_STATUS).empty());
    ASSERT_TRUE(WaitForAck(THREAD_DO_NOTHING));
    int iLastAction = -1;
    for (const auto& [iIndex, iValue] : board.GetTransfers())
        if (iIndex == DPRAM_WORD_ACTION)
            iLastAction = iValue;
    EXPECT_EQ(iLastAction, DO_NOTHING) << "the board left idle";

    // Above 2000 ms the stage is counted down in whole seconds (2001 ms: two), and the stop cuts
    // the count short. A long stage keeps a loaded machine from finishing it before the stop.
    for (const auto& [iInitialTime, iSeconds] : {std::pair{2001, 2}, std::pair{9001, 9}})
    {
        ClearPosts();
        m_pSettings->m_iInitialTime = iInitialTime;
        StartClamp();
        ASSERT_TRUE(
            board.WaitUntil([&] { return PostsOf(WM_PROGRESS_IN_STATUS).size() >= 2; }, TEST_BOUND_MS));
        const std::vector<PostedMessage_t> arrStart = PostsOf(WM_PROGRESS_IN_STATUS);
        ASSERT_GE(arrStart.size(), 2u);
        EXPECT_EQ(arrStart[0].wParam, 1u);
        EXPECT_EQ(arrStart[0].lParam, iSeconds);
        EXPECT_EQ(arrStart[1].wParam, 2u);
        m_pThread->SetAction(THREAD_DO_NOTHING);
        ASSERT_TRUE(WaitForNotify(2));
        const std::vector<PostedMessage_t> arrCountdown = PostsOf(WM_PROGRESS_IN_STATUS);
        EXPECT_EQ(arrCountdown.back().wParam, 3u);
        if (iSeconds > 2)
        {
            EXPECT_LT(arrCountdown.size(), static_cast<std::size_t>(iSeconds) + 2)
                << "the stop cut the count short";
        }
    }
}

TEST_F(ForceClampTest, ABoardThatDoesNotStartTheClampEndsTheRunWithinItsBound)
{
    CScriptedDsp& board = StartBoard(300);
    board.SetNoEcho(DO_FORCE_CLAMP);
    m_pThread->SetAction(THREAD_DO_FORCE_CLAMP);
    ASSERT_TRUE(WaitForNotify(2));
    EXPECT_EQ(CountLogLines("[CThreadDSP::WaitForEcho] The echo of DO_FORCE_CLAMP did not come"), 1);
    EXPECT_EQ(m_pSettings->GetNumberOfCurveGroups(), 0);
    EXPECT_EQ(ControllerDownloads().size(), 2u) << "the clamp's and the feedback's own";
}

TEST_F(ForceClampTest, WithoutSettingsOrChannelNothingRuns)
{
    CScriptedDsp& board = StartBoard();
    SetForceClampSettings(nullptr);
    m_pThread->SetAction(THREAD_DO_FORCE_CLAMP);
    ASSERT_TRUE(WaitForAck(THREAD_DO_FORCE_CLAMP));
    ASSERT_TRUE(board.WaitUntil([&] { return CountLogLines("No force clamp without") == 1; }, TEST_BOUND_MS));
    EXPECT_TRUE(board.GetRawData().empty());
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_FORCE_CLAMP), -1);
    EXPECT_TRUE(PostsOf(WM_FORCE_CLAMP_NOTIFY).empty());
}
} // namespace
