#include <gtest/gtest.h>

#include <vector>

#include "ThreadDSPFixture.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "common/LogLines.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspFirmware.h"

namespace
{
constexpr int POINTS = 64;

// Falx Scan on the scripted board: the board sends whole frames of the two allowed channels
// (data indices 0 and 1 here), which the scan splits into their images.
class ThreadDSPFastFramesTest : public ThreadDSPTest
{
protected:
    void SetUp() override
    {
        ThreadDSPTest::SetUp();
        m_fast.SetAllowedChannel(0, 0);
        m_fast.SetAllowedChannel(1, 1);
        SetFastAcqModeSettings(&m_fast);
    }
    void TearDown() override
    {
        SetFastAcqModeSettings(nullptr);
        ThreadDSPTest::TearDown();
    }
    // Slot 0 of stored row i, column c, direction d; slot 1 its negative.
    static short Sample(int iDirection, int i, int c)
    {
        return static_cast<short>(iDirection * 5000 + i * 64 + c);
    }
    // A frame of both directions, its rows stored upward (header word 13 = -1) or downward.
    static DspDataBlock Frame(int iPoints, bool bUpward)
    {
        std::vector<int> arrPayload;
        for (int d = 0; d < 2; ++d)
            for (int i = 0; i < iPoints; ++i)
                for (int c = 0; c < iPoints; ++c)
                {
                    const short s = Sample(d, i, c);
                    arrPayload.push_back(
                        static_cast<int>((static_cast<unsigned>(static_cast<unsigned short>(-s)) << 16) |
                                         static_cast<unsigned short>(s)));
                }
        DspDataBlock block = CScriptedDsp::MakeBlock(DSP_BLOCK_FAST_ACQUISITION, arrPayload);
        block[8] = iPoints;
        block[9] = 1;
        block[13] = bUpward ? -1 : 1;
        block[4] = 77;
        return block;
    }
    void ScriptFrames(const std::vector<DspDataBlock>& arrBlocks)
    {
        CScriptedDsp::ScriptedResponse_t response;
        response.iAction = DO_SCANXY;
        for (const DspDataBlock& block : arrBlocks)
            response.arrBlocks.push_back({block, 1, 1});
        m_pScripted->SetResponse(response);
    }
    // Every row of the images holds the frame's stored row that the order puts there; one channel
    // in both slots holds slot 1's samples.
    static ::testing::AssertionResult Holds(const CDADoc& doc, bool bUpward, int iPoints = POINTS,
                                            bool bOneChannel = false)
    {
        for (int d = 0; d < 2; ++d)
            for (int iSlot = bOneChannel ? 1 : 0; iSlot < 2; ++iSlot)
            {
                const CImageSTMAcquired* pImage = doc.GetAcquiredImage(d == 0, bOneChannel ? 0 : iSlot);
                for (int i = 0; i < iPoints; ++i)
                    for (int c = 0; c < iPoints; ++c)
                    {
                        const int iRow = bUpward ? i : iPoints - 1 - i;
                        const short expected =
                            static_cast<short>(iSlot == 0 ? Sample(d, i, c) : -Sample(d, i, c));
                        if (pImage->m_mxData[iRow][c] != expected)
                            return ::testing::AssertionFailure()
                                   << "direction " << d << " slot " << iSlot << " row " << iRow << " column "
                                   << c << ": " << pImage->m_mxData[iRow][c] << " instead of " << expected;
                    }
            }
        return ::testing::AssertionSuccess();
    }

    CFastAcqModeSettings m_fast;
};
} // namespace

TEST_F(ThreadDSPFastFramesTest, AFrameGoesIntoBothChannelsImagesRowByRowWithItsStatistics)
{
    InstallAcquisitionSettings();
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    m_fast.SetActive(true);
    ScriptFrames({Frame(POINTS, true)});
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(POINTS));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_TRUE(Holds(doc, true));
    const CFastAcqModeImageInfo& info = thread.GetFastFrameInfo();
    EXPECT_EQ(info.m_aiMinimum[0], 0);
    EXPECT_EQ(info.m_aiMaximum[0], 5000 + 63 * 64 + 63);
    EXPECT_EQ(info.m_aiMinimum[1], -(5000 + 63 * 64 + 63));
    // The mean of both directions: 2047.5 and 7047.5, in integer division.
    EXPECT_EQ(info.GetMean(0), 4547);
    EXPECT_EQ(info.GetMean(1), -4547);
    EXPECT_EQ(info.m_iHeaderWord4, 77);
    EXPECT_EQ(info.GetYDirection(), -1);
    EXPECT_EQ(CountLogLines("[CThreadDSP::OnFrameFinished] Frame 1 finished"), 1);
    // The fast mode shows one window: only the main viewer's first is fitted.
    const std::vector<PostedMessage_t> arrAsked = PostsOf(WM_AUTO_SCALE_VIEWERS);
    ASSERT_EQ(arrAsked.size(), 1U);
    EXPECT_EQ(arrAsked[0].wParam, 1U);
    m_fast.SetActive(false);
    ASSERT_TRUE(FinishThread());
}

// Rows are split in blocks of samples: a row of any length keeps its last samples and their
// statistics, and a channel chosen for both slots keeps the second slot's samples.
TEST_F(ThreadDSPFastFramesTest, RowsOfAnyLengthAndOneChannelInBothSlotsKeepEverySampleAndItsStatistics)
{
    struct Case_t
    {
        int iPoints;
        bool bUpward;
        bool bOneChannel;
    };
    CScriptedDsp& board = Board(POINTS);
    CThreadDSP& thread = CreateThread();
    for (const Case_t& c : {Case_t{21, false, false}, Case_t{17, true, false}, Case_t{5, false, true},
                            Case_t{POINTS, true, true}})
    {
        SCOPED_TRACE(::testing::Message()
                     << c.iPoints << " points" << (c.bOneChannel ? ", one channel" : ""));
        const CDADoc& doc = InstallDocument(c.iPoints, {0, 1});
        m_fast.SetAllowedChannel(1, c.bOneChannel ? 0 : 1);
        const DspDataBlock block = Frame(c.iPoints, c.bUpward);
        ASSERT_TRUE(thread.ProcessFastFrame(&board, block.data(), DSP_BLOCK_HEADER_WORDS,
                                            block.data() + DSP_BLOCK_HEADER_WORDS,
                                            static_cast<int>(block.size()) - DSP_BLOCK_HEADER_WORDS));
        EXPECT_TRUE(Holds(doc, c.bUpward, c.iPoints, c.bOneChannel));
        // Samples d x 5000 + i x 64 + c over both directions: their largest and their mean.
        const int iLargest = 5000 + (c.iPoints - 1) * 65;
        const int iMean = static_cast<int>(2500 + 32.0 * (c.iPoints - 1) + (c.iPoints - 1) / 2.0);
        const CFastAcqModeImageInfo& info = thread.GetFastFrameInfo();
        EXPECT_EQ(info.m_aiMinimum[0], 0);
        EXPECT_EQ(info.m_aiMaximum[0], iLargest);
        EXPECT_EQ(info.m_aiMinimum[1], -iLargest);
        EXPECT_EQ(info.m_aiMaximum[1], 0);
        EXPECT_EQ(info.GetMean(0), iMean);
        EXPECT_EQ(info.GetMean(1), -iMean);
    }
}

TEST_F(ThreadDSPFastFramesTest, FramesThatDoNotFitTheBlockTheirWordsOrTheImagesAreDroppedBeforeAnyCopy)
{
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    m_fast.SetActive(true);
    // 300 points: more than the board's block of 256; 32 points: not the images' size; a word
    // count that is not the block's; then a good frame stored downward.
    DspDataBlock shortened = Frame(POINTS, true);
    shortened[DSP_HEADER_LENGTH] -= 1;
    DspDataBlock tooLarge = Frame(8, true);
    tooLarge[8] = 300;
    ScriptFrames({tooLarge, Frame(32, true), shortened, Frame(POINTS, false)});
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(POINTS));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_EQ(CountLogLines("[CThreadDSP::ProcessFastFrame] Dropped a frame of 300 points"), 1);
    EXPECT_EQ(CountLogLines("[CThreadDSP::ProcessFastFrame] Dropped a frame of 32 points"), 1);
    EXPECT_GE(CountLogLines("[CThreadDSP::ProcessFastFrame] Dropped a frame of"), 2);
    EXPECT_TRUE(Holds(doc, false));
    m_fast.SetActive(false);
    ASSERT_TRUE(FinishThread());
}
