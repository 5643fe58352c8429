#include "litho/LithoSettings.h"

#include <atomic>

#include "foundation/IniFile.h"

namespace
{
constexpr const char* SECTION = "Lithography Settings";
constexpr const char* XY_SPEED_KEY = "Simulation speed";
constexpr const char* Z_SPEED_KEY = "Simulation vertical speed";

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
}

CLithoSettings* GetLithoSettings()
{
    return s_pLithoSettings.load(std::memory_order_acquire);
}

void SetLithoSettings(CLithoSettings* pSettings)
{
    s_pLithoSettings.store(pSettings, std::memory_order_release);
}
