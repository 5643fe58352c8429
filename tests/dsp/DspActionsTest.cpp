#include <gtest/gtest.h>

#include <cstring>

#include "DspTestFixture.h"

namespace
{
class DspActionsTest : public DspTest
{
protected:
    CScriptedDsp& Board(DWORD dwResponseTimeoutMs = 5000, bool bWaitsForTermination = false)
    {
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = dwResponseTimeoutMs;
        options.bWaitsForTermination = bWaitsForTermination;
        CScriptedDsp& board = InstallScriptedBoard(options);
        InstallMailbox();
        return board;
    }
    // The board answers a read of all inputs and outputs with these 34 values.
    static void AnswerReadAll(CScriptedDsp& board, const std::vector<int>& arrValues)
    {
        CScriptedDsp::ScriptedResponse_t response;
        response.iAction = DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS;
        response.arrBlocks.push_back({CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrValues), 20, 1});
        board.SetResponse(response);
    }
    static std::vector<int> Values(int iFirst)
    {
        std::vector<int> arrValues(DSP_ALL_CHANNEL_VALUES);
        for (int i = 0; i < DSP_ALL_CHANNEL_VALUES; ++i)
            arrValues[static_cast<std::size_t>(i)] = iFirst + i;
        return arrValues;
    }
    // Positions of the transfers, in the order given; -1 for one that did not happen.
    static std::vector<int> Positions(const CScriptedDsp& board,
                                      const std::vector<std::pair<int, int>>& arrWords)
    {
        std::vector<int> arrPositions;
        for (const auto& [iIndex, iValue] : arrWords)
            arrPositions.push_back(board.FindTransfer(iIndex, iValue));
        return arrPositions;
    }
    static bool Ascending(const std::vector<int>& arrPositions)
    {
        for (std::size_t i = 0; i < arrPositions.size(); ++i)
            if (arrPositions[i] < 0 || (i > 0 && arrPositions[i] <= arrPositions[i - 1]))
                return false;
        return true;
    }
};

TEST_F(DspActionsTest, DataBlockIsPushedAndTaken)
{
    CScriptedDsp& board = Board();
    const int tiData[] = {0x01020304, -1};
    ASSERT_TRUE(board.SendDataBlockToDsp(tiData, sizeof(tiData), TRUE));
    const std::vector<BYTE> arrRaw = board.GetRawData();
    ASSERT_EQ(arrRaw.size(), sizeof(tiData));
    EXPECT_EQ(std::memcmp(arrRaw.data(), tiData, sizeof(tiData)), 0);
    EXPECT_TRUE(
        Ascending(Positions(board, {{101, 8}, {DPRAM_WORD_ACTION, DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER}})));
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_NOTHING);

    CScriptedDsp& deafBoard = Board(100);
    deafBoard.SetNoEcho(DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER);
    EXPECT_FALSE(deafBoard.SendDataBlockToDsp(tiData, sizeof(tiData), TRUE));
    EXPECT_EQ(CountLogLines("[CDsp::SendDataBlockToDsp] The board did not take 8 bytes within 100 ms"), 1);
    // The board is left idle.
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_NOTHING);
}

TEST_F(DspActionsTest, OffsetsAreBurntOnlyOnceMeasured)
{
    CScriptedDsp& board = Board();
    for (int i = 0; i < DSP_INPUT_OFFSETS; ++i)
        EXPECT_EQ(board.GetOffset(i), 0);
    EXPECT_FALSE(board.SendOffsetsToDsp());
    EXPECT_EQ(CountLogLines("[CDsp::SendOffsetsToDsp] Offsets that were not measured"), 1);
    EXPECT_TRUE(board.GetRawData().empty());
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH), -1);

    AnswerReadAll(board, Values(1000));
    ASSERT_TRUE(MeasureInputOffsets());
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(15), 1);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(16), 0);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(board.GetOffset(i), 1000 + i);
        EXPECT_EQ(board.GetOffset(16 + i), 1018 + i);
    }

    board.ClearTransfers();
    ASSERT_TRUE(board.SendOffsetsToDsp());
    const std::vector<BYTE> arrRaw = board.GetRawData();
    ASSERT_EQ(arrRaw.size(), 4u * DSP_INPUT_OFFSETS);
    int tiSent[DSP_INPUT_OFFSETS];
    std::memcpy(tiSent, arrRaw.data(), sizeof(tiSent));
    EXPECT_EQ(tiSent[16], 1018);
    EXPECT_TRUE(Ascending(Positions(board, {{101, 128},
                                            {DPRAM_WORD_ACTION, DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER},
                                            {DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH},
                                            {DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_INPUT_OFFSETS}})));
}

TEST_F(DspActionsTest, FailedMeasurementKeepsTheOffsets)
{
    CScriptedDsp& board = Board(100);
    board.SetOffset(3, 25);
    EXPECT_FALSE(board.MeasureInputOffsets());
    EXPECT_EQ(CountLogLines("[CMicro::ReadAllChannels] No channel values came from the board"), 1);
    EXPECT_EQ(board.GetOffset(3), 25);

    // A short answer is no measurement either.
    AnswerReadAll(board, std::vector<int>(20, 9));
    EXPECT_FALSE(board.MeasureInputOffsets());
    EXPECT_EQ(CountLogLines("[CDsp::MeasureInputOffsets] 20 of 34 channel values came"), 1);
    EXPECT_EQ(board.GetOffset(0), 0);
    EXPECT_FALSE(board.SendOffsetsToDsp());

    // Offsets set one by one count once all are set.
    for (int i = 0; i < DSP_INPUT_OFFSETS; ++i)
        board.SetOffset(i, -i);
    EXPECT_TRUE(board.SendOffsetsToDsp());
}

TEST_F(DspActionsTest, ReadAllChannelsNeedsARealBoardAndAMailbox)
{
    CScriptedDsp& board = Board();
    AnswerReadAll(board, Values(1));
    int tiValues[DSP_ALL_CHANNEL_VALUES] = {};
    RemoveMailbox();
    CMicro micro;
    EXPECT_EQ(micro.ReadAllChannels(tiValues, DSP_ALL_CHANNEL_VALUES, FALSE, 0.001, 0), 0);
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS), -1);

    InstallMailbox();
    EXPECT_EQ(m_pMicro->ReadAllChannels(tiValues, 10, FALSE, 0.001, 7), 10);
    EXPECT_EQ(tiValues[9], 10);
    EXPECT_EQ(tiValues[10], 0);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(16), 7);

    InstallSimulatedBoard();
    EXPECT_EQ(m_pMicro->ReadAllChannels(tiValues, DSP_ALL_CHANNEL_VALUES, TRUE, 0.001, 0), 0);
}

TEST_F(DspActionsTest, CorrectionSwitchTravelsBetweenPauseAndUpdate)
{
    CScriptedDsp& board = Board();
    ASSERT_TRUE(board.SetOffsetCorrection(TRUE));
    EXPECT_TRUE(board.GetOffsetCorrection());
    EXPECT_TRUE(Ascending(Positions(board, {{DPRAM_WORD_ACTION, DO_PAUSE_DSP},
                                            {DPRAM_WORD_TRANSFER, 1},
                                            {DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_INPUT_OFFSETS}})));
    ASSERT_TRUE(board.SetGainCorrection(TRUE));
    EXPECT_GE(board.FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_GAINS), 0);

    RemoveMailbox();
    EXPECT_FALSE(board.SetOffsetCorrection(FALSE));
    EXPECT_FALSE(board.GetOffsetCorrection());
}

TEST_F(DspActionsTest, ScanShapeIsSentAsParameterZero)
{
    CScriptedDsp& board = Board();
    EXPECT_EQ(board.GetScanShape(), DSP_SCAN_SHAPE_TRIANGLE);
    ASSERT_TRUE(board.SetScanShape(DSP_SCAN_SHAPE_PARABOLA));
    EXPECT_TRUE(Ascending(
        Positions(board, {{100, DSP_SCAN_SHAPE_PARABOLA}, {DPRAM_WORD_ACTION, DO_DSP_SET_SCAN_SHAPE}})));
    EXPECT_FALSE(board.SetScanShape(3));
    EXPECT_EQ(board.GetScanShape(), DSP_SCAN_SHAPE_PARABOLA);
}

TEST_F(DspActionsTest, TerminationWaitsForTheBoardWithinTheBound)
{
    CScriptedDsp& board = Board(5000, true);
    EXPECT_TRUE(board.TerminateDsp());
    EXPECT_TRUE(board.IsDSPTerminated());
    EXPECT_TRUE(Ascending(
        Positions(board, {{DPRAM_WORD_ACTION, DO_PAUSE_DSP}, {DPRAM_WORD_ACTION, DO_TERMINATE_DSP}})));

    CScriptedDsp& deafBoard = Board(100, true);
    deafBoard.SetNoEcho(DO_TERMINATE_DSP);
    EXPECT_FALSE(deafBoard.TerminateDsp());
    EXPECT_FALSE(deafBoard.IsDSPTerminated());
    EXPECT_EQ(CountLogLines("[CDsp::TerminateDsp] The board did not stop within 100 ms"), 1);

    RemoveMailbox();
    EXPECT_FALSE(deafBoard.TerminateDsp());
}

TEST_F(DspActionsTest, ScanOffsetComesFromTheMicroscopeUnlessStored)
{
    CScriptedDsp& board = Board();
    board.SetOffsetDAC(10, -20);
    m_pMicro->m_iXOffsetDSP = 3;
    m_pMicro->m_iYOffsetDSP = 4;
    EXPECT_EQ(board.GetScanOffsetDAC(TRUE), CPoint(10, -20));
    EXPECT_EQ(board.GetScanOffsetDAC(FALSE), CPoint(3, 4));
    RemoveMailbox();
    EXPECT_EQ(board.GetScanOffsetDAC(FALSE), CPoint(10, -20));

    board.SetMockImageChannel("Channel 3");
    EXPECT_EQ(board.GetMockImageChannel(), "Channel 3");
}
} // namespace
