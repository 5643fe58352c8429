#include "shell/DialogCommentsSession.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"

CDialogCommentsSession::CDialogCommentsSession(CString* pstrComments, bool bEditable, CWnd* pParentWnd)
    : CDialogResizing(IDD_DIALOG_COMMENTS_SESSION, pParentWnd), m_pstrComments(pstrComments),
      m_bEditable(bEditable)
{
    SetTemplateInDialogUnits(
        260, 170,
        {{"RICHEDIT", "", ES_MULTILINE | WS_VSCROLL | WS_TABSTOP, 7, 7, 246, 132, IDC_RICHEDIT_COMMENTS},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 149, 148, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 203, 148, 50, 14, IDCANCEL}});
}

void CDialogCommentsSession::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RICHEDIT_COMMENTS, m_strComments);
}

BOOL CDialogCommentsSession::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Comments");
    m_strComments = m_pstrComments ? *m_pstrComments : CString();
    UpdateData(FALSE);
    auto* pEdit = dynamic_cast<CRichEditCtrl*>(GetDlgItem(IDC_RICHEDIT_COMMENTS));
    if (pEdit)
    {
        if (!m_bEditable)
            pEdit->SetReadOnly(TRUE);
        pEdit->SetBackgroundColor(FALSE, COMMENTS_BACKGROUND);
    }
    return TRUE;
}

void CDialogCommentsSession::OnOK()
{
    UpdateData(TRUE);
    if (m_pstrComments)
        *m_pstrComments = m_strComments;
    EndDialog(IDOK);
}
