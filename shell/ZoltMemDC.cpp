#include "shell/ZoltMemDC.h"

CZoltMemDC::CZoltMemDC(CDC* pDC, const RECT* pRect, BOOL bCopyBackground, BOOL bUsePalette)
    : m_pDC(pDC), m_bPalette(bUsePalette)
{
    if (!m_pDC)
        return;
    if (m_pDC->IsPrinting())
    {
        m_hDC = m_pDC->m_hDC;
        m_hAttribDC = m_pDC->m_hAttribDC;
        m_bPrinting = TRUE;
        return;
    }
    m_bMemDC = TRUE;
    if (pRect)
        m_rect = *pRect;
    else
        m_pDC->GetClipBox(&m_rect);
    CreateCompatibleDC(m_pDC);
    m_bitmap.CreateCompatibleBitmap(m_pDC, m_rect.Width(), m_rect.Height());
    m_pOldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
    if (bCopyBackground)
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_pDC, m_rect.left, m_rect.top,
               SRCCOPY);
}

CZoltMemDC::~CZoltMemDC()
{
    if (!m_bMemDC)
    {
        // The printer's handles stay its own.
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                  SRCCOPY);
    if (m_pOldBitmap)
        SelectObject(m_pOldBitmap);
}
