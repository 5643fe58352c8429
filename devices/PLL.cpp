#include "devices/PLL.h"

#include "devices/CommonLockIn.h"
#include "foundation/IniFile.h"

namespace
{
constexpr const char* ANALOG_KEY = "Analog";
constexpr const char* P_KEY = "P";
constexpr const char* I_KEY = "I";
constexpr float DEFAULT_P = 20.0f;
constexpr float DEFAULT_I = 10.0f;

bool HasSetting(const CIniFile& ini, const CString& section, const char* pszKey)
{
    return ini.HasKey(section, pszKey) || ini.HasDefault(section, pszKey);
}
} // namespace

CPLL::CPLL(CCommonLockIn* pOwner) : m_pOwner(pOwner)
{
    SetActive(false);
    SetAnalog();
    SetP(DEFAULT_P);
    SetI(DEFAULT_I);
    SetRange(0);
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString section = GetSettingsSection();
    if (HasSetting(*pIni, section, ANALOG_KEY))
    {
        if (pIni->GetBool(section, ANALOG_KEY))
            SetAnalog();
        else
            SetDigital();
    }
    if (HasSetting(*pIni, section, P_KEY))
        SetP(static_cast<float>(pIni->GetNumber(section, P_KEY)));
    if (HasSetting(*pIni, section, I_KEY))
        SetI(static_cast<float>(pIni->GetNumber(section, I_KEY)));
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
    return m_pOwner && m_pOwner->m_iUnitIndex == 1 ? "PLL settings (2nd)" : "PLL settings (1st)";
}

bool CPLL::SetP(float fValue)
{
    m_fP = fValue;
    if (m_pOwner)
        m_pOwner->SetPidP(fValue);
    return true;
}

bool CPLL::SetI(float fValue)
{
    m_fI = fValue;
    if (m_pOwner)
        m_pOwner->SetPidI(fValue);
    return true;
}

void CPLL::SetRange(int iValue)
{
    if (!m_bAnalog)
        return;
    m_iRange = iValue;
    if (m_pOwner)
        m_pOwner->SetPidRange(iValue);
}

void CPLL::SetActive(bool bOn)
{
    m_bActive = bOn;
    if (!m_pOwner)
        return;
    if (!bOn)
        m_pOwner->SetControlManual();
    else if (m_pOwner->IsComputedInDsp() || m_bAnalog)
        m_pOwner->SetControlInput();
    else
        // The DSP thread programs the digital loop from these gains when it next sends its
        // parameters.
        m_pOwner->SetControlOutput();
}
