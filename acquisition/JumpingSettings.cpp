#include "acquisition/JumpingSettings.h"

#include <algorithm>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MathConstants.h"
#include "foundation/Rounding.h"

namespace
{
constexpr double HALF_PI_SINGLE = 1.5707963705062866;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr int DAC_LIMIT = 32767;
constexpr const char* OFFSET_TEXTS[] = {"No", "Fast", "Slow"};

// A half goes up to the next integer.
int RoundHalfUp(double x)
{
    return SaturateToInt(std::floor(x + 0.5));
}
} // namespace

CJumpingSettings::CJumpingSettings()
{
    CIniFile* pIni = GetIniFile();
    if (pIni)
    {
        SetJumpSample(SaturateToInt(pIni->GetNumber(SECTION, "Jump sample")));
        m_lfJumpOff = pIni->GetNumber(SECTION, "Jump off");
        SetControlCycles(SaturateToInt(pIni->GetNumber(SECTION, "Control cycles")));
        SetDataSource(pIni->GetString(SECTION, "Topo data from"));
        m_lfNonContactDistance = pIni->GetNumber(SECTION, "Non contact distance");
        SetNonContactDelay(SaturateToInt(pIni->GetNumber(SECTION, "Non contace delay")));
        m_bBiasAlwaysOn = pIni->GetBool(SECTION, "Bias always on");
        m_iStiffnessFirstPoint = SaturateToInt(pIni->GetNumber(SECTION, "Stiffness First point"));
        m_iStiffnessPoints = SaturateToInt(pIni->GetNumber(SECTION, "Stiffness Number of points"));
        m_lfStiffnessNormalization = pIni->GetNumber(SECTION, "Stiffness normalization factor");
        m_bStopAtLimit = pIni->GetBool(SECTION, "Check setpoint going down");
        m_bConstantSpeed = pIni->GetBool(SECTION, "Z Speed constant");
    }
    m_lfAdhesionRegion = m_lfJumpOff.load();
    const CTopo* pTopo = GetTopo();
    SetLimit(pTopo ? pTopo->GetSetPointMeasure() : CMeasure(0.0, "a.u."), false);
    if (!pIni)
        return;
    m_lfDraggingFactor = pIni->GetNumber(SECTION, "Dragging factor");
    CString strOffset = pIni->GetString(SECTION, "Offset");
    strOffset.MakeUpper();
    m_iOffsetCorrection = OFFSET_NONE;
    for (int i = 0; i < 3; ++i)
        if (strOffset == CString(OFFSET_TEXTS[i]).MakeUpper())
            m_iOffsetCorrection = i;
}

CJumpingSettings::~CJumpingSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetInt(SECTION, "Jump sample", m_iJumpSample);
    pIni->SetNumber(SECTION, "Jump off", m_lfJumpOff.load());
    pIni->SetInt(SECTION, "Control cycles", m_iControlCycles);
    pIni->SetString(SECTION, "Topo data from", GetDataSource());
    pIni->SetNumber(SECTION, "Non contact distance", m_lfNonContactDistance.load());
    pIni->SetInt(SECTION, "Non contace delay", m_iNonContactDelay);
    pIni->SetBool(SECTION, "Bias always on", m_bBiasAlwaysOn);
    pIni->SetInt(SECTION, "Stiffness First point", m_iStiffnessFirstPoint);
    pIni->SetInt(SECTION, "Stiffness Number of points", m_iStiffnessPoints);
    pIni->SetNumber(SECTION, "Stiffness normalization factor", m_lfStiffnessNormalization.load());
    pIni->SetBool(SECTION, "Check setpoint going down", m_bStopAtLimit);
    pIni->SetBool(SECTION, "Z Speed constant", m_bConstantSpeed);
    const int iOffset = m_iOffsetCorrection;
    pIni->SetString(SECTION, "Offset",
                    OFFSET_TEXTS[iOffset >= OFFSET_NONE && iOffset <= OFFSET_SLOW ? iOffset : 0]);
}

namespace
{
void UpdateDspSleepTime()
{
    CThreadDSP* pThread = GetThreadDSP();
    const CTopo* pTopo = GetTopo();
    if (pThread && pTopo)
        pThread->UpdateSleepTime(pTopo->m_lfFrequency);
}
} // namespace

void CJumpingSettings::SetJumpSample(int iSamples)
{
    m_iJumpSample = iSamples;
    UpdateDspSleepTime();
}

void CJumpingSettings::SetControlCycles(int iCycles)
{
    m_iControlCycles = iCycles;
    UpdateDspSleepTime();
}

void CJumpingSettings::SetNonContactDelay(int iDelay)
{
    m_iNonContactDelay = iDelay;
    UpdateDspSleepTime();
}

void CJumpingSettings::SetLimit(const CMeasure& limit, bool bUpdatePanel)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_limit = limit;
    }
    // The panel reads the limit back, so the lock is released first.
    if (bUpdatePanel)
        NotifyPanel(PANEL_NOTICE_JUMPING_LIMIT);
}

CMeasure CJumpingSettings::GetLimit() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_limit;
}

void CJumpingSettings::SetDataSource(const CString& strSource)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_strDataSource = strSource;
}

CString CJumpingSettings::GetDataSource() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_strDataSource;
}

double CJumpingSettings::GetTimePerPoint() const
{
    const CDsp* pDsp = GetDsp();
    const double fs = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    const double f2 = pDsp ? pDsp->GetSecondInterruptFrequency() : 0.0;
    if (!(fs > 0.0) || !(f2 > 0.0))
        return 0.0;
    return (m_iNonContactDelay + 2.0 * m_iJumpSample) / f2 + m_iControlCycles / fs;
}

double CJumpingSettings::GetLineRate() const
{
    const CTopo* pTopo = GetTopo();
    const CScanOptions* pOptions = GetScanOptions();
    const double lfTime = GetTimePerPoint();
    if (!pTopo || !pOptions || !(lfTime > 0.0) || pTopo->m_iPoints <= 0)
        return 1.0;
    const double m = pOptions->m_iXScanMode != 0 ? 2.0 : 1.0;
    return 1.0 / (lfTime * m * pTopo->m_iPoints);
}

double CJumpingSettings::SampleAt(double z, double lfJump) const
{
    const double lfArgument = std::clamp(2.0 * z / lfJump - 1.0, -1.0, 1.0);
    return (std::asin(lfArgument) + HALF_PI_SINGLE) * m_iJumpSample / PI_SINGLE;
}

int CJumpingSettings::GetAdhesionIndex() const
{
    const double J = m_lfJumpOff;
    if (J == 0.0)
    {
        LogMessage("[CJumpingSettings::GetAdhesionIndex] A jump of no height has no adhesion sample: 0");
        return 0;
    }
    const double z = m_lfAdhesionRegion;
    return RoundHalfUp(m_bConstantSpeed ? z * (m_iJumpSample - 1) / J : SampleAt(z, J));
}

int CJumpingSettings::GetNonContactIndex() const
{
    const double J = m_lfJumpOff;
    const double lfDivisor = m_bConstantSpeed ? J - 1.0 : J;
    if (lfDivisor == 0.0)
    {
        LogMessage("[CJumpingSettings::GetNonContactIndex] A jump of %g nm has no non-contact sample: 1", J);
        return 1;
    }
    const double z = m_lfNonContactDistance;
    const int iIndex = SaturateToInt(m_bConstantSpeed ? z * (m_iJumpSample - 1) / lfDivisor : SampleAt(z, J));
    return iIndex == 0 ? 1 : iIndex;
}

int CJumpingSettings::GetJumpOffDAC() const
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? SaturateToInt(pMicro->ZNanometersToDAC(-m_lfJumpOff, false, true)) : 0;
}

void CJumpingSettings::WriteToBoard(CDPRam& dpram) const
{
    const CMeasure limit = GetLimit();
    const int iLimit = std::clamp(
        SaturateToInt(UnitToDSPVolts(limit.GetValue(limit.GetUnit()), limit.GetUnit()) * DAC_UNITS_PER_VOLT),
        -DAC_LIMIT, DAC_LIMIT);
    const bool bAuto = m_bStiffnessAuto;
    const struct
    {
        int iParameter;
        int iValue;
    } words[] = {
        {21, m_iJumpSample},
        {22, GetJumpOffDAC()},
        {23, m_iControlCycles},
        {24, GetDataSource() == SOURCE_AVERAGE ? 0 : 1},
        {26, GetNonContactIndex()},
        {27, m_bBiasAlwaysOn ? 1 : 0},
        {28, m_iOffsetCorrection},
        {29, m_iNonContactDelay},
        {211, bAuto ? -1 : m_iStiffnessFirstPoint - 1},
        {41, bAuto ? -1 : m_iStiffnessPoints.load()},
        {66, m_bStopAtLimit ? 1 : 0},
        {39, GetAdhesionIndex()},
        {210, m_bConstantSpeed ? 1 : 0},
        {78, iLimit},
    };
    for (const auto& word : words)
        dpram.SetDPRamParameter(word.iValue, word.iParameter, TRUE);
    dpram.SetDPRamArrayValue(static_cast<float>(m_lfStiffnessNormalization), 25);
    dpram.SetDPRamArrayValue(static_cast<float>(m_lfDraggingFactor), 66);
}
