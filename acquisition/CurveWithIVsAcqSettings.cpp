#include "acquisition/CurveWithIVsAcqSettings.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/CurveSettingsValues.h"
#include "acquisition/GlobalAccessors.h"
#include "foundation/IniFile.h"

void CCurveWithIVsAcqSettings::SetIVChannel(CChannel* pChannel)
{
    if (pChannel)
    {
        m_pIVChannel = pChannel;
        return;
    }
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    m_pIVChannel = pManager ? pManager->GetNextAcquiredChannel(1) : nullptr;
    m_bIVEnable = false;
}

double CCurveWithIVsAcqSettings::GetCurrentSensitivity() const
{
    return m_pIVChannel ? m_pIVChannel->GetFactorForUnit(m_strCurrentUnits, true) : 1.0;
}

double CCurveWithIVsAcqSettings::GetStartBias()
{
    return IsSecondNearerPresentBias(m_lfFirstBiasVoltage, m_lfSecondBiasVoltage) ? m_lfSecondBiasVoltage
                                                                                  : m_lfFirstBiasVoltage;
}

double CCurveWithIVsAcqSettings::GetEndBias()
{
    return IsSecondNearerPresentBias(m_lfFirstBiasVoltage, m_lfSecondBiasVoltage) ? m_lfFirstBiasVoltage
                                                                                  : m_lfSecondBiasVoltage;
}

void CCurveWithIVsAcqSettings::ClearIVData()
{
    m_strCurrentUnits = CString();
    m_bIVEnable = false;
    m_iNumberOfIVPoints = 0;
    m_iNumberOfIVs = 0;
    m_iNumberOfIVSamples = 0;
    m_lfFirstBiasVoltage = 0.0;
    m_lfSecondBiasVoltage = 0.0;
    m_lfWaitTimeInIV = 0.0;
}

void CCurveWithIVsAcqSettings::ReadBasicSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = GetSectionPrefix() + " Basic Dialog";
    SetUnreadValues();
    SetOutputChannel(GetOutputChannelAt(CURVE_Z_OUTPUT_INDEX));
    m_lfInitialValue = ReadCurveNumber(*pIni, strSection, "Z  motion");
    m_lfFinalValue = ReadCurveNumber(*pIni, strSection, "Z  motion");
    m_iNumberOfCurves = m_iNumberOfCurvesToAcquire = 1;
    m_iNumberOfPoints = ReadCurveInteger(*pIni, strSection, "Number of points");
    m_iNumberOfSamples = ReadCurveInteger(*pIni, strSection, "Number of samples");
    m_bFirstForward = ReadCurveBool(*pIni, strSection, "First forward enable");
    m_iRestoreBias = IsFZ() ? 0 : 2;
    m_bSmoothAcquiredData = IsFZ();
    ClearIVData();
    ComputeCurveTime();
}

void CCurveWithIVsAcqSettings::ReadSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = GetSectionPrefix() + " Dialog";
    const CString strCurvesKey = "Number of " + GetSectionPrefix() + "'s";
    SetUnreadValues();
    SetOutputChannel(GetOutputChannelAt(CURVE_Z_OUTPUT_INDEX));
    m_lfInitialValue = ReadCurveNumber(*pIni, strSection, "Z Forward motion");
    m_lfFinalValue = ReadCurveNumber(*pIni, strSection, "Z Backward motion");
    m_iNumberOfCurves = ReadCurveInteger(*pIni, strSection, strCurvesKey);
    m_iNumberOfCurvesToAcquire = ReadCurveInteger(*pIni, strSection, strCurvesKey);
    m_iNumberOfPoints = ReadCurveTextAsInteger(*pIni, strSection, "Number of points");
    m_iNumberOfSamples = ReadCurveInteger(*pIni, strSection, "Number of samples");
    m_bFirstForward = ReadCurveBool(*pIni, strSection, "First forward enable");
    m_lfInitialZMotion = ReadCurveNumber(*pIni, strSection, "Initial Z motion");
    if (IsIZ())
    {
        m_lfWaitTime = ReadCurveNumber(*pIni, strSection, "Wait time in IZ");
        m_cWaitMode = ReadCurveBool(*pIni, strSection, "Bias enable") ? 1 : 0;
    }
    ReadLimit(*pIni, strSection);
    m_bIVLimitEnable = ReadCurveBool(*pIni, strSection, "IV limit enable");
    m_iRestoreBias = IsFZ() ? ParseRestoreBias(ReadCurveText(*pIni, strSection, "Restore Bias")) : 2;
    m_bSmoothAcquiredData = IsFZ() && ReadCurveBool(*pIni, strSection, "Smooth acquired data");
    ReadAtomTracking(*pIni, strSection + " Extra Settings");
    m_bRecoverTimeEnable = ReadCurveBool(*pIni, strSection, "Recover time enable");
    m_iRecoverTime = ReadCurveInteger(*pIni, strSection, "Recover time");
    SetCurrentUnits(ReadCurveText(*pIni, strSection, "Current Units"));
    SetIVChannel(FindInputChannelByName(ReadCurveText(*pIni, strSection, "IV channel")));
    SetIVEnabled(ReadCurveBool(*pIni, strSection, "Is IV enable"));
    m_iNumberOfIVPoints = ReadCurveTextAsInteger(*pIni, strSection, "Number of IV points");
    m_iNumberOfIVs = ReadCurveInteger(*pIni, strSection, "Number of IV's");
    m_iNumberOfIVSamples = ReadCurveInteger(*pIni, strSection, "Number of IV samples");
    m_lfSecondBiasVoltage = ReadCurveNumber(*pIni, strSection, "Second bias voltage");
    m_lfFirstBiasVoltage = ReadCurveNumber(*pIni, strSection, "First bias voltage");
    m_lfWaitTimeInIV = ReadCurveNumber(*pIni, strSection, "Wait time in IV");
}

void CCurveWithIVsAcqSettings::WriteSettings(int iSection)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strPrefix = GetSectionPrefix();
    const CString strSection = strPrefix + (iSection == 0 ? " Basic Dialog" : " Dialog");
    pIni->SetString(strSection, "Current Units", m_strCurrentUnits);
    if (m_pIVChannel)
    {
        if (IsIZ())
            pIni->SetNumber(strSection, "Current Sensivity", GetCurrentSensitivity());
        pIni->SetString(strSection, "IV channel", m_pIVChannel->GetName());
    }
    pIni->SetBool(strSection, "Is IV enable", m_bIVEnable);
    pIni->SetInt(strSection, "Number of IV's", m_iNumberOfIVs);
    pIni->SetInt(strSection, "Number of IV points", m_iNumberOfIVPoints);
    pIni->SetInt(strSection, "Number of IV samples", m_iNumberOfIVSamples);
    pIni->SetNumber(strSection, "Second bias voltage", m_lfSecondBiasVoltage);
    pIni->SetNumber(strSection, "First bias voltage", m_lfFirstBiasVoltage);
    pIni->SetNumber(strSection, "Wait time in IV", m_lfWaitTimeInIV);
    pIni->SetNumber(strSection, "Initial Z motion", m_lfInitialZMotion);
    pIni->SetBool(strSection, "Recover time enable", m_bRecoverTimeEnable);
    pIni->SetInt(strSection, "Recover time", m_iRecoverTime);
    pIni->SetNumber(strSection, "Z Forward motion", m_lfInitialValue);
    pIni->SetNumber(strSection, "Z Backward motion", m_lfFinalValue);
    WriteLimit(*pIni, strSection);
    pIni->SetInt(strSection, "Number of " + strPrefix + "'s", m_iNumberOfCurvesToAcquire);
    pIni->SetInt(strSection, "Number of points", m_iNumberOfPoints);
    pIni->SetInt(strSection, "Number of samples", m_iNumberOfSamples);
    pIni->SetBool(strSection, "First forward enable", m_bFirstForward);
    if (IsIZ())
    {
        pIni->SetBool(strSection, "Bias enable", m_cWaitMode != 0);
        pIni->SetNumber(strSection, "Wait time in IZ", m_lfWaitTime);
    }
    pIni->SetBool(strSection, "Limit enable", m_bLimitEnable);
    pIni->SetBool(strSection, "IV limit enable", m_bIVLimitEnable);
    if (IsFZ())
        pIni->SetString(strSection, "Restore Bias", GetRestoreBiasText());
    pIni->SetBool(strSection, "Smooth acquired data", m_bSmoothAcquiredData);
    WriteAtomTracking(*pIni, strPrefix + " Dialog Extra Settings");
    pIni->Save();
}
