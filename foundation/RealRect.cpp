#include "foundation/RealRect.h"

void CRealRect::SetRect(double lfLeft, double lfTop, double lfRight, double lfBottom)
{
    m_ptTopLeft = CRealPoint(lfLeft, lfTop);
    m_ptBottomRight = CRealPoint(lfRight, lfBottom);
}

bool CRealRect::operator==(const CRealRect& other) const
{
    return m_ptTopLeft == other.m_ptTopLeft && m_ptBottomRight == other.m_ptBottomRight;
}
