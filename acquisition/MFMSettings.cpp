#include "acquisition/MFMSettings.h"

#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelPrimary.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/RearBNCData.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"

namespace
{
constexpr int FIRST_COIL_PRIMARY = 12;
constexpr int LAST_COIL_PRIMARY = 14;
// Milliseconds per second, over the 8 samples the board takes per curve point.
constexpr double MS_PER_POINT_SAMPLES = 8000.0;
constexpr int MINIMUM_POINTS = 2;
} // namespace

CMFMSettings::CMFMSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const int iPrimary = SaturateToInt(pIni->GetNumber(SECTION, "Channel primary index"));
    m_iChannelPrimaryIndex =
        iPrimary >= FIRST_COIL_PRIMARY && iPrimary <= LAST_COIL_PRIMARY ? iPrimary : FIRST_COIL_PRIMARY;
    m_lfInPlaneFactor = pIni->GetNumber(SECTION, "In plane factor");
    m_lfOutOfPlaneFactor = pIni->GetNumber(SECTION, "Out of plane factor");
    m_bAlternateSign = pIni->GetBool(SECTION, "Alternate sign between curves");
    m_iNumberOfCurves = SaturateToInt(pIni->GetNumber(SECTION, "Number of curves"));
    m_iTimePerCurve = SaturateToInt(pIni->GetNumber(SECTION, "Time per curve"));
    m_lfInitialAmplitude = pIni->GetNumber(SECTION, "Initial amplitude");
    m_lfFinalAmplitude = pIni->GetNumber(SECTION, "Final amplitude");
    SetOutputChannelNameText(pIni->GetString(SECTION, "Output channel", "String", true));
    m_bInPlaneCustomCalibration = pIni->GetBool(SECTION, "In plane custom calibration");
    m_bOutOfPlaneCustomCalibration = pIni->GetBool(SECTION, "Out of plane custom calibration");
}

CMFMSettings::~CMFMSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetString(SECTION, "Output channel", GetOutputChannelName());
    pIni->SetNumber(SECTION, "In plane factor", m_lfInPlaneFactor.load());
    pIni->SetBool(SECTION, "In plane custom calibration", m_bInPlaneCustomCalibration);
    pIni->SetNumber(SECTION, "Out of plane factor", m_lfOutOfPlaneFactor.load());
    pIni->SetBool(SECTION, "Out of plane custom calibration", m_bOutOfPlaneCustomCalibration);
    pIni->SetNumber(SECTION, "Initial amplitude", m_lfInitialAmplitude.load());
    pIni->SetInt(SECTION, "Number of curves", m_iNumberOfCurves);
    pIni->SetInt(SECTION, "Time per curve", m_iTimePerCurve);
    pIni->SetNumber(SECTION, "Final amplitude", m_lfFinalAmplitude.load());
    pIni->SetBool(SECTION, "Alternate sign between curves", m_bAlternateSign);
    pIni->SetInt(SECTION, "Channel primary index", m_iChannelPrimaryIndex);
}

CString CMFMSettings::GetOutputChannelName() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_strOutputChannelName;
}

void CMFMSettings::SetOutputChannelNameText(const CString& strName)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_strOutputChannelName = strName;
}

int CMFMSettings::GetTotalTime() const
{
    return (m_iTimePerCurve + CURVE_GAP_MS) * m_iNumberOfCurves - CURVE_GAP_MS;
}

void CMFMSettings::ClearRuntimeSwitches()
{
    m_bInPlaneField = false;
    m_bExternalCooling = false;
}

double CMFMSettings::GetDecayPercent() const
{
    const int N = m_iNumberOfCurves;
    if (N < 1)
        return std::nan("");
    // One curve has no second to decay to: the exponent is infinite and the decay 100 %.
    const double lfExponent = 1.0 / (static_cast<double>(N) - 1.0);
    return (1.0 - std::pow(m_lfFinalAmplitude / m_lfInitialAmplitude, lfExponent)) * 100.0;
}

int CMFMSettings::GetSamplesPerPoint(double lfSamplingHz) const
{
    const int iPoints = SaturateToInt(lfSamplingHz * m_iTimePerCurve / MS_PER_POINT_SAMPLES);
    return iPoints > 1 ? iPoints : MINIMUM_POINTS;
}

bool CMFMSettings::SetOutputChannelName(CChannel* pOutput)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pOutput || !pOutputs)
        return false;
    const CString strName = GetOutputChannelName();
    const CString strPrimary = pOutput->GetPrimaryChannelName();
    for (int i = 0; i < pOutputs->GetChannelCount(); ++i)
    {
        const CChannel* pOther = pOutputs->GetChannel(i);
        if (pOther && pOther != pOutput && pOther->GetPrimaryChannelName() != strPrimary &&
            pOther->GetName() == strName)
        {
            ShowMessageBox("The name " + strName + " is not valid.", MB_OK | MB_ICONERROR);
            return false;
        }
    }
    pOutput->SetName(strName);
    if (CChannelPrimary* pPrimary = pOutput->GetPrimary())
        pPrimary->m_bDefaultChannels = false;
    return true;
}

bool CMFMSettings::PrepareDemagnetization(CChannel* pOutput, CCurveAcqSettings* pSettings)
{
    if (!pOutput || !pSettings)
        return false;
    if (!(m_lfInitialAmplitude > m_lfFinalAmplitude))
    {
        ShowMessageBox("Initial amplitude must be greater than final amplitude", MB_OK | MB_ICONERROR);
        return false;
    }
    const double lfDecay = GetDecayPercent();
    if (!std::isfinite(lfDecay))
    {
        LogMessage("[CMFMSettings::PrepareDemagnetization] No decay for %d curves from %g to %g: refused",
                   m_iNumberOfCurves.load(), m_lfInitialAmplitude.load(), m_lfFinalAmplitude.load());
        return false;
    }
    // The coil's rear output must rest at 0, or the ramps would start from the value it holds.
    if (const CRearBNCData* pRear = GetRearBNCData())
    {
        const CString strPrimary = pOutput->GetPrimaryChannelName();
        const unsigned k = strPrimary == "Channel 13" ? 1u : strPrimary == "Channel 14" ? 2u : 0u;
        if (static_cast<int>(pOutput->PhysicalToDAC(pRear->GetOutputValue(k))) != 0)
        {
            CString strText;
            strText.Format("%s must be 0 for demagnetization process", pOutput->GetName().GetString());
            ShowMessageBox(strText, MB_OK | MB_ICONERROR);
            return false;
        }
    }
    const double lfAmplitude = pOutput->PhysicalToDAC(m_lfInitialAmplitude);
    pSettings->SetOutputChannel(pOutput);
    pSettings->m_lfInitialValue = lfAmplitude;
    pSettings->m_lfFinalValue = -lfAmplitude;
    pSettings->m_iNumberOfCurves = m_iNumberOfCurves;
    pSettings->m_iNumberOfCurvesToAcquire = m_iNumberOfCurves;
    pSettings->m_fAmplitudeStepPercent = static_cast<float>(lfDecay);
    pSettings->m_bAmplitudeRamp = m_bAlternateSign;
    const CDsp* pDsp = GetDsp();
    pSettings->m_iNumberOfPoints = RAMP_POINTS;
    pSettings->m_iNumberOfSamples = GetSamplesPerPoint(pDsp ? pDsp->GetSamplingFrequency() : 0.0);
    return true;
}

void CMFMSettings::ApplyFieldUnit(CChannel* pOutput) const
{
    if (!pOutput)
        return;
    const bool bInPlane = m_bInPlaneField;
    const bool bCustom =
        bInPlane ? m_bInPlaneCustomCalibration.load() : m_bOutOfPlaneCustomCalibration.load();
    const int iUnit = pOutput->GetUnitIndex();
    pOutput->SetUnitName(bCustom ? "mT" : "V", iUnit);
    pOutput->SetFactor(bCustom ? (bInPlane ? m_lfInPlaneFactor.load() : m_lfOutOfPlaneFactor.load()) : -1.0,
                       iUnit);
    pOutput->SetName(GetOutputChannelName());
    if (CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput())
        pOutputs->NotifyChannelsChanged(true);
}

bool CMFMSettings::IsTimeLimited(const CString& strChannelName) const
{
    const CHeadSettings* pHead = GetHeadSettings();
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pHead || !pHead->IsMFM() || !pOutputs || m_bInPlaneField || m_bExternalCooling)
        return false;
    const CChannel* pAsked = pOutputs->FindChannel(strChannelName);
    const CChannel* pCoil = pOutputs->FindChannel(GetOutputChannelName());
    return pAsked && pCoil && pAsked->GetMainDataIndex() == pCoil->GetMainDataIndex();
}
