#include "view3d/IsoSurfaceRepresentationSettingsPage.h"

#include <new>

#include "foundation/IniFile.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";
constexpr const char* KEY_ISO_VALUE = "Initial IsoValue for IsoSurfaces";
} // namespace

IMPLEMENT_DYNCREATE(CIsoSurfaceRepresentationSettingsPage)

CIsoSurfaceRepresentationSettingsPage::CIsoSurfaceRepresentationSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_ISOSURFACE_REPRESENTATION_SETTINGS)
{
    SetCaption("SIESTA LDOS IsoSurface Settings");
    SetTemplateInDialogUnits(
        262, 362,
        {{"Static", "Initial IsoValue for IsoSurfaces :", SS_LEFT, 10, 12, 130, 10, 0},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 144, 10, 80, 12, IDC_EDIT_INITIAL_ISOVALUE}});
}

BOOL CIsoSurfaceRepresentationSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    if (CIniFile* pIni = GetIniFile())
        SetDlgItemText(IDC_EDIT_INITIAL_ISOVALUE, pIni->GetString(SECTION, KEY_ISO_VALUE, "Number", false));
    return TRUE;
}

void CIsoSurfaceRepresentationSettingsPage::OnOK()
{
    CString text;
    GetDlgItemText(IDC_EDIT_INITIAL_ISOVALUE, text);
    char* pEnd = nullptr;
    const double value = StrtodC(text.GetString(), &pEnd);
    CIniFile* pIni = GetIniFile();
    if (pIni && pEnd && pEnd != text.GetString())
    {
        pIni->SetNumber(SECTION, KEY_ISO_VALUE, value);
        pIni->Save();
    }
    CPropertyPageResizing::OnOK();
}
