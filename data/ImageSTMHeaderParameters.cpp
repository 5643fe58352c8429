#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"

namespace
{
constexpr const char* UNIT_ANGSTROM = "\xC5";
constexpr const char* UNIT_ANGSTROM_PER_VOLT = "\xC5/V";
// Steps of the 16-bit converter over the board's voltage range.
constexpr double CONVERTER_STEPS = 65536.0;
} // namespace

void CImageSTM::SetScanSpeed(CMeasure speed)
{
    m_pHeader->SetMeasure(SECTION_MISCELLANEOUS, KEY_SCAN_SPEED, speed);
}

void CImageSTM::SetSPMMethod(CString method)
{
    m_pHeader->SetString(SECTION_MEASUREMENT_PARAMETERS, KEY_SPM_METHOD, method);
}

void CImageSTM::SetDualMode(CString mode)
{
    m_pHeader->SetString(SECTION_MEASUREMENT_PARAMETERS, KEY_DUAL_MODE, mode);
}

void CImageSTM::SetGapVoltage(const CMeasure& voltage)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_GAP_VOLTAGE, voltage);
}

void CImageSTM::SetFeedbackSet(const CMeasure& value)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_FEEDBACK_SET, value);
}

void CImageSTM::SetLoopGain(const CMeasure& gain)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_LOOP_GAIN, gain);
}

void CImageSTM::SetXResolution(int resolution)
{
    m_pHeader->SetInt(SECTION_MEASUREMENT_PARAMETERS, KEY_X_RESOLUTION, resolution);
}

void CImageSTM::SetYResolution(int resolution)
{
    m_pHeader->SetInt(SECTION_MEASUREMENT_PARAMETERS, KEY_Y_RESOLUTION, resolution);
}

void CImageSTM::SetMeasuredGapVoltage(const CMeasure& voltage)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_MEASURED_GAP_VOLTAGE, voltage);
}

void CImageSTM::SetMeasuredCurrentSetpoint(const CMeasure& current)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_MEASURED_CURRENT_SETPOINT, current);
}

void CImageSTM::SetMeasuredCurrent(const CMeasure& current)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_MEASURED_CURRENT, current);
}

void CImageSTM::SetMeasurementScanSpeed(const CMeasure& speed)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_SCAN_SPEED, speed);
}

void CImageSTM::SetXDrift(const CMeasure& drift)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_X_DRIFT, drift);
}

void CImageSTM::SetYDrift(const CMeasure& drift)
{
    m_pHeader->SetMeasure(SECTION_MEASUREMENT_PARAMETERS, KEY_Y_DRIFT, drift);
}

void CImageSTM::SetScanMode(CString mode)
{
    m_pHeader->SetString(SECTION_MEASUREMENT_PARAMETERS, KEY_SCAN_MODE, mode);
}

void CImageSTM::SetScanDirection(CString direction)
{
    m_pHeader->SetString(SECTION_MEASUREMENT_PARAMETERS, KEY_SCAN_DIRECTION, direction);
}

void CImageSTM::SetTopographyTimePerPoint(int time)
{
    m_pHeader->SetInt(SECTION_MEASUREMENT_PARAMETERS, KEY_TOPOGRAPHY_TIME_PER_POINT, time);
}

void CImageSTM::SetSpectroscopyGridValueInX(int value)
{
    m_pHeader->SetInt(SECTION_MEASUREMENT_PARAMETERS, KEY_SPECTROSCOPY_GRID_VALUE_IN_X, value);
}

void CImageSTM::SetSpectroscopyGridValueInY(int value)
{
    m_pHeader->SetInt(SECTION_MEASUREMENT_PARAMETERS, KEY_SPECTROSCOPY_GRID_VALUE_IN_Y, value);
}

void CImageSTM::SetSpectroscopyPointsInX(int points)
{
    m_pHeader->SetInt(SECTION_MEASUREMENT_PARAMETERS, KEY_SPECTROSCOPY_POINTS_IN_X, points);
}

void CImageSTM::SetSpectroscopyLinesInY(int lines)
{
    m_pHeader->SetInt(SECTION_MEASUREMENT_PARAMETERS, KEY_SPECTROSCOPY_LINES_IN_Y, lines);
}

double CImageSTM::GetGainIn() const
{
    return m_pHeader->GetNumber(SECTION_DYNAMIC_SETTINGS, KEY_GAIN_IN);
}

double CImageSTM::GetGainOutX() const
{
    return m_pHeader->GetNumber(SECTION_DYNAMIC_SETTINGS, KEY_GAIN_OUT_X);
}

CMeasure CImageSTM::GetFastScanOffset()
{
    return GetScanOffset(KEY_FAST_SCAN_OFFSET, KEY_X_STARTING_OFFSET, GetXAmplitude());
}

CMeasure CImageSTM::GetSlowScanOffset()
{
    return GetScanOffset(KEY_SLOW_SCAN_OFFSET, KEY_Y_STARTING_OFFSET, GetYAmplitude());
}

void CImageSTM::SetFastScanOffset(const CMeasure& offset)
{
    SetScanOffset(KEY_FAST_SCAN_OFFSET, KEY_X_STARTING_OFFSET, offset);
}

void CImageSTM::SetSlowScanOffset(const CMeasure& offset)
{
    SetScanOffset(KEY_SLOW_SCAN_OFFSET, KEY_Y_STARTING_OFFSET, offset);
}

CMeasure CImageSTM::GetScanOffset(const char* pszOldKey, const char* pszKey, const CMeasure& amplitude)
{
    const CString unit = amplitude.GetUnit();
    CMeasure offset(0.0, unit);
    if (m_pHeader->HasKey(SECTION_3D_MODES_SETTINGS, pszOldKey))
    {
        offset = m_pHeader->GetMeasure(SECTION_3D_MODES_SETTINGS, pszOldKey);
        SetScanOffset(pszOldKey, pszKey, offset);
    }
    else if (m_pHeader->HasKey(SECTION_GENERAL_INFO, pszKey))
        offset = m_pHeader->GetMeasure(SECTION_GENERAL_INFO, pszKey);
    return CMeasure(offset.GetValue(unit), unit);
}

void CImageSTM::SetScanOffset(const char* pszOldKey, const char* pszKey, const CMeasure& offset)
{
    if (m_pHeader->HasKey(SECTION_3D_MODES_SETTINGS, pszOldKey))
        m_pHeader->RemoveKey(SECTION_3D_MODES_SETTINGS, pszOldKey);
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, pszKey, offset);
}

void CImageSTM::GetScanAmplitudeInCounts(double* pXCounts, double* pYCounts, double lfGain) const
{
    if (lfGain <= 0.0)
        lfGain = GetXYGain();
    const double range = GetDSPVoltageRange();
    if (pXCounts)
        *pXCounts =
            CONVERTER_STEPS / range *
            (GetXAmplitudeInUnit(UNIT_ANGSTROM) / GetXCalibrationInUnit(UNIT_ANGSTROM_PER_VOLT) / lfGain);
    if (pYCounts)
        *pYCounts =
            CONVERTER_STEPS / range *
            (GetYAmplitudeInUnit(UNIT_ANGSTROM) / GetYCalibrationInUnit(UNIT_ANGSTROM_PER_VOLT) / lfGain);
}
