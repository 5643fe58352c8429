#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "remote/LoopbackClient.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteControlThreadNotifications.h"
#include "remote/RemoteNotificationManager.h"

// The program started in a folder of its own with an acquisition document whose two servers run
// on free loopback ports, "Command ACK" notices on, and saving options writing into "Data"; a
// client connected to each port.
class RemoteServerTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(StartProgram("Remote"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->BuildRemoteInstructionPrototypes();
        std::filesystem::create_directories(m_folder.Path() / "Data");
        m_pSavingOptions = std::make_unique<CSavingOptions>();
        m_pSavingOptions->SetFolder((m_folder.Path() / "Data").string().c_str());
        SetSavingOptions(m_pSavingOptions.get());
        m_pDoc = std::make_unique<CDADoc>();
        m_pSettings = GetRemoteControlSettings();
        m_pManager = GetRemoteNotificationManager();
        ASSERT_NE(m_pSettings, nullptr);
        ASSERT_NE(m_pManager, nullptr);
        m_pManager->SetEnabled(REMOTE_NOTIFICATION_COMMAND_ACK, true);
        StartServers();
        ASSERT_TRUE(m_commands.Connect(m_pSettings->GetCommandsPort()));
        ASSERT_TRUE(m_notifications.Connect(m_pSettings->GetNotificationsPort()));
        // Answers wait for room in the queue only while a client reads them.
        ASSERT_TRUE(CameTrue([this] { return NotificationsServer()->IsConnected(); }));
    }
    void TearDown() override
    {
        m_commands.Close();
        m_notifications.Close();
        if (m_pFrame)
            m_pFrame->m_pTopoDlgBar = nullptr;
        m_pDoc.reset();
        if (m_pSavingOptions)
            ClearRegistration(m_pSavingOptions.get(), GetSavingOptions, SetSavingOptions);
        m_pSavingOptions.reset();
        ProgramFolderTest::TearDown();
    }

    // Both servers on new free ports, listening.
    void StartServers()
    {
        m_pSettings->SetCommandsPort(FindFreeLoopbackPort());
        m_pSettings->SetNotificationsPort(FindFreeLoopbackPort());
        m_pDoc->SetRemoteNotificationsEnabled(true);
        m_pDoc->SetRemoteCommandsEnabled(true);
        ASSERT_NE(CommandsServer(), nullptr);
        ASSERT_NE(NotificationsServer(), nullptr);
        ASSERT_TRUE(CommandsServer()->WaitForListening(REMOTE_ANSWER_BOUND_MS));
        ASSERT_TRUE(NotificationsServer()->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    }
    CRemoteControlThreadCommands* CommandsServer() const { return m_pDoc->m_pRemoteControlThreadCommands; }
    CRemoteControlThreadNotifications* NotificationsServer() const
    {
        return m_pDoc->m_pRemoteControlThreadNotifications;
    }
    // The line sent, and the next notice read.
    std::string Ask(const std::string& strLine)
    {
        if (!m_commands.Send(strLine))
            return "<not sent>";
        return m_notifications.ReadText();
    }

    CMainDAFrame* m_pFrame = nullptr;
    std::unique_ptr<CSavingOptions> m_pSavingOptions;
    std::unique_ptr<CDADoc> m_pDoc;
    CRemoteControlSettings* m_pSettings = nullptr;
    CRemoteNotificationManager* m_pManager = nullptr;
    CLoopbackClient m_commands;
    CLoopbackClient m_notifications;
};
