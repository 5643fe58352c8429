#include "data/ImageCits.h"

#include <cmath>
#include <limits>
#include <new>

#include "data/Curve.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

namespace
{
CString BiasKey(int iIndex)
{
    CString key;
    key.Format("Image %03d", iIndex);
    return key;
}

// A header number as a count; 0 for one that is not a number or beyond the int range.
int CountOf(double lfValue)
{
    if (!std::isfinite(lfValue) || lfValue < std::numeric_limits<int>::min() ||
        lfValue > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(std::trunc(lfValue));
}
} // namespace

CGraph* CImageCits::CreateObject()
{
    return new (std::nothrow) CImageCits;
}

CImageSpectroscopyImaging* CImageCits::Clone() const
{
    auto* pClone = new (std::nothrow) CImageCits;
    if (pClone)
        pClone->CopyFrom(this);
    return pClone;
}

void CImageCits::SetSize(int iRows, int iColumns)
{
    m_pHeader->RemoveKey(SECTION_GENERAL_INFO, KEY_NUMBER_OF_ROWS);
    m_pHeader->RemoveKey(SECTION_GENERAL_INFO, KEY_NUMBER_OF_COLUMNS);
    CImageSpectroscopyImaging::SetSize(iRows, iColumns);
}

int CImageCits::GetNumberOfPointsPerRamp() const
{
    if (!m_pHeader->HasKey(SECTION_GENERAL_INFO, KEY_POINTS_PER_IV))
        return CImageSpectroscopyImaging::GetNumberOfPointsPerRamp();
    const int iPoints = CountOf(m_pHeader->GetNumber(SECTION_GENERAL_INFO, KEY_POINTS_PER_IV));
    if (iPoints < 1 || iPoints > MAX_POINTS_PER_RAMP)
    {
        LogMessage("[CImageCits::GetNumberOfPointsPerRamp] %d points per IV are refused (1 to %d)", iPoints,
                   MAX_POINTS_PER_RAMP);
        return iPoints;
    }
    Converting()->SetNumberOfPointsPerRamp(iPoints);
    return iPoints;
}

BOOL CImageCits::SetNumberOfPointsPerRamp(int iPoints)
{
    m_pHeader->RemoveKey(SECTION_GENERAL_INFO, KEY_POINTS_PER_IV);
    return CImageSpectroscopyImaging::SetNumberOfPointsPerRamp(iPoints);
}

CMeasure CImageCits::GetSpectroscopyAmplitude() const
{
    if (!m_pHeader->HasKey(SECTION_GENERAL_INFO, KEY_CURRENT_AMPLITUDE))
        return CImageSpectroscopyImaging::GetSpectroscopyAmplitude();
    const CMeasure amplitude = m_pHeader->GetMeasure(SECTION_GENERAL_INFO, KEY_CURRENT_AMPLITUDE);
    Converting()->SetSpectroscopyAmplitude(amplitude);
    return amplitude;
}

void CImageCits::SetSpectroscopyAmplitude(const CMeasure& amplitude)
{
    m_pHeader->RemoveKey(SECTION_GENERAL_INFO, KEY_CURRENT_AMPLITUDE);
    CImageSpectroscopyImaging::SetSpectroscopyAmplitude(amplitude);
}

CMeasure CImageCits::GetRampValue(int iIndex) const
{
    if (!m_pHeader->HasKey(SECTION_BIAS_LIST, BiasKey(iIndex)))
        return CImageSpectroscopyImaging::GetRampValue(iIndex);
    const CMeasure bias = m_pHeader->GetMeasure(SECTION_BIAS_LIST, BiasKey(iIndex));
    Converting()->SetRampValue(iIndex, bias);
    return bias;
}

void CImageCits::SetRampValue(int iIndex, const CMeasure& value)
{
    m_pHeader->RemoveKey(SECTION_BIAS_LIST, BiasKey(iIndex));
    CImageSpectroscopyImaging::SetRampValue(iIndex, value);
}

CString CImageCits::GetScanningMode() const
{
    return SCANNING_MODE_CITS;
}

void CImageCits::SetCurveAxes(CCurve* pCurve) const
{
    if (!pCurve)
        return;
    pCurve->SetXUnit(GetRampValue(0).GetUnit(true));
    pCurve->SetXAxisText(CFormattedString("V[#x]", true));
    pCurve->SetYUnit(GetSpectroscopyAmplitude().GetUnit(true));
    pCurve->SetYAxisText(CFormattedString("I[#y]", true));
}
