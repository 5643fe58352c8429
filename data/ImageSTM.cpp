#include "data/ImageSTM.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "data/TitleSize.h"
#include "foundation/ImageHeader.h"
#include "foundation/Units.h"

namespace
{
constexpr const char* HEAD_STM = "STM";
constexpr const char* HEAD_AFM = "AFM";
constexpr const char* UNIT_VOLT = "V";
// The XY gain of the exponential creep correction is this voltage over the board's range.
constexpr double DSP_RANGE_FACTOR_VOLTS = 300.0;

// A limit as a converter count: truncated towards zero and held within 16 bits.
short ToCount(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated > 32767.0)
        return 32767;
    if (truncated < -32768.0)
        return -32768;
    return static_cast<short>(truncated);
}
} // namespace

CImageSTM::CImageSTM()
{
    m_fColourScale = 1.0f;
    m_tMaximum = -DBL_MAX;
    m_tMinimum = DBL_MAX;
    SetRelativeZValue(true);
}

CImageSTM::CImageSTM(const CImageSTM* pSource) : CTypedImageSTM<double>(pSource)
{
    if (pSource)
        CopyImageFrom(*pSource);
}

CImageSTM::CImageSTM(const CImageSTM& source) : CTypedImageSTM<double>(&source)
{
    CopyImageFrom(source);
    m_bSaveAsFloat = source.m_bSaveAsFloat;
}

CImageSTM::CImageSTM(const CImageSTM& source, int rows, int columns) : CTypedImageSTM<double>(&source, false)
{
    CopyImageFrom(source);
    m_bSaveAsFloat = source.m_bSaveAsFloat;
    // After the header's copy, which would bring back the source's size.
    SetSize(rows, columns);
}

void CImageSTM::CopyImageFrom(const CImageSTM& source)
{
    m_iViewType = source.m_iViewType;
    m_fColourScale = source.m_fColourScale;
    m_bSaveAsFloat = false;
    SetTitle(source.GetTitle());
    SetSourceName(source.GetSourceName());
    m_pHeader->Copy(*source.m_pHeader);
    SetPalette(source.m_pPalette);
    m_pHeader->RemoveKey(SECTION_MISCELLANEOUS, KEY_CENTER_MAP);
    m_pContourLayer = nullptr;
    m_bRelativeZ = source.m_bRelativeZ;
    m_bSaveViewSettings = false;
}

CImageSTM* CImageSTM::CopyFrom(const CImageSTM* pSource)
{
    if (!pSource || pSource == this)
        return this;
    AssignTypedFrom(pSource);
    m_iViewType = pSource->m_iViewType;
    SetTitle(pSource->GetTitle());
    SetSourceName(pSource->GetSourceName());
    m_bSaveAsFloat = pSource->m_bSaveAsFloat;
    m_pHeader->Copy(*pSource->m_pHeader);
    SetPalette(pSource->m_pPalette);
    m_pHeader->RemoveKey(SECTION_MISCELLANEOUS, KEY_CENTER_MAP);
    m_bSaveViewSettings = false;
    m_bRelativeZ = pSource->m_bRelativeZ;
    return this;
}

CGraph* CImageSTM::CreateObject()
{
    return new (std::nothrow) CImageSTM;
}

void CImageSTM::AddProcess(CString processName)
{
    UpdateTitleSize(this);
    CZoltImage::AddProcess(processName);
}

BOOL CImageSTM::SetPalette(const CSTMPalette* pPalette)
{
    const BOOL bResult = CZoltImage::SetPalette(pPalette);
    m_bRedraw = 1;
    return bResult;
}

void CImageSTM::SetZAmplitude(const CMeasure& amplitude)
{
    CTypedImageSTM<double>::SetZAmplitude(amplitude);
    RefreshRelativeZ();
}

bool CImageSTM::GetRelativeZValue() const
{
    return m_pHeader->GetBool(SECTION_MISCELLANEOUS, KEY_RELATIVE_Z_VALUE);
}

void CImageSTM::SetRelativeZValue(bool bRelative)
{
    m_pHeader->SetBool(SECTION_MISCELLANEOUS, KEY_RELATIVE_Z_VALUE, bRelative);
    RefreshRelativeZ();
}

void CImageSTM::RefreshRelativeZ()
{
    if (m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_RELATIVE_Z_VALUE))
        m_bRelativeZ = GetRelativeZValue();
    else
        m_bRelativeZ = IsLengthUnit(GetZUnit()) != FALSE;
}

void CImageSTM::SetDACMaximum(short value)
{
    m_pHeader->SetInt(SECTION_MISCELLANEOUS, KEY_DAC_MAXIMUM, value);
}

void CImageSTM::SetDACMinimum(short value)
{
    m_pHeader->SetInt(SECTION_MISCELLANEOUS, KEY_DAC_MINIMUM, value);
}

double CImageSTM::RecordDACRange()
{
    const double maximum = GetMaximum();
    const double minimum = GetMinimum();
    SetDACMaximum(ToCount(maximum));
    SetDACMinimum(ToCount(minimum));
    const CMeasure amplitude = GetZAmplitude();
    return maximum == minimum ? 1.0
                              : amplitude.GetValue(amplitude.GetUnit().GetString()) / (maximum - minimum);
}

void CImageSTM::UpdateDACRange()
{
    const double factor = RecordDACRange();
    // Without values the limits are still the crossed start values; there is nothing to scale.
    if (GetRows() == 0 || GetColumns() == 0)
        return;
    ScaleData(factor);
}

void CImageSTM::ScaleData(double factor)
{
    // A factor of 1 changes no value: a large image is not walked for nothing.
    for (int r = 0; r < GetRows() && factor != 1.0; ++r)
    {
        double* pRow = m_mxData[r];
        for (int c = 0; c < GetColumns(); ++c)
            pRow[c] *= factor;
    }
    ScaleLimits(factor);
}

void CImageSTM::ScaleLimits(double factor)
{
    const double maximum = m_tMaximum;
    const double minimum = m_tMinimum;
    if (factor > 0.0)
    {
        m_tMaximum = factor * maximum;
        m_tMinimum = factor * minimum;
    }
    else
    {
        m_tMinimum = factor * maximum;
        m_tMaximum = factor * minimum;
    }
    SetZAmplitude(CMeasure(m_tMaximum - m_tMinimum, GetZUnit()));
}

void CImageSTM::NormalizeZUnit()
{
    const CMeasure amplitude = GetZAmplitude();
    const CMeasure normalized = amplitude.GetNormalized();
    if (amplitude.GetUnit() == normalized.GetUnit())
        return;
    const double factor =
        ConvertUnitFactor(amplitude.GetUnit().GetString(), normalized.GetUnit().GetString());
    if (factor == -1.0)
        return;
    ScaleData(factor);
    SetZAmplitude(normalized);
}

bool CImageSTM::AreUnitsCompatible() const
{
    const CString zUnit = GetZUnit();
    return ConvertUnitFactor(GetXAmplitude().GetUnit().GetString(), zUnit.GetString()) != -1.0 &&
           ConvertUnitFactor(GetYAmplitude().GetUnit().GetString(), zUnit.GetString()) != -1.0;
}

void CImageSTM::CopyLimits(const CImageSTM* pOther)
{
    if (!pOther)
        return;
    m_tMinimum = pOther->m_tMinimum;
    m_tMaximum = pOther->m_tMaximum;
}

double CImageSTM::GetDSPVoltageRange() const
{
    if (!m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_DSP_VOLTAGE_RANGE))
        return DEFAULT_DSP_VOLTAGE_RANGE;
    return m_pHeader->GetMeasure(SECTION_MISCELLANEOUS, KEY_DSP_VOLTAGE_RANGE).GetValue(UNIT_VOLT);
}

double CImageSTM::GetDSPRangeFactor() const
{
    const double range = GetDSPVoltageRange();
    // A damaged header must not turn the creep correction's gain into an infinity.
    return DSP_RANGE_FACTOR_VOLTS / (range > 0.0 ? range : DEFAULT_DSP_VOLTAGE_RANGE);
}

double CImageSTM::GetXYGain() const
{
    return m_pHeader->GetNumber(SECTION_CONTROL, KEY_XY_GAIN);
}

bool CImageSTM::IsLinearCalibrationImage() const
{
    return m_pHeader->GetBool(SECTION_GENERAL_INFO, KEY_LINEAR_CALIBRATION_IMAGE);
}

void CImageSTM::SetLinearCalibrationImage()
{
    m_pHeader->SetBool(SECTION_GENERAL_INFO, KEY_LINEAR_CALIBRATION_IMAGE, true);
}

bool CImageSTM::IsSTMHead() const
{
    return GetHeadType() == HEAD_STM;
}

bool CImageSTM::IsAFMHead() const
{
    return GetHeadType() == HEAD_AFM;
}

void CImageSTM::ClampPosition(int* pColumn, int* pRow) const
{
    if (pColumn)
    {
        if (*pColumn > GetColumns() - 1)
            *pColumn = GetColumns() - 1;
        if (*pColumn < 0)
            *pColumn = 0;
    }
    if (pRow)
    {
        if (*pRow > GetRows() - 1)
            *pRow = GetRows() - 1;
        if (*pRow < 0)
            *pRow = 0;
    }
}

int CImageSTM::IsInside(int column, int row) const
{
    return column >= 0 && column < GetColumns() && row >= 0 && row < GetRows() ? 1 : 0;
}

bool CImageSTM::HasMinimumSize() const
{
    return GetRows() >= 2 && GetColumns() >= 2;
}
