#include "console/Layer.h"

#include "platform/ui/DC.h"

BOOL CLayer::Draw(CDC* /*pDC*/, int /*iLeft*/, int /*iTop*/, int /*iRight*/, int /*iBottom*/,
                  BOOL /*bSingleLine*/, int /*iLine*/)
{
    return m_bActive ? TRUE : FALSE;
}

void CLayer::Place()
{
    GetRect(&m_rect);
}

BOOL CLayer::DrawClipped(CDC* pDC, BOOL bSingleLine, int iLine)
{
    if (!pDC || !m_bActive)
        return FALSE;
    const int iSaved = pDC->SaveDC();
    pDC->IntersectClipRect(m_rect.left, m_rect.top, m_rect.right + 1, m_rect.bottom + 1);
    const BOOL bDrawn = Draw(pDC, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, bSingleLine, iLine);
    pDC->RestoreDC(iSaved);
    return bDrawn;
}
