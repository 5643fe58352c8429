#include "acquisition/AcquisitionPointsSettings.h"

#include "foundation/IniFile.h"

namespace
{
constexpr const char* SECTION = "Acquisition points settings";

struct ColorKey_t
{
    const char* pszKey;
    COLORREF CAcquisitionPointsSettings::*pColor;
};
constexpr ColorKey_t COLOR_KEYS[] = {
    {"Normal color", &CAcquisitionPointsSettings::m_crNormal},
    {"Current point color", &CAcquisitionPointsSettings::m_crCurrent},
    {"Order color", &CAcquisitionPointsSettings::m_crOrder},
};
} // namespace

CAcquisitionPointsSettings::CAcquisitionPointsSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const ColorKey_t& key : COLOR_KEYS)
        if (pIni->HasKey(SECTION, key.pszKey))
            this->*key.pColor = pIni->GetColor(SECTION, key.pszKey);
}

CAcquisitionPointsSettings::~CAcquisitionPointsSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const ColorKey_t& key : COLOR_KEYS)
        pIni->SetColor(SECTION, key.pszKey, this->*key.pColor);
}
