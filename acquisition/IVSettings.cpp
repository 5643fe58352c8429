#include "acquisition/IVSettings.h"

#include "acquisition/Channel.h"
#include "acquisition/CurveSettingsValues.h"
#include "foundation/IniFile.h"

void CIVSettings::ReadCommon(CIniFile& ini, const CString& strSection)
{
    SetUnreadValues();
    m_lfInitialValue = ReadCurveNumber(ini, strSection, "Voltage 1");
    m_lfFinalValue = ReadCurveNumber(ini, strSection, "Voltage 2");
    m_iNumberOfSamples = ReadCurveInteger(ini, strSection, "Number of samples");
    m_iOvervoltage = ReadCurveInteger(ini, strSection, "Overvoltage");
    m_bRecoverTimeEnable = ReadCurveBool(ini, strSection, "Recover time enable");
    m_iRecoverTime = ReadCurveInteger(ini, strSection, "Recover time feedback on");
}

void CIVSettings::ReadBasicSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = "IV Basic Dialog";
    ReadCommon(*pIni, strSection);
    SetOutputChannel(GetOutputChannelAt(CURVE_BIAS_OUTPUT_INDEX));
    m_iNumberOfCurves = m_iNumberOfCurvesToAcquire = 1;
    m_iNumberOfPoints = ReadCurveInteger(*pIni, strSection, "Number of points");
    m_lfRecoverTimeFeedbackOff = ReadCurveNumber(*pIni, strSection, "Recover time feedback off");
    ComputeCurveTime();
}

void CIVSettings::ReadSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = "IV Dialog";
    ReadCommon(*pIni, strSection);
    SetOutputChannel(FindOutputChannelByName(ReadCurveText(*pIni, strSection, "Output channel index")));
    m_iNumberOfCurves = ReadCurveInteger(*pIni, strSection, "Number of IV's");
    m_iNumberOfCurvesToAcquire = ReadCurveInteger(*pIni, strSection, "Number of IV's");
    m_iNumberOfPoints = ReadCurveTextAsInteger(*pIni, strSection, "Number of points");
    m_lfInitialZMotion = ReadCurveNumber(*pIni, strSection, "Initial Z motion");
    m_lfWaitTime = ReadCurveNumber(*pIni, strSection, "Wait time in IV");
    m_bKeepFeedbackActive = ReadCurveBool(*pIni, strSection, "Keep feedback active");
    m_bSmoothAcquiredData = ReadCurveBool(*pIni, strSection, "Smooth acquired data");
    m_bKeepIVOrder = ReadCurveBool(*pIni, strSection, "Start at value 1");
    m_bForwardAndBackward = ReadCurveBool(*pIni, strSection, "Forward and Backward");
    ReadAtomTracking(*pIni, "IV Dialog Extra Settings");
    // The dialog keeps this time in whole milliseconds.
    m_lfRecoverTimeFeedbackOff = ReadCurveInteger(*pIni, strSection, "Recover time feedback off");
}

void CIVSettings::WriteSettings(int iSection)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = iSection == 0 ? "IV Basic Dialog" : "IV Dialog";
    pIni->SetBool(strSection, "Recover time enable", m_bRecoverTimeEnable);
    pIni->SetInt(strSection, "Recover time feedback on", m_iRecoverTime);
    pIni->SetNumber(strSection, "Recover time feedback off", m_lfRecoverTimeFeedbackOff);
    pIni->SetNumber(strSection, "Voltage 1", m_lfInitialValue);
    pIni->SetNumber(strSection, "Voltage 2", m_lfFinalValue);
    pIni->SetInt(strSection, "Number of IV's", m_iNumberOfCurvesToAcquire);
    pIni->SetInt(strSection, "Number of points", m_iNumberOfPoints);
    pIni->SetInt(strSection, "Number of samples", m_iNumberOfSamples);
    pIni->SetInt(strSection, "Overvoltage", m_iOvervoltage);
    if (m_pOutputChannel)
        pIni->SetString(strSection, "Output channel index", m_pOutputChannel->GetName());
    pIni->SetBool(strSection, "Keep feedback active", m_bKeepFeedbackActive);
    pIni->SetBool(strSection, "Start at value 1", m_bKeepIVOrder);
    pIni->SetBool(strSection, "Smooth acquired data", m_bSmoothAcquiredData);
    // What the settings page types and the next start reads back.
    pIni->SetNumber(strSection, "Initial Z motion", m_lfInitialZMotion);
    pIni->SetNumber(strSection, "Wait time in IV", m_lfWaitTime);
    pIni->SetBool(strSection, "Forward and Backward", m_bForwardAndBackward);
    WriteAtomTracking(*pIni, "IV Dialog Extra Settings");
    pIni->Save();
}

double CIVSettings::GetStartBias()
{
    double lfStart = 0.0;
    double lfEnd = 0.0;
    GetIVBiasLimits(&lfStart, &lfEnd, false);
    return lfStart;
}

double CIVSettings::GetEndBias()
{
    double lfStart = 0.0;
    double lfEnd = 0.0;
    GetIVBiasLimits(&lfStart, &lfEnd, false);
    return lfEnd;
}
