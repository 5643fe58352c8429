#include "app/GeneralRepresentationSettingsPage.h"

#include <new>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "foundation/FileTypes.h"
#include "foundation/IniFile.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/ComboBox.h"
#include "resources/Resource.h"

namespace
{
constexpr char SETTINGS_SECTION[] = "Representation Settings";
constexpr char DEFAULT_EXTENSION_KEY[] = "Default extension for browser";
constexpr char SHOW_QUESTIONS_KEY[] = "Show Zolt questions";

struct FilterBox_t
{
    int nID;
    unsigned int uBit;
};

constexpr FilterBox_t FILTER_BOXES[] = {
    {IDC_CHECK_FILTER_PLANE_DLL, THUMBNAIL_FILTER_PLANE},
    {IDC_CHECK_FILTER_DERIVATIVE_DLL, THUMBNAIL_FILTER_DERIVATIVE},
    {IDC_CHECK_FILTER_REVERSE_DLL, THUMBNAIL_FILTER_REVERSE},
    {IDC_CHECK_FILTER_FLATTEN_DLL, THUMBNAIL_FILTER_FLATTEN},
    {IDC_CHECK_FILTER_EQUALIZE_DLL, THUMBNAIL_FILTER_EQUALIZE},
};

CIniFile* MainSettings()
{
    const CZoltApp* pApp = GetZoltApp();
    return pApp ? pApp->GetIniFile() : nullptr;
}
} // namespace

IMPLEMENT_DYNCREATE(CGeneralRepresentationSettingsPage)

CGeneralRepresentationSettingsPage::CGeneralRepresentationSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_GENERAL_REPRESENTATION_SETTINGS)
{
    SetCaption("General Settings");
    SetTemplateInDialogUnits(
        300, 150,
        {{"Button", "Zolt should ask before discharge modified files.", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10,
          280, 12, IDC_ASK_QUESTIONS},
         {"Static", "Default extension for browser :", SS_LEFT, 10, 32, 120, 10, 0},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 44, 280, 120,
          IDC_COMBO_DEFAULT_EXTENSION_FILE},
         {"Button", "Filters for thumbnails :", BS_GROUPBOX, 10, 66, 280, 74, IDC_STATIC_FILTERS_DLL},
         {"Button", "Plane", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 80, 80, 12, IDC_CHECK_FILTER_PLANE_DLL},
         {"Button", "Flatten", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 96, 80, 12, IDC_CHECK_FILTER_FLATTEN_DLL},
         {"Button", "Equalize", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 112, 80, 12, IDC_CHECK_FILTER_EQUALIZE_DLL},
         {"Button", "Derivative", BS_AUTOCHECKBOX | WS_TABSTOP, 150, 80, 80, 12,
          IDC_CHECK_FILTER_DERIVATIVE_DLL},
         {"Button", "Reverse", BS_AUTOCHECKBOX | WS_TABSTOP, 150, 96, 80, 12, IDC_CHECK_FILTER_REVERSE_DLL}});
}

BOOL CGeneralRepresentationSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DEFAULT_EXTENSION_FILE));
    if (pCombo)
        for (int i = 0; i < FILE_TYPE_COUNT; ++i)
            pCombo->AddString(GetFileTypeFilter(i));

    if (GetWindowsVersion() <= WINDOWS_VERSION_NT4)
    {
        for (const FilterBox_t& box : FILTER_BOXES)
            if (CWnd* pBox = GetDlgItem(box.nID))
                pBox->ShowWindow(SW_HIDE);
        if (CWnd* pGroup = GetDlgItem(IDC_STATIC_FILTERS_DLL))
            pGroup->ShowWindow(SW_HIDE);
    }
    else
    {
        unsigned int uMask = 0;
        if (ReadBrowserFiltersForDll(&uMask) != 0)
        {
            uMask = THUMBNAIL_FILTER_PLANE;
            WriteBrowserFiltersForDll(uMask);
        }
        for (const FilterBox_t& box : FILTER_BOXES)
            CheckDlgButton(box.nID, (uMask & box.uBit) ? BST_CHECKED : BST_UNCHECKED);
    }

    if (CIniFile* pSettings = MainSettings())
    {
        const int iType =
            GetFileTypeIndex(pSettings->GetString(SETTINGS_SECTION, DEFAULT_EXTENSION_KEY, "String"));
        if (pCombo)
            pCombo->SetCurSel(iType);
        CheckDlgButton(IDC_ASK_QUESTIONS, pSettings->GetBool(SETTINGS_SECTION, SHOW_QUESTIONS_KEY)
                                              ? BST_CHECKED
                                              : BST_UNCHECKED);
    }
    return TRUE;
}

void CGeneralRepresentationSettingsPage::OnOK()
{
    const auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DEFAULT_EXTENSION_FILE));
    const int iType = pCombo ? pCombo->GetCurSel() : -1;
    CIniFile* pSettings = MainSettings();
    if (pSettings)
    {
        if (iType >= 0)
            pSettings->SetString(SETTINGS_SECTION, DEFAULT_EXTENSION_KEY, GetFileTypeName(iType));
        pSettings->SetBool(SETTINGS_SECTION, SHOW_QUESTIONS_KEY,
                           IsDlgButtonChecked(IDC_ASK_QUESTIONS) == BST_CHECKED);
    }
    const CZoltApp* pApp = GetZoltApp();
    if (CMainFrame* pFrame = pApp ? pApp->GetMainFrame() : nullptr; pFrame && iType >= 0)
        pFrame->SetDefaultImageType(iType);
    if (pSettings)
        pSettings->Save();
    if (GetWindowsVersion() > WINDOWS_VERSION_NT4)
    {
        unsigned int uMask = 0;
        for (const FilterBox_t& box : FILTER_BOXES)
            if (IsDlgButtonChecked(box.nID) == BST_CHECKED)
                uMask |= box.uBit;
        WriteBrowserFiltersForDll(uMask);
    }
    CPropertyPageResizing::OnOK();
}
