#include "view/ImageRepresentationSettingsPage.h"

#include <new>

#include "controls/ControlHelpers.h"
#include "data/STMPalette.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/StringHelpers.h"
#include "platform/ui/ComboBox.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "view/DialogLutMain.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";
constexpr const char* KEY_SHOW_SCALEBAR = "Show scalebar by default";
constexpr const char* KEY_REDUCE_CORNERS = "Reduce corners at rotation by default";
constexpr const char* KEY_DEFAULT_LUT = "Default LUT";
constexpr const char* KEY_INTERPOLATE = "Interpolate method";
constexpr const char* KEY_Z_RELATIVE = "Z Relative";
constexpr const char* KEY_TWO_COLORS = "Use two colors palette in flooding";
constexpr const char* KEY_AUTO_Z_SCALE = "Auto Z-Scale fitting for Z-Relative images";
constexpr const char* KEY_FIT_TO_MOVIE = "Fit palette to the movie max/min values";
constexpr const char* KEY_PARAMETER_LAYERS = "Add existing parameter layers when extracting frames";

constexpr int INTERPOLATE_IDS[] = {IDC_NONE_INTERPOLATE, IDC_LINEAR_INTERPOLATE,
                                   IDC_INTERPOLATE_WITH_SPLINES};
constexpr const char* INTERPOLATE_VALUES[] = {"None", "Linear", "Splines"};
constexpr int RELATIVE_IDS[] = {IDC_RELATIVE_Z_AUTO, IDC_RELATIVE_Z_ALWAYS, IDC_RELATIVE_Z_NEVER};
constexpr const char* RELATIVE_VALUES[] = {"Auto", "Always", "Never"};
constexpr int AUTO_Z_IDS[] = {IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_MAX,
                              IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_CENTER,
                              IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_MIN};
constexpr const char* AUTO_Z_VALUES[] = {"Maximum", "Center", "Minimum"};
// In the sorted order the list shows.
constexpr const char* MULTIPLE_FILE_ACTIONS[] = {"Ask", "Extract", "Extract and load", "Load"};

CIniFile* Settings()
{
    return GetIniFile();
}

// Typed reads without the missing-key notice: the shipped defaults hold every key.
CString ReadString(const char* pszKey, const char* pszFallback = "")
{
    CIniFile* pIni = Settings();
    const CString value = pIni ? pIni->GetString(SECTION, pszKey, "String", false) : CString();
    return value.IsEmpty() ? CString(pszFallback) : value;
}

bool ReadBool(const char* pszKey)
{
    CIniFile* pIni = Settings();
    return pIni && pIni->GetString(SECTION, pszKey, "Bool", false).MakeLower() == "yes";
}

// The value of the first checked radio, or the fallback.
CString CheckedValue(const CWnd& page, const int* pIDs, const char* const* pValues, int count,
                     const char* pszFallback)
{
    for (int i = 0; i < count; ++i)
        if (page.IsDlgButtonChecked(pIDs[i]) == BST_CHECKED)
            return pValues[i];
    return pszFallback;
}
} // namespace

IMPLEMENT_DYNCREATE(CImageRepresentationSettingsPage)

BEGIN_MESSAGE_MAP(CImageRepresentationSettingsPage, CPropertyPageResizing)
ON_COMMAND(IDC_BUTTON_BROWSE_LUT, &CImageRepresentationSettingsPage::OnBrowsePalette)
END_MESSAGE_MAP()

CImageRepresentationSettingsPage::CImageRepresentationSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_IMAGE_REPRESENTATION_SETTINGS)
{
    SetCaption("Image && Movie Settings");
    SetTemplateInDialogUnits(
        262, 362,
        {{"Button", "Image Settings", BS_GROUPBOX, 6, 4, 250, 170, 0},
         {"Button", "Interpolation method", BS_GROUPBOX, 12, 16, 238, 28, 0},
         {"Button", "None", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 28, 60, 10, IDC_NONE_INTERPOLATE},
         {"Button", "Linear", BS_AUTORADIOBUTTON, 90, 28, 60, 10, IDC_LINEAR_INTERPOLATE},
         {"Button", "Spline", BS_AUTORADIOBUTTON, 160, 28, 60, 10, IDC_INTERPOLATE_WITH_SPLINES},
         {"Button", "Show scalebar by default", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 12, 50, 200, 10,
          IDC_CHECK_SHOW_SCALEBAR_BY_DEFAULT},
         {"Static", "Default palette :", SS_LEFT, 12, 66, 60, 10, 0},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 74, 64, 120, 12, IDC_EDIT_DEFAULT_LUT},
         {"Button", "Browse...", BS_PUSHBUTTON | WS_TABSTOP, 198, 63, 50, 14, IDC_BUTTON_BROWSE_LUT},
         {"Button", "Flooding", BS_GROUPBOX, 12, 82, 238, 26, 0},
         {"Button", "Use two colors palette", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 94, 200, 10,
          IDC_CHECK_FLOODING_USE_TWO_COLORS_PALETTE},
         {"Button", "Relative Z Value", BS_GROUPBOX, 12, 112, 238, 28, 0},
         {"Button", "Auto", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 124, 60, 10, IDC_RELATIVE_Z_AUTO},
         {"Button", "Always", BS_AUTORADIOBUTTON, 90, 124, 60, 10, IDC_RELATIVE_Z_ALWAYS},
         {"Button", "Never", BS_AUTORADIOBUTTON, 160, 124, 60, 10, IDC_RELATIVE_Z_NEVER},
         {"Button", "Reduce corners at rotation", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 12, 146, 200, 10,
          IDC_CHECK_REDUCE_CORNERS_AT_ROTATION_BY_DEFAULT},
         {"Static", "Action when opening Multiple Image files", SS_LEFT, 12, 160, 140, 10, 0},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 154, 158, 96, 80,
          IDC_COMBO_MULTIPLE_FILES_OPENING_ACTION},
         {"Button", "Movie Settings", BS_GROUPBOX, 6, 180, 250, 84, 0},
         {"Button", "Palette range", BS_GROUPBOX, 12, 192, 238, 40, 0},
         {"Button", "Fit to frame Max/Min values", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 204, 200,
          10, IDC_FIT_LUT_TO_FRAME_MAXMIN},
         {"Button", "Fit to movie Max/Min values", BS_AUTORADIOBUTTON, 20, 216, 200, 10,
          IDC_FIT_LUT_TO_MOVIE_MAXMIN},
         {"Button", "Add existing parameter layers when extracting frames",
          BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 12, 240, 238, 10, IDC_CHECK_MOVIE_EXPORT_PARAM_LAYER},
         {"Button", "Common Settings", BS_GROUPBOX, 6, 270, 250, 60, 0},
         {"Button", "Auto Z-Scale", BS_GROUPBOX, 12, 282, 238, 42, 0},
         {"Static", "Z-Relative Images", SS_LEFT, 20, 294, 80, 10, 0},
         {"Button", "Fit to maximum", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 100, 294, 70, 10,
          IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_MAX},
         {"Button", "Fit to center", BS_AUTORADIOBUTTON, 100, 306, 70, 10,
          IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_CENTER},
         {"Button", "Fit to minimum", BS_AUTORADIOBUTTON, 176, 294, 70, 10,
          IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_MIN}});
}

CImageRepresentationSettingsPage::~CImageRepresentationSettingsPage() = default;

CString CImageRepresentationSettingsPage::StoredPaletteName(const CString& text, const CString& paletteFolder)
{
    // The folder compares without case; what follows keeps the case it was typed in.
    for (const char* pszSeparator : {"\\", "/"})
    {
        const CString prefix = paletteFolder + pszSeparator;
        if (!paletteFolder.IsEmpty() && StartsWith(text, prefix, false))
            return text.Mid(prefix.GetLength());
    }
    return text;
}

CString CImageRepresentationSettingsPage::DefaultPalettePath(const CString& stored,
                                                             const CString& paletteFolder)
{
    if (stored.FindOneOf("\\/") >= 0)
        return stored;
    return paletteFolder + "/" + stored;
}

void CImageRepresentationSettingsPage::CheckRadioOfValue(const int* pIDs, const char* const* pValues,
                                                         int count, const CString& text)
{
    for (int i = 0; i < count; ++i)
        CheckDlgButton(pIDs[i], text == pValues[i] ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CImageRepresentationSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    CheckDlgButton(IDC_CHECK_SHOW_SCALEBAR_BY_DEFAULT,
                   ReadBool(KEY_SHOW_SCALEBAR) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_REDUCE_CORNERS_AT_ROTATION_BY_DEFAULT,
                   ReadBool(KEY_REDUCE_CORNERS) ? BST_CHECKED : BST_UNCHECKED);
    m_strDefaultPalette = ReadString(KEY_DEFAULT_LUT);
    SetDlgItemText(IDC_EDIT_DEFAULT_LUT, m_strDefaultPalette);
    CheckRadioOfValue(INTERPOLATE_IDS, INTERPOLATE_VALUES, 3, ReadString(KEY_INTERPOLATE, "Linear"));
    CheckRadioOfValue(RELATIVE_IDS, RELATIVE_VALUES, 3, ReadString(KEY_Z_RELATIVE, "Auto"));
    CheckDlgButton(IDC_CHECK_FLOODING_USE_TWO_COLORS_PALETTE,
                   ReadBool(KEY_TWO_COLORS) ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioOfValue(AUTO_Z_IDS, AUTO_Z_VALUES, 3, ReadString(KEY_AUTO_Z_SCALE));
    const bool bMovieRange = ReadBool(KEY_FIT_TO_MOVIE);
    CheckDlgButton(IDC_FIT_LUT_TO_MOVIE_MAXMIN, bMovieRange ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIT_LUT_TO_FRAME_MAXMIN, bMovieRange ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_CHECK_MOVIE_EXPORT_PARAM_LAYER,
                   ReadBool(KEY_PARAMETER_LAYERS) ? BST_CHECKED : BST_UNCHECKED);
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_MULTIPLE_FILES_OPENING_ACTION)))
    {
        for (const char* pszAction : MULTIPLE_FILE_ACTIONS)
            pCombo->AddString(pszAction);
        const CCommonApp* pApp = GetCommonApp();
        SelectComboStringExact(pCombo, -1, pApp ? pApp->GetExtractMultipleSetting() : CString("Ask"));
    }
    return TRUE;
}

void CImageRepresentationSettingsPage::OnBrowsePalette()
{
    const CCommonApp* pApp = GetCommonApp();
    const CString paletteFolder = pApp ? pApp->GetLutPath() : CString();
    if (!IsFolder(paletteFolder))
        ShowMessageBox(paletteFolder + " does NOT Exist", MB_OK | MB_ICONEXCLAMATION);
    CDialogLutMain dialog(this);
    dialog.m_strInitialDir = paletteFolder;
    GetDlgItemText(IDC_EDIT_DEFAULT_LUT, m_strDefaultPalette);
    CSTMPalette palette;
    const bool bLoaded = !m_strDefaultPalette.IsEmpty() &&
                         palette.Load(DefaultPalettePath(m_strDefaultPalette, paletteFolder));
    dialog.SetInitialPalette(bLoaded ? &palette : nullptr);
    dialog.DoModal();
    if (!dialog.GetPathName().IsEmpty())
    {
        m_strDefaultPalette = dialog.GetPathName();
        SetDlgItemText(IDC_EDIT_DEFAULT_LUT, m_strDefaultPalette);
    }
}

void CImageRepresentationSettingsPage::OnOK()
{
    CIniFile* pIni = Settings();
    CCommonApp* pApp = GetCommonApp();
    if (pIni)
    {
        pIni->SetBool(SECTION, KEY_SHOW_SCALEBAR,
                      IsDlgButtonChecked(IDC_CHECK_SHOW_SCALEBAR_BY_DEFAULT) != BST_UNCHECKED);
        pIni->SetBool(SECTION, KEY_REDUCE_CORNERS,
                      IsDlgButtonChecked(IDC_CHECK_REDUCE_CORNERS_AT_ROTATION_BY_DEFAULT) != BST_UNCHECKED);
    }
    // An action the list does not know stays as it is stored.
    if (const auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_MULTIPLE_FILES_OPENING_ACTION));
        pCombo && pCombo->GetCurSel() >= 0 && pApp)
    {
        CString action;
        pCombo->GetLBText(pCombo->GetCurSel(), action);
        pApp->SetExtractMultipleSetting(action);
    }
    GetDlgItemText(IDC_EDIT_DEFAULT_LUT, m_strDefaultPalette);
    const CString paletteFolder = pApp ? pApp->GetLutPath() : CString();
    m_strDefaultPalette = StoredPaletteName(m_strDefaultPalette, paletteFolder);
    if (pIni)
    {
        pIni->SetString(SECTION, KEY_DEFAULT_LUT, m_strDefaultPalette);
        pIni->SetString(SECTION, KEY_INTERPOLATE,
                        CheckedValue(*this, INTERPOLATE_IDS, INTERPOLATE_VALUES, 3, "Linear"));
        pIni->SetString(SECTION, KEY_Z_RELATIVE,
                        CheckedValue(*this, RELATIVE_IDS, RELATIVE_VALUES, 3, "Never"));
        pIni->SetBool(SECTION, KEY_TWO_COLORS,
                      IsDlgButtonChecked(IDC_CHECK_FLOODING_USE_TWO_COLORS_PALETTE) == BST_CHECKED);
        pIni->SetBool(SECTION, KEY_PARAMETER_LAYERS,
                      IsDlgButtonChecked(IDC_CHECK_MOVIE_EXPORT_PARAM_LAYER) == BST_CHECKED);
        const CString autoZ =
            IsDlgButtonChecked(IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_MIN) == BST_CHECKED   ? "Minimum"
            : IsDlgButtonChecked(IDC_RADIO_SETTINGS_AUTO_Z_SCALE_FIT_MAX) == BST_CHECKED ? "Maximum"
                                                                                         : "Center";
        pIni->SetString(SECTION, KEY_AUTO_Z_SCALE, autoZ);
        pIni->SetBool(SECTION, KEY_FIT_TO_MOVIE,
                      IsDlgButtonChecked(IDC_FIT_LUT_TO_MOVIE_MAXMIN) == BST_CHECKED);
    }
    if (pApp)
        pApp->SetDefaultPaletteName(DefaultPalettePath(m_strDefaultPalette, paletteFolder));
    if (pIni)
        pIni->Save();
    m_bConfirmed = true;
    CPropertyPageResizing::OnOK();
}
