#include "curves/CurveColorSettingsPage.h"

#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/DrawingSettingsApply.h"
#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr int COLOR_BUTTON_IDS[] = {IDC_IV_COLOR_BBACK, IDC_IV_COLOR_BFRAME,  IDC_IV_COLOR_BAXIS,
                                    IDC_IV_COLOR_BGRID, IDC_IV_COLOR_BSCALES, IDC_IV_COLOR_BLINES};
constexpr const char* PEN_STYLES[] = {"Solid", "Dash", "Dot", "DashDot"};
constexpr int PEN_WIDTHS = 10;
constexpr int STYLE_CIRCLES = 1;
constexpr COLORREF FIRST_CUSTOM_COLORS[] = {RGB(0, 0, 0),      RGB(140, 140, 140), RGB(252, 40, 40),
                                            RGB(40, 252, 80),  RGB(0, 160, 252),   RGB(252, 252, 40),
                                            RGB(255, 255, 255)};
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr DWORD COLOR_BUTTON = BS_OWNERDRAW | WS_TABSTOP;
} // namespace

IMPLEMENT_DYNCREATE(CCurveColorSettingsPage)

BEGIN_MESSAGE_MAP(CCurveColorSettingsPage, CZoltPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, IDC_IV_COLOR_BBACK, IDC_IV_COLOR_BSCALES,
                 &CCurveColorSettingsPage::OnColorButton)
ON_CONTROL_RANGE(BN_CLICKED, IDC_IV_COLOR_BLINES, IDC_IV_COLOR_BLINES,
                 &CCurveColorSettingsPage::OnColorButton)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_NUMLINE, &CCurveColorSettingsPage::OnSelectLine)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_STYLE, &CCurveColorSettingsPage::OnPenStyle)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_WIDTH, &CCurveColorSettingsPage::OnPenWidth)
ON_CONTROL(BN_CLICKED, IDC_CHECK_SHOW, &CCurveColorSettingsPage::OnShow)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_SHOWLINES, IDC_RADIO_SHOWBARS,
                 &CCurveColorSettingsPage::OnDrawingStyle)
ON_CONTROL(BN_CLICKED, IDC_PRINT_COLORS, &CCurveColorSettingsPage::OnPrintColors)
ON_CONTROL(BN_CLICKED, IDC_DEFAULT_COLORS, &CCurveColorSettingsPage::OnDefaultColors)
END_MESSAGE_MAP()

CCurveColorSettingsPage::CCurveColorSettingsPage()
    : CCurveColorSettingsPage(nullptr, nullptr, false, false, false)
{
}

CCurveColorSettingsPage::CCurveColorSettingsPage(CWnd* pParent, CDrawingSettings* pSettings,
                                                 bool bFixedLineStyle, bool bForwardBackwardNames,
                                                 bool bHasAverage)
    : CZoltPropertyPage(IDD_PROPPAGE_CURVE_COLOR_AND_GENERAL_SETTINGS), m_pParent(pParent),
      m_pSettings(pSettings), m_pBackup(pSettings ? CDrawingSettings::Clone(*pSettings) : nullptr),
      m_bFixedLineStyle(bFixedLineStyle), m_bForwardBackwardNames(bForwardBackwardNames),
      m_bHasAverage(bHasAverage)
{
    SetCaption("Color && general settings");
    SetTemplateInDialogUnits(
        240, 190,
        {{"Static", "Background:", SS_LEFT, 8, 10, 50, 10, 0},
         {"Button", "", COLOR_BUTTON, 60, 8, 30, 14, IDC_IV_COLOR_BBACK},
         {"Static", "Frame:", SS_LEFT, 8, 28, 50, 10, 0},
         {"Button", "", COLOR_BUTTON, 60, 26, 30, 14, IDC_IV_COLOR_BFRAME},
         {"Static", "Axis titles:", SS_LEFT, 8, 46, 50, 10, 0},
         {"Button", "", COLOR_BUTTON, 60, 44, 30, 14, IDC_IV_COLOR_BAXIS},
         {"Static", "Grid:", SS_LEFT, 8, 64, 50, 10, 0},
         {"Button", "", COLOR_BUTTON, 60, 62, 30, 14, IDC_IV_COLOR_BGRID},
         {"Static", "Scales:", SS_LEFT, 8, 82, 50, 10, 0},
         {"Button", "", COLOR_BUTTON, 60, 80, 30, 14, IDC_IV_COLOR_BSCALES},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 110, 8, 80, 80, IDC_COMBO_NUMLINE},
         {"Button", "", COLOR_BUTTON, 196, 8, 30, 14, IDC_IV_COLOR_BLINES},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 110, 28, 80, 80, IDC_COMBO_STYLE},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 110, 48, 80, 80, IDC_COMBO_WIDTH},
         {"Button", "Show", BS_AUTOCHECKBOX | WS_TABSTOP, 110, 66, 60, 10, IDC_CHECK_SHOW},
         {"Button", "Print colors", BS_PUSHBUTTON | WS_TABSTOP, 110, 82, 60, 14, IDC_PRINT_COLORS},
         {"Button", "Default colors", BS_PUSHBUTTON | WS_TABSTOP, 174, 82, 60, 14, IDC_DEFAULT_COLORS},
         {"Button", "General Settings:", BS_GROUPBOX, 8, 104, 226, 72, 0},
         {"Button", "Show lines", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 118, 120, 10,
          IDC_RADIO_SHOWLINES},
         {"Button", "Show circles", BS_AUTORADIOBUTTON, 16, 132, 120, 10, IDC_RADIO_SHOWCIRCLES},
         {"Button", "Show lines and circles", BS_AUTORADIOBUTTON, 16, 146, 120, 10,
          IDC_RADIO_SHOWLINESANDCIRCLES},
         {"Button", "Show bars", BS_AUTORADIOBUTTON, 16, 160, 120, 10, IDC_RADIO_SHOWBARS}});
}

CCurveColorSettingsPage::~CCurveColorSettingsPage()
{
    delete m_pBackup;
}

BOOL CCurveColorSettingsPage::OnInitDialog()
{
    CZoltPropertyPage::OnInitDialog();
    for (int i = 0; i < static_cast<int>(std::size(FIRST_CUSTOM_COLORS)); ++i)
        m_arrCustomColors[i] = FIRST_CUSTOM_COLORS[i];
    for (int i = 0; i < COLOR_COUNT; ++i)
        m_arrButtons[i].AttachToItem(COLOR_BUTTON_IDS[i], this, BLACK, BLACK, BLACK, 0);
    m_comboLines.SubclassDlgItem(IDC_COMBO_NUMLINE, this);
    m_comboStyle.SubclassDlgItem(IDC_COMBO_STYLE, this);
    m_comboWidth.SubclassDlgItem(IDC_COMBO_WIDTH, this);
    for (const char* style : PEN_STYLES)
        m_comboStyle.AddString(style);
    for (int width = 1; width <= PEN_WIDTHS; ++width)
    {
        CString text;
        text.Format("%d", width);
        m_comboWidth.AddString(text);
    }
    if (!m_pSettings)
        return TRUE;
    CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    const int iLines = pColors->GetNumberOfLines();
    m_iEntries = iLines + (m_bHasAverage ? 1 : 0);
    const auto* pCurveSettings = dynamic_cast<const CCurveDrawingSettings*>(m_pSettings);
    const auto* pCurve = pCurveSettings ? dynamic_cast<const CCurve*>(pCurveSettings->GetOwner()) : nullptr;
    if (iLines == 2 && m_bForwardBackwardNames)
    {
        CImageHeader* pHeader = pCurve ? pCurve->GetHeader() : nullptr;
        const bool bBackwardFirst = pHeader && pHeader->HasKey("Miscellaneous", "First Forward") &&
                                    !pHeader->GetBool("Miscellaneous", "First Forward");
        m_comboLines.AddString(bBackwardFirst ? "Backward" : "Forward");
        m_comboLines.AddString(bBackwardFirst ? "Forward" : "Backward");
    }
    else
        for (int i = 0; i < iLines; ++i)
        {
            CString name;
            if (pCurve)
                name = pCurve->GetLineName(i);
            else
                name.Format("Line %d", i + 1);
            m_comboLines.AddString(name);
        }
    if (m_bHasAverage)
        m_comboLines.AddString("Average");
    if (m_iSelected >= m_iEntries)
        m_iSelected = 0;
    m_comboLines.SetCurSel(m_iSelected);

    const int iStyle = pColors->GetLineStyle(0);
    for (int nID = IDC_RADIO_SHOWLINES; nID <= IDC_RADIO_SHOWBARS; ++nID)
        CheckDlgButton(nID, nID - IDC_RADIO_SHOWLINES == iStyle ? BST_CHECKED : BST_UNCHECKED);
    if (m_bFixedLineStyle)
        for (const int nID : {IDC_RADIO_SHOWLINES, IDC_RADIO_SHOWCIRCLES, IDC_RADIO_SHOWLINESANDCIRCLES,
                              IDC_RADIO_SHOWBARS, IDC_COMBO_STYLE, IDC_COMBO_WIDTH})
            Enable(nID, false);
    SetButtonColor(COLOR_BACKGROUND, pColors->GetBackgroundColor());
    SetButtonColor(COLOR_FRAME, pColors->GetFrameColor());
    SetButtonColor(COLOR_AXIS, pColors->GetAxisColor());
    SetButtonColor(COLOR_GRID, pColors->GetGridColor());
    SetButtonColor(COLOR_NUMBERS, pColors->GetNumbersColor());
    LoadSelection();
    if (!m_bFixedLineStyle && iStyle == STYLE_CIRCLES)
        Enable(IDC_COMBO_STYLE, false);
    return TRUE;
}

bool CCurveColorSettingsPage::IsAverageEntry() const
{
    return m_bHasAverage && m_iSelected == m_iEntries - 1;
}

COLORREF CCurveColorSettingsPage::GetButtonColor(int iColor) const
{
    return iColor >= 0 && iColor < COLOR_COUNT ? m_arrButtons[iColor].GetFaceColor() : BLACK;
}

void CCurveColorSettingsPage::SetButtonColor(int iColor, COLORREF color)
{
    m_arrButtons[iColor].SetFrameColor(color, true);
}

void CCurveColorSettingsPage::SelectEntry(int iEntry)
{
    if (iEntry < 0 || iEntry >= m_iEntries)
        return;
    m_comboLines.SetCurSel(iEntry);
    OnSelectLine();
}

void CCurveColorSettingsPage::LoadSelection()
{
    if (!m_pSettings || m_iEntries == 0)
        return;
    const CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    const bool bAverage = IsAverageEntry();
    const int iPenStyle = bAverage ? pColors->GetAveragePenStyle() : pColors->GetPenStyle(m_iSelected);
    const int iPenWidth = bAverage ? pColors->GetAveragePenWidth() : pColors->GetPenWidth(m_iSelected);
    const int iStyle = bAverage ? pColors->GetAverageLineStyle() : pColors->GetLineStyle(m_iSelected);
    SetButtonColor(COLOR_LINE, bAverage ? pColors->GetAverageColor() : pColors->GetLineColor(m_iSelected));
    m_comboStyle.SetCurSel(iPenStyle >= 0 && iPenStyle < 4 ? iPenStyle : 0);
    m_comboWidth.SetCurSel(iPenWidth - 1);
    CheckDlgButton(IDC_CHECK_SHOW,
                   pColors->IsLineShown(bAverage ? -1 : m_iSelected) ? BST_CHECKED : BST_UNCHECKED);
    for (int nID = IDC_RADIO_SHOWLINES; nID <= IDC_RADIO_SHOWBARS; ++nID)
        CheckDlgButton(nID, nID - IDC_RADIO_SHOWLINES == iStyle ? BST_CHECKED : BST_UNCHECKED);
    if (!m_bFixedLineStyle)
    {
        Enable(IDC_COMBO_STYLE, iStyle == 0 || iStyle == 2);
        Enable(IDC_COMBO_WIDTH, iPenStyle == 0);
    }
}

void CCurveColorSettingsPage::Enable(int nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CCurveColorSettingsPage::RepaintButtons()
{
    if (!m_pSettings)
        return;
    const CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    SetButtonColor(COLOR_BACKGROUND, pColors->GetBackgroundColor());
    SetButtonColor(COLOR_FRAME, pColors->GetFrameColor());
    SetButtonColor(COLOR_AXIS, pColors->GetAxisColor());
    SetButtonColor(COLOR_GRID, pColors->GetGridColor());
    SetButtonColor(COLOR_NUMBERS, pColors->GetNumbersColor());
    LoadSelection();
}

void CCurveColorSettingsPage::Changed()
{
    m_bModified = true;
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->Invalidate(FALSE);
}

void CCurveColorSettingsPage::OnColorButton(UINT nID)
{
    if (!m_pSettings)
        return;
    int iColor = 0;
    while (iColor < COLOR_COUNT && COLOR_BUTTON_IDS[iColor] != static_cast<int>(nID))
        ++iColor;
    if (iColor == COLOR_COUNT || (iColor == COLOR_LINE && m_iEntries == 0))
        return;
    CHOOSECOLORA choice;
    choice.hwndOwner = GetSafeHwnd();
    choice.rgbResult = GetButtonColor(iColor);
    choice.lpCustColors = m_arrCustomColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice))
        return;
    CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    const COLORREF color = choice.rgbResult;
    switch (iColor)
    {
    case COLOR_BACKGROUND:
        pColors->SetBackgroundColor(color);
        break;
    case COLOR_FRAME:
        pColors->SetFrameColor(color);
        break;
    case COLOR_AXIS:
        pColors->m_crAxis = color;
        break;
    case COLOR_GRID:
        pColors->m_crGrid = color;
        break;
    case COLOR_NUMBERS:
        pColors->SetNumbersColor(color);
        break;
    default:
        if (IsAverageEntry())
            pColors->SetAverageColor(color);
        else
            pColors->SetLineColor(m_iSelected, color);
        break;
    }
    SetButtonColor(iColor, color);
    Changed();
}

void CCurveColorSettingsPage::OnSelectLine()
{
    const int iEntry = m_comboLines.GetCurSel();
    if (iEntry < 0)
        return;
    m_iSelected = iEntry;
    LoadSelection();
}

void CCurveColorSettingsPage::OnPenStyle()
{
    if (!m_pSettings || m_iEntries == 0)
        return;
    const int iStyle = m_comboStyle.GetCurSel() < 0 ? 0 : m_comboStyle.GetCurSel();
    CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    if (IsAverageEntry())
        pColors->m_iAveragePenStyle = iStyle;
    else
        pColors->SetPenStyle(m_iSelected, iStyle);
    Enable(IDC_COMBO_WIDTH, iStyle == 0);
    Changed();
}

void CCurveColorSettingsPage::OnPenWidth()
{
    if (!m_pSettings || m_iEntries == 0)
        return;
    const int iWidth = m_comboWidth.GetCurSel() + 1;
    CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    if (IsAverageEntry())
        pColors->m_iAveragePenWidth = iWidth;
    else
        pColors->SetPenWidth(m_iSelected, iWidth);
    Changed();
}

void CCurveColorSettingsPage::OnShow()
{
    if (!m_pSettings || m_iEntries == 0)
        return;
    const bool bShow = IsDlgButtonChecked(IDC_CHECK_SHOW) == BST_CHECKED;
    CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    if (IsAverageEntry())
        pColors->SetAverageShown(bShow);
    else
        pColors->SetLineShown(m_iSelected, bShow);
    if (const auto* pCurveSettings = dynamic_cast<const CCurveDrawingSettings*>(m_pSettings))
        if (auto* pCurve = dynamic_cast<CCurve*>(pCurveSettings->GetOwner()))
            pCurve->ComputeLimits();
    Changed();
}

void CCurveColorSettingsPage::OnDrawingStyle(UINT nID)
{
    if (!m_pSettings)
        return;
    const int iStyle = static_cast<int>(nID - IDC_RADIO_SHOWLINES);
    m_pSettings->GetUserColors()->SetLineStyle(iStyle, -1);
    Enable(IDC_COMBO_STYLE, iStyle != STYLE_CIRCLES);
    Changed();
}

void CCurveColorSettingsPage::OnPrintColors()
{
    if (!m_pSettings)
        return;
    CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    pColors->SetBackgroundColor(WHITE);
    pColors->SetFrameColor(BLACK);
    pColors->m_crAxis = BLACK;
    pColors->m_crGrid = BLACK;
    pColors->SetNumbersColor(BLACK);
    for (int i = 0; i < pColors->GetNumberOfLines(); ++i)
        pColors->SetLineColor(i, BLACK);
    pColors->SetAverageColor(BLACK);
    RepaintButtons();
    Changed();
}

void CCurveColorSettingsPage::OnDefaultColors()
{
    if (!m_pSettings)
        return;
    CCurveColorSettings* pColors = m_pSettings->GetUserColors();
    const CCurveColorSettings* pDefaults = m_pSettings->GetDefaultColors();
    pColors->SetBackgroundColor(pDefaults->GetBackgroundColor());
    pColors->SetFrameColor(pDefaults->GetFrameColor());
    pColors->m_crAxis = pDefaults->GetAxisColor();
    pColors->m_crGrid = pDefaults->GetGridColor();
    pColors->SetNumbersColor(pDefaults->GetScalesColor());
    for (int i = 0; i < pColors->GetNumberOfLines() && i < pDefaults->GetNumberOfLines(); ++i)
        pColors->SetLineColor(i, pDefaults->GetLineColor(i));
    if (m_bHasAverage)
        pColors->SetAverageColor(pDefaults->GetAverageColor());
    RepaintButtons();
    Changed();
}

BOOL CCurveColorSettingsPage::OnApply()
{
    ApplyDrawingSettings(m_pParent, m_pSettings);
    return CZoltPropertyPage::OnApply();
}

void CCurveColorSettingsPage::OnCancel()
{
    if (m_pSettings && m_pBackup)
        m_pSettings->CopyFrom(*m_pBackup);
    m_bModified = true;
    OnApply();
}
