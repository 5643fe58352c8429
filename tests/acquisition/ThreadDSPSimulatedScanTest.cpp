#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ThreadDSPFixture.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMAcquired.h"

namespace
{
// A scan on the simulated board with the scan settings of a topography object and its offsets.
class ThreadDSPSimulatedScanTest : public ThreadDSPTest
{
protected:
    void TearDown() override
    {
        ThreadDSPTest::TearDown();
        SetTopo(nullptr);
        SetScanningOffsets(nullptr);
    }
    // Scans until iLines lines were announced, then stops the thread as the program does.
    void Scan(std::size_t iLines)
    {
        CThreadDSP& thread = CreateThread();
        thread.UpdateSleepTime(1000.0);
        StartThread().SetAction(THREAD_DO_SCANXY);
        ASSERT_TRUE(WaitForLines(iLines));
        ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    }

    CTopo m_topo;
    CScanningOffsets m_offsets;
};

TEST_F(ThreadDSPSimulatedScanTest, LinesTakeTheScansPointsAndTheSurfaceUnderItsFrame)
{
    constexpr int POINTS = 32;
    constexpr double SIZE = 200.0;
    constexpr double ANGLE = 30.0;
    constexpr double X_OFFSET = 40.0;
    constexpr double Y_OFFSET = -20.0;
    InstallSimulatedBoard().m_iNumPoints = 16;
    InstallMailbox();
    // Images of the board's old points at data indices 0 and 1, and an emptied one at 5.
    CDADoc& doc = InstallDocument(16, {0, 1, 5});
    doc.m_ppDataFwd[5]->SetSize(0, 0);
    m_topo.SetSize(SIZE);
    m_topo.SetAngleAndPoints(ANGLE, POINTS);
    SetTopo(&m_topo);
    m_offsets.SetXYOffsetValues(X_OFFSET, Y_OFFSET);
    SetScanningOffsets(&m_offsets);
    Scan(5);

    EXPECT_EQ(GetDsp()->m_iNumPoints.load(), POINTS);
    EXPECT_EQ(doc.m_ppDataFwd[5]->GetRows(), 0);
    // The main viewer's 3D picture is told of each written line.
    const std::vector<PostedMessage_t> arrLines = PostsOf(WM_GENERAL_SCREEN_LINE);
    ASSERT_GE(arrLines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(arrLines[i].iWindow, DSP_WINDOW_MAIN_CHANNEL_VIEWER);
        EXPECT_EQ(arrLines[i].wParam, i);
    }
    const double lfStep = SIZE / (POINTS - 1);
    const double a = ANGLE * std::numbers::pi / 180.0;
    for (const int i : {0, 1})
        for (const bool bForward : {true, false})
        {
            const CImageSTMAcquired* pImage = doc.GetAcquiredImage(bForward, i);
            ASSERT_EQ(pImage->GetRows(), POINTS);
            ASSERT_EQ(pImage->GetColumns(), POINTS);
            for (int iLine = 0; iLine < 5; ++iLine)
            {
                const double v = iLine * lfStep - SIZE / 2.0;
                for (int c = 0; c < POINTS; ++c)
                {
                    // A forward row holds its line from the end.
                    const double u = (bForward ? POINTS - 1 - c : c) * lfStep - SIZE / 2.0;
                    const short sExpected =
                        CThreadDSP::SimulatedSurface(X_OFFSET + u * std::cos(a) - v * std::sin(a),
                                                     Y_OFFSET + u * std::sin(a) + v * std::cos(a));
                    ASSERT_EQ(pImage->m_mxData[iLine][c], sExpected)
                        << i << (bForward ? " forward" : " backward") << " line " << iLine << " column " << c;
                }
            }
            // Lines not scanned yet hold nothing.
            EXPECT_EQ(pImage->m_mxData[POINTS - 1][0], 0);
        }
}

TEST_F(ThreadDSPSimulatedScanTest, TheSurfaceIsALatticeOfBumps)
{
    // Its top at the origin and every 125 nm, its bottom halfway between.
    EXPECT_EQ(CThreadDSP::SimulatedSurface(0.0, 0.0), 12000);
    EXPECT_EQ(CThreadDSP::SimulatedSurface(125.0, -250.0), 12000);
    EXPECT_EQ(CThreadDSP::SimulatedSurface(62.5, 62.5), -12000);
    EXPECT_EQ(CThreadDSP::SimulatedSurface(62.5, 0.0), 0);
}

TEST_F(ThreadDSPSimulatedScanTest, WithoutScanSettingsTheLinesArePacedAndNothingIsWritten)
{
    InstallSimulatedBoard().m_iNumPoints = 16;
    InstallMailbox();
    CDADoc& doc = InstallDocument(16, {0});
    Scan(3);
    EXPECT_EQ(GetDsp()->m_iNumPoints.load(), 16);
    EXPECT_EQ(doc.m_ppDataFwd[0]->m_mxData[0][0], 0);
    EXPECT_EQ(doc.m_ppDataFwd[0]->m_mxData[1][15], 0);
    EXPECT_TRUE(PostsOf(WM_GENERAL_SCREEN_LINE).empty());
}
} // namespace
