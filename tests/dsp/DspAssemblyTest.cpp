#include <gtest/gtest.h>

#include <numeric>

#include "DspTestFixture.h"

namespace
{
using DspAssemblyTest = DspTest;

// Part k of P with N payload words, each word holding 100 x k + its position.
DspDataBlock Part(int iKind, int iPartWords, int iParts, int iIndex, bool bComplete)
{
    std::vector<int> arrPayload(static_cast<std::size_t>(iPartWords));
    for (int i = 0; i < iPartWords; ++i)
        arrPayload[static_cast<std::size_t>(i)] = 100 * iIndex + i;
    DspDataBlock part = CScriptedDsp::MakeBlock(iKind, arrPayload);
    part[DSP_HEADER_COMPLETE] = bComplete ? 1 : 0;
    part[DSP_HEADER_PARTS] = iParts;
    part[DSP_HEADER_PART_INDEX] = iIndex;
    return part;
}

TEST_F(DspAssemblyTest, PartsJoinIntoOneBlock)
{
    CScriptedDsp& board = InstallScriptedBoard();
    std::vector<int> arrPayload(12);
    std::iota(arrPayload.begin(), arrPayload.end(), 1);
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, arrPayload), 0, 3);
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));

    int iCount = 0;
    CArray<int> header;
    const std::unique_ptr<int[]> piPayload =
        board.GetNewData(&iCount, &header, FALSE, DSP_BLOCK_GENERAL_DATA);
    ASSERT_NE(piPayload, nullptr);
    EXPECT_EQ(std::vector<int>(piPayload.get(), piPayload.get() + iCount), arrPayload);
    EXPECT_EQ(header[DSP_HEADER_PARTS], 3);
    EXPECT_EQ(header[DSP_HEADER_LENGTH], 4);
    EXPECT_FALSE(board.HasBlockAssembly());
}

TEST_F(DspAssemblyTest, PartsThatDoNotFitAreDropped)
{
    CScriptedDsp& board = InstallScriptedBoard();
    // Index beyond the parts, a part longer than announced, and a lost first part.
    board.SendParts({Part(1, 4, 2, 0, false), Part(1, 4, 2, 2, true)});
    DspDataBlock longPart = Part(1, 4, 2, 1, true);
    longPart.push_back(7);
    board.SendParts({Part(1, 4, 2, 0, false), longPart});
    board.SendParts({Part(1, 4, 2, 1, true)});
    // A block the board did not mark for delivery is discarded.
    board.SendParts({Part(1, 4, 2, 0, false), Part(1, 4, 2, 1, false)});
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    EXPECT_EQ(CountLogLines("[CDsp::CopyBlockPart] Dropped part 2 of 35 words at offset 0"), 1);
    EXPECT_EQ(CountLogLines("[CDsp::CopyBlockPart] Dropped part 1 of 36 words at offset 0"), 1);
    EXPECT_FALSE(board.HasNewData());

    board.SendParts({Part(1, 4, 2, 0, false), Part(1, 4, 2, 1, true)});
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    int iCount = 0;
    const std::unique_ptr<int[]> piPayload =
        board.GetNewData(&iCount, nullptr, FALSE, DSP_BLOCK_GENERAL_DATA);
    ASSERT_NE(piPayload, nullptr);
    EXPECT_EQ(std::vector<int>(piPayload.get(), piPayload.get() + iCount),
              (std::vector<int>{0, 1, 2, 3, 100, 101, 102, 103}));
}

struct CopyCase_t
{
    int iOffset;
    int iPartIndex;
    int iPartSize;
    int iCount;
    bool bFits;
};

TEST_F(DspAssemblyTest, CopyIsCheckedAgainstTheBuffer)
{
    CScriptedDsp& board = InstallScriptedBoard();
    std::vector<int> arrPart(64, 5);
    // A buffer of 31 header words and 2 parts of 8 words.
    const std::vector<CopyCase_t> arrCases = {
        {0, 0, 8, 39, true},          {0, 1, 8, 39, true},  {0, 1, 8, 40, false},
        {0, 2, 8, 31, true},          {0, 2, 8, 32, false}, {0, -1, 8, 39, false},
        {0, 0, -8, 31, false},        {0, 0, 8, 30, false}, {35, 1, 8, 4, true},
        {35, 1, 8, 5, false},         {-1, 0, 8, 1, false}, {0, 0x7FFFFFFF, 0x7FFFFFFF, 32, false},
        {0x7FFFFFFF, 0, 0, 1, false},
    };
    ASSERT_TRUE(board.CreateBlockAssembly(DSP_BLOCK_HEADER_WORDS + 16));
    for (const CopyCase_t& copy : arrCases)
        EXPECT_EQ(board.CopyBlockPart(copy.iOffset, arrPart.data(), copy.iPartIndex, copy.iPartSize,
                                      copy.iCount) != FALSE,
                  copy.bFits)
            << copy.iOffset << " " << copy.iPartIndex << " " << copy.iPartSize << " " << copy.iCount;
    EXPECT_FALSE(board.CopyBlockPart(0, nullptr, 0, 8, 39));
    EXPECT_EQ(board.TakeBlockAssembly().size(), static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + 16));
    EXPECT_FALSE(board.CopyBlockPart(0, arrPart.data(), 0, 8, 39));
    EXPECT_FALSE(board.CreateBlockAssembly(DSP_BLOCK_HEADER_WORDS - 1));
}
} // namespace
