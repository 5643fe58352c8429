#include "data/GraphicLayerContours.h"

#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"

namespace
{
void WritePixel(BYTE* pPixel, COLORREF color)
{
    pPixel[0] = GetBValue(color);
    pPixel[1] = GetGValue(color);
    pPixel[2] = GetRValue(color);
}
} // namespace

CGraphicLayerContours::CGraphicLayerContours(CString name) : CGraphicLayer(name)
{
    m_bActive = FALSE;
}

CGraphicLayerContours::CGraphicLayerContours(const CGraphicLayerContours* pSource) : CGraphicLayer(pSource)
{
    if (!pSource)
        return;
    m_pView = pSource->m_pView;
    m_nContours = pSource->m_nContours;
    m_crLine = pSource->m_crLine;
    m_crBackground = pSource->m_crBackground;
    m_bShowImage = pSource->m_bShowImage;
}

void CGraphicLayerContours::WriteToHeader(CImageHeader* pHeader, int index)
{
    if (!pHeader)
        return;
    CString count;
    count.Format("%s %d;", ITEM_NUMBER_OF_CONTOURS, m_nContours);
    pHeader->SetString(SECTION, GetLayerKey(index), CString(ITEM_NAME) + m_strName + "; " + count);
}

void CGraphicLayerContours::ReadFromHeader(CImageHeader*, CString description)
{
    const CString name = GetItem(description, ITEM_NAME);
    m_strName = name.IsEmpty() ? CString(LAYER_NAME_CONTOURS) : name;
    const CString count = GetItem(description, ITEM_NUMBER_OF_CONTOURS);
    int nContours = DEFAULT_CONTOURS;
    if (!count.IsEmpty())
    {
        const double lfCount = std::trunc(StringToDouble(count));
        if (!(lfCount >= 0.0 && lfCount <= MAX_CONTOURS))
        {
            LogMessage("[CGraphicLayerContours::ReadFromHeader] Number of contours \"%s\" refused; %d kept",
                       count.GetString(), m_nContours);
            return;
        }
        nContours = static_cast<int>(lfCount);
    }
    m_nContours = nContours;
    // Levels of another count are stale.
    m_bLevelsComputed = false;
}

void CGraphicLayerContours::ComputeLevels()
{
    m_arrLevels.RemoveAll();
    const int nContours = m_nContours < 0 ? 0 : (m_nContours > MAX_CONTOURS ? MAX_CONTOURS : m_nContours);
    const double step = (m_lfMax - m_lfMin) / (nContours + 1);
    try
    {
        m_arrLevels.Add(m_lfMin);
        for (int k = 1; k <= nContours; ++k)
            m_arrLevels.Add(m_lfMin + k * step);
        m_arrLevels.Add(m_lfMax);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphicLayerContours::ComputeLevels] Out of memory for %d levels", nContours + 2);
        m_arrLevels.RemoveAll();
    }
}

void CGraphicLayerContours::GetPixelColor(BYTE* pBits, int pixelIndex, int row, int byteOffset, int rowWidth)
{
    if (!pBits || !m_pMatrix)
        return;
    if (!m_bLevelsComputed)
    {
        m_bLevelsComputed = true;
        if (m_pImage)
            SetExtremes(m_pImage->GetMinimum(), m_pImage->GetMaximum());
        ComputeLevels();
    }
    const int column = rowWidth - pixelIndex - 1;
    if (row < 0 || row >= m_pMatrix->GetHeight() || column < 0 || column >= m_pMatrix->GetWidth())
        return;
    const double value = (*m_pMatrix)[row][column];
    for (const double level : m_arrLevels)
    {
        if (level >= value && IsOnContour(*m_pMatrix, column, row, level))
        {
            WritePixel(pBits + byteOffset, m_crLine);
            return;
        }
    }
    if (!m_bShowImage)
        WritePixel(pBits + byteOffset, m_crBackground);
}

bool CGraphicLayerContours::IsOnContour(const CMx<double>& matrix, int column, int row, double level)
{
    const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : offsets)
    {
        const int c = column + offset[0];
        const int r = row + offset[1];
        if (c >= 0 && c < matrix.GetWidth() && r >= 0 && r < matrix.GetHeight() && matrix[r][c] > level)
            return true;
    }
    return false;
}
