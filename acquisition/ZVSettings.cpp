#include "acquisition/ZVSettings.h"

#include "acquisition/CurveSettingsValues.h"
#include "foundation/IniFile.h"

void CZVSettings::ReadCommon(CIniFile& ini, const CString& strSection)
{
    SetUnreadValues();
    SetOutputChannel(GetOutputChannelAt(CURVE_BIAS_OUTPUT_INDEX));
    m_lfInitialValue = ReadCurveNumber(ini, strSection, "Voltage 1");
    m_lfFinalValue = ReadCurveNumber(ini, strSection, "Voltage 2");
    m_bKeepFeedbackActive = true;
}

void CZVSettings::ReadBasicSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = "ZV Basic Dialog";
    ReadCommon(*pIni, strSection);
    m_iNumberOfCurves = m_iNumberOfCurvesToAcquire = 1;
    m_iNumberOfPoints = ReadCurveInteger(*pIni, strSection, "Number of points");
    m_iNumberOfSamples = ReadCurveInteger(*pIni, strSection, "Number of samples");
    ComputeCurveTime();
}

void CZVSettings::ReadSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = "ZV Dialog";
    ReadCommon(*pIni, strSection);
    m_iNumberOfCurves = ReadCurveInteger(*pIni, strSection, "Number of ZV's");
    m_iNumberOfCurvesToAcquire = ReadCurveInteger(*pIni, strSection, "Number of ZV's");
    m_iNumberOfPoints = ReadCurveTextAsInteger(*pIni, strSection, "Number of points");
    m_iNumberOfSamples = ReadCurveInteger(*pIni, strSection, "Number of samples");
    m_lfWaitTime = ReadCurveNumber(*pIni, strSection, "Wait time in ZV");
    ReadAtomTracking(*pIni, "ZV Dialog Extra Settings");
}

void CZVSettings::WriteSettings(int iSection)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = iSection == 0 ? "ZV Basic Dialog" : "ZV Dialog";
    pIni->SetNumber(strSection, "Voltage 1", m_lfInitialValue);
    pIni->SetNumber(strSection, "Voltage 2", m_lfFinalValue);
    pIni->SetInt(strSection, "Number of ZV's", m_iNumberOfCurvesToAcquire);
    pIni->SetInt(strSection, "Number of points", m_iNumberOfPoints);
    pIni->SetInt(strSection, "Number of samples", m_iNumberOfSamples);
    pIni->SetNumber(strSection, "Wait time in ZV", m_lfWaitTime);
    WriteAtomTracking(*pIni, "ZV Dialog Extra Settings");
    pIni->Save();
}

double CZVSettings::GetStartBias()
{
    return IsSecondNearerPresentBias(m_lfInitialValue, m_lfFinalValue) ? m_lfFinalValue : m_lfInitialValue;
}

double CZVSettings::GetEndBias()
{
    return IsSecondNearerPresentBias(m_lfInitialValue, m_lfFinalValue) ? m_lfInitialValue : m_lfFinalValue;
}
