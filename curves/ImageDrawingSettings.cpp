#include "curves/ImageDrawingSettings.h"

#include "data/ZoltImage.h"

double CImageDrawingSettings::GetMinX(int xType, int yType) const
{
    return m_pImage ? 0.0 : CDrawingSettings::GetMinX(xType, yType);
}

double CImageDrawingSettings::GetMinY(int xType, int yType) const
{
    return m_pImage ? 0.0 : CDrawingSettings::GetMinY(xType, yType);
}

double CImageDrawingSettings::GetMaxX(int xType, int yType) const
{
    if (!m_pImage)
        return CDrawingSettings::GetMaxX(xType, yType);
    // An empty unit asks for the value in the measure's own unit.
    return m_pImage->GetXAmplitude().GetValue("");
}

double CImageDrawingSettings::GetMaxY(int xType, int yType) const
{
    if (!m_pImage)
        return CDrawingSettings::GetMaxY(xType, yType);
    return m_pImage->GetYAmplitude().GetValue("");
}
