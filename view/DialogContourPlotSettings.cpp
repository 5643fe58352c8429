#include "view/DialogContourPlotSettings.h"

#include <cmath>
#include <tuple>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/ImageSTM.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"
#include "view/STMView.h"

namespace
{
constexpr int HEIGHT_DIGITS = 8;
constexpr int HEIGHT_DECIMALS = 4;
} // namespace

BEGIN_MESSAGE_MAP(CDialogContourPlotSettings, CDialogResizing)
ON_COMMAND(IDC_CHECK_TRANSPARENT_BACKGROUND, &CDialogContourPlotSettings::OnTransparent)
ON_COMMAND(IDC_BUTTON_CONTOUR_COLOR, &CDialogContourPlotSettings::OnContourColor)
ON_COMMAND(IDC_BUTTON_BACKGROUND_COLOR, &CDialogContourPlotSettings::OnBackgroundColor)
ON_COMMAND(ID_BUTTON_PREVIEW, &CDialogContourPlotSettings::OnPreview)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogContourPlotSettings::OnEditChange)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogContourPlotSettings::OnEditChange)
END_MESSAGE_MAP()

CDialogContourPlotSettings::CDialogContourPlotSettings(CSTMView* pView)
    : CDialogResizing(IDD_DIALOG_CONTOUR_PLOT_SETTINGS, pView), m_editContours(this), m_editMinimum(this),
      m_editMaximum(this), m_pView(pView)
{
    m_pLayer = pView ? dynamic_cast<CGraphicLayerContours*>(pView->FindLayer(LAYER_NAME_CONTOURS)) : nullptr;
    CImageSTM* pImage = GetImage();
    if (m_pLayer && pImage && !m_pLayer->AreLevelsComputed())
    {
        m_pLayer->SetExtremes(pImage->GetMinimum(), pImage->GetMaximum());
        m_pLayer->ComputeLevels();
        m_pLayer->m_bLevelsComputed = true;
    }
    SetTemplateInDialogUnits(
        190, 146,
        {{"Button", "Colors", BS_GROUPBOX, 7, 4, 176, 46, IDC_STATIC},
         {"Static", "Contours:", 0, 14, 17, 40, 10, IDC_STATIC_CONTOUR_COLOR},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 56, 15, 24, 12, IDC_BUTTON_CONTOUR_COLOR},
         {"Static", "Background:", 0, 90, 17, 44, 10, IDC_STATIC_BACKGROUNDCOLOR},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 136, 15, 24, 12, IDC_BUTTON_BACKGROUND_COLOR},
         {"Button", "Transparent background", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 33, 120, 10,
          IDC_CHECK_TRANSPARENT_BACKGROUND},
         {"Button", "Settings", BS_GROUPBOX, 7, 52, 176, 70, IDC_STATIC},
         {"Static", "Maximum Height:", 0, 14, 64, 90, 10, IDC_STATIC_CONTOUR_MAX_HEIGHT},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 106, 62, 56, 12, IDC_EDIT_CONTOUR_MAX_HEIGHT},
         {"ScrollBar", "", SBS_HORZ, 164, 62, 14, 12, IDC_SCROLL_CONTOUR_MAX_HEIGHT},
         {"Static", "Minimum Height:", 0, 14, 78, 90, 10, IDC_STATIC_CONTOUR_MIN_HEIGHT},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 106, 76, 56, 12, IDC_EDIT_CONTOUR_MIN_HEIGHT},
         {"ScrollBar", "", SBS_HORZ, 164, 76, 14, 12, IDC_SCROLL_CONTOUR_MIN_HEIGHT},
         {"Static", "Intermediate contours:", 0, 14, 92, 90, 10, IDC_STATIC_NUMBER_OF_CONTOURS},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 106, 90, 56, 12, IDC_EDIT_NUMBER_OF_CONTOURS},
         {"ScrollBar", "", SBS_HORZ, 164, 90, 14, 12, IDC_SCROLLBAR_NUMBER_OF_CONTOURS},
         {"Static", "Height/contour:", 0, 14, 106, 90, 10, IDC_STATIC_LABEL_HEIGHT_PER_CONTOUR},
         {"Static", "", 0, 106, 106, 72, 10, IDC_STATIC_HEIGHT_PER_CONTOUR},
         {"Button", "Preview", WS_TABSTOP, 7, 126, 50, 14, ID_BUTTON_PREVIEW},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 77, 126, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 133, 126, 50, 14, IDCANCEL}});
}

CDialogContourPlotSettings::~CDialogContourPlotSettings() = default;

CImageSTM* CDialogContourPlotSettings::GetImage() const
{
    return m_pView ? m_pView->GetImage() : nullptr;
}

BOOL CDialogContourPlotSettings::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    CImageSTM* pImage = GetImage();
    if (!m_pLayer || !pImage)
        return TRUE;
    CheckDlgButton(IDC_CHECK_TRANSPARENT_BACKGROUND, m_pLayer->GetShowImage() ? BST_CHECKED : BST_UNCHECKED);
    const CString unit = pImage->GetZUnit();
    SetDlgItemText(IDC_STATIC_CONTOUR_MIN_HEIGHT, "Minimum Height (" + unit + "):");
    SetDlgItemText(IDC_STATIC_CONTOUR_MAX_HEIGHT, "Maximum Height (" + unit + "):");
    m_buttonContourColor.AttachToItem(IDC_BUTTON_CONTOUR_COLOR, this, m_pLayer->GetLineColor(), 0, 0, 0);
    m_buttonBackgroundColor.AttachToItem(IDC_BUTTON_BACKGROUND_COLOR, this, m_pLayer->GetBackgroundColor(), 0,
                                         0, 0);

    m_editContours.SubclassEdit(IDC_EDIT_NUMBER_OF_CONTOURS, this, false, 3, 0, true,
                                m_pLayer->GetNumberOfContours(), "Number of contours", -1,
                                IDC_SCROLLBAR_NUMBER_OF_CONTOURS);
    m_editContours.SetSteps(0, 1.0, 1.0, 1.0);
    m_editContours.SetMinimum(0.0, true);
    m_editContours.SetMaximum(MAXIMUM_CONTOURS, true);
    for (auto [pEdit, nID, nScrollID, lfValue, pszName] :
         {std::tuple{&m_editMinimum, IDC_EDIT_CONTOUR_MIN_HEIGHT, IDC_SCROLL_CONTOUR_MIN_HEIGHT,
                     m_pLayer->m_lfMin, "Minimum Height"},
          std::tuple{&m_editMaximum, IDC_EDIT_CONTOUR_MAX_HEIGHT, IDC_SCROLL_CONTOUR_MAX_HEIGHT,
                     m_pLayer->m_lfMax, "Maximum Height"}})
    {
        pEdit->SubclassEdit(nID, this, true, HEIGHT_DIGITS, HEIGHT_DECIMALS, true, lfValue, pszName, -1,
                            nScrollID);
        pEdit->SetSteps(0, 0.1, 0.01, 0.001);
    }
    m_editMaximum.SetMinimum(m_editMinimum.GetValue(), true);
    m_editMaximum.SetMaximum(pImage->GetMaximum(), true);
    m_editMinimum.SetMinimum(pImage->GetMinimum(), true);
    m_editMinimum.SetMaximum(m_editMaximum.GetValue(), true);
    return TRUE;
}

LRESULT CDialogContourPlotSettings::OnEditChange(WPARAM, LPARAM lParam)
{
    CImageSTM* pImage = GetImage();
    if (!m_pLayer || !pImage)
        return 0;
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (pEdit == &m_editContours)
        m_pLayer->SetNumberOfContours(static_cast<int>(std::trunc(m_editContours.GetValue())));
    else if (pEdit == &m_editMinimum)
    {
        m_pLayer->m_lfMin = m_editMinimum.GetValue();
        m_editMaximum.SetMinimum(m_pLayer->m_lfMin, true);
    }
    else if (pEdit == &m_editMaximum)
    {
        m_pLayer->m_lfMax = m_editMaximum.GetValue();
        m_editMinimum.SetMaximum(m_pLayer->m_lfMax, true);
    }
    else
        return 0;
    const double lfStep =
        (m_editMaximum.GetValue() - m_editMinimum.GetValue()) / (std::trunc(m_editContours.GetValue()) + 1.0);
    m_strHeightPerContour.Format("%g %s", lfStep, pImage->GetZUnit().GetString());
    SetDlgItemText(IDC_STATIC_HEIGHT_PER_CONTOUR, m_strHeightPerContour);
    return 0;
}

void CDialogContourPlotSettings::OnTransparent()
{
    if (m_pLayer)
        m_pLayer->SetShowImage(IsDlgButtonChecked(IDC_CHECK_TRANSPARENT_BACKGROUND) == BST_CHECKED);
}

bool CDialogContourPlotSettings::ChooseColor(COLORREF* pColor, COLORREF firstCustom)
{
    COLORREF custom[CUSTOM_COLOR_COUNT] = {firstCustom};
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

void CDialogContourPlotSettings::OnContourColor()
{
    if (!m_pLayer)
        return;
    COLORREF color = m_pLayer->GetLineColor();
    if (!ChooseColor(&color, RGB(0, 0, 0)))
        return;
    m_pLayer->SetLineColor(color);
    m_buttonContourColor.SetFrameColor(color, true);
}

void CDialogContourPlotSettings::OnBackgroundColor()
{
    if (!m_pLayer)
        return;
    COLORREF color = m_pLayer->GetBackgroundColor();
    if (!ChooseColor(&color, RGB(255, 255, 255)))
        return;
    m_pLayer->SetBackgroundColor(color);
    m_buttonBackgroundColor.SetFrameColor(color, true);
}

void CDialogContourPlotSettings::OnPreview()
{
    if (!m_pLayer || !m_pView)
        return;
    m_bChangedView = true;
    m_pLayer->ComputeLevels();
    m_pLayer->SetActive(TRUE);
    if (CImageSTM* pImage = m_pLayer->GetImage())
        pImage->SetRedraw(TRUE);
    m_pView->SetViewType(0, false);
    m_pView->Invalidate(TRUE);
    m_pView->UpdateWindow();
}
