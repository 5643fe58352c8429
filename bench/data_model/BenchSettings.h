#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "data/ImageSTM.h"
#include "foundation/IniFile.h"

// Settings in a private folder that choose the interpolation of the display bitmap.
class CBenchSettings
{
public:
    explicit CBenchSettings(const char* pszMethod)
    {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_folder.empty(); ++attempt)
        {
            const std::filesystem::path candidate = base / ("zolt-bench-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                m_folder = candidate;
        }
        m_pIni = std::make_unique<CIniFile>((m_folder / "Zolt.ini").string().c_str(), "", true, "", false, "",
                                            false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        m_pIni->SetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS, CImageSTM::KEY_INTERPOLATE_METHOD,
                          pszMethod);
        SetIniFile(m_pIni.get());
    }
    ~CBenchSettings()
    {
        SetIniFile(nullptr);
        m_pIni.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    CBenchSettings(const CBenchSettings&) = delete;
    CBenchSettings& operator=(const CBenchSettings&) = delete;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<CIniFile> m_pIni;
};
