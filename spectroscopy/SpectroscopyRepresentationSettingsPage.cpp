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
        {{"Button", "Show all curves in spectroscopy area's process", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10,
          240, 12, IDC_CHECK_SHOW_ALL_CURVES_IN_AREA},
         {"Button", "Use topography information when extracting FZ curves", BS_AUTOCHECKBOX | WS_TABSTOP, 10,
          28, 240, 12, IDC_CHECK_USE_TOPOGRAPHY_IN_FZ}});
}

BOOL CSpectroscopyRepresentationSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    CIniFile* pIni = GetIniFile();
    for (const BoolBox_t& box : BOXES)
    {
        const bool bOn = pIni && pIni->GetString(SECTION, box.pszKey, "Bool", false).MakeLower() == "yes";
        CheckDlgButton(box.nID, bOn ? BST_CHECKED : BST_UNCHECKED);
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
