#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"

// The settings folder is a folder named with non-ASCII letters inside the test's own folder; every
// message box is answered with m_iAnswer and its text kept in m_arrBoxes.
class NonAsciiIniFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_iniFolder = m_folder.Path() / AnsiToUtf8("R\xE9glages \xFC");
        std::filesystem::create_directories(m_iniFolder);
        m_previousFolder = CIniFile::GetIniFolder();
        CIniFile::SetIniFolder(Utf8ToAnsi(m_iniFolder.string()));
        RecordMessageBoxes(&m_arrBoxes, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        CIniFile::SetIniFolder(m_previousFolder);
    }

    CTemporaryFolder m_folder;
    std::filesystem::path m_iniFolder;
    CString m_previousFolder;
    std::vector<CString> m_arrBoxes;
    int m_iAnswer = IDYES;
};
