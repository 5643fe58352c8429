#include "process/DialogRotating.h"

#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogRotating, CZoltDialog)
ON_COMMAND(ID_HORIZONTAL, &CDialogRotating::OnHorizontal)
ON_COMMAND(ID_VERTICAL, &CDialogRotating::OnVertical)
END_MESSAGE_MAP()

CDialogRotating::CDialogRotating(CWnd* pParent) : CZoltDialog(IDD_DIALOG_ROTATING, pParent)
{
    SetTemplateInDialogUnits(
        130, 48,
        {{"Button", " Rotation type ", BS_GROUPBOX, 6, 4, 118, 38, IDC_STATIC},
         {"Button", "Horizontal", BS_DEFPUSHBUTTON | WS_TABSTOP, 14, 18, 48, 16, ID_HORIZONTAL},
         {"Button", "Vertical", WS_TABSTOP, 68, 18, 48, 16, ID_VERTICAL}});
}

BOOL CDialogRotating::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Filtering Rotation");
    return TRUE;
}

void CDialogRotating::OnHorizontal()
{
    m_iRotationType = ROTATION_HORIZONTAL;
    EndDialog(IDOK);
}

void CDialogRotating::OnVertical()
{
    m_iRotationType = ROTATION_VERTICAL;
    EndDialog(IDOK);
}
