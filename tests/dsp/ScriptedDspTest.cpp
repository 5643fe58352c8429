#include <gtest/gtest.h>

#include <cstring>

#include "ScriptedDsp.h"

namespace
{
TEST(ScriptedDspTest, LineBlockHoldsTheSurfaceOfEachDirection)
{
    CScriptedDsp::LineBlockLayout_t layout;
    layout.iPoints = 8;
    layout.iChannels = 3;
    layout.iLine = 2;
    layout.iLines = 2;
    layout.iOffsetX = -40;
    layout.iZOffset = 900;
    const DspDataBlock block = CScriptedDsp::MakeLineBlock(layout);
    const int iWordsPerDirection = 8 * 3 / 2;
    ASSERT_EQ(block.size(), static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + 4 * iWordsPerDirection));
    EXPECT_EQ(block[DSP_HEADER_KIND], DSP_BLOCK_SCAN_LINE);
    EXPECT_EQ(block[DSP_HEADER_LENGTH], iWordsPerDirection);
    // The line index relative to the middle is word 8 / 2 - word 7.
    EXPECT_EQ(block[8] / 2 - block[7], 2);
    EXPECT_EQ(block[9], 1);
    EXPECT_EQ(block[10], 2);
    EXPECT_EQ(block[11], -40);
    EXPECT_EQ(block[24] + block[25], 900);

    std::vector<short> arrSamples(static_cast<std::size_t>(8 * iWordsPerDirection));
    std::memcpy(arrSamples.data(), block.data() + DSP_BLOCK_HEADER_WORDS, arrSamples.size() * sizeof(short));
    // Retrace line, backward direction, point 5, channel 1.
    const std::size_t iSample = static_cast<std::size_t>((3 * 8 + 5) * 3 + 1);
    EXPECT_EQ(arrSamples[iSample], CScriptedDsp::SyntheticSurface(1, 2, 5, false, true));
    EXPECT_NE(CScriptedDsp::SyntheticSurface(1, 2, 5, false, true),
              CScriptedDsp::SyntheticSurface(1, 2, 5, true, true));
}
} // namespace
