#include "acquisition/ThermoVoltageSettings.h"

#include <algorithm>
#include <cmath>

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "dsp/DPRam.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Thermovoltage";
constexpr char KEY_CHANGE_SET_POINT[] = "Change SetPoint";
constexpr char KEY_SET_POINT[] = "SetPoint value";
constexpr char KEY_APPROACH_TIME[] = "Approach time";
constexpr const char* KEY_USE_OUTPUT[] = {"Use output channel 0", "Use output channel 1"};
constexpr const char* KEY_OUTPUT[] = {"Output channel 0", "Output channel 1"};
constexpr const char* KEY_OUTPUT_VALUE[] = {"Output channel value 0", "Output channel value 1"};
constexpr char KEY_ACTIVATE_2ND[] = "Activate 2nd Feedback";
constexpr char KEY_2ND_TIME[] = "2nd Feedback time";
constexpr char KEY_CONTROL_TIME[] = "Control time";
constexpr double SET_POINT_STEP_MS = 1.0;
constexpr double OUTPUT_STEP_MS = 2.0;
constexpr double DAC_LIMIT = 32767.0;

enum eThermoVoltageWord
{
    WORD_CHANGE_SET_POINT = 219,
    WORD_SET_POINT = 220,
    WORD_APPROACH_SAMPLES = 221,
    // Use, physical number and value of each output, three words apart.
    WORD_FIRST_OUTPUT = 222,
    WORD_ACTIVATE_2ND = 228,
    WORD_2ND_SAMPLES = 229,
    WORD_CONTROL_SAMPLES = 230,
    WORD_SAMPLES_PER_MS = 231
};

int Truncated(double lfValue)
{
    return std::isfinite(lfValue) ? static_cast<int>(std::trunc(lfValue)) : 0;
}

CChannelOutput* OutputNamed(const CString& strName)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pOutputs)
        return nullptr;
    auto* pChannel = dynamic_cast<CChannelOutput*>(pOutputs->GetChannelByName(strName, true));
    if (!pChannel || strName.IsEmpty())
        pChannel = dynamic_cast<CChannelOutput*>(
            pOutputs->GetChannel(CThermoVoltageSettings::FALLBACK_OUTPUT_INDEX));
    return pChannel;
}
} // namespace

CThermoVoltageSettings::CThermoVoltageSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_bChangeSetPoint = pIni->GetBool(SECTION, KEY_CHANGE_SET_POINT);
    m_lfSetPointValue = pIni->GetNumber(SECTION, KEY_SET_POINT);
    m_lfApproachTime = pIni->GetNumber(SECTION, KEY_APPROACH_TIME);
    for (int i = 0; i < OUTPUTS; ++i)
    {
        m_abUseOutputChannel[i] = pIni->GetBool(SECTION, KEY_USE_OUTPUT[i]);
        m_apOutputChannel[i] = OutputNamed(pIni->GetString(SECTION, KEY_OUTPUT[i]));
        m_alfOutputValue[i] = pIni->GetNumber(SECTION, KEY_OUTPUT_VALUE[i]);
    }
    m_bActivate2ndFeedback = pIni->GetBool(SECTION, KEY_ACTIVATE_2ND);
    m_lf2ndFeedbackTime = pIni->GetNumber(SECTION, KEY_2ND_TIME);
    m_lfControlTime = pIni->GetNumber(SECTION, KEY_CONTROL_TIME);
}

CThermoVoltageSettings::~CThermoVoltageSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetBool(SECTION, KEY_CHANGE_SET_POINT, m_bChangeSetPoint);
    pIni->SetNumber(SECTION, KEY_SET_POINT, m_lfSetPointValue);
    pIni->SetNumber(SECTION, KEY_APPROACH_TIME, m_lfApproachTime);
    for (int i = 0; i < OUTPUTS; ++i)
    {
        pIni->SetBool(SECTION, KEY_USE_OUTPUT[i], m_abUseOutputChannel[i]);
        const CChannelOutput* pChannel = m_apOutputChannel[i];
        pIni->SetString(SECTION, KEY_OUTPUT[i], pChannel ? pChannel->GetName() : CString());
        pIni->SetNumber(SECTION, KEY_OUTPUT_VALUE[i], m_alfOutputValue[i]);
    }
    pIni->SetBool(SECTION, KEY_ACTIVATE_2ND, m_bActivate2ndFeedback);
    pIni->SetNumber(SECTION, KEY_2ND_TIME, m_lf2ndFeedbackTime);
    pIni->SetNumber(SECTION, KEY_CONTROL_TIME, m_lfControlTime);
}

void CThermoVoltageSettings::SetUseOutputChannel(int i, bool bUse)
{
    if (IsOutput(i))
        m_abUseOutputChannel[i] = bUse;
}

void CThermoVoltageSettings::SetOutputChannel(int i, CChannelOutput* pChannel)
{
    if (IsOutput(i))
        m_apOutputChannel[i] = pChannel;
}

void CThermoVoltageSettings::SetOutputValue(int i, double lfVolts)
{
    if (IsOutput(i))
        m_alfOutputValue[i] = lfVolts;
}

double CThermoVoltageSettings::GetTotalTime() const
{
    double lfMilliseconds = 0.0;
    if (m_bChangeSetPoint)
        lfMilliseconds += m_lfApproachTime + SET_POINT_STEP_MS;
    if (m_bActivate2ndFeedback)
        lfMilliseconds += m_lf2ndFeedbackTime;
    for (int i = 0; i < OUTPUTS; ++i)
        if (m_abUseOutputChannel[i])
            lfMilliseconds += OUTPUT_STEP_MS;
    lfMilliseconds += m_lfControlTime;
    return lfMilliseconds / 1000.0;
}

void CThermoVoltageSettings::WriteToBoard(CDPRam& dpram, double lfSamplingHz, int iSetPointDAC) const
{
    const double lfSamplesPerMs = lfSamplingHz / 1000.0;
    dpram.SetDPRamParameter(m_bChangeSetPoint ? 1 : 0, WORD_CHANGE_SET_POINT);
    dpram.SetDPRamParameter(iSetPointDAC, WORD_SET_POINT);
    dpram.SetDPRamParameter(Truncated(m_lfApproachTime * lfSamplesPerMs), WORD_APPROACH_SAMPLES);
    for (int i = 0; i < OUTPUTS; ++i)
    {
        const CChannelOutput* pChannel = m_apOutputChannel[i];
        const int iWord = WORD_FIRST_OUTPUT + 3 * i;
        const int iNumber = pChannel && pChannel->GetPrimaryNumber() > 0 ? pChannel->GetPrimaryNumber()
                                                                         : FALLBACK_OUTPUT_NUMBER;
        const double lfScale = pChannel ? pChannel->GetDACScale() : 0.0;
        const double lfDAC = lfScale != 0.0 ? m_alfOutputValue[i] / lfScale : 0.0;
        dpram.SetDPRamParameter(m_abUseOutputChannel[i] ? 1 : 0, iWord);
        dpram.SetDPRamParameter(iNumber, iWord + 1);
        dpram.SetDPRamParameter(Truncated(std::clamp(lfDAC, -DAC_LIMIT, DAC_LIMIT)), iWord + 2);
    }
    dpram.SetDPRamParameter(Truncated(lfSamplesPerMs), WORD_SAMPLES_PER_MS);
    dpram.SetDPRamParameter(m_bActivate2ndFeedback ? 1 : 0, WORD_ACTIVATE_2ND);
    dpram.SetDPRamParameter(Truncated(m_lf2ndFeedbackTime * lfSamplesPerMs), WORD_2ND_SAMPLES);
    dpram.SetDPRamParameter(Truncated(m_lfControlTime * lfSamplesPerMs), WORD_CONTROL_SAMPLES);
}
