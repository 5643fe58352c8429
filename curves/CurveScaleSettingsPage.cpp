#include "curves/CurveScaleSettingsPage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "curves/DrawingSettingsApply.h"
#include "curves/ImageDrawingSettings.h"
#include "data/SizeAlignment.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Icon.h"
#include "platform/ui/ListBox.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"

namespace
{
constexpr int MARGIN_MINIMUM = 1;
constexpr int MARGIN_MAXIMUM = 50;
constexpr int PRECISION_MINIMUM = 1;
constexpr int PRECISION_MAXIMUM = 5;
constexpr int AUTO_PRECISION_SHOWN = 3;

int Opposite(int iScale)
{
    return (iScale + 2) % 4;
}

bool IsHorizontal(int iScale)
{
    return iScale == 0 || iScale == 2;
}

// The controls that a direction of span 0 keeps disabled.
constexpr int SPAN_CONTROLS[] = {IDC_CHECK_SHOW_ZEROLINE,
                                 IDC_CHECK_SHOW_VALUES,
                                 IDC_CHECK_SHOW_TICKS,
                                 IDC_STATIC_SCALE_MODE,
                                 IDC_RADIO_SCALE_NONE,
                                 IDC_RADIO_SCALE_AUTO,
                                 IDC_RADIO_SCALE_USER,
                                 IDC_STATIC_PRECISION,
                                 IDC_RADIO_PRECISION_AUTO,
                                 IDC_RADIO_PRECISION_USER,
                                 IDC_EDIT_PRECISION,
                                 IDC_STATIC_NUMBER_MINOR_TICKS,
                                 IDC_EDIT_NUMBER_MINOR_TICKS,
                                 IDC_STATIC_TEXT_ORIENTATION,
                                 IDC_TEXT_ORIENTATION_0,
                                 IDC_TEXT_ORIENTATION_90,
                                 IDC_TEXT_ORIENTATION_180,
                                 IDC_TEXT_ORIENTATION_270,
                                 IDC_STATIC_NOTATION,
                                 IDC_RADIO_NOTATION_SCIENTIFIC,
                                 IDC_RADIO_NOTATION_DECIMAL,
                                 IDC_RADIO_NOTATION_AUTOMATIC,
                                 IDC_STATIC_TICKS_PLACEMENT,
                                 IDC_RADIO_TICKS_PLACEMENT_IN,
                                 IDC_RADIO_TICKS_PLACEMENT_OUT,
                                 IDC_RADIO_SCALE_TYPE_LINEAR,
                                 IDC_RADIO_SCALE_TYPE_LOG10,
                                 IDC_BUTTON_TICKS_PLACEMENT_IN,
                                 IDC_BUTTON_TICKS_PLACEMENT_OUT,
                                 IDC_BUTTON_NOTATION_SCIENTIFIC,
                                 IDC_BUTTON_NOTATION_DECIMAL,
                                 IDC_BUTTON_SCALE_TYPE_LINEAR,
                                 IDC_BUTTON_SCALE_TYPE_LOG10};

// The picture buttons beside their radio buttons: a click checks the radio alone in its group and
// acts as the radio's own click.
struct PictureButton_t
{
    int nID;
    int nIconID;
    int nRadioID;
    int nFirstRadioID;
    int nLastRadioID;
};
constexpr PictureButton_t PICTURE_BUTTONS[] = {
    {IDC_BUTTON_TICKS_PLACEMENT_IN, IDI_ICON_TICKS_PLACEMENT_IN, IDC_RADIO_TICKS_PLACEMENT_IN,
     IDC_RADIO_TICKS_PLACEMENT_IN, IDC_RADIO_TICKS_PLACEMENT_OUT},
    {IDC_BUTTON_TICKS_PLACEMENT_OUT, IDI_ICON_TICKS_PLACEMENT_OUT, IDC_RADIO_TICKS_PLACEMENT_OUT,
     IDC_RADIO_TICKS_PLACEMENT_IN, IDC_RADIO_TICKS_PLACEMENT_OUT},
    {IDC_BUTTON_NOTATION_SCIENTIFIC, IDI_ICON_NOTATION_SCIENTIFIC, IDC_RADIO_NOTATION_SCIENTIFIC,
     IDC_RADIO_NOTATION_SCIENTIFIC, IDC_RADIO_NOTATION_AUTOMATIC},
    {IDC_BUTTON_NOTATION_DECIMAL, IDI_ICON_NOTATION_DECIMAL, IDC_RADIO_NOTATION_DECIMAL,
     IDC_RADIO_NOTATION_SCIENTIFIC, IDC_RADIO_NOTATION_AUTOMATIC},
    {IDC_BUTTON_SCALE_TYPE_LINEAR, IDI_ICON_SCALE_TYPE_LINEAR, IDC_RADIO_SCALE_TYPE_LINEAR,
     IDC_RADIO_SCALE_TYPE_LINEAR, IDC_RADIO_SCALE_TYPE_LOG10},
    {IDC_BUTTON_SCALE_TYPE_LOG10, IDI_ICON_SCALE_TYPE_LOG10, IDC_RADIO_SCALE_TYPE_LOG10,
     IDC_RADIO_SCALE_TYPE_LINEAR, IDC_RADIO_SCALE_TYPE_LOG10},
};

constexpr struct
{
    int nID;
    const char* text;
} TOOLTIPS[] = {
    {IDC_CHECK_SHOW_MAGNITUDE, "Shows magnitude associate to current axis"},
    {IDC_CHECK_SHOW_AXI, "Shows the selected axis"},
    {IDC_CHECK_SHOW_ZEROLINE, "Shows a dashed line marking the zero value"},
    {IDC_CHECK_SHOW_VALUES, "Shows numeric values in the current axis"},
    {IDC_CHECK_SHOW_TICKS, "Shows the axis's ticks"},
    {IDC_RADIO_SCALE_NONE, "Shows only the maximum and minimum values in the scale"},
    {IDC_RADIO_SCALE_AUTO, "Automatically selects the best way to show the scale"},
    {IDC_RADIO_SCALE_USER, "Shows the scale in user mode, applying the parameters in the boxes"},
    {IDC_EDIT_MIN, "Left value of the curve to show"},
    {IDC_EDIT_MAX, "Right value of the curve to show"},
    {IDC_EDIT_STEP, "Distance between ticks in the scale"},
    {IDC_EDIT_NUMBER_MINOR_TICKS, "Number of minor ticks"},
    {IDC_RADIO_PRECISION_AUTO, "Automatically selects the number of significant digits for axis's values"},
    {IDC_RADIO_PRECISION_USER, "Applies the precision in the box to the values shown in the axis"},
    {IDC_EDIT_PRECISION, "Number of significant digits to show in the scale"},
    {IDC_RADIO_NOTATION_SCIENTIFIC, "Shows the axis's values in scientific notation"},
    {IDC_RADIO_NOTATION_DECIMAL, "Shows the axis's values in decimal notation"},
    {IDC_RADIO_NOTATION_AUTOMATIC,
     "Depending on the value in the axis, shows it in scientific or decimal notation"},
    {IDC_RADIO_TICKS_PLACEMENT_IN, "Shows the axis's ticks inwards"},
    {IDC_RADIO_TICKS_PLACEMENT_OUT, "Shows the axis's ticks outwards"},
    {IDC_EDIT_TEXTSIZE, "Size of the numbers to show in the scale"},
    {IDC_EDIT_MARGINSIZE, "Size of curve's margin in the selected side"},
    {IDC_RADIO_SCALE_TYPE_LINEAR, "Shows the axis in linear scale"},
    {IDC_RADIO_SCALE_TYPE_LOG10, "Shows the axis in logarithmic scale"},
    {IDC_BUTTON_NOTATION_SCIENTIFIC, "Shows the axis's values in scientific notation"},
    {IDC_BUTTON_NOTATION_DECIMAL, "Shows the axis's values in decimal notation"},
    {IDC_BUTTON_TICKS_PLACEMENT_IN, "Shows the axis's ticks inwards"},
    {IDC_BUTTON_TICKS_PLACEMENT_OUT, "Shows the axis's ticks outwards"},
    {IDC_BUTTON_SCALE_TYPE_LINEAR, "Shows the axis in linear scale"},
    {IDC_BUTTON_SCALE_TYPE_LOG10, "Shows the axis in logarithmic scale"},
};

constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD RADIO = BS_AUTORADIOBUTTON;
constexpr DWORD FIRST_RADIO = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD PICTURE = BS_PUSHBUTTON | WS_TABSTOP;
} // namespace

BEGIN_MESSAGE_MAP(CCurveScaleSettingsPage, CZoltPropertyPage)
ON_CONTROL(LBN_SELCHANGE, IDC_ICONLISTBOX_DRAWING_SETTINGS, &CCurveScaleSettingsPage::OnSelectScale)
ON_CONTROL_RANGE(BN_CLICKED, IDC_CHECK_SHOW_AXI, IDC_CHECK_SHOW_MAGNITUDE,
                 &CCurveScaleSettingsPage::OnShowFlag)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_SCALE_NONE, IDC_RADIO_SCALE_USER,
                 &CCurveScaleSettingsPage::OnScaleMode)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_PRECISION_AUTO, IDC_RADIO_PRECISION_USER,
                 &CCurveScaleSettingsPage::OnPrecisionMode)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_TICKS_PLACEMENT_IN, IDC_RADIO_TICKS_PLACEMENT_OUT,
                 &CCurveScaleSettingsPage::OnTicksPlacement)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_NOTATION_SCIENTIFIC, IDC_RADIO_NOTATION_AUTOMATIC,
                 &CCurveScaleSettingsPage::OnNotation)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TEXT_ORIENTATION_0, IDC_TEXT_ORIENTATION_270,
                 &CCurveScaleSettingsPage::OnOrientation)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_SCALE_TYPE_LINEAR, IDC_RADIO_SCALE_TYPE_LOG10,
                 &CCurveScaleSettingsPage::OnScaleType)
ON_CONTROL_RANGE(BN_CLICKED, IDC_BUTTON_TICKS_PLACEMENT_IN, IDC_BUTTON_SCALE_TYPE_LOG10,
                 &CCurveScaleSettingsPage::OnPictureButton)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CCurveScaleSettingsPage::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CCurveScaleSettingsPage::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CCurveScaleSettingsPage::OnNumericFocusLost)
END_MESSAGE_MAP()

CCurveScaleSettingsPage::CCurveScaleSettingsPage(CWnd* pParent, CDrawingSettings* pSettings,
                                                 double lfHorizontalSpan, double lfVerticalSpan)
    : CZoltPropertyPage(IDD_PROPPAGE_CURVE_SCALE_AND_AXIS_SETTINGS), m_pParent(pParent),
      m_pSettings(pSettings), m_pBackup(pSettings ? CDrawingSettings::Clone(*pSettings) : nullptr),
      m_lfHorizontalSpan(lfHorizontalSpan), m_lfVerticalSpan(lfVerticalSpan)
{
    SetCaption("Scale && axis settings");
    SetTemplateInDialogUnits(
        300, 236,
        {{"ListBox", "", LBS_NOTIFY | WS_BORDER | WS_TABSTOP, 6, 6, 60, 110,
          IDC_ICONLISTBOX_DRAWING_SETTINGS},
         {"Button", "Show axis", CHECK, 74, 6, 70, 10, IDC_CHECK_SHOW_AXI},
         {"Button", "Show Values", CHECK, 74, 18, 70, 10, IDC_CHECK_SHOW_VALUES},
         {"Button", "Show Ticks", CHECK, 74, 30, 70, 10, IDC_CHECK_SHOW_TICKS},
         {"Button", "Show Zero Marker", CHECK, 150, 6, 80, 10, IDC_CHECK_SHOW_ZEROLINE},
         {"Button", "Show Magnitude", CHECK, 150, 18, 80, 10, IDC_CHECK_SHOW_MAGNITUDE},
         {"Button", "Scale", BS_GROUPBOX, 74, 44, 220, 72, IDC_STATIC_SCALE_MODE},
         {"Button", "Max-Min", FIRST_RADIO, 80, 56, 50, 10, IDC_RADIO_SCALE_NONE},
         {"Button", "Auto", RADIO, 134, 56, 50, 10, IDC_RADIO_SCALE_AUTO},
         {"Button", "User", RADIO, 188, 56, 50, 10, IDC_RADIO_SCALE_USER},
         {"Static", "Left:", SS_LEFT, 80, 72, 40, 10, IDC_STATIC_MIN},
         {"Edit", "", EDIT, 120, 70, 60, 12, IDC_EDIT_MIN},
         {"Static", "Right:", SS_LEFT, 186, 72, 40, 10, IDC_STATIC_MAX},
         {"Edit", "", EDIT, 226, 70, 60, 12, IDC_EDIT_MAX},
         {"Static", "Increment:", SS_LEFT, 80, 88, 40, 10, IDC_STATIC_STEP},
         {"Edit", "", EDIT, 120, 86, 60, 12, IDC_EDIT_STEP},
         {"Static", "Log Step:", SS_LEFT, 186, 88, 40, 10, IDC_STATIC_LOG_STEP},
         {"Edit", "", EDIT, 226, 86, 60, 12, IDC_EDIT_LOG_STEP},
         {"Static", "# Minor Ticks:", SS_LEFT, 80, 102, 50, 10, IDC_STATIC_NUMBER_MINOR_TICKS},
         {"Edit", "", EDIT, 134, 100, 30, 12, IDC_EDIT_NUMBER_MINOR_TICKS},
         {"Button", "Precision: (1 - 5)", BS_GROUPBOX, 6, 120, 140, 30, IDC_STATIC_PRECISION},
         {"Button", "Auto", FIRST_RADIO, 12, 134, 40, 10, IDC_RADIO_PRECISION_AUTO},
         {"Button", "User", RADIO, 56, 134, 40, 10, IDC_RADIO_PRECISION_USER},
         {"Edit", "", EDIT, 100, 132, 30, 12, IDC_EDIT_PRECISION},
         {"Static", "Margin size:", SS_LEFT, 154, 124, 50, 10, 0},
         {"Edit", "", EDIT, 206, 122, 30, 12, IDC_EDIT_MARGINSIZE},
         {"ScrollBar", "", SBS_VERT, 236, 122, 10, 12, IDC_SCROLLBAR_MARGINSIZE},
         {"Static", "Text size:", SS_LEFT, 154, 140, 50, 10, 0},
         {"Edit", "", EDIT, 206, 138, 30, 12, IDC_EDIT_TEXTSIZE},
         {"ScrollBar", "", SBS_VERT, 236, 138, 10, 12, IDC_SCROLLBAR_TEXTSIZE},
         {"Button", "Ticks placement", BS_GROUPBOX, 6, 154, 90, 30, IDC_STATIC_TICKS_PLACEMENT},
         {"Button", "In", FIRST_RADIO, 10, 168, 22, 10, IDC_RADIO_TICKS_PLACEMENT_IN},
         {"Button", "", PICTURE, 32, 166, 12, 12, IDC_BUTTON_TICKS_PLACEMENT_IN},
         {"Button", "Out", RADIO, 48, 168, 28, 10, IDC_RADIO_TICKS_PLACEMENT_OUT},
         {"Button", "", PICTURE, 76, 166, 12, 12, IDC_BUTTON_TICKS_PLACEMENT_OUT},
         {"Button", "Notation", BS_GROUPBOX, 100, 154, 194, 30, IDC_STATIC_NOTATION},
         {"Button", "Scientific", FIRST_RADIO, 104, 168, 50, 10, IDC_RADIO_NOTATION_SCIENTIFIC},
         {"Button", "", PICTURE, 154, 166, 12, 12, IDC_BUTTON_NOTATION_SCIENTIFIC},
         {"Button", "Decimal", RADIO, 170, 168, 44, 10, IDC_RADIO_NOTATION_DECIMAL},
         {"Button", "", PICTURE, 214, 166, 12, 12, IDC_BUTTON_NOTATION_DECIMAL},
         {"Button", "Automatic", RADIO, 230, 168, 60, 10, IDC_RADIO_NOTATION_AUTOMATIC},
         {"Button", "Text orientation", BS_GROUPBOX, 6, 188, 190, 30, IDC_STATIC_TEXT_ORIENTATION},
         {"Button", "0\xBA", FIRST_RADIO, 12, 202, 40, 10, IDC_TEXT_ORIENTATION_0},
         {"Button", "90\xBA", RADIO, 56, 202, 40, 10, IDC_TEXT_ORIENTATION_90},
         {"Button", "180\xBA", RADIO, 100, 202, 40, 10, IDC_TEXT_ORIENTATION_180},
         {"Button", "270\xBA", RADIO, 144, 202, 40, 10, IDC_TEXT_ORIENTATION_270},
         {"Button", "Linear", FIRST_RADIO, 204, 196, 40, 10, IDC_RADIO_SCALE_TYPE_LINEAR},
         {"Button", "", PICTURE, 246, 195, 12, 12, IDC_BUTTON_SCALE_TYPE_LINEAR},
         {"Button", "Log10", RADIO, 204, 210, 40, 10, IDC_RADIO_SCALE_TYPE_LOG10},
         {"Button", "", PICTURE, 246, 209, 12, 12, IDC_BUTTON_SCALE_TYPE_LOG10}});
}

CCurveScaleSettingsPage::~CCurveScaleSettingsPage()
{
    delete m_pBackup;
}

BOOL CCurveScaleSettingsPage::OnInitDialog()
{
    // The edits report their first values while they are attached: nothing is stored before the
    // controls were filled from the selected scale.
    m_bFilling = true;
    CZoltPropertyPage::OnInitDialog();
    struct Edit_t
    {
        CNumericEdit* pEdit;
        int nID;
        int nScrollBarID;
        const char* name;
        int nDecimals;
    };
    const Edit_t edits[] = {{&m_editMin, IDC_EDIT_MIN, -1, "Left ", 8},
                            {&m_editMax, IDC_EDIT_MAX, -1, "Right ", 8},
                            {&m_editStep, IDC_EDIT_STEP, -1, "Step ", 8},
                            {&m_editLogStep, IDC_EDIT_LOG_STEP, -1, "Log step ", 0},
                            {&m_editMinorTicks, IDC_EDIT_NUMBER_MINOR_TICKS, -1, "Number of minor ticks ", 0},
                            {&m_editPrecision, IDC_EDIT_PRECISION, -1, "Precision ", 0},
                            {&m_editMarginSize, IDC_EDIT_MARGINSIZE, IDC_SCROLLBAR_MARGINSIZE, "Axis ", 0},
                            {&m_editTextSize, IDC_EDIT_TEXTSIZE, IDC_SCROLLBAR_TEXTSIZE, "Axis", 0}};
    for (const Edit_t& edit : edits)
        edit.pEdit->SubclassEdit(edit.nID, this, true, 0x7fff, edit.nDecimals, true, 0.0, edit.name, -1,
                                 edit.nScrollBarID);
    m_editPrecision.SetValue(AUTO_PRECISION_SHOWN, false, true);
    m_editPrecision.SetMinimum(PRECISION_MINIMUM, true);
    m_editPrecision.SetMaximum(PRECISION_MAXIMUM, true);
    for (CNumericEdit* pEdit : {&m_editMarginSize, &m_editTextSize})
    {
        pEdit->SetSteps(0, 1.0, 10.0, 10.0);
        pEdit->SetMinimum(MARGIN_MINIMUM, true);
        pEdit->SetMaximum(MARGIN_MAXIMUM, true);
    }

    const bool bImage = dynamic_cast<CImageDrawingSettings*>(m_pSettings) != nullptr;
    for (const PictureButton_t& button : PICTURE_BUTTONS)
        if (CWnd* pItem = GetDlgItem(button.nID))
            pItem->SendMessage(BM_SETIMAGE, IMAGE_ICON,
                               reinterpret_cast<LPARAM>(LoadIcon(nullptr, MAKEINTRESOURCEA(button.nIconID))));
    for (const int nID : {IDC_RADIO_SCALE_TYPE_LINEAR, IDC_RADIO_SCALE_TYPE_LOG10,
                          IDC_BUTTON_SCALE_TYPE_LINEAR, IDC_BUTTON_SCALE_TYPE_LOG10})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(bImage ? SW_HIDE : SW_SHOW);
    if (!bImage)
        if (CWnd* pItem = GetDlgItem(IDC_CHECK_SHOW_MAGNITUDE))
            pItem->ShowWindow(SW_HIDE);
    if (CWnd* pItem = GetDlgItem(IDC_EDIT_NUMBER_MINOR_TICKS))
        pItem->ShowWindow(SW_HIDE);
    if (CWnd* pItem = GetDlgItem(IDC_STATIC_NUMBER_MINOR_TICKS))
        pItem->ShowWindow(SW_HIDE);
    CString caption;
    caption.Format("Precision: (%d - %d)", PRECISION_MINIMUM, PRECISION_MAXIMUM);
    SetDlgItemText(IDC_STATIC_PRECISION, caption);

    m_listScales.SubclassDlgItem(IDC_ICONLISTBOX_DRAWING_SETTINGS, this);
    for (const char* name : {"Bottom", "Left", "Top", "Right"})
        m_listScales.AddString(name, -1);
    m_listScales.SetCurSel(0);
    UpdateControls();
    for (const auto& tip : TOOLTIPS)
        AddToolTip(tip.nID, tip.text);
    return TRUE;
}

int CCurveScaleSettingsPage::GetSelectedScale() const
{
    const int iScale = m_listScales.GetSafeHwnd() ? m_listScales.GetCurSel() : 0;
    return iScale >= 0 && iScale < CDrawingSettings::SCALE_COUNT ? iScale : 0;
}

void CCurveScaleSettingsPage::SelectScale(int iScale)
{
    m_listScales.SetCurSel(iScale);
    UpdateControls();
}

CNumericEdit& CCurveScaleSettingsPage::GetEdit(int nID)
{
    CNumericEdit* const edits[] = {&m_editMin,        &m_editMax,       &m_editStep,       &m_editLogStep,
                                   &m_editMinorTicks, &m_editPrecision, &m_editMarginSize, &m_editTextSize};
    for (CNumericEdit* pEdit : edits)
        if (pEdit->GetSafeHwnd() && pEdit->GetDlgCtrlID() == nID)
            return *pEdit;
    return m_editMin;
}

void CCurveScaleSettingsPage::UpdateControls()
{
    CCurveScaleSettings* pScale = m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr;
    if (!pScale || !GetSafeHwnd())
    {
        m_bFilling = false;
        return;
    }
    const int iScale = GetSelectedScale();
    const bool bHorizontal = IsHorizontal(iScale);
    m_bFilling = true;
    double lfMin = 0.0;
    double lfMax = 0.0;
    double lfStep = 0.0;
    double lfLogStep = 0.0;
    pScale->GetUserLimits(lfMin, lfMax, lfStep, lfLogStep);

    const auto* pCurveSettings = dynamic_cast<const CCurveDrawingSettings*>(m_pSettings);
    const bool bHasData = dynamic_cast<const CImageDrawingSettings*>(m_pSettings) ||
                          (pCurveSettings && pCurveSettings->GetOwner());
    if (pScale->GetScaleMode() != CCurveScaleSettings::SCALE_MODE_USER && bHasData)
    {
        const CRealPoint start = m_pSettings->GetVisibleRangeStart();
        const CRealPoint end = m_pSettings->GetVisibleRangeEnd();
        lfMin = bHorizontal ? start.x : start.y;
        lfMax = bHorizontal ? end.x : end.y;
        auto firstStep = [&](int xType, int yType, double lfCurrent)
        {
            std::unique_ptr<CArray<double>> pTicks(m_pSettings->ComputeTicks(iScale, false, xType, yType));
            return pTicks && pTicks->GetSize() >= 2 ? (*pTicks)[1] - (*pTicks)[0] : lfCurrent;
        };
        lfStep = firstStep(2, 2, lfStep);
        lfLogStep = bHorizontal ? firstStep(1, 0, lfLogStep) : firstStep(0, 1, lfLogStep);
        if (m_bFirstProposal && lfMax != lfMin)
        {
            const double lfRatio = std::max(std::fabs(lfMin), std::fabs(lfMax)) / (lfMax - lfMin);
            const double lfCeiling = std::ceil(std::log10(std::fabs(lfRatio)));
            const int nDigits =
                std::isfinite(lfCeiling) && lfCeiling >= 2 ? static_cast<int>(lfCeiling) + 2 : 4;
            lfMin = AtofC(FormatWithSignificantDigits(lfMin, nDigits).GetString());
            lfMax = AtofC(FormatWithSignificantDigits(lfMax, nDigits).GetString());
        }
    }
    m_editMin.SetValue(lfMin, false, true);
    m_editMax.SetValue(lfMax, false, true);
    m_editStep.SetValue(lfStep, false, true);
    m_editLogStep.SetValue(lfLogStep, false, true);
    pScale->SetUserLimits(lfMin, lfMax, lfStep, lfLogStep);

    m_editMinorTicks.SetValue(pScale->m_iMinorTicks, false, true);
    m_editMarginSize.SetValue(pScale->m_iMarginSize, false, true);
    m_editTextSize.SetValue(pScale->m_iCharSize, false, true);
    m_editPrecision.SetValue(pScale->m_iPrecision != -1 ? pScale->m_iPrecision : AUTO_PRECISION_SHOWN, false,
                             true);

    EnableLimitControls();
    auto check = [this](int nID, bool bOn) { CheckDlgButton(nID, bOn ? BST_CHECKED : BST_UNCHECKED); };
    auto checkOne = [&](std::initializer_list<int> ids, int nChosen)
    {
        for (const int nID : ids)
            check(nID, nID == nChosen);
    };
    check(IDC_CHECK_SHOW_AXI, pScale->m_bShowAxis);
    check(IDC_CHECK_SHOW_VALUES, pScale->m_bShowValues);
    check(IDC_CHECK_SHOW_TICKS, pScale->m_bShowTicks);
    check(IDC_CHECK_SHOW_ZEROLINE, pScale->m_bShowZeroMarker);
    check(IDC_CHECK_SHOW_MAGNITUDE, pScale->m_bShowMagnitude);
    const int mode = pScale->m_iScaleMode;
    checkOne({IDC_RADIO_SCALE_NONE, IDC_RADIO_SCALE_AUTO, IDC_RADIO_SCALE_USER},
             mode == 1   ? IDC_RADIO_SCALE_NONE
             : mode == 2 ? IDC_RADIO_SCALE_AUTO
             : mode == 3 ? IDC_RADIO_SCALE_USER
                         : 0);
    checkOne({IDC_RADIO_TICKS_PLACEMENT_IN, IDC_RADIO_TICKS_PLACEMENT_OUT},
             pScale->m_iTicksPlacement == 2 ? IDC_RADIO_TICKS_PLACEMENT_OUT : IDC_RADIO_TICKS_PLACEMENT_IN);
    checkOne({IDC_RADIO_NOTATION_SCIENTIFIC, IDC_RADIO_NOTATION_DECIMAL, IDC_RADIO_NOTATION_AUTOMATIC},
             pScale->m_iNotation == 1   ? IDC_RADIO_NOTATION_SCIENTIFIC
             : pScale->m_iNotation == 2 ? IDC_RADIO_NOTATION_DECIMAL
                                        : IDC_RADIO_NOTATION_AUTOMATIC);
    const int orientation = pScale->m_iTextOrientation;
    checkOne(
        {IDC_TEXT_ORIENTATION_0, IDC_TEXT_ORIENTATION_90, IDC_TEXT_ORIENTATION_180, IDC_TEXT_ORIENTATION_270},
        orientation == 0     ? IDC_TEXT_ORIENTATION_0
        : orientation == 90  ? IDC_TEXT_ORIENTATION_90
        : orientation == 180 ? IDC_TEXT_ORIENTATION_180
                             : IDC_TEXT_ORIENTATION_270);
    checkOne({IDC_RADIO_SCALE_TYPE_LINEAR, IDC_RADIO_SCALE_TYPE_LOG10},
             pScale->GetScaleType() == CCurveScaleSettings::SCALE_TYPE_LINEAR ? IDC_RADIO_SCALE_TYPE_LINEAR
                                                                              : IDC_RADIO_SCALE_TYPE_LOG10);
    checkOne({IDC_RADIO_PRECISION_AUTO, IDC_RADIO_PRECISION_USER},
             pScale->m_iPrecision == -1 ? IDC_RADIO_PRECISION_AUTO : IDC_RADIO_PRECISION_USER);
    Enable(IDC_EDIT_PRECISION, pScale->m_iPrecision != -1);

    m_bFilling = false;
    Enable(IDC_CHECK_SHOW_VALUES, pScale->m_bShowAxis);
    Enable(IDC_CHECK_SHOW_TICKS, pScale->m_bShowAxis);
    SetDlgItemText(IDC_STATIC_MIN, bHorizontal ? "Left " : "Bottom ");
    SetDlgItemText(IDC_STATIC_MAX, bHorizontal ? "Right " : "Top ");
    const double lfSpan = bHorizontal ? m_lfHorizontalSpan : m_lfVerticalSpan;
    EnableControls(lfSpan != 0.0);
}

void CCurveScaleSettingsPage::Enable(int nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CCurveScaleSettingsPage::EnableLimitControls()
{
    const CCurveScaleSettings* pScale =
        m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr;
    if (!pScale)
        return;
    const int mode = pScale->m_iScaleMode;
    const bool bMinor = mode != CCurveScaleSettings::SCALE_MODE_MAX_MIN;
    const bool bLimits = mode == CCurveScaleSettings::SCALE_MODE_USER;
    for (const int nID : {IDC_STATIC_NUMBER_MINOR_TICKS, IDC_EDIT_NUMBER_MINOR_TICKS})
        Enable(nID, bMinor);
    for (const int nID : {IDC_EDIT_MIN, IDC_EDIT_MAX, IDC_STATIC_MIN, IDC_STATIC_MAX, IDC_EDIT_STEP,
                          IDC_STATIC_STEP, IDC_EDIT_LOG_STEP, IDC_STATIC_LOG_STEP})
        Enable(nID, bLimits);
}

void CCurveScaleSettingsPage::EnableControls(bool bEnable)
{
    if (bEnable)
        return;
    for (const int nID : SPAN_CONTROLS)
        Enable(nID, false);
}

void CCurveScaleSettingsPage::StoreLimits()
{
    if (CCurveScaleSettings* pScale =
            m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr)
        pScale->SetUserLimits(m_editMin.GetValue(), m_editMax.GetValue(), m_editStep.GetValue(),
                              m_editLogStep.GetValue());
}

void CCurveScaleSettingsPage::ApplyMarginAndTextSize()
{
    CCurveScaleSettings* pScale = m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr;
    if (!pScale)
        return;
    int iMargin = static_cast<int>(m_editMarginSize.GetValue());
    if (iMargin < MARGIN_MINIMUM || iMargin > MARGIN_MAXIMUM)
    {
        iMargin = MARGIN_MINIMUM;
        m_editMarginSize.SetValue(iMargin, false, true);
    }
    int iText = static_cast<int>(m_editTextSize.GetValue());
    if (iText <= 0 || iText > iMargin)
    {
        iText = iText <= 0 ? 1 : iMargin;
        m_editTextSize.SetValue(iText, false, true);
    }
    m_editTextSize.SetMaximum(iMargin, true);
    pScale->m_iMarginSize = iMargin;
    pScale->m_iCharSize = iText;
}

void CCurveScaleSettingsPage::Changed()
{
    m_bModified = true;
    if (m_pParent)
        m_pParent->Invalidate(FALSE);
}

void CCurveScaleSettingsPage::OnSelectScale()
{
    UpdateControls();
}

void CCurveScaleSettingsPage::OnShowFlag(UINT nID)
{
    const int iScale = GetSelectedScale();
    CCurveScaleSettings* pScale = m_pSettings ? m_pSettings->GetScaleSettings(iScale) : nullptr;
    if (!pScale)
        return;
    CCurveScaleSettings* pOpposite = m_pSettings->GetScaleSettings(Opposite(iScale));
    const bool bOn = IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
    switch (nID)
    {
    case IDC_CHECK_SHOW_AXI:
        pScale->m_bShowAxis = bOn;
        Enable(IDC_CHECK_SHOW_VALUES, bOn);
        Enable(IDC_CHECK_SHOW_TICKS, bOn);
        if (bOn)
        {
            EnableLimitControls();
            Enable(IDC_EDIT_PRECISION, pScale->m_iPrecision != -1);
        }
        break;
    case IDC_CHECK_SHOW_VALUES:
        pScale->m_bShowValues = bOn;
        break;
    case IDC_CHECK_SHOW_TICKS:
        pScale->m_bShowTicks = bOn;
        break;
    case IDC_CHECK_SHOW_ZEROLINE:
        pScale->m_bShowZeroMarker = bOn;
        pOpposite->m_bShowZeroMarker = bOn;
        break;
    default:
        pScale->m_bShowMagnitude = bOn;
        pOpposite->m_bShowMagnitude = bOn;
        break;
    }
    Changed();
}

void CCurveScaleSettingsPage::OnScaleMode(UINT nID)
{
    CCurveScaleSettings* pScale = m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr;
    if (!pScale)
        return;
    pScale->m_iScaleMode = static_cast<int>(nID - IDC_RADIO_SCALE_NONE) + 1;
    StoreLimits();
    EnableLimitControls();
    if (nID == IDC_RADIO_SCALE_USER)
        m_bFirstProposal = false;
    Changed();
}

void CCurveScaleSettingsPage::OnPrecisionMode(UINT nID)
{
    CCurveScaleSettings* pScale = m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr;
    if (!pScale)
        return;
    const bool bUser = nID == IDC_RADIO_PRECISION_USER;
    pScale->m_iPrecision =
        bUser ? std::clamp(static_cast<int>(m_editPrecision.GetValue()), PRECISION_MINIMUM, PRECISION_MAXIMUM)
              : -1;
    Enable(IDC_EDIT_PRECISION, bUser);
    Changed();
}

void CCurveScaleSettingsPage::OnTicksPlacement(UINT nID)
{
    if (CCurveScaleSettings* pScale =
            m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr)
        pScale->m_iTicksPlacement = static_cast<int>(nID - IDC_RADIO_TICKS_PLACEMENT_IN) + 1;
    Changed();
}

void CCurveScaleSettingsPage::OnNotation(UINT nID)
{
    if (CCurveScaleSettings* pScale =
            m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr)
        pScale->m_iNotation = static_cast<int>(nID - IDC_RADIO_NOTATION_SCIENTIFIC) + 1;
    Changed();
}

void CCurveScaleSettingsPage::OnOrientation(UINT nID)
{
    if (CCurveScaleSettings* pScale =
            m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr)
        pScale->m_iTextOrientation = static_cast<int>(nID - IDC_TEXT_ORIENTATION_0) * 90;
    Changed();
}

void CCurveScaleSettingsPage::OnScaleType(UINT nID)
{
    const int iScale = GetSelectedScale();
    CCurveScaleSettings* pScale = m_pSettings ? m_pSettings->GetScaleSettings(iScale) : nullptr;
    if (!pScale)
        return;
    const CString type = nID == IDC_RADIO_SCALE_TYPE_LOG10 ? CCurveScaleSettings::SCALE_TYPE_LOG10
                                                           : CCurveScaleSettings::SCALE_TYPE_LINEAR;
    if (pScale->GetScaleType() == type)
        return;
    CCurveScaleSettings* pOpposite = m_pSettings->GetScaleSettings(Opposite(iScale));
    pScale->SetScaleType(type);
    pOpposite->SetScaleType(type);
    if (pOpposite->GetScaleMode() != CCurveScaleSettings::SCALE_MODE_USER)
    {
        CRect client(0, 0, 0, 0);
        if (m_pParent && m_pParent->GetSafeHwnd())
            m_pParent->GetClientRect(&client);
        int w = client.Width();
        int h = client.Height();
        AlignSizeToFour(&w, &h);
        const int xType = m_pSettings->GetScaleSettings(0)->IsLog10() ? 1 : 2;
        const int yType = m_pSettings->GetScaleSettings(1)->IsLog10() ? 1 : 2;
        m_pSettings->ComputeVisibleRange(w, h, xType, yType);
        UpdateControls();
    }
    Changed();
}

void CCurveScaleSettingsPage::OnPictureButton(UINT nID)
{
    const auto* pButton =
        std::find_if(std::begin(PICTURE_BUTTONS), std::end(PICTURE_BUTTONS),
                     [nID](const PictureButton_t& button) { return button.nID == static_cast<int>(nID); });
    if (pButton == std::end(PICTURE_BUTTONS))
        return;
    for (int nRadio = pButton->nFirstRadioID; nRadio <= pButton->nLastRadioID; ++nRadio)
        CheckDlgButton(nRadio, nRadio == pButton->nRadioID ? BST_CHECKED : BST_UNCHECKED);
    CWnd* pRadio = GetDlgItem(pButton->nRadioID);
    SendMessage(WM_COMMAND, MAKEWPARAM(pButton->nRadioID, BN_CLICKED),
                reinterpret_cast<LPARAM>(pRadio ? pRadio->GetSafeHwnd() : nullptr));
}

LRESULT CCurveScaleSettingsPage::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (m_bFilling)
        return 0;
    CCurveScaleSettings* pScale = m_pSettings ? m_pSettings->GetScaleSettings(GetSelectedScale()) : nullptr;
    if (!pScale)
        return 0;
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    StoreLimits();
    pScale->m_iMinorTicks = static_cast<int>(m_editMinorTicks.GetValue());
    if (pEdit == &m_editPrecision && pScale->m_iPrecision != -1)
        pScale->m_iPrecision =
            std::clamp(static_cast<int>(m_editPrecision.GetValue()), PRECISION_MINIMUM, PRECISION_MAXIMUM);
    if (pEdit == &m_editTextSize || pEdit == &m_editMarginSize)
        ApplyMarginAndTextSize();
    Changed();
    return 0;
}

LRESULT CCurveScaleSettingsPage::OnNumericFocusLost(WPARAM, LPARAM lParam)
{
    if (m_bFilling || reinterpret_cast<const CNumericEdit*>(lParam) != &m_editMarginSize)
        return 0;
    StoreLimits();
    ApplyMarginAndTextSize();
    if (m_pParent)
        m_pParent->Invalidate(FALSE);
    return 0;
}

BOOL CCurveScaleSettingsPage::OnApply()
{
    ApplyDrawingSettings(m_pParent, m_pSettings);
    return CZoltPropertyPage::OnApply();
}

void CCurveScaleSettingsPage::OnCancel()
{
    if (m_pSettings && m_pBackup)
        m_pSettings->CopyFrom(*m_pBackup);
    m_bModified = true;
    OnApply();
}
