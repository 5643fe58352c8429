#include "view/ProfileRepresentationSettingsPage.h"

#include <algorithm>
#include <new>

#include "data/GraphicLayerProfiles.h"
#include "foundation/IniFile.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";
constexpr const char* KEY_LINES_WIDTH = "Profile width lines on image";
constexpr const char* KEY_CROSS_WIDTH = "Profile Measuring Width Cross On Image";
constexpr const char* KEY_CROSS_SIZE = "Profile Measuring Size Cross On Image";
constexpr const char* KEY_INFLUENCE_RADIUS = "Profile Influence Radius In Matrix Units";
constexpr const char* KEY_LOOK_FOR = "Influence Radius Look For";
constexpr const char* KEY_RIGHT_BUTTON = "Last point with right button";
constexpr const char* KEY_AUTOTILE = "Autotile for multiple profile";
constexpr const char* KEY_PERFORM = "Perform Profile Using Influence Radius";
constexpr const char* KEY_SIGNIFICANT = "Show the significant points of Profile Using Influence Radius";
constexpr const char* ACTIVE_COLOR = "Active profile color";
constexpr const char* DEFAULT_COLOR = "Default profile color";
constexpr const char* COMPONENTS[] = {" Red component", " Green component", " Blue component"};

constexpr int INFLUENCE_CONTROLS[] = {IDC_EDIT_PRF_INFLUENCE_RADIUS_MATRIX_UNITS,
                                      IDC_INFLUENCE_RADIUS_LOOK_FOR_MAXIMUM,
                                      IDC_INFLUENCE_RADIUS_LOOK_FOR_MINIMUM,
                                      IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE,
                                      IDC_INFLUENCE_RADIUS_LOOK_FOR,
                                      IDC_INFLUENCE_RADIUS_MATRIX_UNITS,
                                      IDC_SCROLLBAR_PRF_INFLUENCE_RADIUS_MATRIX_UNITS};
constexpr int LINES_WIDTH_CONTROLS[] = {IDC_EDIT_PRF_WIDTH_LINES_ON_STM, IDC_WIDTH_LINES_ON_IMAGE,
                                        IDC_SCROLLBAR_PRF_WIDTH_LINES_ON_STM};

// Number keys read without the missing-key notice: the shipped defaults hold them.
double ReadNumber(const char* pszKey)
{
    CIniFile* pIni = GetIniFile();
    return pIni ? AtofC(pIni->GetString(SECTION, pszKey, "Number", false).GetString()) : 0.0;
}

bool ReadBool(const char* pszKey)
{
    CIniFile* pIni = GetIniFile();
    return pIni && pIni->GetString(SECTION, pszKey, "Bool", false).MakeLower() == "yes";
}

void AttachNumericEdit(CNumericEdit& edit, int nID, int nScrollBarID, CWnd* pPage, const char* pszName,
                       double lfValue)
{
    edit.SubclassEdit(nID, pPage, false, 4, 0, true, lfValue, pszName, -1, nScrollBarID);
    edit.SetMinimum(1.0, true);
    edit.SetSteps(0, 1.0, 1.0, 1.0);
}
} // namespace

IMPLEMENT_DYNCREATE(CProfileRepresentationSettingsPage)

BEGIN_MESSAGE_MAP(CProfileRepresentationSettingsPage, CPropertyPageResizing)
ON_CONTROL(BN_CLICKED, IDC_CHECK_PERFORM_PROFILE_USING_INFLUENCE_RADIUS,
           &CProfileRepresentationSettingsPage::OnPerformInfluenceRadius)
ON_CONTROL(BN_CLICKED, IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE,
           &CProfileRepresentationSettingsPage::OnLookForAverage)
ON_CONTROL(BN_CLICKED, IDC_INFLUENCE_RADIUS_LOOK_FOR_MINIMUM,
           &CProfileRepresentationSettingsPage::OnLookForExtreme)
ON_CONTROL(BN_CLICKED, IDC_INFLUENCE_RADIUS_LOOK_FOR_MAXIMUM,
           &CProfileRepresentationSettingsPage::OnLookForExtreme)
ON_CONTROL(BN_CLICKED, IDC_BUTTON_ACTIVE_PROFILE_COLOR, &CProfileRepresentationSettingsPage::OnActiveColor)
ON_CONTROL(BN_CLICKED, IDC_BUTTON_DEFAULT_PROFILE_COLOR, &CProfileRepresentationSettingsPage::OnDefaultColor)
ON_CONTROL(BN_CLICKED, IDC_DEFAULT_COLORS, &CProfileRepresentationSettingsPage::OnDefaultColors)
END_MESSAGE_MAP()

CProfileRepresentationSettingsPage::CProfileRepresentationSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_PROFILE_REPRESENTATION_SETTINGS)
{
    SetCaption("Profile Settings");
    SetTemplateInDialogUnits(
        262, 362,
        {{"Button", "Measurement simbols width and size", BS_GROUPBOX, 6, 4, 250, 62, 0},
         {"Static", "Width lines on image", SS_LEFT, 12, 18, 130, 10, IDC_WIDTH_LINES_ON_IMAGE},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 150, 16, 40, 12, IDC_EDIT_PRF_WIDTH_LINES_ON_STM},
         {"ScrollBar", "", SBS_VERT, 190, 16, 10, 12, IDC_SCROLLBAR_PRF_WIDTH_LINES_ON_STM},
         {"Static", "Measuring width cross on image", SS_LEFT, 12, 34, 130, 10, 0},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 150, 32, 40, 12,
          IDC_EDIT_PRF_MEASURING_WIDTH_CROSS_ON_STM},
         {"ScrollBar", "", SBS_VERT, 190, 32, 10, 12, IDC_SCROLLBAR_PRF_MEASURING_WIDTH_CROSS_ON_STM},
         {"Static", " Measuring size cross on image", SS_LEFT, 12, 50, 130, 10, 0},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 150, 48, 40, 12,
          IDC_EDIT_PRF_MEASURING_SIZE_CROSS_ON_STM},
         {"ScrollBar", "", SBS_VERT, 190, 48, 10, 12, IDC_SCROLLBAR_PRF_MEASURING_SIZE_CROSS_ON_STM},
         {"Button", "Last point with button", BS_GROUPBOX, 6, 70, 250, 26, 0},
         {"Button", " Right", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 82, 60, 10,
          IDC_LAST_POINT_RIGHT_BUTTON},
         {"Button", " Left", BS_AUTORADIOBUTTON, 80, 82, 60, 10, IDC_LAST_POINT_LEFT_BUTTON},
         {"Button", "Influence radius", BS_GROUPBOX, 6, 100, 250, 96, IDC_INFLUENCE_RADIUS},
         {"Button", "Perform profile using influence radius", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 12,
          112, 200, 10, IDC_CHECK_PERFORM_PROFILE_USING_INFLUENCE_RADIUS},
         {"Button", "Show selected points", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 126, 200, 10,
          IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS},
         {"Button", "Look for", BS_GROUPBOX, 12, 140, 238, 24, IDC_INFLUENCE_RADIUS_LOOK_FOR},
         {"Button", "  Maximum", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 18, 150, 70, 10,
          IDC_INFLUENCE_RADIUS_LOOK_FOR_MAXIMUM},
         {"Button", "  Minimum", BS_AUTORADIOBUTTON, 90, 150, 70, 10, IDC_INFLUENCE_RADIUS_LOOK_FOR_MINIMUM},
         {"Button", "  Average", BS_AUTORADIOBUTTON, 162, 150, 70, 10, IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE},
         {"Static", "Influence radius (matrix units) :", SS_LEFT, 12, 176, 130, 10,
          IDC_INFLUENCE_RADIUS_MATRIX_UNITS},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 150, 174, 40, 12,
          IDC_EDIT_PRF_INFLUENCE_RADIUS_MATRIX_UNITS},
         {"ScrollBar", "", SBS_VERT, 190, 174, 10, 12, IDC_SCROLLBAR_PRF_INFLUENCE_RADIUS_MATRIX_UNITS},
         {"Static", "Active profile color:", SS_LEFT, 12, 206, 90, 10, IDC_STATIC_ACTIVE_PROFILE_COLOR},
         {"Button", "", BS_PUSHBUTTON | WS_TABSTOP, 104, 204, 30, 14, IDC_BUTTON_ACTIVE_PROFILE_COLOR},
         {"Static", "Default profile color:", SS_LEFT, 12, 224, 90, 10, IDC_STATIC_DFAULT_PROFILE_COLOR},
         {"Button", "", BS_PUSHBUTTON | WS_TABSTOP, 104, 222, 30, 14, IDC_BUTTON_DEFAULT_PROFILE_COLOR},
         {"Button", "Default colors", BS_PUSHBUTTON | WS_TABSTOP, 150, 212, 70, 14, IDC_DEFAULT_COLORS},
         {"Button", "Autotile for  mutiple profile", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 244, 200, 10,
          IDC_CHECK_AUTOTILE_FOR_MULTIPLE_PROFILE}});
}

CProfileRepresentationSettingsPage::~CProfileRepresentationSettingsPage() = default;

COLORREF CProfileRepresentationSettingsPage::ReadProfileColor(const char* pszPrefix, COLORREF builtIn)
{
    return CGraphicLayerProfiles::ReadProfileColor(pszPrefix, builtIn);
}

BOOL CProfileRepresentationSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    const int linesWidth = static_cast<int>(ReadNumber(KEY_LINES_WIDTH));
    const int crossWidth = static_cast<int>(ReadNumber(KEY_CROSS_WIDTH));
    const int crossSize = std::max(1, static_cast<int>(ReadNumber(KEY_CROSS_SIZE)));
    const int radius = static_cast<int>(ReadNumber(KEY_INFLUENCE_RADIUS));
    AttachNumericEdit(m_editLinesWidth, IDC_EDIT_PRF_WIDTH_LINES_ON_STM, IDC_SCROLLBAR_PRF_WIDTH_LINES_ON_STM,
                      this, "Width of lines", linesWidth);
    AttachNumericEdit(m_editCrossWidth, IDC_EDIT_PRF_MEASURING_WIDTH_CROSS_ON_STM,
                      IDC_SCROLLBAR_PRF_MEASURING_WIDTH_CROSS_ON_STM, this, "Width of the measuring cross",
                      crossWidth);
    AttachNumericEdit(m_editCrossSize, IDC_EDIT_PRF_MEASURING_SIZE_CROSS_ON_STM,
                      IDC_SCROLLBAR_PRF_MEASURING_SIZE_CROSS_ON_STM, this, "Size of the measuring cross",
                      crossSize);
    AttachNumericEdit(m_editInfluenceRadius, IDC_EDIT_PRF_INFLUENCE_RADIUS_MATRIX_UNITS,
                      IDC_SCROLLBAR_PRF_INFLUENCE_RADIUS_MATRIX_UNITS, this, "InfluenceRadius", radius);

    const bool bRight = ReadBool(KEY_RIGHT_BUTTON);
    CheckDlgButton(IDC_LAST_POINT_RIGHT_BUTTON, bRight ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LAST_POINT_LEFT_BUTTON, bRight ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_CHECK_AUTOTILE_FOR_MULTIPLE_PROFILE,
                   ReadBool(KEY_AUTOTILE) ? BST_CHECKED : BST_UNCHECKED);
    const bool bPerform = ReadBool(KEY_PERFORM);
    CheckDlgButton(IDC_CHECK_PERFORM_PROFILE_USING_INFLUENCE_RADIUS, bPerform ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS,
                   ReadBool(KEY_SIGNIFICANT) ? BST_CHECKED : BST_UNCHECKED);

    const int lookFor = static_cast<int>(ReadNumber(KEY_LOOK_FOR));
    const int checked = lookFor == 0   ? IDC_INFLUENCE_RADIUS_LOOK_FOR_MAXIMUM
                        : lookFor == 1 ? IDC_INFLUENCE_RADIUS_LOOK_FOR_MINIMUM
                                       : IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE;
    for (const int nID : {IDC_INFLUENCE_RADIUS_LOOK_FOR_MAXIMUM, IDC_INFLUENCE_RADIUS_LOOK_FOR_MINIMUM,
                          IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE})
        CheckDlgButton(nID, nID == checked ? BST_CHECKED : BST_UNCHECKED);
    if (checked == IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE)
        if (CWnd* pShow = GetDlgItem(IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS))
            pShow->EnableWindow(FALSE);
    if (bPerform)
        for (const int nID : LINES_WIDTH_CONTROLS)
            if (CWnd* pItem = GetDlgItem(nID))
                pItem->EnableWindow(FALSE);
    if (!bPerform)
        EnableInfluenceControls(false);

    m_rgbActive = ReadProfileColor(ACTIVE_COLOR, BUILT_IN_ACTIVE_COLOR);
    m_rgbDefault = ReadProfileColor(DEFAULT_COLOR, BUILT_IN_DEFAULT_COLOR);
    return TRUE;
}

void CProfileRepresentationSettingsPage::EnableInfluenceControls(bool bEnable)
{
    for (const int nID : INFLUENCE_CONTROLS)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
    // With the average chosen there are no significant points to show.
    if (bEnable && IsDlgButtonChecked(IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE) == BST_CHECKED)
        return;
    if (CWnd* pShow = GetDlgItem(IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS))
        pShow->EnableWindow(bEnable);
}

void CProfileRepresentationSettingsPage::OnPerformInfluenceRadius()
{
    const bool bPerform = IsDlgButtonChecked(IDC_CHECK_PERFORM_PROFILE_USING_INFLUENCE_RADIUS) == BST_CHECKED;
    for (const int nID : LINES_WIDTH_CONTROLS)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(!bPerform);
    EnableInfluenceControls(bPerform);
}

void CProfileRepresentationSettingsPage::OnLookForAverage()
{
    if (CWnd* pShow = GetDlgItem(IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS))
        pShow->EnableWindow(FALSE);
}

void CProfileRepresentationSettingsPage::OnLookForExtreme()
{
    if (CWnd* pShow = GetDlgItem(IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS))
        pShow->EnableWindow(TRUE);
}

bool CProfileRepresentationSettingsPage::ChooseColor(COLORREF* pColor)
{
    COLORREF custom[CUSTOM_COLOR_COUNT] = {};
    CHOOSECOLORA choice;
    choice.hwndOwner = GetSafeHwnd();
    choice.rgbResult = *pColor;
    choice.lpCustColors = custom;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice))
        return false;
    *pColor = choice.rgbResult;
    return true;
}

void CProfileRepresentationSettingsPage::OnActiveColor()
{
    if (ChooseColor(&m_rgbActive))
        Invalidate();
}

void CProfileRepresentationSettingsPage::OnDefaultColor()
{
    if (ChooseColor(&m_rgbDefault))
        Invalidate();
}

void CProfileRepresentationSettingsPage::OnDefaultColors()
{
    m_rgbActive = BUILT_IN_ACTIVE_COLOR;
    m_rgbDefault = BUILT_IN_DEFAULT_COLOR;
    Invalidate();
}

void CProfileRepresentationSettingsPage::OnOK()
{
    CIniFile* pIni = GetIniFile();
    if (pIni)
    {
        const auto checked = [this](int nID) { return IsDlgButtonChecked(nID) == BST_CHECKED; };
        pIni->SetInt(SECTION, KEY_LINES_WIDTH, static_cast<int>(m_editLinesWidth.GetValue()));
        pIni->SetInt(SECTION, KEY_CROSS_WIDTH, static_cast<int>(m_editCrossWidth.GetValue()));
        pIni->SetInt(SECTION, KEY_CROSS_SIZE, static_cast<int>(m_editCrossSize.GetValue()));
        pIni->SetBool(SECTION, KEY_RIGHT_BUTTON, checked(IDC_LAST_POINT_RIGHT_BUTTON));
        pIni->SetBool(SECTION, KEY_AUTOTILE, checked(IDC_CHECK_AUTOTILE_FOR_MULTIPLE_PROFILE));
        pIni->SetInt(SECTION, KEY_INFLUENCE_RADIUS, static_cast<int>(m_editInfluenceRadius.GetValue()));
        pIni->SetInt(SECTION, KEY_LOOK_FOR,
                     checked(IDC_INFLUENCE_RADIUS_LOOK_FOR_MINIMUM)   ? 1
                     : checked(IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE) ? 2
                                                                      : 0);
        pIni->SetBool(SECTION, KEY_PERFORM, checked(IDC_CHECK_PERFORM_PROFILE_USING_INFLUENCE_RADIUS));
        pIni->SetBool(SECTION, KEY_SIGNIFICANT, checked(IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS));
        for (const auto& [pszPrefix, color] :
             {std::pair{DEFAULT_COLOR, m_rgbDefault}, std::pair{ACTIVE_COLOR, m_rgbActive}})
        {
            const int components[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
            for (int i = 0; i < 3; ++i)
                pIni->SetInt(SECTION, CString(pszPrefix) + COMPONENTS[i], components[i]);
        }
        pIni->Save();
    }
    CPropertyPageResizing::OnOK();
}
