#include <gtest/gtest.h>

#include <bit>

#include "DspTestFixture.h"
#include "common/OtherThread.h"
#include "platform/win/Time.h"

namespace
{
class DPRamTest : public DspTest
{
protected:
    CScriptedDsp& Board(DWORD dwResponseTimeoutMs = 5000)
    {
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = dwResponseTimeoutMs;
        CScriptedDsp& board = InstallScriptedBoard(options);
        InstallMailbox();
        return board;
    }
};

TEST_F(DPRamTest, ActionReturnsOnceTheBoardEchoesIt)
{
    CScriptedDsp& board = Board();
    CScriptedDsp::ScriptedResponse_t response;
    response.iAction = DO_READ_Z;
    response.dwEchoDelayMs = 40;
    board.SetResponse(response);

    EXPECT_TRUE(m_pDPRam->SetActionAndWait(DO_READ_Z, 1));
    EXPECT_EQ(m_pDPRam->GetDPRamActionAck(), DO_READ_Z);
    // The code is repeated while waiting, but an unchanged word costs no transfer.
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_READ_Z), 1);
    EXPECT_EQ(CountLogLines("[CDPRam::SetAction] DO_READ_Z"), 1);

    // A growing wait also ends with the echo.
    response.iAction = DO_PAUSE_DSP;
    board.SetResponse(response);
    EXPECT_TRUE(m_pDPRam->SetActionAndWait(DO_PAUSE_DSP, -1));
    EXPECT_EQ(m_pDPRam->GetLastAction(), static_cast<unsigned>(DO_PAUSE_DSP));
}

TEST_F(DPRamTest, MissingEchoEndsTheWaitAtTheBound)
{
    CScriptedDsp& board = Board(150);
    board.SetNoEcho(DO_ZWITHDRAW);
    const ULONGLONG ulStart = GetTickCount64();
    EXPECT_FALSE(m_pDPRam->SetActionAndWait(DO_ZWITHDRAW, 5));
    EXPECT_GE(GetTickCount64() - ulStart, 150u);
    EXPECT_EQ(CountLogLines("[CDPRam::SetActionAndWait] The board did not echo DO_ZWITHDRAW within 150 ms"),
              1);
    EXPECT_FALSE(m_pMicro->DoDSPAction(DO_ZWITHDRAW));

    // The mailbox lock was given back: another thread's exchange goes through.
    EXPECT_EQ(
        RunOnOtherThread([this] { return static_cast<DWORD>(m_pDPRam->SetActionAndWait(DO_NOTHING, 5)); }),
        static_cast<DWORD>(TRUE));
}

TEST_F(DPRamTest, ParametersReachTheBoardBeforeTheirCode)
{
    CScriptedDsp& board = Board();
    ASSERT_TRUE(m_pDPRam->SetActionAndWait(DO_NOTHING, 5));
    board.ClearTransfers();
    EXPECT_TRUE(m_pDPRam->SetDPRamParameter(1234, 1));
    EXPECT_TRUE(m_pDPRam->SetDPRamArrayValue(0.5f, 2));
    const float tfRamp[] = {1.0f, 2.0f};
    EXPECT_TRUE(m_pDPRam->SetDPRamFloatBlock(2, tfRamp, 10));
    const int tiTable[] = {5, 6, 7};
    EXPECT_TRUE(m_pDPRam->SetDPRamTable(3, tiTable));
    ASSERT_TRUE(m_pDPRam->SetActionAndWait(DO_SET_DAC_VALUE, 5));

    const std::vector<std::pair<int, int>> expected = {
        {101, 1234},
        {405, std::bit_cast<int>(0.5f)},
        {413, std::bit_cast<int>(1.0f)},
        {414, std::bit_cast<int>(2.0f)},
        {479, 5},
        {480, 6},
        {481, 7},
        {DPRAM_WORD_ACTION, DO_SET_DAC_VALUE},
    };
    EXPECT_EQ(board.GetTransfers(), expected);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(1), 1234);
    EXPECT_EQ(m_pDPRam->GetDPRamFloat(2), 0.5f);
    EXPECT_EQ(m_pDPRam->GetDPRamTable(2), 7);
}

TEST_F(DPRamTest, ParameterIndexesOutsideTheirAreasAreRefused)
{
    CScriptedDsp& board = Board();
    EXPECT_FALSE(m_pDPRam->SetDPRamParameter(1, DPRAM_INT_PARAMETERS));
    EXPECT_FALSE(m_pDPRam->SetDPRamParameter(1, -1));
    EXPECT_FALSE(m_pDPRam->SetDPRamArrayValue(1.0f, DPRAM_FLOAT_PARAMETERS));
    const float tfValues[2] = {};
    EXPECT_FALSE(m_pDPRam->SetDPRamFloatBlock(2, tfValues, DPRAM_FLOAT_PARAMETERS - 1));
    std::vector<int> arrTable(DPRAM_TABLE_WORDS + 1, 1);
    EXPECT_FALSE(m_pDPRam->SetDPRamTable(DPRAM_TABLE_WORDS + 1, arrTable.data()));
    EXPECT_TRUE(m_pDPRam->SetDPRamTable(DPRAM_TABLE_WORDS, arrTable.data()));
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(DPRAM_INT_PARAMETERS), 0);
    // Nothing spilled into the float parameters or beyond the shadow.
    EXPECT_EQ(board.CountTransfers(DPRAM_FIRST_FLOAT_PARAMETER + DPRAM_FLOAT_PARAMETERS - 1, 0), 0);
    EXPECT_EQ(CountLogLines("[CDsp::WriteDPRam] No DPRAM word"), 0);
}

TEST_F(DPRamTest, EchoedNothingDropsQueuedBlocks)
{
    CScriptedDsp& board = Board();
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, {1, 2, 3}));
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_SCAN_LINE, {4}));
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    ASSERT_TRUE(board.HasNewData());
    ASSERT_TRUE(m_pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5));
    EXPECT_TRUE(board.HasNewData());
    ASSERT_TRUE(m_pDPRam->SetActionAndWait(DO_NOTHING, 5));
    EXPECT_FALSE(board.HasNewData());
}

TEST_F(DPRamTest, NoExchangeWithoutMicroscopeObjectOrBoard)
{
    CScriptedDsp& board = InstallScriptedBoard();
    CDPRam dpram;
    EXPECT_FALSE(dpram.SetActionAndWait(DO_PAUSE_DSP, 5));
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP), -1);

    InstallMailbox();
    RemoveBoard();
    EXPECT_FALSE(m_pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5));
    EXPECT_FALSE(m_pDPRam->SetAction(DO_PAUSE_DSP));
    EXPECT_EQ(m_pDPRam->GetDPRamWord2(), 0);
    EXPECT_FALSE(CDPRam::IsDspBoardPresent());
}

TEST_F(DPRamTest, SimulatedBoardIsNeverAskedButEchoesEveryAction)
{
    CDsp& board = InstallSimulatedBoard();
    InstallMailbox();
    EXPECT_FALSE(CDPRam::IsDspBoardPresent());
    EXPECT_TRUE(m_pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5));
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), 0);
    EXPECT_EQ(m_pDPRam->GetDPRamActionAck(), 0);

    EXPECT_TRUE(m_pDPRam->SetAction(5));
    EXPECT_EQ(m_pDPRam->GetDPRamActionAck(), 5);
    EXPECT_TRUE(m_pDPRam->SetActionAndWait(DO_NOTHING, 5));
    EXPECT_EQ(m_pDPRam->GetDPRamActionAck(), 5);
    int iWord = -1;
    EXPECT_EQ(board.PollMailbox(&iWord), 1);
    EXPECT_EQ(iWord, 0);
}

TEST_F(DPRamTest, WordsOfTheMap)
{
    CScriptedDsp& board = Board();
    m_pDPRam->SetDPRamWord7(2);
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_SCAN_PARAMETERS_ON, 1), 1);
    m_pDPRam->SetDPRamWord4(1.25f);
    m_pDPRam->SetDPRamWord5(-3);
    m_pDPRam->SetDPRamWord6(17, FALSE);
    EXPECT_EQ(m_pDPRam->GetDPRamWord4(), 1.25f);
    EXPECT_EQ(m_pDPRam->GetWord5(), -3);
    EXPECT_EQ(m_pDPRam->GetDPRamWord6(), 17);
    m_pDPRam->SetControllerWords(1.0f, 0.25f, -0.25f);
    m_pDPRam->SetDPRamWord8(2);
    m_pDPRam->SetDPRamWord3(9);
    // Words 4 to 6 stayed on the host.
    const std::vector<std::pair<int, int>> expected = {
        {DPRAM_WORD_SCAN_PARAMETERS_ON, 1},  {11, std::bit_cast<int>(1.0f)},
        {12, std::bit_cast<int>(0.25f)},     {13, std::bit_cast<int>(-0.25f)},
        {DPRAM_WORD_CONTROLLER_SELECTOR, 2}, {DPRAM_WORD_GENERAL, 9},
    };
    EXPECT_EQ(board.GetTransfers(), expected);
}

TEST_F(DPRamTest, WorkingFlag)
{
    CDPRam dpram;
    dpram.SetWorking("Starting", FALSE);
    EXPECT_FALSE(dpram.IsWorking());
    dpram.SetWorking("Starting", TRUE);
    EXPECT_TRUE(dpram.IsWorking());
    dpram.ClearWorking();
    EXPECT_FALSE(dpram.IsWorking());
}

TEST_F(DPRamTest, DestroyedMailboxLeavesTheBoardIdle)
{
    CScriptedDsp& board = Board();
    ASSERT_TRUE(m_pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5));
    board.ClearTransfers();
    RemoveMailbox();
    EXPECT_EQ(board.GetTransfers(), (std::vector<std::pair<int, int>>{{DPRAM_WORD_ACTION, DO_NOTHING}}));
}
} // namespace
