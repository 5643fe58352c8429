#include "data/ZoltImage.h"

#include <cstdlib>
#include <new>

#include "data/EnvironmentReadings.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ProgramVersion.h"

namespace
{
constexpr const char* SCAN_UP = "Up";
constexpr const char* SCAN_DOWN = "Down";
constexpr const char* SCAN_FORWARD = "Forward";
constexpr const char* SCAN_BACKWARD = "Backward";
constexpr const char* PRIMARY_CHANNEL_TOPOGRAPHY = "Topography";
constexpr const char* CHANNEL_TOPOGRAPHY = "Topo";
constexpr const char* UNIT_TILT = "nm/nm";
constexpr const char* UNIT_HERTZ = "Hz";
} // namespace

CZoltImage::CZoltImage()
{
    CreatePaletteAndHeader();
    SetZScaleFactor(1.0);
    SetZScaleOffset(0.0);
}

CZoltImage::CZoltImage(const CZoltImage* pSource)
{
    CreatePaletteAndHeader();
    if (!pSource)
        return;
    if (pSource->m_pPalette)
        CZoltImage::SetPalette(pSource->m_pPalette);
    m_pHeader->Copy(*pSource->m_pHeader);
}

CZoltImage::~CZoltImage()
{
    delete m_pPalette;
    delete m_pHeader;
}

CGraph* CZoltImage::CreateObject()
{
    return new (std::nothrow) CZoltImage;
}

void CZoltImage::CreatePaletteAndHeader()
{
    m_pPalette = new CSTMPalette;
    m_pHeader = new CImageHeader;
}

BOOL CZoltImage::Serialize(CFile*)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_SAVED_WITH_VERSION, GetProgramVersion());
    return TRUE;
}

void CZoltImage::AddProcess(CString processName)
{
    CGraph::AddProcess(processName);
    CString processes = m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_IMAGE_PROCESSES);
    if (processes.IsEmpty())
        processes = processName;
    else
        processes += ", " + processName;
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_IMAGE_PROCESSES, processes);
}

void CZoltImage::Draw(CDC*, WPARAM, LPARAM, void*) {}

void CZoltImage::InitDrawing(int, HANDLE*, bool, LPARAM) {}

BOOL CZoltImage::SetPalette(const CSTMPalette* pPalette)
{
    CSTMPalette* pNew = pPalette ? new (std::nothrow) CSTMPalette(*pPalette) : new (std::nothrow) CSTMPalette;
    if (!pNew)
    {
        LogMessage("[CZoltImage::SetPalette] Out of memory; the palette stays as it was");
        return FALSE;
    }
    delete m_pPalette;
    m_pPalette = pNew;
    return TRUE;
}

BOOL CZoltImage::LoadPaletteFromHeader(bool bUseGivenHeader, CImageHeader* pHeader)
{
    CImageHeader* pSource = bUseGivenHeader && pHeader ? pHeader : m_pHeader;
    CSTMPalette* pLoaded = new (std::nothrow) CSTMPalette;
    if (pLoaded)
    {
        const BOOL bLoaded = CSTMPalette::HasPaletteSections(pSource) ? pLoaded->BuildFromHeader(pSource)
                                                                      : pLoaded->LoadDefaultPaletteFile();
        if (!bLoaded)
        {
            delete pLoaded;
            pLoaded = nullptr;
        }
    }
    const BOOL bResult = SetPalette(pLoaded);
    delete pLoaded;
    return bResult;
}

bool CZoltImage::LoadDefaultPalette()
{
    CSTMPalette loaded;
    if (!loaded.LoadDefaultPaletteFile())
        return false;
    return SetPalette(&loaded) != FALSE;
}

double CZoltImage::MeasureInUnit(const CMeasure& measure, const CString& unit)
{
    return measure.GetValue(unit.GetString());
}

double CZoltImage::GetZAmplitudeInUnit(CString unit) const
{
    return MeasureInUnit(GetZAmplitude(), unit);
}

CMeasure CZoltImage::GetZAmplitude() const
{
    return CMeasure(1.0, "a.u.");
}

CString CZoltImage::GetZUnit() const
{
    return GetZAmplitude().GetUnit();
}

void CZoltImage::SetNumberOfRows(int rows)
{
    m_pHeader->SetInt(SECTION_GENERAL_INFO, KEY_NUMBER_OF_ROWS, rows);
}

void CZoltImage::SetNumberOfColumns(int columns)
{
    m_pHeader->SetInt(SECTION_GENERAL_INFO, KEY_NUMBER_OF_COLUMNS, columns);
}

bool CZoltImage::IsCorrelationImage() const
{
    return m_pHeader->GetBool(SECTION_GENERAL_INFO, KEY_CORRELATION_IMAGE);
}

void CZoltImage::SetCorrelationImage(bool bCorrelation)
{
    m_pHeader->SetBool(SECTION_GENERAL_INFO, KEY_CORRELATION_IMAGE, bCorrelation);
}

CString CZoltImage::GetAcquisitionChannel() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_ACQUISITION_CHANNEL);
}

void CZoltImage::SetAcquisitionChannel(CString channel)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_ACQUISITION_CHANNEL, channel);
}

CString CZoltImage::GetAcquisitionPrimaryChannel() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_ACQUISITION_PRIMARY_CHANNEL);
}

void CZoltImage::SetAcquisitionPrimaryChannel(CString channel)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_ACQUISITION_PRIMARY_CHANNEL, channel);
}

CDateTime CZoltImage::GetAcquisitionTime() const
{
    return m_pHeader->GetDateTime(SECTION_GENERAL_INFO, KEY_ACQUISITION_TIME);
}

void CZoltImage::SetAcquisitionTime(const CDateTime& time)
{
    m_pHeader->SetDateTime(SECTION_GENERAL_INFO, KEY_ACQUISITION_TIME, time);
}

void CZoltImage::SetChannelInverted(bool bInverted)
{
    m_pHeader->SetBool(SECTION_GENERAL_INFO, KEY_CHANNEL_INVERTED, bInverted);
}

CMeasure CZoltImage::GetForceConstant() const
{
    return m_pHeader->GetMeasure(SECTION_GENERAL_INFO, KEY_FORCE_CONSTANT);
}

void CZoltImage::SetForceConstant(const CMeasure& forceConstant)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, KEY_FORCE_CONSTANT, forceConstant);
}

CString CZoltImage::GetHeadType() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_HEAD_TYPE);
}

void CZoltImage::SetHeadType(CString headType)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_HEAD_TYPE, headType);
}

CString CZoltImage::GetOutputChannel() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_OUTPUT_CHANNEL);
}

void CZoltImage::SetOutputChannel(CString channel)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_OUTPUT_CHANNEL, channel);
}

int CZoltImage::GetYScanDirection() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_Y_SCANNING_DIRECTION) == SCAN_DOWN ? -1 : 1;
}

void CZoltImage::SetYScanDirection(int direction)
{
    if (direction == 1)
        m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_Y_SCANNING_DIRECTION, SCAN_UP);
    else if (direction == -1)
        m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_Y_SCANNING_DIRECTION, SCAN_DOWN);
}

int CZoltImage::GetXScanDirection() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_X_SCANNING_DIRECTION) == SCAN_BACKWARD ? -1 : 1;
}

void CZoltImage::SetXScanDirection(int direction)
{
    if (direction == 1)
        m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_X_SCANNING_DIRECTION, SCAN_FORWARD);
    else if (direction == -1)
        m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_X_SCANNING_DIRECTION, SCAN_BACKWARD);
}

double CZoltImage::GetZGain() const
{
    return m_pHeader->GetNumber(SECTION_CONTROL, KEY_Z_GAIN);
}

void CZoltImage::SetZGain(double gain)
{
    m_pHeader->SetNumber(SECTION_CONTROL, KEY_Z_GAIN, gain);
}

void CZoltImage::SetXYGain(double gain)
{
    m_pHeader->SetNumber(SECTION_CONTROL, KEY_XY_GAIN, gain);
}

double CZoltImage::GetSignalGain() const
{
    return m_pHeader->GetNumber(SECTION_CONTROL, KEY_SIGNAL_GAIN);
}

void CZoltImage::SetSignalGain(double gain)
{
    m_pHeader->SetNumber(SECTION_CONTROL, KEY_SIGNAL_GAIN, gain);
}

double CZoltImage::GetAngle() const
{
    return m_pHeader->GetNumber(SECTION_CONTROL, KEY_ANGLE);
}

void CZoltImage::SetAngle(double angle)
{
    m_pHeader->SetNumber(SECTION_CONTROL, KEY_ANGLE, angle);
}

CMeasure CZoltImage::GetXAmplitude() const
{
    return m_pHeader->GetMeasure(SECTION_CONTROL, KEY_X_AMPLITUDE);
}

void CZoltImage::SetXAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_X_AMPLITUDE, amplitude);
}

CMeasure CZoltImage::GetYAmplitude() const
{
    return m_pHeader->GetMeasure(SECTION_CONTROL, KEY_Y_AMPLITUDE);
}

void CZoltImage::SetYAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_Y_AMPLITUDE, amplitude);
}

CMeasure CZoltImage::GetXOffset() const
{
    return m_pHeader->GetMeasure(SECTION_CONTROL, KEY_X_OFFSET);
}

void CZoltImage::SetXOffset(const CMeasure& offset)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_X_OFFSET, offset);
}

CMeasure CZoltImage::GetYOffset() const
{
    return m_pHeader->GetMeasure(SECTION_CONTROL, KEY_Y_OFFSET);
}

void CZoltImage::SetYOffset(const CMeasure& offset)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_Y_OFFSET, offset);
}

void CZoltImage::SetZOffset(const CMeasure& offset)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_Z_OFFSET, offset);
}

CMeasure CZoltImage::GetSetPoint() const
{
    return m_pHeader->GetMeasure(SECTION_CONTROL, KEY_SET_POINT);
}

void CZoltImage::SetSetPoint(const CMeasure& setPoint)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_SET_POINT, setPoint);
}

CMeasure CZoltImage::GetXFrequency() const
{
    return m_pHeader->GetMeasure(SECTION_CONTROL, KEY_X_FREQUENCY);
}

void CZoltImage::SetXFrequency(const CMeasure& frequency)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_X_FREQUENCY, frequency);
}

CMeasure CZoltImage::GetTopographyBias() const
{
    return m_pHeader->GetMeasure(SECTION_CONTROL, KEY_TOPOGRAPHY_BIAS);
}

CMeasure CZoltImage::GetPreampGain() const
{
    return m_pHeader->GetMeasure(SECTION_HEAD_SETTINGS, KEY_PREAMP_GAIN);
}

void CZoltImage::SetPreampGain(const CMeasure& gain)
{
    m_pHeader->SetMeasure(SECTION_HEAD_SETTINGS, KEY_PREAMP_GAIN, gain);
}

CMeasure CZoltImage::GetXCalibration() const
{
    return m_pHeader->GetMeasure(SECTION_HEAD_SETTINGS, KEY_X_CALIBRATION);
}

void CZoltImage::SetXCalibration(const CMeasure& calibration)
{
    m_pHeader->SetMeasure(SECTION_HEAD_SETTINGS, KEY_X_CALIBRATION, calibration);
}

CMeasure CZoltImage::GetYCalibration() const
{
    return m_pHeader->GetMeasure(SECTION_HEAD_SETTINGS, KEY_Y_CALIBRATION);
}

void CZoltImage::SetYCalibration(const CMeasure& calibration)
{
    m_pHeader->SetMeasure(SECTION_HEAD_SETTINGS, KEY_Y_CALIBRATION, calibration);
}

CMeasure CZoltImage::GetZCalibration() const
{
    return m_pHeader->GetMeasure(SECTION_HEAD_SETTINGS, KEY_Z_CALIBRATION);
}

void CZoltImage::SetZCalibration(const CMeasure& calibration)
{
    m_pHeader->SetMeasure(SECTION_HEAD_SETTINGS, KEY_Z_CALIBRATION, calibration);
}

void CZoltImage::SetProportionalGain(double gain)
{
    m_pHeader->SetNumber(SECTION_FEEDBACK_SETTINGS, KEY_PROPORTIONAL, gain);
}

void CZoltImage::SetIntegralGain(double gain)
{
    m_pHeader->SetNumber(SECTION_FEEDBACK_SETTINGS, KEY_INTEGRAL, gain);
}

void CZoltImage::SetTiltX(double tilt)
{
    m_pHeader->SetMeasure(SECTION_FEEDBACK_SETTINGS, KEY_TILT_X, CMeasure(tilt, UNIT_TILT));
}

void CZoltImage::SetTiltY(double tilt)
{
    m_pHeader->SetMeasure(SECTION_FEEDBACK_SETTINGS, KEY_TILT_Y, CMeasure(tilt, UNIT_TILT));
}

void CZoltImage::SetFeedbackInputChannel(CString channel)
{
    m_pHeader->SetString(SECTION_FEEDBACK_SETTINGS, KEY_INPUT_CHANNEL, channel);
}

CString CZoltImage::GetVersion() const
{
    return m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_VERSION);
}

void CZoltImage::SetVersion(CString version)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_VERSION, version);
}

CString CZoltImage::GetComments() const
{
    return m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_COMMENTS);
}

void CZoltImage::SetComments(CString comments)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_COMMENTS, comments);
}

double CZoltImage::GetSamplingFrequency() const
{
    if (!m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_SAMPLING_FREQUENCY))
        return DEFAULT_SAMPLING_FREQUENCY;
    return m_pHeader->GetMeasure(SECTION_MISCELLANEOUS, KEY_SAMPLING_FREQUENCY).GetValue(UNIT_HERTZ);
}

void CZoltImage::SetSamplingFrequency(double frequency)
{
    m_pHeader->SetMeasure(SECTION_MISCELLANEOUS, KEY_SAMPLING_FREQUENCY, CMeasure(frequency, UNIT_HERTZ));
}

double CZoltImage::GetZScaleFactor() const
{
    if (!m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_Z_SCALE_FACTOR))
        return 1.0;
    return m_pHeader->GetNumber(SECTION_MISCELLANEOUS, KEY_Z_SCALE_FACTOR);
}

void CZoltImage::SetZScaleFactor(double factor)
{
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_Z_SCALE_FACTOR, factor);
}

double CZoltImage::GetZScaleOffset() const
{
    if (!m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_Z_SCALE_OFFSET))
        return 0.0;
    return m_pHeader->GetNumber(SECTION_MISCELLANEOUS, KEY_Z_SCALE_OFFSET);
}

void CZoltImage::SetZScaleOffset(double offset)
{
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_Z_SCALE_OFFSET, offset);
}

void CZoltImage::SetMaximum(double maximum)
{
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_MAXIMUM, maximum);
}

void CZoltImage::SetMinimum(double minimum)
{
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_MINIMUM, minimum);
}

bool CZoltImage::IsTopography() const
{
    return GetAcquisitionPrimaryChannel() == PRIMARY_CHANNEL_TOPOGRAPHY ||
           GetAcquisitionChannel() == CHANNEL_TOPOGRAPHY;
}

bool CZoltImage::Has3dModesSettings() const
{
    return m_pHeader->HasSection(SECTION_3D_MODES_SETTINGS);
}

double CZoltImage::GetXAmplitudeInUnit(CString unit) const
{
    return MeasureInUnit(GetXAmplitude(), unit);
}

double CZoltImage::GetYAmplitudeInUnit(CString unit) const
{
    return MeasureInUnit(GetYAmplitude(), unit);
}

double CZoltImage::GetSetPointInUnit(CString unit) const
{
    return MeasureInUnit(GetSetPoint(), unit);
}

double CZoltImage::GetTopographyBiasInUnit(CString unit) const
{
    return MeasureInUnit(GetTopographyBias(), unit);
}

double CZoltImage::GetXFrequencyInUnit(CString unit) const
{
    return MeasureInUnit(GetXFrequency(), unit);
}

double CZoltImage::GetPreampGainInUnit(CString unit) const
{
    return MeasureInUnit(GetPreampGain(), unit);
}

double CZoltImage::GetXCalibrationInUnit(CString unit) const
{
    return MeasureInUnit(GetXCalibration(), unit);
}

double CZoltImage::GetYCalibrationInUnit(CString unit) const
{
    return MeasureInUnit(GetYCalibration(), unit);
}

double CZoltImage::GetZCalibrationInUnit(CString unit) const
{
    return MeasureInUnit(GetZCalibration(), unit);
}

void CZoltImage::WriteEnvironmentInfo(int iFrame)
{
    WriteEnvironmentReadings(CollectEnvironmentReadings(), iFrame);
}

void CZoltImage::WriteEnvironmentReadings(const CArray<EnvironmentReading_t>& readings, int iFrame)
{
    for (int i = 0; i < readings.GetSize(); ++i)
    {
        const EnvironmentReading_t& reading = readings[i];
        if (iFrame < 0)
        {
            m_pHeader->SetMeasure(reading.strSection, reading.strKey, reading.measure);
            continue;
        }
        CString frameKey;
        frameKey.Format("Frame %03d", iFrame);
        m_pHeader->SetMeasure(reading.strKey + " list", frameKey, reading.measure);
    }
}

bool CZoltImage::IsDiagonalSegment(int x0, int y0, int x1, int y1)
{
    return std::abs(x1 - x0) == std::abs(y1 - y0);
}

void CZoltImage::SnapToDiagonal(int x0, int y0, int* x1, int* y1)
{
    if (!x1 || !y1)
        return;
    const int dx = *x1 - x0;
    const int dy = *y1 - y0;
    const int signX = dx < 0 ? -1 : 1;
    const int signY = dy < 0 ? -1 : 1;
    if (std::abs(dx) < std::abs(dy))
        *y1 = y0 + std::abs(dx) * signY;
    else
        *x1 = x0 + std::abs(dy) * signX;
}
