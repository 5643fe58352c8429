#include <gtest/gtest.h>

#include <cstring>

#include "ThreadDSPFixture.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSpectroscopyImagingAcquired.h"

namespace
{
constexpr int POINTS = 64;

class ThreadDSPScanTest : public ThreadDSPTest
{
protected:
    // The board answers the start of the scan with these line blocks, a few ms apart.
    void ScriptScan(const std::vector<DspDataBlock>& arrBlocks)
    {
        CScriptedDsp::ScriptedResponse_t response;
        response.iAction = DO_SCANXY;
        for (const DspDataBlock& block : arrBlocks)
            response.arrBlocks.push_back({block, 1, 1});
        m_pScripted->SetResponse(response);
    }
    static DspDataBlock Line(int iLine, int iChannels = 2, int iPoints = POINTS, int iLines = 1)
    {
        CScriptedDsp::LineBlockLayout_t layout;
        layout.iPoints = iPoints;
        layout.iChannels = iChannels;
        layout.iLine = iLine;
        layout.iLines = iLines;
        return CScriptedDsp::MakeLineBlock(layout);
    }
    // The blocks of a whole frame, a line each, from the bottom.
    static std::vector<DspDataBlock> Frame()
    {
        std::vector<DspDataBlock> arrBlocks;
        for (int iLine = 0; iLine < POINTS; ++iLine)
            arrBlocks.push_back(Line(iLine));
        return arrBlocks;
    }
    // Every sample of the image equals the surface of the channel, direction and retrace flag;
    // rows beyond iRows hold 0.
    static ::testing::AssertionResult Holds(const CImageSTMAcquired* pImage, int iChannel, bool bForward,
                                            bool bRetrace, int iRows)
    {
        if (!pImage || pImage->GetRows() != POINTS || pImage->GetColumns() != POINTS)
            return ::testing::AssertionFailure() << "no 64 x 64 image";
        for (int r = 0; r < POINTS; ++r)
            for (int c = 0; c < POINTS; ++c)
            {
                const short expected =
                    r < iRows ? CScriptedDsp::SyntheticSurface(iChannel, r, c, bForward, bRetrace) : 0;
                if (pImage->m_mxData[r][c] != expected)
                    return ::testing::AssertionFailure()
                           << "row " << r << " column " << c << ": " << pImage->m_mxData[r][c]
                           << " instead of " << expected;
            }
        return ::testing::AssertionSuccess();
    }
    std::vector<int> LinesPosted() const
    {
        std::vector<int> arrLines;
        for (const PostedMessage_t& posted : PostsOf(WM_LINE_ACQUIRED))
        {
            EXPECT_EQ(posted.iWindow, DSP_WINDOW_ACQUISITION_FRAME);
            EXPECT_EQ(posted.lParam, POINTS);
            arrLines.push_back(static_cast<int>(posted.wParam));
        }
        return arrLines;
    }
    static std::vector<int> Range(int iFirst, int iCount)
    {
        std::vector<int> arrValues;
        for (int i = 0; i < iCount; ++i)
            arrValues.push_back(iFirst + i);
        return arrValues;
    }
};

TEST_F(ThreadDSPScanTest, AFinishedImageAsksTheFrameToFitTheLiveViewersOnlyWhileTheSettingIsOn)
{
    CAcquisitionSettings& settings = InstallAcquisitionSettings();
    Board(POINTS);
    InstallDocument(POINTS, {0, 1});
    // The first image ends with the setting on, the second (from the bottom again) with it off.
    const std::vector<DspDataBlock> arrBlocks = Frame();
    ScriptScan(arrBlocks);
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(POINTS));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_EQ(thread.GetFramesFinished(), 1);
    std::vector<PostedMessage_t> arrAsked = PostsOf(WM_AUTO_SCALE_VIEWERS);
    ASSERT_EQ(arrAsked.size(), 1U);
    EXPECT_EQ(arrAsked[0].iWindow, DSP_WINDOW_ACQUISITION_FRAME);
    EXPECT_EQ(arrAsked[0].wParam, 0U);

    settings.m_bAutoScaleAfterEveryImage = false;
    ScriptScan(arrBlocks);
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(2 * POINTS));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_EQ(thread.GetFramesFinished(), 2);
    EXPECT_EQ(PostsOf(WM_AUTO_SCALE_VIEWERS).size(), 1U);
    ASSERT_TRUE(FinishThread());
}

// A movie's frame end waits for its dialog one at a time: frames that end while the dialog has not
// taken the last are not posted (the image they would store is already the next one's), and the
// next frame end after the dialog took it is.
TEST_F(ThreadDSPScanTest, AMovieFrameEndIsPostedOnlyOnceTheDialogTookTheLast)
{
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    ASSERT_NE(doc.m_pMovieAcquisitionData, nullptr);
    CMovieAcquisitionData& movie = *doc.m_pMovieAcquisitionData;
    movie.SetState(MOVIE_STATE_RUNNING);
    const std::vector<DspDataBlock> arrBlocks = Frame();
    CThreadDSP& thread = StartThread();
    // Two frames end before the dialog takes the first; then it takes it and a third ends.
    for (int iFrame = 1; iFrame <= 3; ++iFrame)
    {
        if (iFrame == 3)
            movie.ReleaseFramePost();
        ScriptScan(arrBlocks);
        thread.SetAction(THREAD_DO_SCANXY);
        ASSERT_TRUE(WaitForLines(static_cast<std::size_t>(iFrame) * POINTS)) << iFrame;
        ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
        ASSERT_EQ(thread.GetFramesFinished(), iFrame);
        EXPECT_EQ(PostsOf(WM_MOVIE_FRAME_ACQUIRED).size(), iFrame < 3 ? 1U : 2U) << iFrame;
    }
    // A run that is not recording posts nothing and claims nothing.
    movie.ReleaseFramePost();
    movie.SetState(MOVIE_STATE_IDLE);
    ScriptScan(arrBlocks);
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(4U * POINTS));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_EQ(PostsOf(WM_MOVIE_FRAME_ACQUIRED).size(), 2U);
    EXPECT_TRUE(movie.ClaimFramePost());
    ASSERT_TRUE(FinishThread());
}

TEST_F(ThreadDSPScanTest, WholeScanFillsTheImagesLineByLine)
{
    CScriptedDsp& board = Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    const std::vector<DspDataBlock> arrBlocks = Frame();
    ScriptScan(arrBlocks);
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(POINTS));
    EXPECT_EQ(LinesPosted(), Range(0, POINTS));
    // The frame ended at the top and the scan starts again at the bottom.
    EXPECT_EQ(CountLogLines("[CThreadDSP::OnFrameFinished] Frame 1 finished"), 1);
    EXPECT_EQ(thread.GetCurrentLine(), 0);

    board.ClearTransfers();
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    // The scan leaves the board paused.
    EXPECT_GE(board.FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 0);
    for (int iChannel = 0; iChannel < 2; ++iChannel)
    {
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(true, iChannel), iChannel, true, false, POINTS));
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(false, iChannel), iChannel, false, false, POINTS));
    }
    EXPECT_EQ(CountLogLines("[CThreadDSP::ProcessLineBlock]"), 0);
    EXPECT_EQ(PostsOf(WM_GENERAL_SCREEN_LINE).size(), static_cast<std::size_t>(POINTS));
    ASSERT_TRUE(FinishThread());
}

TEST_F(ThreadDSPScanTest, RetraceLineGoesToTheRetraceImages)
{
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1}, {5, 6});
    ScriptScan({Line(0, 2, POINTS, 2)});
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    for (int iChannel = 0; iChannel < 2; ++iChannel)
    {
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(true, iChannel), iChannel, true, false, 1));
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(false, iChannel), iChannel, false, false, 1));
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(true, 5 + iChannel), iChannel, true, true, 1));
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(false, 5 + iChannel), iChannel, false, true, 1));
    }
}

TEST_F(ThreadDSPScanTest, ImagesFollowThePointsOfTheLines)
{
    Board(32);
    CDADoc& doc = InstallDocument(32, {0, -1, 1});
    doc.m_ppDataBck[1]->SetSize(0, 0);
    ScriptScan({Line(0, 3)});
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    // 32 to 64 points: resized without a wait text; the column without a channel is skipped.
    EXPECT_TRUE(PostsOf(WM_SHOW_WAIT_TEXT).empty());
    EXPECT_EQ(doc.GetAcquiredImage(true, 0)->GetRows(), POINTS);
    EXPECT_EQ(m_pScripted->m_iNumPoints, POINTS);
    EXPECT_EQ(doc.GetAcquiredImage(true, 0)->m_mxData[0][5],
              CScriptedDsp::SyntheticSurface(0, 0, 5, true, false));
    EXPECT_EQ(doc.GetAcquiredImage(true, 1)->m_mxData[0][5],
              CScriptedDsp::SyntheticSurface(2, 0, 5, true, false));
    // An emptied image stays empty.
    EXPECT_EQ(doc.GetAcquiredImage(false, 1)->GetRows(), 0);
}

TEST_F(ThreadDSPScanTest, LargeLinesShowTheWaitText)
{
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0});
    doc.m_ppDataFwd[0]->SetAcquisitionPrimaryChannel("Topography");
    ScriptScan({Line(0, 2, 1024)});
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    const std::vector<PostedMessage_t> arrTexts = PostsOf(WM_SHOW_WAIT_TEXT);
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_EQ(arrTexts[0].strText, "Resizing Topography data matrix.\nPlease wait...");
    EXPECT_EQ(PostsOf(WM_HIDE_WAIT_TEXT).size(), 1u);
    EXPECT_EQ(doc.GetAcquiredImage(false, 0)->GetColumns(), 1024);
}

TEST_F(ThreadDSPScanTest, MalformedBlocksAreDroppedAndTheScanEndsCleanly)
{
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    std::vector<DspDataBlock> arrBlocks;
    const auto addBad = [&](int iWord, int iValue)
    {
        DspDataBlock block = Line(3);
        block[static_cast<std::size_t>(iWord)] = iValue;
        arrBlocks.push_back(block);
    };
    addBad(8, 0);
    addBad(8, -64);
    addBad(8, 1 << 20);
    // 64 words cannot hold whole points of 48 samples... nor 63 words of 64 points.
    addBad(8, 48 * 2 + 1);
    addBad(10, 3);
    addBad(10, 0);
    addBad(16, 2);
    // Two lines asked for, one in the payload.
    addBad(10, 2);
    // The header's line length is more than half the payload (forward and backward).
    addBad(3, 96);
    arrBlocks.push_back(Line(0));
    ScriptScan(arrBlocks);
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    ASSERT_TRUE(FinishThread());
    EXPECT_EQ(LinesPosted(), std::vector<int>{0});
    EXPECT_EQ(CountLogLines("[CThreadDSP::ProcessLineBlock] Dropped"), 9);
    EXPECT_EQ(CountLogLines("Dropped a line block of 0 points"), 1);
    EXPECT_EQ(CountLogLines("Dropped a line block of -64 points"), 1);
    EXPECT_EQ(CountLogLines("Dropped a line block of 1048576 points"), 1);
    EXPECT_EQ(CountLogLines("Dropped a line block of 64 words for 97 points"), 1);
    EXPECT_EQ(CountLogLines("Dropped a line block of 3 lines"), 1);
    EXPECT_EQ(CountLogLines("Dropped a spectroscopy-imaging line: spectroscopy imaging is off"), 1);
    EXPECT_EQ(CountLogLines("Dropped a line block of 128 payload words: its header asks for 256"), 1);
    EXPECT_EQ(CountLogLines("Dropped a line block of 128 payload words: its header asks for 192"), 1);
    for (int iChannel = 0; iChannel < 2; ++iChannel)
    {
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(true, iChannel), iChannel, true, false, 1));
        EXPECT_TRUE(Holds(doc.GetAcquiredImage(false, iChannel), iChannel, false, false, 1));
    }
}

TEST_F(ThreadDSPScanTest, LinePositionOutsideTheImageWritesNothing)
{
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    ScriptScan({Line(0), Line(1)});
    CThreadDSP& thread = CreateThread();
    // 70 of 63 is inside the margin: no warning, but no row of the image either.
    thread.SetUpdateLineFromIndex(70);
    EXPECT_TRUE(PostsOf(WM_SHOW_MESSAGE_BOX).empty());
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_EQ(
        CountLogLines("[CThreadDSP::WriteLineIntoImages] Line 70 of 64 points does not fit a 64 x 64 image"),
        4);
    // The position came back at the bottom, where the next line went.
    EXPECT_EQ(LinesPosted(), std::vector<int>{0});
    EXPECT_EQ(doc.GetAcquiredImage(true, 0)->m_mxData[0][7],
              CScriptedDsp::SyntheticSurface(0, 1, 7, true, false));
    EXPECT_EQ(doc.GetAcquiredImage(false, 1)->m_mxData[0][7],
              CScriptedDsp::SyntheticSurface(1, 1, 7, false, false));
}

TEST_F(ThreadDSPScanTest, PositionFarOutsideTheImageWarnsAndRestartsInTheMiddle)
{
    Board(POINTS);
    CThreadDSP& thread = CreateThread();
    for (const int iIndex : {76, -13})
    {
        thread.SetUpdateLineFromIndex(iIndex);
        EXPECT_EQ(thread.GetCurrentLine(), 32);
    }
    const std::vector<PostedMessage_t> arrBoxes = PostsOf(WM_SHOW_MESSAGE_BOX);
    ASSERT_EQ(arrBoxes.size(), 2u);
    EXPECT_EQ(arrBoxes[0].strText, "Problems with the continuous scan\nSome data can be wrong.");
    thread.SetUpdateLineFromIndex(75);
    EXPECT_EQ(thread.GetCurrentLine(), 75);
}

struct NextLineCase_t
{
    int iMode;
    int iLine;
    int iDirection;
    int iNextLine;
    int iNextDirection;
    bool bFrameEnd;
};

TEST(ThreadDSPLines, YScanModesTurnOrJumpAtTheEnds)
{
    const NextLineCase_t tCases[] = {
        {Y_SCAN_ONLY_DOWN, 10, 1, 11, 1, false}, {Y_SCAN_ONLY_DOWN, 63, 1, 0, 1, true},
        {Y_SCAN_ONLY_DOWN, 0, -1, 0, 1, false},  {Y_SCAN_ONLY_UP, 0, -1, 63, -1, true},
        {Y_SCAN_ONLY_UP, 63, 1, 63, -1, false},  {Y_SCAN_UP_AND_DOWN, 63, 1, 63, -1, true},
        {Y_SCAN_UP_AND_DOWN, 0, -1, 0, 1, true}, {Y_SCAN_UP_AND_DOWN, 30, -1, 29, -1, false},
    };
    for (const NextLineCase_t& next : tCases)
    {
        int iDirection = next.iDirection;
        bool bFrameEnd = !next.bFrameEnd;
        EXPECT_EQ(CThreadDSP::NextScanLine(next.iLine, &iDirection, POINTS, next.iMode, &bFrameEnd),
                  next.iNextLine)
            << next.iMode << " " << next.iLine;
        EXPECT_EQ(iDirection, next.iNextDirection);
        EXPECT_EQ(bFrameEnd, next.bFrameEnd);
    }
}

TEST_F(ThreadDSPScanTest, SimulatedBoardPacesLinesWithoutBlocks)
{
    InstallSimulatedBoard().m_iNumPoints = 16;
    InstallMailbox();
    CThreadDSP& thread = CreateThread();
    thread.UpdateSleepTime(1000.0);
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(20));
    thread.SetAction(THREAD_DO_NOTHING);
    const std::vector<int> arrLines = [&]
    {
        std::vector<int> arrPosted;
        for (const PostedMessage_t& posted : PostsOf(WM_LINE_ACQUIRED))
            arrPosted.push_back(static_cast<int>(posted.wParam));
        return arrPosted;
    }();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(arrLines[static_cast<std::size_t>(i)], i % 16);
    EXPECT_GE(CountLogLines("[CThreadDSP::OnFrameFinished] Frame 1 finished"), 1);
}

TEST_F(ThreadDSPScanTest, SimulatedScanShowsInWordZero)
{
    CDsp& board = InstallSimulatedBoard();
    board.m_iNumPoints = 16;
    InstallMailbox();
    CThreadDSP& thread = CreateThread();
    thread.UpdateSleepTime(1000.0);
    StartThread();
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_NOTHING);
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    // Every line ends with the scan taken up again, which the simulated board echoes at once.
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_SCANXY);
    EXPECT_EQ(m_pDPRam->GetDPRamActionAck(), DO_SCANXY);
    thread.SetAction(THREAD_DO_NOTHING);
}

TEST_F(ThreadDSPScanTest, BoardsRequestOfAZOffsetChangeIsAnsweredAfterTheLine)
{
    CScriptedDsp& board = Board(POINTS);
    InstallDocument(POINTS, {0, 1});
    ScriptScan({Line(0)});
    // Set by the board: kept in the shadow, never sent by the host.
    m_pDPRam->SetDPRamParameter(1, DSP_PARAMETER_Z_OFFSET_REQUEST, FALSE);
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(DSP_PARAMETER_Z_OFFSET_REQUEST), 0);
    EXPECT_EQ(board.CountTransfers(DPRAM_FIRST_INT_PARAMETER + DSP_PARAMETER_Z_OFFSET_REQUEST, 0), 1);
    // Only a request is answered.
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_EQ(board.CountTransfers(DPRAM_FIRST_INT_PARAMETER + DSP_PARAMETER_Z_OFFSET_REQUEST, 0), 1);
}

TEST_F(ThreadDSPScanTest, OffsetsSentDuringAScanReachTheBoardAndTheScanGoesOn)
{
    CScriptedDsp& board = Board(POINTS);
    InstallDocument(POINTS, {0, 1});
    // Three lines for every start of the scan.
    ScriptScan({Line(0), Line(1), Line(2)});
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(3));
    for (int i = 0; i < DSP_INPUT_OFFSETS; ++i)
        board.SetOffset(i, 100 + i);
    board.ClearTransfers();
    ASSERT_TRUE(board.SendOffsetsToDsp());
    const std::vector<BYTE> arrRaw = board.GetRawData();
    ASSERT_EQ(arrRaw.size(), 4u * DSP_INPUT_OFFSETS);
    int tiSent[DSP_INPUT_OFFSETS];
    std::memcpy(tiSent, arrRaw.data(), sizeof(tiSent));
    EXPECT_EQ(tiSent[31], 131);
    // The scan stopped before the block, and started again only after the correction.
    const int iPause = board.FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP);
    const int iBlock = board.FindTransfer(DPRAM_WORD_ACTION, DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER);
    const int iFlash = board.FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH);
    const int iCorrection = board.FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_INPUT_OFFSETS);
    ASSERT_GE(iPause, 0);
    EXPECT_LT(iPause, iBlock);
    EXPECT_LT(iBlock, iFlash);
    EXPECT_LT(iFlash, iCorrection);
    ASSERT_TRUE(WaitForLines(6));
    EXPECT_GT(board.FindTransfer(DPRAM_WORD_ACTION, DO_SCANXY), iCorrection);
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_SCANXY), 1);
    EXPECT_EQ(thread.GetAction(), THREAD_DO_SCANXY);
    EXPECT_EQ(CountLogLines("[CDsp::SendDataBlockToDsp]"), 0);
}

TEST_F(ThreadDSPScanTest, FinishedEtchingEndsTheScan)
{
    Board(POINTS);
    ScriptScan({});
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(m_pScripted->WaitUntil(
        [&] { return m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_SCANXY) >= 0; }, TEST_BOUND_MS));
    m_pDPRam->SetDPRamWord2(DSP_FIBER_ETCHING_FINISHED);
    ASSERT_TRUE(WaitForAck(THREAD_DO_NOTHING));
    EXPECT_EQ(thread.GetAction(), THREAD_DO_NOTHING);
    ASSERT_TRUE(WaitForPosts(1));
    EXPECT_EQ(PostsOf(WM_FIBER_ETCHING_FINISHED).size(), 1u);
    EXPECT_TRUE(PostsOf(WM_LINE_ACQUIRED).empty());
}

TEST_F(ThreadDSPScanTest, BoardThatDoesNotStartTheScanLeavesTheThreadIdle)
{
    CScriptedDsp& board = Board(POINTS, 100);
    board.SetNoEcho(DO_SCANXY);
    CThreadDSP& thread = StartThread();
    thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(board.WaitUntil([&] { return thread.GetAction() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
    EXPECT_EQ(CountLogLines("[CThreadDSP::ScanXY] The board did not start the scan"), 1);
    ASSERT_TRUE(WaitForAck(THREAD_DO_NOTHING));
}
} // namespace

namespace
{
constexpr int MAP_POINTS = 16;

// A sample that tells where it came from: the topography by line and column, a ramp point by
// curve, ramp direction and index as well.
short MapSample(int iLine, int iPoint, bool bForwardLine, int iCurve, int iRampPoint, bool bForwardRamp)
{
    const int iColumn = bForwardLine ? iPoint : MAP_POINTS - 1 - iPoint;
    const int iWhere = 100 * iLine + iColumn + (bForwardLine ? 0 : 5000);
    if (iRampPoint < 0)
        return static_cast<short>(iWhere);
    return static_cast<short>(
        -(iWhere + 10000 * (iCurve + 1) + (bForwardRamp ? 0 : 30 * (iRampPoint + 1)) + iRampPoint));
}

class ThreadDSPSpectroscopyImagingTest : public ThreadDSPScanTest
{
protected:
    CSpectroscopyImagingSettings& SwitchOn(CDADoc& doc, int iForward, int iBackward, int iSlots)
    {
        CSpectroscopyImagingSettings& settings = *doc.GetSpectroscopyImagingSettings();
        settings.SetRampPoints(iForward);
        settings.SetBackwardRampPoints(iBackward);
        settings.SetForwardAndBackward(true);
        while (doc.GetSpectroscopyImagingSetCount() < iSlots)
            doc.AddSpectroscopyImagingSet();
        for (int i = 1; i < iSlots; ++i)
            settings.EnableInputChannel(i, true);
        settings.m_bActive = true;
        return settings;
    }
};
} // namespace

TEST_F(ThreadDSPSpectroscopyImagingTest, ABlockFillsTheMapsOfBothLinesAndBothRampsOfEveryCurve)
{
    CScriptedDsp& board = Board(MAP_POINTS);
    CDADoc& doc = InstallDocument(MAP_POINTS, {0});
    SwitchOn(doc, 5, 3, 2);
    CScriptedDsp::LineBlockLayout_t layout;
    layout.iPoints = MAP_POINTS;
    layout.iLine = 0;
    ScriptScan({CScriptedDsp::MakeSpectroscopyLineBlock(layout, 2, 5, 3, MapSample)});
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    // The board was told the map: its ramps, both curves and the two line directions.
    for (const auto& [iWord, iValue] : {std::pair{129, 5}, {158, 3}, {137, 1}, {139, 1}, {184, 2}})
        EXPECT_GE(board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + iWord, iValue), 0) << "word " << iWord;
    EXPECT_EQ(CountLogLines("[CThreadDSP::WriteSpectroscopyLine]"), 0);
    for (int iKind = 0; iKind < 4; ++iKind)
        for (int iCurve = 0; iCurve < 2; ++iCurve)
        {
            const CImageSpectroscopyImagingAcquired* pData = doc.GetSpectroscopyImagingData(iKind, iCurve);
            ASSERT_NE(pData, nullptr);
            const bool bForwardLine = iKind < 2;
            const bool bForwardRamp = iKind % 2 == 0;
            ASSERT_EQ(pData->GetNumberOfRows(), MAP_POINTS);
            ASSERT_EQ(pData->GetNumberOfPointsPerRamp(), bForwardRamp ? 5 : 3) << "kind " << iKind;
            for (int c = 0; c < MAP_POINTS; ++c)
            {
                const int iPoint = bForwardLine ? c : MAP_POINTS - 1 - c;
                EXPECT_EQ(pData->GetTopography()->m_mxData[0][c],
                          MapSample(0, iPoint, bForwardLine, 0, -1, true));
                for (int k = 0; k < pData->GetNumberOfPointsPerRamp(); ++k)
                {
                    const short expected = MapSample(0, iPoint, bForwardLine, iCurve, k, bForwardRamp);
                    EXPECT_EQ(pData->GetRawValue(c, 0, k, true), expected)
                        << "kind " << iKind << " column " << c;
                    EXPECT_EQ(pData->GetRawValue(c, 0, k, false), expected);
                }
            }
        }
    ASSERT_TRUE(FinishThread());
}

TEST_F(ThreadDSPSpectroscopyImagingTest, APointTooShortForItsRampsWritesNothing)
{
    Board(MAP_POINTS);
    CDADoc& doc = InstallDocument(MAP_POINTS, {0});
    SwitchOn(doc, 5, 3, 1);
    CScriptedDsp::LineBlockLayout_t layout;
    layout.iPoints = MAP_POINTS;
    layout.bBackward = false;
    DspDataBlock block = CScriptedDsp::MakeSpectroscopyLineBlock(layout, 1, 5, 3, MapSample);
    // The header promises ramps of 50 points in points of 10 samples.
    block[17] = 50;
    layout.iLine = 1;
    ScriptScan({block, CScriptedDsp::MakeSpectroscopyLineBlock(layout, 1, 5, 3, MapSample)});
    StartThread().SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(2));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_EQ(
        CountLogLines("[CThreadDSP::WriteSpectroscopyLine] 10 samples a point cannot hold 1 curves of 50"),
        1);
    // Line 0 stayed empty; the good block after it is whole.
    const CImageSpectroscopyImagingAcquired* pData = doc.GetSpectroscopyImagingData(0, 0);
    EXPECT_EQ(pData->GetRawValue(7, 0, 4, true), 0);
    EXPECT_EQ(pData->GetRawValue(7, 1, 4, true), MapSample(1, 7, true, 0, 4, true));
    ASSERT_TRUE(FinishThread());
}
