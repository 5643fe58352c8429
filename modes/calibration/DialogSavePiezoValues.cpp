#include "modes/calibration/DialogSavePiezoValues.h"

#include "acquisition/PiezoFile.h"
#include "controls/ControlHelpers.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogSavePiezoValues, CZoltDialog)
ON_COMMAND(IDC_BUTTON_SAVE_PIEZO_VALUES_OK, &CDialogSavePiezoValues::OnSave)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_SAVE_PIEZO, &CDialogSavePiezoValues::OnNameChosen)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_SAVE_PIEZO, &CDialogSavePiezoValues::OnNameChosen)
END_MESSAGE_MAP()

CDialogSavePiezoValues::CDialogSavePiezoValues(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_SAVE_PIEZO_VALUES, pParent)
{
    SetTemplateInDialogUnits(
        150, 150,
        {{"ListBox", "", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 136,
          100, IDC_LIST_SAVE_PIEZO},
         {"Static", "Name:", 0, 7, 116, 25, 8, IDC_STATIC},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 34, 114, 109, 12, IDC_EDIT_PIEZO_NAME},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 37, 130, 50, 14, IDC_BUTTON_SAVE_PIEZO_VALUES_OK},
         {"Button", "Close", WS_TABSTOP, 93, 130, 50, 14, IDCANCEL}});
}

void CDialogSavePiezoValues::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(IDC_LIST_SAVE_PIEZO), m_listNames);
    DDX_Text(pDX, static_cast<int>(IDC_EDIT_PIEZO_NAME), m_strName);
}

BOOL CDialogSavePiezoValues::OnInitDialog()
{
    const CPiezoFile* pFile = GetPiezoFile();
    const CStringsArray arrNames = pFile ? pFile->GetSections() : CStringsArray();
    m_strName = arrNames.GetSize() > 0 ? arrNames[0] : CString();
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    for (int i = 0; i < arrNames.GetSize(); ++i)
        m_listNames.AddString(arrNames[i]);
    SetListBoxHorizontalExtent(&m_listNames);
    return TRUE;
}

void CDialogSavePiezoValues::OnNameChosen()
{
    const int iSel = m_listNames.GetCurSel();
    if (iSel < 0)
        return;
    m_listNames.GetText(iSel, m_strName);
    SetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), m_strName);
}

void CDialogSavePiezoValues::OnSave()
{
    CPiezoFile* pFile = GetPiezoFile();
    UpdateData(TRUE);
    // The file asks before it overwrites a name and refuses an empty one; the dialog then stays.
    if (pFile && pFile->StoreSet(m_strName))
        EndDialog(IDOK);
}
