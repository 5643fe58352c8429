#include "acquisition/MovieAcquisitionData.h"

#include <cmath>

#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char KEY_EVOLUTION[] = "Allow Parameter Evolution";
constexpr char KEY_FRAMES[] = "Number of Frames";
constexpr char KEY_FINAL_BIAS[] = "Final Bias";
constexpr char KEY_FINAL_SET_POINT[] = "Final Set Point";
constexpr char KEY_TIME_DELAY[] = "Time delay";
} // namespace

CMovieAcquisitionData::CMovieAcquisitionData()
    : m_pMovieDriftSettings(std::make_unique<CDriftCorrectionSettings>(true))
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_iNumberOfFrames = static_cast<int>(pIni->GetNumber(SECTION, KEY_FRAMES));
    m_lfFinalBias = pIni->GetNumber(SECTION, KEY_FINAL_BIAS);
    m_lfFinalSetPoint = pIni->GetNumber(SECTION, KEY_FINAL_SET_POINT);
    m_bAllowParameterEvolution = pIni->GetBool(SECTION, KEY_EVOLUTION);
    m_iTimeDelay = static_cast<int>(pIni->GetNumber(SECTION, KEY_TIME_DELAY));
}

CMovieAcquisitionData::~CMovieAcquisitionData()
{
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetBool(SECTION, KEY_EVOLUTION, m_bAllowParameterEvolution);
        pIni->SetNumber(SECTION, KEY_FRAMES, m_iNumberOfFrames);
        pIni->SetNumber(SECTION, KEY_FINAL_BIAS, m_lfFinalBias);
        pIni->SetNumber(SECTION, KEY_FINAL_SET_POINT, m_lfFinalSetPoint);
        pIni->SetNumber(SECTION, KEY_TIME_DELAY, m_iTimeDelay);
    }
}

double CMovieAcquisitionData::ForFeedback(const CMeasure& setPoint)
{
    // The scan bar's own conversion, so that the ramp starts where the bar stands.
    return UnitToDSPVolts(setPoint.GetValue(nullptr), setPoint.GetUnit());
}

void CMovieAcquisitionData::SetInitialSetPoint(const CMeasure& setPoint)
{
    m_lfInitialSetPoint = ForFeedback(setPoint);
}

void CMovieAcquisitionData::SetFinalSetPoint(const CMeasure& setPoint)
{
    m_lfFinalSetPoint = ForFeedback(setPoint);
}

double CMovieAcquisitionData::Step(double lfInitial, double lfFinal, int iFrames)
{
    return (lfFinal - lfInitial) / (iFrames < 2 ? 1 : iFrames - 1);
}

double CMovieAcquisitionData::GetBiasStep() const
{
    return Step(m_lfInitialBias, m_lfFinalBias, m_iNumberOfFrames);
}

double CMovieAcquisitionData::GetSetPointStep() const
{
    return Step(m_lfInitialSetPoint, m_lfFinalSetPoint, m_iNumberOfFrames);
}

bool CMovieAcquisitionData::IsMaximumDriftCorrection() const
{
    return m_pMovieDriftSettings->m_bMaximumDriftCorrection;
}

void CMovieAcquisitionData::SetMaximumDriftCorrection(bool bOn)
{
    m_pMovieDriftSettings->m_bMaximumDriftCorrection = bOn;
}

double CMovieAcquisitionData::GetMaximumDriftCorrectionValue() const
{
    return m_pMovieDriftSettings->m_lfMaximumDriftCorrection;
}

void CMovieAcquisitionData::SetMaximumDriftCorrectionValue(double lfValue)
{
    m_pMovieDriftSettings->m_lfMaximumDriftCorrection = lfValue;
}

bool CMovieAcquisitionData::IsFindLocalMaximum() const
{
    return m_pMovieDriftSettings->m_bFindLocalMaximum;
}

void CMovieAcquisitionData::SetFindLocalMaximum(bool bFind)
{
    m_pMovieDriftSettings->m_bFindLocalMaximum = bFind;
}

void CMovieAcquisitionData::SetFrameSynchronization(int iMode)
{
    m_pMovieDriftSettings->m_iFrameSynchronization = iMode;
}

int CMovieAcquisitionData::GetFrameSynchronization() const
{
    return m_pMovieDriftSettings->GetFrameSynchronization();
}

CString CMovieAcquisitionData::GetFrameSynchronizationText() const
{
    return CDriftCorrectionSettings::FormatFrameSynchronization(
        m_pMovieDriftSettings->m_iFrameSynchronization);
}

void CMovieAcquisitionData::SetXYDriftCorrectionMethod(const CString& strMethod)
{
    m_pMovieDriftSettings->m_iXYDriftCorrectionMethod =
        CDriftCorrectionSettings::ParseXYDriftCorrectionMethod(strMethod);
}

int CMovieAcquisitionData::GetXYDriftCorrectionMethod() const
{
    return m_pMovieDriftSettings->m_iXYDriftCorrectionMethod;
}

CMovieAcquisitionData* GetMovieAcquisitionData()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_pMovieAcquisitionData : nullptr;
}
