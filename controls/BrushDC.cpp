#include "controls/BrushDC.h"

CBrushDC::CBrushDC(CDC& dc, COLORREF crColor) : m_dc(dc)
{
    Select(crColor);
}

CBrushDC::~CBrushDC()
{
    if (m_pOldBrush)
        m_dc.SelectObject(m_pOldBrush);
}

void CBrushDC::SetColor(COLORREF crColor)
{
    if (m_pOldBrush)
        m_dc.SelectObject(m_pOldBrush);
    m_pOldBrush = nullptr;
    m_brush.DeleteObject();
    Select(crColor);
}

void CBrushDC::Select(COLORREF crColor)
{
    const BOOL bMade =
        crColor == CLR_NONE_BRUSH ? m_brush.CreateStockObject(NULL_BRUSH) : m_brush.CreateSolidBrush(crColor);
    if (bMade)
        m_pOldBrush = m_dc.SelectObject(&m_brush);
}
