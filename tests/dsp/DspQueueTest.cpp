#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>

#include "DspTestFixture.h"
#include "common/OtherThread.h"
#include "platform/win/Time.h"

namespace
{
constexpr int BUSY_WORD = DPRAM_FIRST_INT_PARAMETER + DSP_PARAMETER_HOST_BUSY;

// The monotonic clock moved on by the test.
std::atomic<ULONGLONG> s_ulClockAdvance{0};
ULONGLONG AdvancedClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           s_ulClockAdvance;
}

class DspQueueTest : public DspTest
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
    // Takes the oldest block when it is of that kind; its payload, or nothing.
    std::vector<int> Take(int iKind, CArray<int>* parrHeader = nullptr)
    {
        int iCount = -1;
        const std::unique_ptr<int[]> piPayload = m_pBoard->GetNewData(&iCount, parrHeader, FALSE, iKind);
        return piPayload ? std::vector<int>(piPayload.get(), piPayload.get() + iCount) : std::vector<int>{};
    }
    int BusyFlag() const
    {
        int iBusy = -1;
        m_pBoard->ReadDPRam(BUSY_WORD, &iBusy);
        return iBusy;
    }
};

TEST_F(DspQueueTest, BlockOfAnotherKindStaysFirstAndGivesNothing)
{
    CScriptedDsp& board = Board();
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, {10, 20, 30}));
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_SCAN_LINE, {40}));
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));

    CArray<int> header;
    header.Add(99);
    int iCount = -1;
    EXPECT_EQ(board.GetNewData(&iCount, &header, TRUE, DSP_BLOCK_SCAN_LINE), nullptr);
    EXPECT_EQ(iCount, -1);
    EXPECT_EQ(header.GetSize(), 0);
    EXPECT_FALSE(board.IsNextBlockKindZero());
    EXPECT_EQ(board.GetNewData(nullptr, nullptr, FALSE, DSP_BLOCK_GENERAL_DATA), nullptr);

    EXPECT_EQ(Take(DSP_BLOCK_GENERAL_DATA, &header), (std::vector<int>{10, 20, 30}));
    ASSERT_EQ(header.GetSize(), DSP_BLOCK_HEADER_WORDS);
    EXPECT_EQ(header[DSP_HEADER_KIND], DSP_BLOCK_GENERAL_DATA);
    EXPECT_TRUE(board.IsNextBlockKindZero());
    EXPECT_TRUE(board.GetFirstHeader(&header));
    EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), (std::vector<int>{40}));
    EXPECT_FALSE(board.HasNewData());
    EXPECT_FALSE(board.GetFirstHeader(&header));
}

TEST_F(DspQueueTest, QueuedBlocksLeaveTheirHeaderWordsInTheShadow)
{
    CScriptedDsp& board = Board();
    DspDataBlock block = CScriptedDsp::MakeBlock(DSP_BLOCK_CURVE_WORDS, {1});
    block[DSP_HEADER_INT_FOR_DPRAM] = -77;
    block[DSP_HEADER_FLOAT_FOR_DPRAM] = std::bit_cast<int>(3.5f);
    board.SendBlock(block);
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    EXPECT_EQ(m_pDPRam->GetWord5(), -77);
    EXPECT_EQ(m_pDPRam->GetDPRamWord4(), 3.5f);
    // Kept on the host only.
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_BLOCK_INT, -77), -1);

    // Events and frame data are never queued and leave both words alone (jumping points: see their file).
    for (const int iKind : {DSP_BLOCK_EVENT, DSP_BLOCK_FRAME_DATA})
    {
        DspDataBlock other = iKind == DSP_BLOCK_EVENT ? CScriptedDsp::MakeEventBlock(99, {})
                                                      : CScriptedDsp::MakeBlock(iKind, {0, 0, 0, 0, 0, 0});
        other[DSP_HEADER_INT_FOR_DPRAM] = 5;
        other[DSP_HEADER_FLOAT_FOR_DPRAM] = 6;
        board.SendBlock(other);
    }
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    EXPECT_EQ(m_pDPRam->GetWord5(), -77);
    EXPECT_EQ(m_pDPRam->GetDPRamWord4(), 3.5f);
    EXPECT_EQ(Take(DSP_BLOCK_CURVE_WORDS), (std::vector<int>{1}));
    EXPECT_FALSE(board.HasNewData());
    for (const PostedMessage_t& posted : Posts())
        if (posted.message == WM_DSP_FRAME_DATA)
            delete reinterpret_cast<DspDataBlock*>(posted.lParam);
}

TEST_F(DspQueueTest, FlowControlHoldsTheBoardBackAtTheLimits)
{
    CScriptedDsp& board = Board();
    ASSERT_EQ(board.GetMaxQueuedBlocks(), 10);
    for (int i = 0; i < 15; ++i)
        board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_SCAN_LINE, {i}));

    // The 11th block raises the flag, and the board holds the rest back.
    ASSERT_TRUE(board.WaitUntil([&] { return board.IsHoldingBack(); }, TEST_BOUND_MS));
    EXPECT_EQ(board.GetDeliveredBlocks(), 11);
    EXPECT_EQ(BusyFlag(), 1);
    EXPECT_EQ(board.CountTransfers(BUSY_WORD, 1), 1);

    // Down to 6 queued the flag stays; at 5 it falls and the board goes on.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), std::vector<int>{i});
    EXPECT_EQ(BusyFlag(), 1);
    EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), std::vector<int>{5});
    EXPECT_EQ(BusyFlag(), 0);
    EXPECT_EQ(board.CountTransfers(BUSY_WORD, 0), 1);
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    EXPECT_EQ(board.GetDeliveredBlocks(), 15);
    for (int i = 6; i < 15; ++i)
        EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), std::vector<int>{i});
    EXPECT_EQ(board.CountTransfers(BUSY_WORD, 1), 1);
}

TEST_F(DspQueueTest, ClearingAFullQueueLetsTheBoardSendAgain)
{
    CScriptedDsp& board = Board();
    for (int i = 0; i < 13; ++i)
        board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_SCAN_LINE, {i}));
    ASSERT_TRUE(board.WaitUntil([&] { return board.IsHoldingBack(); }, TEST_BOUND_MS));
    ASSERT_TRUE(m_pDPRam->SetActionAndWait(DO_NOTHING, 5));
    EXPECT_EQ(BusyFlag(), 0);
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), std::vector<int>{11});
}

TEST_F(DspQueueTest, WaitingReaderGetsTheBlockThatComesLater)
{
    CScriptedDsp& board = Board();
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, {1, 2, 3, 4}), 60);
    int tiValues[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(ReadDspDataBlock(tiValues, 6, DSP_BLOCK_ALL_CHANNELS, nullptr));
    EXPECT_EQ(std::vector<int>(tiValues, tiValues + 6), (std::vector<int>{1, 2, 3, 4, -1, -1}));
    EXPECT_EQ(CountLogLines("[ReadDspDataBlock] A block of kind 2 brought 4 of 6 words"), 1);
}

TEST_F(DspQueueTest, WaitForABlockIsBounded)
{
    CScriptedDsp& board = Board(120);
    const ULONGLONG ulStart = GetTickCount64();
    int iCount = 0;
    EXPECT_EQ(board.GetNewData(&iCount, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA), nullptr);
    EXPECT_GE(GetTickCount64() - ulStart, 120u);
    EXPECT_EQ(CountLogLines("[CDsp::GetNewData] No block of kind 1 came within 120 ms"), 1);

    // A stop request of the waiting thread ends the wait at once.
    CScriptedDsp& slowBoard = Board(TEST_BOUND_MS);
    CCommonThread thread("Reader");
    thread.m_bStopThread = TRUE;
    const ULONGLONG ulStopped = GetTickCount64();
    EXPECT_EQ(slowBoard.GetNewData(&iCount, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA, &thread), nullptr);
    EXPECT_LT(GetTickCount64() - ulStopped, static_cast<ULONGLONG>(TEST_BOUND_MS));
}

TEST_F(DspQueueTest, BlockThatNoReaderTakesIsDroppedAfterTheBound)
{
    s_ulClockAdvance = 0;
    SetClockHook(AdvancedClock);
    CScriptedDsp& board = Board(1000);
    board.SendBlock(CScriptedDsp::MakeBlock(42, {1}));
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_SCAN_LINE, {2}));
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));

    EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), std::vector<int>{});
    s_ulClockAdvance += 400;
    EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), std::vector<int>{});
    EXPECT_TRUE(board.HasNewData());
    s_ulClockAdvance += 700;
    EXPECT_EQ(Take(DSP_BLOCK_SCAN_LINE), std::vector<int>{2});
    EXPECT_EQ(
        CountLogLines("[CDsp::GetNewData] Dropped a block of kind 42 that no reader took within 1000 ms"), 1);
    SetClockHook(nullptr);

    // Its own reader takes it within the bound.
    board.SendBlock(CScriptedDsp::MakeBlock(42, {3}));
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    EXPECT_EQ(Take(42), std::vector<int>{3});
}

struct MalformedBlock_t
{
    const char* pszCase;
    DspDataBlock block;
    const char* pszLogLine;
};

DspDataBlock WithWord(DspDataBlock block, int iWord, int iValue)
{
    block[static_cast<std::size_t>(iWord)] = iValue;
    return block;
}

DspDataBlock Truncated(DspDataBlock block, std::size_t iWords)
{
    block.resize(iWords);
    return block;
}

TEST_F(DspQueueTest, MalformedBlocksAreDroppedWithALogLine)
{
    CScriptedDsp& board = Board();
    const std::vector<MalformedBlock_t> arrCases = {
        {"empty", {}, "Dropped a block of 0 words, shorter than its header"},
        {"header cut", Truncated(CScriptedDsp::MakeBlock(DSP_BLOCK_SCAN_LINE, {}), 30),
         "Dropped a block of 30 words, shorter than its header"},
        {"event cut", Truncated(CScriptedDsp::MakeEventBlock(DSP_EVENT_0, {}), DSP_EVENT_RECORD_WORDS - 1),
         "Dropped an event record of 36 words"},
        {"more pairs than payload",
         WithWord(CScriptedDsp::MakeBlock(DSP_BLOCK_JUMPING_DEBUG, {1, 2, 3, 4, 5}), DSP_HEADER_JUMPING_PAIRS,
                  3),
         "Dropped jumping points: 3 pairs in 5 payload words"},
        {"negative pairs",
         WithWord(CScriptedDsp::MakeBlock(DSP_BLOCK_JUMPING_DEBUG, {1, 2}), DSP_HEADER_JUMPING_PAIRS, -1),
         "Dropped jumping points: -1 pairs in 2 payload words"},
        {"length beyond payload",
         WithWord(CScriptedDsp::MakeBlock(DSP_BLOCK_SCAN_LINE, {1, 2}), DSP_HEADER_LENGTH, 3),
         "Dropped a block of kind 0: its header gives 3 payload words, it holds 2"},
        {"negative length",
         WithWord(CScriptedDsp::MakeBlock(DSP_BLOCK_FAST_ACQUISITION, {1}), DSP_HEADER_LENGTH, -4),
         "Dropped a block of kind 8: its header gives -4 payload words, it holds 1"},
    };
    for (const MalformedBlock_t& malformed : arrCases)
        board.SendBlock(malformed.block);
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    for (const MalformedBlock_t& malformed : arrCases)
        EXPECT_EQ(CountLogLines(malformed.pszLogLine), 1) << malformed.pszCase;
    EXPECT_FALSE(board.HasNewData());
    EXPECT_TRUE(Posts().empty());
}
} // namespace
