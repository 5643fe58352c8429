#include "data/ImageSpectroscopyImaging.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "data/ImageKernels.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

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
constexpr double DEFAULT_DSP_INPUT_VOLTAGE_RANGE = 6.0;
} // namespace

CImageSpectroscopyImaging::CImageSpectroscopyImaging()
    : m_arrImageMaxima(MAX_POINTS_PER_RAMP), m_arrImageMinima(MAX_POINTS_PER_RAMP)
{
    if (!LoadDefaultPalette())
        CZoltImage::SetPalette(nullptr);
}

CImageSpectroscopyImaging::CImageSpectroscopyImaging(const CImageSpectroscopyImaging* pSource)
    : m_arrImageMaxima(MAX_POINTS_PER_RAMP), m_arrImageMinima(MAX_POINTS_PER_RAMP)
{
    if (!pSource)
        return;
    CopyFrom(pSource);
    ResetShownImages();
}

CImageSpectroscopyImaging::~CImageSpectroscopyImaging()
{
    FreeBitmaps();
}

CGraph* CImageSpectroscopyImaging::CreateObject()
{
    return new (std::nothrow) CImageSpectroscopyImaging;
}

CImageSpectroscopyImaging* CImageSpectroscopyImaging::Clone() const
{
    auto* pClone = new (std::nothrow) CImageSpectroscopyImaging;
    if (pClone)
        pClone->CopyFrom(this);
    return pClone;
}

BOOL CImageSpectroscopyImaging::SetPalette(const CSTMPalette* pPalette)
{
    if (m_pTopography)
        m_pTopography->SetPalette(pPalette);
    return CZoltImage::SetPalette(pPalette);
}

void CImageSpectroscopyImaging::CopyFrom(const CImageSpectroscopyImaging* pSource)
{
    if (!pSource || pSource == this)
        return;
    m_pTopography.reset();
    m_hDrawDib = nullptr;
    m_bExpanded = false;
    GetHeader()->Copy(*pSource->GetHeader());
    SetTitle(pSource->GetTitle());
    SetSourceName(pSource->GetSourceName());
    m_pTopography.reset(pSource->m_pTopography ? new CImageSTM(pSource->m_pTopography.get()) : new CImageSTM);
    m_pSecondImage.reset(pSource->m_pSecondImage ? new CImageSTM(pSource->m_pSecondImage.get())
                                                 : new CImageSTM);
    ResizeDataMatrices();
    AllocateBitmaps();
    const int iPoints = std::min(ImageCount(), pSource->ImageCount());
    const int iRows = std::min(GetNumberOfRows(), pSource->GetNumberOfRows());
    const int iColumns = std::min(GetNumberOfColumns(), pSource->GetNumberOfColumns());
    for (int k = 0; k < iPoints; ++k)
        for (int r = 0; r < iRows; ++r)
            std::copy(pSource->m_arrDataImages[static_cast<std::size_t>(k)][r],
                      pSource->m_arrDataImages[static_cast<std::size_t>(k)][r] + iColumns,
                      m_arrDataImages[static_cast<std::size_t>(k)][r]);
    if (pSource->GetPalette())
        SetPalette(pSource->GetPalette());
}

int CImageSpectroscopyImaging::ImageCount() const
{
    return std::min(GetNumberOfPointsPerRamp(), static_cast<int>(m_arrDataImages.size()));
}

void CImageSpectroscopyImaging::CreateTopographyIfMissing(int iRows, int iColumns)
{
    if (!m_pTopography && iRows > 0 && iColumns > 0)
        m_pTopography.reset(new (std::nothrow) CImageSTM);
}

void CImageSpectroscopyImaging::SetSize(int iRows, int iColumns)
{
    SetNumberOfRows(iRows);
    SetNumberOfColumns(iColumns);
    CreateTopographyIfMissing(iRows, iColumns);
    if (m_pTopography)
        m_pTopography->SetSize(iRows, iColumns);
}

int CImageSpectroscopyImaging::GetNumberOfRows() const
{
    return m_pTopography ? m_pTopography->GetRows() : 0;
}

int CImageSpectroscopyImaging::GetNumberOfColumns() const
{
    return m_pTopography ? m_pTopography->GetColumns() : 0;
}

int CImageSpectroscopyImaging::GetNumberOfPointsPerRamp() const
{
    return Truncated(m_pHeader->GetNumber(SECTION_GENERAL_INFO, KEY_NUMBER_OF_POINTS_PER_RAMP));
}

BOOL CImageSpectroscopyImaging::SetNumberOfPointsPerRamp(int iPoints)
{
    if (iPoints < 0 || iPoints > MAX_POINTS_PER_RAMP)
    {
        LogMessage("[CImageSpectroscopyImaging::SetNumberOfPointsPerRamp] %d points per ramp are refused (at "
                   "most %d)",
                   iPoints, MAX_POINTS_PER_RAMP);
        return FALSE;
    }
    FreeBitmaps();
    m_arrDataImages.clear();
    m_arrDisplayImages.clear();
    m_pHeader->SetInt(SECTION_GENERAL_INFO, KEY_NUMBER_OF_POINTS_PER_RAMP, iPoints);
    m_arrDataImages.resize(static_cast<std::size_t>(iPoints));
    m_arrDisplayImages.resize(static_cast<std::size_t>(iPoints));
    ResetShownImages();
    return TRUE;
}

void CImageSpectroscopyImaging::ResizeDataMatrices()
{
    const auto n = static_cast<std::size_t>(std::clamp(GetNumberOfPointsPerRamp(), 0, MAX_POINTS_PER_RAMP));
    m_arrDataImages.resize(n);
    m_arrDisplayImages.resize(n);
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    for (std::size_t k = 0; k < n; ++k)
        if (!m_arrDataImages[k].SetSize(iColumns, iRows) || !m_arrDisplayImages[k].SetSize(iColumns, iRows))
        {
            LogMessage("[CImageSpectroscopyImaging::ResizeDataMatrices] No memory for %zu images of %d x %d",
                       n, iRows, iColumns);
            m_arrDataImages.resize(k);
            m_arrDisplayImages.resize(k);
            return;
        }
}

void CImageSpectroscopyImaging::Reshape(int iRows, int iColumns, int iPoints)
{
    if (iRows == GetNumberOfRows() && iColumns == GetNumberOfColumns() &&
        iPoints == GetNumberOfPointsPerRamp() && ImageCount() == iPoints)
        return;
    FreeData();
    if (!SetNumberOfPointsPerRamp(iPoints))
        return;
    SetSize(iRows, iColumns);
    ResizeDataMatrices();
}

void CImageSpectroscopyImaging::FreeData()
{
    for (std::vector<CMx<double>>* pImages : {&m_arrDataImages, &m_arrDisplayImages})
        for (CMx<double>& image : *pImages)
            image.Free();
    m_pTopography.reset();
    m_pSecondImage.reset();
}

double CImageSpectroscopyImaging::GetDataValue(int iColumn, int iRow, int iPoint, bool bData) const
{
    return (bData ? m_arrDataImages : m_arrDisplayImages)[static_cast<std::size_t>(iPoint)][iRow][iColumn];
}

void CImageSpectroscopyImaging::SetDataValue(int iColumn, int iRow, int iPoint, double lfValue, bool bData)
{
    (bData ? m_arrDataImages : m_arrDisplayImages)[static_cast<std::size_t>(iPoint)][iRow][iColumn] = lfValue;
}

double* CImageSpectroscopyImaging::DataRow(int iPoint, int iRow)
{
    if (iPoint < 0 || static_cast<std::size_t>(iPoint) >= m_arrDataImages.size())
        return nullptr;
    CMx<double>& image = m_arrDataImages[static_cast<std::size_t>(iPoint)];
    return iRow >= 0 && iRow < image.GetHeight() ? image[iRow] : nullptr;
}

void CImageSpectroscopyImaging::SetImage(int iIndex, const CImageSTM* pImage)
{
    if (!pImage)
        return;
    if (iIndex == -1)
    {
        m_pTopography.reset(new (std::nothrow) CImageSTM(pImage));
        return;
    }
    if (iIndex < 0 || iIndex >= ImageCount())
        return;
    CMx<double>& target = m_arrDataImages[static_cast<std::size_t>(iIndex)];
    const int iRows = std::min(pImage->GetRows(), target.GetHeight());
    const int iColumns = std::min(pImage->GetColumns(), target.GetWidth());
    for (int r = 0; r < iRows; ++r)
        std::copy(pImage->m_mxData[r], pImage->m_mxData[r] + iColumns, target[r]);
    m_arrImageMaxima[static_cast<std::size_t>(iIndex)] = pImage->GetMaximum();
    m_arrImageMinima[static_cast<std::size_t>(iIndex)] = pImage->GetMinimum();
}

void CImageSpectroscopyImaging::SetTopographyImage(const CImageSTM* pImage)
{
    if (pImage)
        SetImage(-1, pImage);
}

void CImageSpectroscopyImaging::SetSecondImage(const CImageSTM* pImage)
{
    m_pSecondImage.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
}

void CImageSpectroscopyImaging::ClampPixel(int* pColumn, int* pRow) const
{
    if (pColumn)
        *pColumn = std::clamp(*pColumn, 0, std::max(GetNumberOfColumns() - 1, 0));
    if (pRow)
        *pRow = std::clamp(*pRow, 0, std::max(GetNumberOfRows() - 1, 0));
}

CMeasure CImageSpectroscopyImaging::GetRampRange() const
{
    return GetRampValue(std::max(GetNumberOfPointsPerRamp() - 1, 0)) - GetRampValue(0);
}

double CImageSpectroscopyImaging::GetTopographyDepth(int iColumn, int iRow, bool bVertical, double lfFactor,
                                                     bool bEnabled, bool bStepRight, bool bStep) const
{
    if (!bEnabled || !m_pTopography || GetNumberOfRows() < 1 || GetNumberOfColumns() < 1)
        return 0.0;
    if (bStep && !bVertical)
    {
        if (bStepRight && iColumn < GetNumberOfColumns() - 1)
            ++iColumn;
        else if (!bStepRight && iColumn > 0)
            --iColumn;
    }
    ClampPixel(&iColumn, &iRow);
    return (m_pTopography->GetMaximum() - m_pTopography->m_mxData[iRow][iColumn]) * lfFactor;
}

void CImageSpectroscopyImaging::SmoothImage(int iPoint)
{
    if (iPoint < 0 || iPoint >= ImageCount())
        return;
    CMx<double>& image = m_arrDataImages[static_cast<std::size_t>(iPoint)];
    std::vector<double*> rows(static_cast<std::size_t>(image.GetHeight()));
    for (int r = 0; r < image.GetHeight(); ++r)
        rows[static_cast<std::size_t>(r)] = image[r];
    double lfMaximum = 0.0;
    double lfMinimum = 0.0;
    MeanFilter3x3(image.GetHeight(), image.GetWidth(), &lfMaximum, &lfMinimum, rows.data());
}

double CImageSpectroscopyImaging::GetThumbnailStep() const
{
    const int n = GetNumberOfPointsPerRamp();
    return n > MOSAIC_CELLS - 2 ? (n - 1) / 43.0 : 1.0;
}

int CImageSpectroscopyImaging::GetMosaicImageOfCell(int iCell) const
{
    return RoundToNearestInt((iCell - 1) * GetThumbnailStep());
}

void CImageSpectroscopyImaging::SetAngle(int iAngle)
{
    m_pHeader->SetInt(SECTION_CONTROL, KEY_ANGLE, iAngle);
}

int CImageSpectroscopyImaging::GetAngle() const
{
    return Truncated(m_pHeader->GetNumber(SECTION_CONTROL, KEY_ANGLE));
}

CMeasure CImageSpectroscopyImaging::GetZAmplitude() const
{
    return m_pHeader->GetMeasure(SECTION_GENERAL_INFO, KEY_Z_AMPLITUDE);
}

void CImageSpectroscopyImaging::SetZAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, KEY_Z_AMPLITUDE, amplitude);
}

double CImageSpectroscopyImaging::GetSpectroscopyAmplitudeInUnit(CString unit) const
{
    return MeasureInUnit(GetSpectroscopyAmplitude(), unit);
}

CMeasure CImageSpectroscopyImaging::GetSpectroscopyAmplitude() const
{
    return m_pHeader->GetMeasure(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_AMPLITUDE);
}

void CImageSpectroscopyImaging::SetSpectroscopyAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, KEY_SPECTROSCOPY_AMPLITUDE, amplitude);
}

void CImageSpectroscopyImaging::SetTopographyBias(const CMeasure& bias)
{
    m_pHeader->SetMeasure(SECTION_CONTROL, KEY_TOPOGRAPHY_BIAS, bias);
}

double CImageSpectroscopyImaging::GetRampValueInUnit(int iIndex, CString unit) const
{
    return MeasureInUnit(GetRampValue(iIndex), unit);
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

double CImageSpectroscopyImaging::GetDSPInputVoltageRange() const
{
    if (!m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_DSP_INPUT_VOLTAGE_RANGE))
        return DEFAULT_DSP_INPUT_VOLTAGE_RANGE;
    return m_pHeader->GetNumber(SECTION_MISCELLANEOUS, KEY_DSP_INPUT_VOLTAGE_RANGE);
}

void CImageSpectroscopyImaging::SetADCToVConversionFactor(double lfFactor)
{
    m_pHeader->SetNumber(SECTION_GENERAL_INFO, KEY_ADC_TO_V, lfFactor);
}

double CImageSpectroscopyImaging::GetADCToVConversionFactor() const
{
    return m_pHeader->GetNumber(SECTION_GENERAL_INFO, KEY_ADC_TO_V);
}

void CImageSpectroscopyImaging::SetInputConversionFactor(int iChannel, const CMeasure& factor)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, ConversionKey("factor", iChannel, "input"), factor);
}

CMeasure CImageSpectroscopyImaging::GetInputConversionFactor(int iChannel) const
{
    return m_pHeader->GetMeasure(SECTION_GENERAL_INFO, ConversionKey("factor", iChannel, "input"));
}

void CImageSpectroscopyImaging::SetInputConversionOffset(int iChannel, const CMeasure& offset)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, ConversionKey("offset", iChannel, "input"), offset);
}

CMeasure CImageSpectroscopyImaging::GetInputConversionOffset(int iChannel) const
{
    return m_pHeader->GetMeasure(SECTION_GENERAL_INFO, ConversionKey("offset", iChannel, "input"));
}

void CImageSpectroscopyImaging::SetOutputPrimaryChannel(CString channel)
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_OUTPUT_PRIMARY_CHANNEL, channel);
}

CString CImageSpectroscopyImaging::GetOutputPrimaryChannel() const
{
    return m_pHeader->GetString(SECTION_GENERAL_INFO, KEY_OUTPUT_PRIMARY_CHANNEL);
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
