#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "foundation/IniFile.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Registry.h"

// A started program in a program folder of its own, its Litho folder holding the files a test
// writes there, and the lithography face shown. Boxes are recorded and answered by m_iAnswer;
// file dialogs answer m_strDialogPath (empty: Cancel).
class LithoFaceTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        std::filesystem::create_directories(LithoFolder());
        if (const std::string settings = UserSettings(); !settings.empty())
            std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini", std::ios::binary) << settings;
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        RecordMessageBoxes(&m_arrBoxes, &m_iAnswer);
        SetFileDialogTestHook(
            [this](const CFileDialog&)
            {
                ++m_iDialogs;
                return m_strDialogPath;
            });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "LithoFace"));
        ASSERT_TRUE(m_pApp->InitInstance());
        PumpPendingMessages();
        m_pFrame = m_pApp->GetMainLithoFrame();
        ASSERT_NE(m_pFrame, nullptr);
        if (m_bShowFace)
            ShowFace();
        m_arrBoxes.clear();
    }
    void TearDown() override
    {
        SetFileDialogTestHook({});
        if (m_pApp)
        {
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        GuiTest::TearDown();
    }

    // The user's settings file before the program starts; empty: none.
    virtual std::string UserSettings() const { return ""; }
    void ShowFace()
    {
        m_pApp->OnLithography();
        PumpPendingMessages();
    }

    std::filesystem::path LithoFolder() const { return m_folder.Path() / "Litho"; }
    std::string WriteLithoFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(LithoFolder() / name, std::ios::binary) << text;
        return (LithoFolder() / name).string();
    }
    std::string WriteDataFile(const std::string& name, const std::string& text) const
    {
        return m_folder.WriteFile(name, text);
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    CLithoCodeView* CodeView() const { return m_pFrame->GetCodeView(); }
    CLithoDesignView* DesignView() const { return m_pFrame->GetDesignView(); }
    CLithoCodeManager* Manager() const { return m_pFrame->GetCodeManager(); }
    CString CodeTitle() const { return CodeView()->GetCodeDocument()->GetTitle(); }
    // Applies the text as the Apply command does, the answers of its boxes recorded.
    BOOL Apply(const CString& text)
    {
        CodeView()->SetSourceText(text);
        CodeView()->GetCodeDocument()->SetModifiedFlag(FALSE);
        return CodeView()->Compile(true, true);
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    CMainLithoFrame* m_pFrame = nullptr;
    std::vector<CString> m_arrBoxes;
    int m_iAnswer = IDOK;
    CString m_strDialogPath;
    int m_iDialogs = 0;
    bool m_bShowFace = true;
};
