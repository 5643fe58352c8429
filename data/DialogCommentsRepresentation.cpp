#include "data/DialogCommentsRepresentation.h"

#include "foundation/ParametersFile.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"

CDialogCommentsRepresentation::CDialogCommentsRepresentation(CParametersFile** ppHeader,
                                                             const CString& strSection, const CString& strKey,
                                                             BOOL bEditable, CWnd* pParentWnd)
    : CDialogResizing(IDD_DIALOG_COMMENTS_REPRESENTATION, pParentWnd), m_ppHeader(ppHeader),
      m_strSection(strSection), m_strKey(strKey), m_bEditable(bEditable)
{
    SetTemplateInDialogUnits(
        164, 102,
        {{"RICHEDIT", "", ES_MULTILINE | WS_VSCROLL | WS_TABSTOP, 3, 2, 159, 80, IDC_RICHEDIT_COMMENTS},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 85, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 84, 85, 50, 14, IDCANCEL}});
}

void CDialogCommentsRepresentation::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RICHEDIT_COMMENTS, m_strText);
}

BOOL CDialogCommentsRepresentation::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Comments");
    CParametersFile* pHeader = GetHeader();
    m_strText = pHeader ? pHeader->GetString(m_strSection, m_strKey, "String", true) : CString();
    UpdateData(FALSE);
    if (auto* pEdit = dynamic_cast<CRichEditCtrl*>(GetDlgItem(IDC_RICHEDIT_COMMENTS)))
    {
        if (!m_bEditable)
            pEdit->SetReadOnly(TRUE);
        pEdit->SetBackgroundColor(FALSE, COMMENTS_BACKGROUND);
    }
    return TRUE;
}

void CDialogCommentsRepresentation::OnOK()
{
    UpdateData(TRUE);
    if (CParametersFile* pHeader = GetHeader())
        pHeader->SetString(m_strSection, m_strKey, m_strText);
    EndDialog(IDOK);
}
