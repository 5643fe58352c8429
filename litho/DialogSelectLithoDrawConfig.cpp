#include "litho/DialogSelectLithoDrawConfig.h"

#include <vector>

#include "foundation/FileFolderHelpers.h"
#include "resources/Resource.h"

CDialogSelectLithoDrawConfig::CDialogSelectLithoDrawConfig(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_SELECT_LITHO_DRAW_CONF, pParent)
{
    const std::vector<UnitItem_t> arrItems = {
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 7, 150, 100, IDC_COMBO_DRAW_CONF},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 28, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 90, 28, 50, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(164, 49, arrItems);
}

BOOL CDialogSelectLithoDrawConfig::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Select a litho draw configuration");
    m_combo.SubclassDlgItem(IDC_COMBO_DRAW_CONF, this);
    // The configurations with both files, lower case, once each, in the order of their start files.
    CStringArray names;
    ListLithoConfigurations(&names);
    for (int i = 0; i < names.GetSize(); ++i)
        m_combo.AddString(names[i]);
    m_combo.SetCurSel(0);
    return TRUE;
}

void CDialogSelectLithoDrawConfig::OnOK()
{
    // An empty list selects nothing: the name stays "" and the callers take it as Cancel.
    m_strSelected.Empty();
    if (const int iSelected = m_combo.GetCurSel(); iSelected >= 0)
        m_combo.GetLBText(iSelected, m_strSelected);
    CZoltDialog::OnOK();
}
