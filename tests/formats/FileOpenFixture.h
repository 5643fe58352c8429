#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Registry.h"
#include "shell/ZoltMultiDocTemplate.h"

// The whole program started in a folder of its own, so that a file written by a test opens
// through the application's File Open path into the documents it gives; boxes are recorded.
class FileOpenFixture : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                // A file of several graphs loads them all.
                if (params.strText.Find("contains multiple data") >= 0)
                    return IDNO;
                m_arrBoxes.push_back(params.strText);
                return IDOK;
            });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "ForeignOpen"));
        ASSERT_TRUE(m_pApp->InitInstance());
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pApp)
        {
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        GuiTest::TearDown();
    }
    // Opens the bytes written under the name; the documents of the template afterwards.
    std::vector<CDocument*> Open(const std::string& strName, const std::string& strBytes,
                                 CZoltMultiDocTemplate* CZoltApp::*pTemplate)
    {
        const std::string strPath = m_folder.WriteFile(strName, strBytes);
        m_pApp->OpenDocumentFile(strPath.c_str());
        PumpPendingMessages();
        CZoltMultiDocTemplate* pOpened = m_pApp.get()->*pTemplate;
        return pOpened ? pOpened->GetDocuments() : std::vector<CDocument*>();
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    std::vector<CString> m_arrBoxes;
};
