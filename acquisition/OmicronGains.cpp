#include "acquisition/OmicronGains.h"

#include "devices/OmicronLaserPower.h"
#include "foundation/IniFile.h"

COmicronGains::COmicronGains()
{
    if (CIniFile* pIni = GetIniFile())
        m_lfLaserSetPoint = pIni->GetNumber(SECTION, KEY_LASER_SET_POINT);
}

COmicronGains::~COmicronGains()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetNumber(SECTION, KEY_LASER_SET_POINT, m_lfLaserSetPoint);
}

bool COmicronGains::IsLaserPowerControlActive()
{
    return HasOmicronLaserPowerControl();
}
