#include "acquisition/SnomSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "foundation/IniFile.h"

namespace
{
constexpr const char* GAIN_KEY = "Gain";
} // namespace

CSnomSettings::CSnomSettings()
{
    if (CIniFile* pIni = GetIniFile())
        SetGain(pIni->GetNumber(SECTION, GAIN_KEY));
}

CSnomSettings::~CSnomSettings()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetNumber(SECTION, GAIN_KEY, m_lfGain.load());
}

void CSnomSettings::SetGain(double lfVolts)
{
    m_lfGain = lfVolts;
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    CPio* pPio = GetPio();
    if (pPiezo && pPio && pPiezo->GetXYPolaritySign() == "+")
        pPio->SetSnomGain(lfVolts);
}
