#include "controls/PenDC.h"

CPenDC::CPenDC(CDC& dc, COLORREF crColor) : m_dc(dc), m_crColor(crColor)
{
    if (m_pen.CreatePen(PS_SOLID, 1, crColor))
        m_pOldPen = m_dc.SelectObject(&m_pen);
}

CPenDC::~CPenDC()
{
    if (m_pOldPen)
        m_dc.SelectObject(m_pOldPen);
}
