#include "spectroscopy/SpectroscopyRepresentationSettingsPage.h"

#include <new>

#include "foundation/IniFile.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";

struct BoolBox_t
{
    int nID;
    const char* pszKey;
};

constexpr BoolBox_t BOXES[] = {
    {IDC_CHECK_SHOW_ALL_CURVES_IN_AREA, "Show all curves in spectroscopy area's process"},
    {IDC_CHECK_USE_TOPOGRAPHY_IN_FZ, "Use topography information when extracting FZ curves"},
};
} // namespace

IMPLEMENT_DYNCREATE(CSpectroscopyRepresentationSettingsPage)

CSpectroscopyRepresentationSettingsPage::CSpectroscopyRepresentationSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_SPECTROSCOPY_REPRESENTATION_SETTINGS)
{
    SetCaption("Spectroscopy Imaging Settings");
    SetTemplateInDialogUnits(
        262, 362,
        {{"Button", " Area's Process Settings: ", BS_GROUPBOX, 7, 35, 248, 43, 0},
         {"Button", "Show all curves in area's spectroscopy processes", BS_AUTOCHECKBOX | WS_TABSTOP, 24, 53,
          226, 10, IDC_CHECK_SHOW_ALL_CURVES_IN_AREA},
         {"Button", "Use topography information when extracting FZ curves", BS_AUTOCHECKBOX | WS_TABSTOP, 24,
          87, 233, 10, IDC_CHECK_USE_TOPOGRAPHY_IN_FZ}});
}

BOOL CSpectroscopyRepresentationSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    CIniFile* pIni = GetIniFile();
    for (const BoolBox_t& box : BOXES)
    {
        CheckDlgButton(box.nID, pIni && pIni->GetBool(SECTION, box.pszKey) ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

void CSpectroscopyRepresentationSettingsPage::OnOK()
{
    if (CIniFile* pIni = GetIniFile())
    {
        for (const BoolBox_t& box : BOXES)
            pIni->SetBool(SECTION, box.pszKey, IsDlgButtonChecked(box.nID) == BST_CHECKED);
        pIni->Save();
    }
    CPropertyPageResizing::OnOK();
}
