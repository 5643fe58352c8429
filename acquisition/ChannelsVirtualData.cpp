#include "acquisition/ChannelsVirtualData.h"

#include <algorithm>
#include <cmath>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "data/Curve.h"
#include "foundation/IniFile.h"

struct CChannelsVirtualData::Calibration_t
{
    std::unique_ptr<CCurve> pPhase;
    std::unique_ptr<CCurve> pAmplitude;
};

namespace
{
// The index of the frequency in the curve taken as evenly sampled over its X range, within its
// points; -1 for a curve without points.
double FractionalIndex(const CCurve& curve, double lfFrequency)
{
    if (curve.GetNumberOfLines() < 1)
        return -1.0;
    const int iPoints = curve.GetNumberOfPoints(0);
    if (iPoints < 1)
        return -1.0;
    const double lfFirst = curve.GetX(0, 0);
    const double lfSpan = curve.GetX(0, iPoints - 1) - lfFirst;
    // A curve of one frequency, or of none that is finite, is read at its first point.
    const double lfIndex = (iPoints - 1) * (lfFrequency - lfFirst) / lfSpan;
    if (!std::isfinite(lfIndex))
        return 0.0;
    return std::clamp(lfIndex, 0.0, static_cast<double>(iPoints - 1));
}

// Y at a fractional index: between the points on either side, within the curve's points.
double YAt(const CCurve& curve, double lfIndex)
{
    const int iLast = curve.GetNumberOfPoints(0) - 1;
    const int iLow = std::min(static_cast<int>(std::floor(lfIndex)), iLast);
    const int iHigh = std::min(static_cast<int>(std::ceil(lfIndex)), iLast);
    const double lfLow = curve.GetY(0, iLow);
    return lfLow + (curve.GetY(0, iHigh) - lfLow) * (lfIndex - std::floor(lfIndex));
}
} // namespace

CChannelsVirtualData::CChannelsVirtualData()
{
    InitializeCriticalSection(&m_lock);
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_lfDecouplingFactor = pIni->GetNumber(SECTION, KEY_DECOUPLING_FACTOR);
    m_bPhaseByArccosine = pIni->GetString(SECTION, KEY_PHASE_NORMALIZATION) == PHASE_ARCCOSINE;
}

CChannelsVirtualData::~CChannelsVirtualData()
{
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, KEY_DECOUPLING_FACTOR, m_lfDecouplingFactor);
        pIni->SetString(SECTION, KEY_PHASE_NORMALIZATION,
                        m_bPhaseByArccosine ? PHASE_ARCCOSINE : PHASE_ARCTANGENT);
    }
    DeleteCriticalSection(&m_lock);
}

float CChannelsVirtualData::DecoupledLateralForce(int iFirst, int iSecond, double lfScale) const
{
    return static_cast<float>((iSecond - iFirst * m_lfDecouplingFactor.load()) * lfScale);
}

float CChannelsVirtualData::PhaseAngle(float a, float b) const
{
    if (!m_bPhaseByArccosine)
        return static_cast<float>(std::atan2(-b, -a) * RADIANS_TO_DAC);
    if (std::fabs(a) < 1.0f && std::fabs(b) < 1.0f)
        return 0.0f;
    return static_cast<float>(std::acos(a / std::hypot(a, b)) * RADIANS_TO_DAC);
}

float CChannelsVirtualData::NormalizedPhaseCos(float a, float b, double lfFrequency) const
{
    double lfPhase = 0.0;
    double lfAmplitude = 0.0;
    if (!CalibrationAt(lfFrequency, &lfPhase, &lfAmplitude))
        return 0.0f;
    return static_cast<float>((std::cos(lfPhase) * a + std::sin(lfPhase) * b) * lfAmplitude);
}

float CChannelsVirtualData::NormalizedPhaseSin(float a, float b, double lfFrequency) const
{
    double lfPhase = 0.0;
    double lfAmplitude = 0.0;
    // A calibrated amplitude of 0 would give no number at all.
    if (!CalibrationAt(lfFrequency, &lfPhase, &lfAmplitude) || lfAmplitude == 0.0)
        return 0.0f;
    return static_cast<float>((std::cos(lfPhase) * b - std::sin(lfPhase) * a) / lfAmplitude);
}

void CChannelsVirtualData::SetCalibrationCurves(const CCurve* pPhaseCurve, const CCurve* pAmplitudeCurve)
{
    ClearCalibration();
    if (!pPhaseCurve || !pAmplitudeCurve)
        return;
    auto pCalibration = std::make_shared<Calibration_t>();
    pCalibration->pPhase = std::make_unique<CCurve>(pPhaseCurve);
    pCalibration->pAmplitude = std::make_unique<CCurve>(pAmplitudeCurve);
    EnterCriticalSection(&m_lock);
    m_pCalibration = std::move(pCalibration);
    LeaveCriticalSection(&m_lock);
}

void CChannelsVirtualData::ClearCalibration()
{
    // The old curves go once the last formula that took them is done with them.
    std::shared_ptr<const Calibration_t> pOld;
    EnterCriticalSection(&m_lock);
    pOld.swap(m_pCalibration);
    LeaveCriticalSection(&m_lock);
}

bool CChannelsVirtualData::IsCalibrated() const
{
    return GetCalibration() != nullptr;
}

std::shared_ptr<const CChannelsVirtualData::Calibration_t> CChannelsVirtualData::GetCalibration() const
{
    EnterCriticalSection(&m_lock);
    std::shared_ptr<const Calibration_t> pCalibration = m_pCalibration;
    LeaveCriticalSection(&m_lock);
    return pCalibration;
}

bool CChannelsVirtualData::CalibrationAt(double lfFrequency, double* plfPhase, double* plfAmplitude) const
{
    const std::shared_ptr<const Calibration_t> pCalibration = GetCalibration();
    if (!pCalibration)
        return false;
    const double lfIndex = FractionalIndex(*pCalibration->pPhase, lfFrequency);
    const CCurve& amplitude = *pCalibration->pAmplitude;
    if (lfIndex < 0.0 || amplitude.GetNumberOfLines() < 1 || amplitude.GetNumberOfPoints(0) < 1)
        return false;
    *plfPhase = YAt(*pCalibration->pPhase, lfIndex);
    *plfAmplitude = YAt(amplitude, lfIndex);
    return true;
}

CChannelsVirtualData* GetChannelsVirtualData()
{
    const CDADoc* pDADoc = GetDADoc();
    return pDADoc ? pDADoc->m_pChannelsVirtualData.get() : nullptr;
}
