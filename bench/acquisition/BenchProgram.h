#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ZoltApp.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "console/MainDAFrame.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"

// The program in a folder of its own on simulated hardware, every box answered Yes; its
// instances share names with the others of the same name only.
class CBenchProgram
{
public:
    explicit CBenchProgram(const char* pszName)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CGuiApplication::StartForTests();
        CopyShippedIni(m_folder.Path());
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini") << "[Acquisition Settings]\n"
                                                               "    Selected Control Unit: Simulation\n"
                                                               "    Selected DSP: Simulation\n";
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), pszName));
        m_bStarted = m_pApp->InitInstance() != FALSE;
        PumpPendingMessages();
        m_pFrame = m_bStarted ? m_pApp->GetMainDAFrame() : nullptr;
        if (m_pFrame)
            m_pFrame->m_strMachineLockPath = (m_folder.Path() / "acquisition.lock").string().c_str();
    }
    ~CBenchProgram()
    {
        if (m_bStarted)
            m_pApp->ExitInstance();
        m_pApp.reset();
        SetMessageBoxTestHook({});
    }
    CBenchProgram(const CBenchProgram&) = delete;
    CBenchProgram& operator=(const CBenchProgram&) = delete;
    CMainDAFrame* Frame() const { return m_pFrame; }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    CMainDAFrame* m_pFrame = nullptr;
    bool m_bStarted = false;
};
