#include "formats/DialogHeuristicOpenManageConfiguration.h"

#include "controls/ControlHelpers.h"
#include "files/HeuristicLayout.h"
#include "formats/DialogHeuristicOpen.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogHeuristicOpenManageConfiguration, CDialogResizing)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_CONFIGURATIONS,
           &CDialogHeuristicOpenManageConfiguration::OnSelectConfiguration)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_CONFIGURATIONS, &CDialogHeuristicOpenManageConfiguration::OnOK)
ON_CONTROL(LBN_KILLFOCUS, IDC_LIST_CONFIGURATIONS, &CDialogHeuristicOpenManageConfiguration::OnLeaveList)
ON_COMMAND(IDC_CHECK_ASSOC_EXT, &CDialogHeuristicOpenManageConfiguration::OnAssociate)
END_MESSAGE_MAP()

namespace
{
constexpr const char* KEY_EXTENSION = "Extension";
constexpr const char* KEY_FIXED_NUMBERS = "Fixed number of points and images";
constexpr const char* NAME_NEEDED = "A name is needed";

const char* ModeText(int iMode)
{
    switch (iMode)
    {
    case CDialogHeuristicOpenManageConfiguration::MODE_SAVE:
        return "Save";
    case CDialogHeuristicOpenManageConfiguration::MODE_LOAD:
        return "Load";
    default:
        return "Remove";
    }
}
} // namespace

CDialogHeuristicOpenManageConfiguration::CDialogHeuristicOpenManageConfiguration(
    CDialogHeuristicOpen* pParent, CIniFile* pSettings, int iMode)
    : CDialogResizing(IDD_DIALOG_HEURISTIC_OPEN_MANAGE_CONFIGURATION, pParent), m_pHeuristicOpen(pParent),
      m_pSettings(pSettings), m_iMode(iMode)
{
    SetTemplateInDialogUnits(
        220, 190,
        {{"Static", "Configurations:", SS_LEFT, 7, 7, 100, 8, IDC_STATIC},
         {"ListBox", "", LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 7, 18, 206,
          70, IDC_LIST_CONFIGURATIONS},
         {"Static", "Name:", SS_LEFT, 7, 96, 30, 8, IDC_STATIC},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 40, 94, 173, 12, IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME},
         {"Button", "Selected configuration", BS_GROUPBOX, 7, 112, 206, 52,
          IDC_STATIC_SELECTED_CONFIGURATION},
         {"Button", "Associate extensions: (comma separated)", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 124, 190, 10,
          IDC_CHECK_ASSOC_EXT},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 14, 136, 190, 12, IDC_EDIT_HEURISTIC_EXT},
         {"Button", "Fixed number of points and images", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 150, 190, 10,
          IDC_CHECK_HEURISTIC_CONFIG_FIXED_POINTS},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 110, 170, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 163, 170, 50, 14, IDCANCEL}});
}

BOOL CDialogHeuristicOpenManageConfiguration::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetDlgItemText(IDC_EDIT_HEURISTIC_EXT, "");
    if (auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST_CONFIGURATIONS)))
    {
        const CStringsArray sections = m_pSettings ? m_pSettings->GetSections() : CStringsArray();
        for (int i = 0; i < sections.GetSize(); ++i)
            pList->AddString(sections[i]);
        // A long name scrolls into view.
        SetListBoxHorizontalExtent(pList);
    }
    SetWindowText(ModeText(m_iMode));
    SetDlgItemText(IDOK, ModeText(m_iMode));
    if (CWnd* pExtension = GetDlgItem(IDC_EDIT_HEURISTIC_EXT))
        pExtension->EnableWindow(FALSE);
    // Only a saving binds extensions and fixed numbers: loading and removing fold them away.
    AddPanel(IDC_STATIC_SELECTED_CONFIGURATION, m_iMode == MODE_SAVE, false);
    return TRUE;
}

CString CDialogHeuristicOpenManageConfiguration::GetName() const
{
    CString name;
    GetDlgItemText(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME, name);
    return name.Trim();
}

void CDialogHeuristicOpenManageConfiguration::OnSelectConfiguration()
{
    auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST_CONFIGURATIONS));
    if (!pList || pList->GetCurSel() < 0)
        return;
    CString name;
    pList->GetText(pList->GetCurSel(), name);
    SetDlgItemText(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME, name);
    if (m_iMode != MODE_SAVE || !m_pSettings)
        return;
    const CString extensions = m_pSettings->CParametersFile::GetString(name, KEY_EXTENSION);
    if (!extensions.IsEmpty())
    {
        CheckDlgButton(IDC_CHECK_ASSOC_EXT, 1);
        SetDlgItemText(IDC_EDIT_HEURISTIC_EXT, extensions);
        OnAssociate();
    }
    if (m_pSettings->HasKey(name, KEY_FIXED_NUMBERS) &&
        m_pSettings->CParametersFile::GetBool(name, KEY_FIXED_NUMBERS))
        CheckDlgButton(IDC_CHECK_HEURISTIC_CONFIG_FIXED_POINTS, 1);
}

// The name taken from the list stays in the name edit; the list shows no choice once left.
void CDialogHeuristicOpenManageConfiguration::OnLeaveList()
{
    if (auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST_CONFIGURATIONS)))
        pList->SetCurSel(-1);
}

void CDialogHeuristicOpenManageConfiguration::OnAssociate()
{
    if (CWnd* pExtension = GetDlgItem(IDC_EDIT_HEURISTIC_EXT))
        pExtension->EnableWindow(IsDlgButtonChecked(IDC_CHECK_ASSOC_EXT) ? TRUE : FALSE);
}

void CDialogHeuristicOpenManageConfiguration::OnOK()
{
    const CString name = GetName();
    if (name.IsEmpty())
    {
        ShowMessageBox(NAME_NEEDED, MB_ICONERROR);
        return;
    }
    if (!m_pSettings || !m_pHeuristicOpen)
        return;
    switch (m_iMode)
    {
    case MODE_SAVE:
    {
        if (m_pSettings->HasKey(name, "Data type") &&
            ShowMessageBox("Do you really want to overwrite this configuration?",
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        m_pHeuristicOpen->SaveConfiguration(name, m_pSettings);
        CString extensions;
        if (IsDlgButtonChecked(IDC_CHECK_ASSOC_EXT))
            GetDlgItemText(IDC_EDIT_HEURISTIC_EXT, extensions);
        m_pSettings->SetString(name, KEY_EXTENSION, extensions);
        m_pSettings->SetBool(name, KEY_FIXED_NUMBERS,
                             IsDlgButtonChecked(IDC_CHECK_HEURISTIC_CONFIG_FIXED_POINTS) != 0);
        break;
    }
    case MODE_LOAD:
    {
        HeuristicConfiguration_t config;
        LoadConfiguration(m_pSettings, name, &config);
        m_pHeuristicOpen->ShowConfiguration(config);
        break;
    }
    default:
        if (ShowMessageBox("Are you sure that you will like to remove this heuristic configuration?",
                           MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_pSettings->RemoveSection(name);
        break;
    }
    EndDialog(IDOK);
}
