#include "data/GraphicLayerCenters.h"

#include <algorithm>
#include <cmath>

#include "foundation/Rounding.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

CGraphicLayerCenters::CGraphicLayerCenters(CString name) : CGraphicLayer(name) {}

CGraphicLayerCenters::CGraphicLayerCenters(const CGraphicLayerCenters* pSource)
{
    if (!pSource)
        return;
    m_bActive = pSource->m_bActive;
    m_crColor = pSource->m_crColor;
    m_arrCenters = pSource->m_arrCenters;
    m_nWidth = pSource->m_nWidth;
    m_nHeight = pSource->m_nHeight;
    m_strName = pSource->m_strName;
}

void CGraphicLayerCenters::SetNumberOfCenters(int n)
{
    m_arrCenters.assign(std::max(n, 0), CRealPoint(0.0, 0.0));
}

POINT CGraphicLayerCenters::ToPixel(double x, double y) const
{
    return {RoundToNearestInt((m_nWidth - 1) * (1.0 - x)), RoundToNearestInt((m_nHeight - 1) * (1.0 - y))};
}

int CGraphicLayerCenters::GetArmLength(int width, int height) const
{
    const int k = std::max(20, 5 * static_cast<int>(std::sqrt(static_cast<double>(m_arrCenters.size()))));
    return std::max(1, std::min(width, height) / k);
}

void CGraphicLayerCenters::Draw(CDC* pDC, SIZE size, int, int, int)
{
    if (!m_bActive || !pDC)
        return;
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    if (m_arrCenters.empty())
        return;
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(0, 0, m_nWidth, m_nHeight);
    CPen pen(PS_SOLID, 1, m_crColor);
    pDC->SelectObject(&pen);
    const int a = GetArmLength(m_nWidth, m_nHeight);
    for (const CRealPoint& point : m_arrCenters)
    {
        const POINT pixel = ToPixel(point.x, point.y);
        pDC->MoveTo(pixel.x, pixel.y - a);
        pDC->LineTo(pixel.x, pixel.y + a + 1);
        pDC->MoveTo(pixel.x - a, pixel.y);
        pDC->LineTo(pixel.x + a + 1, pixel.y);
    }
    pDC->RestoreDC(saved);
}

void CGraphicLayerCenters::DrawScaled(CDC*, int width, int height, CCommonSTMViewInterface*, int, int)
{
    m_nWidth = width;
    m_nHeight = height;
}
