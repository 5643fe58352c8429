#include "console/DialogSavingOptionsWizard.h"

#include "acquisition/SavingOptions.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr char NUMBER_RESTART[] = "0000";
constexpr char TEXT_NO_NAME[] = "You did not specify a name";
constexpr char TEXT_CREATE_FOLDER[] = "The folder %s does not exist. Do you want to create it?";
constexpr char TEXT_FOLDER_NOT_CREATED[] = "The specified folder could not be created.";
constexpr char TEXT_INVALID_FOLDER[] = "Invalid folder name ";
constexpr char TEXT_NOT_A_FULL_PATH[] = "The folder must be given from the root";
constexpr char TEXT_INVALID_NAME[] = "The name cannot be used for a file";
constexpr DWORD EDIT_STYLE = WS_BORDER | WS_TABSTOP;
} // namespace

BEGIN_MESSAGE_MAP(CDialogSavingOptionsWizard, CZoltDialog)
ON_COMMAND(IDC_BUTTON_SAVING_OPTIONS_OK, &CDialogSavingOptionsWizard::OnButtonOk)
ON_COMMAND(IDC_BUTTON_SAVING_OPTIONS_SELECT_FOLDER, &CDialogSavingOptionsWizard::OnSelectFolder)
END_MESSAGE_MAP()

CDialogSavingOptionsWizard::CDialogSavingOptionsWizard(UINT nIDTemplate, CWnd* pParentWnd)
    : CZoltDialog(nIDTemplate ? nIDTemplate : IDD_DIALOG_SAVING_OPTIONS_WIZARD, pParentWnd),
      m_strNumber(NUMBER_RESTART)
{
    if (const CSavingOptions* pOptions = GetSavingOptions())
    {
        m_strName = pOptions->GetName();
        m_strFolder = pOptions->GetFolder();
    }
    if (m_nIDTemplate != IDD_DIALOG_SAVING_OPTIONS_WIZARD)
        return;
    SetTemplateInDialogUnits(
        250, 80,
        {{"Static", "Selected Folder:", 0, 7, 9, 60, 8, IDC_STATIC},
         {"Edit", "", EDIT_STYLE, 70, 7, 150, 12, IDC_EDIT_SAVING_OPTIONS_FOLDER},
         {"Button", "...", WS_TABSTOP, 224, 7, 19, 12, IDC_BUTTON_SAVING_OPTIONS_SELECT_FOLDER},
         {"Static", "Selected Name: ", 0, 7, 29, 60, 8, IDC_STATIC},
         {"Edit", "", EDIT_STYLE, 70, 27, 150, 12, IDC_EDIT_SAVING_OPTIONS_NAME},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 139, 59, 50, 14, IDC_BUTTON_SAVING_OPTIONS_OK},
         {"Button", "Cancel", WS_TABSTOP, 193, 59, 50, 14, IDCANCEL}});
}

void CDialogSavingOptionsWizard::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_SAVING_OPTIONS_NAME, m_strName);
}

BOOL CDialogSavingOptionsWizard::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(m_nIDTemplate == IDD_DIALOG_SAVING_OPTIONS_WIZARD ? "Continuous Saving Options"
                                                                    : "Saving Options");
    SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_FOLDER, m_strFolder);
    return TRUE;
}

void CDialogSavingOptionsWizard::OnButtonOk()
{
    OnOK();
}

void CDialogSavingOptionsWizard::OnSelectFolder()
{
    CString strChosen;
    if (!BrowseForFolder(this, m_strFolder, &strChosen))
        return;
    m_strFolder = strChosen;
    SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_FOLDER, m_strFolder);
}

CString CDialogSavingOptionsWizard::GetNumberToStore() const
{
    return NUMBER_RESTART;
}

BOOL CDialogSavingOptionsWizard::CheckAndStore()
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_strName.IsEmpty())
    {
        ShowMessageBox(TEXT_NO_NAME, MB_ICONEXCLAMATION);
        return FALSE;
    }
    GetDlgItemText(IDC_EDIT_SAVING_OPTIONS_FOLDER, m_strFolder);
    CString strFolder = m_strFolder;
    strFolder.Replace('\\', '/');
    // The options never save relative to wherever the process happens to be.
    if (strFolder.IsEmpty() || strFolder[0] != '/')
    {
        ShowMessageBox(TEXT_INVALID_FOLDER + m_strFolder + "\n" + TEXT_NOT_A_FULL_PATH, MB_ICONERROR | MB_OK);
        return FALSE;
    }
    if (!FileExists(strFolder) && !IsFolder(strFolder))
    {
        CString strQuestion;
        strQuestion.Format(TEXT_CREATE_FOLDER, m_strFolder.GetString());
        if (ShowMessageBox(strQuestion, MB_OKCANCEL) != IDOK)
            return FALSE;
        if (!CreateFolderPath(strFolder))
        {
            ShowMessageBox(TEXT_FOLDER_NOT_CREATED, MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    if (!IsValidFileName(m_strName, strFolder, true))
        return FALSE;
    if (!CSavingOptions::IsAcceptableName(m_strName))
    {
        ShowMessageBox(TEXT_INVALID_NAME, MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_strNumber = GetNumberToStore();
    if (CSavingOptions* pOptions = GetSavingOptions())
    {
        pOptions->SetName(m_strName);
        pOptions->SetNumber(m_strNumber);
        pOptions->SetFolder(strFolder);
    }
    PostSavingNumberChanged();
    return TRUE;
}

void CDialogSavingOptionsWizard::OnOK()
{
    if (CheckAndStore())
        EndAccepted();
}

void CDialogSavingOptionsWizard::EndAccepted()
{
    EndParentDialog();
    EndDialog(IDOK);
}

void CDialogSavingOptionsWizard::OnCancel()
{
    m_bCancelled = true;
    EndParentDialog();
    EndDialog(IDCANCEL);
}

void CDialogSavingOptionsWizard::EndParentDialog()
{
    if (auto* pParent = dynamic_cast<CDialog*>(m_pParentWnd); pParent && pParent->IsModal())
        pParent->EndDialog(IDOK);
}
