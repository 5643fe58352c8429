#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"

// The program's main settings for one test: a user file of the test's own over a copy of the
// shipped defaults, registered from Open until the next Open or the end, never saved and without
// warning boxes.
class CUserSettingsFile
{
public:
    CUserSettingsFile()
    {
        if (m_folder.IsValid())
            std::filesystem::copy_file(std::filesystem::path(ResourcesDir()) / "Ini" / "DefaultIni.ini",
                                       m_folder.Path() / "DefaultIni.ini");
    }
    ~CUserSettingsFile()
    {
        if (m_pIni && GetIniFile() == m_pIni.get())
            SetIniFile(nullptr);
    }
    CUserSettingsFile(const CUserSettingsFile&) = delete;
    CUserSettingsFile& operator=(const CUserSettingsFile&) = delete;

    bool IsValid() const { return m_folder.IsValid(); }
    CIniFile& Open(const std::string& strUserContent)
    {
        if (m_pIni && GetIniFile() == m_pIni.get())
            SetIniFile(nullptr);
        m_folder.WriteFile("Zolt.ini", strUserContent);
        // Both files named by the folder, never through the ini folder a started program set.
        const CString folder = m_folder.Path().string().c_str();
        m_pIni = std::make_unique<CIniFile>("Zolt.ini", "DefaultIni.ini", true, folder, true, folder);
        m_pIni->m_bWarningsOff = true;
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
        return *m_pIni;
    }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
};
