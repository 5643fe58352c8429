#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/ThreadManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "process/ImageProcessRegistry.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

// The world of a filter dialog under the offscreen platform: a log, a thread registry, an
// application with a representation frame and a settings file of its own in a private folder, the
// image processes registered, and every message box answered by the test (its texts recorded).
class FilterDialogTest : public GuiTest
{
protected:
    static constexpr UINT IDR_TEST_FRAME = 9502;

    class CFilterDialogTestApp : public CCommonApp
    {
    public:
        CZoltMainFrame* GetRepresentationFrame() const override { return m_pFrame; }
        CZoltMainFrame* m_pFrame = nullptr;
    };

    void SetUp() override
    {
        GuiTest::SetUp();
        m_pLogger = std::make_unique<CLogger>();
        m_pThreadManager = std::make_unique<CThreadManager>();
        ASSERT_TRUE(m_folder.IsValid());
        m_previousIniFolder = CIniFile::GetIniFolder();
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
        m_pSettings = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true,
                                                 "", false, "", false);
        m_pSettings->m_bSaveOnDestroy = false;
        m_pSettings->m_bWarningsOff = true;
        m_pSettings->SetString("Representation Settings", "Interpolate method", "None");
        SetIniFile(m_pSettings.get());
        m_pApp = std::make_unique<CFilterDialogTestApp>();
        ASSERT_TRUE(RegisterMenuResource(IDR_TEST_FRAME, {{"&File", 0, MF_POPUP, {{"E&xit", 1}}}}));
        m_pApp->m_pFrame = new CZoltMainFrame;
        ASSERT_TRUE(m_pApp->m_pFrame->LoadFrame(IDR_TEST_FRAME));
        ASSERT_TRUE(m_pApp->m_pFrame->CreateStatusBar(4));
        RegisterImageProcesses();
        RecordMessageBoxes(&m_arrMessages, &m_iAnswer);
    }
    void TearDown() override
    {
        UnregisterImageProcesses();
        if (m_pApp->m_pFrame)
            m_pApp->m_pFrame->DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        SetIniFile(nullptr);
        m_pSettings.reset();
        CIniFile::SetIniFolder(m_previousIniFolder);
        m_pThreadManager.reset();
        m_pLogger.reset();
        GuiTest::TearDown();
    }

    CTemporaryFolder m_folder;
    CString m_previousIniFolder;
    std::unique_ptr<CLogger> m_pLogger;
    std::unique_ptr<CThreadManager> m_pThreadManager;
    std::unique_ptr<CIniFile> m_pSettings;
    std::unique_ptr<CFilterDialogTestApp> m_pApp;
    std::vector<CString> m_arrMessages;
    int m_iAnswer = IDOK;
};
