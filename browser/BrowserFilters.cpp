#include "browser/BrowserFilters.h"

#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Browser Filters";
} // namespace

std::array<CBrowserFilters::FilterKey_t, 5> CBrowserFilters::GetKeys()
{
    return {{{"Derivative", &m_bDerivative},
             {"Plane", &m_bPlane},
             {"Reverse", &m_bReverse},
             {"Flatten", &m_bFlatten},
             {"Equalize", &m_bEqualize}}};
}

CBrowserFilters::CBrowserFilters()
{
    if (CIniFile* pIni = GetIniFile())
        for (const FilterKey_t& key : GetKeys())
            *key.pFlag = pIni->HasKey(SECTION, key.pszKey) && pIni->GetBool(SECTION, key.pszKey);
}

CBrowserFilters::~CBrowserFilters()
{
    if (CIniFile* pIni = GetIniFile())
        for (const FilterKey_t& key : GetKeys())
            pIni->SetBool(SECTION, key.pszKey, *key.pFlag);
}
