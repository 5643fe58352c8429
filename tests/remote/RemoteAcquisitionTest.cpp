#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/MainDAFrame.h"
#include "common/ProgramFolderTest.h"
#include "remote/LoopbackClient.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteControlThreadNotifications.h"

using RemoteAcquisitionTest = ProgramFolderTest;

// The acquisition document owns the servers: the settings' "Allow" keys start them with the
// acquisition, and its finish closes them.
TEST_F(RemoteAcquisitionTest, TheServersTheSettingsAllowRunFromTheStartToTheFinishOfAnAcquisition)
{
    WriteSimulatedHardwareIni();
    const int iCommandsPort = FindFreeLoopbackPort();
    const int iNotificationsPort = FindFreeLoopbackPort();
    std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini", std::ios::app)
        << "[Remote Control]\n    Allow Commands: Yes\n    Allow Notifications: Yes\n"
        << "    Commands Port: " << iCommandsPort << "\n    Notifications Port: " << iNotificationsPort
        << "\n";
    SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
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
    EXPECT_EQ(pDoc->m_pRemoteControlThreadCommands->GetListeningPort(), iCommandsPort);

    CLoopbackClient commands(iCommandsPort);
    CLoopbackClient notifications(iNotificationsPort);
    ASSERT_TRUE(commands.Send("{1} zolt_get_version$"));
    EXPECT_EQ(notifications.ReadText(), "[ack] {1} Ok. \"Zolt 5.0 Develop 9.1 January 2018\"");
    EXPECT_NE(GetRemoteInstructionPrototypeList(), nullptr);

    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_TRUE(commands.WaitForClose());
    EXPECT_TRUE(notifications.WaitForClose());
    CLoopbackClient refused;
    EXPECT_FALSE(refused.Connect(iCommandsPort));
    // The table stays with the frame for the next start.
    EXPECT_NE(GetRemoteInstructionPrototypeList(), nullptr);
}
