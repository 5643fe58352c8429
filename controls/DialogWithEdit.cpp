#include "controls/DialogWithEdit.h"

#include "platform/ui/Edit.h"
#include "resources/Resource.h"

CDialogWithEdit::CDialogWithEdit(const CString& strTitle, const CString& strLabel, CWnd* pParentWnd,
                                 const CString& strText)
    : CZoltDialog(IDD_DIALOG_WITH_EDIT, pParentWnd), m_strText(strText), m_strTitle(strTitle),
      m_strLabel(strLabel)
{
    SetTemplateInDialogUnits(186, 76,
                             {{"Static", "", SS_LEFT, 7, 7, 172, 18, IDC_STATIC_DIALOG_EDIT_LABEL},
                              {"Edit", "", WS_TABSTOP, 7, 28, 172, 14, IDC_EDIT_DLG_INPUT_VALUE},
                              {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 74, 55, 50, 14, IDOK},
                              {"Button", "Cancel", WS_TABSTOP, 129, 55, 50, 14, IDCANCEL}});
}

void CDialogWithEdit::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_DLG_INPUT_VALUE, m_strText);
}

BOOL CDialogWithEdit::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    SetDlgItemText(IDC_STATIC_DIALOG_EDIT_LABEL, m_strLabel);
    SetDlgItemText(IDC_EDIT_DLG_INPUT_VALUE, m_strText);
    // The caret after the last character; the field scrolls to show it.
    if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(IDC_EDIT_DLG_INPUT_VALUE)))
    {
        const int nLength = m_strText.GetLength();
        pEdit->SetSel(nLength, nLength);
        pEdit->SetFocus();
    }
    return FALSE;
}
