#include "console/LayerPositionAxes.h"

#include "console/PositionLineSettings.h"

BOOL CLayerPositionAxes::Prepare()
{
    const BOOL bActive = CLayerPosition::Prepare();
    if (!bActive || !m_pStyle)
        return bActive;
    const int w = GetWidth();
    const int h = GetHeight();
    const std::uint32_t uPixel = OpaquePixel(m_pStyle->m_crColor);
    DrawLine(0, h / 2, w - 1, h / 2, uPixel, m_pStyle->m_iStyle, m_pStyle->m_iWidth);
    DrawLine(w / 2, h - 1, w / 2, 0, uPixel, m_pStyle->m_iStyle, m_pStyle->m_iWidth);
    return bActive;
}
