#include "acquisition/DynamicImpedanceData.h"

#include "acquisition/GlobalAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"

namespace
{
constexpr const char* SAMPLES_KEY = "Samples per point";
constexpr const char* POINTS_KEY = "Number of points";
constexpr const char* FEEDBACK_KEY = "Feedback";
constexpr const char* CALIBRATION_MIN_KEY = "Calibration Freq. Min";
constexpr const char* CALIBRATION_MAX_KEY = "Calibration Freq. Max";
constexpr const char* SPECTROSCOPY_MIN_KEY = "Spectroscopy Freq. Min";
constexpr const char* SPECTROSCOPY_MAX_KEY = "Spectroscopy Freq. Max";
} // namespace

CDynamicImpedanceData::CDynamicImpedanceData()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_iSamplesPerPoint = SaturateToInt(pIni->GetNumber(SECTION, SAMPLES_KEY));
    m_iNumberOfPoints = SaturateToInt(pIni->GetNumber(SECTION, POINTS_KEY));
    m_bFeedback = pIni->GetBool(SECTION, FEEDBACK_KEY);
    m_lfCalibrationMinFrequency = pIni->GetNumber(SECTION, CALIBRATION_MIN_KEY);
    m_lfCalibrationMaxFrequency = pIni->GetNumber(SECTION, CALIBRATION_MAX_KEY);
    m_lfSpectroscopyMinFrequency = pIni->GetNumber(SECTION, SPECTROSCOPY_MIN_KEY);
    m_lfSpectroscopyMaxFrequency = pIni->GetNumber(SECTION, SPECTROSCOPY_MAX_KEY);
}

CDynamicImpedanceData::~CDynamicImpedanceData()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetInt(SECTION, SAMPLES_KEY, m_iSamplesPerPoint.load());
    pIni->SetInt(SECTION, POINTS_KEY, m_iNumberOfPoints.load());
    pIni->SetBool(SECTION, FEEDBACK_KEY, m_bFeedback.load());
    pIni->SetNumber(SECTION, CALIBRATION_MIN_KEY, m_lfCalibrationMinFrequency.load());
    pIni->SetNumber(SECTION, CALIBRATION_MAX_KEY, m_lfCalibrationMaxFrequency.load());
    pIni->SetNumber(SECTION, SPECTROSCOPY_MIN_KEY, m_lfSpectroscopyMinFrequency.load());
    pIni->SetNumber(SECTION, SPECTROSCOPY_MAX_KEY, m_lfSpectroscopyMaxFrequency.load());
}
