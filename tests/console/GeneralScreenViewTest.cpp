#include <gtest/gtest.h>

#include <memory>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/Topo.h"
#include "common/EchoingThread.h"
#include "console/GeneralScreenView.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "ui/FrameTest.h"

namespace
{
// The general screen over a scanning DSP thread and a scripted board that records every word.
class GeneralScreenViewTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // A scan of some size: the moves of a null scan are skipped.
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        SetActivePiezoSettings(&m_piezo);
        m_topo.SetSize(500.0);
        SetTopo(&m_topo);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 300;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        SetThreadDSP(&m_thread.Get());
        m_thread.Get().SetAction(THREAD_DO_SCANXY);
        m_pBoard->ClearTransfers();
    }
    void TearDown() override
    {
        SetLithoCodeState(0);
        SetThreadDSP(nullptr);
        SetDsp(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        FrameTest::TearDown();
    }
    int Sent(int iAction) const { return m_pBoard->CountTransfers(DPRAM_WORD_ACTION, iAction); }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CMicro m_micro;
    CDPRam m_dpram;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    CEchoingThread m_thread;
    CGeneralScreenView m_view;
};
} // namespace

TEST_F(GeneralScreenViewTest, StopTwicePausesOnceAndGoResumesTheScanAtTheLineStart)
{
    m_view.Stop();
    m_view.Stop();
    EXPECT_TRUE(m_micro.IsPaused());
    EXPECT_EQ(m_thread.Get().GetAction(), THREAD_DO_NOTHING);
    EXPECT_EQ(Sent(DO_MOVE_XY_TO_LINE_CENTER), 1);
    EXPECT_EQ(Sent(DO_SLEEP), 1);
    EXPECT_EQ(Sent(DO_MOVE_XY_TO_LINE_LEFT), 0);

    m_view.Go();
    m_view.Go();
    EXPECT_FALSE(m_micro.IsPaused());
    EXPECT_EQ(m_thread.Get().GetAction(), THREAD_DO_SCANXY);
    EXPECT_EQ(m_thread.Get().GetAck(), THREAD_DO_SCANXY);
    // The board is woken before the tip goes to the line's start.
    const int iWake = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_NOTHING);
    const int iLeft = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_LINE_LEFT);
    EXPECT_GE(iWake, 0);
    EXPECT_GT(iLeft, iWake);
    EXPECT_EQ(Sent(DO_MOVE_XY_TO_LINE_LEFT), 1);

    // The button toggles between the two.
    m_view.OnStopGo();
    EXPECT_TRUE(m_micro.IsPaused());
    m_view.OnStopGo();
    EXPECT_FALSE(m_micro.IsPaused());
    EXPECT_EQ(Sent(DO_SLEEP), 2);
}

TEST_F(GeneralScreenViewTest, RemotePauseAndResumeAnswerAsTheLithographyAllows)
{
    struct
    {
        int iLithoState;
        int iCommand;
        bool bPausedBefore;
        int iStatus;
        bool bPausedAfter;
    } const cases[] = {
        {0, REMOTE_COMMAND_SCAN_PAUSE, false, REMOTE_RESPONSE_OK, true},
        {0, REMOTE_COMMAND_SCAN_PAUSE, true, REMOTE_RESPONSE_OK, true},
        {0, REMOTE_COMMAND_SCAN_RESUME, true, REMOTE_RESPONSE_OK, false},
        {1, REMOTE_COMMAND_SCAN_PAUSE, false, REMOTE_RESPONSE_NOT_AVAILABLE_NOW, false},
        {8, REMOTE_COMMAND_SCAN_PAUSE, false, REMOTE_RESPONSE_NOT_AVAILABLE_NOW, false},
        {9, REMOTE_COMMAND_SCAN_RESUME, true, REMOTE_RESPONSE_NOT_AVAILABLE_NOW, true},
        // Other bits of the state do not hold the scan.
        {2, REMOTE_COMMAND_SCAN_PAUSE, false, REMOTE_RESPONSE_OK, true},
        {0, REMOTE_COMMAND_CONTROL_UP, false, REMOTE_RESPONSE_INTERNAL_ERROR, false},
    };
    for (const auto& test : cases)
    {
        SetLithoCodeState(0);
        m_view.SetStopGo(test.bPausedBefore);
        ASSERT_EQ(m_micro.IsPaused(), test.bPausedBefore);
        SetLithoCodeState(test.iLithoState);
        CRemoteControlCommandInfo command(test.iCommand, "scan_pause");
        const std::unique_ptr<CRemoteControlResponse> pResponse(m_view.OnRemoteCommand(&command));
        ASSERT_NE(pResponse, nullptr);
        EXPECT_EQ(pResponse->GetStatus(), test.iStatus) << test.iLithoState << " " << test.iCommand;
        // The command's tag, the status and no text after it.
        EXPECT_EQ(pResponse->GetText(),
                  CString("scan_pause ") + CRemoteControlResponse::GetStatusText(test.iStatus));
        EXPECT_EQ(m_micro.IsPaused(), test.bPausedAfter) << test.iLithoState << " " << test.iCommand;
        EXPECT_EQ(m_thread.Get().GetAction(), test.bPausedAfter ? THREAD_DO_NOTHING : THREAD_DO_SCANXY);
    }
}

TEST_F(GeneralScreenViewTest, ReversingTheSlowDirectionKeepsTheThreadsAction)
{
    m_view.OnReverseScanDirection();
    EXPECT_EQ(m_thread.Get().GetUpdateLineSentido(), -1);
    EXPECT_EQ(Sent(DO_CHANGE_SCAN_DIRECTION_Y), 1);
    EXPECT_EQ(m_thread.Get().GetAction(), THREAD_DO_SCANXY);

    // An idle thread stays idle: it is not handed an action it did not have.
    m_thread.Get().SetAction(THREAD_DO_NOTHING);
    m_view.OnReverseScanDirection();
    EXPECT_EQ(m_thread.Get().GetUpdateLineSentido(), 1);
    EXPECT_EQ(m_thread.Get().GetAction(), THREAD_DO_NOTHING);
}

TEST(GeneralScreenPointsTest, NewPointsAreRefusedBeyondTheLimitAndBelowTwo)
{
    CAcquisitionPoints points;
    const auto fill = [&points](int n)
    {
        points.RemoveAll();
        for (int i = 0; i < n; ++i)
            points.AddPoint(CRealPoint(i * 0.01, 0.0));
    };
    const CString strLimit = "Total number of points is limited to 1000";
    struct Case_t
    {
        int iExisting;
        int iSide;
        const char* pszRefusal;
    };
    // Grids: N x N against the room left, in 64 bits.
    for (const Case_t& grid : {Case_t{950, 10, "Total number of points is limited to 1000"},
                               Case_t{975, 5, ""}, Case_t{0, 1, "At least 2 points are needed"},
                               Case_t{0, 1000000, "Total number of points is limited to 1000"}})
    {
        fill(grid.iExisting);
        EXPECT_EQ(CGeneralScreenView::AddGrid(points, grid.iSide, 600.0), grid.pszRefusal) << grid.iSide;
    }
    EXPECT_EQ(points.GetNumberOfPoints(), 0);
    fill(975);
    ASSERT_EQ(CGeneralScreenView::AddGrid(points, 5, 600.0), "");
    EXPECT_EQ(points.GetNumberOfPoints(), 1000);
    // The first grid point a spacing in from the top left corner of the scan.
    EXPECT_DOUBLE_EQ(points.GetPoint(975).x, -200.0);
    EXPECT_DOUBLE_EQ(points.GetPoint(975).y, 200.0);

    // Lines: two points fit beside 998, not beside 999.
    fill(998);
    EXPECT_EQ(CGeneralScreenView::CheckNewPoints(points, 2), "");
    fill(999);
    EXPECT_EQ(CGeneralScreenView::CheckNewPoints(points, 2), strLimit);
    EXPECT_EQ(CGeneralScreenView::CheckNewPoints(points, 0), "At least 2 points are needed");
}
