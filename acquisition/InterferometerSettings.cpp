#include "acquisition/InterferometerSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "foundation/IniFile.h"
#include "platform/win/String.h"

namespace
{
constexpr char SECTION[] = "Interferometer Settings";
constexpr char KEY_VOLTAGE[] = "Tip-Sample voltage";
} // namespace

CInterferometerSettings::CInterferometerSettings()
{
    CIniFile* pIni = GetIniFile();
    SetTipSampleVoltage(pIni ? pIni->GetNumber(SECTION, KEY_VOLTAGE) : 0.0);
}

CInterferometerSettings::~CInterferometerSettings()
{
    if (CIniFile* pIni = GetIniFile())
    {
        CString strValue;
        strValue.Format("%.6g", m_lfTipSampleVoltage);
        pIni->SetString(SECTION, KEY_VOLTAGE, strValue);
    }
}

void CInterferometerSettings::SetTipSampleVoltage(double lfVolts)
{
    m_lfTipSampleVoltage = lfVolts;
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    CPio* pPio = GetPio();
    if (pPiezo && pPio && pPiezo->GetXYPolaritySign() == "+")
        pPio->SetInterferometerTipSampleVoltage(lfVolts);
}
