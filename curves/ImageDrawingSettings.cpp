#include "curves/ImageDrawingSettings.h"

#include <algorithm>

#include "data/ImageSTM.h"
#include "data/SizeAlignment.h"
#include "foundation/Measure.h"

CImageDrawingSettings::CImageDrawingSettings(const CImageDrawingSettings& other) : CDrawingSettings(other)
{
    SetImage(other.m_pImage);
}

void CImageDrawingSettings::SetImage(CImageSTM* pImage)
{
    m_pImage = pImage;
    UpdateExtent(EXTENT_BOTH);
}

void CImageDrawingSettings::UpdateExtent(int which)
{
    if (which != EXTENT_X && which != EXTENT_Y && which != EXTENT_BOTH)
        return;
    // An empty unit takes each measure in its own unit.
    const auto extent = [](double offset, double amplitude, double* pMin, double* pMax)
    {
        *pMin = std::min(offset, offset + amplitude);
        *pMax = std::max(offset, offset + amplitude);
    };
    if (which != EXTENT_Y)
    {
        if (m_pImage)
            extent(m_pImage->GetFastScanOffset().GetValue(""), m_pImage->GetXAmplitude().GetValue(""),
                   &m_lfMinX, &m_lfMaxX);
        else
            m_lfMinX = m_lfMaxX = 0.0;
    }
    if (which != EXTENT_X)
    {
        if (m_pImage)
            extent(m_pImage->GetSlowScanOffset().GetValue(""), m_pImage->GetYAmplitude().GetValue(""),
                   &m_lfMinY, &m_lfMaxY);
        else
            m_lfMinY = m_lfMaxY = 0.0;
    }
}

int CImageDrawingSettings::GetRightMargin(int w, int h)
{
    if (!m_pImage || m_pImage->m_sizeDrawn.cx <= 0)
        return CDrawingSettings::GetRightMargin(w, h);
    AlignSizeToFour(&w, &h);
    return w - m_pImage->m_sizeDrawn.cx - GetLeftMargin(w, h);
}

int CImageDrawingSettings::GetBottomMargin(int w, int h)
{
    if (!m_pImage || m_pImage->m_sizeDrawn.cy <= 0)
        return CDrawingSettings::GetBottomMargin(w, h);
    AlignSizeToFour(&w, &h);
    return h - m_pImage->m_sizeDrawn.cy - GetTopMargin(w, h);
}
