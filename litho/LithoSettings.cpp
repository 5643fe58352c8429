#include "litho/LithoSettings.h"

#include <atomic>

#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "litho/instructions/LithoFontCache.h"

namespace
{
constexpr const char* SECTION = "Lithography Settings";
constexpr const char* XY_SPEED_KEY = "Simulation speed";
constexpr const char* Z_SPEED_KEY = "Simulation vertical speed";
constexpr const char* FONT_FILE_KEY = "Text font file";
constexpr const char* DEFAULT_FONT_FILE = "Normal.fnt";

std::atomic<CLithoSettings*> s_pLithoSettings{nullptr};
} // namespace

void CLithoSettings::Load()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_lfXYSpeed = pIni->GetNumber(SECTION, XY_SPEED_KEY);
    if (pIni->HasKey(SECTION, Z_SPEED_KEY) || pIni->HasDefault(SECTION, Z_SPEED_KEY))
        m_lfZSpeed = pIni->GetNumber(SECTION, Z_SPEED_KEY);
    if (pIni->HasKey(SECTION, FONT_FILE_KEY) || pIni->HasDefault(SECTION, FONT_FILE_KEY))
        m_strFontFile = pIni->GetString(SECTION, FONT_FILE_KEY);
}

CString CLithoSettings::GetFontFile() const
{
    return m_strFontFile.IsEmpty() ? AppendPathName(GetLithoFolder(), DEFAULT_FONT_FILE) : m_strFontFile;
}

BOOL CLithoSettings::SetFontFile(const CString& path)
{
    CLithoFontCache* pCache = GetLithoFontCache();
    if (!pCache || !pCache->GetFont(path))
        return FALSE;
    m_strFontFile = path;
    return TRUE;
}

const CLithoFont* CLithoSettings::GetDefaultFont() const
{
    CLithoFontCache* pCache = GetLithoFontCache();
    return pCache ? pCache->GetFont(GetFontFile()) : nullptr;
}

CLithoSettings* GetLithoSettings()
{
    return s_pLithoSettings.load(std::memory_order_acquire);
}

void SetLithoSettings(CLithoSettings* pSettings)
{
    s_pLithoSettings.store(pSettings, std::memory_order_release);
}
