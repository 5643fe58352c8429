#include "spectroscopy/DialogSpectroscopyImagingGeneral.h"

#include <algorithm>

#include "acquisition/Channel.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"

BEGIN_MESSAGE_MAP(CDialogSpectroscopyImagingGeneral, CDialogSpectroscopyImagingSettingsPage)
ON_COMMAND(IDC_CHECK_SHOW_RAMP_PLOT, &CDialogSpectroscopyImagingGeneral::OnShowRampPlot)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_OUTPUT_CHANNEL_UNIT_FOR_VIEWER,
           &CDialogSpectroscopyImagingGeneral::OnUnitChange)
ON_MESSAGE(WM_SPECTROSCOPY_TOPO_POINTS_CHANGED, &CDialogSpectroscopyImagingGeneral::OnTopoPointsChanged)
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);

// The live view of the scan direction the settings show, when it is open.
CSpectroscopyImagingAcquisitionView* ShownView()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
                        pFrame->GetSpectroscopyImagingAcquisitionView(0))
                  : nullptr;
}
} // namespace

CDialogSpectroscopyImagingGeneral::CDialogSpectroscopyImagingGeneral(CDialogSpectroscopyImagingSettings* pBar)
    : CDialogSpectroscopyImagingSettingsPage(IDD_DIALOG_SPECTROSCOPY_IMAGING_GENERAL, pBar),
      m_pEditColumn(
          std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, RGB(0, 0, 0)))
{
    SetTemplateStyle(WS_CHILD);
    SetTemplateInDialogUnits(
        145, 306,
        {
            {"Button", "Viewer settings", BS_GROUPBOX, 4, 4, 137, 62, IDC_STATIC},
            {"Static", "Output channel unit:", SS_LEFT, 10, 18, 70, 10, IDC_STATIC},
            {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 82, 16, 54, 60,
             IDC_COMBO_OUTPUT_CHANNEL_UNIT_FOR_VIEWER},
            {"Button", "Show 2D plot", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 34, 80, 10,
             IDC_CHECK_SHOW_RAMP_PLOT},
            {"Static", "Column:", SS_LEFT, 20, 50, 30, 10, IDC_STATIC_RAMP_PLOT_COLUMN},
            {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 52, 48, 40, 12, IDC_EDIT_RAMP_PLOT_COLUMN},
            {"ScrollBar", "", SBS_HORZ, 94, 48, 16, 12, IDC_SCROLLBAR_RAMP_PLOT_COLUMN},
        });
}

CDialogSpectroscopyImagingGeneral::~CDialogSpectroscopyImagingGeneral() = default;

BOOL CDialogSpectroscopyImagingGeneral::OnInitDialog()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    m_comboUnit.SubclassDlgItem(IDC_COMBO_OUTPUT_CHANNEL_UNIT_FOR_VIEWER, this);
    m_pEditColumn->SubclassEdit(static_cast<int>(IDC_EDIT_RAMP_PLOT_COLUMN), this, false, 3, 0, true,
                                pSettings ? pSettings->m_iRampPlotColumn : 0, "Ramp Plot Column", -1,
                                static_cast<int>(IDC_SCROLLBAR_RAMP_PLOT_COLUMN));
    m_pEditColumn->SetSteps(0, 1, 1, 1);
    m_pEditColumn->SetMinimum(0, true);
    m_pEditColumn->SetMaximum(pSettings ? pSettings->GetTopographyPoints() - 1 : 0, true);
    m_pEditColumn->RefreshColor(false, true);
    m_bShowPlot = pSettings && pSettings->IsShowRampPlot() ? TRUE : FALSE;
    CheckDlgButton(static_cast<int>(IDC_CHECK_SHOW_RAMP_PLOT), m_bShowPlot ? BST_CHECKED : BST_UNCHECKED);
    EnableColumnControls();
    FillUnitCombo();
    return CDialogSpectroscopyImagingSettingsPage::OnInitDialog();
}

void CDialogSpectroscopyImagingGeneral::EnableColumnControls()
{
    for (const UINT nID :
         {IDC_SCROLLBAR_RAMP_PLOT_COLUMN, IDC_STATIC_RAMP_PLOT_COLUMN, IDC_EDIT_RAMP_PLOT_COLUMN})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->EnableWindow(m_bShowPlot);
}

void CDialogSpectroscopyImagingGeneral::FillUnitCombo()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    const CChannel* pOutput = pSettings ? pSettings->GetOutputChannel() : nullptr;
    if (!m_comboUnit.GetSafeHwnd() || !pOutput)
        return;
    m_comboUnit.ResetContent();
    for (int i = 0; i < pOutput->GetUnitCount(); ++i)
        m_comboUnit.AddString(pOutput->GetUnitName(i));
    if (SelectComboStringExact(&m_comboUnit, -1, pSettings->GetOutputChannelUnitForViewer()) < 0)
    {
        const CString unit = pOutput->GetUnitName();
        WriteSettings([&unit](CSpectroscopyImagingSettings& settings)
                      { settings.SetOutputChannelUnitForViewer(unit); });
        SelectComboStringExact(&m_comboUnit, -1, unit);
    }
}

void CDialogSpectroscopyImagingGeneral::OnUnitChange()
{
    const CString unit = m_comboUnit.GetSelectedText();
    WriteSettings([&unit](CSpectroscopyImagingSettings& settings)
                  { settings.SetOutputChannelUnitForViewer(unit); });
    if (CSpectroscopyImagingAcquisitionView* pView = ShownView())
        pView->RefreshAllLines(-1);
}

void CDialogSpectroscopyImagingGeneral::OnShowRampPlot()
{
    m_bShowPlot =
        IsDlgButtonChecked(static_cast<int>(IDC_CHECK_SHOW_RAMP_PLOT)) == BST_CHECKED ? TRUE : FALSE;
    const bool bShow = m_bShowPlot != FALSE;
    WriteSettings([bShow](CSpectroscopyImagingSettings& settings) { settings.SetShowRampPlot(bShow); });
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pSettings && pSettings->m_bActive)
    {
        if (bShow)
            pFrame->OpenCurveRampInSpectroscopyImagingAcquisitionView(0);
        else
            pFrame->CloseCurveRampInSpectroscopyImagingAcquisitionView(0);
    }
    if (CSpectroscopyImagingAcquisitionView* pView = ShownView())
        pView->RedrawImages();
    EnableColumnControls();
    if (m_pBar)
        m_pBar->SyncCITSBar();
}

void CDialogSpectroscopyImagingGeneral::OnNumericValueChanged(WPARAM wParam, CNumericEdit* pEdit)
{
    CDialogSpectroscopyImagingSettingsPage::OnNumericValueChanged(wParam, pEdit);
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (m_bInitializing || pEdit != m_pEditColumn.get() || !pSettings)
        return;
    const int iLast = pSettings->GetTopographyPoints() - 1;
    int iColumn = static_cast<int>(m_pEditColumn->GetValue());
    if (iColumn > iLast)
    {
        iColumn = iLast;
        m_pEditColumn->SetValue(iColumn);
    }
    m_pEditColumn->SetMaximum(iLast, true);
    const int iOldColumn = pSettings->m_iRampPlotColumn;
    WriteSettings([iColumn](CSpectroscopyImagingSettings& settings)
                  { settings.m_iRampPlotColumn = iColumn; });
    // The open plot shows the new column's ramp at once.
    CMainDAFrame* pFrame = GetMainDAFrame();
    CView* pPlot = pFrame ? pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(0) : nullptr;
    if (CDADoc* pDoc = GetDADoc(); pPlot && pDoc && iColumn != iOldColumn)
    {
        pDoc->UpdateRampPlot(iColumn, pSettings->m_iRampPlotLine);
        if (pPlot->GetSafeHwnd())
            pPlot->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    if (m_pBar)
        m_pBar->SyncCITSBar();
}

int CDialogSpectroscopyImagingGeneral::RescaleColumn(int iColumn, int iOld, int iNew)
{
    // A line of one point or none has no place to scale from: the column goes to the start.
    if (iOld <= 1)
        return 0;
    return std::min(iNew - 1, static_cast<int>(static_cast<double>(iColumn) / (iOld - 1) * (iNew - 1)));
}

LRESULT CDialogSpectroscopyImagingGeneral::OnTopoPointsChanged(WPARAM wParam, LPARAM lParam)
{
    const int iNew = static_cast<int>(lParam);
    const int iColumn =
        RescaleColumn(static_cast<int>(m_pEditColumn->GetValue()), static_cast<int>(wParam), iNew);
    m_pEditColumn->SetMaximum(iNew - 1, true);
    m_pEditColumn->SetValue(iColumn);
    m_pEditColumn->RefreshColor(false, true);
    WriteSettings([iColumn](CSpectroscopyImagingSettings& settings)
                  { settings.m_iRampPlotColumn = iColumn; });
    return 0;
}

void CDialogSpectroscopyImagingGeneral::UpdateFromSettings()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    m_pEditColumn->SetValue(pSettings->m_iRampPlotColumn);
    FillUnitCombo();
    m_bShowPlot = pSettings->IsShowRampPlot() ? TRUE : FALSE;
    CheckDlgButton(static_cast<int>(IDC_CHECK_SHOW_RAMP_PLOT), m_bShowPlot ? BST_CHECKED : BST_UNCHECKED);
    EnableColumnControls();
}

void CDialogSpectroscopyImagingGeneral::Apply(bool /*bSwitchingOn*/)
{
    FillUnitCombo();
}
