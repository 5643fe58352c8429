#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspTestFixture.h"

namespace
{
constexpr int POINTS = 64;
constexpr int CHANNELS = 2;

// The acquisition engine on its own: a document made as the program makes it, its microscope
// object and DSP thread over the scripted board, and no frame, bar or view. What the thread tells
// the face goes to the window poster, as it would go to the windows a face registered.
class WholeScanWithoutFrameTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        m_pScripted = &InstallScriptedBoard();
        // The scanner the program reads from its settings, which the frame would have chosen.
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(-4.0);
        SetActivePiezoSettings(&m_piezo);
        m_pDoc = std::make_unique<CDADoc>();
        m_pDoc->CreateAcquisitionObjects();
    }
    void TearDown() override
    {
        if (CMicro* pMicro = GetMicro())
            pMicro->FinishDSPThread();
        m_pDoc.reset();
        SetActivePiezoSettings(nullptr);
        DspTest::TearDown();
    }

    // The data indices of the first images the document made, one per block column.
    std::vector<int> FirstImageIndices(int iCount) const
    {
        std::vector<int> arrIndices;
        for (int i = 0; i < DADOC_DATA_INDICES && static_cast<int>(arrIndices.size()) < iCount; ++i)
            if (m_pDoc->GetAcquiredImage(true, i) && m_pDoc->GetAcquiredImage(false, i))
                arrIndices.push_back(i);
        return arrIndices;
    }
    // Every sample of the image is the board's surface for that block column and direction.
    static ::testing::AssertionResult Holds(const CImageSTMAcquired* pImage, int iColumn, bool bForward)
    {
        if (!pImage || pImage->GetRows() != POINTS || pImage->GetColumns() != POINTS)
            return ::testing::AssertionFailure() << "no 64 x 64 image";
        for (int r = 0; r < POINTS; ++r)
            for (int c = 0; c < POINTS; ++c)
            {
                const short expected = CScriptedDsp::SyntheticSurface(iColumn, r, c, bForward, false);
                if (pImage->m_mxData[r][c] != expected)
                    return ::testing::AssertionFailure()
                           << "row " << r << " column " << c << ": " << pImage->m_mxData[r][c]
                           << " instead of " << expected;
            }
        return ::testing::AssertionSuccess();
    }
    bool WaitForLines(std::size_t iCount) const
    {
        const ULONGLONG ulEnd = GetTickCount64() + TEST_BOUND_MS;
        while (PostsOf(WM_LINE_ACQUIRED).size() < iCount)
        {
            const ULONGLONG ulNow = GetTickCount64();
            if (ulNow >= ulEnd)
                return false;
            WaitForPosts(Posts().size() + 1, static_cast<DWORD>(ulEnd - ulNow));
        }
        return true;
    }

    CPiezoSettings m_piezo;
    std::unique_ptr<CDADoc> m_pDoc;
    CScriptedDsp* m_pScripted = nullptr;
};

TEST_F(WholeScanWithoutFrameTest, ScanOfSixtyFourLinesFillsTheDocumentsImages)
{
    // The document reached the board and made its own mailbox, microscope object and thread.
    ASSERT_EQ(GetAcquisitionFace(), nullptr);
    ASSERT_EQ(GetMainDAFrameWindow(), nullptr);
    CMicro* pMicro = GetMicro();
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pMicro, nullptr);
    ASSERT_NE(pTopo, nullptr);
    ASSERT_NE(GetThreadDSP(), nullptr);
    ASSERT_TRUE(GetDPRam() && GetDPRam()->IsWorking());

    // Two channels of the document's images, at the scan's size, fed by the board's two columns.
    const std::vector<int> arrIndices = FirstImageIndices(CHANNELS);
    ASSERT_EQ(arrIndices.size(), static_cast<std::size_t>(CHANNELS));
    std::vector<CChannelsManagerInput::BlockColumn_t> arrColumns;
    for (const int iIndex : arrIndices)
    {
        m_pDoc->ResizeAcquiredImage(CDADoc::IMAGE_FORWARD, iIndex, POINTS, true);
        m_pDoc->ResizeAcquiredImage(CDADoc::IMAGE_BACKWARD, iIndex, POINTS, true);
        CChannelsManagerInput::BlockColumn_t column;
        column.iDataIndex = iIndex;
        arrColumns.push_back(column);
    }
    m_pDoc->GetChannelsManagerInput()->SetBlockColumns(arrColumns);
    pTopo->SetAngleAndPoints(0.0, POINTS);

    // The board answers every start of the scan with a whole frame, line after line, up the
    // image's rows (its own line numbers count down from the middle, as its direction says).
    CScriptedDsp::ScriptedResponse_t response;
    response.iAction = DO_SCANXY;
    for (int iLine = 0; iLine < POINTS; ++iLine)
    {
        CScriptedDsp::LineBlockLayout_t layout;
        layout.iPoints = POINTS;
        layout.iChannels = CHANNELS;
        layout.iLine = iLine;
        layout.iDirection = -1;
        response.arrBlocks.push_back({CScriptedDsp::MakeLineBlock(layout), 1, 1});
    }
    m_pScripted->SetResponse(response);

    ASSERT_TRUE(pMicro->StartDSPThread(m_pDoc.get()));
    ASSERT_TRUE(pMicro->SetThreadActionAndWait(THREAD_DO_SCANXY));
    ASSERT_TRUE(WaitForLines(POINTS));
    // After the first line the thread sent the scan's bias and set point and started it again.
    const int iBias = m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_CHANGE_BIAS);
    EXPECT_GT(iBias, m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_SCANXY));
    EXPECT_GT(m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_CHANGE_SET_POINT), iBias);

    // The first frame's lines were announced, in order, to the window a face registers; the
    // board's second frame, started again by the restart, may have begun since.
    std::vector<int> arrLines;
    for (const PostedMessage_t& posted : PostsOf(WM_LINE_ACQUIRED))
    {
        EXPECT_EQ(posted.iWindow, DSP_WINDOW_ACQUISITION_FRAME);
        EXPECT_EQ(posted.lParam, POINTS);
        arrLines.push_back(static_cast<int>(posted.wParam));
    }
    arrLines.resize(POINTS);
    std::vector<int> arrExpected;
    for (int iLine = 0; iLine < POINTS; ++iLine)
        arrExpected.push_back(iLine);
    EXPECT_EQ(arrLines, arrExpected);
    EXPECT_EQ(CountLogLines("[CThreadDSP::OnFrameFinished] Frame 1 finished"), 1);
    EXPECT_EQ(CountLogLines("[CThreadDSP::WriteLineIntoImages]"), 0);

    // The stop leaves the board paused; the images hold the whole frame, each channel its surface.
    m_pScripted->ClearTransfers();
    ASSERT_TRUE(pMicro->StopThread(FALSE, FALSE, TRUE));
    EXPECT_GE(m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 0);

    for (int j = 0; j < CHANNELS; ++j)
    {
        EXPECT_TRUE(Holds(m_pDoc->GetAcquiredImage(true, arrIndices[j]), j, true)) << "column " << j;
        EXPECT_TRUE(Holds(m_pDoc->GetAcquiredImage(false, arrIndices[j]), j, false)) << "column " << j;
    }

    // The document ends its own thread and objects, still without a face.
    ASSERT_TRUE(pMicro->FinishDSPThread());
    m_pDoc.reset();
    EXPECT_EQ(GetDADoc(), nullptr);
    EXPECT_EQ(GetThreadDSP(), nullptr);
    EXPECT_EQ(GetAcquisitionFace(), nullptr);
}
} // namespace
