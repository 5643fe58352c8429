#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize)
    : CDialog(nIDTemplate, nullptr), m_nIDCaption(nIDCaption), m_dwSize(dwSize)
{
}

BOOL CPropertyPage::CreatePage(CPropertySheet* pSheet)
{
    m_pParentWnd = pSheet;
    m_bFirstSetActive = TRUE;
    return CreateDialogWindow(pSheet, WS_CHILD);
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnOK() {}
