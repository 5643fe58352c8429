#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "console/MainDAFrame.h"
#include "foundation/Dump.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"

// The whole program in a folder of its own: the shipped settings, dumps beside them and every box
// answered OK. A test writes the settings it needs, then starts the program; the end stops it.
class ProgramFolderTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        std::filesystem::create_directories(m_folder.Path() / "dumps");
        CDump::SetDumpFolder((m_folder.Path() / "dumps").string().c_str());
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
    }
    void TearDown() override
    {
        if (m_pApp)
        {
            // What the windows were posted (texts on the heap among it) reaches them while they exist.
            PumpPendingMessages();
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        CDump::SetDumpFolder("");
        // The next test's settings files are not looked for in this test's folder.
        CIniFile::SetIniFolder("");
        GuiTest::TearDown();
    }

    // The user settings of an acquisition on the simulated board and unit, saving into "Data".
    void WriteSimulatedHardwareIni()
    {
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini")
            << "[Acquisition Settings]\n"
               "    Selected Control Unit: Simulation\n"
               "    Selected DSP: Simulation\n"
               "[Acquisition Saving Options]\n"
            << "    Default Folder: " << (m_folder.Path() / "Data").string() << "\n";
    }

    // Ends the program's acquisition, when it has one, without the question and the feedback
    // message a user's end would show.
    void FinishAcquisitionQuietly()
    {
        CMainDAFrame* pFrame = m_pApp ? m_pApp->GetMainDAFrame() : nullptr;
        if (!pFrame)
            return;
        pFrame->m_iAskBeforeFinish = 0;
        pFrame->m_bShowFinishFeedBack = false;
        pFrame->FinishAcquisition();
    }

    // The start sets the scan going; a test that scripts the board or watches what reaches it
    // holds the scan first, so that no line runs beside what it drives. False when the DSP thread
    // does not idle within the bound.
    static bool HoldTheScan()
    {
        CThreadDSP* pThread = GetThreadDSP();
        if (!pThread)
            return false;
        pThread->SetAction(THREAD_DO_NOTHING);
        return PumpMessagesUntil([pThread] { return pThread->GetAck() == THREAD_DO_NOTHING; }, 20000);
    }

    // Under names that only this test's instances share.
    bool StartProgram(const CString& strName)
    {
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), strName));
        if (!m_pApp->InitInstance())
            return false;
        // Tests run side by side: each acquisition takes a machine lock of its own folder.
        if (CMainDAFrame* pFrame = m_pApp->GetMainDAFrame())
            pFrame->m_strMachineLockPath = (m_folder.Path() / "acquisition.lock").string().c_str();
        PumpPendingMessages();
        return true;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
};
