#include "litho/LithoColorSettings.h"

#include <cmath>

#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"

namespace
{
constexpr const char* SECTION = "Lithography Color Settings";
constexpr const char* DOT_SIZE_KEY = "Dot Size";
constexpr const char* COMPONENTS[] = {"red", "green", "blue"};

CString Key(const char* pszComponent, const char* pszName)
{
    CString key;
    key.Format("Color %s. %s", pszComponent, pszName);
    return key;
}

// A number of the file as an integer, truncated; 0 when it is no number an integer holds.
int ReadInteger(CParametersFile* pFile, const CString& key)
{
    const double lfValue = pFile->GetNumber(SECTION, key);
    if (!std::isfinite(lfValue) || std::fabs(lfValue) > 2147483647.0)
        return 0;
    return static_cast<int>(std::trunc(lfValue));
}
} // namespace

const std::array<CLithoColorSettings::ColorEntry_t, 4>& CLithoColorSettings::ColorTable()
{
    static const std::array<ColorEntry_t, 4> table = {
        {{"Selected instructions", &CLithoColorSettings::m_crSelected},
         {"Executed instructions", &CLithoColorSettings::m_crExecuted},
         {"New instructions", &CLithoColorSettings::m_crNew},
         {"Tip Position", &CLithoColorSettings::m_crTip}}};
    return table;
}

CLithoColorSettings::CLithoColorSettings(CParametersFile* pFile)
{
    Load(pFile ? pFile : GetIniFile());
}

CLithoColorSettings::~CLithoColorSettings()
{
    Save(GetIniFile());
}

void CLithoColorSettings::Load(CParametersFile* pFile)
{
    if (!pFile)
        return;
    for (const auto& [pszName, pColor] : ColorTable())
    {
        bool bAll = true;
        for (const char* pszComponent : COMPONENTS)
            bAll = bAll && pFile->HasKey(SECTION, Key(pszComponent, pszName));
        if (!bAll)
            continue;
        // A component keeps its low 8 bits.
        this->*pColor = RGB(ReadInteger(pFile, Key("red", pszName)) & 0xFF,
                            ReadInteger(pFile, Key("green", pszName)) & 0xFF,
                            ReadInteger(pFile, Key("blue", pszName)) & 0xFF);
    }
    if (pFile->HasKey(SECTION, DOT_SIZE_KEY))
        SetDotSize(ReadInteger(pFile, DOT_SIZE_KEY));
}

void CLithoColorSettings::Save(CParametersFile* pFile) const
{
    if (!pFile)
        return;
    for (const auto& [pszName, pColor] : ColorTable())
    {
        const COLORREF color = this->*pColor;
        pFile->SetInt(SECTION, Key("red", pszName), GetRValue(color));
        pFile->SetInt(SECTION, Key("green", pszName), GetGValue(color));
        pFile->SetInt(SECTION, Key("blue", pszName), GetBValue(color));
    }
    pFile->SetInt(SECTION, DOT_SIZE_KEY, m_iDotSize);
}
