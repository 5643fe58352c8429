#include <gtest/gtest.h>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "common/MenuPath.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "common/VrpnTestClient.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "data/ImageSTMAcquired.h"
#include "platform/ui/MessagePump.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/LoopbackClient.h"
#include "remote/NanoManipulator.h"

namespace
{
// The program on the simulated board with an acquisition running; the bar's server listens on a
// free port. Its button is clicked as the user clicks it.
class DialogNanoManipulatorTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        ASSERT_TRUE(StartProgram("NanoManipulatorBar"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pFrame->ShowWindow(SW_SHOW);
        m_pBar = m_pFrame->m_pDialogNanoManipulator;
        ASSERT_NE(m_pBar, nullptr);
        m_iPort = FindFreeLoopbackPort();
        m_pBar->SetPort(m_iPort);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    void ClickListen()
    {
        constexpr UINT nID = IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS;
        m_pBar->SendMessage(
            WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nID))->GetSafeHwnd()));
    }
    CString Text(UINT nID) const
    {
        CString strText;
        m_pBar->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }

    CMainDAFrame* m_pFrame = nullptr;
    CDialogNanoManipulator* m_pBar = nullptr;
    int m_iPort = 0;
};
} // namespace

TEST_F(DialogNanoManipulatorTest, TheViewMenuShowsTheBar)
{
    EXPECT_EQ(FindMenuCommand(m_pFrame->GetMenu(), {"&View", "&NanoManipulator"}),
              static_cast<UINT>(ID_NANOMANIPULATOR_DLG));
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CDialogNanoManipulator::CAPTION);
    for (const bool bShown : {true, false})
    {
        m_pFrame->SendMessage(WM_COMMAND, ID_NANOMANIPULATOR_DLG, 0);
        EXPECT_EQ(m_pBar->IsWindowVisible() != FALSE, bShown);
        CRecordingCmdUI state;
        state.m_nID = ID_NANOMANIPULATOR_DLG;
        m_pFrame->OnCmdMsg(ID_NANOMANIPULATOR_DLG, CN_UPDATE_COMMAND_UI, &state, nullptr);
        EXPECT_EQ(state.m_iEnabled, 1);
        EXPECT_EQ(state.m_iChecked, bShown ? 1 : 0);
    }
}

TEST_F(DialogNanoManipulatorTest, ListeningTwiceWithoutAClientLeavesNoServerAndTheRedLight)
{
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
    // The frame's idle pass leaves the button to the bar, which always enables it.
    m_pBar->OnUpdateCmdUI(m_pFrame, TRUE);
    EXPECT_TRUE(m_pBar->GetDlgItem(static_cast<int>(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS))
                    ->IsWindowEnabled());
    ClickListen();
    EXPECT_EQ(Text(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS), "Ignore connections");
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_YELLOW);
    ASSERT_NE(m_pBar->GetServer(), nullptr);
    EXPECT_TRUE(CNanoManipulator::IsServerRunning());
    ClickListen();
    EXPECT_EQ(m_pBar->GetServer(), nullptr);
    EXPECT_FALSE(CNanoManipulator::IsServerRunning());
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
    EXPECT_EQ(Text(IDC_STATIC_NANOMANIPULATOR_STATUS), "Not Connected");
    EXPECT_EQ(Text(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS), "Listen connections");
    CVrpnTestClient client;
    EXPECT_FALSE(client.Connect(m_iPort)) << "nothing listens any more";
}

TEST_F(DialogNanoManipulatorTest, AClientTurnsTheLightGreenAndItsLeavingYellowWhileListeningGoesOn)
{
    ClickListen();
    for (int iClient = 0; iClient < 2; ++iClient)
    {
        CVrpnTestClient client;
        ASSERT_TRUE(client.Open(m_iPort));
        ASSERT_TRUE(client.WaitFor("nmm Microscope ScanrateParameter"));
        EXPECT_EQ(client.ReportOrder().front(), "nmm Microscope HelloMessage");
        ASSERT_TRUE(CameTrue([&] { return m_pBar->IsConnected(); }));
        EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_GREEN);
        EXPECT_EQ(Text(IDC_STATIC_NANOMANIPULATOR_STATUS), "Connected");
        client.Close();
        ASSERT_TRUE(CameTrue([&] { return !m_pBar->IsConnected(); }));
        EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_YELLOW);
        EXPECT_EQ(Text(IDC_STATIC_NANOMANIPULATOR_STATUS), "Not Connected");
        EXPECT_TRUE(m_pBar->IsListening());
    }
    // Stopping with a client connected returns within the worker's bound.
    CVrpnTestClient client;
    ASSERT_TRUE(client.Open(m_iPort));
    ASSERT_TRUE(CameTrue([&] { return m_pBar->IsConnected(); }));
    const ULONGLONG ulStart = GetTickCount64();
    ClickListen();
    EXPECT_LT(GetTickCount64() - ulStart, NANOMANIPULATOR_STOP_BOUND_MS);
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
    EXPECT_TRUE(client.WaitForClose());
}

TEST_F(DialogNanoManipulatorTest, AClientsRegionReachesTheScanBarThroughTheGuiThread)
{
    ClickListen();
    CVrpnTestClient client;
    ASSERT_TRUE(client.Open(m_iPort));
    ASSERT_TRUE(client.WaitFor("nmm Microscope ScanrateParameter"));
    client.Forget();
    ASSERT_TRUE(client.SendFloats("nmm Microscope SetRegionNM", {100, 200, 300, 350}));
    ASSERT_TRUE(client.WaitFor("nmm Microscope SetRegionClipped"));
    ASSERT_TRUE(CameTrue([] { return GetTopo() && GetTopo()->GetSize() == 200.0; }));
    EXPECT_DOUBLE_EQ(GetXOffset(), 200.0);
    EXPECT_DOUBLE_EQ(GetYOffset(), 300.0);
}

TEST_F(DialogNanoManipulatorTest, TheScanBarsUpdateReportsTheNewRegionAndRateToTheClient)
{
    ClickListen();
    CVrpnTestClient client;
    ASSERT_TRUE(client.Open(m_iPort));
    ASSERT_TRUE(client.WaitFor("nmm Microscope ScanrateParameter"));
    client.Forget();
    CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    ASSERT_NE(pTopoBar, nullptr);
    const double lfSize = GetTopo()->GetSize() + 100.0;
    ASSERT_TRUE(pTopoBar->ApplyParameter("Size", lfSize, true));
    ASSERT_TRUE(pTopoBar->OnSend());
    ASSERT_TRUE(client.WaitFor("nmm Microscope ScanrateParameter"));
    EXPECT_EQ(client.ReportOrder(), (std::vector<std::string>{"nmm Microscope SetRegionClipped",
                                                              "nmm Microscope ScanrateParameter"}));
    const std::string strRegion = client.MessagesOf("nmm Microscope SetRegionClipped").front().strPayload;
    EXPECT_FLOAT_EQ(GetBEFloat(strRegion, 8) - GetBEFloat(strRegion, 0), static_cast<float>(lfSize));
}

TEST_F(DialogNanoManipulatorTest, AnAcquiredLineReachesAConnectedClientOnly)
{
    ClickListen();
    // Without a client the line goes nowhere; with one it is the forward and backward rows of each
    // data set.
    m_pBar->OnLineAcquired(0);
    CVrpnTestClient client;
    ASSERT_TRUE(client.Open(m_iPort));
    ASSERT_TRUE(client.WaitFor("nmm Microscope ScanrateParameter"));
    ASSERT_TRUE(CameTrue([&] { return m_pBar->IsConnected(); }));
    EXPECT_TRUE(client.MessagesOf("nmm Microscope WindowLineData").empty());
    // A scan of some size: a line of a null amplitude is not a line.
    ASSERT_TRUE(GetTopoDlgBar()->ApplyParameter("Size", 1000.0, true));
    ASSERT_TRUE(GetTopoDlgBar()->OnSend());
    ASSERT_FALSE(GetMicro()->IsFastAmplitudeNull());
    client.Forget();
    // The images as a scan leaves them: row 3 forward 0, 1, 2 ..., backward the same as the board
    // reads it, from the last column to the first.
    const int iResolution = GetTopo()->m_iPoints;
    int iSets = 0;
    for (; iSets < 3; ++iSets)
    {
        CImageSTMAcquired* pForward = GetDADoc()->GetAcquiredImage(true, iSets);
        CImageSTMAcquired* pBackward = GetDADoc()->GetAcquiredImage(false, iSets);
        if (!pForward || !pBackward)
            break;
        for (CImageSTMAcquired* pImage : {pForward, pBackward})
            pImage->SetSize(iResolution, iResolution);
        for (int i = 0; i < iResolution; ++i)
        {
            pForward->m_mxData[3][i] = static_cast<short>(i);
            pBackward->m_mxData[3][iResolution - 1 - i] = static_cast<short>(i);
        }
    }
    ASSERT_GT(iSets, 0);
    m_pBar->OnLineAcquired(3);
    ASSERT_TRUE(client.WaitFor("nmm Microscope WindowLineData"));
    const std::string strLine = client.MessagesOf("nmm Microscope WindowLineData").front().strPayload;
    EXPECT_EQ(GetBE32(strLine, 4), iResolution - 1 - 3);
    EXPECT_EQ(GetBE32(strLine, 16), iResolution);
    const int iFields = GetBE32(strLine, 20);
    EXPECT_TRUE(iFields >= 2 && iFields <= 6 && iFields % 2 == 0) << iFields;
    EXPECT_EQ(strLine.size(),
              32u + 4u * static_cast<std::size_t>(iResolution) * static_cast<std::size_t>(iFields));
}
