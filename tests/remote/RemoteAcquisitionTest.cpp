#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "remote/LoopbackClient.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteControlThreadNotifications.h"

namespace
{
class RemoteAcquisitionTest : public ProgramFolderTest
{
protected:
    // A simulated microscope whose settings allow both servers, on two free ports.
    void AllowServers()
    {
        WriteSimulatedHardwareIni();
        m_iCommandsPort = FindFreeLoopbackPort();
        m_iNotificationsPort = FindFreeLoopbackPort();
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini", std::ios::app)
            << "[Remote Control]\n    Allow Commands: Yes\n    Allow Notifications: Yes\n"
            << "    Commands Port: " << m_iCommandsPort
            << "\n    Notifications Port: " << m_iNotificationsPort << "\n";
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
    }

    int m_iCommandsPort = 0;
    int m_iNotificationsPort = 0;
};
} // namespace

// The acquisition document owns the servers: the settings' "Allow" keys start them with the
// acquisition, and its finish closes them.
TEST_F(RemoteAcquisitionTest, TheServersTheSettingsAllowRunFromTheStartToTheFinishOfAnAcquisition)
{
    AllowServers();
    ASSERT_TRUE(StartProgram("RemoteAcquisition"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(GetRemoteInstructionPrototypeList(), nullptr);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(pDoc->HasRemoteCommandsThread());
    ASSERT_TRUE(pDoc->HasRemoteNotificationsThread());
    ASSERT_TRUE(pDoc->m_pRemoteControlThreadCommands->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    ASSERT_TRUE(pDoc->m_pRemoteControlThreadNotifications->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    EXPECT_EQ(pDoc->m_pRemoteControlThreadCommands->GetListeningPort(), m_iCommandsPort);

    CLoopbackClient commands(m_iCommandsPort);
    CLoopbackClient notifications(m_iNotificationsPort);
    ASSERT_TRUE(commands.Send("{1} zolt_get_version$"));
    EXPECT_EQ(notifications.ReadText(), "[ack] {1} Ok. \"Zolt 5.0 Develop 9.1 January 2018\"");
    EXPECT_NE(GetRemoteInstructionPrototypeList(), nullptr);

    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_TRUE(commands.WaitForClose());
    EXPECT_TRUE(notifications.WaitForClose());
    CLoopbackClient refused;
    EXPECT_FALSE(refused.Connect(m_iCommandsPort));
    // The table stays with the frame for the next start.
    EXPECT_NE(GetRemoteInstructionPrototypeList(), nullptr);
}

// The frame's command table hands litho_run_program to the acquisition's lithography bar, which
// compiles the program before anything reaches the board.
TEST_F(RemoteAcquisitionTest, TheLithographyBarAnswersTheProgramItIsSent)
{
    AllowServers();
    ASSERT_TRUE(StartProgram("RemoteLithography"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(pDoc->m_pRemoteControlThreadCommands->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    ASSERT_TRUE(pDoc->m_pRemoteControlThreadNotifications->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    EXPECT_NE(pFrame->FindRemoteCommandHandler(REMOTE_HANDLER_LITHOGRAPHY_BAR), nullptr);

    CLoopbackClient commands(m_iCommandsPort);
    CLoopbackClient notifications(m_iNotificationsPort);
    ASSERT_TRUE(commands.Send("{4} litho_run_program begin Nonsense() end$"));
    EXPECT_EQ(notifications.ReadText(), "[ack] {4} Incorrect lithography code.");

    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(pFrame->FindRemoteCommandHandler(REMOTE_HANDLER_LITHOGRAPHY_BAR), nullptr);
}

// The frame's table hands the scan commands to the scan bar: a remote client sets and reads the
// scan of the simulated microscope.
TEST_F(RemoteAcquisitionTest, TheScanBarSetsAndReadsTheScanForARemoteClient)
{
    AllowServers();
    ASSERT_TRUE(StartProgram("RemoteScan"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(pDoc->m_pRemoteControlThreadCommands->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    ASSERT_TRUE(pDoc->m_pRemoteControlThreadNotifications->WaitForListening(REMOTE_ANSWER_BOUND_MS));

    CLoopbackClient commands(m_iCommandsPort);
    CLoopbackClient notifications(m_iNotificationsPort);
    const struct
    {
        const char* pszCommand;
        const char* pszAnswer;
    } exchanges[] = {
        {"{1} control_set_size 1500$", "[ack] {1} Ok."},
        {"{2} control_get_size$", "[ack] {2} Ok. 1500"},
        {"{3} control_set_points 100$", "[ack] {3} Ok."},
        {"{4} control_get_points$", "[ack] {4} Ok. 128"},
        {"{5} control_set_points -1$", "[ack] {5} Invalid value."},
        {"{6} control_set_save yes$", "[ack] {6} Parameter not available."},
    };
    for (const auto& exchange : exchanges)
    {
        ASSERT_TRUE(commands.Send(exchange.pszCommand));
        EXPECT_EQ(notifications.ReadText(), exchange.pszAnswer) << exchange.pszCommand;
    }
    ASSERT_TRUE(pFrame->FinishAcquisition());
}
