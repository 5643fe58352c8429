#include "acquisition/AttocubeSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"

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
        // A hand-edited number beyond the int range, or no number, still gives an axis: held to the
        // range, and no positioner for what is not a number.
        if (pIni->HasKey(SECTION, pszKey))
            pAxis->store(SaturateToInt(pIni->GetNumber(SECTION, pszKey)));
}

CAttocubeSettings::~CAttocubeSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const auto& [pszKey, pAxis] : Axes())
        pIni->SetNumber(SECTION, pszKey, pAxis->load());
}
