#include <gtest/gtest.h>

#include "ThreadDSPFixture.h"
#include "platform/win/Time.h"

namespace
{
TEST_F(ThreadDSPTest, SetActionLogsOnlyChanges)
{
    CThreadDSP& thread = CreateThread();
    thread.SetAction(THREAD_DO_NOTHING);
    EXPECT_EQ(CountLogLines("[CThreadDSP::SetAction]"), 0);
    thread.SetAction(THREAD_DO_SCANXY);
    thread.SetAction(THREAD_DO_SCANXY);
    thread.SetAction(40);
    EXPECT_EQ(CountLogLines("[CThreadDSP::SetAction] THREAD_DO_SCANXY"), 1);
    EXPECT_EQ(CountLogLines("[CThreadDSP::SetAction] 40"), 1);
}

TEST_F(ThreadDSPTest, ActionsAreAcknowledgedAndStopped)
{
    Board();
    CThreadDSP& thread = StartThread();
    // The loop first leaves the board idle.
    EXPECT_GE(m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_NOTHING), 0);

    // An action the loop does not run is acknowledged and holds the thread, which keeps looking.
    thread.SetAction(THREAD_DO_FINISH_PROCESSING_LINES);
    ASSERT_TRUE(WaitForAck(THREAD_DO_FINISH_PROCESSING_LINES));
    EXPECT_FALSE(thread.IsStopped());

    EXPECT_FALSE(m_pMicro->StopThread(FALSE, FALSE, FALSE));
    ASSERT_TRUE(m_pMicro->StopThread(TRUE, TRUE, TRUE));
    EXPECT_EQ(thread.GetAck(), THREAD_DO_NOTHING);
    // Idle, so there is nothing to stop; the remembered action comes back on restart.
    EXPECT_FALSE(m_pMicro->StopThread(TRUE, TRUE, TRUE));
    m_pMicro->RestartThread();
    EXPECT_EQ(thread.GetAction(), THREAD_DO_FINISH_PROCESSING_LINES);
    ASSERT_TRUE(WaitForAck(THREAD_DO_FINISH_PROCESSING_LINES));
}

TEST_F(ThreadDSPTest, StopWithoutThreadFails)
{
    Board();
    EXPECT_FALSE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    m_pMicro->RestartThread();
}

struct MoveCase_t
{
    int iAction;
    int iPoints;
    int iPointScanLine;
    int iExpectedLine;
};

TEST_F(ThreadDSPTest, OneShotMovesGoToTheirLineAndHoldUntilMovedOn)
{
    const MoveCase_t tCases[] = {
        {THREAD_DO_DOWN, 64, 0, 63},  {THREAD_DO_MIDDLE, 255, 0, 127}, {THREAD_DO_POINT, 64, 10, 10},
        {THREAD_DO_POINT, 64, 64, 0}, {THREAD_DO_POINT, 64, -1, 0},    {THREAD_DO_UP, 64, 0, 0},
    };

    CScriptedDsp& board = Board();
    CThreadDSP& thread = StartThread();
    ASSERT_TRUE(WaitForAck(THREAD_DO_NOTHING));
    for (const MoveCase_t& move : tCases)
    {
        SCOPED_TRACE(move.iAction);
        board.m_iNumPoints = move.iPoints;
        board.m_iNumPointScanLine = move.iPointScanLine;
        ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
        thread.SetAction(move.iAction);
        ASSERT_TRUE(WaitForAck(move.iAction));
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(234), 0);
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(235), move.iExpectedLine);
        EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_MOVE_XY_TO_COLUMN_ROW);
        EXPECT_EQ(thread.GetCurrentLine(), move.iExpectedLine);
        // Done, and held there until the controller moves on.
        EXPECT_EQ(thread.GetAck(), move.iAction);
    }
    // Without the long-time Z stabilisation the Z monitor has nothing to do and completes.
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    thread.SetAction(THREAD_DO_GET_Z);
    ASSERT_TRUE(WaitForAck(THREAD_DO_GET_Z));
    EXPECT_EQ(thread.GetAction(), THREAD_DO_GET_Z);
}

TEST_F(ThreadDSPTest, FinishSequenceLeavesTheBoardQuiet)
{
    CScriptedDsp& board = Board();
    m_pMicro->SetAcquisitionStopped(TRUE);
    m_pDPRam->SetWorking("", TRUE);
    StartThread();
    ASSERT_TRUE(WaitForAck(THREAD_DO_NOTHING));
    board.ClearTransfers();
    const ULONGLONG ulStart = GetTickCount64();
    ASSERT_TRUE(FinishThread());
    EXPECT_LT(GetTickCount64() - ulStart, static_cast<ULONGLONG>(COMMON_THREAD_STOP_TIMEOUT_MS));
    EXPECT_TRUE(m_pThread->IsStopped());
    EXPECT_FALSE(m_pMicro->m_bAcquisitionStopped);
    EXPECT_FALSE(m_pDPRam->IsWorking());
    const int iPause = board.FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP);
    const int iOutputs = board.FindTransfer(DPRAM_WORD_ACTION, DO_PUT_ALL_OUTPUTS_TO_0_SLOW);
    ASSERT_GE(iPause, 0);
    ASSERT_GE(iOutputs, 0);
    // The pause of the stopped acquisition, the outputs to 0, then the final pause.
    EXPECT_LT(iPause, iOutputs);
    std::vector<std::pair<int, int>> arrTransfers = board.GetTransfers();
    EXPECT_EQ(arrTransfers.back(), std::make_pair(DPRAM_WORD_ACTION, DO_PAUSE_DSP));
}

TEST_F(ThreadDSPTest, DeafBoardStillLetsTheThreadEndInTime)
{
    CScriptedDsp& board = Board(64, 100);
    StartThread();
    ASSERT_TRUE(WaitForAck(THREAD_DO_NOTHING));
    board.SetNoEcho(DO_PUT_ALL_OUTPUTS_TO_0_SLOW);
    board.SetNoEcho(DO_PAUSE_DSP);
    ASSERT_TRUE(FinishThread());
    EXPECT_EQ(CountLogLines("[CThreadDSP::Finish] The outputs were not brought to 0"), 1);
    EXPECT_EQ(CountLogLines("[CDPRam::SetActionAndWait] The board did not echo DO_PAUSE_DSP within 100 ms"),
              1);
}

TEST_F(ThreadDSPTest, ThreadDestroyedMidScanOverADeafBoardEndsBeforeItGoes)
{
    CScriptedDsp& board = Board(64, 500);
    // The board starts the scan and then sends nothing.
    CScriptedDsp::ScriptedResponse_t scan;
    scan.iAction = DO_SCANXY;
    board.SetResponse(scan);
    CThreadDSP& thread = StartThread();
    thread.SetStopTimeout(20);
    EXPECT_EQ(thread.GetStopBound(), 20u + THREAD_DSP_WAY_OUT_EXCHANGES * 2 * 500u);
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(board.WaitUntil([&] { return board.FindTransfer(DPRAM_WORD_ACTION, DO_SCANXY) >= 0; },
                                TEST_BOUND_MS));
    // Deaf from here on: the scan's closing pause and the whole finish sequence wait their bounds.
    board.SetNoEcho(DO_PAUSE_DSP);
    board.SetNoEcho(DO_PUT_ALL_OUTPUTS_TO_0_SLOW);
    m_pMicro->SetAcquisitionStopped(TRUE);
    board.ClearTransfers();
    SetThreadDSP(nullptr);
    m_pThread.reset();
    // The loop went all its way out before its object went.
    EXPECT_EQ(CountLogLines("is left running"), 0);
    EXPECT_EQ(CountLogLines("[CThreadDSP::Finish] The outputs were not brought to 0"), 1);
    EXPECT_GE(board.FindTransfer(DPRAM_WORD_ACTION, DO_PUT_ALL_OUTPUTS_TO_0_SLOW), 0);
    EXPECT_EQ(CountLogLines("[CDPRam::SetActionAndWait] The board did not echo DO_PAUSE_DSP within 500 ms"),
              3);
}

TEST_F(ThreadDSPTest, StopFlagEndsTheLoopFromAnyAction)
{
    Board();
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_UP);
    ASSERT_TRUE(WaitForAck(THREAD_DO_UP));
    // Held by the completed move; the stop flag alone ends it, with the finish sequence.
    m_pScripted->ClearTransfers();
    ASSERT_TRUE(thread.Stop(TRUE));
    EXPECT_GE(m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_PUT_ALL_OUTPUTS_TO_0_SLOW), 0);
}

TEST_F(ThreadDSPTest, SleepTimeFollowsTheLineFrequency)
{
    CThreadDSP& thread = CreateThread();
    const std::pair<double, float> tCases[] = {
        {1.0, 495.0f}, {50.0, 5.0f}, {100.0, 1.0f}, {1000.0, 1.0f}, {0.0, 1.0f}};
    for (const auto& [lfFrequency, fSleep] : tCases)
    {
        thread.UpdateSleepTime(lfFrequency);
        EXPECT_FLOAT_EQ(thread.GetSleepTime(), fSleep) << lfFrequency;
    }
}

TEST_F(ThreadDSPTest, AcquisitionParametersReachTheBoardBetweenPauseAndSend)
{
    CScriptedDsp& board = Board();
    CreateThread();
    board.SetOffsetCorrection(TRUE);
    board.SetOffset(12, 5);
    board.SetOffset(14, 7);
    m_pMicro->m_iXOffsetDSP = -2;
    m_pMicro->m_iYOffsetDSP = 3;
    board.ClearTransfers();
    ASSERT_TRUE(m_pDPRam->SendAcquisitionParameters());
    const int iPause = board.FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP);
    const int iSend = board.FindTransfer(DPRAM_WORD_ACTION, DO_DSP_SEND_PARAMS);
    const int iDrift = board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + 89, -1);
    ASSERT_GE(iPause, 0);
    EXPECT_LT(iPause, iDrift);
    EXPECT_LT(iDrift, iSend);
    const std::pair<int, int> tWords[] = {{89, -1},
                                          {121, -32767},
                                          {122, 32767},
                                          {189, -1},
                                          {191, 32767},
                                          {54, 23},
                                          {55, 23},
                                          {18, -1},
                                          {81, -1},
                                          {161, 7},
                                          {163, 5},
                                          {162, 0},
                                          {71, static_cast<int>(0xFFFE0003u)}};
    for (const auto& [iParameter, iValue] : tWords)
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(iParameter), iValue) << iParameter;
    // Written again unchanged, nothing is transferred.
    board.ClearTransfers();
    m_pThread->WriteScanParameters();
    EXPECT_TRUE(board.GetTransfers().empty());
}

TEST_F(ThreadDSPTest, SendAcquisitionParametersNeedsTheThread)
{
    Board();
    EXPECT_FALSE(m_pDPRam->SendAcquisitionParameters());
}
} // namespace
