#include "acquisition/AttocubeSettings.h"

#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "foundation/IniFile.h"

CAttocubeSettings::Axes_t CAttocubeSettings::Axes()
{
    return {{{"X Axis", &m_iXAxis}, {"Y Axis", &m_iYAxis}, {"Z Axis", &m_iZAxis}}};
}

CAttocubeSettings::CAttocubeSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const auto& [pszKey, pAxis] : Axes())
        if (pIni->HasKey(SECTION, pszKey))
            pAxis->store(static_cast<int>(std::trunc(pIni->GetNumber(SECTION, pszKey))));
}

CAttocubeSettings::~CAttocubeSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const auto& [pszKey, pAxis] : Axes())
        pIni->SetNumber(SECTION, pszKey, pAxis->load());
}
