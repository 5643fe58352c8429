#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "common/GuiTest.h"
#include "common/MenuPath.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/MainDAFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "remote/BufferIndicator.h"
#include "remote/DialogRemoteControlSettings.h"
#include "remote/LoopbackClient.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteNotificationManager.h"
#include "resources/Resource.h"

namespace
{
// The program on the simulated board and unit with an acquisition running and both servers off;
// every box is answered with m_iAnswer and its text kept. The bar is driven as the user does: a
// click is the button's command, a port is typed and entered.
class DialogRemoteControlSettingsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrTexts, &m_iAnswer);
        ASSERT_TRUE(StartProgram("RemoteControlBar"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pFrame->ShowWindow(SW_SHOW);
        m_pBar = m_pFrame->m_pDialogRemoteControlSettings;
        ASSERT_NE(m_pBar, nullptr);
        m_arrTexts.clear();
    }
    void TearDown() override
    {
        m_commands.Close();
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    void Click(UINT nID)
    {
        m_pBar->SendMessage(
            WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nID))->GetSafeHwnd()));
        Refresh();
    }
    void EnterPort(CNumericColorEdit* pEdit, int iPort)
    {
        pEdit->SetValue(iPort);
        m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    // The bar's command-update pass, as the frame runs it when idle.
    void Refresh() { m_pBar->OnUpdateCmdUI(m_pFrame, FALSE); }
    bool Enabled(UINT nID) const
    {
        return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    bool Checked(UINT nID) const
    {
        return static_cast<CButton*>(m_pBar->GetDlgItem(static_cast<int>(nID)))->GetCheck() == 1;
    }
    std::string Text(UINT nID) const
    {
        CString strText;
        m_pBar->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText.GetString();
    }
    bool Shown(const char* pszText) const
    {
        for (const CString& text : m_arrTexts)
            if (text == pszText)
                return true;
        return false;
    }

    CMainDAFrame* m_pFrame = nullptr;
    CDialogRemoteControlSettings* m_pBar = nullptr;
    std::vector<CString> m_arrTexts;
    int m_iAnswer = IDYES;
    CLoopbackClient m_commands;
};

TEST_F(DialogRemoteControlSettingsTest, TheViewMenuItemShowsAndHidesTheBar)
{
    EXPECT_EQ(FindMenuCommand(m_pFrame->GetMenu(), {"&View", "&Remote Control Settings"}),
              static_cast<UINT>(ID_REMOTE_CONTROL_DLG));
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CDialogRemoteControlSettings::CAPTION);
    EXPECT_NE(m_pBar->FindPanel(static_cast<int>(IDC_PANEL_REMOTE_NOTIFICATIONS)), nullptr);
    for (const bool bShown : {true, false})
    {
        m_pFrame->SendMessage(WM_COMMAND, ID_REMOTE_CONTROL_DLG, 0);
        EXPECT_EQ(m_pBar->IsWindowVisible() != FALSE, bShown);
        CRecordingCmdUI state;
        state.m_nID = ID_REMOTE_CONTROL_DLG;
        m_pFrame->OnCmdMsg(ID_REMOTE_CONTROL_DLG, CN_UPDATE_COMMAND_UI, &state, nullptr);
        EXPECT_EQ(state.m_iEnabled, 1);
        EXPECT_EQ(state.m_iChecked, bShown ? 1 : 0);
    }
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    CRecordingCmdUI state;
    state.m_nID = ID_REMOTE_CONTROL_DLG;
    m_pFrame->OnCmdMsg(ID_REMOTE_CONTROL_DLG, CN_UPDATE_COMMAND_UI, &state, nullptr);
    EXPECT_EQ(state.m_iEnabled, 0) << "no bar without an acquisition";
    m_pFrame = nullptr;
}

TEST_F(DialogRemoteControlSettingsTest, OnePortForBothServersLetsTheFirstRunAndRefusesTheSecond)
{
    CDADoc* pDoc = GetDADoc();
    CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    ASSERT_NE(pSettings, nullptr);
    const int iPort = FindFreeLoopbackPort();
    EnterPort(m_pBar->GetCommandsPortEdit(), iPort);
    EnterPort(m_pBar->GetNotificationsPortEdit(), iPort);
    EXPECT_EQ(pSettings->GetCommandsPort(), iPort);
    EXPECT_EQ(pSettings->GetNotificationsPort(), iPort);
    // The addresses to bind, the loopback one first, with the settings' own chosen.
    auto* pCombo = static_cast<CComboBox*>(m_pBar->GetDlgItem(IDC_COMBO_REMOTE_CONTROL_LOCAL_IP));
    ASSERT_GE(pCombo->GetCount(), 1);
    CString strAddress;
    pCombo->GetLBText(0, strAddress);
    EXPECT_EQ(strAddress, "127.0.0.1");
    ASSERT_GE(pCombo->GetCurSel(), 0);
    pCombo->GetLBText(pCombo->GetCurSel(), strAddress);
    EXPECT_EQ(strAddress, pSettings->GetLocalIP());
    Refresh();
    EXPECT_TRUE(Enabled(IDC_COMBO_REMOTE_CONTROL_LOCAL_IP));
    EXPECT_FALSE(Enabled(IDC_BUTTON_REMOTE_CONTROL_RESET_COMMANDS));

    Click(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS);
    EXPECT_TRUE(pDoc->HasRemoteCommandsThread());
    EXPECT_TRUE(pSettings->IsCommandsAllowed());
    EXPECT_TRUE(Checked(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS));
    EXPECT_FALSE(Enabled(IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER)) << "no port change while it runs";
    EXPECT_FALSE(Enabled(IDC_COMBO_REMOTE_CONTROL_LOCAL_IP));
    EXPECT_TRUE(Enabled(IDC_BUTTON_REMOTE_CONTROL_RESET_COMMANDS));
    EXPECT_TRUE(m_arrTexts.empty());

    Click(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS);
    EXPECT_TRUE(Shown(CDialogRemoteControlSettings::SAME_PORTS_TEXT));
    EXPECT_FALSE(pDoc->HasRemoteNotificationsThread());
    EXPECT_FALSE(pSettings->IsNotificationsAllowed());
    EXPECT_FALSE(Checked(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS));

    // Another port lets it run.
    EnterPort(m_pBar->GetNotificationsPortEdit(), FindFreeLoopbackPort());
    Click(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS);
    EXPECT_TRUE(pDoc->HasRemoteNotificationsThread());
    EXPECT_TRUE(Checked(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS));
    EXPECT_FALSE(Enabled(IDC_EDIT_REMOTE_CONTROL_NOTIFICATIONS_PORT_NUMBER));

    // Off again: nothing waits, so nothing is asked.
    Click(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS);
    Click(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS);
    EXPECT_FALSE(pDoc->HasRemoteCommandsThread());
    EXPECT_FALSE(pDoc->HasRemoteNotificationsThread());
    EXPECT_FALSE(pSettings->IsCommandsAllowed());
    EXPECT_FALSE(pSettings->IsNotificationsAllowed());
    EXPECT_EQ(m_arrTexts.size(), 1u);
    EXPECT_TRUE(Enabled(IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER));
}

TEST_F(DialogRemoteControlSettingsTest, TheNoticeListIsUsableOnlyWhileTheNotificationsServerRuns)
{
    CRemoteNotificationManager* pManager = GetRemoteNotificationManager();
    ASSERT_NE(pManager, nullptr);
    auto* pList = static_cast<CCheckListBox*>(m_pBar->GetDlgItem(IDC_LIST_REMOTE_NOTIFS_ENABLED));
    ASSERT_NE(pList, nullptr);
    std::vector<CString> arrTypes;
    CRemoteNotificationManager::GetTypeNames(&arrTypes);
    ASSERT_EQ(pList->GetCount(), static_cast<int>(arrTypes.size()));
    for (int i = 0; i < pList->GetCount(); ++i)
        EXPECT_EQ(pList->GetCheck(i) == 1, pManager->IsEnabled(i)) << i;
    Refresh();
    EXPECT_FALSE(Enabled(IDC_LIST_REMOTE_NOTIFS_ENABLED));
    EXPECT_FALSE(Enabled(IDC_PROGRESS_REMOTE_NOTIF_BUFFER));

    EnterPort(m_pBar->GetNotificationsPortEdit(), FindFreeLoopbackPort());
    Click(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS);
    ASSERT_TRUE(GetDADoc()->HasRemoteNotificationsThread());
    EXPECT_TRUE(Enabled(IDC_LIST_REMOTE_NOTIFS_ENABLED));
    EXPECT_TRUE(Enabled(IDC_PROGRESS_REMOTE_NOTIF_BUFFER));
    for (const bool bOn : {!pManager->IsEnabled(0), pManager->IsEnabled(0)})
    {
        pList->SetCheck(0, bOn ? 1 : 0);
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_REMOTE_NOTIFS_ENABLED, CLBN_CHKCHANGE),
                            reinterpret_cast<LPARAM>(pList->GetSafeHwnd()));
        EXPECT_EQ(pManager->IsEnabled(0), bOn);
    }
}

TEST_F(DialogRemoteControlSettingsTest, SwitchingCommandsOffDuringAWaitAsksAndYesCancelsIt)
{
    CDADoc* pDoc = GetDADoc();
    EnterPort(m_pBar->GetCommandsPortEdit(), FindFreeLoopbackPort());
    Click(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS);
    CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    ASSERT_NE(pServer, nullptr);
    ASSERT_TRUE(pServer->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    ASSERT_TRUE(m_commands.Connect(GetRemoteControlSettings()->GetCommandsPort()));
    ASSERT_TRUE(CameTrue([pServer] { return pServer->IsConnected(); }));
    Refresh();
    EXPECT_EQ(Text(IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN), "Connected");
    EXPECT_EQ(m_pBar->GetToolTipHeader(IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN), "Status: Connected");
    EXPECT_EQ(m_pBar->GetToolTipHeader(IDC_STATIC_REMOTE_CONTROL_NOTIFICATIONS_CONN),
              "Status: Not connected");
    EXPECT_EQ(Text(IDC_STATIC_REMOTE_CONTROL_CURRENT_COMMAND), "Current: none");
    EXPECT_FALSE(Enabled(IDC_BUTTON_REMOTE_CONTROL_CANCEL_CURRENT));
    ASSERT_TRUE(m_commands.Send("wait 60000$"));
    ASSERT_TRUE(CameTrue([pServer] { return pServer->IsCancellableCommandRunning(); }));
    ASSERT_TRUE(CameTrue(
        [this] { return Text(IDC_STATIC_REMOTE_CONTROL_CURRENT_COMMAND) == "Current: wait 60000"; }));
    Refresh();
    EXPECT_TRUE(Enabled(IDC_BUTTON_REMOTE_CONTROL_CANCEL_CURRENT));

    m_iAnswer = IDNO;
    Click(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS);
    EXPECT_TRUE(Shown(CDialogRemoteControlSettings::DISABLE_COMMANDS_QUESTION));
    EXPECT_TRUE(pDoc->HasRemoteCommandsThread()) << "No keeps the server";
    EXPECT_TRUE(pServer->IsCancellableCommandRunning());

    m_iAnswer = IDYES;
    const ULONGLONG ulStart = GetTickCount64();
    Click(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS);
    EXPECT_LT(GetTickCount64() - ulStart, 5000u) << "the wait was cancelled, not waited out";
    EXPECT_FALSE(pDoc->HasRemoteCommandsThread());
    EXPECT_EQ(Text(IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN), "Not connected");
    EXPECT_TRUE(
        CameTrue([this] { return Text(IDC_STATIC_REMOTE_CONTROL_CURRENT_COMMAND) == "Current: none"; }));
    EXPECT_TRUE(m_commands.WaitForClose());
}

using BufferIndicatorTest = GuiTest;

TEST_F(BufferIndicatorTest, ShowsTheQueuesShareInWholePercent)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 50), nullptr, 0));
    CBufferIndicator indicator;
    ASSERT_TRUE(indicator.Create(&parent, 1, CRect(0, 0, 100, 10)));
    indicator.Initialize();
    EXPECT_EQ(indicator.GetPercent(), 0);
    const struct
    {
        int iUsed;
        int iCapacity;
        int iPercent;
    } ROWS[] = {{100, 200, 50}, {200, 200, 100}, {1, 3, 33}, {0, 0, 0}, {0, 200, 0}};
    for (const auto& row : ROWS)
    {
        indicator.SetUsage(row.iUsed, row.iCapacity);
        EXPECT_EQ(indicator.GetPercent(), row.iPercent) << row.iUsed << "/" << row.iCapacity;
    }
    parent.DestroyWindow();
    PumpPendingMessages();
}
} // namespace
