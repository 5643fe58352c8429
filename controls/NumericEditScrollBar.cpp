#include "controls/NumericEditScrollBar.h"

#include "controls/NumericEdit.h"

BEGIN_MESSAGE_MAP(CNumericEditScrollBar, CScrollBar)
ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

BOOL CNumericEditScrollBar::AttachToEdit(int nID, CWnd* pParent, CNumericEdit* pEdit)
{
    m_pEdit = pEdit;
    return SubclassDlgItem(static_cast<UINT>(nID), pParent);
}

void CNumericEditScrollBar::HScroll(UINT nSBCode, UINT)
{
    if (!m_pEdit || (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    m_pEdit->Step(nSBCode == SB_LINERIGHT);
    if (CWnd* pParent = m_pEdit->GetParent())
        pParent->PostMessage(WM_NUMERIC_SCROLLED, 0, reinterpret_cast<LPARAM>(m_pEdit));
}
