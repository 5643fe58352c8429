#include "acquisition/AntiParachutingSettings.h"

#include <algorithm>
#include <bit>

#include "acquisition/GlobalAccessors.h"
#include "dsp/DPRam.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"

namespace
{
constexpr int PARAMETER_ENABLED = 294;
constexpr int PARAMETER_TYPE = 295;
constexpr int PARAMETER_THRESHOLD_MIN = 296;
constexpr int PARAMETER_THRESHOLD_MAX = 297;
constexpr int PARAMETER_FIRST_GAIN = 298;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr int DAC_LIMIT = 32767;

// A threshold in DAC units, truncated and held to the converter; not a number gives 0.
int ThresholdDAC(double lfVolts)
{
    return std::clamp(SaturateToInt(lfVolts * DAC_UNITS_PER_VOLT), -DAC_LIMIT, DAC_LIMIT);
}
} // namespace

const CAntiParachutingSettings::NumberKey_t CAntiParachutingSettings::NUMBER_KEYS[6] = {
    {"Antiparachuting Threshold Min (V)", &CAntiParachutingSettings::m_lfThresholdMin},
    {"Antiparachuting Threshold Max (V)", &CAntiParachutingSettings::m_lfThresholdMax},
    {"Antiparachuting Gain Below Min", &CAntiParachutingSettings::m_lfGainBelowMin},
    {"Antiparachuting Gain Above Max", &CAntiParachutingSettings::m_lfGainAboveMax},
    {"Antiparachuting Cubic Gain 1", &CAntiParachutingSettings::m_lfCubicGain1},
    {"Antiparachuting Cubic Gain 2", &CAntiParachutingSettings::m_lfCubicGain2},
};

CAntiParachutingSettings::CAntiParachutingSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_bEnabled = pIni->GetBool(SECTION, KEY_ENABLED);
    m_bCubic = pIni->GetString(SECTION, KEY_TYPE, "String", true) == TYPE_CUBIC;
    for (const NumberKey_t& key : NUMBER_KEYS)
        (this->*key.plfMember) = pIni->GetNumber(SECTION, key.pszKey);
}

CAntiParachutingSettings::~CAntiParachutingSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetBool(SECTION, KEY_ENABLED, m_bEnabled);
    pIni->SetString(SECTION, KEY_TYPE, m_bCubic ? TYPE_CUBIC : TYPE_LINEAR);
    for (const NumberKey_t& key : NUMBER_KEYS)
        pIni->SetNumber(SECTION, key.pszKey, (this->*key.plfMember).load());
}

void CAntiParachutingSettings::WriteToBoard() const
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    pDPRam->SetDPRamParameter(m_bEnabled ? 1 : 0, PARAMETER_ENABLED);
    pDPRam->SetDPRamParameter(m_bCubic ? 1 : 0, PARAMETER_TYPE);
    pDPRam->SetDPRamParameter(ThresholdDAC(m_lfThresholdMin), PARAMETER_THRESHOLD_MIN);
    pDPRam->SetDPRamParameter(ThresholdDAC(m_lfThresholdMax), PARAMETER_THRESHOLD_MAX);
    const double tlfGains[] = {m_lfGainBelowMin, m_lfGainAboveMax, m_lfCubicGain1, m_lfCubicGain2};
    for (int i = 0; i < 4; ++i)
        pDPRam->SetDPRamParameter(std::bit_cast<int>(static_cast<float>(tlfGains[i])),
                                  PARAMETER_FIRST_GAIN + i);
}
