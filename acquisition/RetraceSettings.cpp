#include "acquisition/RetraceSettings.h"

#include <algorithm>
#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/Channel.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "devices/CommonLockIn.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Retrace Settings";
constexpr const char* OPTION_TEXTS[] = {"Feedback On", "Feedback Off", "Feedback Off (Fit to line)",
                                        "Feedback Off (Offset)"};
constexpr const char* AUXILIARY_KEYS[] = {"2nd Feedback", "3rd Feedback", "4th Feedback"};
constexpr int BIAS_OUTPUT = 4;
} // namespace

CString GetFeedbackOptionText(int iOption)
{
    return OPTION_TEXTS[iOption >= RETRACE_FEEDBACK_OFF && iOption <= RETRACE_FEEDBACK_OFF_OFFSET ? iOption
                                                                                                  : 0];
}

CRetraceSettings::CRetraceSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_lfSetPoint = pIni->GetNumber(SECTION, "Set Point");
    m_lfBias = pIni->GetNumber(SECTION, "Bias");
    m_fZLift = static_cast<float>(pIni->GetNumber(SECTION, "Z-lift"));
    m_iWaitTime = static_cast<int>(pIni->GetNumber(SECTION, "Wait Time"));
    for (int i = 0; i < 3; ++i)
        m_tbAuxiliaryFeedback[i] = pIni->GetBool(SECTION, AUXILIARY_KEYS[i]);
    if (pIni->HasKey(SECTION, "Feedback"))
    {
        m_iFeedbackOption = pIni->GetBool(SECTION, "Feedback")      ? RETRACE_FEEDBACK_ON
                            : pIni->GetBool(SECTION, "Fit to line") ? RETRACE_FEEDBACK_OFF_FIT_TO_LINE
                                                                    : RETRACE_FEEDBACK_OFF;
        pIni->RemoveKey(SECTION, "Feedback");
        pIni->RemoveKey(SECTION, "Fit to line");
    }
    else
    {
        const CString strOption = pIni->GetString(SECTION, "Feedback option", "String", true);
        m_iFeedbackOption = RETRACE_FEEDBACK_OFF;
        for (int i = 0; i < static_cast<int>(std::size(OPTION_TEXTS)); ++i)
            if (strOption == OPTION_TEXTS[i])
                m_iFeedbackOption = i;
    }
    m_bJumpingOn1stScan = pIni->GetBool(SECTION, "Jumping on 1st scan");
    m_iFrequencyShiftGain = static_cast<int>(pIni->GetNumber(SECTION, "Frequency Shift Gain"));
}

CRetraceSettings::~CRetraceSettings()
{
    WriteSettings();
}

void CRetraceSettings::WriteSettings() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, "Set Point", m_lfSetPoint);
    pIni->SetNumber(SECTION, "Bias", m_lfBias);
    pIni->SetNumber(SECTION, "Z-lift", m_fZLift);
    pIni->SetInt(SECTION, "Wait Time", m_iWaitTime);
    for (int i = 0; i < 3; ++i)
        pIni->SetBool(SECTION, AUXILIARY_KEYS[i], m_tbAuxiliaryFeedback[i]);
    pIni->SetString(SECTION, "Feedback option", GetFeedbackOptionText());
    pIni->SetBool(SECTION, "Jumping on 1st scan", m_bJumpingOn1stScan);
    pIni->SetInt(SECTION, "Frequency Shift Gain", m_iFrequencyShiftGain);
}

double CRetraceSettings::GetSetPoint(const CString& strUnit) const
{
    return DSPVoltsToUnit(m_lfSetPoint, strUnit);
}

void CRetraceSettings::SetSetPoint(double lfValue, const CString& strUnit)
{
    m_lfSetPoint = UnitToDSPVolts(lfValue, strUnit);
}

void CRetraceSettings::SetValues(double lfSetPoint, double lfBias, double lfZLift, int iWaitTime,
                                 double lfDynamicAmplitude)
{
    m_lfSetPoint = lfSetPoint;
    m_lfBias = lfBias;
    m_fZLift = static_cast<float>(lfZLift);
    m_iWaitTime = iWaitTime;
    m_lfDynamicAmplitude = lfDynamicAmplitude;
}

int CRetraceSettings::GetDynamicAmplitudeDAC() const
{
    const CCommonLockIn* pLockIn = GetLockIn(0);
    const double lfDivision = pLockIn ? pLockIn->m_lfDivision : 1.0;
    return CChannel::VoltsToDAC(m_lfDynamicAmplitude * lfDivision, CDsp::GetVoltsPerDACUnit(),
                                "CRetraceSettings::GetDynamicAmplitudeDAC");
}

bool CRetraceSettings::AllAuxiliaryLoopsAllowBias() const
{
    for (int i = 0; i < 3; ++i)
    {
        const C2ndFeedback* pLoop = Get2ndFeedback(i);
        const CChannel* pOutput = pLoop ? pLoop->GetOutputChannel() : nullptr;
        if (m_tbAuxiliaryFeedback[i] && pOutput && pOutput->GetPrimaryNumber() == BIAS_OUTPUT)
            return false;
    }
    return true;
}
