#include "devices/PLL.h"

#include "devices/CommonLockIn.h"
#include "foundation/IniFile.h"

namespace
{
constexpr const char* ANALOG_KEY = "Analog";
constexpr const char* P_KEY = "P";
constexpr const char* I_KEY = "I";

bool HasSetting(const CIniFile& ini, const CString& section, const char* pszKey)
{
    return ini.HasKey(section, pszKey) || ini.HasDefault(section, pszKey);
}
} // namespace

CPLL::CPLL(CCommonLockIn* pOwner) : m_pOwner(pOwner)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString section = GetSettingsSection();
    if (HasSetting(*pIni, section, ANALOG_KEY))
        m_bAnalog = pIni->GetBool(section, ANALOG_KEY);
    if (HasSetting(*pIni, section, P_KEY))
        m_fP = static_cast<float>(pIni->GetNumber(section, P_KEY));
    if (HasSetting(*pIni, section, I_KEY))
        m_fI = static_cast<float>(pIni->GetNumber(section, I_KEY));
}

CPLL::~CPLL()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString section = GetSettingsSection();
    pIni->SetBool(section, ANALOG_KEY, m_bAnalog);
    pIni->SetNumber(section, P_KEY, m_fP);
    pIni->SetNumber(section, I_KEY, m_fI);
}

CString CPLL::GetSettingsSection() const
{
    return m_pOwner && m_pOwner->GetIndex() == 1 ? "PLL settings (2nd)" : "PLL settings (1st)";
}
