#include "acquisition/GCSettings.h"

#include "acquisition/Channel.h"
#include "acquisition/CurveSettingsValues.h"
#include "foundation/IniFile.h"

namespace
{
constexpr const char* MAIN_SECTION = "GC Dialog";
constexpr const char* LOOP_SECTION = "Voltage Spectroscopy PFM Dialog";
constexpr const char* MODE_NAMES[] = {"Ramp", "Time", "Voltage Spectroscopy PFM In-field loops",
                                      "Voltage Spectroscopy PFM Remanent loops",
                                      "Voltage Spectroscopy PFM d/V curves"};
// The d/V curves drive the lock-in's oscillation output: output 15 with lock-in board 0.
constexpr int DV_OUTPUT_INDEX = 15;
} // namespace

const CGCSettings::LoopValue_t CGCSettings::LOOP_VALUES[9] = {
    {"Voltage Spectroscopy PFM In-field curves Min DC Bias", &CGCSettings::m_lfInFieldMinDCBias},
    {"Voltage Spectroscopy PFM In-field curves Max DC Bias", &CGCSettings::m_lfInFieldMaxDCBias},
    {"Voltage Spectroscopy PFM In-field curves Stairs Time", &CGCSettings::m_lfInFieldStairsTime},
    {"Voltage Spectroscopy PFM Remanent curves Min DC Bias", &CGCSettings::m_lfRemanentMinDCBias},
    {"Voltage Spectroscopy PFM Remanent curves Max DC Bias", &CGCSettings::m_lfRemanentMaxDCBias},
    {"Voltage Spectroscopy PFM Remanent curves Pulse Time", &CGCSettings::m_lfRemanentPulseTime},
    {"Voltage Spectroscopy PFM Remanent curves Pause Time", &CGCSettings::m_lfRemanentPauseTime},
    {"Voltage Spectroscopy PFM d/V curves Max Amplitude", &CGCSettings::m_lfDVMaxAmplitude},
    {"Voltage Spectroscopy PFM d/V curves Time", &CGCSettings::m_lfDVTime},
};

void CGCSettings::SetMode(int iMode)
{
    m_iMode = iMode;
    switch (iMode)
    {
    case GC_MODE_IN_FIELD_LOOPS:
    case GC_MODE_REMANENT_LOOPS:
        SetOutputChannel(GetOutputChannelAt(CURVE_BIAS_OUTPUT_INDEX));
        m_bSmoothAcquiredData = iMode == GC_MODE_IN_FIELD_LOOPS;
        m_bStairs = true;
        break;
    case GC_MODE_DV_CURVES:
        SetOutputChannel(GetOutputChannelAt(DV_OUTPUT_INDEX));
        m_bSmoothAcquiredData = true;
        m_bStairs = false;
        break;
    default:
        break;
    }
}

void CGCSettings::SetModeByName(const CString& strMode)
{
    int iMode = GC_MODE_RAMP;
    if (strMode == "Pulse")
        iMode = GC_MODE_TIME;
    for (int i = GC_MODE_TIME; i <= GC_MODE_DV_CURVES; i++)
        if (strMode == MODE_NAMES[i])
            iMode = i;
    SetMode(iMode);
}

CString CGCSettings::GetModeName() const
{
    return m_iMode >= GC_MODE_TIME && m_iMode <= GC_MODE_DV_CURVES ? MODE_NAMES[m_iMode] : MODE_NAMES[0];
}

void CGCSettings::ReadSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    SetUnreadValues();
    SetOutputChannel(FindOutputChannelByName(ReadCurveText(*pIni, MAIN_SECTION, "Output channel")));
    m_lfInitialValue = ReadCurveNumber(*pIni, MAIN_SECTION, "Initial Value");
    m_lfFinalValue = ReadCurveNumber(*pIni, MAIN_SECTION, "Final Value");
    m_iNumberOfCurves = ReadCurveInteger(*pIni, MAIN_SECTION, "Number of GC's");
    m_iNumberOfCurvesToAcquire = ReadCurveInteger(*pIni, MAIN_SECTION, "Number of GC's");
    m_iNumberOfPoints = ReadCurveTextAsInteger(*pIni, MAIN_SECTION, "Number of points");
    m_iNumberOfSamples = 1;
    m_bForwardAndBackward = ReadCurveBool(*pIni, MAIN_SECTION, "Forward and Backward");
    m_lfInitialZMotion = ReadCurveNumber(*pIni, MAIN_SECTION, "Initial Z motion");
    m_lfInitialWaitTime = ReadCurveNumber(*pIni, MAIN_SECTION, "Initial wait time");
    m_lfWaitTime = ReadCurveNumber(*pIni, MAIN_SECTION, "Wait time in GC");
    m_bKeepFeedbackActive = ReadCurveBool(*pIni, MAIN_SECTION, "Keep feedback active");
    ReadLimit(*pIni, MAIN_SECTION);
    m_iOvervoltage = ReadCurveInteger(*pIni, MAIN_SECTION, "Overvoltage");
    m_bStairs = ReadCurveBool(*pIni, MAIN_SECTION, "Stairs");
    m_bSmoothAcquiredData = ReadCurveBool(*pIni, MAIN_SECTION, "Smooth acquired data");
    ReadAtomTracking(*pIni, "GC Dialog Extra Settings");
    m_bRecoverTimeEnable = ReadCurveBool(*pIni, MAIN_SECTION, "Recover time enable");
    m_iRecoverTime = ReadCurveInteger(*pIni, MAIN_SECTION, "Recover time feedback on");
    m_lfRecoverTimeFeedbackOff = ReadCurveInteger(*pIni, MAIN_SECTION, "Recover time feedback off");
    m_lfSpeed = ReadCurveNumber(*pIni, MAIN_SECTION, "Speed");
    m_b2ndOutputChannelEnabled = ReadCurveBool(*pIni, MAIN_SECTION, "2nd Output channel enabled");
    m_p2ndOutputChannel = FindOutputChannelByName(ReadCurveText(*pIni, MAIN_SECTION, "2nd Output channel"));
    m_lf2ndInitialValue = ReadCurveNumber(*pIni, MAIN_SECTION, "Initial Value 2nd");
    m_lf2ndFinalValue = ReadCurveNumber(*pIni, MAIN_SECTION, "Final Value 2nd");
    m_bUseOutputChannel = !pIni->HasKey(MAIN_SECTION, "Use output channel") ||
                          ReadCurveBool(*pIni, MAIN_SECTION, "Use output channel");
    m_lfPulseValue = ReadCurveNumber(*pIni, MAIN_SECTION, "Pulse value");
    m_lfCurveTime = ReadCurveNumber(*pIni, MAIN_SECTION, "Curve time");
    // The main section holds only the ramp and time modes.
    const CString strMode = ReadCurveText(*pIni, MAIN_SECTION, "Mode");
    SetModeByName(strMode == "Pulse" || strMode == "Time" ? "Time" : "Ramp");
}

void CGCSettings::ReadExtraSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_bFirstForward = true;
    m_iNumberOfCurves = ReadCurveInteger(*pIni, LOOP_SECTION, "Number of GC's");
    m_iNumberOfCurvesToAcquire = ReadCurveInteger(*pIni, LOOP_SECTION, "Number of GC's");
    m_iNumberOfPoints = ReadCurveTextAsInteger(*pIni, LOOP_SECTION, "Number of points");
    SetAcquisitionPointDefault(true);
    SetOutputChannel(GetOutputChannelAt(CURVE_BIAS_OUTPUT_INDEX));
    SetLimitType(CURVE_LIMIT_ABSOLUTE);
    m_bLimitEnable = false;
    m_bForwardAndBackward = false;
    m_bStairs = true;
    for (const LoopValue_t& value : LOOP_VALUES)
        this->*value.pValue = ReadCurveNumber(*pIni, LOOP_SECTION, value.pszKey);
    // The loop section holds only the loop modes.
    CString strMode = ReadCurveText(*pIni, LOOP_SECTION, "Mode");
    if (strMode != MODE_NAMES[GC_MODE_IN_FIELD_LOOPS] && strMode != MODE_NAMES[GC_MODE_REMANENT_LOOPS] &&
        strMode != MODE_NAMES[GC_MODE_DV_CURVES])
        strMode = MODE_NAMES[GC_MODE_IN_FIELD_LOOPS];
    SetModeByName(strMode);
}

void CGCSettings::WriteSettings(int iSection)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = iSection == 2 ? LOOP_SECTION : MAIN_SECTION;
    pIni->SetString(strSection, "Mode", GetModeName());
    pIni->SetInt(strSection, "Number of GC's", m_iNumberOfCurvesToAcquire);
    pIni->SetInt(strSection, "Number of points", m_iNumberOfPoints);
    if (iSection == 2)
    {
        for (const LoopValue_t& value : LOOP_VALUES)
            pIni->SetNumber(strSection, value.pszKey, this->*value.pValue);
        pIni->Save();
        return;
    }
    pIni->SetBool(strSection, "Use output channel", m_bUseOutputChannel);
    pIni->SetNumber(strSection, "Pulse value", m_lfPulseValue);
    pIni->SetNumber(strSection, "Curve time", m_lfCurveTime);
    pIni->SetNumber(strSection, "Initial Value", m_lfInitialValue);
    pIni->SetNumber(strSection, "Final Value", m_lfFinalValue);
    pIni->SetNumber(strSection, "Initial Z motion", m_lfInitialZMotion);
    pIni->SetBool(strSection, "Recover time enable", m_bRecoverTimeEnable);
    pIni->SetInt(strSection, "Recover time feedback on", m_iRecoverTime);
    pIni->SetNumber(strSection, "Recover time feedback off", m_lfRecoverTimeFeedbackOff);
    pIni->SetBool(strSection, "Smooth acquired data", m_bSmoothAcquiredData);
    if (m_pOutputChannel)
        pIni->SetString(strSection, "Output channel", m_pOutputChannel->GetName());
    // The page quantises the speed to a fraction of the ramp's fastest: it keeps every digit the
    // field shows, beyond the six of a plain number.
    CString strSpeed;
    strSpeed.Format("%.12g", m_lfSpeed);
    pIni->SetString(strSection, "Speed", strSpeed);
    pIni->SetNumber(strSection, "Decay", m_fAmplitudeStepPercent);
    pIni->SetBool(strSection, "Alternate limits", m_bAmplitudeRamp);
    pIni->SetNumber(strSection, "Wait time in GC", m_lfWaitTime);
    pIni->SetInt(strSection, "Overvoltage", m_iOvervoltage);
    pIni->SetBool(strSection, "Stairs", m_bStairs);
    pIni->SetBool(strSection, "Forward and Backward", IsForwardAndBackward());
    pIni->SetBool(strSection, "2nd Output channel enabled", m_b2ndOutputChannelEnabled);
    if (m_p2ndOutputChannel)
        pIni->SetString(strSection, "2nd Output channel", m_p2ndOutputChannel->GetName());
    pIni->SetNumber(strSection, "Initial Value 2nd", m_lf2ndInitialValue);
    pIni->SetNumber(strSection, "Final Value 2nd", m_lf2ndFinalValue);
    pIni->SetNumber(strSection, "Initial wait time", m_lfInitialWaitTime);
    WriteLimit(*pIni, strSection);
    pIni->SetBool(strSection, "Limit enable", m_bLimitEnable);
    pIni->SetBool(strSection, "Keep feedback active", m_bKeepFeedbackActive);
    WriteAtomTracking(*pIni, "GC Dialog Extra Settings");
    pIni->Save();
}
