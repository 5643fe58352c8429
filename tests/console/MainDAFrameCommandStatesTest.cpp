#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDigitalGainsAndOffsets.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "shell/ZoltToolBar.h"

namespace
{
// The acquisition frame of the program on the simulated board and unit (no networked board, no
// lock-in), asked for its items' states as the menus and toolbars ask.
class MainDAFrameCommandStatesTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("CommandStates"));
        m_pFrame = m_pApp ? m_pApp->GetMainDAFrame() : nullptr;
        ASSERT_NE(m_pFrame, nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        SetMessageBoxTestHook({});
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    // 1 enabled, 0 disabled; the check mark in pnChecked.
    int Enabled(UINT nID, int* pnChecked = nullptr)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (pnChecked)
            *pnChecked = state.m_iChecked;
        return state.m_iEnabled;
    }

    // A key that the frame translates: the bars follow their lists before it.
    void PressKey() const
    {
        MSG msg{};
        msg.hwnd = m_pFrame->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        CWnd::WalkPreTranslateTree(msg.hwnd, &msg);
    }

    CMainDAFrame* m_pFrame = nullptr;
    CHeadSettings m_head;
};
} // namespace

TEST_F(MainDAFrameCommandStatesTest, TheListsFollowTheStartAndTheFinish)
{
    const struct
    {
        UINT nID;
        int iBefore;
        int iDuring;
    } ROWS[] = {
        // Hardware choices only without an acquisition.
        {ID_ACQUISITION_DSP_AUTO, 1, 0},
        {ID_ACQUISITION_ELECTRONICS_TESSAREL, 1, 0},
        {ID_ACQUISITION_DSP_M6713, 0, 0},
        {ID_HARVINEX_FIRMWARE_PROTECTION, 1, 0},
        {ID_CHANGE_TESSAREL_SOFTWARE, 1, 0},
        // Tools only with one.
        {ID_VIEW_FZ, 0, 1},
        {ID_SCANNING_RETRACE, 0, 1},
        {ID_POSITION, 0, 1},
        // No networked board: its tools stay greyed while acquiring too.
        {ID_ACQUISITION_C6678_TESTS, 0, 0},
        {ID_UPDATE_HARVINEX_FIRMWARE, 0, 0},
        {ID_STREAMER_ACQUISITION, 0, 0},
        {ID_ACQUISITION_C6678_LPF, 0, 0},
        {ID_ACQUISITION_HARVINEX_ADC_EMIF, 0, 0},
        {ID_ACQUISITION_HARVINEX_ADC_EMIF_EDMA, 0, 0},
        {ID_ACQUISITION_HARVINEX_ADC_SRIO, 0, 0},
        {ID_ACQUISITION_HARVINEX_DAC_EMIF, 0, 0},
        {ID_ACQUISITION_HARVINEX_DAC_EMIF_EDMA, 0, 0},
        // The second head's photodiode never is.
        {ID_ACQUISITION_PHOTODIODE_2ND, 0, 0},
    };
    for (const auto& row : ROWS)
        EXPECT_EQ(Enabled(row.nID), row.iBefore) << "before " << row.nID;
    // The board's choice is marked.
    int nChecked = -1;
    ASSERT_EQ(m_pFrame->GetSelectedDSP(), "Simulation");
    EXPECT_EQ(Enabled(ID_ACQUISITION_DSP_SIMULATION, &nChecked), 1);
    EXPECT_EQ(nChecked, 1);
    EXPECT_EQ(Enabled(ID_ACQUISITION_DSP_AUTO, &nChecked), 1);
    EXPECT_EQ(nChecked, 0);

    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    for (const auto& row : ROWS)
        EXPECT_EQ(Enabled(row.nID), row.iDuring) << "during " << row.nID;
    // The protection's mark follows the frame's flag in both states.
    for (const bool bProtected : {true, false})
    {
        m_pFrame->m_bHarvinexFirmwareProtection = bProtected;
        EXPECT_EQ(Enabled(ID_HARVINEX_FIRMWARE_PROTECTION, &nChecked), 0);
        EXPECT_EQ(nChecked, bProtected ? 1 : 0);
    }
    m_pFrame->m_bHarvinexFirmwareProtection = true;

    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    for (const auto& row : ROWS)
        EXPECT_EQ(Enabled(row.nID), row.iBefore) << "after " << row.nID;
    EXPECT_EQ(Enabled(ID_HARVINEX_FIRMWARE_PROTECTION, &nChecked), 1);
    EXPECT_EQ(nChecked, 1);
}

TEST_F(MainDAFrameCommandStatesTest, ADisabledItemsTipNamesTheConditionsItWaitsFor)
{
    const CString strBefore = m_pFrame->GetConditionsText(m_pFrame, ID_VIEW_FZ);
    EXPECT_NE(strBefore.Find("Acquisition must be started."), -1) << strBefore.GetString();
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    const CString strDuring = m_pFrame->GetConditionsText(m_pFrame, ID_ACQUISITION_C6678_TESTS);
    EXPECT_NE(strDuring.Find("A C6678 DSP board must be used."), -1) << strDuring.GetString();
}

TEST_F(MainDAFrameCommandStatesTest, TheScanBarIsGreyedAsAWholeWhileItsListFails)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CWnd* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    // A click that the frame translates first brings the bars to their lists.
    MSG msg{};
    msg.hwnd = m_pFrame->GetSafeHwnd();
    msg.message = WM_LBUTTONDOWN;
    CWnd::WalkPreTranslateTree(msg.hwnd, &msg);
    EXPECT_TRUE(pBar->IsWindowEnabled());
    // A list that cannot hold (the second head is never used) greys it before the next key or
    // click, not before each of the acquisition's own messages.
    m_pFrame->AddEnableConditions(IDD_DIALOG_TOPO, 2);
    msg.message = WM_NULL;
    CWnd::WalkPreTranslateTree(msg.hwnd, &msg);
    EXPECT_TRUE(pBar->IsWindowEnabled());
    msg.message = WM_KEYDOWN;
    CWnd::WalkPreTranslateTree(msg.hwnd, &msg);
    EXPECT_FALSE(pBar->IsWindowEnabled());
    // One that holds enables it again on the idle pass.
    m_pFrame->AddEnableConditions(IDD_DIALOG_TOPO, 179);
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(pBar->IsWindowEnabled());
}

TEST_F(MainDAFrameCommandStatesTest, ABarsControlsFollowTheBarsOwnListsOnTheIdlePassAndBeforeInputOnly)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_DIGITAL_GAINS_AND_OFFSETS);
    PumpPendingMessages();
    CZoltDialogBar* pBar = m_pFrame->GetViewBar(ID_VIEW_DIGITAL_GAINS_AND_OFFSETS);
    ASSERT_TRUE(pBar && pBar->IsWindowVisible());
    CWnd* pButton = pBar->GetDlgItem(IDC_BUTTON_UPDATE_VALUES);
    ASSERT_NE(pButton, nullptr);
    const auto idle = [this] { m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE); };
    const auto pretranslate = [this, pButton](UINT message)
    {
        MSG msg{};
        msg.hwnd = pButton->GetSafeHwnd();
        msg.message = message;
        CWnd::WalkPreTranslateTree(m_pFrame->GetSafeHwnd(), &msg);
    };
    // The frame has no command for the bar's buttons: its idle pass leaves them to the bar.
    idle();
    EXPECT_TRUE(pButton->IsWindowEnabled());
    // A list of the bar's own that cannot hold (the second head is never used) greys the button
    // before the next key or click and on the idle pass, not before each posted message.
    pBar->AddEnableConditions(IDC_BUTTON_UPDATE_VALUES, 2);
    pretranslate(WM_APP + 1);
    EXPECT_TRUE(pButton->IsWindowEnabled());
    pretranslate(WM_LBUTTONDOWN);
    EXPECT_FALSE(pButton->IsWindowEnabled());
    pBar->AddEnableConditions(IDC_BUTTON_UPDATE_VALUES, 179);
    pretranslate(WM_APP + 1);
    EXPECT_FALSE(pButton->IsWindowEnabled());
    idle();
    EXPECT_TRUE(pButton->IsWindowEnabled());
    pBar->AddEnableConditions(IDC_BUTTON_UPDATE_VALUES, 2);
    idle();
    EXPECT_FALSE(pButton->IsWindowEnabled());
}

TEST_F(MainDAFrameCommandStatesTest, AToolbarButtonFollowsTheFramesListsAndItsTipNamesThem)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CZoltToolBar* pBar = m_pFrame->FindToolBarWithButton(ID_SCANNING_RETRACE);
    ASSERT_NE(pBar, nullptr);
    pBar->OnUpdateCmdUI(m_pFrame, TRUE);
    EXPECT_TRUE(pBar->SendMessage(TB_ISBUTTONENABLED, ID_SCANNING_RETRACE));
    m_pFrame->AddCommandEnableConditions(ID_SCANNING_RETRACE, 179, 2);
    pBar->OnUpdateCmdUI(m_pFrame, TRUE);
    EXPECT_FALSE(pBar->SendMessage(TB_ISBUTTONENABLED, ID_SCANNING_RETRACE));
    const CString strTip = pBar->GetConditionsText(pBar, ID_SCANNING_RETRACE);
    EXPECT_NE(strTip.Find("2nd Head must be used."), -1) << strTip.GetString();
    EXPECT_NE(strTip.Find("Movie acquisition cannot be active."), -1) << strTip.GetString();
}

TEST_F(MainDAFrameCommandStatesTest, AMovieInProgressGreysThePositionWindowAndTheScanBarButNotTheForceCurves)
{
    // A head that approaches by one motor: the scan bar then waits for the movie, the coarse
    // motion, the curves and the motor.
    m_head.m_strApproach = "DC Motor";
    m_head.m_strType = "AFM";
    SetHeadSettings(&m_head);
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    ASSERT_NE(m_pFrame->GetApproachPanel(), nullptr);
    CWnd* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    PressKey();
    EXPECT_TRUE(pScanBar->IsWindowEnabled());
    EXPECT_EQ(Enabled(ID_POSITION), 1);
    EXPECT_EQ(Enabled(ID_VIEW_FZ), 1);
    {
        // A movie runs while its progress window exists.
        CDialogMovieAcquisitionInProgress movie(m_pFrame);
        m_pFrame->m_pDialogMovieAcquisitionInProgress = &movie;
        EXPECT_EQ(Enabled(ID_POSITION), 0);
        EXPECT_EQ(Enabled(ID_VIEW_FZ), 1);
        PressKey();
        EXPECT_FALSE(pScanBar->IsWindowEnabled());
        const CString strTip = m_pFrame->GetConditionsText(m_pFrame, ID_POSITION);
        EXPECT_NE(strTip.Find("Movie acquisition cannot be active."), -1) << strTip.GetString();
    }
    // The movie's end gives both back.
    EXPECT_EQ(m_pFrame->m_pDialogMovieAcquisitionInProgress, nullptr);
    EXPECT_EQ(Enabled(ID_POSITION), 1);
    PressKey();
    EXPECT_TRUE(pScanBar->IsWindowEnabled());
}
