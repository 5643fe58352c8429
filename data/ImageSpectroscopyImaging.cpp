#include "data/ImageSpectroscopyImaging.h"

#include <cmath>
#include <new>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

namespace
{
CString ImageKey(int iIndex, const char* pszSuffix)
{
    CString key;
    key.Format("Image %03d%s", iIndex, pszSuffix);
    return key;
}

CString ConversionKey(const char* pszWhat, int iChannel, const char* pszDirection)
{
    CString key;
    key.Format("Conversion %s %d for %s channel", pszWhat, iChannel, pszDirection);
    return key;
}

int Truncated(double lfValue)
{
    return static_cast<int>(std::trunc(lfValue));
}

constexpr char MAXIMUM_SUFFIX[] = " maximum spectroscopy data";
constexpr char MINIMUM_SUFFIX[] = " minimum spectroscopy data";
} // namespace

CImageSpectroscopyImaging::~CImageSpectroscopyImaging() = default;

BOOL CImageSpectroscopyImaging::Serialize(CFile* pFile)
{
    if (!pFile || !CZoltImage::Serialize(pFile))
        return FALSE;
    CImageHeader* pHeader = GetHeader();
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(KIND_LINE);
    WriteDataType();
    if (pHeader->Write(pFile, true) == 0)
        return FALSE;
    return WriteTopographyData(pFile) && WriteSpectroscopyData(pFile);
}

BOOL CImageSpectroscopyImaging::SaveToFile(const CString& path, const CImageSTM* pImage)
{
    const BOOL bSaved = CGraph::SaveNativeFileThroughTemporaryFile(this, path);
    if (!bSaved)
        LogMessage("[CImageSpectroscopyImaging::SaveToFile] Could not save %s", path.GetString());
    m_pSecondImage.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    return bSaved;
}

int CImageSpectroscopyImaging::GetNumberOfPointsPerRamp() const
{
    return Truncated(m_pHeader->GetNumber(SECTION_GENERAL_INFO, KEY_NUMBER_OF_POINTS_PER_RAMP));
}

void CImageSpectroscopyImaging::SetNumberOfPointsPerRamp(int iPoints)
{
    m_pHeader->SetInt(SECTION_GENERAL_INFO, KEY_NUMBER_OF_POINTS_PER_RAMP, iPoints);
}

CMeasure CImageSpectroscopyImaging::GetSpectroscopyAmplitude() const
{
    return m_pHeader->GetMeasure(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_AMPLITUDE);
}

void CImageSpectroscopyImaging::SetSpectroscopyAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_AMPLITUDE, amplitude);
}

void CImageSpectroscopyImaging::SetZAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, KEY_Z_AMPLITUDE, amplitude);
}

void CImageSpectroscopyImaging::SetTopographyBias(const CMeasure& bias)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_TOPOGRAPHY_BIAS, bias);
}

CMeasure CImageSpectroscopyImaging::GetRampValue(int iIndex) const
{
    return m_pHeader->GetMeasure(SECTION_RAMP_VALUES, ImageKey(iIndex, ""));
}

void CImageSpectroscopyImaging::SetRampValue(int iIndex, const CMeasure& value)
{
    m_pHeader->SetMeasure(SECTION_RAMP_VALUES, ImageKey(iIndex, ""), value);
}

void CImageSpectroscopyImaging::RemoveRampValues()
{
    m_pHeader->RemoveSection(SECTION_RAMP_VALUES);
}

CString CImageSpectroscopyImaging::GetScanningMode() const
{
    return m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_SCANNING_MODE);
}

void CImageSpectroscopyImaging::SetScanningMode(CString mode)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_SCANNING_MODE, mode);
}

double CImageSpectroscopyImaging::GetImageMaximum(int iIndex) const
{
    return m_pHeader->GetNumber(SECTION_MAXMINS, ImageKey(iIndex, MAXIMUM_SUFFIX));
}

double CImageSpectroscopyImaging::GetImageMinimum(int iIndex) const
{
    return m_pHeader->GetNumber(SECTION_MAXMINS, ImageKey(iIndex, MINIMUM_SUFFIX));
}

int CImageSpectroscopyImaging::GetImageMaximumAsInt(int iIndex) const
{
    return Truncated(GetImageMaximum(iIndex));
}

int CImageSpectroscopyImaging::GetImageMinimumAsInt(int iIndex) const
{
    return Truncated(GetImageMinimum(iIndex));
}

void CImageSpectroscopyImaging::SetImageMaxMin(int iIndex, double lfMaximum, double lfMinimum)
{
    m_pHeader->SetNumber(SECTION_MAXMINS, ImageKey(iIndex, MAXIMUM_SUFFIX), lfMaximum);
    m_pHeader->SetNumber(SECTION_MAXMINS, ImageKey(iIndex, MINIMUM_SUFFIX), lfMinimum);
}

void CImageSpectroscopyImaging::SetADCToVConversionFactor(double lfFactor)
{
    m_pHeader->SetNumber(SECTION_GENERAL_INFO, KEY_ADC_TO_V, lfFactor);
}

void CImageSpectroscopyImaging::SetInputConversionFactor(int iChannel, const CMeasure& factor)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, ConversionKey("factor", iChannel, "input"), factor);
}

void CImageSpectroscopyImaging::SetInputConversionOffset(int iChannel, const CMeasure& offset)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, ConversionKey("offset", iChannel, "input"), offset);
}

void CImageSpectroscopyImaging::SetOutputPrimaryChannel(CString channel)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_OUTPUT_PRIMARY_CHANNEL, channel);
}

void CImageSpectroscopyImaging::SetDACToVConversionFactor(double lfFactor)
{
    m_pHeader->SetNumber(SECTION_GENERAL_INFO, KEY_DAC_TO_V, lfFactor);
}

void CImageSpectroscopyImaging::SetOutputConversionFactor(int iChannel, const CMeasure& factor)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, ConversionKey("factor", iChannel, "output"), factor);
}

void CImageSpectroscopyImaging::SetOutputConversionOffset(int iChannel, const CMeasure& offset)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, ConversionKey("offset", iChannel, "output"), offset);
}

CString CImageSpectroscopyImaging::GetWaveType() const
{
    return m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_WAVE_TYPE);
}

void CImageSpectroscopyImaging::SetWaveType(CString waveType)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_WAVE_TYPE, waveType);
}

CString CImageSpectroscopyImaging::GetSpectroscopyDirection() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_DIRECTION);
}

void CImageSpectroscopyImaging::SetSpectroscopyDirection(CString direction)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_DIRECTION, direction);
}

CString CImageSpectroscopyImaging::GetSpectroscopyType() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_TYPE);
}

void CImageSpectroscopyImaging::SetSpectroscopyType(CString type)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_TYPE, type);
}
