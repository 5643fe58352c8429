#pragma once

#include <chrono>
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
        const auto start = std::chrono::steady_clock::now();
        m_bStarted = m_pApp->InitInstance() != FALSE;
        PumpPendingMessages();
        m_lfStartSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    CZoltApp* App() const { return m_bStarted ? m_pApp.get() : nullptr; }
    // From the application's start to the end of the messages it left pending: an idle window.
    double StartSeconds() const { return m_lfStartSeconds; }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    CMainDAFrame* m_pFrame = nullptr;
    bool m_bStarted = false;
    double m_lfStartSeconds = 0.0;
};
